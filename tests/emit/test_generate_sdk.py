"""`tolvane generate` end to end on small documents: the type modules, environment module, package `__init__` files
and project files compared with expected files; the generated types imported and used; document text that tries
to break out of a string or docstring; the formatter missing or failing; batch formatting against one-by-one ruff
runs on every corpus document; and the corpus types packages checked by compileall, ruff and mypy."""

import ast
import os
import pathlib
import re
import resource
import shutil
import subprocess
import sys
import time
import tomllib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
CORPUS = ROOT / "tests" / "corpus"
HERE = pathlib.Path(__file__).resolve().parent / "generate"
DOCUMENTS = HERE / "documents"
VENV_BIN = ROOT / ".venv" / "bin"
RUFF = shutil.which("ruff", path=str(VENV_BIN)) or shutil.which("ruff")
PYTHON = str(VENV_BIN / "python") if (VENV_BIN / "python").exists() else sys.executable

# link-example.yaml is refused for its unresolved link reference (tests/cli/test_refusals.py); the others generate.
CORPUS_DOCUMENTS = sorted(p for p in CORPUS.glob("*")
                          if p.suffix in (".yaml", ".yml", ".json") and p.name != "link-example.yaml")
needs_ruff = pytest.mark.skipif(RUFF is None, reason="ruff is not installed")


def environment(path):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TOLVANE_")}
    env["PATH"] = path
    return env


def run_generate(cwd, spec, *extra, path=None, names=None):
    """Runs `generate` in `cwd` with the output directory `out`; ruff's directory leads PATH unless `path` is
    given. `names` sets the package and project names through a configuration file."""
    search = path if path is not None else os.pathsep.join([str(pathlib.Path(RUFF).parent), os.environ["PATH"]])
    config = ["--no-config"]
    if names:
        lines = "".join(f"    {key}: {value}\n" for key, value in names.items())
        (cwd / "tolvane.yml").write_text("generators:\n  python:\n    type: python\n" + lines)
        config = ["--config", "tolvane.yml"]
    args = [str(BINARY), *config, "generate", "--spec", str(spec), "--output", "out", *extra]
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=600, env=environment(search))


def generated(cwd, spec, *extra, **kwargs):
    done = run_generate(cwd, spec, *extra, **kwargs)
    assert done.returncode == 0, done.stderr
    return cwd / "out"


def tree(directory):
    return sorted(str(p.relative_to(directory)) for p in directory.rglob("*") if p.is_file())


def read_tree(directory):
    return {name: (directory / name).read_bytes() for name in tree(directory)}


def run_python(code, *paths, cwd=None):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(str(p) for p in paths), PYTHONDONTWRITEBYTECODE="1")
    done = subprocess.run([PYTHON, "-c", code], capture_output=True, text=True, cwd=cwd, env=env, timeout=120)
    assert done.returncode == 0, done.stderr
    return done.stdout


def expected_files(case):
    base = HERE / case
    return [str(p.relative_to(base)) for p in sorted(base.rglob("*")) if p.is_file()]


@pytest.fixture(scope="module")
def acme(tmp_path_factory):
    return generated(tmp_path_factory.mktemp("acme"), DOCUMENTS / "acme.yaml")


@pytest.fixture(scope="module")
def acme_flat(tmp_path_factory):
    return generated(tmp_path_factory.mktemp("acme_flat"), DOCUMENTS / "acme.yaml", "--layout", "flat")


@pytest.fixture(scope="module")
def acme_literals(tmp_path_factory):
    return generated(tmp_path_factory.mktemp("acme_literals"), DOCUMENTS / "acme.yaml", "--enum-type", "literals")


@needs_ruff
class TestPackagedTree:
    @pytest.mark.parametrize("name", expected_files("acme"))
    def test_file_as_expected(self, acme, name):
        assert (acme / name).read_text() == (HERE / "acme" / name).read_text()

    def test_marker_and_metadata_bytes(self, acme):
        # Byte for byte: the metadata record ends at its closing brace, without a line feed.
        assert (acme / "src/acme/py.typed").read_bytes() == b""
        assert (acme / ".vorn/metadata.json").read_bytes() == (HERE / "acme" / ".vorn/metadata.json").read_bytes()

    def test_file_list(self, acme):
        assert tree(acme) == (HERE / "trees" / "packaged.txt").read_text().splitlines()


