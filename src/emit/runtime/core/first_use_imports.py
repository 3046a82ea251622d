

import builtins
import importlib
import typing

# Local name to (module relative to the package, name in that module).
Names = typing.Dict[str, typing.Tuple[str, str]]


class _ImportedOnFirstUse(typing.Dict[str, typing.Any]):
    # A module's builtins, in which a name the module does not bind is looked up last: one of its generated names
    # is imported then and bound in the module, where it is found from then on; any other is a builtin.
    def __init__(self, namespace: typing.Dict[str, typing.Any], names: Names) -> None:
        # The import statement reads __import__ from the builtins themselves.
        super().__init__(__import__=builtins.__import__)
        self._namespace = namespace
        self._names = names

    def __missing__(self, name: str) -> typing.Any:
        imported = self._names.get(name)
        if imported is None:
            try:
                return getattr(builtins, name)
            except AttributeError:
                raise KeyError(name) from None
        module, attribute = imported
        value = getattr(importlib.import_module(module, self._namespace["__package__"]), attribute)
        self._namespace[name] = value
        return value

    def module_attribute(self, name: str) -> typing.Any:
        # The module's __getattr__: `from .client import Pet` and `client.Pet` find the name as before.
        if name not in self._names:
            raise AttributeError(f"module {self._namespace['__name__']!r} has no attribute {name!r}")
        return self[name]


def import_on_first_use(namespace: typing.Dict[str, typing.Any], names: Names) -> None:
    """Imports each of `names` when the code of the module whose globals are `namespace` first looks it up (or
    typing.get_type_hints on one of its functions does, or an import from the module), and binds it there. Called
    before the module defines its functions, which keep the builtins they were defined with."""
    imported = _ImportedOnFirstUse(namespace, names)
    namespace["__builtins__"] = imported
    namespace["__getattr__"] = imported.module_attribute
