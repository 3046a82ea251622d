"""The `compare` command end to end: configuration search, the reference command, verdicts, reports, diff files."""

import json
import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane")).resolve()
SPEC = """openapi: 3.0.0
info: {title: Pets, version: '1'}
paths:
  /pets:
    get:
      operationId: listPets
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {type: string}
"""
GENERATE = 'tolvane generate --no-config --spec "$TOLVANE_REFERENCE_SPEC" --output "$TOLVANE_REFERENCE_OUTPUT"'


def environment():
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([str(BINARY.parent), str(ROOT / ".venv" / "bin"), env.get("PATH", "")])
    env.pop("NO_COLOR", None)
    return env


def compare(cwd, *args):
    return subprocess.run([str(BINARY), "compare", *args], cwd=cwd, capture_output=True, text=True, timeout=120,
                          env=environment())


def project(tmp_path, command):
    (tmp_path / "spec.yml").write_text(SPEC)
    quoted = command.replace("'", "''")
    (tmp_path / "tolvane.yml").write_text(f"spec: spec.yml\nreference: {{command: '{quoted}'}}\n")
    return tmp_path


def generated_readme(tmp_path):
    """The README that tolvane writes for SPEC; a failed generation fails the test that asks for it."""
    (tmp_path / "probe.yml").write_text(SPEC)
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", "probe.yml", "--output", "probe"],
                          cwd=tmp_path, capture_output=True, text=True, env=environment())
    assert done.returncode == 0, done.stderr
    return (tmp_path / "probe" / "README.md").read_text()


def test_no_configuration_is_nothing_to_check(tmp_path):
    done = compare(tmp_path)
    assert done.returncode == 0, done.stderr
    assert done.stderr == (
        "\ntolvane compare report\n"
        f"\nNo tolvane config was found under the searched paths: {tmp_path}\n"
        "\nTotals: 0 matched, 0 mismatched, 0 could not check\n"
        "Timing totals: no generator ran both sides\n"
        "Result: nothing to check (exit 0)\n")


def test_missing_path_is_an_error(tmp_path):
    project(tmp_path, "true")
    done = compare(tmp_path, ".", "nope")
    assert done.returncode == 1
    assert done.stderr == "tolvane: path not found: nope\n"


@pytest.mark.parametrize("command, reason", [
    ("echo first >&2; echo boom >&2; exit 1",
     "the reference command exited with status 1:\n            first\n            boom"),
    ("exit 1", "the reference command exited with status 1 and printed nothing"),
    ("true", "the reference command exited 0 but left $TOLVANE_REFERENCE_OUTPUT empty"),
])
def test_failing_or_silent_reference_cannot_be_checked(tmp_path, command, reason):
    project(tmp_path, command)
    done = compare(tmp_path)
    assert done.returncode == 4, done.stderr
    assert f"    reason: {reason}\n" in done.stderr
    first_line = reason.split("\n")[0].rstrip(":")
    assert f"compare: tolvane.yml python: could_not_check ({first_line})\n" in done.stderr
    assert "Result: no mismatch, but 1 could not be checked (exit 4)\n" in done.stderr


def test_json_report_on_stdout_has_its_fields_in_order(tmp_path):
    project(tmp_path, "echo boom >&2; exit 2")
    done = compare(tmp_path, "--json", "-")
    assert done.returncode == 4, done.stderr
    report = json.loads(done.stdout, object_pairs_hook=lambda pairs: pairs)
    assert [key for key, _ in report] == ["schema_version", "tolvane_version", "searched_paths", "exit_code", "counts",
                                          "timing_totals", "results"]
    report = json.loads(done.stdout)
    assert report["schema_version"] == 2
    assert report["exit_code"] == 4
    assert report["counts"] == {"matched": 0, "mismatched": 0, "could_not_check": 1}
    assert report["timing_totals"]["speedup"] is None
    (result,) = json.loads(done.stdout, object_pairs_hook=lambda pairs: pairs)[6][1]
    assert [key for key, _ in result] == ["status", "config_file", "generator", "spec", "reference", "comparison",
                                          "timing", "reason"]
    result = report["results"][0]
    assert result["status"] == "could_not_check"
    assert result["spec"] == str(tmp_path / "spec.yml")
    assert result["reference"] == {"command": "echo boom >&2; exit 2", "exit_code": 2, "diagnostic": "boom"}
    assert result["comparison"] is None
    assert list(result["timing"]) == ["reference_seconds", "tolvane_seconds", "speedup", "saved_seconds"]
    assert result["reason"] == "the reference command exited with status 2:\nboom"
    # The JSON report comes before the text report, which stays on standard error.
    assert "tolvane compare report" in done.stderr


def test_identical_trees_match(tmp_path):
    project(tmp_path, GENERATE)
    done = compare(tmp_path)
    assert done.returncode == 0, done.stderr
    assert "compare: tolvane.yml python: matched\n" in done.stderr
    assert "Result: every checked generator matched the reference (1 of 1, exit 0)\n" in done.stderr


def test_a_generation_with_warnings_matches_and_compare_reports_files_only(tmp_path):
    project(tmp_path, GENERATE)
    # A schema reference that resolves to nothing: generation warns and writes the SDK.
    (tmp_path / "spec.yml").write_text(SPEC.replace("{type: string}", "{$ref: '#/components/schemas/Nope'}"))
    done = compare(tmp_path)
    assert done.returncode == 0, done.stderr
    assert "compare: tolvane.yml python: matched\n" in done.stderr
    assert "tolvane: warning:" not in done.stderr


