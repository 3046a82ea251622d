    @property
    def with_raw_response(self) -> {{ raw_client_cls }}:
        """
        Retrieves a raw implementation of this client that returns raw responses.

        Returns
        -------
        {{ raw_client_cls }}
        """
        return self._raw_client