@needs_ruff
class TestFlatTree:
    @pytest.mark.parametrize("name", expected_files("acme_flat"))
    def test_file_as_expected(self, acme_flat, name):
        assert (acme_flat / name).read_text() == (HERE / "acme_flat" / name).read_text()

    def test_file_list_is_the_packaged_one_without_prefix_and_project_files(self, acme, acme_flat):
        prefix = "src/acme/"
        packaged_only = {"pyproject.toml", "requirements.txt", "src/acme/version.py", "src/acme/py.typed"}
        stripped = sorted(name[len(prefix):] if name.startswith(prefix) else name
                          for name in tree(acme) if name not in packaged_only)
        assert tree(acme_flat) == stripped
        assert not (acme_flat / "src").exists()

    def test_same_modules_as_packaged_where_layout_does_not_matter(self, acme, acme_flat):
        for name in ["types/user.py", "types/node.py", "types/author.py", "types/status.py", "environment.py",
                     "users/__init__.py", "types/__init__.py"]:
            assert (acme_flat / name).read_bytes() == (acme / "src/acme" / name).read_bytes(), name


@needs_ruff
class TestNamespacedTypes:
    """Operation-local types in the types packages of nested sub-clients, re-exported one level up."""

    @pytest.fixture(scope="class")
    def namespaced(self, tmp_path_factory):
        return generated(tmp_path_factory.mktemp("namespaced"), DOCUMENTS / "namespaced.yaml")

    @pytest.mark.parametrize("name", expected_files("namespaced"))
    def test_file_as_expected(self, namespaced, name):
        assert (namespaced / name).read_text() == (HERE / "namespaced" / name).read_text()

    def test_exports_resolve(self, namespaced):
        code = ("from acme import ListPetsRequestKind\n"
                "from acme.pets import ListPetsResponse, ListToysResponse, toys\n"
                "from acme.pets.toys.types import ListToysRequestSize\n"
                "print(ListToysResponse.model_validate({'toy': 'ball'}).toy, ListPetsRequestKind('cat').value,"
                " ListToysRequestSize.LARGE.value, toys.__name__, ListPetsResponse.__module__)\n")
        expected = "ball cat large acme.pets.toys acme.pets.types.list_pets_response\n"
        assert run_python(code, namespaced / "src") == expected


@needs_ruff
class TestEnumTypes:
    def test_python_enums_write_a_str_enum_and_its_core_module(self, acme):
        assert (acme / "src/acme/core/enum.py").exists()
        assert "class Status(enum.StrEnum):" in (acme / "src/acme/types/status.py").read_text()

    def test_literals_write_an_open_literal_alias_and_no_core_enum(self, acme_literals):
        assert not (acme_literals / "src/acme/core/enum.py").exists()
        assert (acme_literals / "src/acme/types/status.py").read_text() == (HERE / "literals/status.py").read_text()
        # Only the enum module differs.
        for name in ["types/user.py", "types/__init__.py", "__init__.py"]:
            assert (acme_literals / "src/acme" / name).read_text() == (HERE / "acme/src/acme" / name).read_text()

    @pytest.mark.parametrize("layout", ["acme", "acme_literals"])
    def test_enum_values_validate(self, layout, request):
        out = request.getfixturevalue(layout)
        code = ("from acme.types import User\n"
                "u = User.model_validate({'id': 1, 'status': 'on hold'})\n"
                "print(repr(str(u.status)), u.model_dump(by_alias=True, exclude_none=True)['status'] == 'on hold')")
        assert run_python(code, out / "src") == "'on hold' True\n"