def test_changed_readme_line_mismatches_and_writes_a_diff_file(tmp_path):
    project(tmp_path, GENERATE + ' && sed -i "1s/.*/# Changed title/" "$TOLVANE_REFERENCE_OUTPUT/README.md"')
    done = compare(tmp_path, "--diff-dir", "diffs")
    assert done.returncode == 3, done.stderr
    assert "compare: tolvane.yml python: mismatched\n" in done.stderr
    assert "    differing (1):\n      README.md\n" in done.stderr
    assert "    diff: diffs/001-tolvane.yml-python.diff\n" in done.stderr
    assert "Result: 1 generator(s) mismatched the reference (exit 3)\n" in done.stderr
    diff = (tmp_path / "diffs" / "001-tolvane.yml-python.diff").read_text()
    first_line = generated_readme(tmp_path).split("\n")[0]
    assert diff.startswith("# tolvane compare: tolvane.yml python\n# normalized diff: `-` reference, `+` tolvane\n"
                           "\n--- reference/README.md\n+++ tolvane/README.md\n"
                           f"- # Changed title\n+ {first_line}\n")


def test_a_later_run_leaves_only_its_own_diffs_in_the_diff_dir(tmp_path):
    # A mismatch writes its diff; once the reference matches, a second run removes that diff and nothing else.
    project(tmp_path, GENERATE + ' && sed -i "1s/.*/# Changed title/" "$TOLVANE_REFERENCE_OUTPUT/README.md"')
    diffs = tmp_path / "diffs"
    diffs.mkdir()
    kept = {
        "notes.txt": "# tolvane compare: not a diff file name\n",
        "002-mine.diff": "a diff of the user's own\n",
        "003-x.diff.bak": "# tolvane compare: copied aside\n",
    }
    for name, text in kept.items():
        (diffs / name).write_text(text)
    (tmp_path / "elsewhere.diff").write_text("# tolvane compare: behind a link\n")
    (diffs / "004-linked.diff").symlink_to(tmp_path / "elsewhere.diff")
    done = compare(tmp_path, "--diff-dir", "diffs")
    assert done.returncode == 3, done.stderr
    assert (diffs / "001-tolvane.yml-python.diff").exists()

    project(tmp_path, GENERATE)
    done = compare(tmp_path, "--diff-dir", "diffs")
    assert done.returncode == 0, done.stderr
    assert sorted(path.name for path in diffs.iterdir()) == sorted([*kept, "004-linked.diff"])
    assert all((diffs / name).read_text() == text for name, text in kept.items())
    assert (tmp_path / "elsewhere.diff").read_text() == "# tolvane compare: behind a link\n"


@pytest.mark.parametrize("place", ["link", "dangling link", "fifo"])
def test_a_diff_file_replaces_what_stands_at_its_name_and_writes_through_nothing(tmp_path, place):
    project(tmp_path, GENERATE + ' && sed -i "1s/.*/# Changed title/" "$TOLVANE_REFERENCE_OUTPUT/README.md"')
    diffs = tmp_path / "diffs"
    diffs.mkdir()
    victim = tmp_path / "bashrc"
    at_name = diffs / "001-tolvane.yml-python.diff"
    if place == "fifo":
        os.mkfifo(at_name)
    else:
        if place == "link":
            victim.write_text("my shell setup\n")
        at_name.symlink_to(victim)
    done = compare(tmp_path, "--diff-dir", "diffs")  # a FIFO opened for writing would block here
    assert done.returncode == 3, done.stderr
    assert not at_name.is_symlink() and at_name.is_file()
    assert at_name.read_text().startswith("# tolvane compare: tolvane.yml python\n")
    assert victim.read_text() == "my shell setup\n" if place == "link" else not victim.exists()
    assert sorted(path.name for path in diffs.iterdir()) == [at_name.name]


def test_modules_that_differ_only_in_comments_and_trailing_blanks_match_and_are_counted(tmp_path):
    # In two modules of the reference the header comment is another, with trailing blanks, and a line of code
    # gains a comment; a README that differs by a trailing blank differs, as Markdown is compared exactly.
    edit = ('cd "$TOLVANE_REFERENCE_OUTPUT/src/pets" && for m in client.py __init__.py; do '
            'sed -i -e "1s/.*/# Written by the reference   /" '
            '-e "s/^import typing$/import typing  # a reference comment/" "$m"; done')
    project(tmp_path, f"{GENERATE} && {edit}")
    done = compare(tmp_path)
    assert done.returncode == 0, done.stderr
    assert ("Totals: 1 matched, 0 mismatched, 0 could not check\n"
            "Matched after normalising: 2 file(s) (they differ only in Python comments, trailing blanks or blank "
            "lines at the top of an __init__.py)\n") in done.stderr

    project(tmp_path, f'{GENERATE} && {edit} && sed -i "1s/$/ /" "$TOLVANE_REFERENCE_OUTPUT/README.md"')
    done = compare(tmp_path)
    assert done.returncode == 3, done.stderr
    assert "    differing (1):\n      README.md\n" in done.stderr
    assert "Matched after normalising: 2 file(s)" in done.stderr
