"""Root server URL variables beside an operation that names a server of its own: the constructor makes the default
environment's base URL of the variables it is given, so that the other operations' calls go where the variables say
and the named operation's to its own server; an environment given explicitly wins. No warning says otherwise; --vorn-strict writes the same client, since the
reference's drops the variables given."""

import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

SPEC = pathlib.Path(__file__).parent / "values8" / "operation_servers.yaml"

SCRIPT = """
import asyncio
import sys

from snd import AsyncSndApi, SndApi, SndApiEnvironment

host = sys.argv[1].split("://", 1)[1]
SndApi(host=host, version="v2").list_things()
asyncio.run(AsyncSndApi(host=host).list_things())
SndApi(host="nowhere.invalid", environment=SndApiEnvironment(base=sys.argv[1] + "/v9", uploads=sys.argv[1] + "/up")).list_things()
SndApi(host="nowhere.invalid", environment=SndApiEnvironment(base="http://nowhere.invalid", uploads=sys.argv[1] + "/up")).upload()
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(SPEC, tmp_path_factory.mktemp("servers"))


def test_calls_go_where_the_variables_and_the_operation_servers_say(sdk: pathlib.Path) -> None:
    driven = driven_sdk.drive(sdk, SCRIPT, [respond(204)] * 4)
    assert [(request.method, request.path) for request in driven.received] == [
        ("GET", "/v2/things"), ("GET", "/v1/things"), ("GET", "/v9/things"), ("POST", "/up/uploads"),
    ]  # fmt: skip


def test_vorn_strict_writes_the_same_client(sdk: pathlib.Path, tmp_path: pathlib.Path) -> None:
    result = generated_sdk.generate(SPEC, tmp_path, "--vorn-strict")
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    for name in ("client.py", "environment.py"):
        assert (tmp_path / "src" / "snd" / name).read_text() == (sdk / "src" / "snd" / name).read_text()
