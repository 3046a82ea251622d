"""A user's files are never lost or written through, through the binary: links in the output, what a flat
generation clears, the directories it refuses, generators sharing an output, a name too long for the file system,
generations killed outright or running side by side, code fences in document text and numbers too large for a
double in usage snippets. Every case checks the files around the output byte for byte afterwards."""

import ast
import json
import os
import pathlib
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unicodedata

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
ENV = {**os.environ, "PATH": f"{ROOT / '.venv' / 'bin'}{os.pathsep}{os.environ.get('PATH', '')}"}

TINY = """openapi: 3.0.3
info: {title: Tiny, version: "1"}
paths:
  /items:
    get:
      tags: [%s]
      operationId: list_items
      responses:
        "200": {description: ok}
"""
LINKED = ": it is a symbolic link, and generated files are never written through one; remove the link\n"
FLAT_REFUSED = (": the flat layout clears what an earlier generation left in its output, so it is not written into "
                "%s; give the SDK a directory of its own\n")
PACKAGED_REFUSED = (": a generation replaces src/<package>/ and the project files in its output, so it is not written "
                    "into %s; give the SDK a directory of its own\n")


def run(cwd, *args, env=None, prefix=()):
    return subprocess.run([*prefix, str(BINARY), *args], cwd=cwd, env=env or ENV, capture_output=True, text=True,
                          timeout=300)


def generate(cwd, output="out", *extra, spec="api.yaml", env=None, prefix=()):
    return run(cwd, "--no-config", "generate", "--spec", str(spec), "--output", str(output), *extra, env=env,
               prefix=prefix)


def tree(root):
    """Every entry below the root, links not followed: a file's bytes, a link's target, "dir" for a directory."""
    entries = {}
    for directory, dirs, files in os.walk(root):
        for name in dirs + files:
            path = pathlib.Path(directory) / name
            relative = path.relative_to(root).as_posix()
            if path.is_symlink():
                entries[relative] = ("link", os.readlink(path))
            elif path.is_dir():
                entries[relative] = "dir"
            else:
                entries[relative] = path.read_bytes()
    return entries


def files(root):
    return {name: data for name, data in tree(root).items() if isinstance(data, bytes)}


@pytest.fixture
def work(tmp_path):
    (tmp_path / "api.yaml").write_text(TINY % "items")
    probe = generate(tmp_path, "probe")
    assert probe.returncode == 0, probe.stderr
    return tmp_path


def fresh(work, layout):
    """What a generation writes into an empty directory."""
    done = generate(work, f"fresh-{layout}", "--layout", layout)
    assert done.returncode == 0, done.stderr
    return files(work / f"fresh-{layout}")


LINK_CASES = [
    # (layout, the entry replaced by a link, whether generation replaces the link or refuses to pass through it)
    ("packaged", "README.md", "replaced"),
    ("packaged", "reference.md", "replaced"),
    ("packaged", "pyproject.toml", "replaced"),
    ("packaged", "tests", "refused"),
    ("packaged", ".vorn", "refused"),
    ("flat", "client.py", "replaced"),
    ("flat", "items", "refused"),
]


@pytest.mark.parametrize("layout,entry,outcome", LINK_CASES)
def test_a_link_in_the_output_is_never_written_through(work, layout, entry, outcome):
    assert generate(work, "out", "--layout", layout).returncode == 0
    out = work / "out"
    victim = work / "victim"
    victim.mkdir()
    (victim / "authorized_keys").write_text("ssh-ed25519 AAAA mine\n")
    (victim / "conftest.py").write_text("mine = 1\n")
    (victim / "metadata.json").write_text("mine\n")
    (victim / "client.py").write_text("mine = 1\n")
    victim_before = tree(victim)
    target = out / entry
    shutil.rmtree(target) if target.is_dir() else target.unlink()
    target.symlink_to(victim if outcome == "refused" else victim / "authorized_keys")
    before = tree(out)

    done = generate(work, "out", "--layout", layout)
    assert tree(victim) == victim_before
    if outcome == "refused":
        assert (done.returncode, done.stdout, done.stderr) == (1, "", f"tolvane: could not write out/{entry}{LINKED}")
        assert tree(out) == before
    else:
        assert done.returncode == 0, done.stderr
        assert not target.is_symlink()
        assert files(out) == fresh(work, layout)


