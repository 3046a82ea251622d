"""Shapes of real API descriptions: what a generation loses is kept as the tree gives it but said on standard error,
one `tolvane: warning: <place>: <what>` line each before the status line, with exit status 0; valid documents
that were refused (a JSON surrogate pair, a `$ref` relative to the referenced file) generate; and schema keys with
`/` or `~`, named by pointer tokens, resolve wherever they are used.
"""

import pathlib
import subprocess
import sys
import textwrap
import typing

import pytest

from . import generated_sdk

FIXTURES = pathlib.Path(__file__).parent / "real_api_warnings"


class Case(typing.NamedTuple):
    spec: str
    warnings: typing.List[str]
    files: int
    # Lines that show what was kept and what was lost, by file under src/<package>/; None: the file is not written.
    lines: typing.Dict[str, typing.Optional[typing.List[str]]]
    absent: typing.Dict[str, typing.List[str]] = {}


CASES = [
    Case(
        "opref/root.yaml",
        ["paths//things/get: the operation is a $ref `things_list.yml`, which OpenAPI allows on path items only, so "
         "it is read as an empty operation; bundle the document first (inline the referenced operations)"],
        39,
        {"client.py": ["    def get_things(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:"],
         "things/client.py": None},
        {"client.py": ["things_list", "per_page"]},
    ),
    Case(
        "opref/split.yaml",  # the same operation, in a path item of its own file
        ["paths//things/get: the operation is a $ref `../things_list.yml`, which OpenAPI allows on path items only, "
         "so it is read as an empty operation; bundle the document first (inline the referenced operations)"],
        39,
        {"client.py": ["    def get_things(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:"]},
    ),
    Case(
        "allof/local.yaml",  # the endpoint left out goes alone: its sub-client keeps the other
        ["paths//things/post: endpoint left out: its JSON request body schema is not supported"],
        43,
        {"things/client.py": ["    def get_thing(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:"],
         "client.py": ["    def things(self) -> ThingsClient:"]},
        {"things/client.py": ["create_thing"], "things/raw_client.py": ["create_thing"]},
    ),
    Case(
        "allof/external.yaml",
        ["paths//things/post: endpoint left out: its JSON request body schema is not supported"],
        43,
        {"things/client.py": ["    def get_thing(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:"]},
        {"things/client.py": ["create_thing"]},
    ),
    Case(
        "unsupported-endpoints.yaml",  # a parameter `in: body`, and a sub-client with two endpoints left out
        ["paths//a/get: endpoint left out: its parameter `token` is not in the path, query, header or cookie",
         "paths//a/post: endpoint left out: its JSON request body schema is not supported",
         "paths//c/get: endpoint left out: its parameter `token` is not in the path, query, header or cookie"],
        44,
        {"client.py": ["    def post_c(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:"],
         "things/client.py": ["    def get_b(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:"]},
        {"client.py": ["get_c"], "things/client.py": ["get_a", "post_a"]},
    ),
    Case(
        "missing-path-item-file/openapi.yaml",
        ["paths//orders/{order_id}: its $ref `./paths/orderz.yaml` names a file that does not exist, so the path item "
         "is read as empty and its operations are left out"],
        54,
        {"orders/client.py": ["    def list_orders(", "    def create_order("],
         "customers/client.py": [
             "    def get_customer(self, customer_id: str, *, request_options: typing.Optional[RequestOptions] = None)"
             " -> Customer:"]},
        {"orders/client.py": ["get_order"]},
    ),
    Case(
        "options-trace.yaml",  # the SDK has no methods for OPTIONS and TRACE
        ["paths//events/options: endpoint left out: the SDK has no methods for OPTIONS operations",
         "paths//events/trace: endpoint left out: the SDK has no methods for TRACE operations"],
        39,
        {"client.py": ["    def get_events(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:"]},
        {"client.py": ["options_events", "trace_events"]},
    ),
    Case(
        "dangling-body-schema-ref.yaml",
        ["paths//books/{book_id}/patch/requestBody/content/application/json/schema: its $ref "
         "`#/components/schemas/BookUpdat` resolves to nothing, so the schema is read without a type (typing.Any)"],
        55,
        {"books/client.py": [
            "        self, book_id: str, *, request: typing.Any, request_options: typing.Optional[RequestOptions] = "
            "None"]},
    ),
    Case(
        "missing-schema-file/openapi.yaml",  # schemas/tags.yaml refers to its sibling colours.yaml, which is missing
        ["paths//pets/post/requestBody/content/application/json/schema: its $ref "
         "`schemas/gone.yaml#/components/schemas/PetInput` names a file that does not exist, so the schema is read "
         "without a type (typing.Any)",
         "components/schemas/Pet/properties/owner: its $ref `schemas/gone.yaml#/components/schemas/Owner` names a "
         "file that does not exist, so the schema is read without a type (typing.Any)",
         "components/schemas/Tag/properties/colour: its $ref `colours.yaml#/components/schemas/Colour` names a file "
         "that does not exist, so the schema is read without a type (typing.Any)"],
        42,
        {"client.py": [
            "    def create_pet(self, *, request: typing.Any, request_options: typing.Optional[RequestOptions] = None)"
            " -> Pet:"],
         "types/pet.py": ["    owner: typing.Optional[typing.Any] = None", "    tag: typing.Optional[Tag] = None"],
         "types/tag.py": ["    colour: typing.Optional[typing.Any] = None"]},
    ),
    Case(
        "unfollowed-refs/openapi.yaml",  # the `$ref`s into common.yaml are followed; a chain within the document is not
        ["paths//pets/get: a parameter $ref names a parameter that is itself a $ref "
         "`#/components/parameters/PageSize`, which is not followed, so the parameter is left out; bundle the "
         "document first (inline the referenced parameters)"],
        44,
        {"client.py": [
            "        self, *, limit: typing.Optional[int] = None, request_options: typing.Optional[RequestOptions] = "
            "None",
            "    ) -> typing.List[Pet]:",
            "        self, *, name: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None",
            "        self, pet_id: str, *, name: typing.Optional[str] = OMIT, request_options: "
            "typing.Optional[RequestOptions] = None"],
         "errors/not_found_error.py": [
             "    def __init__(self, body: typing.Union[Error, str], headers: typing.Optional[typing.Dict[str, str]] = "
             "None):"]},
        {"client.py": ["page_size"]},
    ),
    Case(
        "media-type-capitals.yaml",  # media types are matched as written; `Text/Plain` and a lower-case twin lose nothing
        ["paths//pets/get: return type left out: its response 200 has the media type `application/hal+JSON`, which "
         "is matched as written while only its lower-case spelling is read; write it `application/hal+json`",
         "paths//pets/post: request body left out: its media type is `application/JSON`, which is matched as written "
         "while only its lower-case spelling is read; write it `application/json`",
         "paths//pets/post: return type left out: its response 201 has the media type `Application/Json; "
         "charset=utf-8`, which is matched as written while only its lower-case spelling is read; write it "
         "`application/json; charset=utf-8`",
         "paths//pets/{pet_id}/put: request body left out: its media type is `Application/Vnd.Api+Json`, which is "
         "matched as written while only its lower-case spelling is read; write it `application/vnd.api+json`",
         "paths//pets/{pet_id}/patch: request body left out: its media type is `Multipart/Form-Data`, which is "
         "matched as written while only its lower-case spelling is read; write it `multipart/form-data`"],
        39,
        {"client.py": [
            "    def list_pets(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
            "    def create_pet(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
            "    def replace_pet(self, pet_id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
            "    def update_pet(self, pet_id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
            "    def create_owner(self, *, name: str, request_options: typing.Optional[RequestOptions] = None) -> str:"]},
    ),
    Case(
        # A name declared by an allOf member's component is not undeclared, but required by another member it is
        # not demanded either; where the component declares it readOnly (OpenAPI 3.0), the warning says so.
        "undeclared-required.yaml",
        ["paths//pets/post: the request body requires `owner_id` and `tag` but does not declare them, so the method "
         "has no arguments for them and they can be sent only through request_options (additional_body_parameters); "
         "declare them under `properties`",
         "paths//pets/{pet_id}/put: the request body requires `kind` but does not declare it, so the method has no "
         "argument for it and it can be sent only through request_options (additional_body_parameters); declare it "
         "under `properties`",
         "paths//pets/{pet_id}/put: the request body requires `name` but the method takes it as an optional "
         "argument, as `required` is read only in the schema that declares a property; list it under `required` "
         "there",
         "paths//pets/{pet_id}/patch: the request body requires `token` but does not declare it, so the method has "
         "no argument for it and it can be sent only through request_options (additional_body_parameters); declare "
         "it under `properties`",
         "paths//owners/post: the request body requires `name` but the method takes it as an optional argument, as "
         "`required` is read only in the schema that declares a property; list it under `required` there",
         "paths//tags/post: the request body requires `label` but the method takes it as an optional argument, as "
         "`required` is read only in the schema that declares a property; list it under `required` there",
         "paths//tags/post: the request body requires `id`, which is declared `readOnly`: in OpenAPI 3.0 `required` "
         "binds a read-only property in responses only, so the method takes it as an optional argument; if requests "
         "must send it, drop `readOnly` and list it under `required` in the schema that declares it"],
        42,
        {"client.py": ["    def create_pet(self, *, name: str, request_options: typing.Optional[RequestOptions] = None) -> None:",
                       "    def rename_pet(self, pet_id: str, *, name: str, request_options: typing.Optional[RequestOptions] "
                       "= None) -> None:"]},
        {"client.py": ["owner_id", "kind", "token"]},
    ),
    Case(
        # A GET body, bodies and a response under media types not read, a cookie and an `Origin` header; the SDK sends
        # Content-Type itself and the `Cookie` header as its key.
        "unread-bodies.yaml",
        ["paths//search/get: request body left out: the SDK sends no body with GET requests",
         "paths//search/get: return type left out: its response 200 describes its body only under media types the SDK "
         "does not read, `application/xml` (it reads JSON, text and files)",
         "paths//search/get: parameter left out: the SDK has no arguments for cookies, so `session` can be sent only "
         "through request_options (additional_headers, `Cookie`)",
         "paths//search/get: parameter left out: the SDK has no argument for the header `Origin`, so it can be sent "
         "only through request_options (additional_headers)",
         "paths//text/post: request body left out: the SDK sends none of its media types `text/plain` (it sends JSON, "
         "forms and raw bytes)",
         "paths//xml/put: request body left out: the SDK sends none of its media types `application/xml`, `text/xml` "
         "(it sends JSON, forms and raw bytes)"],
        39,
        {"client.py": ["    def post_text(self, *, request_options: typing.Optional[RequestOptions] = None) -> str:",
                       "    def put_xml(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:"]},
        {"client.py": ["session", "origin", "content_type"]},
    ),
    Case(
        # A body of raw bytes takes no header arguments: each header of the operation and of its path item is named,
        # after the endpoint left out although it comes later in the document.
        "raw-body-headers.yaml",
        ["paths//old/get: endpoint left out: its parameter `t` is not in the path, query, header or cookie",
         *(f"paths//files/{{name}}/put: parameter left out: the SDK has no argument for the header `{header}` where "
           "the request body is raw bytes, so it can be sent only through request_options (additional_headers)"
           for header in ("X-Trace", "Transfer-Encoding", "X-Other"))],
        41,
        {"client.py": ["        other: str,"]},  # the GET's, which sends no body
        {"client.py": ["transfer_encoding"]},
    ),
    Case(
        # The read-only `id` is no argument by design and goes unsaid; so does what the flattened body's method takes.
        "body-properties-through-allof.yaml",
        ["paths//cats/post: the request body declares `petType` and `name` through `allOf`, but the method has no "
         "arguments for them, so they can be sent only through request_options (additional_body_parameters); declare "
         "them in the body schema's own `properties`"],
        44,
        {"client.py": ["        self, *, score: int, up: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None",
                       "        self, *, purrs: typing.Optional[bool] = OMIT, request_options: typing.Optional[RequestOptions] = None"]},
    ),
    Case(
        "allof-oneof-body.yaml",
        ["paths//rounds/post: the request body declares `startsAt` through `allOf`, but the method has no argument for "
         "it, so it can be sent only through request_options (additional_body_parameters); declare it in the body "
         "schema's own `properties`",
         "paths//rounds/post: the request body declares `name` and `syncUrl` in the alternatives of a `oneOf` or "
         "`anyOf`, but the method has no arguments for them, so they can be sent only through request_options "
         "(additional_body_parameters), and `name` and `syncUrl`, which alternatives require, are never demanded; "
         "declare them in the body schema's own `properties`",
         "paths//games/post: the request body declares `seconds` and `open` in the alternatives of a `oneOf` or "
         "`anyOf`, but the method has no arguments for them, so they can be sent only through request_options "
         "(additional_body_parameters), and `seconds`, which an alternative requires, is never demanded; declare "
         "them in the body schema's own `properties`"],
        41,
        {"client.py": ["    def create_round(self, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
                       "        self, *, label: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None"]},
    ),
]  # fmt: skip


