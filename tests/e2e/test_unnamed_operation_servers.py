"""Operations whose own servers no server-name extension names: their calls go to their servers through fields of
the environment, the other calls to the environment's `base`; a base URL given to the client stands for every URL, as
it did before; no warning. --vorn-strict writes the reference's environment of one URL, whose calls all go there, and
its warning. Two local servers stand for the document's two hosts."""

import pathlib
import subprocess
import sys

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk

SPEC = pathlib.Path(__file__).parent / "operation_servers" / "unnamed_operation_servers.yaml"

SCRIPT = """
import asyncio
import sys

import httpx

from snd import AsyncSndApi, SndApi, SndApiEnvironment

api, uploads, stand_in = sys.argv[1:4]
client = SndApi()
client.list_things()
client.upload()
client.replace_upload(id="7")
client.same_server()
async_client = AsyncSndApi()
asyncio.run(async_client.upload())
SndApi(base_url=stand_in).upload()
SndApi(base_url=stand_in).list_things()
SndApi(
    environment=SndApiEnvironment(base=uploads, upload_server=api + "/moved", upload_server_2=api)
).upload()
print(sorted(vars(SndApiEnvironment.DEFAULT)))
"""


def _run(sdk: pathlib.Path, *arguments: str) -> str:
    done = subprocess.run([sys.executable, "-c", SCRIPT, *arguments], env={"PYTHONPATH": str(sdk / "src"), "PATH": ""},
                          capture_output=True, text=True, timeout=60)  # fmt: skip
    assert done.returncode == 0, done.stderr
    return done.stdout


@pytest.fixture()
def servers():
    started = [LocalServer().start() for _ in range(3)]
    try:
        yield started
    finally:
        for server in started:
            server.stop()


def _spec_for(tmp_path: pathlib.Path, api: str, uploads: str) -> pathlib.Path:
    text = SPEC.read_text().replace("http://api.example.com", api).replace("http://upload.example.com", uploads)
    spec = tmp_path / "openapi.yaml"
    spec.write_text(text)
    return spec


def test_calls_go_to_the_servers_the_document_names(servers, tmp_path: pathlib.Path) -> None:
    api, uploads, stand_in = servers
    for server in servers:
        server.queue(*[respond(204)] * 4)
    spec = _spec_for(tmp_path, api.base_url, uploads.base_url)
    result = generated_sdk.generate(spec, tmp_path / "sdk")
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    printed = _run(tmp_path / "sdk", api.base_url, uploads.base_url, stand_in.base_url)
    assert printed.strip() == "['base', 'upload_server', 'upload_server_2']"
    sent = lambda server: [(request.method, request.path) for request in server.requests]  # noqa: E731
    assert sent(api) == [("GET", "/v1/things"), ("GET", "/v1/same"), ("POST", "/moved/uploads")]
    assert sent(uploads) == [("POST", "/up/uploads"), ("PUT", "/up/uploads/7"), ("POST", "/up/uploads")]
    assert sent(stand_in) == [("POST", "/uploads"), ("GET", "/things")]


def test_vorn_strict_sends_every_call_to_the_environment_and_warns(servers, tmp_path: pathlib.Path) -> None:
    api, uploads, _ = servers
    spec = _spec_for(tmp_path, api.base_url, uploads.base_url)
    result = generated_sdk.generate(spec, tmp_path / "sdk", "--vorn-strict")
    assert result.returncode == 0, result.stderr
    assert "2 operations declare `servers` of their own that no `x-tolvane-server-name` names" in result.stderr
    environment = (tmp_path / "sdk" / "src" / "snd" / "environment.py").read_text()
    assert "class SndApiEnvironment(enum.Enum):" in environment and "upload" not in environment
