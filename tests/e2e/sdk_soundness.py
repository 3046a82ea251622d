"""Whether a generated SDK is sound: every module parses and imports, no scope binds one name twice, no generated
name hides a module or builtin that the generated code reads, and the sync clients hold one method for every
operation of the document.

`findings(output, spec)` gives one line per fault found, empty for a sound SDK. The checks read the generated tree
as it is written (the packaged layout's `src/<package>/` or the flat layout's module tree), run ruff's rules for
code that cannot run, and import the modules from there, with no install (module_importer.py).
`refusal_findings` tells whether a generation that failed was a refusal.
"""

import ast
import atexit
import builtins
import collections
import dataclasses
import json
import pathlib
import re
import select
import subprocess
import sys
import tempfile
import typing

from . import generated_sdk

BUILTIN_NAMES = frozenset(dir(builtins))
HTTP_METHODS = ("get", "post", "put", "delete", "patch", "head")


@dataclasses.dataclass
class Module:
    name: str  # dotted, from the package root
    path: pathlib.Path
    relative: str  # the path in the package, as messages show it
    tree: typing.Optional[ast.Module]


# --- Names bound twice --------------------------------------------------------------------------------------------

# A binding's origin: two imports of one name from one place bind the same object, which is no fault; every other
# binding is an origin of its own.
Origin = typing.Tuple[typing.Any, ...]
Bindings = typing.Dict[str, typing.List[Origin]]


def _import_origins(statement: typing.Union[ast.Import, ast.ImportFrom]) -> Bindings:
    bound: Bindings = {}
    for alias in statement.names:
        if alias.name == "*":
            continue
        if isinstance(statement, ast.Import):
            name = alias.asname or alias.name.partition(".")[0]
            origin: Origin = ("import", alias.name if alias.asname else name)
        else:
            name = alias.asname or alias.name
            origin = ("from", statement.level, statement.module, alias.name)
        bound.setdefault(name, []).append(origin)
    return bound


def _target_names(target: ast.expr) -> typing.List[str]:
    if isinstance(target, ast.Name):
        return [target.id]
    if isinstance(target, (ast.Tuple, ast.List)):
        return [name for element in target.elts for name in _target_names(element)]
    if isinstance(target, ast.Starred):
        return _target_names(target.value)
    return []


def _adds_to_an_existing_binding(definition: typing.Union[ast.FunctionDef, ast.AsyncFunctionDef]) -> bool:
    """An overload declaration or a property's setter or deleter, which share the name of what they extend."""
    for decorator in definition.decorator_list:
        if isinstance(decorator, ast.Attribute) and decorator.attr in ("setter", "deleter", "overload"):
            return True
        if isinstance(decorator, ast.Name) and decorator.id == "overload":
            return True
    return False


def _merge(into: Bindings, more: Bindings) -> None:
    for name, origins in more.items():
        into.setdefault(name, []).extend(origins)


def _alternatives(branches: typing.Iterable[Bindings]) -> Bindings:
    """Branches of which one runs (if/else, try/except): per name, the branch that binds it most often."""
    chosen: Bindings = {}
    for branch in branches:
        for name, origins in branch.items():
            if len(origins) > len(chosen.get(name, [])):
                chosen[name] = origins
    return chosen


def _for_the_running_program(statement: ast.If) -> bool:
    """`if not typing.TYPE_CHECKING:` without an else."""
    test = statement.test
    return (not statement.orelse and isinstance(test, ast.UnaryOp) and isinstance(test.op, ast.Not)
            and ast.unparse(test.operand) in ("typing.TYPE_CHECKING", "TYPE_CHECKING"))