@needs_ruff
class TestTypesImportAndResolve:
    def test_self_reference_and_three_module_cycle(self, acme):
        code = (
            "import datetime\n"
            "import acme.types\n"
            "from acme.types import Author, Book, Node, Shelf, User\n"
            "n = Node.model_validate({'children': [{'children': []}]})\n"
            "assert isinstance(n.children[0], Node) and n.children[0].children == []\n"
            "a = Author.model_validate({'books': [{'shelf': {'owner': {'books': []}}}]})\n"
            "assert isinstance(a.books[0], Book) and isinstance(a.books[0].shelf, Shelf)\n"
            "assert isinstance(a.books[0].shelf.owner, Author)\n"
            "u = User.model_validate({'id': 3, 'name': 'x', 'createdAt': '2024-05-01T10:00:00Z'})\n"
            "assert u.created_at == datetime.datetime(2024, 5, 1, 10, tzinfo=datetime.timezone.utc)\n"
            "assert u.model_dump(by_alias=True, exclude_none=True)['createdAt'] == u.created_at\n"
            "import acme\n"
            "assert acme.Node is Node\n"
            "assert acme.AcmeApiEnvironment.SANDBOX.value == 'https://sandbox.acme.test/\"v1\\\\'\n"
            "print('ok')\n")
        assert run_python(code, acme / "src") == "ok\n"

    def test_flat_tree_imports_as_a_package(self, acme_flat, tmp_path):
        # The flat tree is the package's own directory.
        (tmp_path / "acme").symlink_to(acme_flat)
        code = "from acme.types import Node\nprint(Node.model_validate({'children': []}).children)\n"
        assert run_python(code, tmp_path) == "[]\n"


@needs_ruff
def test_unions_in_reference_cycles_resolve(tmp_path):
    out = generated(tmp_path, DOCUMENTS / "unions.yaml")
    code = (
        "from acme.types import Drawing, Sum\n"
        "d = Drawing.model_validate({'shapes': [{'kind': 'group', 'members': [{'kind': 'dot', 'x': 1}],"
        " 'drawing': {'shapes': []}}]})\n"
        "print(type(d.shapes[0]).__name__, type(d.shapes[0].members[0]).__name__, d.shapes[0].drawing.shapes)\n"
        "e = Sum.model_validate({'left': {'value': 1}, 'right': {'left': {'value': 2}, 'right': {'value': 3}}})\n"
        "print(type(e).__name__, type(e.right).__name__, e.right.right.value)\n"
        # A response typed as the union alias, whose members it imports for type checkers only, is parsed.
        "import httpx\n"
        "from acme import AcmeApi\n"
        "body = {'left': {'value': 1}, 'right': {'value': 2}}\n"
        "transport = httpx.MockTransport(lambda request: httpx.Response(200, json=body))\n"
        "client = AcmeApi(base_url='https://x.test', httpx_client=httpx.Client(transport=transport))\n"
        "print(repr(client.get_expr()))\n")
    assert run_python(code, out / "src") == ("Shape_Group Shape_Dot []\nSum Sum 3\n"
                                             "Sum(left=Literal(value=1), right=Literal(value=2))\n")


@needs_ruff
def test_environment_class_form(tmp_path):
    out = generated(tmp_path, DOCUMENTS / "servers.yaml")
    assert (out / "src/acme/environment.py").read_text() == (HERE / "environments/class_form.py").read_text()
    code = ("from acme.environment import AcmeApiEnvironment as E\n"
            "print(E.SANDBOX.base, E.SANDBOX.upload)\n")
    assert run_python(code, out / "src") == 'https://sandbox.acme.test https://upload.acme.test/"x\\\n'


PAGER_INSERTIONS = [
    ("    from .pagination import AsyncPager, SyncPager\n", "    from .parse_error import ParsingError\n"),
    ('    "AsyncPager": ".pagination",\n', '    "BaseClientWrapper": ".client_wrapper",\n'),
    ('    "SyncPager": ".pagination",\n', '    "UniversalBaseModel": ".pydantic_utilities",\n'),
    ('    "AsyncPager",\n', '    "BaseClientWrapper",\n'),
    ('    "SyncPager",\n', '    "UniversalBaseModel",\n'),
]


@needs_ruff
def test_pagination_adds_its_module_and_the_pagers_to_the_core_package(tmp_path, acme):
    out = generated(tmp_path, DOCUMENTS / "paged.yaml")
    expected = (acme / "src/acme/core/__init__.py").read_text()
    assert "Pager" not in expected and not (acme / "src/acme/core/pagination.py").exists()
    for line, anchor in PAGER_INSERTIONS:
        assert expected.count(anchor) == 1
        expected = expected.replace(anchor, line + anchor)
    assert (out / "src/acme/core/__init__.py").read_text() == expected
    code = "from acme.core import AsyncPager, SyncPager\nprint(SyncPager.__module__, AsyncPager.__module__)\n"
    assert run_python(code, out / "src") == "acme.core.pagination acme.core.pagination\n"


