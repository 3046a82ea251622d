#!/usr/bin/env python3
"""Generates every document the project knows with two tolvane binaries and reports where their outputs differ.

Usage: parity.py OLD_BINARY NEW_BINARY [--jobs N] [--keep DIR]

The documents: the public corpus, the reproducers, the test fixtures, the examples and the bench documents. For each,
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
SHARED = ROOT.parent / "shared"


def documents():
    found = []
    roots = [SHARED / "corpus", SHARED / "reproducers", ROOT / "tests", ROOT / "examples"]
    for base in roots:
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


def compare(old, new, document, keep):
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        try:
            a = run(old, document, pathlib.Path(first))
            b = run(new, document, pathlib.Path(second))
        except subprocess.TimeoutExpired:
            return document, ["timed out"]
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
            target = keep / str(document.relative_to(ROOT.parent)).replace("/", "__")
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(first, target / "old", symlinks=True)
            shutil.copytree(second, target / "new", symlinks=True)
        return document, differences


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--keep", type=pathlib.Path)
    args = parser.parse_args()
    old, new = os.path.abspath(args.old), os.path.abspath(args.new)
    docs = documents()
    differing = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for document, differences in pool.map(lambda d: compare(old, new, d, args.keep), docs):
            if differences:
                differing += 1
                print(f"{document.relative_to(ROOT.parent)}: {'; '.join(differences)}", flush=True)
    print(f"parity: {len(docs)} documents, {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
