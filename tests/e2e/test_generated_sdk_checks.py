"""Every SDK that tolvane generates from the e2e fixtures, the bundled example and the public corpus installs with
pip, imports module by module, passes its own tests and `ruff check` under the project's own settings, and
type-checks with mypy.

Two ruff findings are expected, since generated modules match the reference SDK byte for byte: import blocks
laid out as the reference lays them out (I001), and the `json` module that form-body methods import whether or
not a part is JSON-encoded (F401 on `json`).
"""

import json
import os
import pathlib
import subprocess
import sys
import typing

import pytest

from . import generated_sdk

ROOT = generated_sdk.ROOT
CORPUS = ROOT.parent / "shared" / "corpus"
SPECS = sorted((pathlib.Path(__file__).parent / "golden").glob("*/openapi.yaml"))
if CORPUS.is_dir():
    SPECS += sorted(path for path in CORPUS.iterdir() if path.suffix in (".yaml", ".yml", ".json"))

# Corpus documents that tolvane refuses on purpose, with the refusal it gives: the links of link-example.yaml
# are references under `responses` that point outside `#/components/responses/`.
REFUSED: typing.Dict[str, str] = {"link-example.yaml": "unresolved-reference: "}


def _expected_ruff_finding(finding: typing.Dict[str, typing.Any]) -> bool:
    return finding["code"] == "I001" or (finding["code"] == "F401" and "`json`" in finding["message"])


@pytest.fixture(scope="module", params=SPECS, ids=lambda path: path.name)
def generated(request: pytest.FixtureRequest, tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    spec: pathlib.Path = request.param
    output = tmp_path_factory.mktemp(spec.stem.replace(".", "_"))
    result = generated_sdk.generate(spec, output)
    if spec.name in REFUSED:
        assert result.returncode == 1 and REFUSED[spec.name] in result.stderr, result.stderr
        pytest.skip(f"{spec.name} is refused on purpose")
    assert result.returncode == 0, result.stderr
    return output


@pytest.fixture(scope="module")
def installed(generated: pathlib.Path, tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    """The generated project installed with pip (built by its own pyproject.toml) into a directory of its own."""
    site = tmp_path_factory.mktemp("site")
    install = subprocess.run(
        [sys.executable, "-m", "pip", "install", "-q", "--no-deps", "--no-build-isolation", "--target", str(site),
         str(generated)],
        capture_output=True, text=True, timeout=300,
    )  # fmt: skip
    assert install.returncode == 0, install.stdout + install.stderr
    return site


def test_every_installed_module_imports(generated: pathlib.Path, installed: pathlib.Path) -> None:
    package = generated_sdk.package_of(generated)
    script = (
        "import importlib, pkgutil\n"
        f"import {package}\n"
        f"for module in pkgutil.walk_packages({package}.__path__, '{package}.'):\n"
        "    importlib.import_module(module.name)\n"
    )
    result = subprocess.run(
        [sys.executable, "-c", script],
        cwd=installed, env={**os.environ, "PYTHONPATH": str(installed)},
        capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    assert result.returncode == 0, result.stderr


def test_the_projects_own_tests_pass(generated: pathlib.Path, installed: pathlib.Path) -> None:
    result = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider"],
        cwd=generated, env={**os.environ, "PYTHONPATH": str(installed)},
        capture_output=True, text=True, timeout=300,
    )  # fmt: skip
    assert result.returncode == 0, result.stdout[-3000:] + result.stderr


def test_ruff_check_finds_nothing_unexpected(generated: pathlib.Path) -> None:
    ruff = pathlib.Path(sys.executable).parent / "ruff"
    result = subprocess.run(
        [str(ruff), "check", "--no-cache", "--output-format", "json", "src"],
        cwd=generated, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    findings = json.loads(result.stdout or "[]")
    unexpected = [
        f"{finding['filename']}:{finding['location']['row']}: {finding['code']} {finding['message']}"
        for finding in findings
        if not _expected_ruff_finding(finding)
    ]
    assert unexpected == [], "\n".join(unexpected) + result.stderr


def test_mypy_is_clean(generated: pathlib.Path, tmp_path: pathlib.Path) -> None:
    result = subprocess.run(
        [sys.executable, "-m", "mypy", "--no-error-summary", "--cache-dir", str(tmp_path / "mypy"), "src"],
        cwd=generated, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    assert result.returncode == 0, result.stdout + result.stderr
