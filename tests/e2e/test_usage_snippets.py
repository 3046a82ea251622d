"""Every usage snippet of a generated SDK — the Python blocks of README.md and reference.md and the Examples sections
of the clients' docstrings, sync and async — parses as Python, and run as written against the installed SDK and a
local server, makes a request to the endpoint it documents: a pager's and a stream's examples iterate what they get,
and each client is built as its snippet builds it.

The endpoint a snippet documents comes from where it was found: the method whose docstring holds it, the reference
entry it belongs to, or for the README the client method it calls as the reference names it. Its HTTP method and
path come from the request that the raw client of that method sends.

Some snippets, as the generator is meant to write them, are outlines or cannot run as written; each such form is in
EXPECTED_FAILURES with its reason, and a snippet may fail only in the way its form explains.
"""

import ast
import collections
import dataclasses
import functools
import json
import os
import pathlib
import re
import subprocess
import sys
import typing
import urllib.parse

from . import generated_sdk

RUNNER = pathlib.Path(__file__).parent / "snippet_runner.py"


@dataclasses.dataclass(frozen=True)
class Endpoint:
    method: str
    path: str  # the path the raw client appends to the base URL, one regular expression per "/"-separated segment
    streams: bool  # the sync client method is a generator: calling it sends nothing until it is iterated


@dataclasses.dataclass(frozen=True)
class Snippet:
    where: str
    text: str
    endpoint: typing.Optional[Endpoint]


def _walk_outside_functions(tree: ast.AST) -> typing.Iterator[ast.AST]:
    for child in ast.iter_child_nodes(tree):
        if not isinstance(child, (ast.FunctionDef, ast.AsyncFunctionDef, ast.Lambda)):
            yield child
            yield from _walk_outside_functions(child)


def _uses_client_it_never_creates(snippet: Snippet, tree: ast.Module) -> bool:
    names = [node for node in ast.walk(tree) if isinstance(node, ast.Name) and node.id == "client"]
    return bool(names) and not any(isinstance(node.ctx, ast.Store) for node in names)


def _passes_ellipsis_for_arguments(snippet: Snippet, tree: ast.Module) -> bool:
    return any(
        isinstance(node, ast.Call)
        and any(isinstance(arg, ast.Constant) and arg.value is Ellipsis for arg in node.args)
        for node in ast.walk(tree)
    )


@dataclasses.dataclass(frozen=True)
class ExpectedFailure:
    reason: str
    form: typing.Callable[[Snippet, ast.Module], bool]
    outcome: str  # a regular expression the run's outcome starts with


EXPECTED_FAILURES = [
    ExpectedFailure(
        "an outline continues an earlier example and uses `client` without creating it",
        _uses_client_it_never_creates,
        r"NameError: name 'client' is not defined",
    ),
    ExpectedFailure(
        "an outline passes `...` in place of the arguments it leaves out",
        _passes_ellipsis_for_arguments,
        r"TypeError: .*positional argument",
    ),
]


def _path_pattern(node: ast.expr) -> str:
    if isinstance(node, ast.Constant) and isinstance(node.value, str):
        return re.escape(node.value)
    assert isinstance(node, ast.JoinedStr), ast.dump(node)
    return "".join(
        re.escape(part.value) if isinstance(part, ast.Constant) else ".+" for part in node.values
    )


def _is_generator(function: ast.AST) -> bool:
    return any(isinstance(node, (ast.Yield, ast.YieldFrom)) for node in _walk_outside_functions(function))


def _methods(module: pathlib.Path) -> typing.Iterator[typing.Tuple[ast.ClassDef, typing.Optional[ast.AST]]]:
    """Each class of a module with None, then with each of its methods."""
    for node in ast.parse(module.read_text()).body:
        if isinstance(node, ast.ClassDef):
            yield node, None
            for member in node.body:
                if isinstance(member, (ast.FunctionDef, ast.AsyncFunctionDef)):
                    yield node, member


