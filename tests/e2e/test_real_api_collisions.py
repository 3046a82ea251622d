"""Shapes of real API descriptions whose names clash once they are Python names: two properties that give one field
(`+1` and `-1`, `published_year` and `published-year`), parameters that differ only in punctuation, two operations
that give one method of a client. The SDK either keeps every operation, parameter and property, imports module by
module and binds no name twice in one scope, or the document is refused with one line that names the place, the
clash and the extension that resolves it.

Each refused document comes back with its resolving extension added and must then generate a working SDK.
"""

import os
import pathlib
import subprocess
import sys
import typing

import pytest

from . import generated_sdk
from .bound_twice import names_bound_twice

FIXTURES = pathlib.Path(__file__).parent / "real_api_collisions"

HEAD = 'openapi: 3.0.3\ninfo: {title: Things, version: "1"}\npaths:\n'
OK = 'responses: {"200": {description: ok}}'
# A second operation keeps headers that every operation declares from moving to the client constructor.
OTHER = f"  /other:\n    get: {{operationId: other, {OK}}}\n"

METHODS = (
    HEAD
    + "  /pets/{id}:\n    get:\n      operationId: getPet\n"
    + "      parameters: [{name: id, in: path, required: true, schema: {type: string}}]\n"
    + f"      {OK}\n"
    + f"  /pet:\n    get: {{operationId: get_pet, {OK}}}\n"
)
# A placeholder in the query written into the path, filled by a query parameter (as medium.com writes its searches).
PLACEHOLDER_QUERY = (
    HEAD
    + "  /search/articles?query={query}:\n    get:\n      operationId: searchArticles\n"
    + "      parameters: [{name: query, in: query, required: true, schema: {type: string}}]\n"
    + f"      {OK}\n"
)
HEADERS = (
    HEAD
    + "  /things:\n    get:\n      operationId: listThings\n      parameters:\n"
    + "        - {name: X-Request-Id, in: header}\n        - {name: Request-Id, in: header}\n"
    + f"      {OK}\n"
    + OTHER
)


class Case(typing.NamedTuple):
    name: str
    document: str  # a fixture file name, or the document itself
    refusal: str  # the message after "invalid OpenAPI document {spec}: "
    fix: typing.Tuple[str, str]  # the edit of the document that adds the resolving extension
    generated: typing.Dict[str, typing.List[str]]  # with the fix: lines each generated file must hold
    # Options of both generations: a clash that tolvane names apart itself is refused only under --vorn-strict.
    options: typing.Tuple[str, ...] = ()


CASES = [
    Case(
        "plus_minus_properties",
        "plus_minus_props.yaml",
        "",  # the later field is named apart: f_1_
        ('"-1": {type: integer}', '"-1": {type: integer, x-tolvane-property-name: minus_one}'),
        {
            "src/reactions/types/rollup.py": [
                '    f_1: typing_extensions.Annotated[int, FieldMetadata(alias="+1"), pydantic.Field(alias="+1")]',
                '    minus_one: typing_extensions.Annotated[int, FieldMetadata(alias="-1"), pydantic.Field(alias="-1")]',
            ]
        },
    ),
    Case(
        "properties_with_one_python_name",
        "properties_same_python_name.yaml",
        "",  # the later field is named apart: published_year_
        (
            "        published-year:\n",
            "        published-year:\n          x-tolvane-property-name: published_year_alt\n",
        ),
        {
            "src/bookshelf_api/types/book.py": [
                "    published_year: typing.Optional[int] = None",
                "    published_year_alt: typing_extensions.Annotated[",
                '        typing.Optional[int], FieldMetadata(alias="published-year"), pydantic.Field(alias="published-year")',
            ]
        },
    ),
    Case(
        "query_parameters_differing_in_punctuation",
        "dup_query_names.yaml",
        "",  # the later argument is named apart: start_time_
        ("{name: StartTime<, in: query,", "{name: StartTime<, in: query, x-tolvane-parameter-name: start_time_before,"),
        {
            "src/calls/raw_client.py": [
                '                "StartTime": start_time,',
                '                "StartTime<": start_time_before,',
            ]
        },
    ),
    Case(
        "one_operation_id_twice",
        "duplicate_operation_id.yaml",
        "sdk-method-collision: GET /authors and GET /authors/{author_id} both give the method authors.list_authors; "
        "give one of them another name with x-tolvane-sdk-method-name (vorn-strict: Vorn refuses this document)",
        (
            "      summary: Get an author\n",
            "      summary: Get an author\n      x-tolvane-sdk-method-name: get_author\n",
        ),
        {
            "src/bookshelf_api/authors/client.py": [
                "    def list_authors(self, *, request_options: typing.Optional[RequestOptions] = None) -> typing.List[Author]:",
                "    def get_author(self, author_id: str, *, request_options: typing.Optional[RequestOptions] = None) -> Author:",
            ]
        },
        ("--vorn-strict",),
    ),
    Case(
        "operation_ids_giving_one_method_name",
        METHODS,
        "sdk-method-collision: GET /pets/{id} and GET /pet both give the method get_pet; give one of them another "
        "name with x-tolvane-sdk-method-name (vorn-strict: Vorn refuses this document)",
        ("operationId: get_pet,", "operationId: get_pet, x-tolvane-sdk-method-name: get_any_pet,"),
        {
            "src/things/client.py": [
                "    def get_pet(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
                "    def get_any_pet(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
            ]
        },
        ("--vorn-strict",),
    ),
    Case(
        "placeholder_named_by_a_query_parameter",
        PLACEHOLDER_QUERY,
        "request-property-camelcase-collision: GET /search/articles?query={query} placeholder {query} names a "
        'parameter that is not in: path, and both give the argument query; declare "query" with in: path and '
        "required: true",
        ("{name: query, in: query,", "{name: query, in: path,"),
        {"src/things/raw_client.py": ['            f"search/articles?query={encode_path_param(query)}",']},
    ),
    Case(
        "headers_giving_one_argument",
        HEADERS,
        "",  # the later argument is named apart: request_id_
        ("{name: Request-Id, in: header}", "{name: Request-Id, in: header, x-tolvane-ignore: true}"),
        {
            "src/things/raw_client.py": [
                '                "X-Request-Id": str(request_id) if request_id is not None else None,'
            ]
        },
    ),
]


