"""The output is one whole SDK whatever happens to the generations writing it, through the binary: a generation
killed at each step of moving its tree into place is finished or undone by the next run, generations started
together into one output are taken one at a time (test_output_safety.py shows one waiting for the other), and a
regeneration keeps (and names) the user's files in the package directory."""

import os
import pathlib
import re
import shutil
import signal
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
ENV = {**os.environ, "PATH": f"{ROOT / '.venv' / 'bin'}{os.pathsep}{os.environ.get('PATH', '')}"}
KILL_AT_STEP = "TOLVANE_TEST_HOOK_KILL_AT_MOVE_STEP"
LEFT = re.compile(r"\.tolvane-(staging|kept)-")

DOC = """openapi: 3.0.3
info: {title: Acme, version: '1'}
paths:
  /%(tag)s:
    get:
      operationId: list_%(tag)s
      tags: [%(tag)s]
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/%(model)s'}}}}
components: {schemas: {%(model)s: {type: object, properties: {name: {type: string}}}}}
"""
# What the user adds to the package directory of an SDK generated from a.yaml: a module and notes of their own, a
# file in a sub-client package that b.yaml no longer has, and Python's cache beside generated modules.
USERS = {"src/acme/helpers.py": b"def helper():\n    return 1\n", "src/acme/NOTES.md": b"mine\n",
         "src/acme/pets/extra.py": b"extra = 1\n"}
CACHE = "src/acme/types/__pycache__/pet.cpython-311.pyc"


def generate(cwd, spec, output="out", *extra, env=None):
    return subprocess.run([str(BINARY), "--no-config", "generate", "--spec", spec, "--output", output, *extra],
                          cwd=cwd, env=env or ENV, capture_output=True, text=True, timeout=300)


def start(cwd, spec, output="out", env=None):
    return subprocess.Popen([str(BINARY), "--no-config", "generate", "--spec", spec, "--output", output],
                            cwd=cwd, env=env or ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def files(root):
    """Every file and link below the root with its bytes (a link: its target), staging directories aside."""
    entries = {}
    for path in sorted(root.rglob("*")) if root.exists() else []:
        relative = path.relative_to(root).as_posix()
        if LEFT.match(relative):
            continue
        if path.is_symlink():
            entries[relative] = os.readlink(path)
        elif path.is_file():
            entries[relative] = path.read_bytes()
    return entries


def left_behind(root):
    return sorted(p.name for p in root.iterdir() if LEFT.match(p.name)) if root.exists() else []


@pytest.fixture
def work(tmp_path):
    (tmp_path / "a.yaml").write_text(DOC % {"tag": "pets", "model": "Pet"})
    (tmp_path / "b.yaml").write_text(DOC % {"tag": "animals", "model": "Animal"})
    (tmp_path / "broken.yaml").write_text("openapi: 3.0.3\ninfo: {title: Acme}\npaths: 5\n")
    for layout in ("packaged", "flat"):
        for name in ("a", "b"):
            done = generate(tmp_path, f"{name}.yaml", f"fresh-{name}-{layout}", "--layout", layout)
            assert done.returncode == 0, done.stderr
    return tmp_path


def with_users_files(out):
    for name, data in USERS.items():
        (out / name).write_bytes(data)
    (out / CACHE).parent.mkdir()
    (out / CACHE).write_bytes(b"\0")


# Each: the layout, and how the output is before the generation from b.yaml that is killed.
SCENARIOS = {
    "first generation": ("packaged", None),
    "regeneration": ("packaged", lambda work, out: shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)),
    "regeneration beside the user's files": (
        "packaged",
        lambda work, out: (shutil.copytree(work / "fresh-a-packaged", out, symlinks=True), with_users_files(out))),
    "flat regeneration": ("flat", lambda work, out: shutil.copytree(work / "fresh-a-flat", out, symlinks=True)),
}


