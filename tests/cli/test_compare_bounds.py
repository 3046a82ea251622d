"""What `compare` bounds: files of the reference tree that are not regular or too large are reported, not read;
text files within the bound are compared with bounded work, and listed unless they differ too much;
the reference command's output is kept as a tail; its temporary directories and whatever it leaves running end
with the command, also when a signal stops `compare`; and it says which commands it runs."""

import json
import os
import pathlib
import signal
import subprocess
import sys
import time

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane")).resolve()
SPEC = "openapi: 3.0.0\ninfo: {title: Pets, version: '1'}\npaths: {}\n"


def environment(tmp_path):
    env = dict(os.environ)
    env["PATH"] = os.pathsep.join([str(BINARY.parent), str(ROOT / ".venv" / "bin"), env.get("PATH", "")])
    env["TMPDIR"] = str(tmp_path / "tmp")
    (tmp_path / "tmp").mkdir(exist_ok=True)
    return env


def project(tmp_path, command):
    (tmp_path / "spec.yml").write_text(SPEC)
    quoted = command.replace("'", "''")
    (tmp_path / "tolvane.yml").write_text(f"spec: spec.yml\nreference: {{command: '{quoted}'}}\n")


def compare(tmp_path, *args):
    return subprocess.run([str(BINARY), "compare", *args], cwd=tmp_path, capture_output=True, text=True, timeout=60,
                          env=environment(tmp_path))


def is_running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


def test_special_and_oversized_reference_files_are_reported_not_read(tmp_path):
    # A FIFO would block its reader forever and a 20 GB sparse file would fill memory; a FIFO found in one tree
    # only is listed but not read either.
    project(tmp_path, 'cd "$TOLVANE_REFERENCE_OUTPUT" && mkfifo README.md && truncate -s 20G pyproject.toml && '
                      'mkdir -p src/pets && mkfifo src/pets/extra.py')
    done = compare(tmp_path, "--json", "-")
    assert done.returncode == 3, done.stderr
    assert ("    could not compare (2):\n"
            "      README.md: could not read the reference file: not a regular file\n"
            "      pyproject.toml: could not read the reference file: the file is larger than 64 MiB\n") in done.stderr
    # Listed once in the text report: not also as differing. The JSON report's `differing` holds every file that
    # differs, compared or not.
    assert "    differing" not in done.stderr
    comparison = json.loads(done.stdout)["results"][0]["comparison"]
    assert comparison["differing"] == ["README.md", "pyproject.toml"]
    assert comparison["could_not_compare"] == [
        "README.md: could not read the reference file: not a regular file",
        "pyproject.toml: could not read the reference file: the file is larger than 64 MiB"]
    assert "    only in reference (1):\n      src/pets/extra.py\n" in done.stderr


def test_reference_output_is_kept_as_a_bounded_tail(tmp_path):
    # 300 MB on standard output; only its last 20 lines are shown, and memory stays far below the output's size.
    project(tmp_path, "yes 0123456789 | head -c 300000000; seq 1 25; exit 1")
    probe = ("import resource, subprocess, sys; "
             "done = subprocess.run(sys.argv[1:], capture_output=True, text=True); "
             "print(done.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss); "
             "sys.stderr.write(done.stderr)")
    done = subprocess.run([sys.executable, "-c", probe, str(BINARY), "compare"], cwd=tmp_path, capture_output=True,
                          text=True, timeout=120, env=environment(tmp_path))
    status, peak_kib = map(int, done.stdout.split())
    assert status == 4, done.stderr
    tail = "\n".join(" " * 12 + str(n) for n in range(6, 26)).lstrip()
    assert f"    reason: the reference command exited with status 1:\n            {tail}\n" in done.stderr
    assert peak_kib < 150 * 1024


