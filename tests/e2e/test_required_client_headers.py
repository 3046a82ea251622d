"""Headers that most operations declare are taken once by the root client. A client built as its signature allows
must still send each operation the headers the document requires of it."""

import ast
import asyncio
import inspect
import json
import os
import pathlib
import subprocess
import sys

import httpx
import pytest

from runtime.local_server import LocalServer, respond

from . import generated_sdk, test_usage_snippets


def _document(header: str, required: str, default: str = ", default: v2") -> str:
    # Three of four operations declare the header, so the client takes it and the methods do not.
    declared = (
        f"parameters: [{{name: {header}, in: header, required: {required}, schema: {{type: string{default}}}}}], "
    )
    return (
        "openapi: 3.0.3\ninfo: {title: Acme, version: '1'}\nservers: [{url: 'https://api.example'}]\npaths:\n"
        + "".join(f"  /{op}: {{get: {{operationId: {op}, {declared}responses: {{'204': {{description: ok}}}}}}}}\n"
                  for op in "abc")
        + "  /d: {get: {operationId: d, responses: {'204': {description: ok}}}}\n"
    )  # fmt: skip


def _sent_headers(tmp_path, document: str, **options) -> list:
    (tmp_path / "api.yaml").write_text(document)
    generated_sdk.generate_or_fail(tmp_path / "api.yaml", tmp_path / "out")
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append((request.url.path, request.headers.get("api-version")))
        return httpx.Response(204)

    for _ in generated_sdk.importable(tmp_path / "out"):
        from acme import AcmeApi

        client = AcmeApi(httpx_client=httpx.Client(transport=httpx.MockTransport(answer)), **options)
        for op in "abcd":
            getattr(client, op)()
    return sent


@pytest.mark.parametrize("required", ["true", "false"])
def test_a_header_whose_one_value_is_its_default_is_sent_without_an_argument(tmp_path, required) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", required))
    assert sent == [("/a", "v2"), ("/b", "v2"), ("/c", "v2"), ("/d", "v2")]
    wrapper = next((tmp_path / "out").rglob("core/client_wrapper.py")).read_text()
    assert '        api_version: typing.Optional[typing.Literal["v2"]] = None,\n' in wrapper


def test_a_header_whose_one_value_is_its_default_is_sent_as_given(tmp_path) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", "true"), api_version="v2")
    assert sent == [("/a", "v2"), ("/b", "v2"), ("/c", "v2"), ("/d", "v2")]


def test_a_required_header_without_a_default_is_sent_when_the_client_is_given_it(tmp_path) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", "true", default=""), api_version="v9")
    assert sent == [("/a", "v9"), ("/b", "v9"), ("/c", "v9"), ("/d", "v9")]


def _generated(tmp_path, document: str):
    (tmp_path / "api.yaml").write_text(document)
    generated_sdk.generate_or_fail(tmp_path / "api.yaml", tmp_path / "out")
    return tmp_path / "out"


# A header that every operation declaring it requires, with no default the client could send (a string, or an integer
# whose default is a number), is a required constructor argument and goes out with every call, sync and async.
@pytest.mark.parametrize(
    ("schema", "given", "sent"),
    [("{type: string}", "v9", "v9"), ("{type: integer, default: 4}", 4, "4")],
    ids=["string", "integer"],
)
def test_a_required_header_without_a_default_is_a_required_argument_always_sent(tmp_path, schema, given, sent) -> None:
    document = _document("Api-Version", "true", default="").replace("{type: string}", schema)
    output = _generated(tmp_path, document)
    server = LocalServer().start()
    try:
        for _ in generated_sdk.importable(output):
            from acme import AcmeApi, AsyncAcmeApi

            for client_class in (AcmeApi, AsyncAcmeApi):
                assert inspect.signature(client_class).parameters["api_version"].default is inspect.Parameter.empty
                with pytest.raises(TypeError, match="api_version"):
                    client_class(base_url=server.base_url)

            server.queue(*[respond(204)] * 8)
            client = AcmeApi(base_url=server.base_url, api_version=given)
            for op in "abcd":
                getattr(client, op)()

            async def calls() -> None:
                async_client = AsyncAcmeApi(base_url=server.base_url, api_version=given)
                for op in "abcd":
                    await getattr(async_client, op)()

            asyncio.run(calls())
    finally:
        server.stop()
    assert [(request.path, request.headers.get("api-version")) for request in server.requests] == [
        (f"/{op}", sent) for op in "abcdabcd"
    ]


# Where one operation declares the header optional, or every operation declares it, the constructor keeps the
# signature it had; only the partly declared, everywhere required header changes. A header that some operations
# require and the constructor takes as optional is named in a warning, with the argument to pass.
_DECLARED = "{name: Api-Version, in: header, required: true, schema: {type: string}}"
_OPTIONAL_ONCE = (
    "operationId: c, parameters: [{name: Api-Version, in: header, required: true",
    "operationId: c, parameters: [{name: Api-Version, in: header, required: false",
)
_EVERYWHERE = ("operationId: d, ", f"operationId: d, parameters: [{_DECLARED}], ")
_WARNING = (
    "tolvane: warning: paths//a/get: the operation and {} require the header `Api-Version`, which the client's "
    "constructor takes once, as the optional argument `api_version`, since other operations do not require it; "
    "a client built without it sends none: pass `api_version` when building the client\n"
)


