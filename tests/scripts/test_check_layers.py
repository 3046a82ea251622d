"""The include check passes the real tree and fails on an upward, sideways or unknown include."""

import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check_layers.py"


def run_check(src):
    return subprocess.run([sys.executable, str(SCRIPT), str(src)], capture_output=True, text=True, check=False)


def plant(src, path, includes):
    file = src / path
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text("".join(f'#include "{name}"\n' for name in includes) + "#include <string>\n")


def test_the_source_tree_holds_its_layers():
    result = run_check(ROOT / "src")
    assert result.returncode == 0, result.stderr


@pytest.mark.parametrize(
    "path, includes",
    [
        ("base/result.h", ["base/error.h", "platform/invariant.h"]),
        ("openapi/passes/float_types.cc", ["openapi/passes/float_types.h", "openapi/query/schema_walker.h",
                                           "json/value.h"]),
        ("ir/types/schema_type.cc", ["openapi/query/scalar_kind.h", "openapi/model/schema.h"]),
        ("departures/rules/request_body_examples.cc", ["markdown/parameter_rows.h", "ir/api/call_path.h"]),
        ("openapi/read/schema_reader.h", ["openapi/model/schema.h", "openapi/json_text/raw_value.h"]),
        ("openapi/model/schema.h", ["openapi/model/def_begin.h"]),
        ("cli/execute.cc", ["pipeline/generate_sdk.h", "base/result.h"]),
        ("main.cc", ["cli/process_entry.h"]),
        ("tools/dump_document.cc", ["cli/run_cli.h", "openapi/load/load_document.h"]),
        ("emit/emit_sdk.cc", ["emit/documentation/readme_document.h", "emit/clients/client_module.h"]),
        ("emit/documentation/readme_document.cc", ["emit/clients/client_tree.h", "emit/examples/usage_snippet.h"]),
        ("emit/clients/client_module.cc", ["emit/package/package_paths.h", "emit/templating/runtime_texts.h"]),
        ("emit/types/type_module.cc", ["emit/types/field_declaration.h", "emit/python/generated_header.h"]),
        ("emit/templating/template_environment.cc", ["emit/python/docstring.h"]),
        ("document_refusals/lowered/type_module_refusals.cc", ["document_refusals/raw/declared_type_name.h",
                                                               "document_refusals/shared/refusal_messages.h"]),
        ("document_refusals/loaded/security_refusals.cc", ["document_refusals/raw/document_value.h",
                                                           "document_refusals/shared/refusal_helpers.h"]),
    ],
)
def test_downward_and_own_includes_pass(tmp_path, path, includes):
    plant(tmp_path, path, includes)
    result = run_check(tmp_path)
    assert result.returncode == 0, result.stderr


@pytest.mark.parametrize(
    "path, include, message",
    [
        ("settings/resolution.h", "cli/cli_overrides.h",
         "upward include of cli/cli_overrides.h from settings (layer 4) into cli (layer 21)"),
        ("openapi/query/schema_shapes.cc", "openapi/passes/float_types.h",
         "upward include of openapi/passes/float_types.h from openapi/query (layer 8) into openapi/passes"),
        ("json/value.h", "yaml/node.h", "sideways include of yaml/node.h from json (layer 2) into yaml (layer 2)"),
        ("openapi/model/schema.h", "openapi/read/field_kinds.h",
         "upward include of openapi/read/field_kinds.h from openapi/model (layer 6) into openapi/read (layer 7)"),
        ("openapi/passes/float_types.cc", "ir/types/schema_type.h",
         "upward include of ir/types/schema_type.h from openapi/passes (layer 10) into ir/types (layer 12)"),
        ("departures/rules/identity_headers.cc", "emit/package/packaging_files.h",
         "sideways include of emit/package/packaging_files.h from departures (layer 17) into emit (layer 17)"),
        ("emit/package/package_init.cc", "emit/emission_plan.h",
         "upward include of emit/emission_plan.h from emit/package (inner layer 3) into emit's own files"),
        ("emit/package/core_modules.cc", "emit/clients/client_tree.h",
         "upward include of emit/clients/client_tree.h from emit/package (inner layer 3) into emit/clients"),
        ("emit/types/type_module.cc", "emit/examples/example_value.h",
         "sideways include of emit/examples/example_value.h from emit/types (inner layer 2) into emit/examples"),
        ("emit/python/docstring.cc", "emit/templating/template_value.h",
         "upward include of emit/templating/template_value.h from emit/python (inner layer 0) into emit/templating"),
        ("emit/gadgets/gear.cc", "emit/python/docstring.h",
         "the folder emit/gadgets is not in the inner layer table of emit"),
        ("document_refusals/raw/schema_refusals.cc", "document_refusals/lowered/type_module_refusals.h",
         "upward include of document_refusals/lowered/type_module_refusals.h from document_refusals/raw (inner layer 1)"
         " into document_refusals/lowered (inner layer 3)"),
        ("document_refusals/shared/refusal_messages.cc", "document_refusals/raw/raw_tree.h",
         "upward include of document_refusals/raw/raw_tree.h from document_refusals/shared (inner layer 0) into"
         " document_refusals/raw"),
        ("document_refusals/stray_check.cc", "document_refusals/shared/refusal_messages.h",
         "document_refusals's own files are not in the inner layer table of document_refusals"),
        ("base/error.h", "widgets/gear.h", "includes widgets/gear.h, whose folder is not in the layer table"),
        ("widgets/gear.h", "base/error.h", "the folder of widgets/gear.h is not in the layer table"),
    ],
)
def test_a_planted_include_fails_naming_file_and_line(tmp_path, path, include, message):
    plant(tmp_path, "platform/utf8.h", [])
    plant(tmp_path, path, ["platform/utf8.h", include])
    result = run_check(tmp_path)
    assert result.returncode == 1
    assert message in result.stderr
    if "not in the layer table" not in message or "includes" in message:
        assert f"{tmp_path / path}:2:" in result.stderr
