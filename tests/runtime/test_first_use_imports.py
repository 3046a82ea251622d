"""A module that imports its generated names on first use: none is imported with the module; each is imported and
bound in the module when its code, typing.get_type_hints on one of its functions or an import from the module
first looks it up; the builtins, an import statement inside a function and an unknown name behave as in any
module."""

import importlib
import pathlib
import sys
import typing

import pytest

MODULE = """\
from __future__ import annotations

import typing

from .core.first_use_imports import import_on_first_use

if typing.TYPE_CHECKING:
    from .lazy_error import GoneError
    from .lazy_types import Probe as types_Probe

import_on_first_use(
    globals(),
    {
        "GoneError": (".lazy_error", "GoneError"),
        "types_Probe": (".lazy_types", "Probe"),
    },
)


def probe(name: str) -> types_Probe:
    return types_Probe(name=name, size=len(name))


def raise_gone() -> None:
    raise GoneError(body=None)


def uses_an_import() -> str:
    import json

    return json.dumps(isinstance(1, int))


def unknown() -> typing.Any:
    return not_a_name  # noqa: F821
"""


TYPES = """\
from .core.pydantic_utilities import UniversalBaseModel


class Probe(UniversalBaseModel):
    name: str
    size: int
"""

ERROR = """\
import typing

from .core.api_error import ApiError


class GoneError(ApiError):
    def __init__(self, body: typing.Any):
        super().__init__(status_code=410, body=body)
"""

MODULES = ("acme.lazy_names", "acme.lazy_types", "acme.lazy_error")


@pytest.fixture
def lazy_module(acme_sdk: pathlib.Path) -> typing.Iterator[typing.Any]:
    for name, text in (("lazy_names", MODULE), ("lazy_types", TYPES), ("lazy_error", ERROR)):
        (acme_sdk / "acme" / f"{name}.py").write_text(text)
    for name in MODULES:
        sys.modules.pop(name, None)
    yield importlib.import_module("acme.lazy_names")
    for name in MODULES:
        sys.modules.pop(name, None)


def test_names_are_imported_when_first_looked_up(lazy_module: typing.Any) -> None:
    assert "acme.lazy_types" not in sys.modules and "acme.lazy_error" not in sys.modules
    assert "types_Probe" not in vars(lazy_module)

    made = lazy_module.probe("Rex")
    from acme.lazy_types import Probe

    assert type(made) is Probe and made.size == 3
    assert vars(lazy_module)["types_Probe"] is Probe  # bound in the module: found there from then on
    assert "acme.lazy_error" not in sys.modules

    from acme.lazy_error import GoneError

    with pytest.raises(GoneError):
        lazy_module.raise_gone()
    assert lazy_module.uses_an_import() == "true"
    with pytest.raises(NameError, match="not_a_name"):
        lazy_module.unknown()


def test_an_import_from_the_module_finds_the_names(lazy_module: typing.Any) -> None:
    from acme.lazy_names import GoneError  # type: ignore[attr-defined]

    assert GoneError.__module__ == "acme.lazy_error"
    assert lazy_module.types_Probe.__name__ == "Probe"
    with pytest.raises(AttributeError, match="has no attribute 'len'"):
        lazy_module.len


def test_type_hints_of_a_function_are_the_classes(lazy_module: typing.Any) -> None:
    hints = typing.get_type_hints(lazy_module.probe)
    from acme.lazy_types import Probe

    assert hints == {"name": str, "return": Probe}
