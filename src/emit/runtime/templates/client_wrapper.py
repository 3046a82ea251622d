{{ header }}

{% if imports_datetime %}
import datetime as dt
{% endif %}
import typing

import httpx
{% if environment_class %}
from ..environment import {{ environment_class }}
{% endif %}
from .http_client import AsyncHttpClient, HttpClient
from .logging import LogConfig, Logger
{% if declared_credentials %}
from .redaction import declare_credential

# The API keys of the API's security schemes: never logged, never sent to another origin.
{% for name in declared_credentials %}
declare_credential({{ name }})
{% endfor %}
{% endif %}


class BaseClientWrapper:
    def __init__(
        self,
        *,
{% include "client_wrapper_parameters.py" %}
    ):
{% for s in stored %}
        self.{{ s.attribute }} = {{ s.parameter }}
{% endfor %}
        self._headers = headers
{% if environment_class %}
        self._environment = environment
{% else %}
        self._base_url = base_url
{% endif %}
        self._timeout = timeout
        self._max_retries = max_retries
        self._stream_reconnection_enabled = stream_reconnection_enabled
        self._max_stream_reconnection_attempts = max_stream_reconnection_attempts
        self._logging = logging
{% for s in defaulted_stored %}
        self.{{ s.attribute }} = {{ s.parameter }}
{% endfor %}

    def get_headers(self) -> typing.Dict[str, str]:
        import platform

        headers: typing.Dict[str, str] = {
            "{{ identity_prefix }}-Language": "Python",
            "{{ identity_prefix }}-Runtime": f"python/{platform.python_version()}",
            "{{ identity_prefix }}-Platform": f"{platform.system().lower()}/{platform.release()}",
{% if sdk_name %}
            "{{ identity_prefix }}-SDK-Name": {{ sdk_name }},
            "{{ identity_prefix }}-SDK-Version": "0.0.0",
{% endif %}
            **(self.get_custom_headers() or {}),
        }
{# HTTP basic credentials go first, so that a client header of the same name overrides them. #}
{% if username %}
{% include "client_wrapper_credential_headers.py" %}
{% endif %}
{% for h in header_statements %}
{% if h.guard %}
        if {{ h.guard }}:
            {{ h.statement }}
{% else %}
        {{ h.statement }}
{% endif %}
{% endfor %}
{% if not username %}
{% include "client_wrapper_credential_headers.py" %}
{% endif %}
{% for h in defaulted_statements %}
        {{ h.statement }}
{% endfor %}
        return headers

{% for name in credential_getters %}
{% if credentials_required %}
    def _get_{{ name }}(self) -> str:
        if isinstance(self._{{ name }}, str):
{% else %}
    def _get_{{ name }}(self) -> typing.Optional[str]:
        if isinstance(self._{{ name }}, str) or self._{{ name }} is None:
{% endif %}
            return self._{{ name }}
        else:
            return self._{{ name }}()

{% endfor %}
{% for name in operation_credential_getters %}
    def _get_{{ name }}(self) -> typing.Optional[str]:
        if isinstance(self._{{ name }}, str) or self._{{ name }} is None:
            return self._{{ name }}
        else:
            return self._{{ name }}()

{% endfor %}
{% if held_schemes %}
    def security_headers(self, *alternatives: typing.Tuple[str, ...]) -> typing.Dict[str, typing.Optional[str]]:
        """
        The credential headers an operation sends besides the client's own: those of the first of its security
        requirements (each the names of the schemes it needs together) whose credentials the client holds. When it
        holds none, the call goes out without them (the server answers; `request_options` may add them), and
        without the client's own token where the operation asks for another Authorization.
        """
        held: typing.Dict[str, typing.Dict[str, typing.Optional[str]]] = {}
{% for s in held_schemes %}
        if {{ s.condition }}:
            held[{{ s.scheme }}] = {{ s.headers }}
{% endfor %}
        for alternative in alternatives:
            if all(scheme in held for scheme in alternative):
                headers: typing.Dict[str, typing.Optional[str]] = {}
                for scheme in alternative:
                    headers.update(held[scheme])
                return headers
{% if authorization_schemes %}
        if any(scheme in ({{ authorization_schemes }}) for alternative in alternatives for scheme in alternative):
            return {"Authorization": None}
{% endif %}
        return {}

{% endif %}
    def get_custom_headers(self) -> typing.Optional[typing.Dict[str, str]]:
        return self._headers

{% if environment_class %}
    def get_environment(self) -> {{ environment_class }}:
        return self._environment
{% else %}
    def get_base_url(self) -> str:
        return self._base_url
{% endif %}

    def get_timeout(self) -> typing.Optional[float]:
        return self._timeout

    def get_max_retries(self) -> int:
        return self._max_retries

    def get_stream_reconnection_enabled(self) -> typing.Optional[bool]:
        return self._stream_reconnection_enabled

    def get_max_stream_reconnection_attempts(self) -> typing.Optional[int]:
        return self._max_stream_reconnection_attempts
{% for wrapper in wrapper_classes %}


class {{ wrapper.name }}(BaseClientWrapper):
    def __init__(
        self,
        *,
{% include "client_wrapper_parameters.py" %}
{% if wrapper.is_async %}
        async_token: typing.Optional[typing.Callable[[], typing.Awaitable[str]]] = None,
{% endif %}
        httpx_client: {{ wrapper.httpx_client }},
    ):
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
{% if wrapper.is_async %}
        self._async_token = async_token
{% endif %}
        self.httpx_client = {{ wrapper.http_client }}(
            httpx_client=httpx_client,
            base_headers=self.get_headers,
            base_timeout=self.get_timeout,
{% if not environment_class %}
            base_url=self.get_base_url,
{% endif %}
            base_max_retries=self.get_max_retries(),
{% if wrapper.is_async %}
            async_base_headers=self.async_get_headers,
{% endif %}
            logging_config=self._logging,
        )
{% if wrapper.is_async %}

    async def async_get_headers(self) -> typing.Dict[str, str]:
        headers = self.get_headers()
        if self._async_token is not None:
            token = await self._async_token()
            headers["Authorization"] = f"Bearer {token}"
        return headers
{% endif %}
{% endfor %}
