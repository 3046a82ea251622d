"""A configuration file reached through a link, or lying outside the working tree, may be a credentials file:
no command quotes its text in an error, though the error still names the file, the place and the fault."""

import json
import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane")).resolve()
SECRET = "AKIAFAKEKEY0000TEST"
CREDENTIALS = f"[default]\naws_access_key_id = {SECRET}\n"
LINKED = ("did not find expected <document start> at line 2 column 1 (the file is reached through a symbolic "
          "link, so no text of it is shown)")


def run(cwd, *args, env=None):
    return subprocess.run([str(BINARY), *args], cwd=cwd, capture_output=True, text=True, timeout=60,
                          env={**os.environ, **(env or {})})


@pytest.fixture
def repo(tmp_path):
    (tmp_path / "home").mkdir()
    (tmp_path / "home" / "credentials").write_text(CREDENTIALS)
    (tmp_path / "repo").mkdir()
    (tmp_path / "repo" / "tolvane.yml").symlink_to("../home/credentials")
    return tmp_path / "repo"


@pytest.mark.parametrize("args", [[], ["generate"], ["config"]])
def test_a_linked_configuration_is_named_not_quoted(repo, args):
    done = run(repo, *args)
    assert done.returncode == 1
    assert done.stderr == f"tolvane: invalid config {repo}/tolvane.yml: {LINKED}\n"


def test_compare_and_its_json_report_quote_no_linked_text(repo):
    subprocess.run(["git", "init", "-q"], cwd=repo, check=True)  # git lists the link; compare follows it
    done = run(repo, "compare", "--json", "-")
    assert SECRET not in done.stdout + done.stderr
    [result] = json.loads(done.stdout)["results"]
    assert result["reason"] == f"invalid config {repo.parent}/home/credentials: {LINKED}"


@pytest.mark.parametrize("config, why", [
    ("/proc/self/environ", "the file is reached through a symbolic link"),
    ("../home/credentials", "the file lies outside the working tree"),
])
def test_a_file_outside_the_tree_is_not_quoted(repo, config, why):
    done = run(repo, "--config", config, "config", env={"SECRET_TOKEN": SECRET})
    assert done.returncode == 1
    assert SECRET not in done.stderr
    assert done.stderr.startswith(f"tolvane: invalid config {config}: ")
    assert done.stderr.endswith(f" ({why}, so no text of it is shown)\n")


def test_a_long_line_of_the_working_tree_is_cut(tmp_path):
    (tmp_path / "tolvane.yml").write_text("generators:\n  py: {layout: Flat, comment: " + "s" * 10_000 + "}\n")
    done = run(tmp_path, "config")
    assert done.returncode == 1
    assert done.stderr == (
        f"tolvane: invalid config {tmp_path}/tolvane.yml: unknown variant `Flat`, expected one of packaged, flat "
        "at line 2 column 16\n"
        " 2 |   py: {layout: Flat, comment: " + "s" * 30 + "\u2026\n"
        "   |                ^\n")