def _endpoints(package: pathlib.Path) -> typing.Dict[typing.Tuple[str, str], Endpoint]:
    """(directory under the package, method name) to the request the raw client of that directory sends."""
    requests: typing.Dict[typing.Tuple[str, str], typing.Tuple[str, str]] = {}
    for raw in package.rglob("raw_client.py"):
        directory = raw.parent.relative_to(package).as_posix()
        for _, method in _methods(raw):
            for node in ast.walk(method) if method else ():
                if (
                    isinstance(node, ast.Call)
                    and isinstance(node.func, ast.Attribute)
                    and node.func.attr in ("request", "stream")
                    and isinstance(node.func.value, ast.Attribute)
                    and node.func.value.attr == "httpx_client"
                ):
                    verb = next(keyword.value for keyword in node.keywords if keyword.arg == "method")
                    assert isinstance(verb, ast.Constant), ast.dump(verb)
                    # A request without a path goes to the base URL itself.
                    path = _path_pattern(node.args[0]) if node.args else ""
                    requests[(directory, method.name)] = (verb.value, path)
    streams = {
        (client.parent.relative_to(package).as_posix(), method.name)
        for client in package.rglob("client.py")
        for _, method in _methods(client)
        if isinstance(method, ast.FunctionDef) and _is_generator(method)
    }
    return {key: Endpoint(verb, path, key in streams) for key, (verb, path) in requests.items()}


def _python_blocks(markdown: str) -> typing.List[typing.Tuple[str, str]]:
    """Each Python code block with the heading it stands under; a `#` line inside a block is a comment."""
    heading, fence, block, found = "", "", [], []
    for line in markdown.splitlines(keepends=True):
        if fence:
            if line.startswith("```"):
                if fence == "python":
                    found.append((heading, "".join(block)))
                fence, block = "", []
            else:
                block.append(line)
        elif line.startswith("```"):
            fence = line[3:].strip() or "text"
        elif line.startswith("#"):
            heading = line.lstrip("#").strip()
    return found


@functools.lru_cache(maxsize=None)
def _snippets(output: pathlib.Path) -> typing.Tuple[Snippet, ...]:
    package_name = generated_sdk.package_of(output)
    package = output / "src" / package_name
    endpoints = _endpoints(package)
    found: typing.List[Snippet] = []

    # Docstring examples are read as the docstring's value: what help() and editors show.
    for module in sorted([*package.rglob("client.py"), *package.rglob("raw_client.py")]):
        directory = module.parent.relative_to(package).as_posix()
        for cls, method in _methods(module):
            documented = method or cls
            docstring = ast.get_docstring(documented) or ""
            _, marker, example = docstring.partition("Examples\n--------\n")
            if marker:
                where = f"{module.relative_to(package)}: {cls.name}" + (f".{method.name}" if method else "")
                endpoint = endpoints[(directory, method.name)] if method else None
                found.append(Snippet(where, example, endpoint))

    # The reference names each method as the client attribute chain that reaches it.
    by_call: typing.Dict[str, Endpoint] = {}
    entry = re.compile(r'<code>(client(?:\.\w+)*)\.<a href="src/' + package_name + r'/(?:(.*)/)?client\.py">(\w+)</a>')
    for part in (output / "reference.md").read_text().split("<details>")[1:]:
        match = entry.search(part)
        assert match, part[:200]
        chain, directory, method = match.groups()
        endpoint = endpoints[(directory or ".", method)]
        by_call[f"{chain}.{method}"] = endpoint
        for _, block in _python_blocks(part):
            found.append(Snippet(f"reference.md: {chain}.{method}", block, endpoint))

    for heading, block in _python_blocks((output / "README.md").read_text()):
        found.append(Snippet(f"README.md: {heading}", block, _called_endpoint(block, by_call)))
    return tuple(found)


def _called_endpoint(text: str, by_call: typing.Dict[str, Endpoint]) -> typing.Optional[Endpoint]:
    """The endpoint of the first client method a README snippet calls, if it calls one."""
    try:
        tree = ast.parse(text)
    except SyntaxError:
        return None
    for node in ast.walk(tree):
        if isinstance(node, ast.Call):
            chain = []
            target = node.func
            while isinstance(target, ast.Attribute):
                if target.attr != "with_raw_response":
                    chain.insert(0, target.attr)
                target = target.value
            if isinstance(target, ast.Name) and target.id == "client" and chain:
                call = ".".join(["client", *chain])
                if call in by_call:
                    return by_call[call]
    return None


