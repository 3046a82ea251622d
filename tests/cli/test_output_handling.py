"""What `tolvane generate` does to its output directory, through the binary: the status line, generating again over
an SDK (what is cleared by layout, what stays), and failing cleanly on a read-only directory and on a full disk."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
EXAMPLE = ROOT / "examples" / "petstore.yaml"
ENV = {**os.environ, "PATH": f"{ROOT / '.venv' / 'bin'}{os.pathsep}{os.environ.get('PATH', '')}"}


def run(cwd, *args, prefix=()):
    return subprocess.run([*prefix, str(BINARY), *args], cwd=cwd, env=ENV, capture_output=True, text=True,
                          timeout=300)


def generate(cwd, spec="api.yaml", output="out", *extra, prefix=()):
    return run(cwd, "--no-config", "generate", "--spec", spec, "--output", output, *extra, prefix=prefix)


def tree(root):
    """Every file below the root with its bytes, by "/"-separated relative path."""
    return {p.relative_to(root).as_posix(): p.read_bytes() for p in sorted(root.rglob("*")) if p.is_file()}


def package_of(out):
    (package,) = [p.name for p in (out / "src").iterdir()]
    return package


@pytest.fixture(scope="module")
def generation_built(tmp_path_factory):
    """Whether the bundled example generates at all; while a stage is not built these tests have nothing to run."""
    scratch = tmp_path_factory.mktemp("probe")
    done = generate(scratch, str(EXAMPLE), "out")
    if done.returncode != 0 and "not built yet" in done.stderr:
        pytest.skip(f"generation is not built yet: {done.stderr.strip()}")
    return True


@pytest.fixture
def work(tmp_path, generation_built):
    shutil.copy(EXAMPLE, tmp_path / "api.yaml")
    return tmp_path


def test_the_status_line_counts_the_files_written_and_shows_the_output_as_given(work):
    done = generate(work, "api.yaml", "./out/")
    assert done.returncode == 0, done.stderr
    assert done.stdout == ""
    files = tree(work / "out")
    assert done.stderr == f"generated {len(files)} files into ./out/\n"
    assert {"pyproject.toml", "README.md", ".vorn/metadata.json"} <= set(files)


def test_generating_again_over_a_packaged_sdk_replaces_only_what_the_layout_owns(work):
    assert generate(work).returncode == 0
    out = work / "out"
    first = tree(out)
    package = package_of(out)
    (out / "src" / package / "stale.py").write_text("old module\n")
    (out / "src" / package / "types" / "gone").mkdir()
    (out / "README.md").write_text("edited\n")
    (out / "NOTES.md").write_text("mine\n")
    (out / "src" / "other").mkdir()
    (out / "src" / "other" / "x.py").write_text("mine\n")
    # The document itself inside the package directory is never removed with it.
    spec = out / "src" / package / "spec" / "api.yaml"
    spec.parent.mkdir()
    shutil.copy(work / "api.yaml", spec)

    done = generate(work, spec.relative_to(work).as_posix())
    assert done.returncode == 0, done.stderr
    assert done.stderr == f"generated {len(first)} files into out\n"
    after = tree(out)
    kept = {"NOTES.md": b"mine\n", "src/other/x.py": b"mine\n",
            f"src/{package}/spec/api.yaml": EXAMPLE.read_bytes()}
    assert after == {**first, **kept}


def test_generating_again_over_a_flat_sdk_keeps_dot_files_the_document_and_the_configuration(work):
    out = work / "out"
    out.mkdir()
    shutil.move(work / "api.yaml", out / "api.yaml")
    (out / "tolvane.yml").write_text("spec: out/api.yaml\noutput: out\nlayout: flat\n")
    config = ["--config", "out/tolvane.yml", "generate"]
    done = run(work, *config)
    assert done.returncode == 0, done.stderr
    first = tree(out)
    (out / "stale.py").write_text("old\n")
    (out / "old_package").mkdir()
    (out / "old_package" / "x.py").write_text("old\n")
    (out / ".gitignore").write_text("*.pyc\n")

    done = run(work, *config)
    assert done.returncode == 0, done.stderr
    assert done.stderr == f"generated {len(first) - 2} files into out\n"
    assert tree(out) == {**first, ".gitignore": b"*.pyc\n"}


def test_without_the_marker_a_flat_output_directory_is_not_cleared(work):
    out = work / "out"
    out.mkdir()
    (out / "unrelated.txt").write_text("someone else's\n")
    done = generate(work, "api.yaml", "out", "--layout", "flat")
    assert done.returncode == 0, done.stderr
    assert (out / "unrelated.txt").read_text() == "someone else's\n"


def failure(done):
    """A failed generation: status 1, one error line, and no status line claiming success."""
    assert done.returncode == 1, done.stderr
    assert done.stdout == ""
    assert "generated" not in done.stderr
    assert done.stderr.startswith("tolvane: could not write ") and done.stderr.count("\n") == 1, done.stderr
    return done.stderr


def test_a_read_only_output_directory_fails_cleanly(work):
    out = work / "out"
    out.mkdir()
    out.chmod(0o555)
    # Root writes past permission bits; without CAP_DAC_OVERRIDE the bits bind it as any other owner.
    prefix = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search", "--"] if os.geteuid() == 0 else []
    if prefix and shutil.which("setpriv") is None:
        pytest.skip("running as root without setpriv to drop the permission override")
    try:
        message = failure(generate(work, prefix=prefix))
    finally:
        out.chmod(0o755)
    assert message.startswith("tolvane: could not write out/") and message.endswith(
        ": Permission denied (os error 13)\n"), message
    assert list(out.iterdir()) == []


@pytest.mark.skipif(not os.path.exists("/dev/full"), reason="needs /dev/full")
def test_a_full_disk_fails_cleanly(work):
    # A file that generation writes, but that clearing leaves in place, stands for a full disk: writes to
    # /dev/full fail with ENOSPC.
    assert generate(work).returncode == 0
    out = work / "out"
    (out / "pyproject.toml").unlink()
    (out / "pyproject.toml").symlink_to("/dev/full")
    message = failure(generate(work))
    assert message == "tolvane: could not write out/pyproject.toml: No space left on device (os error 28)\n"
