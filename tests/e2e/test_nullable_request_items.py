"""Array bodies whose items admit null (a 3.0 `nullable`, a 3.1 type list, a union with null, an array item): the
argument's annotation takes None for an item, so that a type checker accepts the call the schema allows, and a real
HTTP server on 127.0.0.1 receives the nulls, sync and async."""

import json
import os
import pathlib
import subprocess
import sys
import typing

import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk, sync_or_async

FIXTURES = pathlib.Path(__file__).parent / "request_wire"

# method, items sent (each with a null), the item annotation
CASES = [
    ("put_scalar", [None, 1], "typing.Optional[int]"),
    ("put_union", [1, None, "a"], "typing.Union[int, typing.Optional[str]]"),
    ("put_nested", [[1, 2], None, []], "typing.Optional[typing.Sequence[int]]"),
    ("put_named", [None, "a"], "Label"),
]

USE = """import typing
from items import ItemsApi, AsyncItemsApi
from items30 import Items30Api


def use(client: ItemsApi, old: Items30Api) -> None:
{sync_calls}
    old.put_scalar(request=[None, 1])


async def use_async(client: AsyncItemsApi) -> None:
{async_calls}
"""


@pytest.fixture(scope="module")
def sdks(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    work = tmp_path_factory.mktemp("nullable_items")
    for document, folder in (("nullable_items.yaml", "items"), ("nullable_items_30.yaml", "items30")):
        result = generated_sdk.generate(FIXTURES / document, work / folder)
        assert result.returncode == 0, result.stderr
        assert "warning" not in result.stderr, result.stderr
    yield work


@pytest.fixture(scope="module")
def items_sdk(sdks: pathlib.Path) -> typing.Iterator[None]:
    yield from generated_sdk.importable(sdks / "items")


def test_the_item_annotation_takes_none(items_sdk: None) -> None:
    from items import AsyncItemsApi, ItemsApi
    from items.types import Label

    namespace = {"typing": typing, "Label": Label}
    for method, _, item in CASES:
        expected = typing.Sequence[eval(item, namespace)]  # noqa: S307 - the fixed texts above
        for client_class in (ItemsApi, AsyncItemsApi):
            assert typing.get_type_hints(getattr(client_class, method))["request"] == expected, method


def test_mypy_accepts_calls_with_null_items(sdks: pathlib.Path, shared_mypy_cache: pathlib.Path) -> None:
    calls = [f"client.{method}(request={sent!r})" for method, sent, _ in CASES]
    program = USE.format(
        sync_calls="\n".join(f"    {call}" for call in calls),
        async_calls="\n".join(f"    await {call}" for call in calls),
    )
    (sdks / "use_items.py").write_text(program)
    roots = os.pathsep.join(str(sdks / folder / "src") for folder in ("items", "items30"))
    result = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--follow-imports=silent", "--cache-dir",
         str(shared_mypy_cache / "strict"), "use_items.py"],
        cwd=sdks, env={**os.environ, "MYPYPATH": roots}, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    assert result.returncode == 0, result.stdout


@pytest.mark.parametrize(("method", "sent"), [(method, sent) for method, sent, _ in CASES])
def test_null_items_are_sent(items_sdk: None, server: LocalServer, is_async: bool, method: str,
                             sent: typing.List[typing.Any]) -> None:  # fmt: skip
    from items import AsyncItemsApi, ItemsApi

    server.queue(respond(204))
    use = lambda client: getattr(client, method)(request=sent)  # noqa: E731
    sync_or_async.call(is_async, (ItemsApi, AsyncItemsApi), use, base_url=server.base_url)
    assert json.loads(server.requests[-1].body) == sent