def _write(case: Case, directory: pathlib.Path, fixed: bool) -> pathlib.Path:
    fixture = FIXTURES / case.document
    text = fixture.read_text() if case.document.endswith(".yaml") else case.document
    if fixed:
        old, new = case.fix
        assert text.count(old) == 1, old
        text = text.replace(old, new)
    spec = directory / "openapi.yaml"
    spec.write_text(text)
    return spec


REFUSED = [case for case in CASES if case.refusal]


@pytest.mark.parametrize("case", REFUSED, ids=[case.name for case in REFUSED])
def test_the_document_is_refused_with_the_place_the_clash_and_the_fix(case: Case, tmp_path: pathlib.Path) -> None:
    spec = _write(case, tmp_path, fixed=False)
    result = generated_sdk.generate(spec, tmp_path / "out", *case.options)
    assert (result.returncode, result.stdout) == (1, "")
    assert result.stderr == f"tolvane: invalid OpenAPI document {spec}: {case.refusal}\n"
    assert not (tmp_path / "out").exists()


def _import_every_module(output: pathlib.Path) -> subprocess.CompletedProcess:
    """Every module from src/, but version.py, which asks for the metadata of an installed distribution."""
    package = generated_sdk.package_of(output)
    script = (
        "import importlib, pkgutil\n"
        f"import {package}\n"
        f"for module in pkgutil.walk_packages({package}.__path__, '{package}.'):\n"
        f"    if module.name != '{package}.version':\n"
        "        importlib.import_module(module.name)\n"
    )
    environment = {**os.environ, "PYTHONPATH": str(output / "src")}
    return subprocess.run([sys.executable, "-c", script], env=environment, capture_output=True, text=True, timeout=120)


@pytest.mark.parametrize("case", CASES, ids=[case.name for case in CASES])
def test_with_the_fix_the_sdk_keeps_both_names_and_works(case: Case, tmp_path: pathlib.Path) -> None:
    spec = _write(case, tmp_path, fixed=True)
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output, *case.options)
    for relative, lines in case.generated.items():
        written = (output / relative).read_text().splitlines()
        for line in lines:
            assert line in written, f"{relative}: {line}"
    imported = _import_every_module(output)
    assert imported.returncode == 0, imported.stderr
    assert names_bound_twice(output) == []


# Arguments or fields that one Python name would bind twice: without the extension the later is named apart and
# each value keeps its own wire name.
NAMED_APART = {
    "plus_minus_properties": {
        "src/reactions/types/rollup.py": [
            '    f_1: typing_extensions.Annotated[int, FieldMetadata(alias="+1"), pydantic.Field(alias="+1")]',
            '    f_1_: typing_extensions.Annotated[int, FieldMetadata(alias="-1"), pydantic.Field(alias="-1")]',
        ]
    },
    "properties_with_one_python_name": {
        "src/bookshelf_api/types/book.py": [
            "    published_year: typing.Optional[int] = None",
            "    published_year_: typing_extensions.Annotated[",
        ]
    },
    "query_parameters_differing_in_punctuation": {
        "src/calls/raw_client.py": ['                "StartTime": start_time,', '                "StartTime<": start_time_,']
    },
    "headers_giving_one_argument": {
        "src/things/raw_client.py": [
            '                "X-Request-Id": str(request_id) if request_id is not None else None,',
            '                "Request-Id": str(request_id_) if request_id_ is not None else None,',
        ]
    },
}


@pytest.mark.parametrize("name", sorted(NAMED_APART))
def test_without_the_fix_the_later_argument_is_named_apart(name: str, tmp_path: pathlib.Path) -> None:
    (case,) = [case for case in CASES if case.name == name]
    spec = _write(case, tmp_path, fixed=False)
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(spec, output)
    for relative, lines in NAMED_APART[name].items():
        written = (output / relative).read_text().splitlines()
        for line in lines:
            assert line in written, f"{relative}: {line}"
    imported = _import_every_module(output)
    assert imported.returncode == 0, imported.stderr
