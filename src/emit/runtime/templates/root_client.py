class {{ class_name }}:
    """
    Use this class to access the different functions within the SDK. You can instantiate any number of clients with different configuration that will propagate to these functions.

    Parameters
    ----------
{% for p in documented_parameters %}
    {{ p.name }} : {{ p.type }}
{% for line in p.description %}
{% if line %}
        {{ line }}
{% else %}

{% endif %}
{% endfor %}
{% if p.description %}

{% endif %}
{% endfor %}
    headers : typing.Optional[typing.Dict[str, str]]
        Additional headers to send with every request.

{% if async_token %}
    async_token : typing.Optional[typing.Callable[[], typing.Awaitable[str]]]
        An async callable that returns a bearer token. Use this when token acquisition involves async I/O (e.g., refreshing tokens via an async HTTP client). When provided, this is used instead of the synchronous token for async requests.

{% endif %}
    timeout : typing.Optional[float]
        The time in seconds each call may take, up to its parsed answer (for a stream: the wait for each event), not the time of each read. By default the timeout is 60 seconds, unless a custom httpx client is used, in which case this default is not enforced and the httpx client's own timeouts bound each read.

    max_retries : typing.Optional[int]
        The default maximum number of retries for failed requests. Defaults to {{ default_max_retries }}. Per-request `max_retries` in `request_options` takes precedence over this value.

    stream_reconnection_enabled : typing.Optional[bool]
        Whether an event stream cut off after an event with an id reconnects, sending its request again with `Last-Event-ID`. Defaults to True for requests that may be sent twice (GET, HEAD, PUT, DELETE, OPTIONS) and to False for the others, such as a POST. Per-request `stream_reconnection_enabled` in `request_options` takes precedence over this value.

    max_stream_reconnection_attempts : typing.Optional[int]
        The maximum number of reconnection attempts in a row that bring no event. Defaults to 5. Before each, the stream waits what it asked for with `retry:` (1 second if nothing), at least 0.1 seconds, doubled for each further attempt in a row, at most 30 seconds; these waits and attempts count towards the timeout's bound on the wait for the next event. Per-request `max_stream_reconnection_attempts` in `request_options` takes precedence over this value.

    follow_redirects : typing.Optional[bool]
        Whether the default httpx client follows redirects or not, this is irrelevant if a custom httpx client is passed in.

    httpx_client : typing.Optional[{{ httpx_type }}]
        The httpx client to use for making requests, a preconfigured client is used by default, however this is useful should you want to pass in any custom httpx configuration.

    logging : typing.Optional[typing.Union[LogConfig, Logger]]
        Configure logging for the SDK. Accepts a LogConfig dict with 'level' (debug/info/warn/error), 'logger' (custom logger implementation), and 'silent' (boolean, defaults to True) fields. You can also pass a pre-configured Logger instance.

{% for p in defaulted_headers %}
    {{ p }} : typing.Optional[str]
{% endfor %}
    Examples
    --------
{% if example_imports_datetime %}
    import datetime

{% endif %}
    from {{ pkg }} import {{ class_name }}

{% if example_arguments %}
    client = {{ class_name }}(
{% for a in example_arguments %}
        {{ a }},
{% endfor %}
    )
{% else %}
    client = {{ class_name }}()
{% endif %}
    """

    def __init__(
        self,
        *,
{% for p in parameters %}
        {{ p }},
{% endfor %}
        headers: typing.Optional[typing.Dict[str, str]] = None,
{% if async_token %}
        async_token: typing.Optional[typing.Callable[[], typing.Awaitable[str]]] = None,
{% endif %}
        timeout: typing.Optional[float] = None,
        max_retries: typing.Optional[int] = None,
        stream_reconnection_enabled: typing.Optional[bool] = None,
        max_stream_reconnection_attempts: typing.Optional[int] = None,
        follow_redirects: typing.Optional[bool] = True,
        httpx_client: typing.Optional[{{ httpx_type }}] = None,
        logging: typing.Optional[typing.Union[LogConfig, Logger]] = None,
{% for p in defaulted_headers %}
        {{ p }}: typing.Optional[str] = None,
{% endfor %}
    ):
        _defaulted_timeout = timeout if timeout is not None else 60 if httpx_client is None else None
        _defaulted_max_retries = max_retries if max_retries is not None else {{ default_max_retries }}
{% for c in missing_value_checks %}
        if {{ c.parameter }} is None:
            raise ApiError(body="The client must be instantiated be either passing in {{ c.parameter }} or setting {{ c.variable }}")
{% endfor %}
{% if server_variables %}
{% if server_variables_guarded and several_server_variables %}
        if {{ server_variables_guard }}({% for v in server_variables %}{{ v.parameter }} is not None{% if not loop.last %} or {% endif %}{% endfor %}):
{% else %}
        if {{ server_variables_guard }}{% for v in server_variables %}{{ v.parameter }} is not None{% if not loop.last %} or {% endif %}{% endfor %}:
{% endif %}
{% for v in server_variables %}
            _{{ v.parameter }} = {{ v.parameter }} if {{ v.parameter }} is not None else {{ v.default }}
{% endfor %}
{% if server_variables_environment %}
            environment = {{ server_variables_environment }}(base={{ base_url_format }}.format({% for v in server_variables %}{{ v.keyword }}=_{{ v.parameter }}{% if not loop.last %}, {% endif %}{% endfor %}){% for u in server_variables_other_urls %}, {{ u }}=environment.{{ u }}{% endfor %})
{% else %}
            base_url = {{ base_url_format }}.format({% for v in server_variables %}{{ v.keyword }}=_{{ v.parameter }}{% if not loop.last %}, {% endif %}{% endfor %})
{% endif %}
{% endif %}
{% if environment_of_base_url %}
        if base_url is not None:
            environment = {{ environment_of_base_url }}(base=base_url{% for f in environment_of_base_url_fields %}, {{ f }}=base_url{% endfor %})
{% endif %}
        self._client_wrapper = {{ wrapper }}(
            {{ wrapper_location }},
{% for p in forwarded_parameters %}
            {{ p }}={{ p }},
{% endfor %}
{% for p in forwarded_credentials %}
            {{ p }}={{ p }},
{% endfor %}
{# Without credentials to pass on, an empty line stands where they would be; formatting removes it. #}
{% if not forwarded_credentials %}

{% endif %}
            headers=headers,
{% if async_token %}
            async_token=async_token,
{% endif %}
            httpx_client=httpx_client
            if httpx_client is not None
{% if is_async %}            else _make_default_async_client(timeout=_defaulted_timeout, follow_redirects=follow_redirects),
{% else %}
            else {{ httpx_type }}(timeout=_defaulted_timeout, follow_redirects=follow_redirects)
            if follow_redirects is not None
            else {{ httpx_type }}(timeout=_defaulted_timeout),
{% endif %}
            timeout=_defaulted_timeout,
            max_retries=_defaulted_max_retries,
            stream_reconnection_enabled=stream_reconnection_enabled,
            max_stream_reconnection_attempts=max_stream_reconnection_attempts,
            logging=logging,
{% for p in defaulted_headers %}
            {{ p }}={{ p }},
{% endfor %}
        )
{% if root_methods %}
        self._raw_client = {{ raw_client_cls }}(client_wrapper=self._client_wrapper)
{% endif %}
{% for m in modules %}
        self._{{ m.attr }}: typing.Optional[{{ m.cls }}] = None
{% endfor %}
{% if root_methods %}

{% include "raw_response_property.py" %}
{% for method in root_methods %}

{{ method }}
{% endfor %}
{% endif %}
{% for m in modules %}

    @property
    def {{ m.attr }}(self){{ m.returns }}:
        if self._{{ m.attr }} is None:
{% if m.wrap %}            from .{{ m.attr }}.client import (
                {{ m.import }},
            )
{% else %}            from .{{ m.attr }}.client import {{ m.import }}
{% endif %}
            self._{{ m.attr }} = {{ m.cls }}(client_wrapper=self._client_wrapper)
        return self._{{ m.attr }}
{% endfor %}
