"""Hostile inputs against the real binary: bounded time and memory, curl called safely, no child left behind
after a signal, and no control byte from a document, a configuration or the environment on the terminal."""

import functools
import http.server
import os
import pathlib
import resource
import signal
import subprocess
import sys
import threading
import time

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
DUMP_DOCUMENT = BINARY.parent / "dump-document"
HEAD = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
ADDRESS_SPACE = 2 << 30


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


def child_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_bounded(args, cwd, seconds=5.0, env=None, cpu_seconds=None):
    """Runs the program within 2 GiB of address space and `seconds` of wall time (and `cpu_seconds` of processor
    time, which a busy machine does not stretch); returns (completed process, seconds taken)."""
    start = time.monotonic()
    cpu_start = child_cpu_seconds()
    done = subprocess.run(args, cwd=cwd, capture_output=True, timeout=seconds * 4, preexec_fn=limit_address_space,
                          env=env)
    taken = time.monotonic() - start
    cpu = child_cpu_seconds() - cpu_start
    assert taken < seconds, f"took {taken:.2f} s: {done.stderr[-400:]!r}"
    if cpu_seconds is not None:
        assert cpu < cpu_seconds, f"took {cpu:.2f} s of processor time"
    assert done.returncode in (0, 1), f"status {done.returncode}: {done.stderr[-400:]!r}"
    return done, taken


def generate(spec):
    return [str(BINARY), "--no-config", "generate", "--spec", spec, "--output", "out"]


MIB_SCALAR = "x" * (1 << 20)
TEN_THOUSAND_ALIASES = "[" + ", ".join(["*a"] * 10_000) + "]"


class TestAliasedText:
    """One 1 MiB scalar aliased 10,000 times, through every reader that composes YAML."""

    ALIAS_ERROR = b"alias expansion limit exceeded: aliases bring in more than 67108864 bytes of scalar text"

    def test_main_document(self, tmp_path):
        (tmp_path / "api.yaml").write_text(HEAD + f"x-big: &a {MIB_SCALAR}\nx-uses: {TEN_THOUSAND_ALIASES}\n")
        done, _ = run_bounded(generate("api.yaml"), tmp_path)
        assert done.returncode == 1
        assert self.ALIAS_ERROR in done.stderr

    def test_aliased_key(self, tmp_path):
        # The same long key in many mappings: no copy and no hashing of 1 MiB per use.
        entries = "\n".join(f"  m{i}: {{*a : 1}}" for i in range(10_000))
        (tmp_path / "api.yaml").write_text(HEAD + f"x-key: &a {MIB_SCALAR}\nx-maps:\n{entries}\n")
        done, _ = run_bounded(generate("api.yaml"), tmp_path)
        assert done.returncode == 1
        assert self.ALIAS_ERROR in done.stderr

    def test_referenced_file(self, tmp_path):
        (tmp_path / "big.yaml").write_text(f"X: {{description: &a {MIB_SCALAR}}}\nuses: {TEN_THOUSAND_ALIASES}\n")
        (tmp_path / "api.yaml").write_text(HEAD + "components: {schemas: {S: {$ref: 'big.yaml#/X'}}}\n")
        done, _ = run_bounded(generate("api.yaml"), tmp_path)
        assert done.returncode == 1
        assert b"could not resolve remote $ref `big.yaml#/X`" in done.stderr
        assert self.ALIAS_ERROR in done.stderr

    def test_json_document_read_again_as_yaml(self, tmp_path):
        # A number too large for the JSON reader sends the text to the YAML reader, and to the fallback.
        (tmp_path / "api.json").write_text(
            '{"openapi": "3.0.0", "x-tolvane-sdk-variables": {"n": 1e400}, "x": &a "' + MIB_SCALAR + '", "y": ' +
            TEN_THOUSAND_ALIASES + "}")
        done, _ = run_bounded(generate("api.json"), tmp_path)
        assert done.returncode == 1
        assert b"number out of range" in done.stderr

    def test_configuration(self, tmp_path):
        (tmp_path / "tolvane.yml").write_text(f"spec: &a {MIB_SCALAR}\naudiences: {TEN_THOUSAND_ALIASES}\n")
        done, _ = run_bounded([str(BINARY), "config"], tmp_path)
        assert done.returncode == 1
        assert self.ALIAS_ERROR in done.stderr


def test_one_file_under_many_spellings_is_read_once(tmp_path):
    padding = "".join(f"  k{i}: {{type: string, description: {'d' * 60}}}\n" for i in range(36_000))
    (tmp_path / "big.yaml").write_text("X: {type: string}\npad:\n" + padding)
    assert (tmp_path / "big.yaml").stat().st_size > 3_000_000
    refs = "".join(f"    S{i}: {{$ref: '{'./' * (i + 1)}big.yaml#/X'}}\n" for i in range(20))
    (tmp_path / "api.yaml").write_text(HEAD + "components:\n  schemas:\n" + refs)
    start = time.monotonic()
    done = subprocess.run([str(DUMP_DOCUMENT), "api.yaml"], cwd=tmp_path, capture_output=True, timeout=20,
                          preexec_fn=limit_address_space)
    taken = time.monotonic() - start
    assert done.returncode == 0, done.stderr
    assert taken < 5.0, f"took {taken:.2f} s"
    for i in range(20):
        assert f'"S{i}"'.encode() in done.stdout