def _package(output: pathlib.Path) -> pathlib.Path:
    return output / "src" / generated_sdk.package_of(output)


@pytest.mark.parametrize("case", CASES, ids=lambda case: case.spec)
def test_a_silent_loss_is_said_and_the_tree_kept(case: Case, tmp_path: pathlib.Path) -> None:
    output = tmp_path / "out"
    result = generated_sdk.generate(FIXTURES / case.spec, output)
    assert result.returncode == 0, result.stderr
    assert result.stdout == ""
    assert result.stderr == "".join(f"tolvane: warning: {line}\n" for line in case.warnings) + (
        f"generated {case.files} files into {output}\n"
    )
    package = _package(output)
    for name, lines in case.lines.items():
        if lines is None:
            assert not (package / name).exists(), name
            continue
        text = (package / name).read_text().splitlines()
        for line in lines:
            assert line in text, f"{name}: {line}"
    for name, words in case.absent.items():
        text = (package / name).read_text()
        for word in words:
            assert word not in text, f"{name}: {word}"


def test_losses_of_operations_come_first_and_the_rest_is_counted_by_kind(tmp_path: pathlib.Path) -> None:
    # 22 responses without content, then a sub-client left out (with its endpoint), then 3 operations written as a
    # `$ref`: the losses of operations lead, the sub-client first, and what does not fit in twenty lines is counted
    # per kind.
    missing = "'200': {$ref: 'other.yaml#/components/responses/R'}"
    paths = "".join(f"  /r{i}:\n    get:\n      responses: {{{missing}}}\n" for i in range(1, 23))
    paths += ("  /s:\n    get:\n      tags: [s]\n      parameters: [{name: t, in: body, schema: {type: string}}]\n"
              "      responses: {'200': {description: ok}}\n")
    paths += "".join(f"  /p{i}:\n    get:\n      $ref: 'op{i}.yml'\n" for i in range(1, 4))
    spec = tmp_path / "many.yaml"
    spec.write_text(f"openapi: 3.0.3\ninfo: {{title: Many, version: '1'}}\npaths:\n{paths}")
    (tmp_path / "other.yaml").write_text("openapi: 3.0.3\ninfo: {title: Other, version: '1'}\npaths: {}\n")
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    lines = result.stderr.splitlines()
    operation_ref = (
        "paths//p{}/get: the operation is a $ref `op{}.yml`, which OpenAPI allows on path items only, so it is read "
        "as an empty operation; bundle the document first (inline the referenced operations)"
    )
    response = (
        "paths//r{}/get/responses/200: its $ref `other.yaml#/components/responses/R` names nothing in its file, so "
        "the response is read without content"
    )
    assert lines == [f"tolvane: warning: {line}" for line in [
        "sub-client s: left out with its 1 endpoint, because paths//s/get is not supported",
        *(operation_ref.format(i, i) for i in range(1, 4)),
        "paths//s/get: endpoint left out: its parameter `t` is not in the path, query, header or cookie",
        *(response.format(i) for i in range(1, 16)),
        "and 7 more responses read without content",
    ]] + [f"generated {result.stderr.split('generated ')[1].split(' ')[0]} files into {output}"]  # fmt: skip


