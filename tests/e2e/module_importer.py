"""Imports every module of a generated package in turn, then every name of its lazy-import tables, and writes what
failed as a JSON list of lines.

Usage: python -I -B module_importer.py. Each line of standard input is one request, a JSON object: `root` (the
directory that holds the package), `package`, `modules` (dotted names, packages before their modules), `paths` (more
directories for sys.path), `max_failures` and `report` (the file to write the list to). Each request runs in a
process forked from this one, which has already imported what every SDK imports, so a request costs no more than
its own modules; this process answers each with one line: 0 when the report is written, else the child's status.
Run isolated (-I), so that nothing but `root` and `paths` joins the interpreter's own modules, and without
byte-code caches (-B), so that the generated tree stays as it was written.
"""

import importlib
import importlib.machinery
import json
import os
import sys
import typing

# What the generated modules import from outside the SDK, imported once here for every request.
DEPENDENCIES = ("asyncio", "email.utils", "urllib.request", "httpx", "httpx_aiohttp", "pydantic", "typing_extensions")

for dependency in DEPENDENCIES:
    try:
        importlib.import_module(dependency)
    except ImportError:
        pass  # an optional one (httpx_aiohttp): the SDK imports it only where it is there


def check(request: typing.Dict[str, typing.Any]) -> typing.List[str]:
    failures: typing.Dict[str, str] = {}

    # The package must not take the place of a module that is there without it (a standard module or an installed
    # distribution): whatever imports that module would get the SDK instead.
    package = request["package"]
    if package in sys.builtin_module_names or importlib.machinery.PathFinder.find_spec(package):
        failures[package] = "hides the module of that name that is there without it"

    sys.path[:0] = [request["root"]]
    sys.path += request["paths"]

    def tried(what: str, load: typing.Callable[[], typing.Any]) -> typing.Any:
        try:
            return load()
        except BaseException as error:  # noqa: BLE001 - a failing import may raise anything, SystemExit included
            failures[what] = f"fails: {type(error).__name__}: {error}"
            return None

    def under_limit(untried: int) -> bool:
        # A module that failed is forgotten, so every module that imports it tries again and fails too: past a few
        # failures the rest are not tried, which keeps a broken SDK of thousands of modules quick to report.
        if len(failures) < request["max_failures"]:
            return True
        failures["..."] = f"and {untried} more not tried"
        return False

    modules = []
    for index, name in enumerate(request["modules"]):
        if not under_limit(len(request["modules"]) - index):
            break
        module = tried(f"import {name}", lambda: importlib.import_module(name))
        if module is not None:
            modules.append(module)

    # Then every name of every lazy-import table, once the modules they name have been tried.
    lazy = [(module, attribute) for module in modules for attribute in getattr(module, "_dynamic_imports", {})]
    for index, (module, attribute) in enumerate(lazy):
        if not under_limit(len(lazy) - index):
            break
        tried(f"lazy import {module.__name__}.{attribute}", lambda: getattr(module, attribute))
    return [f"{what} {why}" for what, why in failures.items()]


def serve() -> None:
    for line in sys.stdin:
        request = json.loads(line)
        child = os.fork()
        if child == 0:
            status = 1
            try:
                with open(request["report"], "w", encoding="utf-8") as report:
                    json.dump(check(request), report)
                status = 0
            finally:
                # No clean-up of the server's state in the child: leave at once.
                os._exit(status)
        _, status = os.waitpid(child, 0)
        sys.stdout.write(f"{status}\n")
        sys.stdout.flush()


if __name__ == "__main__":
    serve()
