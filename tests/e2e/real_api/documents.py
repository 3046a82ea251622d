"""Small OpenAPI documents with the shapes of real public API descriptions that gave SDKs which do not import,
bind one name twice, lose an operation or hide a name the generated code reads. Each case is a document (built
here, or a copy under cases/) and the options it is generated with.
"""

import dataclasses
import pathlib
import typing

CASES = pathlib.Path(__file__).parent / "cases"

Document = typing.Dict[str, typing.Any]


@dataclasses.dataclass
class Case:
    name: str
    document: typing.Union[Document, pathlib.Path]
    options: typing.Tuple[str, ...] = ()


def ref(name: str) -> Document:
    return {"$ref": "#/components/schemas/" + name.replace("~", "~0").replace("/", "~1")}


def json_body(schema: Document) -> Document:
    return {"content": {"application/json": {"schema": schema}}}


def returning(schema: Document) -> Document:
    return {"200": {"description": "ok", **json_body(schema)}}


def api(
    paths: Document, schemas: typing.Optional[Document] = None, title: str = "Names", **extra: typing.Any
) -> Document:
    document: Document = {"openapi": "3.0.3", "info": {"title": title, "version": "1"}, "paths": paths, **extra}
    if schemas is not None:
        document["components"] = {"schemas": schemas}
    return document


def getting(*schemas: str) -> Document:
    """One GET per schema at the root client, each returning that schema, so that the clients import them all."""
    return {
        f"/get-{index}": {"get": {"operationId": f"get{index}", "responses": returning(ref(schema))}}
        for index, schema in enumerate(schemas)
    }


def model_with_property(name: str) -> Document:
    """A model with the property `name`, beside fields whose annotations read typing, dt and typing_extensions
    (an aliased field) and the model configuration that reads pydantic."""
    properties = {
        "id": {"type": "string"},
        "created-at": {"type": "string", "format": "date-time"},
        name: {"type": "string"},
        "note": {"type": "string"},
    }
    return api(getting("Thing"), {"Thing": {"type": "object", "required": ["id"], "properties": properties}})


def query_parameters(*names: str) -> Document:
    """A root-client operation with the query parameters `names` and an optional body field (which makes the root
    modules read OMIT), on a server (which gives the SDK its environment class)."""
    map_of_texts = {"type": "object", "additionalProperties": {"type": "string"}}
    parameters = [{"name": name, "in": "query", "schema": map_of_texts} for name in names]
    body = json_body({"type": "object", "properties": {"note": {"type": "string"}}})
    operation = {
        "operationId": "search",
        "parameters": parameters,
        "requestBody": body,
        "responses": returning(ref("Hit")),
    }
    hit = {"type": "object", "properties": {"id": {"type": "string"}}}
    return api({"/search": {"post": operation}}, {"Hit": hit}, servers=[{"url": "https://api.example.com"}])


def with_global_header(name: str) -> Document:
    document = query_parameters("q")
    document["x-tolvane-global-headers"] = [{"header": "X-Client-Setting", "name": name}]
    return document


def with_credential(name: str) -> Document:
    document = query_parameters("q")
    document["components"]["securitySchemes"] = {
        "token": {"type": "http", "scheme": "bearer", "x-tolvane-bearer": {"name": name}}
    }
    document["security"] = [{"token": []}]
    return document


def schema_named(name: str) -> Document:
    """A schema whose name the SDK already uses for one of its own classes, returned by an operation of the root
    client."""
    document = query_parameters("q")
    document["components"]["schemas"][name] = {"type": "object", "properties": {"id": {"type": "string"}}}
    document["paths"].update(getting(name))
    return document


def schemas_named(*names: str) -> Document:
    object_schema = {"type": "object", "properties": {"id": {"type": "string"}}}
    return api(getting(*names), {name: dict(object_schema) for name in names})


def recursive(schemas: Document) -> Document:
    return api(getting("S0"), schemas)


def all_of_chain(depth: int) -> Document:
    schemas = {f"S{index}": {"allOf": [ref(f"S{index + 1}")]} for index in range(depth)}
    schemas[f"S{depth}"] = {"type": "object", "properties": {"id": {"type": "string"}}}
    return recursive(schemas)


def property_chain(depth: int) -> Document:
    """Models each of which has a property whose type is the next model, `depth` models deep."""
    schemas = {f"S{index}": {"type": "object", "properties": {"next": ref(f"S{index + 1}")}} for index in range(depth)}
    schemas[f"S{depth}"] = {"type": "object", "properties": {"id": {"type": "string"}}}
    return recursive(schemas)