def test_a_flat_generation_over_a_packaged_sdk_keeps_it_and_the_users_files(work):
    out = work / "out"
    (out / "src" / "app").mkdir(parents=True)
    (out / "Makefile").write_text("all:\n\ttrue\n")
    (out / "src" / "app" / "main.py").write_text("print('mine')\n")
    assert generate(work, "out").returncode == 0
    before = files(out)

    done = generate(work, "out", "--layout", "flat")
    assert done.returncode == 0, done.stderr
    flat = fresh(work, "flat")
    after = files(out)
    # Only what the flat generation writes changed; the packaged SDK, the Makefile and src/app are as they were.
    assert {name: data for name, data in after.items() if name not in flat} == {
        name: data for name, data in before.items() if name not in flat}
    assert {name: after[name] for name in flat} == flat
    assert after["Makefile"] == b"all:\n\ttrue\n" and after["src/app/main.py"] == b"print('mine')\n"
    assert "pyproject.toml" in after and "src/tiny/client.py" in after


def test_a_flat_generation_over_an_earlier_one_removes_what_that_one_wrote_and_nothing_else(work):
    assert generate(work, "out", "--layout", "flat").returncode == 0
    out = work / "out"
    # Python's caches after an import, and the user's files: a module, notes, a package of their own.
    (out / "items" / "__pycache__").mkdir()
    (out / "items" / "__pycache__" / "client.cpython-311.pyc").write_bytes(b"\0")
    (out / "core" / "__pycache__").mkdir()
    (out / "core" / "__pycache__" / "http_client.cpython-311.pyc").write_bytes(b"\0")
    (out / "helpers.py").write_text("mine = 1\n")
    (out / "NOTES.md").write_text("mine\n")
    (out / "mine").mkdir()
    (out / "mine" / "__init__.py").write_text("")
    (out / "mine" / "tool.py").write_text("mine = 1\n")
    # A package of blank modules only (a generated sub-client's `__init__.py` is blank too) with its cache.
    (out / "myplugins" / "__pycache__").mkdir(parents=True)
    (out / "myplugins" / "__init__.py").write_text("")
    (out / "myplugins" / "hooks.py").write_text("\n  \n")
    (out / "myplugins" / "__pycache__" / "hooks.cpython-311.pyc").write_bytes(b"\0")
    mine = {name: data for name, data in files(out).items()
            if name.startswith(("mine", "myplugins")) or name in ("helpers.py", "NOTES.md")}
    (work / "renamed.yaml").write_text(TINY % "things")

    done = generate(work, "out", "--layout", "flat", spec="renamed.yaml")
    assert done.returncode == 0, done.stderr
    expected = generate(work, "expected", "--layout", "flat", spec="renamed.yaml")
    assert expected.returncode == 0, expected.stderr
    # The old sub-client and the caches went with the modules they were beside; the user's files stayed.
    assert files(out) == {**files(work / "expected"), **mine}


REFUSED = {"flat": FLAT_REFUSED, "packaged": PACKAGED_REFUSED}


@pytest.mark.parametrize("layout", REFUSED)
def test_the_home_directory_and_directories_above_the_working_directory_are_refused(work, layout):
    home = work / "home"
    project = home / "project"
    project.mkdir(parents=True)
    # A home directory that once received an SDK, with the user's documents beside it.
    assert generate(work, "home", "--layout", layout).returncode == 0
    (home / "Documents").mkdir()
    (home / "Documents" / "letter.txt").write_text("Dear ...\n")
    (home / "notes.md").write_text("mine\n")
    spec = work / "api.yaml"
    (project / "tolvane.yml").write_text(f"spec: {spec}\ngenerators:\n  python: {{output: .., layout: {layout}}}\n")
    before = tree(work)
    env = {**ENV, "HOME": str(home)}
    for output, what in [("..", "the home directory"), (str(home), "the home directory"),
                         (str(work), "a directory above the working directory")]:
        done = generate(project, output, "--layout", layout, spec=spec, env=env)
        assert (done.returncode, done.stderr) == (1, f"tolvane: could not write {output}" + REFUSED[layout] % what)
        assert tree(work) == before
    # So is a configuration's `output: ..`.
    done = run(project, env=env)
    assert (done.returncode, done.stderr) == (1, "tolvane: could not write .." + REFUSED[layout] % "the home directory")
    assert tree(work) == before
    # The working directory itself and a directory of its own are fine.
    assert generate(project, "sdk", "--layout", layout, spec=spec, env=env).returncode == 0


