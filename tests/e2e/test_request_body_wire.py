"""Request bodies as a real HTTP server on 127.0.0.1 receives them, sync and async: what a flattened body inherits
through allOf is taken as arguments and sent; items that admit null are annotated so and sent as null; a required
read-only property need not be sent."""

import json
import pathlib
import typing

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk, sync_or_async

FIXTURES = pathlib.Path(__file__).parent / "request_wire"


@pytest.fixture(scope="module", autouse=True)
def inherit_sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[None]:
    output = tmp_path_factory.mktemp("inherit")
    result = generated_sdk.generate(FIXTURES / "inherited.yaml", output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    yield from generated_sdk.importable(output)


def send(is_async: bool, server: LocalServer, use: typing.Callable[[typing.Any], typing.Any]) -> typing.Any:
    from inherit import AsyncInheritApi, InheritApi

    server.queue(respond(204))
    sync_or_async.call(is_async, (InheritApi, AsyncInheritApi), use, base_url=server.base_url)
    return json.loads(server.requests[-1].body)


CASES = [
    # Money -> Leaf (an alias of Status) -> Status: the required `score` two allOf levels down; read-only `id` is no argument.
    ("add_money", {"score": 3, "up": "u"}, {"score": 3, "up": "u"}),
    ("add_money", {"score": 0}, {"score": 0}),
    # Cat -> Pet, whose discriminator maps `cat` to Cat: the required discriminant and the shared `name`.
    ("add_cat", {"pet_type": "cat", "name": "Tom", "purrs": True}, {"petType": "cat", "name": "Tom", "purrs": True}),
    ("add_cat", {"pet_type": "cat"}, {"petType": "cat"}),
    ("add_tags", {"request": [None, {"n": 1}]}, [None, {"n": 1}]),
    ("add_account", {"name": "x"}, {"name": "x"}),
    ("add_account", {"name": "x", "id": "i"}, {"name": "x", "id": "i"}),
]


@pytest.mark.parametrize(("method", "arguments", "sent"), CASES)
def test_inherited_properties_are_arguments_and_are_sent(
    server: LocalServer, is_async: bool, method: str, arguments: typing.Dict[str, typing.Any], sent: typing.Any
) -> None:
    assert send(is_async, server, lambda client: getattr(client, method)(**arguments)) == sent


@pytest.mark.parametrize(
    ("method", "missing", "unknown"),
    [("add_money", "score", "id"), ("add_cat", "pet_type", "pet"), ("add_account", "name", "identifier")],
)
def test_inherited_required_properties_are_required_arguments(method: str, missing: str, unknown: str) -> None:
    from inherit import InheritApi

    client = InheritApi(base_url="http://127.0.0.1:9")
    with pytest.raises(TypeError, match=missing):
        getattr(client, method)()
    with pytest.raises(TypeError, match=unknown):
        getattr(client, method)(**{missing: "x", unknown: "x"})


def test_items_that_admit_null_are_annotated_optional() -> None:
    from inherit import AsyncInheritApi, InheritApi
    from inherit.types import AddTagsRequestItem

    for client_class in (InheritApi, AsyncInheritApi):
        hints = typing.get_type_hints(client_class.add_tags)
        assert hints["request"] == typing.Sequence[typing.Optional[AddTagsRequestItem]]
