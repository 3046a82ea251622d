#!/usr/bin/env python3
"""Lints and type-checks the SDK runtime with the settings of the generated pyproject.toml: ruff check, then mypy
on a package built from the runtime and the test fixture SDK (the core package needs a client wrapper)."""

import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "runtime"))

import sdk_tree  # noqa: E402

PYPROJECT = """[tool.mypy]
plugins = ["pydantic.mypy"]

[tool.ruff]
line-length = 120

[tool.ruff.lint]
select = ["E", "F", "I"]
ignore = ["E402", "E501", "E711", "E712", "E721", "E722", "E731", "F821", "F841"]

[tool.ruff.lint.isort]
section-order = ["future", "standard-library", "third-party", "first-party"]
"""


def main() -> int:
    bin_dir = pathlib.Path(sys.executable).parent
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        (work / "pyproject.toml").write_text(PYPROJECT)
        package = sdk_tree.build_sdk(work)
        core = package / "core"
        status = subprocess.run([str(bin_dir / "ruff"), "check", "--no-cache", str(core)], cwd=work).returncode
        # scripts/test.sh shares one mypy cache between its type checks, a folder for each environment.
        shared = os.environ.get("TOLVANE_MYPY_CACHE")
        cache = (
            ["--cache-dir", str(pathlib.Path(shared) / pathlib.Path(sys.prefix).name / "sdk")]
            if shared
            else ["--no-incremental", "--cache-dir", str(work / ".mypy")]
        )
        mypy = subprocess.run([sys.executable, "-m", "mypy", *cache, "-p", "acme.core"], cwd=work).returncode
        return status or mypy


if __name__ == "__main__":
    sys.exit(main())
