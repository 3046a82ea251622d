"""Servers the SDK reaches by no URL are said, the tree kept as it was: a document server whose environment member a
later server of the same name takes, path items with `servers` of their own, which the SDK does not read, and
operations' servers that no server-name names where no environment holds them (without document servers, or under
--vorn-strict). Each warning's fix, applied to the document, gives an SDK whose calls reach every server."""

import os
import pathlib
import subprocess
import sys
import textwrap

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))

HEAD = "openapi: 3.0.3\ninfo: {title: Shop, version: '1'}\n"
API = "https://api.example.com/v1"
APIZ = "https://apiz.example.com/v1"
NO_CONTENT = 'responses: {"204": {description: ok}}'

# Orders are served by the first server, disputes by the second: both servers are described "Production", and
# the disputes' path items name their server, as a large commerce API's description does.
SHOP = HEAD + textwrap.dedent(f"""\
    servers:
      - {{url: '{API}', description: Production}}
      - {{url: '{APIZ}', description: Production}}
    paths:
      /orders:
        get: {{operationId: listOrders, {NO_CONTENT}}}
      /disputes:
        servers: [{{url: '{APIZ}'}}]
        get: {{operationId: listDisputes, {NO_CONTENT}}}
      /disputes/{{id}}:
        servers: [{{url: '{APIZ}'}}]
        get:
          operationId: getDispute
          parameters: [{{name: id, in: path, required: true, schema: {{type: string}}}}]
          {NO_CONTENT}
    """)

REPLACED = (
    f"servers/1: the server `{APIZ}` gives the environment member `ShopApiEnvironment.PRODUCTION`, as the earlier "
    f"server `{API}` (servers/0) does, and takes its place: no environment reaches `{API}`; give one of the two an "
    "`x-tolvane-server-name` that no other server gives, for a member of its own")
PATH_SERVERS = (
    "paths//disputes: 2 path items declare `servers` of their own (this the first), which the SDK does not read: the "
    "calls of their operations go to the URL of the client's environment; to send them to those servers, move the "
    "`servers` onto each operation and name the server with `x-tolvane-server-name`")


def generate(tmp_path: pathlib.Path, text: str, *options: str) -> subprocess.CompletedProcess:
    (tmp_path / "api.yaml").write_text(text)
    environment = dict(os.environ)
    environment["PATH"] = f"{pathlib.Path(sys.executable).parent}{os.pathsep}{environment.get('PATH', '')}"
    args = [str(BINARY), "--no-config", "generate", "--spec", "api.yaml", "--output", "out", *options]
    return subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, env=environment, timeout=120)


def warned(tmp_path: pathlib.Path, text: str, *options: str) -> list:
    done = generate(tmp_path, text, *options)
    assert done.returncode == 0, done.stderr
    lines = done.stderr.splitlines()
    assert lines[-1].startswith("generated "), done.stderr
    prefix = "tolvane: warning: "
    assert all(line.startswith(prefix) for line in lines[:-1]), done.stderr
    return [line[len(prefix):] for line in lines[:-1]]


