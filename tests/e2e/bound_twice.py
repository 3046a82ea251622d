"""Names bound twice in one class body or at one module's top level of a generated tree: what ruff's F811 misses
for annotated class attributes. An overload, or a property's setter or deleter, binds its name again on purpose."""

import ast
import pathlib
import typing


def _rebinds_on_purpose(decorator: ast.expr) -> bool:
    if isinstance(decorator, ast.Attribute):
        return decorator.attr in ("setter", "deleter", "overload")
    return isinstance(decorator, ast.Name) and decorator.id == "overload"


def _names_bound(statement: ast.stmt) -> typing.List[str]:
    if isinstance(statement, ast.AnnAssign) and isinstance(statement.target, ast.Name):
        return [statement.target.id]
    if isinstance(statement, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)):
        return [] if any(_rebinds_on_purpose(d) for d in statement.decorator_list) else [statement.name]
    return []


def names_bound_twice(tree: pathlib.Path) -> typing.List[str]:
    """Each name bound twice under `tree`, as `path: scope.name bound twice` (or the module's syntax error)."""
    found = []
    for path in sorted(tree.rglob("*.py")):
        try:
            module = ast.parse(path.read_text(encoding="utf-8"))
        except SyntaxError as error:
            found.append(f"{path}: syntax error {error}")
            continue
        scopes: typing.List[typing.Union[ast.Module, ast.ClassDef]] = [module]
        scopes += [node for node in ast.walk(module) if isinstance(node, ast.ClassDef)]
        for scope in scopes:
            seen: typing.Set[str] = set()
            for statement in scope.body:
                for name in _names_bound(statement):
                    if name in seen:
                        found.append(f"{path}: {getattr(scope, 'name', '<module>')}.{name} bound twice")
                    seen.add(name)
    return found