def test_sub_clients_left_out_are_named_before_a_long_list_of_endpoints(tmp_path: pathlib.Path) -> None:
    # The shape of e-conomic's API: each tag's create endpoints take a body the lowering cannot build (here a
    # nullable `allOf` of one `$ref`), so under --vorn-strict every such tag's sub-client is left out with its
    # supported endpoints too. With more than twenty endpoints left out, the sub-clients must still be named, not only
    # counted behind the endpoints; without --vorn-strict each keeps its list.
    body = ("      requestBody:\n        content:\n          application/json:\n"
            "            schema: {allOf: [{$ref: '#/components/schemas/Thing'}], nullable: true}\n")
    paths = ""
    for tag, count in (("alpha", 10), ("beta", 11)):
        paths += f"  /{tag}:\n    get:\n      operationId: list_{tag}\n      tags: [{tag}]\n" \
                 "      responses: {'200': {description: ok}}\n"
        for i in range(1, count + 1):
            paths += f"  /{tag}/{i}:\n    post:\n      operationId: make_{tag}_{i}\n      tags: [{tag}]\n{body}" \
                     "      responses: {'200': {description: ok}}\n"
    paths += "  /kept:\n    get:\n      operationId: get_kept\n      tags: [kept]\n" \
             "      responses: {'200': {description: ok}}\n"
    spec = tmp_path / "tagged.yaml"
    spec.write_text(f"openapi: 3.0.3\ninfo: {{title: Tagged, version: '1'}}\npaths:\n{paths}"
                    "components: {schemas: {Thing: {type: object, properties: {name: {type: string}}}}}\n")
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output, "--vorn-strict")
    assert result.returncode == 0, result.stderr
    left_out = "paths//{}/{}/post: endpoint left out: its JSON request body schema is not supported"
    assert result.stderr.splitlines()[:-1] == [f"tolvane: warning: {line}" for line in [
        "sub-client alpha: left out with all 11 endpoints, because 10 of them are not supported, the first "
        "paths//alpha/1/post",
        "sub-client beta: left out with all 12 endpoints, because 11 of them are not supported, the first "
        "paths//beta/1/post",
        *(left_out.format("alpha", i) for i in range(1, 11)),
        *(left_out.format("beta", i) for i in range(1, 9)),
        "and 3 more operations left out",
    ]]  # fmt: skip
    package = output / "src" / generated_sdk.package_of(output)
    assert not (package / "alpha" / "client.py").exists() and not (package / "beta" / "client.py").exists()
    assert "    def get_kept(" in (package / "kept" / "client.py").read_text()
    assert "alpha" not in (package / "client.py").read_text()

    result = generated_sdk.generate(spec, tmp_path / "kept")
    assert result.returncode == 0, result.stderr
    assert not any("sub-client" in line for line in result.stderr.splitlines())
    package = tmp_path / "kept" / "src" / generated_sdk.package_of(tmp_path / "kept")
    for tag in ("alpha", "beta"):
        kept = (package / tag / "client.py").read_text()
        assert f"    def list_{tag}(" in kept and f"make_{tag}_1" not in kept, tag


