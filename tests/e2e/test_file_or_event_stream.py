"""A success response that is a file (audio, an octet stream) or an event stream, as the request asks, is read by
the answer's Content-Type: the method yields the file's bytes, or the events as their type. Sync and async, under
pydantic 2 and 1; --vorn-strict keeps the reference's method, which reads only events."""

import json

import pytest
import yaml

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

SPEC = {
    "openapi": "3.1.0", "info": {"title": "Speech", "version": "1"},
    "paths": {"/audio/speech": {"post": {
        "operationId": "speech",
        "requestBody": {"content": {"application/json": {"schema": {
            "type": "object", "required": ["input"],
            "properties": {"input": {"type": "string"}, "stream": {"type": "boolean"}}}}}},
        "responses": {"200": {"description": "audio bytes, or (stream true) server-sent events", "content": {
            "application/octet-stream": {"schema": {"type": "string", "format": "binary"}},
            "audio/mpeg": {"schema": {"type": "string", "format": "binary"}},
            "text/event-stream": {"schema": {"$ref": "#/components/schemas/Chunk"}}}}}}}},
    "components": {"schemas": {"Chunk": {"type": "object", "properties": {"b64": {"type": "string"}}}}},
}  # fmt: skip

# Each call's items: the bytes joined, as ["bytes", text], and each event as [class name, wire form].
DRIVER = """
import asyncio, json, sys
import httpx
from speech import AsyncSpeechApi, SpeechApi

COUNT = int(sys.argv[2])


def shown(values):
    got, data = [], b""
    for value in values:
        if isinstance(value, bytes):
            data += value
        else:
            got.append([type(value).__name__, value.dict()])
    return ([["bytes", data.decode("latin-1")]] if data else []) + got


with httpx.Client(timeout=5) as http:
    client = SpeechApi(base_url=sys.argv[1], httpx_client=http)
    for _ in range(COUNT):
        print(json.dumps(shown(list(client.speech(input="hello")))))


async def main():
    async with httpx.AsyncClient(timeout=5) as http:
        client = AsyncSpeechApi(base_url=sys.argv[1], httpx_client=http)
        for _ in range(COUNT):
            print(json.dumps(shown([value async for value in client.speech(input="hello", stream=True)])))


asyncio.run(main())
"""

AUDIO = b"ID3\x04\x00\x00\x00\x00\x00\x00\xff\xfb\x90data: not-sse\n\n"
CASES = [
    (respond(200, AUDIO, content_type="audio/mpeg"), [["bytes", AUDIO.decode("latin-1")]]),
    (respond(200, b"\x00\x01", content_type="Application/Octet-Stream; q=1"), [["bytes", "\x00\x01"]]),
    (respond(200, 'data: {"b64": "AAE="}\n\ndata: {"b64": "AgM="}\n\n', content_type="text/event-stream; charset=utf-8"),
     [["Chunk", {"b64": "AAE="}], ["Chunk", {"b64": "AgM="}]]),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory):
    root = tmp_path_factory.mktemp("file_or_events")
    spec = root / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    generated_sdk.generate_or_fail(spec, root / "out")
    return root / "out"


@driven_sdk.EVERY_PYDANTIC
def test_the_answer_is_read_by_its_content_type(sdk, python):
    replies = [reply for reply, _ in CASES]
    stdout, received = driven_sdk.drive(sdk, DRIVER, [*replies, *replies], str(len(CASES)), python=python)
    expected = [outcome for _, outcome in CASES]
    assert [json.loads(line) for line in stdout.splitlines()] == [*expected, *expected]
    assert [(request.method, request.path) for request in received] == [("POST", "/audio/speech")] * 2 * len(CASES)


def test_vorn_strict_reads_only_events(sdk, tmp_path):
    spec = tmp_path / "api.yaml"
    spec.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    generated_sdk.generate_or_fail(spec, tmp_path / "out", "--vorn-strict")
    strict = (tmp_path / "out/src/speech/raw_client.py").read_text()
    sound = (sdk / "src/speech/raw_client.py").read_text()
    assert "iter_bytes" not in strict and "typing.Iterator[Chunk]" in strict
    assert sound.count("iter_bytes()") == 2 and "typing.Iterator[typing.Union[Chunk, bytes]]" in sound
