import asyncio
import pathlib
import sys
import typing

import pytest

from . import sdk_tree
from .local_server import LocalServer


@pytest.fixture(scope="session", autouse=True)
def acme_sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    """The fixture SDK package `acme`, built from the runtime sources and importable for the whole session."""
    root = tmp_path_factory.mktemp("sdk")
    sdk_tree.build_sdk(root)
    sys.path.insert(0, str(root))
    yield root
    sys.path.remove(str(root))


@pytest.fixture(autouse=True)
def tiny_delays(monkeypatch: pytest.MonkeyPatch) -> None:
    """Retries and reconnections wait milliseconds, not seconds."""
    import acme.core.http_client as http_client
    import acme.core.http_sse._api as sse_api

    monkeypatch.setattr(http_client, "INITIAL_RETRY_DELAY_SECONDS", 0.001)
    monkeypatch.setattr(http_client, "MAX_RETRY_DELAY_SECONDS", 0.01)
    monkeypatch.setattr(sse_api, "DEFAULT_RECONNECTION_DELAY_SECONDS", 0.001)
    monkeypatch.setattr(sse_api, "MIN_RECONNECTION_DELAY_SECONDS", 0.001)


@pytest.fixture
def server() -> typing.Iterator[LocalServer]:
    local = LocalServer().start()
    yield local
    local.stop()


def run(coroutine: typing.Awaitable[typing.Any]) -> typing.Any:
    return asyncio.run(coroutine)  # type: ignore[arg-type]