@pytest.mark.parametrize(
    "marks, options, warned",
    [("", [], True), ("x-tolvane-ignore: true", [], False), ("x-vorn-ignore: true", [], False),
     ("x-tolvane-audiences: [internal]", ["--audience", "public"], False),
     ("x-tolvane-audiences: [public]", ["--audience", "public"], True)],
)  # fmt: skip
def test_an_options_operation_removed_anyway_goes_unsaid(
    marks: str, options: typing.List[str], warned: bool, tmp_path: pathlib.Path
) -> None:
    spec = tmp_path / "options.yaml"
    spec.write_text(
        "openapi: 3.0.3\ninfo: {title: Options, version: '1'}\npaths:\n  /a:\n"
        "    get: {responses: {'200': {description: ok}}}\n"
        f"    options: {{{marks + ', ' if marks else ''}responses: {{'200': {{description: ok}}}}}}\n"
    )
    result = generated_sdk.generate(spec, tmp_path / "out", *options)
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == (
        ["tolvane: warning: paths//a/options: endpoint left out: the SDK has no methods for OPTIONS operations"]
        if warned
        else []
    )


@pytest.mark.parametrize("ignored", [False, True])
def test_no_warning_is_given_about_an_ignored_operation(ignored: bool, tmp_path: pathlib.Path) -> None:
    mark = "      x-tolvane-ignore: true\n" if ignored else ""
    spec = tmp_path / "ignored.yaml"
    spec.write_text(
        "openapi: 3.0.3\ninfo: {title: Ignored, version: '1'}\npaths:\n"
        f"  /a:\n    get:\n{mark}      responses:\n        '200':\n          description: ok\n"
        "          content:\n            application/json:\n              schema: {$ref: '#/components/schemas/Nope'}\n"
        "  /b:\n    get:\n      responses:\n        '200': {description: ok}\n"
    )
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 0, result.stderr
    warnings = result.stderr.splitlines()[:-1]
    assert warnings == ([] if ignored else [
        "tolvane: warning: paths//a/get/responses/200/content/application/json/schema: its $ref "
        "`#/components/schemas/Nope` resolves to nothing, so the schema is read without a type (typing.Any)"
    ])  # fmt: skip