def _path_matches(pattern: str, sent: str) -> bool:
    """Whether a path as sent (percent-encoded) ends with the segments of the pattern; the raw client's path follows
    the base URL's own, and a request without one goes to the base URL."""
    if not pattern:
        return True
    wanted = pattern.split("/")
    segments = [urllib.parse.unquote(segment) for segment in sent.split("/")]
    return len(segments) >= len(wanted) and all(
        re.fullmatch(expression, segment) for expression, segment in zip(wanted, segments[-len(wanted) :])
    )


def _outcome(snippet: Snippet, result: typing.Dict[str, typing.Any]) -> typing.Optional[str]:
    """None when the snippet did what it documents, else what went wrong."""
    error, requests = result["error"], result["requests"]
    if snippet.endpoint is None:
        if error:
            return error
        return f"requests {requests} from a snippet that documents no endpoint" if requests else None
    wanted = snippet.endpoint
    matched = any(method == wanted.method and _path_matches(wanted.path, path) for method, path in requests)
    # The answer, JSON `{}`, need not satisfy the response type nor be an event stream; failing to parse it comes
    # after the request.
    if matched and (error is None or error.startswith(("ParsingError", "SSEError"))):
        return None
    return error or f"no request to {wanted.method} {wanted.path} among {requests}"


def _expected_failure(snippet: Snippet, tree: typing.Optional[ast.Module], outcome: str) -> typing.Optional[str]:
    """The reason of the expected failure that explains the outcome of a snippet, if one does."""
    parsed = tree or ast.Module(body=[], type_ignores=[])  # a snippet that does not parse shows no form of its own
    for failure in EXPECTED_FAILURES:
        if re.match(failure.outcome, outcome) and failure.form(snippet, parsed):
            return failure.reason
    return None


def test_every_snippet_parses_as_python(generated: pathlib.Path) -> None:
    snippets = _snippets(generated)
    assert snippets
    unparsed = []
    for snippet in snippets:
        try:
            ast.parse(snippet.text)
        except SyntaxError as error:
            if not _expected_failure(snippet, None, f"SyntaxError: {error}"):
                unparsed.append(f"{snippet.where}: {error}\n{snippet.text}")
    assert unparsed == [], "\n".join(unparsed)


def run_snippets(
    snippets: typing.Sequence[Snippet], site: pathlib.Path, tmp_path: pathlib.Path
) -> typing.Tuple[typing.Counter[str], typing.List[str]]:
    """Runs the snippets over the SDK importable from `site`: the reasons of the expected failures, counted, and a
    report of each snippet that failed otherwise or did not request the endpoint it documents."""
    (tmp_path / "snippets.json").write_text(json.dumps([snippet.text for snippet in snippets]))
    run = subprocess.run(
        [sys.executable, str(RUNNER), str(tmp_path / "snippets.json"), str(tmp_path / "results.json")],
        cwd=tmp_path, env={**os.environ, "PYTHONPATH": str(site)},
        capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    assert run.returncode == 0, run.stderr
    results = json.loads((tmp_path / "results.json").read_text())

    expected: typing.Counter[str] = collections.Counter()
    unexpected = []
    for snippet, result in zip(snippets, results):
        outcome = _outcome(snippet, result)
        if outcome is None:
            continue
        try:
            tree: typing.Optional[ast.Module] = ast.parse(snippet.text)
        except SyntaxError:
            tree = None
        reason = _expected_failure(snippet, tree, outcome)
        if reason:
            expected[reason] += 1
        else:
            unexpected.append(f"{snippet.where}: {outcome} (requests: {result['requests']})\n{snippet.text}")
    return expected, unexpected


def test_every_snippet_requests_the_endpoint_it_documents(
    spec: pathlib.Path, generated: pathlib.Path, installed: pathlib.Path, tmp_path: pathlib.Path
) -> None:
    snippets = _snippets(generated)
    expected, unexpected = run_snippets(snippets, installed, tmp_path)
    case = spec.parent.name if spec.name == "openapi.yaml" else spec.name
    ran = len(snippets) - sum(expected.values())
    print(f"\n{case}: {len(snippets)} snippets, {ran} did what they document, expected failures: {dict(expected)}")
    assert unexpected == [], "\n".join(unexpected)
