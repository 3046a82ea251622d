"""Builds an importable SDK package from the runtime sources and the hand-written fixture modules."""

import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUNTIME = ROOT / "src" / "emit" / "runtime"
FIXTURE = pathlib.Path(__file__).resolve().parent / "fixture_sdk"

# The lines a paginated SDK adds to core/__init__.py, each before its anchor line.
PAGINATION_INSERTIONS = [
    ("    from .pagination import AsyncPager, SyncPager\n", "    from .parse_error import ParsingError\n"),
    ('    "AsyncPager": ".pagination",\n', '    "BaseClientWrapper": ".client_wrapper",\n'),
    ('    "SyncPager": ".pagination",\n', '    "UniversalBaseModel": ".pydantic_utilities",\n'),
    ('    "AsyncPager",\n', '    "BaseClientWrapper",\n'),
    ('    "SyncPager",\n', '    "UniversalBaseModel",\n'),
]


def with_pagination(init_text: str) -> str:
    for line, anchor in PAGINATION_INSERTIONS:
        at = init_text.index(anchor)
        init_text = init_text[:at] + line + init_text[at:]
    return init_text


def build_sdk(destination: pathlib.Path, package: str = "acme") -> pathlib.Path:
    """Writes the package under `destination` and returns its directory."""
    package_dir = destination / package
    shutil.copytree(FIXTURE / "acme", package_dir)
    core = package_dir / "core"
    for source in sorted((RUNTIME / "core").rglob("*.py")):
        target = core / source.relative_to(RUNTIME / "core")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)
    init = core / "__init__.py"
    init.write_text(with_pagination(init.read_text()))
    return package_dir
