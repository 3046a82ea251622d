"""Form fields of untyped values, as a real HTTP server on 127.0.0.1 receives them: a list goes as repeated fields,
and an item of it that is itself a list or an object as its JSON text, a None item as `null`, booleans as
`true`/`false`, numbers and text as written; a field left out or None sends nothing. Multipart fields (here the
additional body parameters beside a file) follow the same rule. Sync and async, under every pydantic installed."""

import pathlib
import re
import urllib.parse

import pytest

from runtime.local_server import Request, respond

from . import generated_sdk, driven_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "form_untyped_values.yaml"

# (arguments of create_execution as Python source, the exact URL-encoded body the server receives)
FORM_CASES = [
    (
        "parameters={'name': 'Zeke', 'tags': [1, None]},"
        " fields=[[1, 'a', None], {'k': [True]}, None, True, 2.5, 'x y', 3, []], count=0, enabled=False",
        b"Parameters=%7B%22name%22%3A+%22Zeke%22%2C+%22tags%22%3A+%5B1%2C+null%5D%7D"
        b"&Fields=%5B1%2C+%22a%22%2C+null%5D&Fields=%7B%22k%22%3A+%5Btrue%5D%7D&Fields=null&Fields=true"
        b"&Fields=2.5&Fields=x+y&Fields=3&Fields=%5B%5D&Count=0&Enabled=false",
    ),
    # An untyped field holding a list is a list of fields too.
    (
        "parameters=[[1, 2], None, False]",
        b"Parameters=%5B1%2C+2%5D&Parameters=null&Parameters=false",
    ),
    ("parameters='{\"a\": 1}', fields=[None]", b"Parameters=%7B%22a%22%3A+1%7D&Fields=null"),
    ("parameters=None, fields=[], enabled=True", b"Enabled=true"),
]
EXTRA = "[[1, [2]], None, {'a': None}, False, 'text']"
EXTRA_PARTS = [b"[1, [2]]", b"null", b'{"a": null}', b"false", b"text"]

CLIENT = "UntypedFormApi"


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("untyped_form"))


def _parts(request: Request, name: str) -> list:
    """The contents of the multipart parts with that field name, in order."""
    boundary = re.search(r"boundary=([^;]+)", request.headers["content-type"])
    assert boundary is not None, request.headers
    found = []
    for piece in request.body.split(b"--" + boundary[1].encode())[1:-1]:
        head, _, data = piece[2:-2].partition(b"\r\n\r\n")
        if f'name="{name}"'.encode() in head.split(b"\r\n")[0]:
            found.append(data)
    return found


@driven_sdk.EVERY_PYDANTIC
def test_url_encoded_untyped_values_go_as_json_texts_item_by_item(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [f"client.create_execution({arguments})" for arguments, _ in FORM_CASES]
    _, received = driven_sdk.sync_and_async(sdk, python, CLIENT, calls, [respond(204)] * len(calls))
    for request, (arguments, body) in zip(received, FORM_CASES + FORM_CASES):
        assert request.body == body, (arguments, urllib.parse.unquote_plus(request.body.decode()))
        assert request.headers.get("content-type") == "application/x-www-form-urlencoded", arguments


@driven_sdk.EVERY_PYDANTIC
def test_multipart_fields_of_untyped_items_go_as_json_texts(sdk: pathlib.Path, python: pathlib.Path) -> None:
    options = f"{{'additional_body_parameters': {{'Extra': {EXTRA}}}}}"
    call = f"client.upload(file=('a.txt', b'hi'), request_options={options})"
    for request in driven_sdk.sync_and_async(sdk, python, CLIENT, [call], [respond(204)]).received:
        assert request.headers["content-type"].startswith("multipart/form-data"), request.headers
        assert _parts(request, "Extra") == EXTRA_PARTS, request.body
        assert _parts(request, "File") == [b"hi"], request.body