def _tree(root: pathlib.Path) -> typing.Dict[str, bytes]:
    return {str(path.relative_to(root)): path.read_bytes() for path in sorted(root.rglob("*")) if path.is_file()}


def test_a_json_surrogate_pair_generates_what_its_yaml_twin_does(tmp_path: pathlib.Path) -> None:
    trees = []
    for name in ("surrogate.json", "surrogate.yaml"):
        output = tmp_path / name.replace(".", "_")
        result = generated_sdk.generate(FIXTURES / "surrogate-twin" / name, output)
        assert result.returncode == 0, result.stderr
        assert result.stderr == f"generated 39 files into {output}\n"
        trees.append(_tree(output))
    assert trees[0] == trees[1]
    assert "thumbs \N{THUMBS UP SIGN}" in trees[0]["src/emoji/client.py"].decode()


def test_keys_with_slash_and_tilde_generate_what_plain_keys_do(tmp_path: pathlib.Path) -> None:
    # tokens.yaml names its schemas `a/b`, `size~class`, `sh/ape` ... by pointer tokens (`a~1b`, `size~0class`) as a
    # body, response, error body, parameter schema, property, array item, allOf base and discriminated variant;
    # plain.yaml is the same document with keys that give the same type names.
    trees = []
    for name in ("tokens.yaml", "plain.yaml"):
        output = tmp_path / name.replace(".", "_")
        result = generated_sdk.generate(FIXTURES / "pointer-tokens" / name, output)
        assert result.returncode == 0, result.stderr
        assert result.stderr == f"generated 49 files into {output}\n"
        trees.append(_tree(output))
    assert trees[0] == trees[1]
    key_lines = {
        "src/tokens/client.py": [
            "    def create_thing(", "        name: str,", "        kind: typing.Optional[SizeClass] = None,",
            "    def get_thing(self, *, request_options: typing.Optional[RequestOptions] = None) -> AB:"],
        "src/tokens/types/holder.py": ["    slash: typing.Optional[AB] = None",
                                       "    tilde: typing.Optional[SizeClass] = None",
                                       "    slashes: typing.Optional[typing.List[AB]] = None",
                                       "    shape: typing.Optional[ShApe] = None"],
    }  # fmt: skip
    for name, lines in key_lines.items():
        text = trees[0][name].decode().splitlines()
        assert [line for line in lines if line not in text] == [], name