def statement_bindings(statements: typing.Sequence[ast.stmt]) -> Bindings:
    """The names that a run through a block binds, each with the origin of every binding, in order."""
    bound: Bindings = {}
    for statement in statements:
        here: Bindings = {}
        if isinstance(statement, (ast.FunctionDef, ast.AsyncFunctionDef)):
            if not _adds_to_an_existing_binding(statement):
                here[statement.name] = [("def", id(statement))]
        elif isinstance(statement, ast.ClassDef):
            here[statement.name] = [("class", id(statement))]
        elif isinstance(statement, (ast.Import, ast.ImportFrom)):
            here = _import_origins(statement)
        elif isinstance(statement, ast.Assign):
            for target in statement.targets:
                for name in _target_names(target):
                    here.setdefault(name, []).append(("assign", id(statement)))
        elif isinstance(statement, ast.AnnAssign):
            # An annotated name binds a class field or a module attribute even without a value.
            for name in _target_names(statement.target):
                here[name] = [("annotated", id(statement))]
        elif isinstance(statement, ast.If) and _for_the_running_program(statement):
            # An alias bound again for the running program alone, its forward references resolved: type checkers
            # read the first binding, and the value is the same type.
            here = {name: origins for name, origins in statement_bindings(statement.body).items() if name not in bound}
        elif isinstance(statement, ast.If):
            here = _alternatives([statement_bindings(statement.body), statement_bindings(statement.orelse)])
        elif isinstance(statement, ast.Try):
            here = _alternatives(
                [statement_bindings(statement.body + statement.orelse)]
                + [statement_bindings(handler.body) for handler in statement.handlers]
            )
            _merge(here, statement_bindings(statement.finalbody))
        elif isinstance(statement, (ast.With, ast.AsyncWith)):
            here = statement_bindings(statement.body)
        _merge(bound, here)
    return bound


def _twice(bindings: Bindings) -> typing.List[str]:
    return sorted(name for name, origins in bindings.items() if len(origins) > 1 and len(set(origins)) > 1)


def _parameters(function: typing.Union[ast.FunctionDef, ast.AsyncFunctionDef, ast.Lambda]) -> typing.List[str]:
    arguments = function.args
    names = [argument.arg for argument in arguments.posonlyargs + arguments.args + arguments.kwonlyargs]
    names += [argument.arg for argument in (arguments.vararg, arguments.kwarg) if argument is not None]
    return names


def _lazy_import_keys(tree: ast.Module) -> typing.List[ast.expr]:
    for statement in tree.body:
        if isinstance(statement, (ast.Assign, ast.AnnAssign)) and isinstance(statement.value, ast.Dict):
            targets = statement.targets if isinstance(statement, ast.Assign) else [statement.target]
            if any(isinstance(target, ast.Name) and target.id == "_dynamic_imports" for target in targets):
                return [key for key in statement.value.keys if key is not None]
    return []


def _exported_names(tree: ast.Module) -> typing.List[ast.expr]:
    for statement in tree.body:
        if isinstance(statement, ast.Assign) and isinstance(statement.value, (ast.List, ast.Tuple)):
            if any(isinstance(target, ast.Name) and target.id == "__all__" for target in statement.targets):
                return statement.value.elts
    return []


def _repeated_texts(nodes: typing.List[ast.expr]) -> typing.List[str]:
    counts = collections.Counter(node.value for node in nodes if isinstance(node, ast.Constant))
    return sorted(str(text) for text, count in counts.items() if count > 1)


def names_bound_twice(module: Module) -> typing.List[str]:
    assert module.tree is not None
    found = [f"{name} at the top level" for name in _twice(statement_bindings(module.tree.body))]
    for node in ast.walk(module.tree):
        if isinstance(node, ast.ClassDef):
            found += [f"{name} in class {node.name}" for name in _twice(statement_bindings(node.body))]
        elif isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.Lambda)):
            counts = collections.Counter(_parameters(node))
            where = getattr(node, "name", "<lambda>")
            found += [f"parameter {name} of {where}" for name, count in sorted(counts.items()) if count > 1]
    found += [f"key {key!r} of the lazy-import table" for key in _repeated_texts(_lazy_import_keys(module.tree))]
    found += [f"{name!r} in __all__" for name in _repeated_texts(_exported_names(module.tree))]
    return [f"{module.relative}: {what} bound twice" for what in found]


# --- Names that hide what the code reads --------------------------------------------------------------------------

_COMPREHENSIONS = (ast.ListComp, ast.SetComp, ast.DictComp, ast.GeneratorExp)
Scope = typing.Union[ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef]