def default_clients_text(name, raise_lines):
    text = (HERE / "acme/src/acme/_default_clients.py").read_text()
    three_lines = ('            raise RuntimeError(\n'
                   '                "To use the aiohttp client, install the aiohttp extra: pip install acme[aiohttp]"\n'
                   '            )\n')
    assert three_lines in text
    return text.replace(three_lines, raise_lines.replace("{}", name))


ONE_LINE = ('            raise RuntimeError("To use the aiohttp client, install the aiohttp extra: '
            'pip install {}[aiohttp]")\n')
THREE_LINES = ('            raise RuntimeError(\n'
               '                "To use the aiohttp client, install the aiohttp extra: pip install {}[aiohttp]"\n'
               '            )\n')
SPLIT = ('            raise RuntimeError(\n'
         '                "To use the aiohttp client, install the aiohttp extra: "\n'
         '                "pip install {}[aiohttp]"\n'
         '            )\n')
NAME_11 = "a" * 11
NAME_12 = "b" * 12
NAME_27 = "c" * 27
NAME_28 = "d" * 28


@needs_ruff
@pytest.mark.parametrize("layout, package, project, name, raise_lines", [
    ("packaged", "acme", None, "acme", THREE_LINES),
    ("packaged", "acme", "acme-sdk", "acme-sdk", THREE_LINES),
    ("packaged", "acme", NAME_27, NAME_27, THREE_LINES),
    ("packaged", "acme", NAME_28, NAME_28, SPLIT),
    # The message line is measured in bytes: 13 two-byte letters fit, 14 do not.
    ("packaged", "acme", "\u00fc" * 13, "\u00fc" * 13, THREE_LINES),
    ("packaged", "acme", "\u00fc" * 14, "\u00fc" * 14, SPLIT),
    ("flat", "acme", "ignored-in-flat", "acme", ONE_LINE),
    ("flat", NAME_11, None, NAME_11, ONE_LINE),
    ("flat", NAME_12, None, NAME_12, THREE_LINES),
    ("flat", NAME_27, None, NAME_27, THREE_LINES),
    ("flat", NAME_28, None, NAME_28, SPLIT),
])
def test_default_clients_layouts_and_name_lengths(tmp_path, layout, package, project, name, raise_lines):
    names = {"package-name": package}
    if project:
        names["project-name"] = project
    out = generated(tmp_path, DOCUMENTS / "servers.yaml", "--layout", layout, names=names)
    path = out / ("_default_clients.py" if layout == "flat" else f"src/{package}/_default_clients.py")
    assert path.read_text() == default_clients_text(name, raise_lines)
    if layout == "packaged":
        pyproject = (out / "pyproject.toml").read_text()
        assert pyproject.startswith(f'[project]\nname = "{name}"\n')
        assert f'    {{ include = "{package}", from = "src"}}\n' in pyproject
        assert f'__version__ = metadata.version("{name}")\n' in (out / f"src/{package}/version.py").read_text()


@needs_ruff
def test_project_name_is_escaped_where_it_lands(tmp_path):
    name = 'acme "sdk" \\ x'
    out = generated(tmp_path, DOCUMENTS / "servers.yaml", names={"project-name": "'" + name + "'"})
    pyproject = tomllib.loads((out / "pyproject.toml").read_text())
    assert pyproject["project"]["name"] == pyproject["tool"]["poetry"]["name"] == name
    version = ast.parse((out / "src/acme/version.py").read_text())
    assert [n.value for n in ast.walk(version) if isinstance(n, ast.Constant)] == [name]
    clients = ast.parse((out / "src/acme/_default_clients.py").read_text())
    messages = [n.value for n in ast.walk(clients) if isinstance(n, ast.Constant) and "pip install" in str(n.value)]
    assert messages == [f"To use the aiohttp client, install the aiohttp extra: pip install {name}[aiohttp]"]