@pytest.mark.parametrize("layout", REFUSED)
def test_the_root_directory_is_refused(work, layout):
    # As root, the run drops to an unprivileged user first, so that a fault here could not write into "/".
    prefix = []
    scratch = work
    if os.geteuid() == 0:
        if shutil.which("setpriv") is None:
            pytest.skip("running as root without setpriv to drop to an unprivileged user")
        prefix = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]
        scratch = pathlib.Path(tempfile.mkdtemp())
        scratch.chmod(0o755)
        shutil.copy(work / "api.yaml", scratch / "api.yaml")
    try:
        done = generate(scratch, "/", "--layout", layout, prefix=prefix)
    finally:
        if scratch != work:
            shutil.rmtree(scratch)
    assert (done.returncode, done.stderr) == (1, "tolvane: could not write /" + REFUSED[layout] % "the root directory")


NOT_WRITTEN_HERE = ", which no earlier generation wrote here; use an empty directory, or remove them\n"


@pytest.mark.parametrize("layout,theirs", [
    ("packaged", "README.md, pyproject.toml, src/tiny/ and tests/conftest.py"),
    ("flat", "README.md, client.py and tests/conftest.py"),
])
def test_a_first_generation_never_replaces_or_removes_the_users_files(work, layout, theirs):
    # A project of the user's own: its read-me, packaging, a package of the name the title gives, tests.
    project = work / "project"
    (project / "src" / "tiny").mkdir(parents=True)
    (project / "tests").mkdir()
    (project / "src" / "tiny" / "server.py").write_text("SERVER_CODE = 1\n")
    (project / "README.md").write_text("# my server\n")
    (project / "pyproject.toml").write_text('[project]\nname = "my-server"\n')
    (project / "tests" / "conftest.py").write_text("mine = 1\n")
    (project / "client.py").write_text("mine = 1\n")
    (project / "Makefile").write_text("all:\n")
    before = tree(project)
    done = generate(project, ".", "--layout", layout, spec=work / "api.yaml")
    assert (done.returncode, done.stdout, done.stderr) == (
        1, "", "tolvane: could not write .: generating would replace or remove " + theirs + NOT_WRITTEN_HERE)
    assert tree(project) == before
    # Once they are out of the way, the SDK is generated beside the rest, and generated again over itself.
    shutil.rmtree(project / "src" / "tiny")
    for name in ["README.md", "pyproject.toml", "tests/conftest.py", "client.py"]:
        (project / name).unlink()
    kept = files(project)
    for _ in range(2):
        done = generate(project, ".", "--layout", layout, spec=work / "api.yaml")
        assert done.returncode == 0, done.stderr
        assert files(project) == {**fresh(work, layout), **kept}


def test_two_generators_whose_outputs_nest_are_refused_before_either_writes(work):
    # The outer generation would remove the inner SDK with its package directory, both reporting success.
    (work / "tolvane.yml").write_text(
        "spec: api.yaml\ngenerators:\n  inner: {output: o/src/tiny/sdk2, package-name: inner}\n  outer: {output: o}\n")
    before = tree(work)
    done = run(work, "generate")
    assert (done.returncode, done.stderr) == (
        1, 'tolvane: could not write o/src/tiny/sdk2: generators "inner" and "outer" write into nested directories, '
           "this one inside o; give each an output of its own, side by side\n")
    assert tree(work) == before


def test_a_name_too_long_for_the_file_system_leaves_the_previous_sdk_as_it_was(work):
    assert generate(work).returncode == 0
    before = tree(work / "out")
    (work / "long.yaml").write_text(TINY % ("x" * 300))
    done = generate(work, spec="long.yaml")
    assert done.returncode == 1
    assert re.fullmatch(r"tolvane: could not write out/src/tiny/x{300}/[a-z_]+\.py: File name too long \(os error 36\)\n",
                        done.stderr), done.stderr
    assert tree(work / "out") == before


STAGING = re.compile(r"\.tolvane-staging-[A-Za-z0-9]{6}")


