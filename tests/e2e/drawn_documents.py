"""A hypothesis strategy for OpenAPI 3.0 and 3.1 documents drawn from a grammar of schema shapes, with names from an
unlucky alphabet: Python keywords and soft keywords, builtins, names the generated code reads, digits, punctuation,
case twins and non-ASCII text.

The shapes: primitives with formats, `nullable` and type lists, defaults, enums (texts, integers, with null, odd
values, controls among them),
`const`, arrays (`uniqueItems` too), maps, objects with required, optional, readOnly and writeOnly properties,
`allOf` (of references, of primitives, with `nullable`, adding `required`), `oneOf`/`anyOf` with and without a
discriminator and mapping (the tag a one-value enum or a const; now and then a member is a body or an answer on its
own too), inline variants, recursion (direct, through arrays, maps and unions) and reference chains.
Operations carry path, query and header parameters (some nullable; query parameters now and then shared on the path
item, now and then an object; now and then with a style and explode: form, spaceDelimited and pipeDelimited in the
query, deepObject for an object there, simple, label and matrix in the path) and a JSON body (a component, an inline object, an allOf extending components, or any shape of the grammar)
or now and then a form body (URL-encoded or multipart: an object, inline or a component, of scalars, arrays of
scalars and, in multipart, files and arrays of files, small objects, and in 3.1 strings named by `contentMediaType`,
binary, text or base64-encoded by `contentEncoding`; a URL-encoded one now and then with an `encoding` that styles
its arrays, a multipart one with an `encoding` that names a part's `contentType`, one media type, a list or a range,
and now and then part `headers`) or a body of bytes (`application/octet-stream` or an image, with a binary schema,
a 3.1 `contentMediaType` one or none at all) or of text (`text/plain`), and answer with a JSON schema of the grammar: now and then as a JSON-lines stream or binary content
instead, beside another 2xx status whose body has a type of its own (a component, a scalar, an array of either or any
inline shape of the grammar) or the same, and beside error statuses whose bodies are JSON of the grammar, text or
nothing declared.

Now and then a document also has servers (at the root, on a path item or an operation, named by the server-name
extensions or not; URLs with variables, with enums, relative or under a base path), a base path extension with
placeholders, security schemes (API keys in a header, query or cookie, bearer and basic) required at the root or by
an operation, and operationIds and tags from the unlucky alphabet, repeated across operations.
"""

import json
import posixpath
import re
import typing

from hypothesis import strategies as st

KEYWORDS = ["class", "def", "from", "None", "True", "False", "import", "lambda", "return", "pass", "global", "in"]
SOFT_KEYWORDS = ["match", "case", "type"]
BUILTINS = ["str", "bytes", "int", "float", "bool", "list", "dict", "id", "object", "print", "len", "map", "set"]
READ_BY_GENERATED_CODE = [
    "typing", "pydantic", "dt", "datetime", "model_config", "Config", "UniversalBaseModel", "IS_PYDANTIC_V2",
    "Optional", "Union", "List", "Dict", "Any", "Literal", "Getattr", "ImportModule", "Sorted", "import_module",
    "getattr", "sorted", "update_forward_refs", "annotations", "self", "request", "request_options", "OMIT",
    "client", "json", "jsonable_encoder", "parse_obj_as", "FieldMetadata", "enum", "uuid", "core", "types",
]  # fmt: skip
# Every public member of pydantic 2's and 1.10's BaseModel, which a field of that name would hide.
PYDANTIC_MEMBERS = [
    "model_fields", "model_fields_set", "model_extra", "model_computed_fields", "model_copy", "model_dump",
    "model_dump_json", "model_construct", "model_validate", "model_validate_json", "model_validate_strings",
    "model_json_schema", "model_post_init", "model_rebuild", "model_parametrized_name", "dict", "copy", "parse_obj",
    "parse_raw", "parse_file", "from_orm", "schema", "schema_json", "construct", "validate", "fields", "Config",
]  # fmt: skip
DIGITS = ["1", "0a", "2fa", "+1", "-1", "v2", "3D"]
PUNCTUATION = ["a-b", "a.b", "a b", "$ref", "@type", "a/b", "_x", "__x", "x_", "a__b"]
CASE_TWINS = ["Pet", "pet", "PET", "pEt", "Item", "item", "ITEM"]
NON_ASCII = ["é", "Ärger", "名前", "naïve", "ǅx", "ñ"]
PLAIN = ["name", "value", "kind", "count", "owner", "child", "tags", "created", "note", "status"]

UNLUCKY = (KEYWORDS + SOFT_KEYWORDS + BUILTINS + READ_BY_GENERATED_CODE + PYDANTIC_MEMBERS + DIGITS + PUNCTUATION
           + CASE_TWINS + NON_ASCII)  # fmt: skip

# Mostly names that a document may well use, sometimes one from the unlucky alphabet.
names = st.one_of(st.sampled_from(PLAIN), st.sampled_from(UNLUCKY), st.sampled_from(PLAIN + UNLUCKY))
# Component names: OpenAPI asks for [A-Za-z0-9._-]; the odd ones still come now and then.
VALID_COMPONENT = [name for name in UNLUCKY + PLAIN if name and all(c.isascii() and (c.isalnum() or c in "._-") for c in name)]
schema_names = st.one_of(st.sampled_from(VALID_COMPONENT), st.sampled_from(VALID_COMPONENT + NON_ASCII + ["a b"]))

