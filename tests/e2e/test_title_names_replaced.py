"""Names made from the document's title that could not work: a title starting with a digit gives a client class
that starts with it and a project name no installer accepts; a title naming a keyword, a standard-library module or
a package the SDK depends on gives a package Python cannot import or that hides that module. Each is replaced by a
near name that works, one warning says so, and the SDK installs, imports and sends its requests. A name the user
set is still refused as it was: theirs to choose."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

from runtime.local_server import respond

from . import generated_sdk, sdk_soundness, driven_sdk


def _document(title: str) -> dict:
    return {
        "openapi": "3.0.3",
        "info": {"title": title, "version": "1"},
        "paths": {"/pets/{id}": {"get": {
            "operationId": "getPet", "tags": ["pets"],
            "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
            "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": {
                "type": "object", "properties": {"name": {"type": "string"}}}}}}},
        }}},
    }  # fmt: skip


def _warning(title: str, made: str, used: str, settings: str) -> str:
    return (f'tolvane: warning: info/title: the title "{title}" makes {made}; the SDK uses {used} instead '
            f"(set {settings}")  # fmt: skip


PROJECT_OF_DIGIT = "which no installer accepts (a distribution name starts with a letter or digit)"
CLASS_OF_DIGIT = "which starts with a digit and is no Python class name"

# title -> (package, project, client class, the start of the warning line)
REPLACED = {
    "digit-led": ("1Forge Finance APIs", "_1forge_finance_ap_is", "1forge_finance_ap_is", "_1ForgeFinanceApIsApi",
                  _warning("1Forge Finance APIs",
                           f"the project name `_1forge_finance_ap_is`, {PROJECT_OF_DIGIT}, and the client class name "
                           f"`1ForgeFinanceApIsApi`, {CLASS_OF_DIGIT}",
                           "`1forge_finance_ap_is` and `_1ForgeFinanceApIsApi`",
                           "`project-name` and `client-class-name`, or pass `--project-name` and "
                           "`--client-class-name`, to choose others)")),
    "standard-library module": ("Profile", "profile_api", "profile_api", "ProfileApi",
                                _warning("Profile", "the package name `profile`, a module of Python's standard "
                                         "library, which the installed SDK would hide", "`profile_api`",
                                         "`package-name`, or pass `--package-name`, to choose another)")),
    "keyword": ("Import", "import_api", "import_api", "ImportApi",
                _warning("Import", "the package name `import`, a Python keyword, which no import can name",
                         "`import_api`", "`package-name`, or pass `--package-name`, to choose another)")),
    "dependency": ("Certifi", "certifi_api", "certifi_api", "CertifiApi",
                   _warning("Certifi", "the package name `certifi`, a package the SDK depends on, which installing "
                            "the SDK would replace", "`certifi_api`",
                            "`package-name`, or pass `--package-name`, to choose another)")),
}  # fmt: skip

# Installed, the package reports its version from its distribution and sends one request.
DRIVER = """
import importlib
import json
import sys

import httpx

url, package, class_name = sys.argv[1:4]
sdk = importlib.import_module(package)
with httpx.Client(timeout=5) as http:
    client = getattr(sdk, class_name)(base_url=url, httpx_client=http)
    pet = client.pets.get_pet("7")
print(json.dumps({"name": pet.name, "version": importlib.import_module(package + ".version").__version__}))
"""


@pytest.mark.parametrize("case", sorted(REPLACED))
def test_a_title_name_that_cannot_work_is_replaced_and_the_sdk_works(case: str, tmp_path: pathlib.Path) -> None:
    title, package, project, client_class, warning = REPLACED[case]
    spec = tmp_path / "api.json"
    spec.write_text(json.dumps(_document(title)))
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    warnings = [line for line in result.stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert len(warnings) == 1 and warnings[0].startswith(warning), result.stderr
    assert generated_sdk.package_of(output) == package
    assert f'name = "{project}"' in (output / "pyproject.toml").read_text()
    assert f"class {client_class}:" in (output / "src" / package / "client.py").read_text()
    assert sdk_soundness.findings(output, spec) == []

    generated_sdk.install(output, tmp_path / "site" / "src")
    reply = respond(200, {"name": "Rex"})
    stdout, received = driven_sdk.drive(tmp_path / "site", DRIVER, [reply], package, client_class)
    assert json.loads(stdout) == {"name": "Rex", "version": "0.0.0"}
    assert [(request.method, request.path) for request in received] == [("GET", "/pets/7")]


CLASS_REFUSED = ('tolvane: invalid client class name "1ForgeApi": a class name must be a Python identifier (ASCII '
                 "letters, digits and `_`, not starting with a digit, not a Python keyword); set `client-class-name` "
                 "(or pass `--client-class-name`) to a name like `_1ForgeApi`")  # fmt: skip

PROFILE_REFUSED = ('tolvane: invalid package name "profile": `profile` is a module of Python\'s standard library, '
                   "which the installed SDK would hide; set `package-name` (or pass `--package-name`) to another name, "
                   "like `profile_api`")  # fmt: skip

# Names the user set, as an option, in the environment or in tolvane.yml, are refused as before, with the same
# message, whatever the title: (title, options, environment, the python generator's settings in tolvane.yml).
GIVEN = {
    "package option like a standard module": ("Acme", ("--package-name", "profile"), {}, "", PROFILE_REFUSED),
    "package from the environment": ("Acme", (), {"TOLVANE_PACKAGE_NAME": "profile"}, "", PROFILE_REFUSED),
    "package from the configuration": ("Acme", (), {}, "package-name: profile", PROFILE_REFUSED),
    "package option whose class starts with a digit": ("Acme", ("--package-name", "_1forge"), {}, "", CLASS_REFUSED),
    "class option starting with a digit": ("Profile", ("--client-class-name", "1ForgeApi"), {}, "", CLASS_REFUSED),
    "class from the environment": ("1Forge", (), {"TOLVANE_CLIENT_CLASS_NAME": "1ForgeApi"}, "", CLASS_REFUSED),
    "class from the configuration": ("1Forge", (), {}, "client-class-name: 1ForgeApi", CLASS_REFUSED),
}  # fmt: skip


@pytest.mark.parametrize("case", sorted(GIVEN))
def test_a_name_the_user_set_is_still_refused(case: str, tmp_path: pathlib.Path) -> None:
    title, options, environment, configured, line = GIVEN[case]
    (tmp_path / "api.json").write_text(json.dumps(_document(title)))
    (tmp_path / "tolvane.yml").write_text(
        f"spec: api.json\ngenerators:\n  python:\n    output: out\n    {configured or 'layout: packaged'}\n")
    environment = {**os.environ, **environment,
                   "PATH": f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ['PATH']}"}
    result = subprocess.run([str(generated_sdk.tolvane_binary()), "generate", *options], cwd=tmp_path,
                            capture_output=True, text=True, env=environment, timeout=120)  # fmt: skip
    assert (result.returncode, result.stderr) == (1, line + "\n")
    assert not (tmp_path / "out").exists()