def test_files_that_refs_read_outside_the_documents_directory_are_named(tmp_path):
    # Every file a document names is read, as the format allows; those outside its directory (links resolved) are
    # named in one warning before the status line, and a document that stays inside says nothing more.
    api = tmp_path / "project" / "api"
    (api / "schemas").mkdir(parents=True)
    for name in ("project/api/schemas/in.json", "project/api/schemas/in2.json", "project/shared.json",
                 "secret.json", "abs.json"):
        (tmp_path / name).write_text('{"type": "string"}')
    (api / "linked.json").symlink_to("../../secret.json")
    # A ".." after a link climbs from where the link leads, not from the document's directory: `hop/../beyond.json`
    # is victim/beyond.json, though a beyond.json lies beside the document too.
    (tmp_path / "victim" / "sub").mkdir(parents=True)
    for name in ("victim/beyond.json", "project/api/beyond.json"):
        (tmp_path / name).write_text('{"type": "string"}')
    (api / "hop").symlink_to(tmp_path / "victim" / "sub")
    inside = {"In": "schemas/in.json", "In2": "./../api/schemas/in2.json"}
    outside = {"Shared": "../shared.json", "Abs": str(tmp_path / "abs.json"), "Linked": "linked.json",
               "Beyond": "hop/../beyond.json"}

    def document(refs):
        return HEAD + "paths: {}\ncomponents:\n  schemas:\n    T:\n      type: object\n      properties:\n" + "".join(
            f"        {name.lower()}: {{$ref: '{ref}'}}\n" for name, ref in refs.items())

    env = {**os.environ, "PATH": f"{ROOT / '.venv' / 'bin'}{os.pathsep}{os.environ.get('PATH', '')}"}
    beyond = os.path.realpath(tmp_path / "victim" / "beyond.json")
    for refs, named in ((inside, []), ({**inside, **outside}, ["project/shared.json", str(tmp_path / "abs.json"),
                                                               "project/api/linked.json", beyond])):
        (api / "doc.yaml").write_text(document(refs))
        done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", "project/api/doc.yaml", "--output",
                               "out"], cwd=tmp_path, env=env, capture_output=True, text=True, timeout=120)
        assert done.returncode == 0, done.stderr
        lines = done.stderr.splitlines()
        assert lines[-1].startswith("generated ")
        if not named:
            assert lines == lines[-1:]
            continue
        assert lines[:-1] == ["tolvane: warning: project/api/doc.yaml: its $refs read 4 files outside the document's "
                              f"directory: {named[0]}, {named[1]}, {named[2]} and {named[3]}"]


def test_forty_thousand_parameters_generate_in_linear_time(tmp_path):
    parameters = "".join(f"        - {{name: p{i}, in: query, schema: {{type: string}}}}\n" for i in range(40_000))
    (tmp_path / "api.yaml").write_text(
        HEAD + "paths:\n  /x:\n    parameters: [{name: p0, in: query}]\n    get:\n"
        "      responses: {'200': {description: ok}}\n      parameters:\n" + parameters)
    # The whole generation, formatting of the 40,000-parameter method included, takes about 2 s of processor time
    # (5 s on a busy machine of two cores); a check or a writer that compares every parameter with every other one
    # takes many times that.
    done, taken = run_bounded(generate("api.yaml"), tmp_path, seconds=30.0, cpu_seconds=12.0)
    assert b"parameter" not in done.stderr, done.stderr
    done = subprocess.run([str(DUMP_DOCUMENT), "--compact", "api.yaml"], cwd=tmp_path, capture_output=True,
                          timeout=120)
    assert done.returncode == 0, done.stderr
    # The path-level p0 is replaced by the operation's own, in its place.
    assert done.stdout.count(b'"name": "p0"') == 1
    assert done.stdout.index(b'"name": "p0"') < done.stdout.index(b'"name": "p1"')


def test_running_out_of_memory_is_a_clean_error(tmp_path):
    # Nested inline schemas need far more memory than their text; under a small limit the run fails cleanly.
    schema = "{type: object, properties: {a: {type: string}, b: {type: integer}, c: {type: array, items: {type: string}}}}"
    entries = "".join(f"    S{i}: {schema}\n" for i in range(120_000))
    (tmp_path / "api.yaml").write_text(HEAD + "components:\n  schemas:\n" + entries)

    def small_limit():
        limit = 256 << 20
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    done = subprocess.run(generate("api.yaml"), cwd=tmp_path, capture_output=True, timeout=60, preexec_fn=small_limit)
    assert done.returncode == 1, done.stderr[-400:]
    assert done.stderr.endswith(
        b"tolvane: out of memory; free memory or raise the process's memory limit, then retry\n"), done.stderr[-400:]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requests = []

    def log_message(self, *args):
        pass

    def do_GET(self):
        QuietHandler.requests.append(self.path)
        super().do_GET()


