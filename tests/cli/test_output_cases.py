"""Cases of output safety, secrets and bounds (output_cases/), each a script run against the binary under test: each
prints one verdict line, which must be OK."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane")).resolve()
CASES = pathlib.Path(__file__).resolve().parent / "output_cases"


@pytest.mark.parametrize("name", sorted(path.name for path in CASES.iterdir() if path.is_dir()))
def test_the_case_finds_no_fault(name, tmp_path):
    ruff = shutil.which("ruff") or str(ROOT / ".venv" / "bin" / "ruff")
    env = dict(os.environ, TOLVANE=str(BINARY), RUFF_DIR=str(pathlib.Path(ruff).parent), TMPDIR=str(tmp_path))
    done = subprocess.run(["bash", str(CASES / name / "repro.sh")], capture_output=True, text=True,
                          timeout=600, env=env, stdin=subprocess.DEVNULL)
    verdicts = [line for line in done.stdout.splitlines() if line.startswith(("FAULT", "OK", "SKIP"))]
    assert verdicts, done.stdout + done.stderr
    verdict = verdicts[-1]
    if verdict.startswith("SKIP"):
        pytest.skip(verdict)
    assert verdict.startswith("OK"), done.stdout
