{% for p in parameters %}
        {{ p }},
{% endfor %}
        headers: typing.Optional[typing.Dict[str, str]] = None,
{% if environment_class %}
        environment: {{ environment_class }},
{% else %}
        base_url: str,
{% endif %}
        timeout: typing.Optional[float] = None,
        max_retries: int = {{ max_retries }},
        stream_reconnection_enabled: typing.Optional[bool] = None,
        max_stream_reconnection_attempts: typing.Optional[int] = None,
        logging: typing.Optional[typing.Union[LogConfig, Logger]] = None,
{% for p in defaulted_parameters %}
        {{ p }},
{% endfor %}
