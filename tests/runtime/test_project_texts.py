"""The project texts written beside the SDK: the contributor guide and the two test files, run on the fixture SDK."""

import ast
import pathlib
import shutil
import subprocess
import sys

from . import sdk_tree

TEXTS = sdk_tree.RUNTIME / "texts"


def _autodetect_tests(first_party_apart: bool) -> str:
    """The aiohttp autodetect tests for the fixture package `acme` (project acme-sdk): with the blank line between
    third-party and first-party imports, or without it (flat layout)."""
    return sdk_tree.render_template(
        "test_aiohttp_autodetect.py", package="acme", name="acme-sdk", first_party_apart=first_party_apart
    )


def test_contributing_guide_has_its_sections() -> None:
    text = (TEXTS / "CONTRIBUTING.md").read_text()
    headings = [line for line in text.splitlines() if line.startswith("## ")]
    assert headings == [
        "## Getting Started",
        "## About Generated Code",
        "## Making Changes",
        "## Questions or Issues",
        "## License",
    ]
    for word in ("poetry install", "pytest", "ruff", "mypy", ".vornignore"):
        assert word in text


def test_autodetect_tests_pass_on_a_generated_package(acme_sdk: pathlib.Path, tmp_path: pathlib.Path) -> None:
    project = tmp_path / "project"
    shutil.copytree(acme_sdk / "acme", project / "acme")
    (project / "tests").mkdir()
    shutil.copyfile(TEXTS / "tests" / "conftest.py", project / "tests" / "conftest.py")
    (project / "tests" / "test_aiohttp_autodetect.py").write_text(_autodetect_tests(first_party_apart=True))
    (project / "pyproject.toml").write_text(
        '[tool.pytest.ini_options]\ntestpaths = [ "tests" ]\nmarkers = [\n'
        '    "aiohttp: tests that require httpx_aiohttp to be installed",\n]\n'
    )
    result = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-rs"],
        cwd=project, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    assert result.returncode == 0, result.stdout + result.stderr
    # The three aiohttp tests run where httpx_aiohttp is installed and are skipped where it is not.
    try:
        import httpx_aiohttp  # noqa: F401

        expected = "11 passed"
    except ImportError:
        expected = "8 passed, 3 skipped"
    assert expected in result.stdout


def test_flat_layout_rule_removes_the_three_blank_lines() -> None:
    text, flat = _autodetect_tests(first_party_apart=True), _autodetect_tests(first_party_apart=False)
    blank = "        import httpx_aiohttp  # type: ignore[import-not-found]\n\n        from acme."
    assert text.count(blank) == 3 and flat.count(blank) == 0
    assert flat == text.replace(blank, blank.replace("\n\n", "\n"))
    assert "{" + "%" not in text and "{{" not in text
    compile(flat, "test_aiohttp_autodetect.py", "exec")


def test_root_client_docstring_states_the_reconnection_the_runtime_keeps() -> None:
    # The runtime's constants as written (the tests' fixtures shorten the delays).
    source = (sdk_tree.RUNTIME / "core" / "http_sse" / "_api.py").read_text()
    constants = {
        node.targets[0].id: ast.literal_eval(node.value) if not isinstance(node.value, ast.Call) else
        [item.value for item in node.value.args[0].elts]  # RESUMABLE_METHODS = frozenset([...])
        for node in ast.parse(source).body
        if isinstance(node, ast.Assign) and isinstance(node.targets[0], ast.Name) and node.targets[0].id.isupper()
    }  # fmt: skip
    template = (sdk_tree.RUNTIME / "templates" / "root_client.py").read_text()
    enabled = next(line for line in template.splitlines() if "reconnects, sending its request again" in line)
    methods = ", ".join(constants["RESUMABLE_METHODS"])
    assert f"Defaults to True for requests that may be sent twice ({methods})" in enabled
    attempts = next(line for line in template.splitlines() if "reconnection attempts in a row" in line)
    assert f"Defaults to {constants['DEFAULT_MAX_RECONNECTION_ATTEMPTS']}." in attempts
    assert f"({constants['DEFAULT_RECONNECTION_DELAY_SECONDS']:g} second if nothing)" in attempts
    assert f"at least {constants['MIN_RECONNECTION_DELAY_SECONDS']:g} seconds" in attempts
    assert f"at most {constants['MAX_RECONNECTION_DELAY_SECONDS']:g} seconds" in attempts
