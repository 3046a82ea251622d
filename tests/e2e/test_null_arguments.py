"""Required parameters whose schema admits null keep the annotation of their type, as the reference writes it, and
a call that passes None for them still sends a request the document allows: an empty path segment, no header (of
the method or of the client), no query member; never the text "None" and no failure before the request."""

import pathlib
import sys

import httpx
import pytest

from . import generated_sdk

DOCUMENT = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /things/{id}/{day}:
    get:
      operationId: get_thing
      parameters:
        - {name: id, in: path, required: true, schema: {type: integer, nullable: true}}
        - {name: day, in: path, required: true, schema: {type: string, format: date, nullable: true}}
        - {name: X-Trace, in: header, required: true, schema: {type: string, nullable: true}}
        - {name: X-Count, in: header, required: true, schema: {type: integer, nullable: true}}
        - {name: q, in: query, required: true, schema: {type: string, nullable: true}}
        - {name: X-Client, in: header, required: true, schema: {type: string, nullable: true}}
      responses:
        "204": {description: ok}
  /a:
    get:
      operationId: get_a
      parameters: [{name: X-Client, in: header, required: true, schema: {type: string, nullable: true}}]
      responses:
        "204": {description: ok}
  /b:
    get:
      operationId: get_b
      parameters: [{name: X-Client, in: header, required: true, schema: {type: string, nullable: true}}]
      responses:
        "204": {description: ok}
"""


@pytest.fixture(scope="module")
def acme(tmp_path_factory: pytest.TempPathFactory):
    output = tmp_path_factory.mktemp("null_arguments")
    (output / "api.yaml").write_text(DOCUMENT)
    generated_sdk.generate_or_fail(output / "api.yaml", output / "out")
    yield from generated_sdk.importable(output / "out")


def _sent(call) -> list:
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        headers = {name: value for name, value in request.headers.items() if name in ("x-trace", "x-count", "x-client")}
        sent.append((request.url.raw_path.decode(), headers))
        return httpx.Response(204)

    call(httpx.Client(transport=httpx.MockTransport(answer)))
    return sent


def test_none_for_a_required_nullable_parameter_is_left_out_of_the_request(acme) -> None:
    from acme import AcmeApi

    raw_client = (pathlib.Path(sys.modules["acme"].__file__).parent / "raw_client.py").read_text()
    signature = "        id: int,\n        day: dt.date,\n        *,\n        trace: str,\n        count: int,\n"
    assert signature in raw_client

    def calls(http: httpx.Client) -> None:
        client = AcmeApi(base_url="https://api.example", client=None, httpx_client=http)
        client.get_thing(None, None, trace=None, count=None, q=None)
        client.get_a()
        client = AcmeApi(base_url="https://api.example", client="c", httpx_client=http)
        client.get_thing(7, None, trace="t", count=0, q="x")

    assert _sent(calls) == [
        ("/things//", {}),
        ("/a", {}),
        ("/things/7/?q=x", {"x-trace": "t", "x-count": "0", "x-client": "c"}),
    ]