def test_a_ref_relative_to_the_referenced_file_resolves(tmp_path: pathlib.Path) -> None:
    # common/parameters.yaml refers to its sibling common/Kind.yaml as `Kind.yaml`.
    output = tmp_path / "out"
    result = generated_sdk.generate(FIXTURES / "relative-ref" / "openapi.yaml", output)
    assert result.returncode == 0, result.stderr
    assert result.stderr == f"generated 43 files into {output}\n"
    package = _package(output)
    assert "from ..types.kind import Kind" in (package / "pets" / "client.py").read_text().splitlines()
    assert "class Kind(enum.StrEnum):" in (package / "types" / "kind.py").read_text().splitlines()


def test_media_types_written_in_lower_case_as_the_warnings_say_give_the_bodies_and_return_types(
    tmp_path: pathlib.Path,
) -> None:
    text = (FIXTURES / "media-type-capitals.yaml").read_text()
    for written, fixed in [("application/JSON", "application/json"), ("application/hal+JSON", "application/hal+json"),
                           ("Application/Json;", "application/json;"), ("Application/Vnd.Api+Json", "application/vnd.api+json"),
                           ("Multipart/Form-Data", "multipart/form-data")]:  # fmt: skip
        text = text.replace(f"{written}:", f"{fixed}:").replace(f"{written} ", f"{fixed} ")
    spec = tmp_path / "fixed.yaml"
    spec.write_text(text)
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert result.stderr == f"generated 41 files into {output}\n"
    client = (_package(output) / "client.py").read_text().splitlines()
    for line in ["    def list_pets(self, *, request_options: typing.Optional[RequestOptions] = None) -> typing.List[Pet]:",
                 "    def create_pet(self, *, name: str, request_options: typing.Optional[RequestOptions] = None) -> Pet:",
                 "        self, pet_id: str, *, name: str, request_options: typing.Optional[RequestOptions] = None",
                 "        self, pet_id: str, *, name: typing.Optional[str] = OMIT, request_options: typing.Optional["
                 "RequestOptions] = None"]:  # fmt: skip
        assert line in client, line