def test_descendants_of_the_reference_command_end_with_it(tmp_path):
    # A `setsid` job leaves the command's process group; it still ends once the command has.
    project(tmp_path, f"setsid sh -c 'echo $$ > {tmp_path}/job; exec sleep 300' </dev/null >/dev/null 2>&1 & "
                      f"while [ ! -s {tmp_path}/job ]; do sleep 0.05; done; exit 1")
    done = compare(tmp_path)
    assert done.returncode == 4, done.stderr
    assert not is_running(int((tmp_path / "job").read_text()))
    assert list((tmp_path / "tmp").iterdir()) == []


def test_sigterm_removes_temporary_directories_and_ends_descendants(tmp_path):
    # The reference directory holds a tree by then, which the handler removes with it.
    project(tmp_path, 'mkdir -p "$TOLVANE_REFERENCE_OUTPUT/a/b" && touch "$TOLVANE_REFERENCE_OUTPUT/a/b/c" && '
                      f"setsid sh -c 'echo $$ > {tmp_path}/job; exec sleep 300' </dev/null >/dev/null 2>&1 & "
                      "exec sleep 300")
    child = subprocess.Popen([str(BINARY), "compare"], cwd=tmp_path, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=environment(tmp_path))
    try:
        deadline = time.monotonic() + 30
        while not (tmp_path / "job").exists() or not (tmp_path / "job").read_text().strip():
            assert time.monotonic() < deadline and child.poll() is None
            time.sleep(0.05)
        assert len(list((tmp_path / "tmp").glob("tolvane-compare-*"))) == 2
        child.send_signal(signal.SIGTERM)
        assert child.wait(timeout=30) == -signal.SIGTERM
    finally:
        child.kill()
        child.wait()
    assert list((tmp_path / "tmp").iterdir()) == []
    assert not is_running(int((tmp_path / "job").read_text()))