def _evaluated_in(scope: Scope, *, nested_bodies: bool) -> typing.Iterator[ast.AST]:
    """The nodes that a scope evaluates: its body, and of the functions, lambdas, classes and comprehensions in
    it what runs at definition time (decorators, defaults, annotations, bases). With `nested_bodies`, their
    bodies too, which see the names of an enclosing function."""
    pending: typing.List[ast.AST] = list(scope.body)
    while pending:
        node = pending.pop()
        yield node
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.Lambda)) and not nested_bodies:
            arguments = node.args
            pending += [value for value in arguments.defaults + arguments.kw_defaults if value is not None]
            if not isinstance(node, ast.Lambda):
                every = (
                    arguments.posonlyargs + arguments.args + arguments.kwonlyargs + [arguments.vararg, arguments.kwarg]
                )
                pending += [argument.annotation for argument in every if argument and argument.annotation]
                pending += node.decorator_list + ([node.returns] if node.returns else [])
        elif isinstance(node, ast.ClassDef) and not nested_bodies:
            pending += node.decorator_list + node.bases + [keyword.value for keyword in node.keywords]
        elif isinstance(node, _COMPREHENSIONS) and not nested_bodies:
            pending.append(node.generators[0].iter)
        else:
            pending += list(ast.iter_child_nodes(node))


def _names_bound_in(scope: Scope) -> typing.Set[str]:
    bound = set(statement_bindings(scope.body))
    if not isinstance(scope, ast.ClassDef):
        bound |= set(_parameters(scope))
        for node in _evaluated_in(scope, nested_bodies=False):
            if isinstance(node, ast.Name) and isinstance(node.ctx, ast.Store):
                bound.add(node.id)
            elif isinstance(node, ast.ExceptHandler) and node.name:
                bound.add(node.name)  # `except ... as e` binds e in the function, not as a global
    return bound


def _read_as_a_module_or_builtin(scope: Scope) -> typing.Set[str]:
    """Names that a scope uses the way one uses a module, a class or a function: it takes an attribute of them,
    subscripts them (a generic) or calls them, or, in a class, names them in a field's annotation, which pydantic
    resolves in the class's namespace. A function's nested bodies read its names too; a class's do not."""
    read = set()
    for node in _evaluated_in(scope, nested_bodies=not isinstance(scope, ast.ClassDef)):
        if isinstance(node, ast.AnnAssign) and isinstance(scope, ast.ClassDef):
            read |= {name.id for name in ast.walk(node.annotation) if isinstance(name, ast.Name)}
        used: typing.Optional[ast.expr] = None
        if isinstance(node, (ast.Attribute, ast.Subscript)):
            used = node.value
        elif isinstance(node, ast.Call):
            used = node.func
        if isinstance(used, ast.Name) and isinstance(used.ctx, ast.Load):
            read.add(used.id)
    return read


def _callable_parameters(function: typing.Union[ast.FunctionDef, ast.AsyncFunctionDef]) -> typing.Set[str]:
    """Parameters declared callable, which the body calls as themselves (an enum's `visit(str=...)`)."""
    arguments = function.args
    every = arguments.posonlyargs + arguments.args + arguments.kwonlyargs
    return {
        argument.arg for argument in every
        if isinstance(argument.annotation, ast.Subscript)
        and ast.unparse(argument.annotation.value) in ("typing.Callable", "Callable")
    }  # fmt: skip


def _imported_as_at_the_top(scope: Scope, name: str, top: Bindings) -> bool:
    """A name that a function binds only by importing what the module's top level imports under that name (the
    lazy import of a client the module names only for type checking)."""
    if isinstance(scope, ast.ClassDef):
        return False
    origins = statement_bindings(scope.body).get(name, [])
    return bool(origins) and all(origin[0] in ("import", "from") and origin in top.get(name, []) for origin in origins)


def _hidden_in_class_body(scope: ast.ClassDef, deferred: bool) -> typing.Set[str]:
    """A class body runs statement by statement and evaluates its fields' annotations as it goes, so a name it
    binds hides only what later statements read: a field `dt` after `created_at: dt.datetime` hides nothing, a
    field `typing` before the configuration that reads `typing.ClassVar` does. A field with a default binds its
    name before its own annotation is evaluated, so that annotation counts too; a field without one binds nothing
    in the class's namespace. With `deferred` (the module defers its annotations), pydantic evaluates every
    annotation after the body has run, in the namespace it left: a field with a default hides what any annotation
    of the class reads."""
    hidden: typing.Set[str] = set()
    bound: typing.Set[str] = set()
    annotations: typing.Set[str] = set()
    for statement in scope.body:
        alone = ast.ClassDef(name=scope.name, bases=[], keywords=[], body=[statement], decorator_list=[])
        unbound = isinstance(statement, ast.AnnAssign) and statement.value is None
        here = set() if unbound else set(statement_bindings([statement]))
        seen = bound | here if isinstance(statement, ast.AnnAssign) else bound
        read = _read_as_a_module_or_builtin(alone)
        hidden |= seen & read
        if isinstance(statement, ast.AnnAssign):
            annotations |= read
        bound |= here
    if deferred:
        hidden |= bound & annotations
    return hidden


