"""The parts of a multipart body as a real HTTP server on 127.0.0.1 receives them, read back with the standard
library's MIME parser: a scalar part with a declared content type sent as its text, an array of scalars as one part
per item, an object part as JSON with its content type, a declared list or range of media types never written as a
part's Content-Type, and a file's own part headers, which the httpx floor cannot write itself. Sync and async, under
every pydantic installed and the httpx floor."""

import email.parser
import email.policy
import pathlib
import typing

import pytest

from runtime.local_server import Request, respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "multipart_parts.yaml"
HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"

FULL_CALL = (
    "client.upload(count=3, flag=True, ratio=1.5, img=b'PNG', any=b'x', page=('p1.png', b'P1', 'image/png',"
    " {'X-Page': '1'}), tags=['a', 'b'], sizes=['large', 'small'], meta={'caption': 'hi'})"
)
# Name, file name, Content-Type, content, and the part's other headers.
FULL_PARTS = [
    ("tags", None, None, b"a", {}),
    ("tags", None, None, b"b", {}),
    ("sizes", None, None, b"large", {}),
    ("sizes", None, None, b"small", {}),
    ("count", None, "text/plain", b"3", {}),
    ("flag", None, "text/plain", b"true", {}),
    ("ratio", None, "text/plain", b"1.5", {}),
    ("img", "upload", "image/png", b"PNG", {}),
    ("any", "upload", "application/octet-stream", b"x", {}),
    ("page", "p1.png", "image/png", b"P1", {"x-page": "1"}),
    ("meta", None, "application/json", b'{"caption": "hi"}', {}),
]  # fmt: skip
# The caller's own media type wins over the declared list; zero, a false value, is still a part.
OWN_TYPE_CALL = "client.upload(count=0, img=('a.jpg', b'JPG', 'image/jpeg'))"
OWN_TYPE_PARTS = [
    ("count", None, "text/plain", b"0", {}),
    ("img", "a.jpg", "image/jpeg", b"JPG", {}),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("multipart_parts"))


def parts_of(request: Request) -> typing.List[tuple]:
    head = b"Content-Type: " + request.headers["content-type"].encode() + b"\r\n\r\n"
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + request.body)
    found = []
    for part in message.iter_parts():
        disposition = dict(part.get_params(header="content-disposition"))
        others = {key.lower(): value for key, value in part.items() if key.lower() not in ("content-disposition", "content-type")}
        found.append((disposition["name"], disposition.get("filename"), part.get("content-type"),
                      part.get_payload(decode=True), others))  # fmt: skip
    return found


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_each_part_goes_as_its_encoding_says(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [FULL_CALL, OWN_TYPE_CALL]
    _, received = driven_sdk.sync_and_async(sdk, python, "PartsApi", calls, [respond(204)] * len(calls))
    for passing in (received[: len(calls)], received[len(calls) :]):
        full, own_type = passing
        assert parts_of(full) == FULL_PARTS
        assert parts_of(own_type) == OWN_TYPE_PARTS


def test_parts_of_an_xml_type_are_named_at_generation(tmp_path: pathlib.Path) -> None:
    # The SDK writes no XML: an object part (or an array of them) of an XML type goes as JSON text, which the
    # generation says at each such part; scalars go as their text, which needs no word.
    fixture = FIXTURE.parent / "multipart_xml_parts.yaml"
    result = generated_sdk.generate(fixture, tmp_path / "out")
    assert result.returncode == 0, result.stderr
    place = "tolvane: warning: paths//orders/post: multipart part"
    assert [line for line in result.stderr.splitlines() if "warning" in line] == [
        f"{place} `order` declares the content type `application/xml`, but the SDK writes no XML: the part is sent"
        " as JSON text under that type",
        f"{place} `lines` declares the content type `text/xml; charset=utf-8`, but the SDK writes no XML: the part is"
        " sent as JSON text under that type",
    ]
    call = "client.place_order(order={'id': 1}, lines=[{'id': 2}], codes=['a'], note='<n/>')"
    _, received = driven_sdk.sync_and_async(tmp_path / "out", driven_sdk.PYTHONS[0], "OrdersApi", [call], [respond(204)])
    for request in received:
        assert [part[:4] for part in parts_of(request)] == [
            ("order", None, "application/xml", b'{"id": 1}'),
            ("lines", None, 'text/xml; charset="utf-8"', b'{"id": 2}'),
            ("codes", None, "text/xml", b"a"),
            ("note", None, "application/atom+xml", b"<n/>"),
        ]