def test_a_large_reference_cycle_generates_in_bounded_time(tmp_path):
    # 1,200 models in one reference cycle: each module defers an import of every other member, ordered by its
    # place in the import order; ordering them by searching that list per comparison took cubic time. About 4 s of
    # processor time here, 10 s on a busy machine of two cores.
    count = 1200
    schemas = "".join(f"    T{i}:\n      type: object\n      properties:\n"
                      f"        next: {{$ref: '#/components/schemas/T{(i + 1) % count}'}}\n" for i in range(count))
    (tmp_path / "cycle.yaml").write_text("openapi: 3.0.0\ninfo: {title: Big, version: '1'}\npaths: {}\n"
                                         "components:\n  schemas:\n" + schemas)
    # A ruff that leaves every batch as it is: only generation is timed.
    path = fake_ruff(tmp_path / "bin", "exit 0\n")
    start = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = generated(tmp_path, tmp_path / "cycle.yaml", path=path)
    end = resource.getrusage(resource.RUSAGE_CHILDREN)
    assert end.ru_utime + end.ru_stime - start.ru_utime - start.ru_stime < 30
    text = (out / "src/big/types/t0.py").read_text()
    lines = text[text.index("\n\n\nfrom .") + 3:].splitlines()
    assert lines[:11] == [f"from .t{i} import T{i}" for i in range(1, 12)]
    arguments = ", ".join(f"T{i}=T{i}" for i in range(1, count))
    assert lines[count - 1:] == ["", f"update_forward_refs(T0, {arguments})"]


