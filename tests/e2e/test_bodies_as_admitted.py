"""Request bodies that the reference generator takes no rule for, although each admits payloads of a known shape, are
sent as what they admit: `type: object` beside an allOf of one reference (the reference), a polymorphic base (the
oneOf of the schemas its mapping names), a component that only aliases a union (the union), a form beside a
multipart entry without a schema (the form). A sub-client with one endpoint the SDK cannot serve keeps its other
methods, and the warning names that endpoint alone. `--vorn-strict` leaves them out, as the reference does. Each
call goes to a real HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "bodies_as_admitted.yaml"
LEFT_OUT = ("tolvane: warning: paths//archive/post: endpoint left out: its parameter `shelf` is not in the path, "
            "query, header or cookie")  # fmt: skip

# (call, its reply, what it gives back, the request line the server receives, its content type, the body it receives).
CASES = [
    ("client.filters.define('u1', limit=3)", respond(204), None, "POST /users/u1/filters", "application/json",
     {"limit": 3}),
    ("client.hooks.create(request={'authType': 'BASIC', 'user': 'u'})", respond(204), None, "POST /hooks",
     "application/json", {"authType": "BASIC", "user": "u"}),
    ("client.skills.create(display_title='t', collection='c')", respond(204), None, "POST /skills",
     "application/x-www-form-urlencoded", "display_title=t&collection=c"),
    ("client.executions.update('e1', request=ExecutionsUpdateRequestBody_Cancelled(reason='stop'))", respond(204),
     None, "PUT /executions/e1", "application/json", {"status": "cancelled", "reason": "stop"}),
    ("client.executions.update('e2', request=ExecutionsUpdateRequestBody_Running(input={'n': 1}))", respond(204),
     None, "PUT /executions/e2", "application/json", {"status": "running", "input": {"n": 1}}),
    ("client.archive.list()", respond(200, ["a"]), ["a"], "GET /archive", None, None),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp("intake")
    done = generated_sdk.generate(FIXTURE, output)
    assert done.returncode == 0, done.stderr
    assert done.stderr.splitlines()[:-1] == [LEFT_OUT]
    return output


@driven_sdk.EVERY_PYDANTIC
def test_each_body_is_sent_as_what_it_admits(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls, replies = [case[0] for case in CASES], [case[1] for case in CASES]
    prelude = ("from intake.executions.types import ExecutionsUpdateRequestBody_Cancelled, "
               "ExecutionsUpdateRequestBody_Running")  # fmt: skip
    results, received = driven_sdk.sync_and_async(sdk, python, "IntakeApi", calls, replies, prelude)
    assert results == [case[2] for case in CASES + CASES]
    for request, (call, _, _, line, content_type, body) in zip(received, CASES + CASES):
        assert f"{request.method} {request.path}" == line, call
        assert request.headers.get("content-type") == content_type, call
        if content_type == "application/json":
            assert json.loads(request.body) == body, call
        elif content_type is not None:
            assert request.body.decode() == body, call


def test_the_endpoint_left_out_goes_alone(sdk: pathlib.Path) -> None:
    archive = (sdk / "src" / "intake" / "archive" / "client.py").read_text()
    assert "def list(" in archive and "def add(" not in archive
    assert "client.archive.add(" not in (sdk / "reference.md").read_text()


def test_vorn_strict_leaves_them_out_with_their_sub_clients(tmp_path: pathlib.Path) -> None:
    done = generated_sdk.generate(FIXTURE, tmp_path / "strict", "--vorn-strict")
    assert done.returncode == 0, done.stderr
    warned = done.stderr.splitlines()[:-1]
    for group in ("filters", "hooks", "skills", "executions", "archive"):
        assert any(line.startswith(f"tolvane: warning: sub-client {group}: left out") for line in warned), group
        assert not (tmp_path / "strict" / "src" / "intake" / group / "client.py").exists(), group
    assert LEFT_OUT in warned