def _defers_annotations(tree: ast.Module) -> bool:
    return any(
        isinstance(statement, ast.ImportFrom) and statement.module == "__future__"
        and any(alias.name == "annotations" for alias in statement.names)
        for statement in tree.body
    )  # fmt: skip


def hidden_names(module: Module) -> typing.List[str]:
    """A name bound in a class or function scope that the same scope reads as one of the module's own names or a
    builtin: a field `typing` over `typing.Optional[...]`, a parameter `dict` over `dict(...)`."""
    assert module.tree is not None
    top = statement_bindings(module.tree.body)
    module_names = set(top) | BUILTIN_NAMES
    found = []
    deferred = _defers_annotations(module.tree)
    for node in ast.walk(module.tree):
        if isinstance(node, ast.ClassDef):
            hidden = _hidden_in_class_body(node, deferred) & module_names
        elif isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            hidden = _names_bound_in(node) & _read_as_a_module_or_builtin(node) & module_names
            hidden -= _callable_parameters(node)
        else:
            continue
        kind = "class" if isinstance(node, ast.ClassDef) else "function"
        for name in sorted(hidden):
            if not _imported_as_at_the_top(node, name, top):
                found.append(f"{module.relative}: {name} bound in {kind} {node.name} hides the {name} it reads")
    return found


def _globals_read_by_functions(tree: ast.Module) -> typing.Set[str]:
    """The names that the bodies of the module's top-level functions read and do not bind themselves: globals or
    builtins, looked up when the function runs (its annotations were read once, when it was defined)."""
    read: typing.Set[str] = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
            own = _names_bound_in(node)
            read |= {
                name.id for statement in node.body for name in ast.walk(statement)
                if isinstance(name, ast.Name) and isinstance(name.ctx, ast.Load) and name.id not in own
            }  # fmt: skip
    return read


def submodules_hiding_names(module: Module) -> typing.List[str]:
    """A package's submodule binds its name in the package's namespace when it is imported, so a submodule named
    like a name that the package's `__init__.py` functions read when they run (the lazy import's `getattr`,
    `import_module`, `sorted`) replaces it there from its first import on."""
    assert module.tree is not None
    if module.path.name != "__init__.py":
        return []
    directory = module.path.parent
    children = {path.stem for path in directory.glob("*.py") if path.name != "__init__.py"}
    children |= {path.name for path in directory.iterdir() if (path / "__init__.py").is_file()}
    hidden = sorted(children & _globals_read_by_functions(module.tree))
    return [f"{module.relative}: the submodule {name} hides the {name} that the package's functions read"
            for name in hidden]  # fmt: skip


# --- One method per operation -------------------------------------------------------------------------------------


def _non_blank_text(value: typing.Any) -> bool:
    return isinstance(value, str) and value.strip() != ""


def _either(record: typing.Dict[str, typing.Any], field: str) -> typing.Any:
    """A field that the document may give as x-tolvane-* or x-vorn-*: the tolvane one when present."""
    tolvane = record.get(field + "_tolvane")
    return tolvane if tolvane is not None else record.get(field + "_vorn")


def _methods_of_operation(operation: typing.Dict[str, typing.Any]) -> int:
    """How many SDK methods one operation gives: one per media type of its body when each names its own method,
    and each of those twice (streaming and not) when its streaming settles on a condition."""
    if _either(operation, "ignore") is True:
        return 0
    content = (operation.get("request_body") or {}).get("content") or {}
    forms = (
        len(content)
        if content and all(_non_blank_text(_either(media, "sdk_method_name")) for media in content.values())
        else 1
    )
    streaming = _either(operation, "streaming")
    condition = streaming.get("stream_condition") if isinstance(streaming, dict) else None
    # The request property named by the condition: what follows its first ".", or all of it.
    splits = isinstance(condition, str) and (condition.partition(".")[2] if "." in condition else condition) != ""
    return forms * (2 if splits else 1)


