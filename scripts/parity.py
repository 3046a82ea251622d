#!/usr/bin/env python3
"""Generates every document the project knows with two tolvane binaries and reports where their outputs differ.

Usage: parity.py OLD_BINARY NEW_BINARY [--jobs N] [--keep DIR] [--extra DIR]...

The documents: the test fixtures (the public documents of tests/corpus/ among them), the examples, and those under
each folder given with --extra (say, a folder of reproducers beside the checkout). For each,
both binaries run `--no-config generate` into fresh directories; the generated trees (every file's bytes), the
standard error (with the output path put as OUT) and the exit status are compared. Prints one line per document that
differs and a summary; exits 1 when any differs.
"""
import argparse
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def documents(extra_roots):
    found = []
    for base in [ROOT / "tests", ROOT / "examples", *extra_roots]:
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".yaml", ".yml", ".json") or not path.is_file():
                continue
            parts = set(path.parts)
            if "golden" in parts or "expected" in parts or "fixture_sdk" in parts or ".venv" in parts:
                continue
            if path.name in ("tolvane.yml", "package.json") or path.stat().st_size > 32 * 1024 * 1024:
                continue
            found.append(path)
    return found


def run(binary, document, out_root):
    out = out_root / "out"
    done = subprocess.run(
        [binary, "--no-config", "generate", "--spec", str(document), "--output", str(out)],
        cwd=out_root, capture_output=True, timeout=600,
    )
    tree = {}
    if out.is_dir():
        for path in sorted(out.rglob("*")):
            if path.is_file() and not path.is_symlink():
                relative = path.relative_to(out)
                if relative.parts[0] == ".vorn":
                    continue
                tree[str(relative)] = path.read_bytes()
    stderr = done.stderr.replace(str(out).encode(), b"OUT").replace(str(out_root).encode(), b"WORK")
    return done.returncode, stderr, tree


def shown(document, extra_roots):
    """The document's path below the folder that holds the checkout, or below the folder that holds its extra root."""
    for root in (ROOT.parent, *(extra.parent for extra in extra_roots)):
        if document.is_relative_to(root):
            return document.relative_to(root)
    return document


def compare(old, new, document, keep, extra_roots):
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        try:
            a = run(old, document, pathlib.Path(first))
            b = run(new, document, pathlib.Path(second))
        except subprocess.TimeoutExpired:
            return document, ["timed out"], 1
        differences = []
        if a[0] != b[0]:
            differences.append(f"exit {a[0]} -> {b[0]}")
        if a[1] != b[1]:
            differences.append("stderr")
        names = sorted(set(a[2]) | set(b[2]))
        changed = [name for name in names if a[2].get(name) != b[2].get(name)]
        if changed:
            differences.append("files: " + ", ".join(changed[:6]) + (" ..." if len(changed) > 6 else ""))
        if differences and keep:
            target = keep / str(shown(document, extra_roots)).replace("/", "__")
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(first, target / "old", symlinks=True)
            shutil.copytree(second, target / "new", symlinks=True)
        return document, differences, b[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--keep", type=pathlib.Path)
    parser.add_argument("--extra", type=pathlib.Path, action="append", default=[],
                        help="a further folder whose documents are generated too (may be given again)")
    args = parser.parse_args()
    extra_roots = [path.resolve() for path in args.extra]
    for path in extra_roots:
        if not path.is_dir():
            sys.exit(f"parity: {path} is not a folder")
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    # Both binaries format through the same ruff; without one every generation fails alike and nothing would differ.
    venv_bin = ROOT / ".venv" / "bin"
    os.environ["PATH"] = f"{venv_bin}{os.pathsep}{os.environ.get('PATH', '')}"
    if not shutil.which("ruff"):
        sys.exit("parity: no ruff on PATH or in .venv/bin; run scripts/setup.sh first")
    docs = documents(extra_roots)
    differing = generated = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for document, differences, status in pool.map(lambda d: compare(old, new, d, args.keep, extra_roots), docs):
            generated += status == 0
            if differences:
                differing += 1
                print(f"{shown(document, extra_roots)}: {'; '.join(differences)}", flush=True)
    print(f"parity: {len(docs)} documents ({generated} generated by the new binary), {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
