"""A generated SDK driven in an interpreter of its own: a probe script over its models and clients that prints JSON,
or calls against a real HTTP server on 127.0.0.1 that answers with the replies queued, after which a check reads what
the calls gave back and what the server received. Each run starts a fresh interpreter, so that the SDK is imported
under the pydantic of that interpreter and nothing of it stays behind."""

import json
import pathlib
import subprocess
import sys
import textwrap
import typing

import pytest

from runtime.local_server import LocalServer, Reply, Request

from . import generated_sdk

# The interpreters of the test environment: pydantic 2, and pydantic 1 where that environment is installed.
PYTHONS = [pathlib.Path(sys.executable), generated_sdk.ROOT / ".venv-pydantic1" / "bin" / "python"]
EVERY_PYDANTIC = pytest.mark.parametrize("python", PYTHONS, ids=["pydantic2", "pydantic1"])
INSTALLED_PYTHONS = [python for python in PYTHONS if python.exists()]


def probe(python: pathlib.Path, script: str, *arguments: str) -> typing.Any:
    """The JSON that `script` prints, run by `python` with `arguments`; it must succeed."""
    run = subprocess.run([str(python), "-c", textwrap.dedent(script), *arguments],
                         capture_output=True, text=True, timeout=300)  # fmt: skip
    assert run.returncode == 0, f"{python}: {run.stderr[-3000:]}"
    return json.loads(run.stdout)


class Driven(typing.NamedTuple):
    stdout: str
    received: typing.List[Request]


def drive(sdk: pathlib.Path, script: str, replies: typing.Sequence[Reply], *arguments: str,
          python: pathlib.Path = pathlib.Path(sys.executable)) -> Driven:  # fmt: skip
    """Runs `script` (which takes the server's URL first, then `arguments`) over the SDK written to `sdk`, against a
    server that answers with `replies` in order; the script must succeed. Skips where `python` is not installed."""
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    server = LocalServer().start()
    try:
        server.queue(*replies)
        done = subprocess.run(
            [str(python), "-c", script, server.base_url, *arguments],
            env={"PYTHONPATH": str(sdk / "src"), "PATH": ""},
            capture_output=True, text=True, timeout=60,
        )  # fmt: skip
        received = list(server.requests)
    finally:
        server.stop()
    assert done.returncode == 0, done.stderr
    return Driven(done.stdout, received)


# Makes every call through the synchronous client, then through the asynchronous one, and prints what each gave back
# (an iterator or a pager read through) as one line of JSON in which each model is `{class name: its fields}`, so that
# a check sees the classes that came back as well as their values.
_CALLS = """
import asyncio, json, sys
import httpx
import pydantic

try:
    from PACKAGE.types import *  # noqa: F403
except ImportError:
    pass

PRELUDE


def calls(client):
CALLS


def shown(value):
    if isinstance(value, pydantic.BaseModel):
        fields = getattr(type(value), "model_fields", None) or value.__fields__
        return {type(value).__name__: {name: shown(getattr(value, name)) for name in fields}}
    if isinstance(value, (list, tuple)):
        return [shown(item) for item in value]
    if isinstance(value, dict):
        return {key: shown(item) for key, item in value.items()}
    if value is None or isinstance(value, (bool, int, float, str)):
        return value
    return repr(value)


with httpx.Client(timeout=5) as http:
    for call in calls(CLIENT(base_url=sys.argv[1], httpx_client=http)):
        result = call()
        if hasattr(result, "__next__") or type(result).__name__ == "SyncPager":
            result = list(result)
        print(json.dumps(shown(result)))


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        for call in calls(ASYNC_CLIENT(base_url=sys.argv[1], httpx_client=http)):
            result = call()
            if hasattr(result, "__await__"):
                result = await result
            if hasattr(result, "__aiter__"):
                result = [item async for item in result]
            print(json.dumps(shown(result)))


asyncio.run(go())
"""


class Called(typing.NamedTuple):
    results: typing.List[typing.Any]
    received: typing.List[Request]


def sync_and_async(sdk: pathlib.Path, python: pathlib.Path, client: str, calls: typing.Sequence[str],
                   replies: typing.Sequence[Reply], prelude: str = "") -> Called:  # fmt: skip
    """Makes each of `calls` (Python source on `client`, an instance of the root client class named `client` of the
    SDK in `sdk`, whose package's types are in scope) through the synchronous client, then through the asynchronous
    one, the server answering each pass with `replies`; `prelude` runs first. Gives what each call gave back, as
    above, and the requests the server received, one a call."""
    package = generated_sdk.package_of(sdk)
    script = (
        _CALLS.replace("PACKAGE", package)
        .replace("PRELUDE", f"from {package} import {client} as CLIENT, Async{client} as ASYNC_CLIENT\n{prelude}")
        .replace("CALLS", "\n".join(f"    yield lambda: {call}" for call in calls))
    )
    stdout, received = drive(sdk, script, [*replies, *replies], python=python)
    results = [json.loads(line) for line in stdout.splitlines()]
    assert len(results) == len(received) == 2 * len(calls), (stdout, received)
    return Called(results, received)
