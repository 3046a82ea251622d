"""The soundness check finds what it is for, on modules written the way generated ones are, and leaves the patterns
that generated code uses on purpose alone: pydantic's two configurations, a lazy import of what the top level names
for type checking, one import written twice. A failed generation counts as a refusal only when it says so in one
line and writes nothing."""

import ast
import pathlib
import subprocess
import textwrap
import typing

import pytest

from . import sdk_soundness

FOUND = {
    "a field hides a module": (
        """
        import typing
        class Thing:
            typing: str = "t"
            note: typing.Optional[str] = None
        """,
        ["thing.py: typing bound in class Thing hides the typing it reads"],
    ),
    "a field with a default hides the builtin its own annotation reads": (
        """
        import typing
        class Thing:
            str: typing.Optional[str] = None
            dt: dt.date
        """,
        ["thing.py: str bound in class Thing hides the str it reads"],
    ),
    "a field hides what an earlier annotation reads, where annotations are deferred": (
        """
        from __future__ import annotations
        import datetime as dt
        class Thing:
            created: typing.Optional[dt.datetime] = None
            dt: typing.Optional[int] = None
        """,
        ["thing.py: dt bound in class Thing hides the dt it reads"],
    ),
    "a field hides a model its annotation names": (
        """
        from .pet import Pet
        class Owner:
            Pet: Pet = None
        """,
        ["thing.py: Pet bound in class Owner hides the Pet it reads"],
    ),
    "a parameter hides a builtin that the body calls": (
        """
        def search(*, dict: str) -> None:
            return dict(q=dict)
        """,
        ["thing.py: dict bound in function search hides the dict it reads"],
    ),
    "a field beside the model configuration": (
        """
        import typing
        import pydantic
        class Thing:
            model_config: str
            if IS_PYDANTIC_V2:
                model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict(frozen=True)
            else:
                class Config:
                    frozen = True
        """,
        ["thing.py: model_config in class Thing bound twice"],
    ),
    "a class named like what the module imports": (
        """
        from .core.client_wrapper import SyncClientWrapper
        class SyncClientWrapper:
            pass
        """,
        ["thing.py: SyncClientWrapper at the top level bound twice"],
    ),
    "two imports of one name from two places": (
        """
        import typing
        if typing.TYPE_CHECKING:
            from .types import Zoo
            from .client import Zoo
        """,
        ["thing.py: Zoo at the top level bound twice"],
    ),
    "a key of the lazy-import table and of __all__ twice": (
        """
        _dynamic_imports = {"Item": ".types", "Item": ".client"}
        __all__ = ["Item", "Item"]
        """,
        ["thing.py: key 'Item' of the lazy-import table bound twice", "thing.py: 'Item' in __all__ bound twice"],
    ),
    "a parameter twice": (
        """
        def create(self, *, self_: int, **self) -> None:
            pass
        """,
        ["thing.py: parameter self of create bound twice"],
    ),
    "pydantic's two configurations": (
        """
        import typing
        import pydantic
        class Thing:
            id: typing.Optional[str] = None
            if IS_PYDANTIC_V2:
                model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict(frozen=True)
            else:
                class Config:
                    extra = pydantic.Extra.allow
        """,
        [],
    ),
    "a lazy import of what the top level imports for type checking": (
        """
        import typing
        if typing.TYPE_CHECKING:
            from .pets.client import PetsClient
        class Api:
            @property
            def pets(self):
                from .pets.client import PetsClient
                return PetsClient()
        """,
        [],
    ),
    "an enum's visitor, whose callable parameters are named like builtins": (
        """
        import typing
        class Color:
            def visit(self, str: typing.Callable[[], T_Result], typing: typing.Callable[[], T_Result]) -> T_Result:
                if self is Color.STR:
                    return str()
                return typing()
        """,
        [],
    ),
    "one import written twice, and a parameter used as itself": (
        """
        from .s0 import S0
        from .s0 import S0
        def get(*, id: str, type: str) -> str:
            return send(id=id, type=type)
        """,
        [],
    ),
}


@pytest.mark.parametrize("source, expected", FOUND.values(), ids=FOUND.keys())
def test_the_static_checks(source: str, expected: typing.List[str]) -> None:
    tree = ast.parse(textwrap.dedent(source))
    module = sdk_soundness.Module("sdk.thing", pathlib.Path("thing.py"), "thing.py", tree)
    assert sdk_soundness.names_bound_twice(module) + sdk_soundness.hidden_names(module) == expected


REFUSALS = {
    "a refusal, after a warning": (
        1,
        "tolvane: warning: something dropped\n"
        "tolvane: invalid OpenAPI document a.yaml: sdk-method-collision: GET /a and GET /b both give get\n",
        0,
    ),
    "a refused option": (1, 'tolvane: invalid package name "json": ...\n', 0),
    "generated code that does not format": (1, "tolvane: formatting src/a/client.py with ruff failed: ...\n", 1),
    "a crash": (134, "thread 'tolvane' hit a broken invariant at a.cc:1: x\n", 2),
}


@pytest.mark.parametrize("status, stderr, faults", REFUSALS.values(), ids=REFUSALS.keys())
def test_what_counts_as_a_refusal(status: int, stderr: str, faults: int, tmp_path: pathlib.Path) -> None:
    result = subprocess.CompletedProcess([], status, "", stderr)
    assert len(sdk_soundness.refusal_findings(result, tmp_path / "out")) == faults


def test_a_refusal_writes_nothing(tmp_path: pathlib.Path) -> None:
    (tmp_path / "out").mkdir()
    (tmp_path / "out" / "README.md").write_text("half")
    result = subprocess.CompletedProcess([], 1, "", "tolvane: invalid OpenAPI document a.yaml: x: y\n")
    assert sdk_soundness.refusal_findings(result, tmp_path / "out") == [
        f"a refused generation wrote {tmp_path / 'out'}"
    ]


def test_a_submodule_named_like_what_the_package_calls(tmp_path: pathlib.Path) -> None:
    init = textwrap.dedent(
        """
        from importlib import import_module
        def __getattr__(attr_name: str) -> typing.Any:
            try:
                return getattr(import_module(".x", __package__), attr_name)
            except ImportError as e:
                raise ImportError(attr_name) from e
        def __dir__():
            return sorted(list(_dynamic_imports))
        """
    )
    # `e` is the function's own, bound by its `except ... as e`: a submodule `e` hides nothing.
    for name in ("__init__", "getattr", "sorted", "pet", "typing", "e"):
        (tmp_path / f"{name}.py").write_text(init if name == "__init__" else "")
    (tmp_path / "list").mkdir()
    (tmp_path / "list" / "__init__.py").write_text("")
    module = sdk_soundness.Module("sdk", tmp_path / "__init__.py", "__init__.py", ast.parse(init))
    assert sdk_soundness.submodules_hiding_names(module) == [
        f"__init__.py: the submodule {name} hides the {name} that the package's functions read"
        for name in ("getattr", "list", "sorted")
    ]