def document_method_count(spec: pathlib.Path) -> int:
    """The SDK methods that the document's operations give, read from the document as tolvane loads it (references
    resolved), so that YAML and JSON documents read alike."""
    dumper = generated_sdk.tolvane_binary().parent / "dump-document"
    assert dumper.exists(), f"{dumper} (built beside tolvane) is needed to count the document's operations"
    dump = subprocess.run([str(dumper), str(spec)], capture_output=True, text=True, timeout=120)
    assert dump.returncode == 0, f"dump-document {spec.name}: {dump.stderr}"
    paths = json.loads(dump.stdout).get("paths") or {}
    return sum(
        _methods_of_operation(item[method]) for item in paths.values() for method in HTTP_METHODS if item.get(method)
    )


def _dunder(name: str) -> bool:
    return len(name) > 4 and name.startswith("__") and name.endswith("__")


def client_methods(modules: typing.List[Module]) -> typing.List[str]:
    """The endpoint methods of the sync clients (the root and every sub-client): the plain methods of each class X
    whose module also defines its async twin AsyncX, less its constructor and properties. An empty operation name
    gives a method named `_`."""
    methods = []
    for module in modules:
        if module.tree is None or module.path.name != "client.py":
            continue
        classes = {node.name: node for node in module.tree.body if isinstance(node, ast.ClassDef)}
        for name, node in classes.items():
            if "Async" + name not in classes:
                continue
            for member in node.body:
                if (isinstance(member, ast.FunctionDef) and not _dunder(member.name)
                        and not any(isinstance(d, ast.Name) and d.id == "property" for d in member.decorator_list)
                        and not _adds_to_an_existing_binding(member)):  # fmt: skip
                    methods.append(f"{module.name}.{name}.{member.name}")
    return methods


def method_count_findings(modules: typing.List[Module], spec: pathlib.Path) -> typing.List[str]:
    expected = document_method_count(spec)
    methods = client_methods(modules)
    if len(methods) == expected:
        return []
    return [f"the document's operations give {expected} methods, the sync clients hold {len(methods)}"]


# --- Imports ------------------------------------------------------------------------------------------------------

MODULE_IMPORTER = pathlib.Path(__file__).parent / "module_importer.py"
MAX_IMPORT_FAILURES = 10
IMPORT_TIMEOUT = 300


class _Importer:
    """The one module_importer.py process of this test run, started on first use."""

    def __init__(self) -> None:
        self.process: typing.Optional[subprocess.Popen] = None
        self.errors = tempfile.TemporaryFile()

    def run(self, request: typing.Dict[str, typing.Any]) -> typing.Optional[str]:
        """Runs a request; None when its report is written, else what went wrong."""
        if self.process is None or self.process.poll() is not None:
            self.process = subprocess.Popen(
                [sys.executable, "-I", "-B", str(MODULE_IMPORTER)],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.errors, text=True,
            )  # fmt: skip
        assert self.process.stdin is not None and self.process.stdout is not None
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], IMPORT_TIMEOUT)
        answer = self.process.stdout.readline().strip() if ready else None
        if answer == "0":
            return None
        self.errors.seek(0)
        errors = self.errors.read().decode(errors="replace")[-2000:]
        if answer is None or answer == "":
            self.process.kill()
            self.process.wait()
            return f"no answer within {IMPORT_TIMEOUT} s:\n{errors}"
        return f"the import run ended with status {answer}:\n{errors}"

    def close(self) -> None:
        if self.process is not None:
            self.process.kill()
            self.process.wait()


_importer = _Importer()
atexit.register(_importer.close)


def _distribution_name(modules: typing.List[Module]) -> typing.Optional[str]:
    """The distribution whose version the SDK's version.py reads: `metadata.version("<name>")`."""
    for module in modules:
        if module.path.name == "version.py" and module.tree is not None:
            for node in ast.walk(module.tree):
                if (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute) and node.func.attr == "version"
                        and node.args and isinstance(node.args[0], ast.Constant)):  # fmt: skip
                    return str(node.args[0].value)
    return None


def import_findings(
    root: pathlib.Path, package: str, modules: typing.List[Module], scratch: pathlib.Path
) -> typing.List[str]:
    """Imports every module in turn in a fresh process that has imported only what every SDK imports, with the
    directory holding the package first on sys.path, then every name of each lazy-import table; one line per
    module or name that fails. The package is not installed, so the distribution metadata that version.py reads
    is laid beside it in `scratch`."""
    distribution = _distribution_name(modules)
    if distribution is not None and re.fullmatch(r"[A-Za-z0-9._-]+", distribution):
        # importlib.metadata finds a distribution by the normalised name in its directory's name.
        info = scratch / (re.sub(r"[-_.]+", "_", distribution).lower() + "-0.0.0.dist-info")
        info.mkdir()
        (info / "METADATA").write_text(f"Metadata-Version: 2.1\nName: {distribution}\nVersion: 0.0.0\n")
    report = scratch / "import-report.json"
    request = {
        "root": str(root), "package": package, "modules": [module.name for module in modules],
        "paths": [str(scratch)], "max_failures": MAX_IMPORT_FAILURES, "report": str(report),
    }  # fmt: skip
    failed = _importer.run(request)
    if failed is not None:
        return [failed]
    return typing.cast(typing.List[str], json.loads(report.read_text()))


