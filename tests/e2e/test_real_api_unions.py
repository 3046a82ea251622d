"""Shapes of real API descriptions around discriminated unions and type names that gave SDKs which did not import,
hid a class, or bound a name twice: each document now gives an SDK whose every module imports, that binds no name
twice in one scope, that ruff accepts, and whose types parse the payloads the document describes."""

import json
import pathlib
import subprocess
import sys
import typing

from . import generated_sdk
from .bound_twice import names_bound_twice

FIXTURES = pathlib.Path(__file__).parent / "real_api"


def _run_python(output: pathlib.Path, script: str) -> str:
    """Runs a script with the generated package importable from src/ through sys.path; returns its output."""
    prelude = f"import sys\nsys.path.insert(0, {str(output / 'src')!r})\n"
    result = subprocess.run(
        [sys.executable, "-c", prelude + script], capture_output=True, text=True, timeout=120
    )  # fmt: skip
    assert result.returncode == 0, result.stdout + result.stderr
    return result.stdout


def _generate_sound_sdk(fixture: str, output: pathlib.Path) -> pathlib.Path:
    """Generates the fixture's SDK and checks what every SDK must give: every module imports (but `version`, which
    reads the metadata of an installed distribution), no name is bound twice in one class body or module top
    level, and ruff finds nothing beyond the two findings every generated SDK has (import blocks laid out as the
    reference lays them out, and an unused `json` in form methods)."""
    generated_sdk.generate_or_fail(FIXTURES / fixture, output)
    package = generated_sdk.package_of(output)
    _run_python(
        output,
        "import importlib, pkgutil\n"
        f"import {package}\n"
        f"for module in pkgutil.walk_packages({package}.__path__, '{package}.'):\n"
        f"    if module.name != '{package}.version':\n"
        "        importlib.import_module(module.name)\n"
        f"for name in {package}.__all__:\n"
        "    if name != '__version__':\n"
        f"        getattr({package}, name)\n",
    )
    assert names_bound_twice(output / "src") == []
    ruff = pathlib.Path(sys.executable).parent / "ruff"
    checked = subprocess.run(
        [str(ruff), "check", "--no-cache", "--output-format", "json", "src"],
        cwd=output, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    findings = [
        f"{finding['filename']}:{finding['location']['row']}: {finding['code']} {finding['message']}"
        for finding in json.loads(checked.stdout or "[]")
        if finding["code"] != "I001" and not (finding["code"] == "F401" and "`json`" in finding["message"])
    ]
    assert findings == [], "\n".join(findings) + checked.stderr
    return output / "src" / package


def _lines(path: pathlib.Path) -> typing.List[str]:
    return path.read_text(encoding="utf-8").splitlines()


def test_variant_properties_of_one_reference_take_the_referenced_type(tmp_path: pathlib.Path) -> None:
    package = _generate_sound_sdk("variant_single_ref_properties.yaml", tmp_path)
    union = _lines(package / "types" / "external_account.py")
    # The variant's fields are typed as the model's own fields are.
    model = _lines(package / "types" / "bank_account.py")
    for line in [
        "    future_requirements: typing.Optional[Requirements] = None",
        "    requirements: typing.Optional[Requirements] = None",
        "    past_requirements: typing.Optional[Requirements] = None",
        "    history: typing.Optional[typing.List[Requirements]] = None",
    ]:
        assert line in union and line in model, line
    assert "from .requirements import Requirements" in union
    # An operation's own union of the same members, written in its sub-client's types.
    payout = _lines(package / "payouts" / "types" / "get_payout_destination_response.py")
    assert "    future_requirements: typing.Optional[Requirements] = None" in payout
    assert "from ...types.requirements import Requirements" in payout
    # A variant whose nested names are written keeps them.
    assert "    owner: typing.Optional[CardOwner] = None" in union
    assert sorted(path.name for path in (package / "types").glob("*.py")) == [
        "__init__.py", "bank_account.py", "card.py", "card_owner.py", "external_account.py", "requirements.py"
    ]  # fmt: skip
    parsed = _run_python(
        tmp_path,
        "import pydantic\n"
        "from accounts import ExternalAccount\n"
        "adapter = pydantic.TypeAdapter(ExternalAccount)\n"
        "account = adapter.validate_python({'object': 'bank_account', 'future_requirements': {'past_due': ['x']},\n"
        "                                   'history': [{'past_due': []}]})\n"
        "print(type(account).__name__, account.future_requirements.past_due, account.history)\n",
    )
    assert parsed == "ExternalAccount_BankAccount ['x'] [Requirements(past_due=[])]\n"


def test_variants_of_one_discriminant_value_become_one_class_that_parses_both(tmp_path: pathlib.Path) -> None:
    package = _generate_sound_sdk("variants_of_one_discriminant.yaml", tmp_path)
    union = (package / "types" / "item.py").read_text(encoding="utf-8")
    assert union.count("class Item_Message(") == 1
    # Fields of one member only are optional; a field of both with two types takes either.
    assert (
        "class Item_Message(UniversalBaseModel):\n"
        '    type: typing.Literal["message"] = "message"\n'
        "    role: typing.Optional[str] = None\n"
        "    content: typing.Union[str, typing.List[str]]\n"
        "    id: typing.Optional[str] = None\n"
    ) in union
    assert (
        "Item = typing_extensions.Annotated[typing.Union[Item_Message, Item_ToolCall], "
        'pydantic.Field(discriminator="type")]'
    ) in union
    parsed = _run_python(
        tmp_path,
        "import pydantic\n"
        "from items import Item\n"
        "adapter = pydantic.TypeAdapter(Item)\n"
        "for payload in [{'type': 'message', 'role': 'user', 'content': 'hi'},\n"
        "                {'type': 'message', 'id': 'm1', 'content': ['a', 'b']},\n"
        "                {'type': 'tool_call', 'name': 'search'}]:\n"
        "    item = adapter.validate_python(payload)\n"
        "    print(type(item).__name__, item.dict(exclude_unset=True) == payload)\n",
    )
    assert parsed == "Item_Message True\nItem_Message True\nItem_ToolCall True\n"


def test_a_type_name_of_several_types_packages_is_exported_once_at_the_root(tmp_path: pathlib.Path) -> None:
    package = _generate_sound_sdk("root_and_subclient_type.yaml", tmp_path)
    root_init = _lines(package / "__init__.py")
    # The root's own type keeps the root name; of two sub-clients' types the first sub-client's does.
    assert [line for line in root_init if "CreateRequest" in line] == [
        "    from .types import CreateRequestConfig",
        "    from .gadgets import CreateRequestLimits",
        '    "CreateRequestConfig": ".types",',
        '    "CreateRequestLimits": ".gadgets",',
        '    "CreateRequestConfig",',
        '    "CreateRequestLimits",',
    ]
    # Each type stays reachable under a name of its own, in its own package.
    fields = _run_python(
        tmp_path,
        "import shop, shop.gadgets, shop.widgets\n"
        "print(sorted(shop.CreateRequestConfig.__fields__), sorted(shop.widgets.CreateRequestConfig.__fields__))\n"
        "print(sorted(shop.CreateRequestLimits.__fields__), sorted(shop.gadgets.CreateRequestLimits.__fields__),\n"
        "      sorted(shop.widgets.CreateRequestLimits.__fields__))\n",
    )
    assert fields == "['level'] ['speed']\n['size'] ['size'] ['count']\n"