@pytest.mark.parametrize("scenario", SCENARIOS)
def test_a_generation_killed_at_any_step_of_its_move_into_place_is_finished_or_undone_by_the_next_run(work,
                                                                                                      scenario):
    layout, prepare = SCENARIOS[scenario]
    out = work / "out"
    undone_steps = finished_steps = 0
    for step in range(100):
        shutil.rmtree(out, ignore_errors=True)
        if prepare:
            prepare(work, out)
        earlier = files(out)
        killed = generate(work, "b.yaml", "out", "--layout", layout, env={**ENV, KILL_AT_STEP: str(step)})
        later = files(out)
        if killed.returncode == 0:
            break
        assert killed.returncode == -signal.SIGKILL, killed.stderr
        new = {**files(work / f"fresh-b-{layout}"), **{name: earlier[name] for name in USERS if name in earlier}}

        # The next run, even one that fails on its document, finds the tree as the kill left it and makes it whole.
        settled = generate(work, "broken.yaml", "out", "--layout", layout)
        assert settled.returncode == 1
        lines = settled.stderr.splitlines()
        assert lines[-1].startswith("tolvane: could not parse OpenAPI document broken.yaml")
        if files(out) == new:
            finished_steps += 1
            assert lines[:-1] == ["tolvane: warning: a generation into out was killed once its files were in place; "
                                  "the SDK it wrote is whole and stays"]
        else:
            undone_steps += 1
            assert files(out) == earlier, f"step {step}: neither the earlier tree nor the new one"
            if step == 0:
                assert later == earlier and lines[:-1] == []
            else:
                assert len(lines) == 2 and re.fullmatch(
                    r"tolvane: warning: a generation into out was killed while it moved its files into place "
                    rf"\({step} of \d+ moves made\); they are undone and the SDK it was replacing is back", lines[0])

        # A generation that succeeds then leaves the new tree and nothing of the killed one's.
        done = generate(work, "b.yaml", "out", "--layout", layout)
        assert done.returncode == 0, done.stderr
        assert files(out) == new
        assert left_behind(out) == []
    else:
        pytest.fail("the generation was killed at every step")
    assert undone_steps >= 2 and finished_steps == 1, (undone_steps, finished_steps)


@pytest.mark.parametrize("earlier", [None, "a"], ids=["first generations", "regenerations"])
def test_generations_started_together_into_one_output_leave_one_whole_sdk(work, earlier):
    sdks = [files(work / "fresh-a-packaged"), files(work / "fresh-b-packaged")]
    out = work / "out"
    for _ in range(4):
        shutil.rmtree(out, ignore_errors=True)
        if earlier:
            shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)
        runs = [start(work, "a.yaml"), start(work, "b.yaml")]
        outcomes = [(run.wait(timeout=300), run.stderr.read()) for run in runs]
        for returncode, stderr in outcomes:
            assert returncode == 0, stderr
        assert files(out) in sdks
        assert left_behind(out) == []


def test_a_regeneration_keeps_and_names_the_users_files_in_the_package_and_replaces_the_rest(work):
    out = work / "out"
    shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)
    with_users_files(out)
    # A module an earlier generation wrote and the new one does not: it goes.
    (out / "src/acme/types/old_model.py").write_bytes(
        b"# This file was auto-generated by tolvane from an OpenAPI document.\n\nx = 1\n")

    done = generate(work, "b.yaml")
    assert done.returncode == 0, done.stderr
    expected = files(work / "fresh-b-packaged")
    assert done.stderr == ("tolvane: warning: src/acme: kept 3 files that no earlier generation wrote: "
                           "src/acme/NOTES.md, src/acme/helpers.py and src/acme/pets/extra.py\n"
                           f"generated {len(expected)} files into out\n")
    # The earlier SDK's sub-client, model and cache are gone; the user's files are as they were.
    assert files(out) == {**expected, **USERS}
    assert sorted(p.name for p in (out / "src/acme/pets").iterdir()) == ["extra.py"]

    # Without the user's files, a regeneration says nothing more than before.
    for name in USERS:
        (out / name).unlink()
    (out / "src/acme/pets").rmdir()
    again = generate(work, "a.yaml")
    assert again.returncode == 0, again.stderr
    assert again.stderr == f"generated {len(files(work / 'fresh-a-packaged'))} files into out\n"
    assert files(out) == files(work / "fresh-a-packaged")


def strip_header(out, name):
    path = out / name
    path.write_bytes(path.read_bytes().split(b"\n", 1)[1])


# Each: the layout, what the user does to an SDK generated from a.yaml, and what the generation from b.yaml names in
# its way.
IN_THE_WAY = {
    "a module of the user's named like a new model": (
        "packaged",
        lambda out: (out / "src/acme/types/animal.py").write_bytes(b"def to_cents(x):\n    return round(x * 100)\n"),
        "src/acme/types/animal.py"),
    "a directory of the user's at a generated module's place": (
        "packaged",
        lambda out: ((out / "src/acme/client.py").unlink(), (out / "src/acme/client.py").mkdir(),
                     (out / "src/acme/client.py/notes.md").write_bytes(b"mine\n")),
        "src/acme/client.py/"),
    "a generated module whose header the user removed": (
        "packaged", lambda out: strip_header(out, "src/acme/client.py"), "src/acme/client.py"),
    "a flat SDK's module of the user's named like a new model": (
        "flat", lambda out: (out / "types/animal.py").write_bytes(b"mine = 1\n"), "types/animal.py"),
}


@pytest.mark.parametrize("case", IN_THE_WAY)
def test_a_regeneration_never_replaces_what_no_earlier_generation_wrote_at_a_generated_files_place(work, case):
    layout, change, named = IN_THE_WAY[case]
    out = work / "out"
    shutil.copytree(work / f"fresh-a-{layout}", out, symlinks=True)
    change(out)
    before = files(out)
    done = generate(work, "b.yaml", "out", "--layout", layout)
    assert (done.returncode, done.stderr) == (
        1, f"tolvane: could not write out: generating would replace {named}, which no earlier generation wrote, with a "
           "generated file; nothing changed: move it away (or rename it) and generate again\n")
    assert files(out) == before
    assert left_behind(out) == []


