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
            "X-Tolvane-Language": "Python",
            "X-Tolvane-Runtime": f"python/{platform.python_version()}",
            "X-Tolvane-Platform": f"{platform.system().lower()}/{platform.release()}",
{% if sdk_name %}
            "X-Tolvane-SDK-Name": {{ sdk_name }},
            "X-Tolvane-SDK-Version": "0.0.0",
{% endif %}
            **(self.get_custom_headers() or {}),
        }
{% for h in header_statements %}
{% if h.guard %}
        if {{ h.guard }}:
            {{ h.statement }}
{% else %}
        {{ h.statement }}
{% endif %}
{% endfor %}
        return headers

{% for g in credential_getters %}
{% if g.required %}
    def _get_{{ g.name }}(self) -> str:
        if isinstance(self._{{ g.name }}, str):
{% else %}
    def _get_{{ g.name }}(self) -> typing.Optional[str]:
        if isinstance(self._{{ g.name }}, str) or self._{{ g.name }} is None:
{% endif %}
            return self._{{ g.name }}
        else:
            return self._{{ g.name }}()

{% endfor %}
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

    def get_stream_reconnection_enabled(self) -> bool:
        return self._stream_reconnection_enabled if self._stream_reconnection_enabled is not None else True

    def get_max_stream_reconnection_attempts(self) -> typing.Optional[int]:
        return self._max_stream_reconnection_attempts


class SyncClientWrapper(BaseClientWrapper):
    def __init__(
        self,
        *,
{% include "client_wrapper_parameters.py" %}
        httpx_client: httpx.Client,
    ):
{% include "client_wrapper_super_call.py" %}
        self.httpx_client = HttpClient(
            httpx_client=httpx_client,
            base_headers=self.get_headers,
            base_timeout=self.get_timeout,
{% if not environment_class %}
            base_url=self.get_base_url,
{% endif %}
            base_max_retries=self.get_max_retries(),
            logging_config=self._logging,
        )


class AsyncClientWrapper(BaseClientWrapper):
    def __init__(
        self,
        *,
{% include "client_wrapper_parameters.py" %}
        async_token: typing.Optional[typing.Callable[[], typing.Awaitable[str]]] = None,
        httpx_client: httpx.AsyncClient,
    ):
{% include "client_wrapper_super_call.py" %}
        self._async_token = async_token
        self.httpx_client = AsyncHttpClient(
            httpx_client=httpx_client,
            base_headers=self.get_headers,
            base_timeout=self.get_timeout,
{% if not environment_class %}
            base_url=self.get_base_url,
{% endif %}
            base_max_retries=self.get_max_retries(),
            async_base_headers=self.async_get_headers,
            logging_config=self._logging,
        )

    async def async_get_headers(self) -> typing.Dict[str, str]:
        headers = self.get_headers()
        if self._async_token is not None:
            token = await self._async_token()
            headers["Authorization"] = f"Bearer {token}"
        return headers
