"""The red-team reproducers of output safety, secrets and bounds (shared/reproducers/output5), each run against the
binary under test: each prints one verdict line, which must be OK. Two of them are notes rather than faults (URL
references reach any host the machine reaches; names that Windows reserves are written as the document gives
them)."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane")).resolve()
REPRODUCERS = pathlib.Path(os.environ.get("TOLVANE_SHARED", ROOT.parent / "shared")) / "reproducers" / "output5"

NOTES = {"R5-11-url-refs-no-host-policy", "R5-17-windows-reserved-names"}
EXPECTED: dict = {}


def reproducers():
    if not REPRODUCERS.is_dir():
        return []
    return sorted(path.name for path in REPRODUCERS.iterdir() if path.name.startswith("R5-") and path.name not in NOTES)


@pytest.mark.skipif(not REPRODUCERS.is_dir(), reason="the shared reproducers are not beside the checkout")
@pytest.mark.parametrize("name", reproducers())
def test_the_reproducer_finds_no_fault(name, tmp_path):
    ruff = shutil.which("ruff") or str(ROOT / ".venv" / "bin" / "ruff")
    env = dict(os.environ, TOLVANE=str(BINARY), RUFF_DIR=str(pathlib.Path(ruff).parent), TMPDIR=str(tmp_path))
    done = subprocess.run(["bash", str(REPRODUCERS / name / "repro.sh")], capture_output=True, text=True,
                          timeout=600, env=env, stdin=subprocess.DEVNULL)
    verdicts = [line for line in done.stdout.splitlines() if line.startswith(("FAULT", "OK", "SKIP"))]
    assert verdicts, done.stdout + done.stderr
    verdict = verdicts[-1]
    if verdict.startswith("SKIP"):
        pytest.skip(verdict)
    expected = EXPECTED.get(name)
    if expected is not None:
        assert verdict == expected or verdict.startswith("OK"), done.stdout
    else:
        assert verdict.startswith("OK"), done.stdout