@pytest.fixture
def server(tmp_path):
    served = tmp_path / "served"
    served.mkdir()
    QuietHandler.requests = []
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                            functools.partial(QuietHandler, directory=str(served)))
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield served, httpd.server_address[1]
    httpd.shutdown()


def test_curl_takes_the_url_literally_and_ignores_the_users_curlrc(tmp_path, server):
    served, port = server
    (served / "a.yaml").write_text("X: {type: string, description: from-a}\n")
    (served / "b.yaml").write_text("X: {type: string, description: from-b}\n")
    (served / "{a,b}.yaml").write_text("X: {type: string, description: literal}\n")
    home = tmp_path / "home"
    home.mkdir()
    (home / ".curlrc").write_text(f"output = {tmp_path / 'stolen'}\n")
    (tmp_path / "api.yaml").write_text(
        HEAD + f"components: {{schemas: {{S: {{$ref: 'http://127.0.0.1:{port}/{{a,b}}.yaml#/X'}}}}}}\n")
    env = dict(os.environ, HOME=str(home))
    done = subprocess.run([str(DUMP_DOCUMENT), "api.yaml"], cwd=tmp_path, capture_output=True, timeout=30, env=env)
    assert done.returncode == 0, done.stderr
    assert b'"literal"' in done.stdout
    assert b"from-a" not in done.stdout and b"from-b" not in done.stdout
    assert len(QuietHandler.requests) == 1
    assert not (tmp_path / "stolen").exists()


def process_gone(pid):
    try:
        stat = pathlib.Path(f"/proc/{pid}/stat").read_text()
    except FileNotFoundError:
        return True
    return stat[stat.rindex(")") + 2] == "Z"


def _default_ending_signals():
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, signal.SIG_DFL)


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGKILL])
def test_a_signal_ends_the_running_curl_too(tmp_path, sig):
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    curl = bin_dir / "curl"
    curl.write_text(f"#!/bin/sh\necho $$ > {tmp_path}/curl.pid\nsleep 60 &\necho $! > {tmp_path}/sleep.pid\nwait\n")
    curl.chmod(0o755)
    (tmp_path / "api.yaml").write_text(
        HEAD + "components: {schemas: {S: {$ref: 'http://example.test/x.yaml#/X'}}}\n")
    env = dict(os.environ, PATH=f"{bin_dir}:/usr/bin:/bin")
    # Started as from a terminal: a signal this test's own runner was started ignoring (nohup ignores SIGHUP) would
    # stay ignored in tolvane, as it should, and the test would wait for nothing.
    process = subprocess.Popen(generate("api.yaml"), cwd=tmp_path, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, preexec_fn=_default_ending_signals)
    deadline = time.monotonic() + 10
    while not (tmp_path / "sleep.pid").exists() or not (tmp_path / "sleep.pid").read_text().strip():
        assert time.monotonic() < deadline and process.poll() is None
        time.sleep(0.02)
    curl_pid = int((tmp_path / "curl.pid").read_text())
    sleep_pid = int((tmp_path / "sleep.pid").read_text())
    process.send_signal(sig)
    process.communicate(timeout=5)
    assert process.returncode == -sig
    for _ in range(100):
        if process_gone(curl_pid) and process_gone(sleep_pid):
            break
        time.sleep(0.02)
    assert process_gone(curl_pid)
    if sig != signal.SIGKILL:  # no handler runs: only the child itself is taken along
        assert process_gone(sleep_pid)
    else:
        try:
            os.kill(sleep_pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def test_no_control_byte_reaches_standard_error(tmp_path):
    # A key that would retitle the terminal and overwrite its line, written twice. Its line feed stays one: a line
    # feed cannot drive the terminal, and the carriage return that would overwrite the line is escaped.
    key = r'"\e]0;pwned\a\rtolvane: wrote SDK\n"'
    (tmp_path / "api.yaml").write_text(HEAD + key + ": 1\n" + key + ": 2\n")
    done = subprocess.run(generate("api.yaml"), cwd=tmp_path, capture_output=True, timeout=30)
    assert done.returncode == 1
    text = done.stderr
    assert not any(byte < 0x20 and byte != 0x0A for byte in text)
    assert text.endswith(b"duplicate mapping key: \\u{1b}]0;pwned\\u{7}\\rtolvane: wrote SDK\n at line 4 column 1\n")

    # A reference and a value from the environment.
    (tmp_path / "ref.yaml").write_text(HEAD + 'components: {schemas: {S: {properties: {p: {$ref: "\\e[2Jgone.yaml#/X"}}}}}\n')
    done = subprocess.run(generate("ref.yaml"), cwd=tmp_path, capture_output=True, timeout=30)
    assert done.returncode == 1
    assert b"\x1b" not in done.stderr and b"\\u{1b}[2Jgone.yaml" in done.stderr
    env = dict(os.environ, TOLVANE_LAYOUT="\x1b[31mred")
    done = subprocess.run([str(BINARY), "--no-config", "config"], cwd=tmp_path, capture_output=True, timeout=30,
                          env=env)
    assert b"\x1b" not in done.stderr + done.stdout, done


if __name__ == "__main__":
    sys.exit(pytest.main([__file__]))
