import importlib
import inspect
import sys
import types
import typing
from unittest import mock

import httpx
import pytest


def _async_root_client_class() -> typing.Any:
    module = importlib.import_module("{{ package }}.client")
    for name, value in vars(module).items():
        if name.startswith("Async") and isinstance(value, type) and value.__module__ == module.__name__:
            if "httpx_client" in inspect.signature(value.__init__).parameters:
                return value
    raise AssertionError("no asynchronous root client class in {{ package }}.client")


# Constructor parameters that every root client has; the others (credentials, client headers and variables) get a
# placeholder when they have no value, so that a missing credential does not stop the construction.
_TRANSPORT_PARAMETERS = {
    "headers", "async_token", "timeout", "max_retries", "stream_reconnection_enabled",
    "max_stream_reconnection_attempts", "follow_redirects", "httpx_client", "logging", "environment",
}  # fmt: skip


def _make_async_root_client(**kwargs: typing.Any) -> typing.Any:
    client_class = _async_root_client_class()
    for parameter in inspect.signature(client_class.__init__).parameters.values():
        if parameter.kind is not parameter.KEYWORD_ONLY or parameter.name in _TRANSPORT_PARAMETERS:
            continue
        if parameter.name == "base_url":
            if parameter.default is parameter.empty:
                kwargs.setdefault("base_url", "https://api.example.com")
        elif parameter.default is parameter.empty or parameter.default is None:
            kwargs.setdefault(parameter.name, "test")
    return client_class(**kwargs)


class _FakeAiohttpClient(httpx.AsyncClient):
    def __init__(self, **kwargs: typing.Any) -> None:
        self.init_kwargs = kwargs
        super().__init__(**kwargs)


def _fake_httpx_aiohttp() -> types.ModuleType:
    module = types.ModuleType("httpx_aiohttp")
    setattr(module, "HttpxAiohttpClient", _FakeAiohttpClient)
    return module


class TestDefaultAsyncClientWithoutAiohttp:
    def test_uses_httpx_async_client(self) -> None:
        with mock.patch.dict(sys.modules, {"httpx_aiohttp": None}):
            from {{ package }}.client import _make_default_async_client

            client = _make_default_async_client(timeout=60, follow_redirects=True)
        assert type(client) is httpx.AsyncClient
        assert client.timeout == httpx.Timeout(60)
        assert client.follow_redirects is True

    def test_leaves_redirects_to_httpx_when_not_set(self) -> None:
        with mock.patch.dict(sys.modules, {"httpx_aiohttp": None}):
            from {{ package }}.client import _make_default_async_client

            client = _make_default_async_client(timeout=None, follow_redirects=None)
        assert type(client) is httpx.AsyncClient
        assert client.follow_redirects is False

    def test_root_client_builds_its_default_client(self) -> None:
        with mock.patch("{{ package }}.client._make_default_async_client") as make_client:
            make_client.return_value = httpx.AsyncClient()
            _make_async_root_client()
        make_client.assert_called_once_with(timeout=60, follow_redirects=True)


class TestDefaultAsyncClientWithAiohttp:
    def test_uses_aiohttp_client_when_installed(self) -> None:
        with mock.patch.dict(sys.modules, {"httpx_aiohttp": _fake_httpx_aiohttp()}):
            from {{ package }}.client import _make_default_async_client

            client = _make_default_async_client(timeout=30, follow_redirects=False)
        assert isinstance(client, _FakeAiohttpClient)
        assert client.init_kwargs == {"timeout": 30, "follow_redirects": False}

    @pytest.mark.aiohttp
    def test_uses_the_installed_aiohttp_client(self) -> None:
        import httpx_aiohttp  # type: ignore[import-not-found]
{% if first_party_apart %}

{% endif %}
        from {{ package }}.client import _make_default_async_client

        client = _make_default_async_client(timeout=60, follow_redirects=True)
        assert isinstance(client, httpx_aiohttp.HttpxAiohttpClient)


class TestExplicitClient:
    def test_given_client_is_used_as_is(self) -> None:
        given = httpx.AsyncClient()
        with mock.patch("{{ package }}.client._make_default_async_client") as make_client:
            client = _make_async_root_client(httpx_client=given)
        make_client.assert_not_called()
        assert client._client_wrapper.httpx_client.httpx_client is given

    @pytest.mark.aiohttp
    def test_given_client_wins_over_aiohttp(self) -> None:
        import httpx_aiohttp  # type: ignore[import-not-found]
{% if first_party_apart %}

{% endif %}
        from {{ package }}.client import _make_default_async_client

        given = httpx.AsyncClient()
        client = _make_async_root_client(httpx_client=given)
        assert client._client_wrapper.httpx_client.httpx_client is given
        assert not isinstance(given, httpx_aiohttp.HttpxAiohttpClient)
        assert isinstance(_make_default_async_client(timeout=None, follow_redirects=None), httpx.AsyncClient)


class TestDefaultClientClasses:
    def test_httpx_client_defaults(self) -> None:
        from {{ package }}._default_clients import SDK_DEFAULT_TIMEOUT, DefaultAsyncHttpxClient

        client = DefaultAsyncHttpxClient()
        assert client.timeout == httpx.Timeout(SDK_DEFAULT_TIMEOUT)
        assert client.follow_redirects is True

    def test_httpx_client_keeps_given_settings(self) -> None:
        from {{ package }}._default_clients import DefaultAsyncHttpxClient

        client = DefaultAsyncHttpxClient(timeout=5, follow_redirects=False)
        assert client.timeout == httpx.Timeout(5)
        assert client.follow_redirects is False

    @pytest.mark.aiohttp
    def test_aiohttp_client_defaults(self) -> None:
        import httpx_aiohttp  # type: ignore[import-not-found]
{% if first_party_apart %}

{% endif %}
        from {{ package }}._default_clients import SDK_DEFAULT_TIMEOUT, DefaultAioHttpClient

        client = DefaultAioHttpClient()
        assert isinstance(client, httpx_aiohttp.HttpxAiohttpClient)
        assert client.timeout == httpx.Timeout(SDK_DEFAULT_TIMEOUT)
        assert client.follow_redirects is True


class TestWithoutAiohttpExtra:
    def test_aiohttp_client_names_the_extra(self) -> None:
        from {{ package }} import _default_clients

        try:
            with mock.patch.dict(sys.modules, {"httpx_aiohttp": None}):
                importlib.reload(_default_clients)
                with pytest.raises(RuntimeError) as raised:
                    _default_clients.DefaultAioHttpClient()
        finally:
            importlib.reload(_default_clients)
        assert "pip install {{ name }}[aiohttp]" in str(raised.value)