STRING_FORMATS = [None, None, "date-time", "date", "uuid", "email", "uri", "byte", "password"]
INTEGER_FORMATS = [None, "int32", "int64"]
NUMBER_FORMATS = [None, "float", "double"]
# Controls among them (a tab, an escape sequence, a DEL, which JSON files hold raw) must reach the wire and the
# models as written.
ODD_TEXTS = ["", "a", "A", "a b", "1x", "None", "class", "ä", "-", "_", "a-b", "A_B", "true", "null", "0", "Ä",
             "tab\tx", "\t", "\x1b[1m", "del\x7fx"]  # fmt: skip


class Builder:
    """Draws one document: the component names are drawn first, so that any schema may refer to any of them (and
    to itself); discriminated unions add their variants as components of their own."""

    def __init__(self, draw: typing.Callable[[st.SearchStrategy], typing.Any], v31: bool) -> None:
        self.draw = draw
        self.v31 = v31
        self.components: typing.Dict[str, typing.Any] = {}
        self.names: typing.List[str] = []
        # The components that discriminated unions made of their members.
        self.members: typing.List[str] = []

    def ref(self, name: str) -> typing.Dict[str, str]:
        return {"$ref": "#/components/schemas/" + name.replace("~", "~0").replace("/", "~1")}

    def nullable(self, schema: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
        if self.v31 and isinstance(schema.get("type"), str) and self.draw(st.booleans()):
            return {**schema, "type": [schema["type"], "null"]}
        if self.v31:
            return {"anyOf": [schema, {"type": "null"}]}
        return {**schema, "nullable": True} if "$ref" not in schema else {"allOf": [schema], "nullable": True}

    def primitive(self) -> typing.Dict[str, typing.Any]:
        kind = self.draw(st.sampled_from(["string", "string", "integer", "number", "boolean"]))
        schema: typing.Dict[str, typing.Any] = {"type": kind}
        formats = {"string": STRING_FORMATS, "integer": INTEGER_FORMATS, "number": NUMBER_FORMATS}.get(kind, [None])
        chosen = self.draw(st.sampled_from(formats))
        if chosen:
            schema["format"] = chosen
        if kind == "string" and chosen is None and self.draw(st.integers(0, 5)) == 0:
            schema["minLength"] = 1
        elif kind == "string" and chosen is None and self.draw(st.integers(0, 7)) == 0:
            schema["default"] = self.draw(st.sampled_from(ODD_TEXTS))
        return schema

    def enum(self) -> typing.Dict[str, typing.Any]:
        if self.draw(st.booleans()):
            values: typing.List[typing.Any] = self.draw(st.lists(st.sampled_from(ODD_TEXTS), min_size=1, max_size=4, unique=True))
            schema: typing.Dict[str, typing.Any] = {"type": "string", "enum": values}
        else:
            values = self.draw(st.lists(st.integers(-3, 3), min_size=1, max_size=3, unique=True))
            schema = {"type": "integer", "enum": values}
        if self.draw(st.integers(0, 3)) == 0:
            schema["enum"] = schema["enum"] + [None]
            schema = {**schema, "type": [schema["type"], "null"]} if self.v31 else {**schema, "nullable": True}
        return schema

    def const(self) -> typing.Dict[str, typing.Any]:
        value = self.draw(st.one_of(st.sampled_from(ODD_TEXTS), st.integers(-3, 3), st.booleans()))
        if self.v31 and self.draw(st.booleans()):
            return {"const": value}
        kind = {bool: "boolean", int: "integer", str: "string"}[type(value)]
        return {"type": kind, "const": value} if self.v31 else {"type": kind, "enum": [value]}

    def leaf(self) -> typing.Dict[str, typing.Any]:
        choice = self.draw(st.sampled_from(["primitive", "primitive", "enum", "const", "ref", "ref"]))
        if choice == "ref" and self.names:
            return self.ref(self.draw(st.sampled_from(self.names)))
        return self.primitive() if choice in ("primitive", "ref") else getattr(self, choice)()

    def object(self, depth: int) -> typing.Dict[str, typing.Any]:
        properties = {}
        for name in self.draw(st.lists(names, max_size=4, unique=True)):
            value = self.schema(depth - 1)
            flag = self.draw(st.sampled_from([None, None, None, None, "readOnly", "writeOnly"]))
            if flag and "$ref" not in value:
                value = {**value, flag: True}
            properties[name] = value
        schema: typing.Dict[str, typing.Any] = {"type": "object", "properties": properties}
        required = [name for name in properties if self.draw(st.booleans())]
        if required:
            schema["required"] = required
        return schema

    def all_of(self, depth: int) -> typing.Dict[str, typing.Any]:
        shape = self.draw(st.sampled_from(["refs", "ref-and-object", "primitive", "nullable-string", "ref-alone", "require"]))
        if shape == "primitive":
            base = self.primitive()
            part = self.ref(self.draw(st.sampled_from(self.names))) if self.names and self.draw(st.booleans()) else base
            return {"allOf": [part, {"type": base["type"], "description": "more"}]}
        if shape == "nullable-string":
            return {"allOf": [{"type": "string", "nullable": True}, {"nullable": False}]}
        if not self.names:
            return self.object(depth)
        refs = [self.ref(name) for name in self.draw(st.lists(st.sampled_from(self.names), min_size=1, max_size=2, unique=True))]
        if shape == "refs":
            return {"allOf": refs}
        if shape == "ref-alone":
            schema: typing.Dict[str, typing.Any] = {"allOf": refs[:1]}
            return {**schema, "nullable": True} if not self.v31 and self.draw(st.booleans()) else schema
        if shape == "require":
            return {"allOf": refs[:1] + [{"required": self.draw(st.lists(names, min_size=1, max_size=2, unique=True))}]}
        return {"allOf": refs[:1] + [self.object(depth)]}

    def union(self, depth: int) -> typing.Dict[str, typing.Any]:
        keyword = self.draw(st.sampled_from(["oneOf", "anyOf"]))
        if self.draw(st.booleans()):
            return self.discriminated(keyword, depth)
        variants = [
            self.ref(self.draw(st.sampled_from(self.names))) if self.names and self.draw(st.booleans()) else self.schema(depth - 1)
            for _ in range(self.draw(st.integers(1, 3)))
        ]
        if self.draw(st.integers(0, 3)) == 0:
            variants.append({"type": "null"} if self.v31 else {"type": "object", "nullable": True})
        return {keyword: variants}

    def discriminated(self, keyword: str, depth: int) -> typing.Dict[str, typing.Any]:
        tag = self.draw(names)
        mapped = self.draw(st.booleans())
        variants, mapping = [], {}
        for _ in range(self.draw(st.integers(1, 3))):
            name = self.draw(schema_names)
            while name in self.components or name in self.names:
                name += "V"
            value = self.draw(st.sampled_from(ODD_TEXTS)) if mapped else name
            if value in mapping:
                continue
            variant = self.object(depth)
            tag_schema: typing.Dict[str, typing.Any] = {"type": "string"}
            if self.draw(st.booleans()):
                # The one value as FastAPI, TypeSpec and pydantic write it: a one-value enum, or in 3.1 (every other
                # member, so that the draws stay as they were) a const.
                if self.v31 and len(variants) % 2 == 1:
                    tag_schema["const"] = value
                else:
                    tag_schema["enum"] = [value]
            # The tag's schema is the one the mapping is drawn for: a property of the object drawn under the tag's
            # name would hold values the mapping does not name.
            own = {key: value for key, value in variant["properties"].items() if key != tag}
            variant["properties"] = {tag: tag_schema, **own}
            variant["required"] = [tag] + [name for name in variant.get("required", []) if name != tag]
            self.components[name] = variant
            self.members.append(name)
            variants.append(self.ref(name))
            mapping[value] = "#/components/schemas/" + name
        discriminator: typing.Dict[str, typing.Any] = {"propertyName": tag}
        if mapped:
            discriminator["mapping"] = mapping
        return {keyword: variants, "discriminator": discriminator}

    def schema(self, depth: int) -> typing.Dict[str, typing.Any]:
        if depth <= 0:
            return self.leaf()
        choice = self.draw(st.sampled_from(
            ["leaf", "leaf", "object", "object", "array", "map", "allOf", "union", "nullable"]))  # fmt: skip
        if choice == "leaf":
            return self.leaf()
        if choice == "object":
            return self.object(depth)
        if choice == "array":
            schema = {"type": "array", "items": self.schema(depth - 1)}
            return {**schema, "uniqueItems": True} if self.draw(st.integers(0, 3)) == 0 else schema
        if choice == "map":
            return {"type": "object", "additionalProperties": self.schema(depth - 1)}
        if choice == "allOf":
            return self.all_of(depth)
        if choice == "union":
            return self.union(depth)
        return self.nullable(self.schema(depth - 1))


def server(draw: typing.Callable[[st.SearchStrategy], typing.Any], named: bool) -> typing.Dict[str, typing.Any]:
    """A server whose URL holds variables named from the unlucky alphabet (in the host and the path), or none; a
    base path now and then; relative now and then."""
    variables: typing.Dict[str, typing.Any] = {}
    for name in draw(st.lists(names.filter(lambda name: "{" not in name and "}" not in name), max_size=3, unique=True)):
        variable: typing.Dict[str, typing.Any] = {"default": draw(st.sampled_from(SERVER_VALUES))}
        if draw(st.booleans()):
            variable["enum"] = [variable["default"]] + draw(st.lists(st.sampled_from(SERVER_VALUES), max_size=2, unique=True).filter(
                lambda values: variable["default"] not in values))  # fmt: skip
        variables[name] = variable
    placed = ["{" + name + "}" for name in variables]
    host = draw(st.sampled_from(["api.example.com", "localhost:8080"]))
    if placed and draw(st.booleans()):
        host = placed.pop(0) + ".example.com"
    path = "".join("/" + draw(st.sampled_from(["", "v1/", "x-"])) + name for name in placed)
    path += draw(st.sampled_from(["", "", "/v1", "/api/v2", "/"]))
    url = path or "/" if draw(st.sampled_from([False] * 5 + [True])) else draw(st.sampled_from(["https://", "http://"])) + host + path
    found: typing.Dict[str, typing.Any] = {"url": url}
    if variables:
        found["variables"] = variables
    if named:
        found[draw(st.sampled_from(["x-tolvane-server-name", "x-vorn-server-name"]))] = draw(names)
    return found


def servers(draw: typing.Callable[[st.SearchStrategy], typing.Any], most: int) -> typing.List[typing.Dict[str, typing.Any]]:
    named = draw(st.booleans())
    return [server(draw, named) for _ in range(draw(st.integers(1, most)))]


def security_schemes(draw: typing.Callable[[st.SearchStrategy], typing.Any]) -> typing.Dict[str, typing.Any]:
    schemes: typing.Dict[str, typing.Any] = {}
    for name in draw(st.lists(schema_names, min_size=1, max_size=3, unique=True)):
        kind = draw(st.sampled_from(["header", "bearer", "basic", "header", "bearer", "query", "cookie"]))
        if kind in ("bearer", "basic"):
            schemes[name] = {"type": "http", "scheme": kind}
        else:
            schemes[name] = {"type": "apiKey", "in": kind, "name": draw(names)}
    return schemes


def security(draw: typing.Callable[[st.SearchStrategy], typing.Any], schemes: typing.List[str]) -> typing.List[typing.Any]:
    """Requirements: one scheme, several together, alternatives, or none (an empty list)."""
    requirements = draw(st.lists(st.lists(st.sampled_from(schemes), min_size=1, max_size=2, unique=True), max_size=2))
    return [{name: [] for name in requirement} for requirement in requirements]


SERVER_VALUES = ["eu", "us", "v1", "x", "1", "a-b"]
# Operation ids: mostly plain ones, sometimes unlucky, punctuation alone, starting with digits, case twins and
# repeats (drawn from a small pool, so two operations share one now and then).
OPERATION_IDS = UNLUCKY + ["--", "...", "_", "1abc", "2", "getPet", "GetPet", "get_pet", "get-pet", "list", "list"]

PATH_SCHEMAS = [{"type": "string", "minLength": 1}, {"type": "integer"}, {"type": "string", "enum": ["a", "b-c", "D"]}]
QUERY_SCHEMAS = [
    {"type": "string"}, {"type": "integer"}, {"type": "boolean"}, {"type": "number"},
    {"type": "string", "enum": ["x", "y z", "None"]}, {"type": "array", "items": {"type": "string"}},
    {"type": "array", "items": {"type": "integer"}}, {"type": "string", "format": "date-time"},
    {"type": "object", "required": ["color"], "properties": {"color": {"type": "string"}, "size": {"type": "integer"}}},
]  # fmt: skip
HEADER_SCHEMAS = [{"type": "string", "pattern": "^[A-Za-z0-9]+$"}, {"type": "integer"}]


def request_body(draw: typing.Callable[[st.SearchStrategy], typing.Any], builder: Builder, depth: int) -> typing.Dict[str, typing.Any]:
    """A JSON request body: mostly a component or an inline object (sent as arguments), sometimes any shape of the
    grammar (an array, a map, a primitive, a union, a nullable value) or an allOf that extends components."""
    shape = draw(st.sampled_from(["ref", "ref", "object", "object", "any", "allOf"]))
    if shape == "ref" and builder.names:
        return builder.ref(draw(st.sampled_from(builder.names)))
    if shape == "any":
        return builder.schema(depth)
    if shape == "allOf":
        return builder.all_of(depth)
    return builder.object(depth)


FORM_MEDIA = ["application/x-www-form-urlencoded", "multipart/form-data"]


QUERY_STYLES = ["form", "spaceDelimited", "pipeDelimited"]
PATH_STYLES = ["simple", "label", "matrix"]


def styled(draw: typing.Callable[[st.SearchStrategy], typing.Any], declared: typing.Dict[str, typing.Any],
           styles: typing.List[str]) -> typing.Dict[str, typing.Any]:
    """A parameter or encoding, one time in three with a style of `styles` (the delimited ones for arrays only, form
    and deepObject for an object in the query) and an explode, either of which may be left to its default."""
    if draw(st.integers(0, 2)) != 0:
        return declared
    schema = declared.get("schema", declared)
    array = schema.get("type") == "array" or "items" in schema
    choices = styles if array or styles is PATH_STYLES else styles[:1]
    if styles is QUERY_STYLES and "properties" in str(schema):
        choices = ["form", "deepObject"]
    written = dict(declared)
    if draw(st.booleans()):
        written["style"] = draw(st.sampled_from(choices))
    if "style" not in written or draw(st.booleans()):
        # deepObject is defined exploded only.
        written["explode"] = draw(st.booleans()) if written.get("style") != "deepObject" else True
    return written


def _is_file_schema(schema: typing.Dict[str, typing.Any]) -> bool:
    if schema.get("type") == "array":
        return _is_file_schema(schema.get("items") or {})
    if schema.get("format") == "binary":
        return True
    media = schema.get("contentMediaType")
    return isinstance(media, str) and not media.startswith("text/") and "contentEncoding" not in schema


def multipart_encoding(draw: typing.Callable[[st.SearchStrategy], typing.Any], schema: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
    """A multipart body's `encoding`: for some of its properties a part's contentType (one media type, a list or
    a range for a file; a text type for a scalar; JSON for an object), now and then a part header declared beside it."""
    encoding: typing.Dict[str, typing.Any] = {}
    for name, property in schema["properties"].items():
        if draw(st.integers(0, 2)) != 0:
            continue
        if _is_file_schema(property):
            written: typing.Dict[str, typing.Any] = {"contentType": draw(st.sampled_from(FILE_PART_TYPES))}
            if draw(st.integers(0, 2)) == 0:
                written["headers"] = {"X-Part-Note": {"schema": {"type": "string"}, "description": "a note"}}
        elif property.get("type") == "object":
            written = {"contentType": draw(st.sampled_from(OBJECT_PART_TYPES))}
        elif "contentMediaType" in property or "contentMediaType" in (property.get("items") or {}):
            continue  # a text named by its own media type: the encoding would say it twice
        else:
            written = {"contentType": draw(st.sampled_from(SCALAR_PART_TYPES))}
        encoding[name] = written
    return encoding


BYTES_BODIES = [
    ("application/octet-stream", {"schema": {"type": "string", "format": "binary"}}),
    ("image/png", {"schema": {"type": "string", "format": "binary"}}),
]
BYTES_BODIES_31 = [
    ("application/octet-stream", {}),
    ("image/png", {}),
    ("application/octet-stream", {"schema": {"type": "string", "contentMediaType": "application/octet-stream"}}),
    ("application/pdf", {"schema": {"type": "string", "contentMediaType": "application/pdf"}}),
]
TEXT_BODIES = [("text/plain", {"schema": {"type": "string"}})]


def form_encoding(draw: typing.Callable[[st.SearchStrategy], typing.Any], schema: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
    """A URL-encoded form's `encoding`: a style and explode for some of its array properties."""
    encoding = {}
    for name, property in schema["properties"].items():
        if property.get("type") == "array" and property["items"].get("format") != "binary":
            written = styled(draw, {"schema": property}, QUERY_STYLES)
            written.pop("schema")
            if written:
                encoding[name] = written
    return encoding


# The media types of strings named by `contentMediaType` (3.1): bytes of a binary type, text of a text type; either
# made text by a `contentEncoding`.
CONTENT_MEDIA_TYPES = ["image/png", "application/pdf", "application/octet-stream", "text/plain", "text/markdown"]
CONTENT_ENCODINGS = ["base64", "base64url"]
# What a multipart `encoding` names as a part's contentType: for a file one media type, a list or a range; for a
# scalar a text type; for an object JSON.
FILE_PART_TYPES = ["image/png", "image/png, image/jpeg", "image/*", "application/pdf", "application/octet-stream", "*/*"]
SCALAR_PART_TYPES = ["text/plain", "text/plain; charset=utf-8"]
OBJECT_PART_TYPES = ["application/json"]


def media_string(draw: typing.Callable[[st.SearchStrategy], typing.Any]) -> typing.Dict[str, typing.Any]:
    """A 3.1 string named by its media type, now and then encoded as text, now and then without a `type`."""
    schema: typing.Dict[str, typing.Any] = {"type": "string", "contentMediaType": draw(st.sampled_from(CONTENT_MEDIA_TYPES))}
    if draw(st.integers(0, 2)) == 0:
        schema["contentEncoding"] = draw(st.sampled_from(CONTENT_ENCODINGS))
    if draw(st.integers(0, 4)) == 0:
        schema.pop("type")
    return schema


def form_body(draw: typing.Callable[[st.SearchStrategy], typing.Any], builder: Builder, multipart: bool) -> typing.Dict[str, typing.Any]:
    """The schema of a form body: an object of scalars (formats, enums, nullable ones), arrays of scalars and, in a
    multipart body, files and arrays of files, small objects and (in 3.1) strings named by their media type and
    arrays of them; some required, some not."""
    properties: typing.Dict[str, typing.Any] = {}
    for name in draw(st.lists(names, min_size=1, max_size=4, unique=True)):
        # A file in a URL-encoded form comes rarely: a document may declare one, yet it is a multipart shape.
        kinds = ["scalar", "scalar", "array"] + (["file", "file", "files", "object"] if multipart else ["scalar"] * 8 + ["file"])
        if multipart and builder.v31:
            kinds += ["media", "media", "medias"]
        kind = draw(st.sampled_from(kinds))
        scalar = builder.primitive() if draw(st.integers(0, 3)) else builder.enum()
        if kind == "scalar" and draw(st.integers(0, 4)) == 0 and "null" not in str(scalar):
            scalar = builder.nullable(scalar)
        file = {"type": "string", "format": "binary"}
        if kind in ("media", "medias"):
            media = media_string(draw)
            properties[name] = media if kind == "media" else {"type": "array", "items": media}
            continue
        if kind == "object":
            properties[name] = {"type": "object", "properties": {"k": builder.primitive(), "n": {"type": "integer"}}}
            continue
        properties[name] = {"scalar": scalar, "array": {"type": "array", "items": scalar}, "file": file,
                            "files": {"type": "array", "items": file}}[kind]  # fmt: skip
        if kind == "array" and "null" in str(scalar):
            properties[name] = {"type": "array", "items": builder.primitive()}
    schema: typing.Dict[str, typing.Any] = {"type": "object", "properties": properties}
    required = [name for name in properties if draw(st.booleans())]
    if required:
        schema["required"] = required
    return schema


# Other success statuses and error statuses an operation may declare beside its 200.
OTHER_SUCCESSES = ["201", "202", "203"]
ERROR_STATUSES = ["400", "401", "403", "404", "409", "422", "429", "500", "503"]
JSON_LINES_MEDIA = ["application/x-ndjson", "application/jsonl"]


def event_item_schema(data: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
    """The itemSchema FastAPI writes for an event stream: whole events, whose data is JSON text of `data`."""
    return {"type": "object", "required": ["data"], "properties": {
        "data": {"type": "string", "contentMediaType": "application/json", "contentSchema": data},
        "event": {"type": "string"}, "id": {"type": "string"}, "retry": {"type": "integer", "minimum": 0}}}  # fmt: skip


def responses(draw: typing.Callable[[st.SearchStrategy], typing.Any], builder: Builder, depth: int) -> typing.Dict[str, typing.Any]:
    """The responses of an operation: a 200 with a JSON schema of the grammar (now and then a JSON-lines stream of
    it, an event stream of it (by `schema` or by FastAPI's `itemSchema`), binary content, or JSON beside bytes, JSON
    lines or an event stream), now and then another 2xx status with a body of another type (a component, a scalar, an
    array of either or any inline shape of the grammar) or of the same, and now and then error statuses whose bodies are JSON of the grammar, text,
    JSON beside XML or nothing declared."""

    def any_schema() -> typing.Dict[str, typing.Any]:
        return builder.ref(draw(st.sampled_from(builder.names))) if builder.names and draw(st.booleans()) else builder.schema(depth)

    kind = draw(st.sampled_from(["json"] * 10 + ["lines", "binary", "beside", "events"]))
    if kind == "binary":
        content = {draw(st.sampled_from(["application/octet-stream", "audio/mpeg"])): {"schema": {"type": "string", "format": "binary"}}}
    elif kind == "beside":
        # JSON beside what the server may send instead: a file's bytes, JSON lines or an event stream of one schema.
        schema = any_schema()
        other = draw(st.sampled_from(["bytes", "lines", "events"]))
        content = {"application/json": {"schema": schema}}
        if other == "bytes":
            content["application/octet-stream"] = draw(st.sampled_from([{}, {"schema": {"type": "string", "format": "binary"}}]))
        else:
            content["text/event-stream" if other == "events" else draw(st.sampled_from(JSON_LINES_MEDIA))] = {"schema": schema}
    elif kind == "events":
        # An event stream by the schema of its data, or (FastAPI's form) by an itemSchema of whole events.
        schema = any_schema()
        content = {"text/event-stream": draw(st.sampled_from([{"schema": schema}, {"itemSchema": event_item_schema(schema)}]))}
    else:
        content = {draw(st.sampled_from(JSON_LINES_MEDIA)) if kind == "lines" else "application/json": {"schema": any_schema()}}
    found: typing.Dict[str, typing.Any] = {"200": {"description": "ok", "content": content}}
    if kind == "json" and draw(st.integers(0, 2)) == 0:
        first = content["application/json"]["schema"]
        other = draw(st.sampled_from(["same", "ref", "scalar", "array", "inline", "inline"]))
        if other == "same" or (other == "ref" and not builder.names):
            second = first
        elif other == "inline":
            second = builder.schema(depth)
        elif other == "ref":
            second = builder.ref(draw(st.sampled_from(builder.names)))
        else:
            second = builder.primitive() if other == "scalar" or not builder.names or draw(st.booleans()) else builder.ref(draw(st.sampled_from(builder.names)))
            second = {"type": "array", "items": second} if other == "array" else second
        found[draw(st.sampled_from(OTHER_SUCCESSES))] = {"description": "also ok", "content": {"application/json": {"schema": second}}}
    if draw(st.integers(0, 2)) == 0:
        for status in draw(st.lists(st.sampled_from(ERROR_STATUSES), min_size=1, max_size=2, unique=True)):
            body = draw(st.sampled_from(["json", "json", "text", "text", "none", "xml"]))
            error: typing.Dict[str, typing.Any] = {"description": "failed"}
            if body == "json":
                error["content"] = {"application/json": {"schema": any_schema()}}
            elif body == "text":
                error["content"] = {draw(st.sampled_from(["text/plain", "text/html"])): {"schema": {"type": "string"}}}
            elif body == "xml":
                schema = any_schema()
                error["content"] = {"application/json": {"schema": schema}, "application/xml": {"schema": schema}}
            found[status] = error
    return found


@st.composite
def documents(draw: typing.Callable[[st.SearchStrategy], typing.Any], bodies: bool = False) -> typing.Dict[str, typing.Any]:
    """A document of the grammar; with `bodies`, every operation sends a body, a form or bytes far more often than
    JSON, so that a short run sees many of the ways a body goes on the wire."""
    v31 = draw(st.booleans())
    builder = Builder(draw, v31)
    builder.names = draw(st.lists(schema_names, min_size=0, max_size=4, unique=True))
    depth = draw(st.integers(1, 3))
    for name in builder.names:
        if builder.names and draw(st.integers(0, 5)) == 0:
            builder.components[name] = builder.ref(draw(st.sampled_from(builder.names)))  # a reference chain
        else:
            builder.components[name] = builder.schema(depth)
    paths: typing.Dict[str, typing.Any] = {}
    # What a document has now and then: one draw in eight, and the shrinker takes it away first.
    rare = st.sampled_from([False] * 7 + [True])
    schemes = security_schemes(draw) if draw(rare) else {}

    def parameter_schema(choices: typing.List[typing.Dict[str, typing.Any]]) -> typing.Dict[str, typing.Any]:
        """One of the choices, now and then nullable, or with nullable items."""
        schema = draw(st.sampled_from(choices))
        if draw(st.integers(0, 4)) == 0:
            if "items" in schema and draw(st.booleans()):
                return {**schema, "items": builder.nullable(schema["items"])}
            return builder.nullable(schema)
        return schema

    for index in range(draw(st.integers(1, 3))):
        operation: typing.Dict[str, typing.Any] = {"operationId": f"op{'abc'[index]}"}
        if draw(rare):
            operation["operationId"] = draw(st.sampled_from(OPERATION_IDS))
        if draw(st.booleans()):
            operation["tags"] = [draw(names)]
        if schemes and draw(st.sampled_from([False, False, True])):
            operation["security"] = security(draw, list(schemes))
        if draw(rare):
            operation["servers"] = servers(draw, 2)
        path = f"/p{index}"
        parameters = []
        if draw(st.booleans()):
            path += "/{pa}"
            parameters.append(styled(draw, {"name": "pa", "in": "path", "required": True, "schema": draw(st.sampled_from(PATH_SCHEMAS))}, PATH_STYLES))
        for name in draw(st.lists(st.sampled_from(["qa", "qb", "qc"]), max_size=2, unique=True)):
            parameters.append(styled(draw, {"name": name, "in": "query", "required": draw(st.booleans()), "schema": parameter_schema(QUERY_SCHEMAS)}, QUERY_STYLES))
        # One object in the query at most: two exploded ones with the same members no server could tell apart.
        objects = [parameter for parameter in parameters if parameter["in"] == "query" and "properties" in str(parameter["schema"])]
        for parameter in objects[1:]:
            parameters[parameters.index(parameter)] = {"name": parameter["name"], "in": "query", "schema": {"type": "string"}}
        if draw(st.integers(0, 3)) == 0:
            parameters.append({"name": "X-Ha", "in": "header", "schema": parameter_schema(HEADER_SCHEMAS)})
        # Now and then the query parameters are the path item's, shared by its operations.
        shared = [parameter for parameter in parameters if parameter["in"] == "query"] if draw(st.integers(0, 3)) == 0 else []
        parameters = [parameter for parameter in parameters if parameter not in shared]
        if parameters:
            operation["parameters"] = parameters
        method = draw(st.sampled_from(["post", "put"] if bodies else ["get", "post", "put"]))
        if method != "get" and (bodies or draw(st.booleans())):
            media, schema, encoding = "application/json", None, {}
            kind = draw(st.sampled_from(["json", "form", "form", "form", "bytes"] if bodies else ["json"] * 5 + ["form", "form", "bytes"]))
            if kind == "bytes":
                # A body of bytes or text: its media entry as a document writes it, schema or none.
                media, entry = draw(st.sampled_from(BYTES_BODIES + (BYTES_BODIES_31 if v31 else []) + TEXT_BODIES))
                operation["requestBody"] = {"required": draw(st.booleans()), "content": {media: entry}}
            elif kind == "form":
                media = draw(st.sampled_from(FORM_MEDIA))
                schema = form_body(draw, builder, media.startswith("multipart/"))
                encoding = form_encoding(draw, schema) if media == FORM_MEDIA[0] else multipart_encoding(draw, schema)
                if draw(st.integers(0, 3)) == 0:  # now and then a component of its own
                    name = draw(schema_names)
                    while name in builder.components or name in builder.names:
                        name += "F"
                    builder.components[name] = schema
                    schema = builder.ref(name)
            else:
                schema = request_body(draw, builder, depth)
            if kind != "bytes":
                entry = {"schema": schema, **({"encoding": encoding} if encoding else {})}
                operation["requestBody"] = {"required": draw(st.booleans()), "content": {media: entry}}
        operation["responses"] = responses(draw, builder, depth)
        paths[path] = {method: operation}
        if shared:
            paths[path]["parameters"] = shared
        if draw(rare) and draw(st.booleans()):
            paths[path]["servers"] = servers(draw, 1)
    # Now and then a member of a discriminated union is used on its own too, as a JSON body or the 200 answer (FastAPI
    # writes such documents). Drawn last, so that the rest of the document is drawn as before; not among the documents
    # whose every operation sends a form or bytes.
    if builder.members and not bodies and draw(st.booleans()):
        member = builder.ref(draw(st.sampled_from(builder.members)))
        operation = next(iter(paths[draw(st.sampled_from(sorted(paths)))].values()))
        body = operation.get("requestBody", {}).get("content", {}).get("application/json")
        if body is not None and draw(st.booleans()):
            body["schema"] = member
        else:
            operation["responses"]["200"]["content"] = {"application/json": {"schema": member}}
    document: typing.Dict[str, typing.Any] = {
        "openapi": "3.1.0" if v31 else "3.0.3",
        "info": {"title": "Drawn", "version": "1"},
        "paths": paths,
    }
    # Operations and path items with servers of their own mostly stand beside the document's, which give the
    # environment that holds their URLs.
    own_servers = any("servers" in item or any(isinstance(value, dict) and "servers" in value for value in item.values())
                      for item in paths.values())  # fmt: skip
    if draw(st.booleans() if own_servers else rare):
        document["servers"] = servers(draw, 3)
    if draw(rare) and draw(st.booleans()):
        placeholder = draw(names.filter(lambda name: "{" not in name and "}" not in name and "/" not in name))
        document["x-tolvane-base-path"] = draw(st.sampled_from(["/api", "/api/{%s}" % placeholder, "/{%s}" % placeholder]))
    if schemes:
        document["security"] = security(draw, list(schemes))
    components = {"schemas": builder.components} if builder.components else {}
    if schemes:
        components["securitySchemes"] = schemes
    if components:
        document["components"] = components
    return document


# The files a drawn document's component schemas are split into: three folders, two levels deep.
SPLIT_FILES = ["schemas/shapes.json", "schemas/deep/more.json", "models/rest.json"]
_MOVABLE_NAME = re.compile(r"[A-Za-z][A-Za-z0-9_]*\Z")
_SCHEMAS_REF = "#/components/schemas/"
_VALUE_KEYS = ("example", "examples", "default", "enum", "const")  # values, not schemas: their `$ref` keys are data


@st.composite
def split_trees(draw: typing.Callable[[st.SearchStrategy], typing.Any],
                document: typing.Dict[str, typing.Any], twins: bool = False) -> typing.Dict[str, typing.Any]:
    """The document split over files as a hand-written tree is: each component schema of a plain name now and then
    moves into one of SPLIT_FILES, either as a top-level entry (`#/Pet`) or under the file's own
    `components/schemas` (a file that is a document of its own), and refers to the schemas beside it by pointers into
    its own file (`#/Pet`) and to those of other files by relative paths (`../../models/rest.json#/Pet`), or by
    the root's component name when that file is a document of its own; the root's component becomes a `$ref` to it.
    With `twins`, one schema moved into a file of top-level entries takes there the key of a schema moved into
    another such file (two files each declaring their own `Pet`, each named by its own file's pointers and the
    root's component by its own name), where two such schemas are drawn. Gives {relative path: document}, the root at "openapi.json"."""
    schemas = document.get("components", {}).get("schemas", {})
    # A chain of components that only refer to each other stays in the root: the loader names the components that
    # a `$ref` into another file gives apart from such chains, as the reference generator does.
    aliased = {schema["$ref"][len(_SCHEMAS_REF):] for schema in schemas.values()
               if isinstance(schema, dict) and list(schema) == ["$ref"] and str(schema["$ref"]).startswith(_SCHEMAS_REF)}
    movable = [name for name in schemas if _MOVABLE_NAME.match(name) and name not in aliased
               and not (isinstance(schemas[name], dict) and list(schemas[name]) == ["$ref"])]
    home = {name: draw(st.sampled_from(SPLIT_FILES + [None])) for name in movable}
    home = {name: file for name, file in home.items() if file}
    whole = {file: draw(st.booleans()) for file in SPLIT_FILES}

    key = {name: name for name in movable}
    if twins and len(movable) >= 2:
        kept, renamed = draw(st.permutations(movable))[:2]
        first, second = draw(st.permutations(SPLIT_FILES))[:2]
        home[kept], home[renamed] = first, second
        whole[first] = whole[second] = False
        key[renamed] = kept

    def pointer(name: str) -> str:
        return ("/components/schemas/" if whole[home[name]] else "/") + key[name]

    def rewritten(value: typing.Any, here: str) -> typing.Any:
        if isinstance(value, list):
            return [rewritten(item, here) for item in value]
        if not isinstance(value, dict):
            return value
        out = {}
        for key, item in value.items():
            if key == "$ref" and isinstance(item, str) and item.startswith(_SCHEMAS_REF):
                name, slash, rest = item[len(_SCHEMAS_REF):].partition("/")
                # A schema of another file that is a document of its own is named by its root component, as such
                # trees name them (a path to it would read as a schema apart from that component, and be copied).
                if name in home and (home[name] == here or not whole[home[name]]):
                    there = home[name]
                    path = "" if there == here else posixpath.relpath(there, posixpath.dirname(here) or ".")
                    out[key] = path + "#" + pointer(name) + slash + rest
                    continue
            out[key] = item if key in _VALUE_KEYS else rewritten(item, here)
        return out

    files: typing.Dict[str, typing.Any] = {}
    for name, there in home.items():
        entries = files.setdefault(there, {"components": {"schemas": {}}} if whole[there] else {})
        (entries["components"]["schemas"] if whole[there] else entries)[key[name]] = rewritten(schemas[name], there)
    root = json.loads(json.dumps(document))
    for name, there in home.items():
        root["components"]["schemas"][name] = {"$ref": "./" + there + "#" + pointer(name)}
    return {"openapi.json": root, **files}


@st.composite
def paginated_documents(draw: typing.Callable[[st.SearchStrategy], typing.Any]) -> typing.Dict[str, typing.Any]:
    """A document of the grammar with one more operation that pages: a cursor or a page number, its items of any
    drawn schema (a reference, a primitive, an object, `{}`, an array or a union written in place) at the top of
    the response or under objects on the way (`$response.page.items`)."""
    document = draw(documents())
    v31 = document["openapi"].startswith("3.1")
    builder = Builder(draw, v31)
    builder.components = document.setdefault("components", {}).setdefault("schemas", {})
    builder.names = list(builder.components)
    if draw(st.booleans()):
        items = builder.schema(2)
    else:
        items = draw(st.sampled_from([{}, {"type": "string"}, {"type": "array", "items": {"type": "integer"}}]))
    steps = draw(st.lists(st.sampled_from(["page", "body", "data", "items"]), min_size=1, max_size=3))
    results: typing.Dict[str, typing.Any] = {"type": "array", "items": items}
    for step in reversed(steps[1:]):
        results = {"type": "object", "properties": {step: results}}
    response = {"type": "object", "properties": {steps[0]: results, "next": {"type": "string"}}}
    cursor = draw(st.booleans())
    parameter = {"name": "cursor", "in": "query", "schema": {"type": "string"}}
    contract: typing.Dict[str, typing.Any] = {"results": "$response." + ".".join(steps)}
    if cursor:
        contract.update({"cursor": "$request.cursor", "next_cursor": "$response.next"})
    else:
        parameter = {"name": "page", "in": "query", "schema": {"type": "integer", **draw(st.sampled_from([{}, {"default": 0}, {"default": 1}, {"default": 5}]))}}
        contract["offset"] = "$request.page"
    document["paths"]["/pages"] = {"get": {
        "operationId": "listPages",
        "x-tolvane-pagination": contract,
        "parameters": [parameter],
        "responses": {"200": {"description": "ok", "content": {"application/json": {"schema": response}}}},
    }}  # fmt: skip
    return document
