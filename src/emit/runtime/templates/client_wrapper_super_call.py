        super().__init__(
            {{ forwarded_arguments }}headers=headers,
{% if environment_class %}
            environment=environment,
{% else %}
            base_url=base_url,
{% endif %}
            timeout=timeout,
            max_retries=max_retries,
            stream_reconnection_enabled=stream_reconnection_enabled,
            max_stream_reconnection_attempts=max_stream_reconnection_attempts,
            logging=logging,
{% for p in defaulted_forwarded %}
            {{ p }}={{ p }},
{% endfor %}
        )
