"""Bytes that a document describes by their media type alone, as a real HTTP server on 127.0.0.1 receives them: a
multipart string whose contentMediaType names a binary media type is a file part carrying that media type (each
item of an array of them a part of its own), while a base64-encoded (application/octet-stream too) or text one
stays a text field; and a body of a
binary media type without a schema is sent as the raw bytes with that content type. Sync and async, under every
pydantic installed and the httpx floor."""

import email.parser
import email.policy
import pathlib
import typing

import pytest

from runtime.local_server import Request, respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "binary_media.yaml"
HTTPX_FLOOR = generated_sdk.ROOT / ".venv-httpx-floor" / "bin" / "python"

FORM_CALL = (
    "client.upload_form(image=b'PNG', report=('r.pdf', b'%PDF', 'application/pdf'), pages=[b'J1', b'J2'],"
    " encoded='UE5H', note='# hi', packed='AAE=', packs=['AA', '_w'])"
)
# Name, file name, Content-Type and content of each part: the text fields first, then the files.
FORM_PARTS = [
    ("encoded", None, None, b"UE5H"),
    ("note", None, None, b"# hi"),
    ("packed", None, None, b"AAE="),
    ("packs", None, None, b"AA"),
    ("packs", None, None, b"_w"),
    ("image", "upload", "image/png", b"PNG"),
    ("report", "r.pdf", "application/pdf", b"%PDF"),
    ("pages", "upload", "image/jpeg", b"J1"),
    ("pages", "upload", "image/jpeg", b"J2"),
]  # fmt: skip
RAW_CALL = "client.upload_png(id='a b', request=b'\\x89PNG\\r\\n')"


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("binary_media"))


def parts_of(request: Request) -> typing.List[tuple]:
    head = b"Content-Type: " + request.headers["content-type"].encode() + b"\r\n\r\n"
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + request.body)
    found = []
    for part in message.iter_parts():
        disposition = dict(part.get_params(header="content-disposition"))
        found.append((disposition["name"], disposition.get("filename"), part.get("content-type"),
                      part.get_payload(decode=True)))  # fmt: skip
    return found


@pytest.mark.parametrize("python", [*driven_sdk.PYTHONS, HTTPX_FLOOR], ids=["pydantic2", "pydantic1", "httpx-floor"])
def test_bytes_named_by_media_type_go_as_bytes(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [FORM_CALL, RAW_CALL]
    _, received = driven_sdk.sync_and_async(sdk, python, "MediaApi", calls, [respond(204)] * len(calls))
    for form, raw in (received[:2], received[2:]):
        assert form.method == "POST" and form.path == "/form"
        assert parts_of(form) == FORM_PARTS
        assert (raw.method, raw.path, raw.body) == ("PUT", "/images/a%20b", b"\x89PNG\r\n")
        assert raw.headers["content-type"] == "image/png"


def test_only_the_bytes_are_typed_as_files(sdk: pathlib.Path) -> None:
    client = (sdk / "src" / generated_sdk.package_of(sdk) / "client.py").read_text()
    signature = client[client.index("def upload_form(") : client.index(") -> None:", client.index("def upload_form("))]
    for argument in ("image: core.File", "report: core.File", "pages: typing.Optional[typing.List[core.File]]",
                     "encoded: typing.Optional[str]", "note: typing.Optional[str]", "packed: typing.Optional[str]",
                     "packs: typing.Optional[typing.List[str]]"):  # fmt: skip
        assert argument in signature, signature
    raw = client[client.index("def upload_png(") :]
    assert "request: typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]" in raw


def test_the_reference_mode_keeps_encoded_octet_streams_as_files(tmp_path: pathlib.Path) -> None:
    generated_sdk.generate_or_fail(FIXTURE, tmp_path / "strict", "--vorn-strict")
    client = (tmp_path / "strict" / "src" / "media" / "client.py").read_text()
    signature = client[client.index("def upload_form(") : client.index(") -> None:", client.index("def upload_form("))]
    assert "packed: typing.Optional[core.File]" in signature and "packs: typing.Optional[typing.List[core.File]]" in signature