@needs_ruff
class TestInjection:
    """Document text that would end a string, a docstring or a line if copied as it is."""

    @pytest.fixture(scope="class")
    def hostile(self, tmp_path_factory):
        cwd = tmp_path_factory.mktemp("hostile")
        return generated(cwd, DOCUMENTS / "hostile.yaml")

    def test_every_module_compiles_and_imports_without_running_document_text(self, hostile, tmp_path):
        modules = sorted(p for p in (hostile / "src").rglob("*.py"))
        done = subprocess.run([PYTHON, "-m", "py_compile", *map(str, modules)], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        names = [".".join(p.relative_to(hostile / "src").with_suffix("").parts) for p in modules]
        names = [n[: -len(".__init__")] if n.endswith(".__init__") else n for n in names]
        # version.py asks for the installed distribution's metadata, which a generated tree does not have.
        names = [n for n in names if n != "acme.version"]
        code = "import importlib\nfor name in %r:\n    importlib.import_module(name)\nprint(len(%r))\n" % (names, names)
        assert run_python(code, hostile / "src", cwd=tmp_path) == f"{len(names)}\n"
        assert list(tmp_path.iterdir()) == [] and not (hostile / "pwned").exists()

    def test_values_keep_their_text(self, hostile, tmp_path):
        code = (
            "from acme.types import Hostile, Mode\n"
            "h = Hostile.model_validate({'a\"b': 'v', 'mode': 'x\"y\\\\',"
            " 'shape': {'kind': 'ci\"rcle', 'radius': 1}})\n"
            "assert h.a_b == 'v', h\n"
            "assert h.mode == Mode('x\"y\\\\')\n"
            "assert type(h.shape).__name__ == 'Shape_CiRcle' or h.shape.kind == 'ci\"rcle'\n"
            "assert '\"\"\"' in Hostile.__doc__ and '\\0' in Hostile.__doc__ and '\"\"\"' in Mode.__doc__\n"
            "assert Hostile.model_fields['a_b'].description == 'Key \"\"\" with\\0 quotes\\\\'\n"
            "dumped = h.model_dump(by_alias=True, exclude_none=True)\n"
            "assert dumped['a\"b'] == 'v' and dumped['shape']['kind'] == 'ci\"rcle', dumped\n"
            "print('ok')\n")
        assert run_python(code, hostile / "src", cwd=tmp_path) == "ok\n"
        assert list(tmp_path.iterdir()) == []


FIRST_MODULE = "src/acme/version.py"
NOT_FOUND = ("tolvane: formatting src/acme/version.py with ruff failed: `ruff` was not found on PATH; install it "
             "(e.g. `pip install ruff==0.11.5` or see https://docs.astral.sh/ruff/installation/) \u2014 tolvane defers Python "
             "formatting to ruff\n")


def fake_ruff(directory, script):
    directory.mkdir(exist_ok=True)
    path = directory / "ruff"
    path.write_text("#!/bin/sh\n" + script)
    path.chmod(0o755)
    return str(directory)


class TestFormatterFailures:
    def test_ruff_not_on_path(self, tmp_path):
        empty = tmp_path / "bin"
        empty.mkdir()
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", path=str(empty))
        assert (done.returncode, done.stdout, done.stderr) == (1, "", NOT_FOUND)
        assert not (tmp_path / "out").exists()

    def test_ruff_not_on_path_flat_layout_names_the_packaged_path(self, tmp_path):
        empty = tmp_path / "bin"
        empty.mkdir()
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", "--layout", "flat", path=str(empty))
        # The flat tree has no version.py; the first formatted module is the first type module.
        assert done.returncode == 1 and not (tmp_path / "out").exists()
        assert done.stderr == NOT_FOUND.replace(FIRST_MODULE, "src/acme/types/user.py")

    def test_previous_output_is_left_as_it_was(self, tmp_path):
        # An earlier generation's tree (its metadata says so), which a generation may replace.
        (tmp_path / "out/src/acme").mkdir(parents=True)
        (tmp_path / "out/.vorn").mkdir()
        (tmp_path / "out/.vorn/metadata.json").write_text("{}\n")
        previous = "# This file was auto-generated by tolvane from an OpenAPI document.\nprevious\n"
        (tmp_path / "out/src/acme/client.py").write_text(previous)
        empty = tmp_path / "bin"
        empty.mkdir()
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", path=str(empty))
        assert (done.returncode, done.stderr) == (1, NOT_FOUND)
        assert tree(tmp_path / "out") == [".vorn/metadata.json", "src/acme/client.py"]
        assert (tmp_path / "out/src/acme/client.py").read_text() == previous

    def test_ruff_exits_non_zero(self, tmp_path):
        # It reads its input first: one that exits unread would fail the write instead, under load.
        bin_dir = fake_ruff(tmp_path / "bin", 'while read -r _; do :; done\necho "  no luck\n" >&2\nexit 3\n')
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", path=bin_dir)
        assert (done.returncode, done.stdout) == (1, "")
        assert done.stderr == ("tolvane: formatting src/acme/version.py with ruff failed: ruff exited with "
                               "exit status: 3: no luck\n")
        assert not (tmp_path / "out").exists()

    def test_a_flood_on_standard_error_is_cut_to_its_ends(self, tmp_path):
        script = ('while read -r _; do :; done\necho "the cause" >&2\n'
                  f'{shutil.which("head")} -c 20000000 /dev/zero | {shutil.which("tr")} "\\0" e >&2\n'
                  'echo " last words" >&2\nexit 1\n')
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", path=fake_ruff(tmp_path / "bin", script))
        assert done.returncode == 1 and not (tmp_path / "out").exists()
        head = "tolvane: formatting src/acme/version.py with ruff failed: ruff exited with exit status: 1: the cause\n"
        assert done.stderr.startswith(head + "e" * (4096 - 10) + "\n[... the middle of ruff's standard error is "
                                      "left out ...]\n")
        assert done.stderr.endswith("e" * 100 + " last words\n") and len(done.stderr) < 9000

    def test_a_ruff_that_hangs_is_stopped_at_its_deadline(self, tmp_path):
        started = time.monotonic()
        hanging = fake_ruff(tmp_path / "bin", f"exec {shutil.which('sleep')} 1000\n")
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", path=hanging)
        # Stopped at 10 s, far short of the sleep's 1000; the margin is for a loaded machine.
        assert time.monotonic() - started < 30
        assert (done.returncode, done.stdout) == (1, "")
        assert done.stderr == ("tolvane: formatting src/acme/version.py with ruff failed: ruff did not finish within "
                               "10 s and was stopped (a run of ruff may take 10 s, and 4 s more for each MiB of module "
                               "text it formats)\n")
        assert not (tmp_path / "out").exists()

    @needs_ruff
    def test_first_failing_module_in_list_order_is_named(self, tmp_path):
        # Batches fail; alone, two type modules fail and every other module is formatted by the real ruff.
        script = (
            'case "$*" in\n'
            '  *--stdin-filename\\ src/acme/types/node.py*|*--stdin-filename\\ src/acme/types/user.py*)\n'
            '    while read -r _; do :; done; echo "bad $5" >&2; exit 2 ;;\n'
            '  *--stdin-filename*) exec "%s" "$@" ;;\n'
            'esac\nexit 1\n' % RUFF)
        done = run_generate(tmp_path, DOCUMENTS / "acme.yaml", path=fake_ruff(tmp_path / "bin", script))
        assert done.returncode == 1 and not (tmp_path / "out").exists()
        assert done.stderr == ("tolvane: formatting src/acme/types/user.py with ruff failed: ruff exited with "
                               "exit status: 2: bad src/acme/types/user.py\n")


LOGGING_RUFF = 'echo "$*" >> "%s"\nexec "%s" "$@"\n'
ONE_BY_ONE_RUFF = 'case "$*" in\n  *--stdin-filename*) exec "%s" "$@" ;;\nesac\nexit 1\n'
# A configuration in the working directory: (file, text, whether a batch can take it, a mark of it in the output).
# Without a target version ruff may infer one from a `requires-python` elsewhere, so every module runs alone.
RUFF_CONFIGS = {
    "no configuration": None,
    "ruff.toml": ("ruff.toml", 'target-version = "py310"\n[format]\nquote-style = "single"\nindent-style = "tab"\n',
                  True, rb"\n\t[a-z]"),
    "pyproject.toml": ("pyproject.toml",
                       '[project]\nname = "x"\n[tool.ruff]\nindent-width = 2\n'
                       '[tool.ruff.format]\nquote-style = "single"\n',
                       True, rb"\n  [a-z]"),
    "ruff.toml without target version": ("ruff.toml", "indent-width = 3\n", False, rb"\n   [a-z]"),
}


@needs_ruff
@pytest.mark.parametrize("config", RUFF_CONFIGS, ids=list(RUFF_CONFIGS))
@pytest.mark.parametrize("document", CORPUS_DOCUMENTS, ids=[p.name for p in CORPUS_DOCUMENTS])
def test_batch_formatting_equals_one_by_one(tmp_path, document, config):
    batched_dir, alone_dir = tmp_path / "batched", tmp_path / "alone"
    log = tmp_path / "ruff.log"
    name, text, batchable, mark = RUFF_CONFIGS[config] or (None, None, True, None)
    for cwd in (batched_dir, alone_dir):
        cwd.mkdir()
        if name:
            (cwd / name).write_text(text)
    batched = generated(batched_dir, document, path=fake_ruff(tmp_path / "log_bin", LOGGING_RUFF % (log, RUFF)))
    # The version check after writing formats nothing.
    calls = [call for call in log.read_text().splitlines() if call != "--version"]
    one_by_one = [call for call in calls if "--stdin-filename" in call]
    if batchable:
        assert calls and not one_by_one, calls[:3]
    else:
        assert calls == one_by_one
    alone = generated(alone_dir, document, path=fake_ruff(tmp_path / "alone_bin", ONE_BY_ONE_RUFF % RUFF))
    batched_files, alone_files = read_tree(batched), read_tree(alone)
    assert batched_files.keys() == alone_files.keys()
    for path, contents in batched_files.items():
        assert contents == alone_files[path], path
    if mark:
        # The configuration was honoured, not ignored by both runs alike.
        wrapper = next(text for path, text in batched_files.items() if path.endswith("core/client_wrapper.py"))
        assert re.search(mark, wrapper), wrapper[:400]


TYPED_DOCUMENTS = CORPUS_DOCUMENTS + [DOCUMENTS / name for name in ("acme.yaml", "hostile.yaml", "unions.yaml")]


@needs_ruff
@pytest.mark.parametrize("document", TYPED_DOCUMENTS, ids=[p.name for p in TYPED_DOCUMENTS])
def test_types_compile_lint_and_type_check(tmp_path, document, shared_mypy_cache):
    out = generated(tmp_path, document)
    [package] = [p.name for p in (out / "src").iterdir()]
    types = out / "src" / package / "types"
    if not types.exists():
        pytest.skip("the document has no types")
    done = subprocess.run([PYTHON, "-m", "compileall", "-q", str(types)], capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    done = subprocess.run([RUFF, "check", "--no-cache", f"src/{package}/types"], cwd=out, capture_output=True,
                          text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    cache = shared_mypy_cache / "sdk"
    done = subprocess.run([PYTHON, "-m", "mypy", "--cache-dir", str(cache), "-p", f"{package}.types"],
                          cwd=out, capture_output=True, text=True, env=dict(os.environ, MYPYPATH=str(out / "src")))
    assert done.returncode == 0, done.stdout + done.stderr
