"""Builds an importable SDK package from the runtime sources and the hand-written fixture modules."""

import os
import pathlib
import shutil
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUNTIME = ROOT / "src" / "emit" / "runtime"
FIXTURE = pathlib.Path(__file__).resolve().parent / "fixture_sdk"
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
RENDER_TEMPLATE = BINARY.parent / "render-template"


def render_template(template: str, /, **context: str | bool) -> str:
    """The template named `template` filled with `context` (texts and flags) by the generator's own engine."""
    if not RENDER_TEMPLATE.exists():
        raise FileNotFoundError(f"{RENDER_TEMPLATE} does not exist: build the generator first (scripts/build.sh)")
    arguments = [str(RENDER_TEMPLATE), template]
    for key, value in context.items():
        arguments += [f"--{str(value).lower()}", key] if isinstance(value, bool) else [f"{key}={value}"]
    result = subprocess.run(arguments, capture_output=True, encoding="utf-8")
    if result.returncode != 0:
        raise RuntimeError(f"render-template {template}: {result.stderr.strip()}")
    return result.stdout


def build_sdk(destination: pathlib.Path, package: str = "acme") -> pathlib.Path:
    """Writes the package, as a paginated SDK has it, under `destination` and returns its directory."""
    package_dir = destination / package
    shutil.copytree(FIXTURE / "acme", package_dir)
    core = package_dir / "core"
    for source in sorted((RUNTIME / "core").rglob("*.py")):
        target = core / source.relative_to(RUNTIME / "core")
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)
    (core / "__init__.py").write_text(render_template("core_init.py", pagination=True), encoding="utf-8")
    return package_dir
