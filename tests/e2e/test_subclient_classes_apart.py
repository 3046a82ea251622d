"""Sub-clients whose classes share a name: tags "Messages" and "Async Messages" both give an AsyncMessagesClient (the
first's asynchronous class, the second's synchronous one), and a nested group "Admin" under "Admin" gives the class
its parent module defines. Each client module imports such a class under an alias of its attribute, so that mypy
--strict accepts a right program that uses each, and the SDK still sends each call to its path."""

import pathlib
import subprocess
import sys

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

DOCUMENT = """
openapi: 3.1.0
info: {title: Chat, version: '1'}
paths:
  /messages/count:
    post:
      tags: [Messages]
      operationId: countTokens
      requestBody: {content: {application/json: {schema: {type: object, properties: {text: {type: string}}}}}}
      responses:
        '200': {description: ok, content: {application/json: {schema: {type: object, properties: {n: {type: integer}}}}}}
  /messages/async/{id}:
    get:
      tags: [Async Messages]
      operationId: getStatus
      parameters: [{name: id, in: path, required: true, schema: {type: string}}]
      responses:
        '200': {description: ok, content: {application/json: {schema: {type: object, properties: {status: {type: string}}}}}}
  /admin/admin:
    get:
      operationId: admin_admin_ping
      x-tolvane-sdk-group-name: [admin, admin]
      x-tolvane-sdk-method-name: ping
      responses:
        '204': {description: ok}
"""

USER = """
import asyncio

from chat import AsyncChatApi, ChatApi


async def main() -> None:
    client = AsyncChatApi(base_url="http://localhost:9")
    counted = await client.messages.count_tokens(text="hi")
    print(counted.n)
    status = ChatApi(base_url="http://localhost:9").async_messages.get_status("m1")
    print(status.status)
    await client.async_messages.get_status("m1")
    ChatApi(base_url="http://localhost:9").admin.admin.ping()
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    root = tmp_path_factory.mktemp("chat")
    (root / "openapi.yaml").write_text(DOCUMENT)
    generated_sdk.generate_or_fail(root / "openapi.yaml", root / "out")
    return root / "out"


def test_mypy_strict_accepts_a_program_using_each_class(
    sdk: pathlib.Path, tmp_path: pathlib.Path, shared_mypy_cache: pathlib.Path
) -> None:
    (tmp_path / "user.py").write_text(USER)
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--config-file=", "--follow-imports=silent", "--cache-dir",
         str(shared_mypy_cache / "strict-without-configuration"), str(tmp_path / "user.py")],
        cwd=sdk / "src", env={"MYPYPATH": str(sdk / "src"), "PATH": ""}, capture_output=True, text=True, timeout=300,
    )  # fmt: skip
    assert done.returncode == 0, done.stdout + done.stderr


def test_each_sub_client_sends_to_its_path(sdk: pathlib.Path) -> None:
    calls = ["client.messages.count_tokens(text='hi')", "client.async_messages.get_status('m1')",
             "client.admin.admin.ping()"]  # fmt: skip
    replies = [respond(200, {"n": 2}), respond(200, {"status": "done"}), respond(204)]
    _, received = driven_sdk.sync_and_async(sdk, pathlib.Path(sys.executable), "ChatApi", calls, replies)
    assert [request.path for request in received] == ["/messages/count", "/messages/async/m1", "/admin/admin"] * 2