def test_a_regeneration_replaces_what_an_earlier_generation_wrote_without_the_header(work):
    # The runtime modules of another version, the version module, `py.typed` and blank modules carry no header:
    # at the places where the generation writes them again they are an earlier generation's.
    out = work / "out"
    shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)
    for name in ("src/acme/core/http_client.py", "src/acme/version.py", "src/acme/py.typed"):
        (out / name).write_bytes((out / name).read_bytes() + b"# from another version\n")
    (out / "src/acme/client.py").write_bytes(b"\n")
    done = generate(work, "b.yaml")
    assert done.returncode == 0, done.stderr
    assert files(out) == files(work / "fresh-b-packaged")


def ruff_that_first_runs(work, script):
    """An environment whose `ruff` runs `script` (sh, in the work directory) before the real ruff: it acts while
    the generation runs, once the output is sorted and before the SDK is moved into place."""
    real = shutil.which("ruff", path=ENV["PATH"])
    bin_dir = work / "saving-bin"
    bin_dir.mkdir(exist_ok=True)
    (bin_dir / "ruff").write_text(f"#!/bin/sh\n[ -n \"$NESTED\" ] || (cd {work} && {script})\nexec {real} \"$@\"\n")
    (bin_dir / "ruff").chmod(0o755)
    return {**ENV, "PATH": f"{bin_dir}{os.pathsep}{ENV['PATH']}"}


HELPER = b"# my own helper\n"
# Each: what is saved into the package while the regeneration from b.yaml runs, and the files it saves.
SAVED_MEANWHILE = {
    "a module of the user's": ("printf '# my own helper\\n' > out/src/acme/my_helpers.py",
                               lambda work: {"src/acme/my_helpers.py": HELPER}),
    "an SDK generated into a directory inside it": (
        f"NESTED=1 {BINARY} --no-config generate --spec a.yaml --output out/src/acme/inner >/dev/null 2>&1",
        lambda work: {f"src/acme/inner/{name}": data for name, data in files(work / "fresh-a-packaged").items()}),
}


@pytest.mark.parametrize("case", SAVED_MEANWHILE)
def test_what_is_saved_into_the_package_while_a_regeneration_runs_is_kept_and_named(work, case):
    script, saved = SAVED_MEANWHILE[case]
    out = work / "out"
    shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)
    done = generate(work, "b.yaml", env=ruff_that_first_runs(work, script))
    expected = files(work / "fresh-b-packaged")
    named = "src/acme/my_helpers.py" if "module" in case else "src/acme/inner"
    assert (done.returncode, done.stderr) == (
        0, f"tolvane: warning: src/acme: kept 1 file that no earlier generation wrote: {named}\n"
           f"generated {len(expected)} files into out\n")
    assert files(out) == {**expected, **saved(work)}
    assert left_behind(out) == []


def test_a_module_saved_meanwhile_where_the_new_sdk_writes_one_stops_the_regeneration(work):
    out = work / "out"
    shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)
    before = files(out)
    env = ruff_that_first_runs(work, "printf '# my own helper\\n' > out/src/acme/types/animal.py")
    done = generate(work, "b.yaml", env=env)
    assert (done.returncode, done.stderr) == (
        1, "tolvane: could not write out: src/acme/types/animal.py was saved while generating, where the new SDK "
           "writes a file; nothing changed: move it away (or rename it) and generate again\n")
    assert files(out) == {**before, "src/acme/types/animal.py": HELPER}
    assert left_behind(out) == []


def test_a_module_saved_meanwhile_survives_a_kill_at_any_step_of_the_move_into_place(work):
    out = work / "out"
    env = ruff_that_first_runs(work, "printf '# my own helper\\n' > out/src/acme/my_helpers.py")
    for step in range(1, 100):
        shutil.rmtree(out, ignore_errors=True)
        shutil.copytree(work / "fresh-a-packaged", out, symlinks=True)
        killed = generate(work, "b.yaml", env={**env, KILL_AT_STEP: str(step)})
        if killed.returncode == 0:
            break
        settled = generate(work, "broken.yaml")
        # Undone or finished, the module is where it was saved.
        assert (out / "src/acme/my_helpers.py").read_bytes() == HELPER, (step, settled.stderr)
        last_notice = settled.stderr.splitlines()[0]
    else:
        pytest.fail("the generation was killed at every step")
    assert last_notice == ("tolvane: warning: a generation into out was killed once its files were in place; the SDK "
                           "it wrote is whole and stays, with what was saved into the earlier one meanwhile: "
                           "src/acme/my_helpers.py")
    assert files(out) == {**files(work / "fresh-b-packaged"), "src/acme/my_helpers.py": HELPER}
