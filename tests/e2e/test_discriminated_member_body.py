"""A member of a union told apart by a one-value enum or const in every member (what FastAPI, TypeSpec and pydantic
write) that is also a request body on its own generates, where the reference refuses the document: the body sent
carries its discriminant (a required argument, as the member requires it) under the property's wire name, and the
union still reads and sends each member. `--vorn-strict` refuses, as the reference does. Each call goes to a real
HTTP server on 127.0.0.1, sync and async, under every pydantic installed."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "discriminated_member_body.yaml"
PETS = [{"petType": "cat", "name": "Tom"}, {"petType": "dog", "barks": True}]

# (call, its reply, what it gives back, the request line the server receives, the JSON body it receives).
CASES = [
    ("client.create_circle(kind='circle', radius=1.5)", respond(200, {"kind": "circle", "radius": 1.5}),
     {"Circle": {"kind": "circle", "radius": 1.5}}, "POST /circles", {"kind": "circle", "radius": 1.5}),
    ("client.put_cat(pet_type='cat', name='Tom')", respond(204), None, "PUT /cats", {"petType": "cat", "name": "Tom"}),
    ("client.create_shape(request={'kind': 'rect', 'w': 2.0})", respond(200, {"kind": "rect", "w": 2.0}),
     {"Shape_Rect": {"kind": "rect", "w": 2.0}}, "POST /shapes", {"kind": "rect", "w": 2.0}),
    ("client.list_pets()", respond(200, PETS),
     [{"Pet_Cat": {"pet_type": "cat", "name": "Tom"}}, {"Pet_Dog": {"pet_type": "dog", "barks": True}}],
     "GET /pets", None),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("shapes"))


@driven_sdk.EVERY_PYDANTIC
def test_the_member_sent_alone_carries_its_discriminant(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls, replies = [case[0] for case in CASES], [case[1] for case in CASES]
    results, received = driven_sdk.sync_and_async(sdk, python, "ShapesApi", calls, replies)
    assert results == [case[2] for case in CASES + CASES]
    for request, (call, _, _, line, body) in zip(received, CASES + CASES):
        assert f"{request.method} {request.path}" == line, call
        assert (json.loads(request.body) if request.body else None) == body, call


def test_vorn_strict_refuses_as_the_reference_does(tmp_path: pathlib.Path) -> None:
    done = generated_sdk.generate(FIXTURE, tmp_path / "strict", "--vorn-strict")
    assert done.returncode == 1
    assert "type-not-defined: components/schemas/Shape/oneOf/0" in done.stderr