def test_required_names_it_does_not_declare_change_nothing_in_the_tree(tmp_path: pathlib.Path) -> None:
    text = (FIXTURES / "undeclared-required.yaml").read_text()
    twin = (text.replace("[name, owner_id, tag]", "[name]").replace("[name, kind]", "[name]")
            .replace("[name, token]", "[name]"))  # fmt: skip
    trees = []
    for name, document in [("undeclared.yaml", text), ("declared.yaml", twin)]:
        spec = tmp_path / name
        spec.write_text(document)
        output = tmp_path / name.replace(".", "_")
        result = generated_sdk.generate(spec, output)
        assert result.returncode == 0, result.stderr
        trees.append(_tree(output))
    assert trees[0] == trees[1]


def test_a_required_name_listed_where_its_property_is_declared_is_demanded(tmp_path: pathlib.Path) -> None:
    text = (FIXTURES / "undeclared-required.yaml").read_text()
    fixed = (text.replace("required: [name, kind]", "required: [kind]").replace("          required: [name]\n", "")
             .replace("    Named:\n      type: object\n", "    Named:\n      type: object\n      required: [name]\n"))
    spec = tmp_path / "fixed.yaml"
    spec.write_text(fixed)
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert "`name`" not in result.stderr
    client = (_package(output) / "client.py").read_text()
    for method in ["replace_pet", "create_owner"]:
        signature = client.split(f"def {method}(", 1)[1].split(")", 1)[0]
        assert "name: str," in signature, signature


