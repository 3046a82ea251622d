"""The core package: its exported names, their order, and lazy imports."""

import subprocess
import sys
import types

from . import sdk_tree

CORE_NAMES = [
    "ApiError", "AsyncClientWrapper", "AsyncHttpClient", "AsyncHttpResponse", "BaseClientWrapper", "ConsoleLogger",
    "FieldMetadata", "File", "HttpClient", "HttpResponse", "ILogger", "IS_PYDANTIC_V2", "LogConfig", "LogLevel",
    "Logger", "ParsingError", "RequestOptions", "Rfc2822DateTime", "SyncClientWrapper", "UniversalBaseModel",
    "UniversalRootModel", "convert_and_respect_annotation_metadata", "convert_file_dict_to_httpx_tuples",
    "create_logger", "encode_path_param", "encode_query", "jsonable_encoder", "parse_obj_as",
    "parse_rfc2822_datetime", "remove_none_from_dict", "serialize_datetime", "universal_field_validator",
    "universal_root_validator", "update_forward_refs", "with_content_type",
]  # fmt: skip


def _exec_core_init(text: str) -> dict:
    module = types.ModuleType("stored_core_init")
    sys.modules[module.__name__] = module
    try:
        exec(compile(text, "core/__init__.py", "exec"), module.__dict__)
    finally:
        del sys.modules[module.__name__]
    return module.__dict__


def test_plain_init_lists_the_35_names_in_order_in_all_three_places() -> None:
    text = sdk_tree.render_template("core_init.py", pagination=False)
    namespace = _exec_core_init(text)
    assert namespace["__all__"] == CORE_NAMES
    assert list(namespace["_dynamic_imports"]) == CORE_NAMES
    checking = text.split("if typing.TYPE_CHECKING:\n", 1)[1].split("_dynamic_imports", 1)[0]
    imported = sorted(checking.replace("(", " ").replace(")", " ").replace(",", " ").split())
    assert sorted(word for word in imported if word not in ("from", "import") and not word.startswith(".")) == sorted(
        CORE_NAMES
    )


def test_pagination_adds_the_pagers_in_order(acme_sdk) -> None:
    import acme.core as core

    expected = sorted(CORE_NAMES + ["AsyncPager", "SyncPager"])
    assert core.__all__ == expected
    assert list(core._dynamic_imports) == expected
    assert core._dynamic_imports["SyncPager"] == ".pagination"


def test_every_name_resolves_from_its_module(acme_sdk) -> None:
    import acme.core as core

    for name in core.__all__:
        value = getattr(core, name)
        module = core._dynamic_imports[name]
        assert value is getattr(sys.modules["acme.core" + module], name)
    assert dir(core) == sorted(core.__all__)


def test_importing_the_core_package_imports_no_module_until_a_name_is_used(acme_sdk) -> None:
    script = (
        "import sys\n"
        "import acme.core as core\n"
        "loaded = sorted(m for m in sys.modules if m.startswith('acme.core.'))\n"
        "assert loaded == [], loaded\n"
        "assert 'httpx' not in sys.modules and 'pydantic' not in sys.modules\n"
        "core.ApiError\n"
        "loaded = sorted(m for m in sys.modules if m.startswith('acme.core.'))\n"
        "assert loaded == ['acme.core.api_error', 'acme.core.redaction'], loaded\n"
        "from acme.core import enum, http_sse\n"
        "assert enum.StrEnum\n"
        "assert http_sse.EventSource and 'acme.core.http_sse._decoders' in sys.modules\n"
        "import acme.core.http_client\n"
        "from acme.core import jsonable_encoder, remove_none_from_dict\n"
        "assert callable(jsonable_encoder) and callable(remove_none_from_dict)\n"
        "assert core.jsonable_encoder is sys.modules['acme.core.jsonable_encoder'].jsonable_encoder\n"
    )
    result = subprocess.run([sys.executable, "-c", script], cwd=acme_sdk, capture_output=True, text=True)
    assert result.returncode == 0, result.stderr


def test_an_unknown_name_is_an_attribute_error(acme_sdk) -> None:
    import acme.core as core
    import pytest

    with pytest.raises(AttributeError, match="No Nothing found"):
        core.Nothing  # noqa: B018