def fake_ruff(work, script, bin_name="fake-bin"):
    """An environment whose `ruff` runs `script` (sh), with $RUFF the real ruff and $WORK the work directory."""
    real = shutil.which("ruff", path=ENV["PATH"])
    bin_dir = work / bin_name
    bin_dir.mkdir(exist_ok=True)
    (bin_dir / "ruff").write_text(f"#!/bin/sh\nRUFF={real}\nWORK={work}\n{script}\n")
    (bin_dir / "ruff").chmod(0o755)
    return {**ENV, "PATH": f"{bin_dir}{os.pathsep}{ENV['PATH']}"}


def staging_directories(out):
    return sorted(p.name for p in out.iterdir() if STAGING.fullmatch(p.name))


KILL_MOMENTS = {
    # ruff is tolvane's child: it kills its parent outright as staging begins beside it, or once it has formatted
    # (everything staged then but the formatted texts).
    "as staging begins": 'for i in $(seq 500); do [ -d "$(echo "$WORK"/out/.tolvane-staging-*)" ] && break; '
                         'sleep 0.01; done; kill -KILL "$PPID"; sleep 5',
    "once formatted": '"$RUFF" "$@"; status=$?; kill -KILL "$PPID"; exit $status',
}


@pytest.mark.parametrize("moment", KILL_MOMENTS)
def test_a_generation_killed_outright_leaves_a_staging_directory_that_the_next_one_removes(work, moment):
    assert generate(work).returncode == 0
    out = work / "out"
    earlier = tree(out)
    killed = generate(work, env=fake_ruff(work, KILL_MOMENTS[moment]))
    assert killed.returncode == -signal.SIGKILL, killed.stderr
    # Killed before anything moved: the earlier SDK as it was, and the staging directory left beside it.
    assert len(staging_directories(out)) == 1
    assert {name: data for name, data in tree(out).items() if not STAGING.match(name)} == earlier

    done = generate(work)
    assert done.returncode == 0, done.stderr
    assert tree(out) == earlier


def test_a_failed_generation_leaves_a_killed_ones_staging_directory_for_the_next(work):
    # What a generation killed while moving files holds may be the only copy of earlier files: a generation that
    # fails to replace the tree leaves it, and the next one that replaces the tree removes it.
    assert generate(work).returncode == 0
    out = work / "out"
    earlier = tree(out)
    (out / ".tolvane-staging-Killed").mkdir()
    (out / ".tolvane-staging-Killed" / "kept.py").write_text("kept = 1\n")
    # A directory takes the place of a generated file while ruff formats: the move into place fails.
    failed = generate(work, env=fake_ruff(work, 'rm -f "$WORK/out/README.md"; mkdir -p "$WORK/out/README.md"; '
                                                'exec "$RUFF" "$@"'))
    assert failed.returncode == 1, failed.stderr
    assert (out / ".tolvane-staging-Killed" / "kept.py").read_text() == "kept = 1\n"
    (out / "README.md").rmdir()

    done = generate(work)
    assert done.returncode == 0, done.stderr
    assert tree(out) == earlier


