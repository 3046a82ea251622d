"""Every SDK that tolvane generates from the e2e fixtures, the bundled example and the public corpus installs with
pip, imports module by module, passes its own tests and `ruff check` under the project's own settings,
type-checks with mypy, and is sound as sdk_soundness.py checks it: no name bound twice in one scope, none that
hides a name its code reads, one method for every operation; and each operation takes the payloads its document
allows (payload_check.py).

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
import yaml

from . import generated_sdk, payload_check, sdk_soundness


def _expected_ruff_finding(finding: typing.Dict[str, typing.Any]) -> bool:
    return finding["code"] == "I001" or (finding["code"] == "F401" and "`json`" in finding["message"])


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


def test_the_sdk_is_sound(spec: pathlib.Path, generated: pathlib.Path) -> None:
    found = sdk_soundness.findings(generated, spec)
    assert found == [], "\n".join(found)


# Past this size a document's schemas cost the payload strategies minutes to draw from.
PAYLOAD_CHECK_MAX_BYTES = 100_000


def test_every_payload_the_document_allows_parses(spec: pathlib.Path, generated: pathlib.Path) -> None:
    if spec.stat().st_size > PAYLOAD_CHECK_MAX_BYTES:
        pytest.skip(f"{spec.name} is too large for drawing payloads in the normal run")
    found = payload_check.check_generated(generated, yaml.safe_load(spec.read_text(encoding="utf-8")))
    assert found == [], "\n".join(found)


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


def test_mypy_is_clean(generated: pathlib.Path, shared_mypy_cache: pathlib.Path) -> None:
    cache = shared_mypy_cache / "sdk"
    result = subprocess.run(
        [sys.executable, "-m", "mypy", "--no-error-summary", "--cache-dir", str(cache), "src"],
        cwd=generated, capture_output=True, text=True, timeout=600,
    )  # fmt: skip
    assert result.returncode == 0, result.stdout + result.stderr


def test_a_second_generation_writes_the_same_bytes(
    spec: pathlib.Path, generated: pathlib.Path, tmp_path: pathlib.Path
) -> None:
    generated_sdk.generate_or_fail(spec, tmp_path / "again")

    def files(root: pathlib.Path) -> typing.Dict[str, bytes]:
        # The project's own tests, run above, leave Python's byte-code caches beside them.
        return {
            path.relative_to(root).as_posix(): path.read_bytes()
            for path in root.rglob("*")
            if path.is_file() and "__pycache__" not in path.parts
        }

    first, second = files(generated), files(tmp_path / "again")
    assert sorted(first) == sorted(second)
    assert [name for name in first if first[name] != second[name]] == []