def test_server_variables_beside_operation_servers_make_the_base_url_and_an_environment_reaches_a_region(
    tmp_path: pathlib.Path,
) -> None:
    output = tmp_path / "out"
    result = generated_sdk.generate(FIXTURES / "unused-server-variable.yaml", output)
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr
    probe = textwrap.dedent("""
        import sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from regions import RegionsApi, RegionsApiEnvironment
        sent = []
        def handler(request):
            sent.append(str(request.url))
            return httpx.Response(204)
        http = httpx.Client(transport=httpx.MockTransport(handler))
        RegionsApi(region="us", httpx_client=http).get_b()
        environment = RegionsApiEnvironment(base="https://us.example.com", upload="https://upload.example.com")
        RegionsApi(environment=environment, httpx_client=http).get_b()
        print(sent)
    """)
    run = subprocess.run([sys.executable, "-c", probe, str(output / "src")], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "['https://us.example.com/b', 'https://us.example.com/b']"


def test_api_key_in_the_query_or_a_cookie_named_by_an_operation_is_said_with_a_way_to_send_it(
    tmp_path: pathlib.Path,
) -> None:
    output = tmp_path / "out"
    result = generated_sdk.generate(FIXTURES / "query-api-key.yaml", output)
    assert result.returncode == 0, result.stderr
    never = "which the SDK never sends: its client carries only a header API key, a bearer token or basic credentials"
    assert result.stderr.splitlines()[:-1] == [
        f"tolvane: warning: paths//a/get/security: the operation asks for the API key `api_key` in the query (security "
        f"scheme `queryKey`), {never}; pass it with "
        '`request_options={"additional_query_parameters": {"api_key": ...}}`',
        f"tolvane: warning: paths//c/get/security: the operation asks for the API key `session` in a cookie (security "
        f'scheme `cookieKey`), {never}; pass it with `request_options={{"additional_headers": {{"Cookie": "session=..."}}}}`',
    ]  # /b can be called with the bearer token alone, /d asks for nothing else
    probe = textwrap.dedent("""
        import sys
        import httpx
        sys.path.insert(0, sys.argv[1])
        from keys import KeysApi
        sent = []
        def handler(request):
            sent.append((str(request.url), request.headers.get("cookie")))
            return httpx.Response(204)
        client = KeysApi(base_url="https://api.example.com", token="t",
                         httpx_client=httpx.Client(transport=httpx.MockTransport(handler)))
        client.get_a(request_options={"additional_query_parameters": {"api_key": "k"}})
        client.get_c(request_options={"additional_headers": {"Cookie": "session=s"}})
        print(sent)
    """)
    run = subprocess.run([sys.executable, "-c", probe, str(output / "src")], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "[('https://api.example.com/a?api_key=k', None), ('https://api.example.com/c', 'session=s')]"


def test_a_body_property_the_method_takes_no_argument_for_goes_through_request_options(tmp_path: pathlib.Path) -> None:
    import httpx

    output = tmp_path / "out"
    assert generated_sdk.generate(FIXTURES / "body-properties-through-allof.yaml", output).returncode == 0
    sent = []
    transport = httpx.MockTransport(lambda request: sent.append(request.content) or httpx.Response(204))
    for _ in generated_sdk.importable(output):
        from acme import AcmeApi

        client = AcmeApi(base_url="http://test", httpx_client=httpx.Client(transport=transport))
        client.add_cat(purrs=True, request_options={"additional_body_parameters": {"petType": "cat"}})
    assert sent == [b'{"purrs":true,"petType":"cat"}']
