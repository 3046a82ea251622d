"""Runs usage snippets against an installed SDK with every httpx client answering from memory.

Usage: snippet_runner.py SNIPPETS.json RESULTS.json. Each snippet runs as a fresh `__main__` module; its result is
the error it ended with (or null) and the requests it made, as [method, path] pairs. Every response is 200 with a
JSON body of `{}`.
"""

import contextlib
import io
import json
import sys
import typing

import httpx

requests: typing.List[typing.List[str]] = []


def _answer(request: httpx.Request) -> httpx.Response:
    # The path as sent, so that a value holding a slash stays one segment.
    requests.append([request.method, request.url.raw_path.decode("ascii").partition("?")[0]])
    return httpx.Response(200, json={})


def _answering_from_memory(original: typing.Any) -> typing.Any:
    def __init__(self: typing.Any, *args: typing.Any, **kwargs: typing.Any) -> None:
        # Proxies, mounts and the environment's proxy settings would route requests past the transport.
        kwargs.pop("proxy", None)
        kwargs.pop("mounts", None)
        kwargs["transport"] = httpx.MockTransport(_answer)
        kwargs["trust_env"] = False
        original(self, *args, **kwargs)

    return __init__


httpx.Client.__init__ = _answering_from_memory(httpx.Client.__init__)  # type: ignore[method-assign]
httpx.AsyncClient.__init__ = _answering_from_memory(httpx.AsyncClient.__init__)  # type: ignore[method-assign]


def run(text: str) -> typing.Dict[str, typing.Any]:
    requests.clear()
    error = None
    try:
        code = compile(text, "<snippet>", "exec")
        with contextlib.redirect_stdout(io.StringIO()):
            exec(code, {"__name__": "__main__"})
    except BaseException as caught:  # noqa: BLE001 - a snippet's failure, whatever it is, is its result
        error = f"{type(caught).__name__}: {caught}"
    return {"error": error, "requests": list(requests)}


def main() -> None:
    snippets = json.loads(open(sys.argv[1]).read())
    results = [run(text) for text in snippets]
    with open(sys.argv[2], "w") as out:
        json.dump(results, out)


if __name__ == "__main__":
    main()