def test_help_says_which_commands_it_runs(tmp_path):
    done = subprocess.run([str(BINARY), "compare", "--help"], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0
    assert "runs the `reference` command of every config file it finds" in " ".join(done.stdout.split())


def test_hidden_untracked_configuration_anywhere_in_the_work_tree_runs(tmp_path):
    subprocess.run(["git", "init", "-q", str(tmp_path)], check=True)
    (tmp_path / ".hidden").mkdir()
    (tmp_path / "sub").mkdir()
    (tmp_path / ".hidden" / "spec.yml").write_text(SPEC)
    (tmp_path / ".hidden" / "tolvane.yml").write_text(f"spec: spec.yml\nreference: {{command: 'touch {tmp_path}/ran'}}\n")
    done = compare(tmp_path / "sub")
    assert "found config .hidden/tolvane.yml" in done.stderr, done.stderr
    assert (tmp_path / "ran").exists()


def test_names_and_output_from_the_reference_reach_the_terminal_escaped(tmp_path):
    # A file name, the command and its output may hold terminal controls; the report shows them escaped, keeping
    # the reason's own line feeds.
    project(tmp_path, r'cd "$TOLVANE_REFERENCE_OUTPUT" && touch "$(printf "x\033]0;t\007.py")" && '
                      r'printf "one\033[2J\ntwo\n" && exit 1')
    done = compare(tmp_path)
    assert done.returncode == 4, done.stderr
    assert "\x1b" not in done.stderr and "\x07" not in done.stderr
    assert ("    reason: the reference command exited with status 1:\n"
            "            one\\u{1b}[2J\n            two\n") in done.stderr
    assert 'reference command starting: cd "$TOLVANE_REFERENCE_OUTPUT" && touch' in done.stderr

    project(tmp_path, r'cd "$TOLVANE_REFERENCE_OUTPUT" && touch "$(printf "x\033]0;t\007.py")"')
    done = compare(tmp_path)
    assert done.returncode == 3, done.stderr
    assert "\x1b" not in done.stderr and "\x07" not in done.stderr
    assert "    only in reference (1):\n      x\\u{1b}]0;t\\u{7}.py\n" in done.stderr



GENERATE = 'tolvane generate --no-config --spec "$TOLVANE_REFERENCE_SPEC" --output "$TOLVANE_REFERENCE_OUTPUT" >/dev/null'
# Each makes the reference README `text` from tolvane's own, `own`, and gives a line the diff file holds.
LARGE_READMES = {
    "1 MiB of short lines": ("''.join(f'line {i}\\n' for i in range(110_000))", "\n- line 109999\n+ # Pets Python Library\n"),
    "one 16 MiB line": ("'x' * (16 << 20)", "\n- " + "x" * (16 << 20) + "\n+ # Pets Python Library\n"),
    "one line of exactly 64 MiB": ("'x' * (64 << 20)", "\n- " + "x" * (64 << 20) + "\n+ # Pets Python Library\n"),
    "tolvane's README inside 1 MiB of short lines": (
        "''.join(f'line {i}\\n' for i in range(55_000)) + own + ''.join(f'line {i}\\n' for i in range(55_000, 110_000))",
        "\n- line 54999\n  # Pets Python Library\n"),
    "4 MiB of short lines": (
        "''.join(f'line {i}\\n' for i in range(400_000))", "\nFiles differ: README.md (too many differences to list)\n"),
}


@pytest.mark.parametrize("text, listed", LARGE_READMES.values(), ids=LARGE_READMES.keys())
def test_large_text_files_within_the_bound_are_compared(tmp_path, text, listed):
    # A text file of up to 64 MiB is read and compared. Its differences are listed, unless there are so many that
    # the line diff stops at its bound: then the diff file says only that the files differ.
    script = tmp_path / "write_readme.py"
    script.write_text(f"import sys\nown = open(sys.argv[1]).read()\nopen(sys.argv[1], 'w').write({text})\n")
    project(tmp_path, f'{GENERATE} && {sys.executable} {script} "$TOLVANE_REFERENCE_OUTPUT/README.md"')
    # An API with an operation, so that tolvane's README has lines of its own.
    (tmp_path / "spec.yml").write_text(SPEC.replace("paths: {}", "paths: {/pets: {get: {operationId: listPets, "
                                                     "responses: {'200': {description: ok}}}}}"))
    done = compare(tmp_path, "--diff-dir", "diffs")
    assert done.returncode == 3, done.stderr
    assert "    differing (1):\n      README.md\n" in done.stderr
    assert "could not compare" not in done.stderr
    assert listed in (tmp_path / "diffs" / "001-tolvane.yml-python.diff").read_text()


def test_the_sum_read_of_a_reference_tree_and_the_diff_written_are_bounded(tmp_path):
    # Six reference files of 60 MiB (sparse: read as NUL text), each within the bound of one file: four are read
    # (240 MiB) and the rest reported as not read; the first two diffs (60 MiB each) are listed and the others,
    # past 128 MiB, left out.
    project(tmp_path, 'tolvane --no-config generate --spec "$TOLVANE_REFERENCE_SPEC" --output '
                      '"$TOLVANE_REFERENCE_OUTPUT" >/dev/null && find "$TOLVANE_REFERENCE_OUTPUT" -type f | sort | '
                      'head -6 | while read f; do truncate -s 0 "$f"; truncate -s 60M "$f"; done')
    done = compare(tmp_path, "--diff-dir", "d")
    assert done.returncode == 3, done.stderr
    assert ("compare: tolvane.yml python: 2 reference file(s) not read: the reference files compared would total "
            "more than 256 MiB; they are listed as could not compare\n") in done.stderr
    assert ("compare: tolvane.yml python: the diffs of 2 file(s) are left out of the diff file: the diffs listed "
            "would total more than 128 MiB\n") in done.stderr
    assert ("      requirements.txt: not read: with it the reference files compared would total more than 256 MiB, "
            "the most that compare reads of one reference tree\n") in done.stderr
    diff = tmp_path / "d" / "001-tolvane.yml-python.diff"
    assert diff.stat().st_size < 128 * 2**20
    with diff.open("rb") as text:
        lines = [line for line in text if line.startswith((b"Files differ", b"Could not compare"))]
    assert lines[0] == (b"Files differ: README.md (diff left out: the diffs listed would total more than "
                        b"128 MiB, the most a diff file holds)\n")
    assert len(lines) == 4
