"""A program written against generated SDKs is type-checked through them: under `mypy --strict` and pyright each
wrong call (an argument of the wrong type, a misspelt field, a method that does not exist, another model) is an
error on its line and the correct program has none; the SDK packages themselves pass pyright."""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import typing

import pytest

from . import generated_sdk

FIXTURES = pathlib.Path(__file__).parent / "type_checked_use"
PROGRAMS = ("use_ok.py", "use_wrong.py")


@pytest.fixture(scope="module")
def project(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    """The programs beside the SDKs of the documents they use."""
    work = tmp_path_factory.mktemp("typed_use")
    for program in PROGRAMS:
        shutil.copy(FIXTURES / program, work / program)
    for document in ("acme.yaml", "zoo.yaml"):
        generated_sdk.generate_quietly(FIXTURES / document, work / document.removesuffix(".yaml"))
    return work


def _source_roots(project: pathlib.Path) -> typing.List[str]:
    return [str(project / name / "src") for name in ("acme", "zoo")]


def _wrong_lines() -> typing.Set[typing.Tuple[str, int]]:
    lines = (FIXTURES / "use_wrong.py").read_text().splitlines()
    return {("use_wrong.py", number) for number, line in enumerate(lines, 1) if "# wrong" in line}


def _pyright() -> str:
    found = shutil.which("pyright", path=f"{pathlib.Path(sys.executable).parent}{os.pathsep}{os.environ['PATH']}")
    assert found, "pyright is missing: scripts/setup.sh installs it"
    return found


def test_mypy_strict_finds_each_wrong_call(project: pathlib.Path, shared_mypy_cache: pathlib.Path) -> None:
    result = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--follow-imports=silent", "--cache-dir",
         str(shared_mypy_cache / "strict"), *PROGRAMS],
        cwd=project, env={**os.environ, "MYPYPATH": os.pathsep.join(_source_roots(project))},
        capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    errors = set()
    for line in result.stdout.splitlines():
        parts = line.split(":", 3)
        if len(parts) == 4 and parts[2].strip() == "error":
            errors.add((parts[0], int(parts[1])))
    assert errors == _wrong_lines(), result.stdout


def _pyright_errors(project: pathlib.Path, *paths: str) -> typing.List[typing.Dict[str, typing.Any]]:
    (project / "pyrightconfig.json").write_text(json.dumps({"extraPaths": _source_roots(project)}))
    result = subprocess.run(
        [_pyright(), "--outputjson", "--pythonpath", sys.executable, *paths],
        cwd=project, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    report = json.loads(result.stdout)
    return [found for found in report["generalDiagnostics"] if found["severity"] == "error"]


def test_pyright_finds_each_wrong_call_and_nothing_in_the_sdks(project: pathlib.Path) -> None:
    packages = [str(pathlib.Path(root) / name) for root, name in zip(_source_roots(project), ("acme", "zoo"))]
    errors = _pyright_errors(project, *PROGRAMS, *packages)
    in_programs = {
        (pathlib.Path(found["file"]).name, found["range"]["start"]["line"] + 1)
        for found in errors
        if pathlib.Path(found["file"]).parent == project
    }
    assert in_programs == _wrong_lines(), json.dumps(errors, indent=1)
    # A model's own pydantic 1 `Config` beside the base's is the one finding left in the SDKs: pyright takes the
    # class for an incompatible override of the base's, which pydantic 1 merges.
    in_sdks = [
        found
        for found in errors
        if pathlib.Path(found["file"]).parent != project
        and not (found.get("rule") == "reportIncompatibleVariableOverride" and '"Config"' in found["message"])
    ]
    assert in_sdks == [], json.dumps(in_sdks, indent=1)