# Ruff's rules for code that cannot run as written: syntax errors, undefined names, redefinitions of unused names,
# an import shadowed by a loop variable.
RUFF_RULES = "E9,F63,F7,F82,F811,F402"


def ruff_findings(package_dir: pathlib.Path) -> typing.List[str]:
    ruff = pathlib.Path(sys.executable).parent / "ruff"
    result = subprocess.run(
        [str(ruff), "check", "--no-cache", "--select", RUFF_RULES, "--output-format", "json", "."],
        cwd=package_dir, capture_output=True, text=True, timeout=300,
    )  # fmt: skip
    if result.returncode not in (0, 1):
        return [f"ruff failed: {result.stderr[-2000:]}"]
    return [f"ruff: {finding['filename']}:{finding['location']['row']}: {finding['code']} {finding['message']}"
            for finding in json.loads(result.stdout or "[]")]  # fmt: skip


# --- The whole check ----------------------------------------------------------------------------------------------


def _module_name(package: str, relative: pathlib.PurePath) -> str:
    parts = [package, *relative.parent.parts]
    if relative.name != "__init__.py":
        parts.append(relative.stem)
    return ".".join(parts)


def _read_modules(package_dir: pathlib.Path, package: str) -> typing.List[Module]:
    modules = []
    for path in sorted(package_dir.rglob("*.py")):
        relative = path.relative_to(package_dir)
        if "__pycache__" in relative.parts:
            continue
        try:
            tree: typing.Optional[ast.Module] = ast.parse(path.read_text(encoding="utf-8"), filename=str(path))
        except (SyntaxError, ValueError, RecursionError):
            tree = None
        modules.append(Module(_module_name(package, relative), path, relative.as_posix(), tree))
    # A package before the modules in it, so that a failure shows where it starts.
    modules.sort(key=lambda module: (module.name.count("."), module.name))
    return modules


def findings(output: pathlib.Path, spec: pathlib.Path, *, layout: str = "packaged") -> typing.List[str]:
    """Every fault of the SDK written to `output` from `spec`, one line each."""
    with tempfile.TemporaryDirectory() as scratch:
        if layout == "flat":
            # The flat tree is the package itself: import it under a name of our own.
            package, package_dir = "flat_sdk", output
            root = pathlib.Path(scratch) / "flat"
            root.mkdir()
            (root / package).symlink_to(output.resolve(), target_is_directory=True)
        else:
            package = generated_sdk.package_of(output)
            root = output / "src"
            package_dir = root / package
        modules = _read_modules(package_dir, package)
        found = [f"{module.relative}: does not parse" for module in modules if module.tree is None]
        parsed = [module for module in modules if module.tree is not None]
        for module in parsed:
            found += names_bound_twice(module)
            found += hidden_names(module)
            found += submodules_hiding_names(module)
        found += method_count_findings(parsed, spec)
        found += ruff_findings(package_dir)
        found += import_findings(root, package, modules, pathlib.Path(scratch))
    return found


def refusal_findings(result: subprocess.CompletedProcess, output: pathlib.Path) -> typing.List[str]:
    """What keeps a failed generation from being a refusal: exit status 1, nothing written, and on standard error,
    besides warnings, `tolvane: invalid ...` lines alone, each saying what in the document or the options is
    refused (not a failure of the generated code to format): one, or one per rule broken where a check reports
    every rule it finds broken at once."""
    lines = [line for line in result.stderr.splitlines() if line and not line.startswith("tolvane: warning: ")]
    found = []
    if result.returncode != 1:
        found.append(f"generation ended with exit status {result.returncode}")
    if not lines or not all(line.startswith("tolvane: invalid ") for line in lines):
        found.append("generation failed without one line naming a refusal:\n" + result.stderr[-2000:])
    if output.exists() and any(output.iterdir()):
        found.append(f"a refused generation wrote {output}")
    return found
