"""The golden trees of the e2e cases: tests/e2e/golden/<case>/ holds openapi.yaml, optionally options.txt (more
`generate` arguments on one line) and expected/, the tree that tolvane must write, byte for byte.

The fixed runtime files (the core modules other than client_wrapper.py, CONTRIBUTING.md and the tests/ texts)
are left out of expected/: they are the same in every SDK and tested on their own.
"""

import pathlib
import shlex
import typing

GOLDEN = pathlib.Path(__file__).parent / "golden"
FIXED_CORE_KEPT = {"client_wrapper.py"}
# Caches that Python tools leave beside the files they read; tolvane writes none of them.
TOOL_CACHES = {"__pycache__", ".ruff_cache", ".mypy_cache", ".pytest_cache"}


def cases() -> typing.List[pathlib.Path]:
    return sorted(path.parent for path in GOLDEN.glob("*/openapi.yaml"))


def options(case: pathlib.Path) -> typing.List[str]:
    path = case / "options.txt"
    return shlex.split(path.read_text()) if path.exists() else []


def layout(case: pathlib.Path) -> str:
    """The layout that the case's options choose: `--layout X` or `--layout=X`, else packaged."""
    arguments = options(case)
    for index, argument in enumerate(arguments):
        if argument == "--layout" and index + 1 < len(arguments):
            return arguments[index + 1]
        if argument.startswith("--layout="):
            return argument.partition("=")[2]
    return "packaged"


def is_fixed_runtime_file(relative: pathlib.PurePosixPath) -> bool:
    parts = relative.parts
    if parts[0] in ("tests",) or relative.as_posix() == "CONTRIBUTING.md":
        return True
    core = parts.index("core") if "core" in parts else -1
    return core >= 0 and core <= 2 and relative.name not in FIXED_CORE_KEPT


def tree(root: pathlib.Path) -> typing.Dict[str, bytes]:
    """Relative path to bytes of every file under root that the golden trees keep."""
    files = {}
    for path in sorted(root.rglob("*")):
        if path.is_file():
            relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
            if TOOL_CACHES.isdisjoint(relative.parts) and not is_fixed_runtime_file(relative):
                files[relative.as_posix()] = path.read_bytes()
    return files
