"""Documents cut down from drawn ones that gave an abort, an SDK that did not import, calls that could not parse
their payload or gave it back changed, and methods that could not send a body the document allows. Each fixture
folder's document generates a sound SDK; every operation takes the folder's payload (and drawn ones) where its
response allows it, gives it back by wire name, and sends requests that validate against the document."""

import importlib
import json
import pathlib
import re
import typing

import httpx
import pytest
import yaml

from . import generated_sdk, sdk_soundness
from .payload_check import check_generated

FIXTURES = sorted((pathlib.Path(__file__).parent / "drawn_faults").iterdir())

# The type an error body lowers again, equal to the component's: one module, exported twice under its one name
# (the same binding each time, as the reference writes it).
EXPORTED_TWICE = {"error-body-allof-of-two-references": "ShapeData"}


# Schemas that hypothesis cannot draw instances of in reasonable time (a oneOf whose members all admit every
# value): the folder's payload is served to the one operation named here, and must come back unchanged.
SERVED_ONLY = {"union-alias-cycle-through-alias": "get_o5"}
# A payload served with another success status than the first, which the drawn check answers with too: the folder's
# operation and that status.
SERVED_WITH_STATUS = {"nullable-second-success-refuses-null": ("opa", 201),
                      "inline-union-second-success-not-read": ("opa", 202)}


def _exported_twice(finding: str, name: str) -> bool:
    return bool(re.search(rf"'{name}' (of the lazy-import table|in __all__) bound twice|F811 Redefinition of unused `{name}`", finding))


# Faults not mended yet: the test shows each until it is.
OPEN: typing.Dict[str, str] = {}


def _case(folder: pathlib.Path) -> typing.Any:
    marks = [pytest.mark.xfail(reason=OPEN[folder.name], strict=True)] if folder.name in OPEN else []
    return pytest.param(folder, marks=marks, id=folder.name)


@pytest.mark.parametrize("folder", [_case(folder) for folder in FIXTURES])
def test_sound_sdk_that_takes_its_payloads(folder: pathlib.Path, tmp_path: pathlib.Path) -> None:
    spec = folder / "openapi.yaml"
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    twice = EXPORTED_TWICE.get(folder.name)
    found = sdk_soundness.findings(tmp_path / "out", spec)
    assert [line for line in found if twice is None or not _exported_twice(line, twice)] == []
    document = yaml.safe_load(spec.read_text())
    payloads: typing.List[typing.Any] = [json.loads((folder / "payload.json").read_text())]
    if folder.name in SERVED_ONLY:
        for _ in generated_sdk.importable(tmp_path / "out"):
            assert _served(generated_sdk.package_of(tmp_path / "out"), SERVED_ONLY[folder.name], payloads[0]) == payloads[0]
        return
    if folder.name in SERVED_WITH_STATUS:
        method, status = SERVED_WITH_STATUS[folder.name]
        for _ in generated_sdk.importable(tmp_path / "out"):
            assert _served(generated_sdk.package_of(tmp_path / "out"), method, payloads[0], status) == payloads[0]
        return
    assert check_generated(tmp_path / "out", document, payloads=2, examples=2, given_payloads=payloads) == []


def _served(package: str, method: str, payload: typing.Any, status: int = 200) -> typing.Any:
    """What the root client's method parses from a response of `payload`, dumped by wire name, sync and async."""
    module = importlib.import_module(package)
    encoder = importlib.import_module(package + ".core.jsonable_encoder").jsonable_encoder
    clients = [name for name in module.__all__ if name.endswith("Api") and not name.startswith("Async")]
    # The JSON text itself, so that a null payload is sent as `null` (httpx sends no body for json=None).
    body = json.dumps(payload).encode()
    answer = lambda request: httpx.Response(status, content=body, headers={"content-type": "application/json"})  # noqa: E731
    client = getattr(module, clients[0])(base_url="http://test", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
    dumped = encoder(getattr(client, method)())
    import asyncio

    async def call_async() -> typing.Any:
        transport = httpx.MockTransport(answer)
        async_client = getattr(module, "Async" + clients[0])(base_url="http://test", httpx_client=httpx.AsyncClient(transport=transport))
        return encoder(await getattr(async_client, method)())

    assert encoder(asyncio.run(call_async())) == dumped
    return dumped