def _sub_client_type_also_at_the_root() -> Document:
    """An inline response of a tagged operation becomes a type in the sub-client's types/ package; the root types/
    has a schema of the same name."""
    inline = {"type": "object", "properties": {"total": {"type": "integer"}}}
    listing = {"operationId": "listPets", "tags": ["pets"], "responses": returning(inline)}
    document = api(
        {"/pets": {"get": listing}}, {"ListPetsResponse": {"type": "object", "properties": {"id": {"type": "string"}}}}
    )
    document["paths"].update(getting("ListPetsResponse"))
    return document


def _same_operation_ids(first: str, second: str) -> Document:
    return api(
        {
            "/things": {"get": {"operationId": first, "responses": {"200": {"description": "ok"}}}},
            "/things/{id}": {
                "get": {
                    "operationId": second,
                    "parameters": [{"name": "id", "in": "path", "required": True, "schema": {"type": "string"}}],
                    "responses": {"200": {"description": "ok"}},
                }
            },
        }
    )


def _one_variant_union_referring_back() -> Document:
    return recursive({"S0": {"oneOf": [ref("S0")], "discriminator": {"propertyName": "kind"}}})


# The real-description shapes, numbered by the fault each showed, each with its cases.
SHAPES: typing.Dict[int, typing.List[Case]] = {
    1: [Case("union-variant-missing-type", CASES / "union-variant-missing-type.yaml")],
    2: [Case("same-discriminant", CASES / "same-discriminant.yaml")],
    3: [Case("type-in-root-and-sub-client-types", _sub_client_type_also_at_the_root())],
    4: [
        Case("plus-minus-props", CASES / "plus-minus-props.yaml"),
        Case("properties-same-python-name", CASES / "properties-same-python-name.yaml"),
    ],
    5: [
        Case("dup-query-names", CASES / "dup-query-names.yaml"),
        Case("query-names-one-argument", query_parameters("StartTime", "StartTime<", "StartTime>")),
    ],
    6: [Case("digit-tag", CASES / "digit-tag.yaml")],
    7: [Case("duplicate-operation-id", CASES / "duplicate-operation-id.yaml")],
    8: [
        Case("operation-id-twice", _same_operation_ids("getThing", "getThing")),
        Case("operation-ids-one-method-name", _same_operation_ids("getPet", "get_pet")),
    ],
    9: [
        Case(f"model-property-{name}", model_with_property(name))
        for name in ("typing", "pydantic", "typing_extensions", "dt", "model_config")
    ]
    + [Case(f"query-parameter-{name}", query_parameters(name)) for name in ("dict", "self", "request_options")]
    + [
        Case("global-header-httpx", with_global_header("httpx")),
        Case("global-header-super", with_global_header("super")),
        Case("credential-httpx", with_credential("httpx")),
        Case("credential-super", with_credential("super")),
    ]
    + [
        Case(f"schema-{name}", schema_named(name))
        for name in (
            "NamesApi",
            "RawNamesApi",
            "AsyncNamesApi",
            "NamesApiEnvironment",
            "SyncClientWrapper",
            "AsyncClientWrapper",
        )
    ]
    + [
        Case(f"client-class-name-{name}", query_parameters("q"), ("--client-class-name", name))
        for name in ("typing", "httpx", "OMIT", "SyncClientWrapper")
    ],
    10: [Case("schemas-one-module-path", schemas_named("Über", "ber"))],
    11: [Case("schema-key-with-slash", schemas_named("a/b"))],
    12: [
        Case("alias-array-of-itself", recursive({"S0": {"type": "array", "items": ref("S0")}})),
        Case("alias-map-of-itself", recursive({"S0": {"type": "object", "additionalProperties": ref("S0")}})),
        Case("alias-any-of-itself", recursive({"S0": {"anyOf": [ref("S0")]}})),
        Case("alias-of-itself", recursive({"S0": ref("S0")})),
        Case("alias-cycle-of-two", recursive({"S0": ref("B"), "B": ref("S0")})),
        Case("one-variant-union-referring-back", _one_variant_union_referring_back()),
        Case("all-of-chain-1000", all_of_chain(1000)),
        Case("property-chain-10000", property_chain(10000)),
    ],
    13: [
        Case(f"schema-{label}", schemas_named(name))
        for label, name in (("sigma", "Σ"), ("nihon", "日本"), ("dots", ".."))
    ],
    14: [
        Case(f"package-{name}", query_parameters("q"), ("--package-name", name))
        for name in ("certifi", "pydantic", "httpx", "typing_extensions", "json")
    ],
}
