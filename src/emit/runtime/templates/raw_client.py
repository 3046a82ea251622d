{{ header }}

{{ imports }}


{% if omit %}
OMIT = typing.cast(typing.Any, ...)


{% endif %}
class {{ sync_name }}:
    def __init__(self, *, client_wrapper: {{ sync_wrapper }}):
        self._client_wrapper = client_wrapper{{ sync_methods }}


class {{ async_name }}:
    def __init__(self, *, client_wrapper: {{ async_wrapper }}):
        self._client_wrapper = client_wrapper{{ async_methods }}