@pytest.mark.parametrize(
    ("edits", "annotation", "warned"),
    [
        ([_OPTIONAL_ONCE], "typing.Optional[str] = None", "1 other"),
        ([_EVERYWHERE], "str", None),
        ([_OPTIONAL_ONCE, _EVERYWHERE], "typing.Optional[str] = None", "2 others"),
    ],
    ids=["optional-once", "declared-everywhere", "optional-once-declared-everywhere"],
)  # fmt: skip
def test_other_client_headers_keep_their_signature(tmp_path, edits, annotation, warned) -> None:
    document = _document("Api-Version", "true", default="")
    for edit in edits:
        document = document.replace(*edit)
    (tmp_path / "api.yaml").write_text(document)
    done = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out")
    assert done.returncode == 0, done.stderr
    wrapper = next((tmp_path / "out").rglob("core/client_wrapper.py")).read_text()
    assert f"        api_version: {annotation},\n" in wrapper
    warnings = [line + "\n" for line in done.stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert warnings == ([_WARNING.format(warned)] if warned else [])


# The README and reference.md build the client with the required argument, so each snippet runs as written.
def test_the_documented_snippets_pass_the_required_header(tmp_path) -> None:
    output = _generated(tmp_path, _document("Api-Version", "true", default=""))
    snippets = test_usage_snippets._snippets(output)
    assert sum('api_version="<Api-Version>"' in snippet.text for snippet in snippets if snippet.where[0] != "c") >= 7
    (tmp_path / "snippets.json").write_text(json.dumps([snippet.text for snippet in snippets]))
    run = subprocess.run(
        [sys.executable, str(test_usage_snippets.RUNNER), str(tmp_path / "snippets.json"), str(tmp_path / "out.json")],
        cwd=tmp_path, env={**os.environ, "PYTHONPATH": str(output / "src")},
        capture_output=True, text=True, timeout=300,
    )  # fmt: skip
    assert run.returncode == 0, run.stderr
    results = json.loads((tmp_path / "out.json").read_text())
    failed = []
    for snippet, result in zip(snippets, results):
        outcome = test_usage_snippets._outcome(snippet, result)
        tree = ast.parse(snippet.text)
        if outcome is not None and not test_usage_snippets._expected_failure(snippet, tree, outcome):
            failed.append(f"{snippet.where}: {outcome}")
    assert failed == []


# The reference generator's form of the same SDK: both headers optional, sent only when given, and left out of the
# documented constructions. Written as a script that the compare command runs after generating the reference tree.
_REFERENCE_FORM = r"""
import pathlib, re, sys

root = pathlib.Path(sys.argv[1])
for path in root.rglob("*"):
    if not path.is_file() or path.suffix not in (".py", ".md"):
        continue
    text = path.read_text()
    for name, annotation in (("api_version", "str"), ("flag", "bool")):
        text = text.replace(f"{name}: {annotation},", f"{name}: typing.Optional[{ANNOTATION or annotation}] = None,")
        text = text.replace(f"    {name} : {annotation}\n", f"    {name} : typing.Optional[{annotation}]\n")
    text = re.sub(r'\n( +)(headers\["Api-Version"\] = self\._api_version)',
                  r'\n\1if self._api_version is not None:\n\1    \2', text)
    text = re.sub(r'\n( +)headers\["X-Flag"\] = str\(self\._flag\)\.lower\(\)',
                  r'\n\1if self._flag is not None:\n\1    headers["X-Flag"] = str(self._flag)', text)
    text = re.sub(r'\n +(api_version="<Api-Version>"|flag="<X-Flag>"),', "", text)
    text = re.sub(r"(client = \w+)\(\n\)", r"\1()", text)
    path.write_text(text)
"""


@pytest.mark.parametrize(("annotation", "matched"), [("", True), ("int", False)], ids=["as-written", "other-type"])
def test_compare_explains_the_required_arguments_against_the_optional_ones(tmp_path, annotation, matched) -> None:
    flagged = _document("Api-Version", "true", default="").replace(
        "required: true, schema: {type: string}}]",
        "required: true, schema: {type: string}}, {name: X-Flag, in: header, required: true, schema: {type: boolean}}]",
    )
    (tmp_path / "spec.yml").write_text(flagged)
    (tmp_path / "reference_form.py").write_text(_REFERENCE_FORM.replace("ANNOTATION", repr(annotation)))
    command = (
        'tolvane --no-config generate --spec "$TOLVANE_REFERENCE_SPEC" --output "$TOLVANE_REFERENCE_OUTPUT" >/dev/null'
        f' && {sys.executable} reference_form.py "$TOLVANE_REFERENCE_OUTPUT"'
    )
    (tmp_path / "tolvane.yml").write_text(f"spec: spec.yml\nreference: {{command: '{command}'}}\n")
    binary = generated_sdk.tolvane_binary().resolve()
    path = os.pathsep.join([str(binary.parent), str(pathlib.Path(sys.executable).parent), os.environ.get("PATH", "")])
    done = subprocess.run(
        [str(binary), "compare", "--json", "-"], cwd=tmp_path, capture_output=True, text=True, timeout=120,
        env={**os.environ, "PATH": path},
    )  # fmt: skip
    assert done.returncode == (0 if matched else 3), done.stderr
    if matched:
        departures = json.loads(done.stdout)["results"][0]["comparison"]["departures"]
        by_id = {(departure["id"], departure["file"]) for departure in departures}
        assert {file for id, file in by_id if id == "required-client-header-argument"} == {
            "README.md",
            "reference.md",
            "src/acme/client.py",
            "src/acme/core/client_wrapper.py",
        }
        assert by_id - {(id, file) for id, file in by_id if id == "required-client-header-argument"} == {
            ("environments-snippet-credentials", "README.md")
        }