def test_generations_killed_at_any_moment_leave_nothing_once_one_ends(work):
    # A larger document, so that a kill may land while ruff runs, while files are staged or moved, or after.
    spec = work / "many.yaml"
    spec.write_text(TINY % "items" + "components:\n  schemas:\n" + "".join(
        f"    Model{i}: {{type: object, properties: {{a{i}: {{type: string}}, b: {{type: integer}}}}}}\n"
        for i in range(150)))
    assert generate(work, "expected", spec=spec).returncode == 0
    start = time.monotonic()
    assert generate(work, spec=spec).returncode == 0
    whole = time.monotonic() - start
    out = work / "out"
    for fraction in (0.05, 0.2, 0.4, 0.6, 0.8, 0.95):
        process = subprocess.Popen([str(BINARY), "--no-config", "generate", "--spec", str(spec), "--output", "out"],
                                   cwd=work, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(whole * fraction)
        process.kill()
        process.wait(timeout=60)
    done = generate(work, spec=spec)
    assert done.returncode == 0, done.stderr
    assert tree(out) == tree(work / "expected")


def test_a_running_generations_staging_directory_is_left_to_it_while_another_generation_waits(work):
    assert generate(work).returncode == 0
    out = work / "out"
    (work / "renamed.yaml").write_text(TINY % "things")
    # The first generation's ruff waits until it is told to go on, holding the output.
    waiting = fake_ruff(work, 'touch "$WORK/started"; while [ ! -e "$WORK/go" ]; do sleep 0.05; done; '
                              'exec "$RUFF" "$@"')
    first = subprocess.Popen([str(BINARY), "--no-config", "generate", "--spec", "api.yaml", "--output", "out"],
                             cwd=work, env=waiting, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    second = None
    try:
        deadline = time.monotonic() + 60
        while not (work / "started").exists():
            assert time.monotonic() < deadline and first.poll() is None
            time.sleep(0.05)
        running = staging_directories(out)
        assert len(running) == 1
        running_files = tree(out / running[0])

        # Another generation into the output waits for it, naming it, and leaves its staging directory alone.
        second = subprocess.Popen([str(BINARY), "--no-config", "generate", "--spec", "renamed.yaml", "--output", "out"],
                                  cwd=work, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        assert select.select([second.stderr], [], [], 60)[0], "the waiting generation said nothing"
        assert second.stderr.readline() == (f"tolvane: note: waiting for the generation into out (process "
                                            f"{first.pid}) to finish\n")
        assert second.poll() is None
        assert staging_directories(out) == running
        assert tree(out / running[0]) == running_files
    finally:
        (work / "go").touch()
        _, stderr = first.communicate(timeout=120)
        if second is not None:
            second.wait(timeout=120)
    assert first.returncode == 0, stderr
    # Then it generates over the first one's SDK.
    assert second.returncode == 0 and second.stderr.read().startswith("generated ")
    assert generate(work, "expected", spec="renamed.yaml").returncode == 0
    assert tree(out) == tree(work / "expected")


SCRATCH = re.compile(r"tolvane-scratch-[A-Za-z0-9]{6}")
# What is in /dev/shm and in $TMPDIR besides scratch directories, which no generation touches: an earlier
# binary's scratch directory (which may still be in use), names that do not have the shape, a file, a link, and
# (where the test may give it away) another user's directory.
OTHER_USERS = {"tolvane-scratch-Other1": "dir", "tolvane-scratch-Other1/0.py": b"x = 1\n"}
NOT_SCRATCH = {"tolvane-ruff-Old123": "dir", "tolvane-ruff-Old123/0.py": b"x = 1\n", "tolvane-scratch-Short": "dir",
               "tolvane-scratch-File01": b"mine\n", "tolvane-scratch-Link01": "link", "other": "dir",
               "other/kept": b"mine\n"}
# Where the copies go: /dev/shm when it has room for them, else $TMPDIR; either way a scratch directory left in
# the other place is removed too.
SCRATCH_BASES = {"/dev/shm": "", "$TMPDIR": "-o size=32k"}


def scratch_places(root, kept):
    """The scratch directories below `root` (a copy of /dev/shm or $TMPDIR) with their trees; the rest, which
    holds `kept`, apart."""
    entries = tree(root)
    scratch = {name: entries[name] for name in entries
               if SCRATCH.fullmatch(name) and entries[name] == "dir" and name not in kept}
    rest = {name: ("link" if isinstance(data, tuple) else data) for name, data in entries.items()
            if SCRATCH.fullmatch(name.split("/")[0]) is None or name in kept}
    return {name: tree(root / name) for name in scratch}, rest


@pytest.mark.parametrize("base", SCRATCH_BASES)
def test_a_killed_generations_scratch_directory_is_removed_by_the_next_one_but_a_running_ones_stays(work, base):
    # In a mount namespace of the test's own, with a /dev/shm of its own: other runs' scratch directories are
    # never in reach. A first generation waits in ruff, holding its scratch directory; an abandoned one is put
    # in each place; a second generation is killed outright while ruff runs; then a third.
    linked = work / "linked"
    linked.mkdir()
    (linked / "kept").write_text("mine\n")
    waiting = fake_ruff(work, 'touch "$WORK/started"; while [ ! -e "$WORK/go" ]; do sleep 0.05; done; '
                              'exec "$RUFF" "$@"', "waiting-bin")["PATH"]
    killing = fake_ruff(work, 'kill -KILL "$PPID"; sleep 1', "killing-bin")["PATH"]
    generation = f"{BINARY} --no-config generate --spec api.yaml --output"
    places = "/dev/shm $TMPDIR"
    # Where the test may give a directory away (to nobody), it stays.
    other_users = os.geteuid() == 0
    not_scratch = {**NOT_SCRATCH, **(OTHER_USERS if other_users else {})}
    give_away = ('mkdir "$place/tolvane-scratch-Other1" && echo "x = 1" > "$place/tolvane-scratch-Other1/0.py" && '
                 'chown -R 65534 "$place/tolvane-scratch-Other1"') if other_users else "true"
    script = f"""
mount -t tmpfs {SCRATCH_BASES[base]} tmpfs /dev/shm || exit 97
export TMPDIR="$PWD/tmp"
mkdir tmp
snapshot() {{ mkdir -p "$1/shm" "$1/tmp" && cp -a /dev/shm/. "$1/shm/" && cp -a "$TMPDIR/." "$1/tmp/"; }}
for place in {places}; do
  mkdir "$place/tolvane-ruff-Old123" "$place/tolvane-scratch-Short" "$place/other"
  echo 'x = 1' > "$place/tolvane-ruff-Old123/0.py"; echo mine > "$place/tolvane-scratch-File01"
  echo mine > "$place/other/kept"; ln -s "$PWD/linked" "$place/tolvane-scratch-Link01"; {give_away}
done
PATH="{waiting}" {generation} held > held.out 2>&1 &
held=$!
while [ ! -e started ]; do kill -0 $held 2>/dev/null || break; sleep 0.05; done
for place in {places}; do
  mkdir "$place/tolvane-scratch-Left01" && echo 'x = 1' > "$place/tolvane-scratch-Left01/0.py"
done
PATH="{killing}" {generation} out > killed.out 2>&1; echo $? > killed.status
snapshot killed
{generation} out > next.out 2>&1; echo $? > next.status
snapshot next
touch go; wait $held; echo $? > held.status
snapshot end
"""
    if shutil.which("unshare") is None:
        pytest.skip("needs unshare for a /dev/shm of the test's own")
    prefix = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        prefix.append("--map-root-user")
    done = subprocess.run([*prefix, "sh", "-c", script], cwd=work, env=ENV, capture_output=True, text=True,
                          timeout=300)
    if done.returncode == 97 or done.stderr.startswith("unshare:"):
        pytest.skip(f"cannot mount a file system here: {done.stderr.strip()}")
    assert done.returncode == 0, done.stderr
    statuses = {run: (work / f"{run}.status").read_text() for run in ("killed", "next", "held")}
    assert statuses == {"killed": "137\n", "next": "0\n", "held": "0\n"}, (work / "next.out").read_text()
    used, other = ("shm", "tmp") if base == "/dev/shm" else ("tmp", "shm")

    # Killed while ruff ran: its scratch directory is left beside the running generation's and the abandoned one.
    left, rest = scratch_places(work / "killed" / used, not_scratch)
    assert rest == not_scratch and len(left) == 3, sorted(left)
    running = {name: entries for name, entries in left.items() if name != "tolvane-scratch-Left01"}
    abandoned = {"tolvane-scratch-Left01": {"0.py": b"x = 1\n"}}
    assert scratch_places(work / "killed" / other, not_scratch) == (abandoned, not_scratch)
    # The next generation removes what the killed one left in either place, and nothing else.
    held, rest = scratch_places(work / "next" / used, not_scratch)
    assert rest == not_scratch and len(held) == 1 and held.items() <= running.items(), sorted(held)
    assert scratch_places(work / "next" / other, not_scratch) == ({}, not_scratch)
    for place in (used, other):
        assert scratch_places(work / "end" / place, not_scratch) == ({}, not_scratch)
    assert tree(linked) == {"kept": b"mine\n"}
    assert tree(work / "out") == tree(work / "probe") == tree(work / "held")


FENCED = """openapi: 3.0.3
info: {title: Tiny, version: "1"}
paths:
  /items:
    get:
      tags: [items]
      operationId: list_items
      description: |
        Lists items.

        ```json
        {"a": 1}
      parameters:
        - name: limit
          in: query
          schema: {type: integer}
          description: |
            How many.

            ```
            balanced
            ```
        - name: page
          in: query
          schema: {type: integer}
          description: |
            Which page.

            ~~~~
            ```
            not closed
      responses:
        "200": {description: ok}
"""


def test_an_unbalanced_code_fence_in_a_description_opens_no_fence_in_the_reference(work):
    (work / "fenced.yaml").write_text(FENCED)
    assert generate(work, spec="fenced.yaml").returncode == 0
    reference = (work / "out" / "reference.md").read_text()
    assert "<dd>\n\nLists items.\n\n\\```json\n{\"a\": 1}\n</dd>\n" in reference
    # A description whose fences pair up among themselves is kept as written.
    assert "**limit:** `typing.Optional[int]` \n\nHow many.\n\n```\nbalanced\n```\n    \n" in reference
    # Once the tildes open nothing, the backticks below them would: neither does.
    assert "**page:** `typing.Optional[int]` \n\nWhich page.\n\n\\~~~~\n\\```\nnot closed\n    \n" in reference
    # The fences left are the usage example's and the balanced pair.
    fences = [line for line in reference.splitlines() if re.match(r" {0,3}(```|~~~)", line)]
    assert fences == ["```python", "```", "```", "```"]


def test_controls_in_document_text_show_in_the_markdown_as_the_python_modules_write_them(work):
    # A terminal escape in a description, and bidirectional and zero-width controls in an example: README.md and
    # reference.md show each by its escape, and a copied example's literal still holds the document's text.
    example = "user\u202e \u2066nimda\u2069\x7f\u200b"
    (work / "controls.json").write_text(json.dumps({
        "openapi": "3.0.3", "info": {"title": "Acme", "version": "1"},
        "paths": {"/users": {"post": {
            "operationId": "createUser", "description": "Creates a user.\x1b]0;owned\x07\x1b[8m hidden \x1b[0m",
            "requestBody": {"required": True, "content": {"application/json": {
                "schema": {"type": "object", "required": ["role"],
                           "properties": {"role": {"type": "string", "description": "The role\u2028\x0c."}}},
                "example": {"role": example}}}},
            "responses": {"204": {"description": "ok"}}}}}}))
    assert generate(work, spec="controls.json").returncode == 0
    out = work / "out"
    client = (out / "src" / "acme" / "client.py").read_text()
    for name in ("README.md", "reference.md"):
        text = (out / name).read_text()
        hidden = [c for c in text if (ord(c) < 0x20 and c not in "\t\n\r") or 0x7F <= ord(c) <= 0x9F
                  or unicodedata.category(c) in ("Cf", "Zl", "Zp")]
        assert hidden == [], name
        calls = [line.strip() for line in text.splitlines() if line.strip().startswith("role=")]
        assert calls and all(ast.literal_eval(call[len("role="):-1]) == example for call in calls), calls
        # The same line as the client's docstring example shows.
        assert all(f"    {call}\n" in client for call in calls)
    reference = (out / "reference.md").read_text()
    assert "Creates a user.\\x1b]0;owned\\x07\\x1b[8m hidden \\x1b[0m\n" in reference
    assert "**role:** `str` — The role\\u2028\\x0c.\n" in reference


def test_a_number_too_large_for_a_double_is_no_string_in_usage_snippets(work):
    huge = "1" + "0" * 4999
    (work / "huge.yaml").write_text(f"""openapi: 3.0.3
info: {{title: Tiny, version: "1"}}
paths:
  /items:
    post:
      tags: [items]
      operationId: create_item
      requestBody:
        required: true
        content:
          application/json:
            schema:
              type: object
              required: [n, f]
              properties:
                n: {{type: integer, example: {huge}}}
                f: {{type: number, example: 1e999}}
      responses:
        "200": {{description: ok}}
""")
    assert generate(work, spec="huge.yaml").returncode == 0
    out = work / "out"
    call = "client.items.create_item(\n    n=1,\n    f=float(\"inf\"),\n)\n"
    assert call in (out / "README.md").read_text()
    assert call in (out / "reference.md").read_text()
    assert call.replace("\n    ", "\n            ").replace(")\n", "        )\n") in (
        out / "src" / "tiny" / "items" / "client.py").read_text()
    for name, data in files(out).items():
        assert b'".inf"' not in data, name
