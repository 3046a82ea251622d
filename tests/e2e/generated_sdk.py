"""Generating an SDK with the tolvane binary under test, and importing it from where it was written."""

import os
import pathlib
import subprocess
import sys
import typing

ROOT = pathlib.Path(__file__).resolve().parents[2]


def tolvane_binary() -> pathlib.Path:
    return pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))


def generate(spec: pathlib.Path, output: pathlib.Path, *options: str) -> subprocess.CompletedProcess:
    """Runs `tolvane generate` without configuration files, with ruff of the test environment on PATH."""
    environment = dict(os.environ)
    environment["PATH"] = f"{pathlib.Path(sys.executable).parent}{os.pathsep}{environment.get('PATH', '')}"
    return subprocess.run(
        [str(tolvane_binary()), "--no-config", "generate", "--spec", str(spec), "--output", str(output), *options],
        capture_output=True,
        text=True,
        env=environment,
        timeout=120,
    )


def generate_or_fail(spec: pathlib.Path, output: pathlib.Path, *options: str) -> None:
    result = generate(spec, output, *options)
    if result.returncode != 0:
        raise AssertionError(f"tolvane generate {spec.name} failed ({result.returncode}):\n{result.stderr}")


def generate_quietly(spec: pathlib.Path, output: pathlib.Path) -> pathlib.Path:
    """Generates the SDK of a document that must give no warning; gives where it was written."""
    result = generate(spec, output)
    if result.returncode != 0 or "warning" in result.stderr:
        raise AssertionError(f"tolvane generate {spec.name} gave {result.returncode} or a warning:\n{result.stderr}")
    return output


def install(output: pathlib.Path, site: pathlib.Path) -> None:
    """Installs the generated project with pip, built by its own pyproject.toml, into the directory `site`."""
    install = subprocess.run(
        [sys.executable, "-m", "pip", "install", "-q", "--no-deps", "--no-build-isolation", "--target", str(site),
         str(output)],
        capture_output=True, text=True, timeout=300,
    )  # fmt: skip
    assert install.returncode == 0, install.stdout + install.stderr


def package_of(output: pathlib.Path) -> str:
    """The one package under src/ of a generated project."""
    packages = [entry.name for entry in (output / "src").iterdir() if entry.is_dir()]
    assert len(packages) == 1, packages
    return packages[0]


def importable(output: pathlib.Path) -> typing.Iterator[None]:
    """The generated package importable for the duration of a fixture; its modules are forgotten before (another
    test may have left a package of the same name imported) and afterwards."""
    package = package_of(output)
    forget_package(package)
    sys.path.insert(0, str(output / "src"))
    try:
        yield
    finally:
        sys.path.remove(str(output / "src"))
        forget_package(package)


def forget_package(package: str) -> None:
    """Forgets the modules of a generated package, and what typing remembers of them: typing keeps each `Union[...]`
    it builds, with the classes its quoted names were resolved to, so another SDK of the same package name would be
    handed this one's classes."""
    for name in [name for name in sys.modules if name == package or name.startswith(package + ".")]:
        del sys.modules[name]
    for clear in getattr(typing, "_cleanups", []):
        clear()