def sent_urls(output: pathlib.Path, calls: str) -> list:
    """The URLs of the requests that `calls` (statements on `client`) sends through a mock transport."""
    probe = textwrap.dedent("""
        import sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from shop import ShopApi, ShopApiEnvironment
        sent = []
        def handler(request):
            sent.append(str(request.url))
            return httpx.Response(204)
        client = ShopApi(httpx_client=httpx.Client(transport=httpx.MockTransport(handler)))
    """) + textwrap.dedent(calls) + "\nprint('\\n'.join(sent))\n"
    run = subprocess.run([sys.executable, "-c", probe, str(output / "src")], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    return run.stdout.splitlines()


CALLS = "client.list_orders()\nclient.list_disputes()\nclient.get_dispute('d1')\n"


def test_servers_the_sdk_reaches_by_no_url_are_said_and_the_tree_kept(tmp_path: pathlib.Path) -> None:
    assert warned(tmp_path, SHOP) == [PATH_SERVERS, REPLACED]
    # Every call goes to the later server, as before the warnings.
    assert sent_urls(tmp_path / "out", CALLS) == [f"{APIZ}/orders", f"{APIZ}/disputes", f"{APIZ}/disputes/d1"]


def test_the_fixes_the_warnings_give_reach_both_servers(tmp_path: pathlib.Path) -> None:
    # The second server named apart, and the path items' servers moved onto their operations with a name.
    fixed = (SHOP.replace(f"{{url: '{APIZ}', description: Production}}",
                          f"{{url: '{APIZ}', description: Production, x-tolvane-server-name: production_apiz}}")
             .replace(f"    servers: [{{url: '{APIZ}'}}]\n", "")
             .replace("get: {operationId: listDisputes,",
                      f"get: {{servers: [{{url: '{APIZ}', x-tolvane-server-name: disputes}}], "
                      "operationId: listDisputes,")
             .replace("operationId: getDispute\n",
                      "operationId: getDispute\n"
                      f"      servers: [{{url: '{APIZ}', x-tolvane-server-name: disputes}}]\n"))
    assert fixed.count("x-tolvane-server-name") == 3
    assert warned(tmp_path, fixed) == []
    members = CALLS + "print(sorted(name for name in vars(ShopApiEnvironment) if name.isupper()))\n"
    assert sent_urls(tmp_path / "out", members) == [
        "['PRODUCTION', 'PRODUCTION_APIZ']", f"{API}/orders", f"{APIZ}/disputes", f"{APIZ}/disputes/d1"]


SERVERS_A_B = f"servers:\n  - {{url: '{API}', description: Production}}\n  - {{url: '{APIZ}', description: Sandbox}}\n"


@pytest.mark.parametrize(
    "text, expected",
    [
        # Two servers named alike by their extension, and one of them by its description: each later one replaces.
        (HEAD + f"servers:\n  - {{url: '{API}', x-tolvane-server-name: Live}}\n"
         f"  - {{url: '{APIZ}', x-vorn-server-name: ' live '}}\n  - {{url: 'https://c.example.com', description: x}}\n"
         f"paths:\n  /a:\n    get: {{{NO_CONTENT}}}\n",
         [f"servers/1: the server `{APIZ}` gives the environment member `ShopApiEnvironment.LIVE`, as the earlier "
          f"server `{API}` (servers/0) does, and takes its place: no environment reaches `{API}`; give one of the two "
          "an `x-tolvane-server-name` that no other server gives, for a member of its own"]),
        # One name and one URL (after the variables): nothing is lost.
        (HEAD + "servers:\n  - {url: 'https://{h}.example.com', description: sandbox, variables: {h: {default: s}}}\n"
         "  - {url: 'https://s.example.com/', description: SANDBOX}\npaths:\n  /a:\n    get: {" + NO_CONTENT + "}\n",
         []),
        # Path items whose servers are the document's own, or whose every operation names servers of its own, or
        # whose only operation is ignored, lose nothing.
        (HEAD + SERVERS_A_B + "paths:\n"
         f"  /a:\n    servers: [{{url: '{APIZ}'}}, {{url: '{API}'}}]\n    get: {{{NO_CONTENT}}}\n"
         f"  /b:\n    servers: [{{url: 'https://b.example.com'}}]\n"
         f"    get: {{servers: [{{url: 'https://b.example.com', x-tolvane-server-name: b}}], {NO_CONTENT}}}\n"
         f"  /c:\n    servers: [{{url: 'https://c.example.com'}}]\n    get: {{x-tolvane-ignore: true, {NO_CONTENT}}}\n"
         f"  /d:\n    get: {{{NO_CONTENT}}}\n",
         []),
        # One path item and one operation, in a document without servers: the calls go to the client's base URL.
        (HEAD + f"paths:\n  /a:\n    get: {{{NO_CONTENT}}}\n  /b/{{x}}:\n    servers: [{{url: '{APIZ}'}}]\n"
         f"    get: {{{NO_CONTENT}}}\n    post: {{servers: [{{url: '{APIZ}'}}], {NO_CONTENT}}}\n"
         "    parameters: [{name: x, in: path, required: true, schema: {type: string}}]\n",
         ["paths//b/{x}: the path item declares `servers` of its own, which the SDK does not read: the calls of its "
          "operations go to the client's `base_url`; to send them to that server, move the `servers` onto each "
          "operation and name the server with `x-tolvane-server-name`, and declare the document's `servers`",
          "paths//b/{x}/post: the operation declares `servers` of its own that no `x-tolvane-server-name` names, which "
          "the SDK does not read: its calls go to the client's `base_url`; to send them to that server, name the "
          "operation's first server with `x-tolvane-server-name`, and declare the document's `servers`"]),
        # Operations whose own servers no server-name names (a blank name is none) reach them through fields of the
        # environment: nothing is lost (--vorn-strict sends them to the environment's URL, below).
        (HEAD + SERVERS_A_B + "paths:\n"
         f"  /a:\n    get: {{servers: [{{url: 'https://a.example.com'}}], {NO_CONTENT}}}\n"
         f"    post: {{servers: [{{url: '{APIZ}'}}], {NO_CONTENT}}}\n"
         f"  /b:\n    put: {{servers: [{{url: 'https://b.example.com', x-tolvane-server-name: ' '}}], {NO_CONTENT}}}\n",
         []),
    ],
    ids=["names-alike", "same-url", "nothing-lost", "no-document-servers", "unnamed-operation-servers"],
)
def test_which_servers_are_said(text: str, expected: list, tmp_path: pathlib.Path) -> None:
    assert warned(tmp_path, text) == expected


@pytest.mark.parametrize(
    "text,expected",
    [
        # Under --vorn-strict operations whose own servers no server-name names (a blank name is none) go to the
        # environment's URL; one whose first server is the document's loses nothing.
        (HEAD + SERVERS_A_B + "paths:\n"
         f"  /a:\n    get: {{servers: [{{url: 'https://a.example.com'}}], {NO_CONTENT}}}\n"
         f"    post: {{servers: [{{url: '{APIZ}'}}], {NO_CONTENT}}}\n"
         f"  /b:\n    put: {{servers: [{{url: 'https://b.example.com', x-tolvane-server-name: ' '}}], {NO_CONTENT}}}\n",
         ["paths//a/get: 2 operations declare `servers` of their own that no `x-tolvane-server-name` names (this the "
          "first), which the SDK does not read: their calls go to the URL of the client's environment; to send them "
          "to those servers, name the operation's first server with `x-tolvane-server-name`"]),
    ],
    ids=["unnamed-operation-servers"],
)
def test_which_servers_are_said_under_vorn_strict(text: str, expected: list, tmp_path: pathlib.Path) -> None:
    assert warned(tmp_path, text, "--vorn-strict") == expected
