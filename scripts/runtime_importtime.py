#!/usr/bin/env python3
"""Measures with `python -X importtime` what importing the SDK runtime's core package costs, and that it loads no
core module (nor httpx or pydantic) until a name is used.

Usage: runtime_importtime.py  (prints the cumulative import times in microseconds)
"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "runtime"))

import sdk_tree  # noqa: E402


def cumulative_us(stderr: str, module: str) -> int:
    for line in stderr.splitlines():
        parts = line.split("|")
        if len(parts) == 3 and parts[2].strip() == module and parts[1].strip().isdigit():
            return int(parts[1])
    return 0


def main() -> int:
    with tempfile.TemporaryDirectory() as temp:
        sdk_tree.build_sdk(pathlib.Path(temp))
        results = {}
        for label, statement, module in [
            ("import acme.core (lazy)", "import acme.core", "acme.core"),
            ("import acme.client (whole SDK)", "import acme.client", "acme.client"),
        ]:
            run = subprocess.run(
                [sys.executable, "-X", "importtime", "-c", statement], cwd=temp, capture_output=True, text=True
            )
            if run.returncode != 0:
                print(run.stderr, file=sys.stderr)
                return 1
            results[label] = cumulative_us(run.stderr, module)
            names = {line.split("|")[-1].strip() for line in run.stderr.splitlines()}
            loaded = [m for m in ("httpx", "pydantic", "acme.core.http_client") if m in names]
            print(f"{label:40s} {results[label]:>8d} us  loads: {', '.join(loaded) or 'no core module'}")
        probe = "import sys, acme.core; print([m for m in sys.modules if m.startswith('acme.core')])"
        lazy = subprocess.run(
            [sys.executable, "-c", probe],
            cwd=temp, capture_output=True, text=True,
        )  # fmt: skip
        if lazy.stdout.strip() != "['acme.core']":
            print("importing acme.core loaded core modules: " + lazy.stdout.strip(), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
