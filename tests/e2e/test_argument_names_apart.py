"""Request names that give one Python argument name (`maxResults` and `MaxResults`, a path and a query parameter
both named `id`, `code` and `code[]`, a query parameter `ifModifiedSince` and a header `If-Modified-Since`, whose
request names are one, a body property named like the path parameter): the method takes each as an
argument of its own, the later named apart with trailing underscores, and a real HTTP server on 127.0.0.1 receives
each value under its own name in its own place, sync and async. The documentation names the arguments the method
takes; --vorn-strict refuses the document as the reference does."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import typing
import urllib.parse

import pytest

from runtime.local_server import LocalServer, Request, respond

from . import generated_sdk, sync_or_async

SPEC = pathlib.Path(__file__).parent / "request_wire" / "argument_names.yaml"


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    output = tmp_path_factory.mktemp("argnames")
    result = generated_sdk.generate(SPEC, output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr, result.stderr
    imported = generated_sdk.importable(output)
    next(imported)
    yield output
    next(imported, None)


def send(is_async: bool, server: LocalServer, reply: typing.Any, use: typing.Callable[[typing.Any], typing.Any]) -> Request:
    from argnames import ArgnamesApi, AsyncArgnamesApi

    server.queue(reply)
    sync_or_async.call(is_async, (ArgnamesApi, AsyncArgnamesApi), use, base_url=server.base_url)
    return server.requests[-1]


def test_each_query_and_header_value_arrives_under_its_own_name(sdk: pathlib.Path, server: LocalServer,
                                                                is_async: bool) -> None:
    arguments = {"id": "p", "id_": "q", "max_results": 1, "max_results_": 2, "code": "c", "code_": ["d", "e"],
                 "trace_id": "t", "trace_id_": "h", "if_modified_since": "q", "if_modified_since_": "s"}  # fmt: skip
    request = send(is_async, server, respond(200, {"n": 1}), lambda client: client.list_items(**arguments))
    path, _, query = request.path.partition("?")
    assert path == "/items/p"
    assert urllib.parse.parse_qsl(query) == [("id", "q"), ("maxResults", "1"), ("MaxResults", "2"), ("code", "c"),
                                             ("code[]", "d"), ("code[]", "e"), ("trace_id", "t"),
                                             ("ifModifiedSince", "q")]  # fmt: skip
    headers = {name.lower(): value for name, value in request.headers.items()}
    assert (headers["x-trace-id"], headers["if-modified-since"]) == ("h", "s")


def test_each_body_and_path_value_arrives_under_its_own_name(sdk: pathlib.Path, server: LocalServer,
                                                             is_async: bool) -> None:
    arguments = {"serial_number_": "in-path", "serial_number": "S", "serial_number__": "s", "max_results": 5,
                 "update_ecu_request_max_results": 6}  # fmt: skip
    request = send(is_async, server, respond(204), lambda client: client.update_ecu(**arguments))
    assert request.path == "/ecus/in-path?MaxResults=5"
    assert json.loads(request.body) == {"SerialNumber": "S", "serial-number": "s", "maxResults": 6}


def test_the_documentation_names_the_arguments_the_method_takes(sdk: pathlib.Path) -> None:
    from argnames import ArgnamesApi

    reference = (sdk / "reference.md").read_text()
    listed = re.findall(r"^\*\*(\w+):\*\*", reference, re.M)
    # The path parameter named like the body property shows the underscore it takes.
    assert listed == ["id", "id_", "max_results", "max_results_", "code", "code_", "trace_id", "if_modified_since",
                      "trace_id_", "if_modified_since_", "request_options", "serial_number_", "serial_number",
                      "max_results", "serial_number__", "update_ecu_request_max_results", "request_options"]  # fmt: skip
    for method in ("list_items", "update_ecu"):
        taken = set(typing.get_type_hints(getattr(ArgnamesApi, method))) - {"return"}
        for document in (reference, (sdk / "src" / "argnames" / "client.py").read_text()):
            example = document.split(f"client.{method}(")[1].split(")")[0]
            assert set(re.findall(r"^\s+(\w+)=", example, re.M)) <= taken


def test_vorn_strict_refuses_names_that_give_one_argument(tmp_path: pathlib.Path) -> None:
    result = generated_sdk.generate(SPEC, tmp_path / "out", "--vorn-strict")
    assert result.returncode == 1
    assert "request-property-camelcase-collision: GET /items/{id} parameters \"id\" and \"id\" in different " \
           "locations" in result.stderr
    assert result.stderr.rstrip().endswith("(vorn-strict: Vorn refuses this document)")


def test_compare_takes_the_names_apart_for_the_departure(sdk: pathlib.Path, tmp_path: pathlib.Path) -> None:
    # The reference binds the one name twice: its tree is tolvane's with the later names as the earlier.
    reference = tmp_path / "ref"
    shutil.copytree(sdk, reference)
    for path in reference.rglob("*"):
        if path.is_file() and path.suffix in (".py", ".md"):
            text = path.read_text()
            names = "id|max_results|code|trace_id|if_modified_since|serial_number"
            path.write_text(re.sub(rf"\b({names})_+(?=\W)", r"\1", text))
    shutil.copy(SPEC, tmp_path / "openapi.yaml")
    (tmp_path / "tolvane.yml").write_text('spec: openapi.yaml\nreference:\n  command: cp -r ref/. "$TOLVANE_REFERENCE_OUTPUT"\n')
    environment = {**os.environ, "PATH": f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ.get('PATH', '')}"}
    done = subprocess.run([str(generated_sdk.tolvane_binary()), "compare", "tolvane.yml"], cwd=tmp_path,
                          capture_output=True, text=True, timeout=120, env=environment)  # fmt: skip
    assert done.returncode == 0, done.stderr
    assert "arguments-named-apart" in done.stderr
