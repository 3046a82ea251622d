"""Sub-clients named like a module the SDK writes itself at their level (a tag `errors` beside the SDK's error
classes, `types` beside its types package, `version`, `environment`, `core`, a group `client` below another): the
sub-client's package and attribute take a trailing "_", a warning says so, and both the SDK's own module and the
sub-client work through a mock transport."""

import json
import pathlib
import subprocess
import sys

from . import generated_sdk, sdk_soundness

OBJECT = {"type": "object", "properties": {"detail": {"type": "string"}}}


def _get(tags: list, *, extra: dict = None, not_found: bool = False) -> dict:
    responses = {"200": {"description": "ok", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Problem"}}}}}
    if not_found:
        responses["404"] = {"description": "missing", "content": {"application/json": {"schema": {"$ref": "#/components/schemas/Problem"}}}}
    return {"get": {**({"tags": tags} if tags else {}), **(extra or {}), "responses": responses}}  # fmt: skip


DOCUMENT = {
    "openapi": "3.0.3",
    "info": {"title": "Acme", "version": "1"},
    "servers": [{"url": "https://a.example", "x-tolvane-server-name": "Prod"},
                {"url": "https://b.example", "x-tolvane-server-name": "Test"}],  # fmt: skip
    "paths": {
        "/errors": _get(["errors"], extra={"operationId": "errors_list"}, not_found=True),
        "/types": _get(["types"], extra={"operationId": "types_get"}),
        "/version": _get(["version"], extra={"operationId": "version_get"}),
        "/environment": _get(["environment"], extra={"operationId": "environment_get"}),
        "/core": _get(["core"], extra={"operationId": "core_get"}),
        "/a/client": _get([], extra={"x-tolvane-sdk-group-name": ["a", "client"], "x-tolvane-sdk-method-name": "get"}),
    },
    "components": {"schemas": {"Problem": OBJECT}},
}

WARNINGS = [
    f"tolvane: warning: paths//{path}/get: the sub-client `{group}` is written as `{group}_` "
    f"(`client.{group.replace('/', '.')}_`), apart from the SDK's own `{own}`"
    for path, group, own in [("a/client", "a/client", "client"), ("core", "core", "core"),
                             ("environment", "environment", "environment"), ("errors", "errors", "errors"),
                             ("types", "types", "types"), ("version", "version", "version")]  # fmt: skip
]

# Calls every sub-client's method through a mock transport, and the SDK's own modules beside them: the error class
# that a 404 raises, the types package and the environments (the version module needs the SDK installed).
PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
import acme
from acme import AcmeApi, AcmeApiEnvironment
from acme.errors import NotFoundError
from acme.types import Problem


def respond(request):
    if request.url.path == "/errors" and request.headers.get("x-missing"):
        return httpx.Response(404, json={"detail": "gone"})
    return httpx.Response(200, json={"detail": request.url.path})


client = AcmeApi(environment=AcmeApiEnvironment.TEST, httpx_client=httpx.Client(transport=httpx.MockTransport(respond)))
seen = [
    client.errors_.list().detail,
    client.types_.get().detail,
    client.version_.get().detail,
    client.environment_.get().detail,
    client.core_.get().detail,
    client.a.client_.get().detail,
]
try:
    client.errors_.list(request_options={"additional_headers": {"x-missing": "1"}})
except NotFoundError as error:
    seen.append(error.body.detail)
assert isinstance(client.types_.get(), Problem)
print(json.dumps({"seen": seen, "exports": sorted(acme.__all__), "environment": AcmeApiEnvironment.TEST.value}))
"""


def test_subclients_named_like_the_sdks_own_modules_are_named_apart_and_both_work(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.json"
    spec.write_text(json.dumps(DOCUMENT), encoding="utf-8")
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert [line for line in result.stderr.splitlines() if "warning" in line] == WARNINGS
    assert sdk_soundness.findings(output, spec) == []
    package = output / "src" / "acme"
    for name in ("errors_", "types_", "version_", "environment_", "core_", "a/client_"):
        assert (package / name / "client.py").is_file()
    for own in ("errors/not_found_error.py", "types/problem.py", "version.py", "environment.py", "core/http_client.py"):
        assert (package / own).is_file()
    done = subprocess.run([sys.executable, "-c", PROBE, str(output / "src")], capture_output=True, text=True,
                          timeout=120)  # fmt: skip
    assert done.returncode == 0, done.stderr
    probed = json.loads(done.stdout)
    assert probed["seen"] == ["/errors", "/types", "/version", "/environment", "/core", "/a/client", "gone"]
    assert probed["environment"] == "https://b.example"
    assert {"errors_", "types_", "version_", "environment_", "core_", "NotFoundError", "Problem"} <= set(probed["exports"])


def test_a_tag_named_apart_and_a_group_name_give_the_same_working_sdk_as_the_warning_says(tmp_path: pathlib.Path) -> None:
    """The group name the fix of the former refusal names still takes the place of the tag, with no warning."""
    document = json.loads(json.dumps(DOCUMENT))
    document["paths"] = {"/errors": _get(["errors"], extra={"operationId": "errors_list", "x-tolvane-sdk-group-name": "failures",
                                                            "x-tolvane-sdk-method-name": "list"}, not_found=True)}  # fmt: skip
    spec = tmp_path / "api.json"
    spec.write_text(json.dumps(document), encoding="utf-8")
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    assert (output / "src" / "acme" / "failures" / "client.py").is_file()
    assert not (output / "src" / "acme" / "errors_").exists()
    assert sdk_soundness.findings(output, spec) == []
