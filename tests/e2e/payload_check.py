"""Whether a generated SDK takes every payload its document allows: each operation is called through a real
local server (local_wire.py) with arguments built from drawn instances of its parameter and body schemas, the request it
sends must validate against those schemas and carry the drawn values, and the response served (an instance drawn
from the response schema) must come back from the call and dump by wire name to the same data (one instant written
two ways aside).

`PayloadCheck(output, document).findings(draw, payloads)` gives one line per fault; `draw` is a hypothesis draw
function (`data.draw`). The SDK is imported in this process and forgotten afterwards. Operations this check does
not drive are counted in `skipped`: responses that are neither JSON nor empty, streams and pages, raw content.
With `every_answer`, each call is also answered once with each other status the operation declares (another 2xx
with a JSON body of its own schema; an error status with a JSON or text body, or none declared, answered with text),
which must come back as that status's type or raise that status's error class holding the body (an error status
that lists XML beside JSON is answered with XML text, and one declared as JSON now and then with an HTML page, which
raises that class with the page's text); and a success that is a JSON-lines stream, an event stream
(by `schema` or by an `itemSchema` of whole events) or binary content is served as such and read to its end. A success
that lists several of those, or JSON beside one, is answered with one of them, drawn per call. An event stream now
and then ends with an event that is no JSON: it must surface (raise, or come as an item), never be skipped.
Form bodies (URL-encoded and multipart) are judged field by field and files part by part, each form call made
through the sync client and again through the async one. Path, query and header texts are drawn from what a URL or
header carries as it is; an optional one drawn otherwise is left out of the call. A body the SDK takes property by
property is given as many of them as its `minProperties` and `maxProperties` allow. `uncalled()` names every operation
that made no call, and why.
"""

import ast
import asyncio
import datetime
import inspect
import json
import pathlib
import re
import sys
import time
import typing
import urllib.parse
import zlib

import httpx
import hypothesis.errors
import jsonschema
from hypothesis import HealthCheck, Phase, given, seed, settings
from hypothesis import strategies as st
from hypothesis_jsonschema._canonicalise import FALSEY, canonicalish

from . import generated_sdk, schema_strategies, sdk_soundness, server_urls
from .json_schemas import JsonSchemas
from .local_wire import AsyncLocalWire, LocalWire

HTTP_METHODS = ("get", "post", "put", "delete", "patch", "head")
FORM_MEDIA = ("multipart/form-data", "application/x-www-form-urlencoded")
BASE_URL = "http://sdk.test/base"
HEAD_HEADERS = {"etag": '"v1"', "x-object-size": "42"}  # what a HEAD call is answered with
Draw = typing.Callable[[st.SearchStrategy], typing.Any]

try:  # hypothesis names its failure to draw from a pattern whose characters it cannot give only privately
    from hypothesis.strategies._internal.regex import IncompatibleWithAlphabet
except ImportError:  # pragma: no cover - another hypothesis
    IncompatibleWithAlphabet = type("IncompatibleWithAlphabet", (Exception,), {})
DRAWING_LIMITS = (IncompatibleWithAlphabet,)


def _drawing_limit(error: Exception) -> str:
    if isinstance(error, schema_strategies.Unbuildable):
        return f"the check's limit: hypothesis-jsonschema cannot build a strategy for one of its schemas ({error})"
    return f"the check's limit: hypothesis cannot draw from a pattern of its schemas ({str(error)[:200]})"


class Slot(typing.NamedTuple):
    """One value the operation sends: where (path, query, header, body-property, body), its wire name, the Python
    argument that carries it, its schema in the document, and whether it must be given (the document requires the
    value or the method the argument)."""

    where: str
    wire: str
    argument: str
    schema: typing.Any
    required: bool
    style: typing.Optional[typing.Tuple[str, bool]] = None  # the style and explode the document writes, if any


class Operation(typing.NamedTuple):
    method: str
    template: str  # the path as the raw client writes it, placeholders as {}
    document_path: str
    spec: typing.Dict[str, typing.Any]
    response: typing.Any  # the JSON response schema, or None


def _json_content(content: typing.Any) -> typing.Any:
    """The JSON media of a body or response, the one the SDK reads: `application/json` where it is declared beside
    others (`application/geo+json`, say), else the first JSON one."""
    if not isinstance(content, dict):
        return None
    if isinstance(content.get("application/json"), dict):
        return content["application/json"]
    for media, value in content.items():
        if media.split(";")[0].strip().lower() in ("application/json", "application/problem+json") or media.endswith("+json"):
            return value if isinstance(value, dict) else None
    return None


def _success_schema(operation: typing.Dict[str, typing.Any], deref: typing.Callable[[typing.Any], typing.Any]) -> typing.Any:
    responses = operation.get("responses") or {}
    for status in sorted(str(code) for code in responses):
        if re.fullmatch(r"2\d\d", status):
            media = _json_content((deref(responses.get(status) or responses.get(int(status))) or {}).get("content"))
            return media.get("schema") if media else None
    return None


_UTC_2000 = datetime.datetime(2000, 1, 1, tzinfo=datetime.timezone.utc)


def normalized(value: typing.Any) -> typing.Any:
    """Data compared as values: an instant as UTC, whatever offset or precision wrote it; numbers by value, and a
    bool apart from them (True == 1 in Python, yet a union that turned one into the other did not keep it)."""
    if isinstance(value, dict):
        return {key: normalized(item) for key, item in value.items()}
    if isinstance(value, list):
        return [normalized(item) for item in value]
    if isinstance(value, str) and re.fullmatch(r"\d{4}-\d\d-\d\d[T ]\d\d:\d\d.*", value):
        try:
            instant = datetime.datetime.fromisoformat(value.replace("Z", "+00:00"))
        except ValueError:
            return value
        # As its distance from a fixed instant: UTC itself has no year 0, where an instant of year 1 ahead of UTC lies.
        return instant - _UTC_2000 if instant.tzinfo else instant
    if isinstance(value, bool):
        return ("bool", value)
    if value is None:
        return value
    if isinstance(value, (int, float)):
        return float(value)
    return value


# --- The raw client's request ----------------------------------------------------------------------------------


def _first_name(expression: ast.expr) -> typing.Optional[str]:
    """The argument a value sent is made of: the name inside the calls that convert it (`object_=`, a file's `file=`)
    and the part tuples that carry it (`(None, jsonable_encoder(tags), "text/plain")`)."""
    if isinstance(expression, ast.Call):
        for keyword in expression.keywords:
            if keyword.arg in ("object_", "file"):
                return _first_name(keyword.value)
        for argument in expression.args:
            found = _first_name(argument)
            if found:
                return found
        return None
    if isinstance(expression, ast.Tuple):
        return next((name for name in map(_first_name, expression.elts) if name), None)
    if isinstance(expression, ast.IfExp):
        return _first_name(expression.body)
    if isinstance(expression, ast.Name):
        return expression.id
    return None


def _dict_names(expression: typing.Optional[ast.expr]) -> typing.Dict[str, str]:
    """The entries of a dict display, key to argument name; an entry unpacked from a conditional dict
    (`**({"f": f} if f is not None else {})`) or from the fields of a deepObject form property
    (`**encode_deep_object("f", f, omit=OMIT)`) or of a value in a style of its own
    (`**encode_styled_fields("f", f, style=..., explode=...)`) counts as one of its own."""
    if isinstance(expression, ast.IfExp):
        return _dict_names(expression.body)
    if (isinstance(expression, ast.Call) and isinstance(expression.func, ast.Name)
            and expression.func.id in ("encode_deep_object", "encode_styled_fields") and len(expression.args) == 2
            and isinstance(expression.args[0], ast.Constant) and isinstance(expression.args[0].value, str)):  # fmt: skip
        name = _first_name(expression.args[1])
        return {expression.args[0].value: name} if name is not None else {}
    if not isinstance(expression, ast.Dict):
        return {}
    names = {}
    for key, value in zip(expression.keys, expression.values):
        if key is None:
            names.update(_dict_names(value))
        elif isinstance(key, ast.Constant) and isinstance(key.value, str):
            name = _first_name(value)
            if name is not None:
                names[key.value] = name
    return names


# An operation where the document declares it: its path, its path item and the operation object.
Located = typing.Tuple[str, typing.Dict[str, typing.Any], typing.Dict[str, typing.Any]]


class RawRequest(typing.NamedTuple):
    method: str
    template: str
    path_arguments: typing.List[str]
    query: typing.Dict[str, str]
    headers: typing.Dict[str, str]
    body: typing.Union[None, str, typing.Dict[str, str]]  # one argument for the whole body, or per property
    other_body: bool  # raw content, or a form body sent whole
    form: typing.Dict[str, str] = {}  # the fields of a form body, wire name to argument
    files: typing.Dict[str, str] = {}  # the file parts of a multipart body
    multipart: bool = False
    streaming: bool = False  # sent with `httpx_client.stream(...)`: its answer is read as a stream
    content: typing.Optional[str] = None  # the argument sent as the raw body (bytes), if any


def raw_request(function: ast.FunctionDef) -> typing.Optional[RawRequest]:
    """What the raw client's method sends, read from its `httpx_client.request(...)` (or `.stream(...)`) call."""
    for node in ast.walk(function):
        if not (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute) and node.func.attr in ("request", "stream")):
            continue
        keywords = {keyword.arg: keyword.value for keyword in node.keywords if keyword.arg}
        method = keywords.get("method")
        if not isinstance(method, ast.Constant):
            continue
        # The root path is sent as no path at all.
        path = node.args[0] if node.args else keywords.get("path", ast.Constant(""))
        if isinstance(path, ast.Constant):
            template, arguments = str(path.value), []
        elif isinstance(path, ast.JoinedStr):
            template, arguments = "", []
            for part in path.values:
                if isinstance(part, ast.Constant):
                    template += str(part.value).replace("{", "{{").replace("}", "}}")
                elif isinstance(part, ast.FormattedValue):
                    template += "{}"
                    arguments.append(_first_name(part.value) or "")
        else:
            return None
        body: typing.Union[None, str, typing.Dict[str, str]] = None
        if "json" in keywords:
            body = _dict_names(keywords["json"]) if isinstance(keywords["json"], ast.Dict) else _first_name(keywords["json"])
        form_given = [keywords[key] for key in ("data", "files") if key in keywords]
        # A raw body given as one argument is judged byte for byte; any other raw content is not.
        content = keywords["content"].id if isinstance(keywords.get("content"), ast.Name) else None
        return RawRequest(
            str(method.value).lower(), template, arguments, _dict_names(keywords.get("params")),
            _dict_names(keywords.get("headers")), body,
            ("content" in keywords and content is None) or any(not isinstance(value, ast.Dict) for value in form_given),
            _dict_names(keywords.get("data")), _dict_names(keywords.get("files")), "force_multipart" in keywords,
            node.func.attr == "stream", content,
        )  # fmt: skip
    return None


def _template(path: str) -> str:
    return re.sub(r"\{[^}/]*\}", "{}", path.lstrip("/")).replace("{}", "\0").replace("{", "{{").replace(
        "}", "}}").replace("\0", "{}")  # fmt: skip


# --- The check -------------------------------------------------------------------------------------------------


GIVE_UP_AFTER = 2  # examples of one operation that run out of room before the rest are not drawn


class _GaveUp(BaseException):
    """An operation's examples ran out of room too often: the ones left are not drawn. Not an `Exception`, so
    that hypothesis takes it for no failure of the example."""


def _unended_cause(data: typing.Any) -> str:
    """Why hypothesis stopped an example: out of room, or a draw it gave up on (a filter that rejects what it
    draws, or a schema that allows nothing where a value is drawn)."""
    if data.status.name == "OVERRUN":
        return "out of room for the payloads"
    why = re.sub(r" object at 0x[0-9a-f]+|^Aborted test because ", "", str(data.events.get("invalid because", "")))
    if why.startswith("empty strategy"):
        return "giving up on a draw: a schema allows no value where one is drawn"
    return f"giving up on a draw: {why[:240]}" if why else "giving up on a draw"


class Unsendable(Exception):
    """A drawn argument this check does not send: a text a URL or header would change. Its text names the argument
    and the value drawn."""


class NoFiniteValue(Exception):
    """A value the call needs whose schema no finite value satisfies (a required property that holds itself)."""


class PayloadCheck:
    def __init__(
        self, output: pathlib.Path, document: typing.Dict[str, typing.Any], seconds: typing.Optional[float] = None
    ) -> None:
        self.output = output
        # Payloads to serve first, to each operation whose response schema allows them (a fixture's payload.json).
        self.given_payloads: typing.List[typing.Any] = []
        self.seconds = seconds  # a budget for a large document, after which the operations left are skipped
        self.document = document
        self.responses = JsonSchemas(document, "response")
        # The document's own examples are judged as JSON Schema reads objects: a field not declared is allowed.
        self.open_responses = JsonSchemas(document, "response", open_objects=True)
        self.requests = JsonSchemas(document, "request")
        schema_strategies.forget()  # those of the document checked before
        self.strategies: typing.Dict[typing.Tuple[int, bool], typing.Tuple[typing.Any, st.SearchStrategy]] = {}
        self.forced_strategies: typing.Dict[typing.Tuple[int, bool, bool], typing.Tuple[typing.Any, st.SearchStrategy]] = {}
        self.property_strategies: typing.Dict[int, typing.Tuple[typing.Any, st.SearchStrategy]] = {}
        self.parameter_strategies: typing.Dict[typing.Tuple[int, str], typing.Tuple[typing.Any, st.SearchStrategy]] = {}
        self.calls = 0
        self.form_calls = 0  # of the calls, those that send a form body
        self.raw_calls = 0  # of the calls, those that send a raw body of bytes
        self.values = 0  # the values sent (arguments, file parts among them) that the server's reading matched
        # Whether each status an operation declares is answered (other_answers) and JSON-lines and binary streams
        # are read; else only the first success is, and streams are skipped.
        self.every_answer = False
        self.status_calls = 0  # of the calls, those answered with a status other than the first success
        self.stream_calls = 0  # of the calls, those answered with a JSON-lines stream or binary content
        # Of the status calls, how many each kind of answer had: "2xx" (another success, JSON), "error json",
        # "error text" (a text media type, or no content declared).
        self.answer_kinds: typing.Dict[str, int] = {}
        self.payloads = 0
        self.skipped: typing.List[str] = []
        # Every client method in the order they are checked, what became of each one drawn for, and why each one
        # skipped was: together, the operations that made no call and why (`uncalled`).
        self.methods: typing.List[str] = []
        self.operation_states: typing.Dict[str, typing.Dict[str, typing.Any]] = {}
        self.skip_reasons: typing.Dict[str, str] = {}
        # Operations this check could not draw for (a pattern hypothesis cannot draw from): the check's limit,
        # not the SDK's fault; each is skipped and named here.
        self.limits: typing.List[str] = []
        # What a draw may raise that is such a limit; the corpus run adds a strategy hypothesis-jsonschema fails to
        # build, which elsewhere stays a failure of the check to mend.
        self.drawing_limits: typing.Tuple[typing.Type[Exception], ...] = DRAWING_LIMITS
        self.raw_sources: typing.Dict[type, typing.Dict[str, ast.FunctionDef]] = {}
        # Whether the root client is now and then built on the environment the document's servers make, with
        # server URL variables given, its requests judged against the URLs those servers give.
        self.documented_servers = False
        self._async_owner: typing.Any = None  # the async twin of the client whose method is being called
        self.bases = [BASE_URL]
        self.client_options: typing.Dict[str, typing.Any] = {"base_url": BASE_URL}
        # With a number, each operation is drawn for in that many hypothesis examples of its own (and the client's
        # options in one more), so that a document's draws need not fit together in the room of one example;
        # without, every draw is the one `findings` is given.
        self.examples_per_operation: typing.Optional[int] = None
        self.stopped_at: typing.Optional[str] = None  # the first method the time budget left out
        self.found: typing.List[str] = []  # the faults found so far, also when the check is stopped
        self.unended_because = ""  # why the last example that did not end stopped
        # The document's fault, counted apart: a Content-Length header parameter whose schema allows what HTTP does
        # not there (a `number` such as 0.5); only values HTTP allows are drawn for it.
        self.framing_headers: typing.Dict[typing.Tuple[typing.Any, str], str] = {}
        # The document's fault too, its operations not called: path parameters written after `#`, which no request
        # carries.
        self.fragment_parameters: typing.Dict[typing.Tuple[str, str], str] = {}
        self._with_body = False  # whether the operation being drawn for sends a body
        # The document's fault: a query pair written into a path (which no path key may hold) that the operation also
        # declares as a query parameter; a value of it that sends nothing leaves the path's own pair.
        self.path_query_parameters: typing.Dict[typing.Tuple[str, str], str] = {}
        # The document's fault: a Content-Length header declared on every operation, which the client takes once
        # and sends with every request, so no one value is the length of each body sent.
        self._client_framing = False

    def _skip(self, qualified: str, why: str) -> None:
        self.skipped.append(f"{qualified}: {why}")
        self.skip_reasons.setdefault(qualified, why)

    def uncalled(self, stopped_within: bool = False) -> typing.List[typing.Tuple[str, str]]:
        """Each client method (`Class.method`) that made no call, so that nothing of it was judged, with why: skipped
        (not a JSON call, streaming, the check's limit...), no draw it could send, or the time budget spent before
        it, or within it when the check was stopped there (`stopped_within`: the last one drawn for)."""
        last = next(reversed(self.operation_states), None)
        found = []
        for qualified in self.methods:
            state = self.operation_states.get(qualified)
            if state is not None and state["calls"]:
                continue
            why = self.skip_reasons.get(qualified) or (state or {}).get("why")
            if not why and state is None:
                why = "the time budget was spent before it"
            elif not why:
                why = "the time budget was spent within it" if stopped_within and qualified == last else "no example made a call"
            found.append((".".join(qualified.rsplit(".", 2)[1:]), why))
        return found

    def deref(self, value: typing.Any) -> typing.Any:
        """A parameter, request body or response that the document gives as a local reference, followed."""
        seen = 0
        while isinstance(value, dict) and isinstance(value.get("$ref"), str) and value["$ref"].startswith("#/") and seen < 20:
            target: typing.Any = self.document
            for token in value["$ref"][2:].split("/"):
                token = urllib.parse.unquote(token).replace("~1", "/").replace("~0", "~")
                target = target.get(token) if isinstance(target, dict) else None
            value, seen = target, seen + 1
        return value

    def operations(self) -> typing.Dict[typing.Tuple[str, str], typing.List[Located]]:
        """Each operation (its path, path item and operation object) by its method and its path as the raw client
        writes it: more than one there where paths differ only in their parameters' names."""
        found: typing.Dict[typing.Tuple[str, str], typing.List[Located]] = {}
        prefix = _base_path(self.document)
        for path, item in (self.document.get("paths") or {}).items():
            if not isinstance(item, dict):
                continue
            for method in HTTP_METHODS:
                if isinstance(item.get(method), dict):
                    found.setdefault((method, _template(prefix + path)), []).append((prefix + path, item, item[method]))
        return found

    def equivalent_paths(self) -> typing.List[typing.List[str]]:
        """The document's paths that differ only in their parameters' names (`/{project}/topics`, `/{topic}/topics`),
        each set in the document's order: one template, which a server cannot route by."""
        by_template: typing.Dict[str, typing.List[str]] = {}
        for path in self.document.get("paths") or {}:
            by_template.setdefault(_template(path), []).append(path)
        return [paths for paths in by_template.values() if len(paths) > 1]

    # Strategies are built once per schema, found by its identity; each is kept with its schema, so that no schema
    # made for the moment (a parameter's default `{"type": "string"}`) takes the identity of one gone.
    def _strategy(self, schema: typing.Any, schemas: JsonSchemas) -> st.SearchStrategy:
        key = (id(schema), schemas is self.requests)
        if key not in self.strategies:
            self.strategies[key] = (schema, schema_strategies.strategy(schemas.drawable(schema)))
        return self.strategies[key][1]

    def _parameter_strategy(self, slot: Slot) -> st.SearchStrategy:
        """The strategy of a path, query or header parameter: its texts of characters the URL or header carries as
        they are, and a path segment's text not empty (no segment is empty)."""
        key = (id(slot.schema), slot.where)
        if key not in self.parameter_strategies:
            drawable = self.requests.drawable(slot.schema)
            if slot.where == "path" and isinstance(drawable, dict) and not {"$ref", "enum", "const"} & drawable.keys():
                least = drawable.get("minLength")
                drawable = {**drawable, "minLength": max(least, 1) if isinstance(least, int) else 1}
            strategy = schema_strategies.strategy(drawable, "header" if slot.where == "header" else "url")
            self.parameter_strategies[key] = (slot.schema, strategy)
        return self.parameter_strategies[key][1]

    def _forced_strategy(self, schema: typing.Any, every_property: bool, null: bool) -> st.SearchStrategy:
        key = (id(schema), every_property, null)
        if key not in self.forced_strategies:
            drawable = self.responses.drawable(schema, every_property=every_property, null=null)
            self.forced_strategies[key] = (schema, schema_strategies.strategy(drawable))
        return self.forced_strategies[key][1]

    def _property_strategy(self, converted: typing.Any) -> st.SearchStrategy:
        """The strategy of a body property whose schema is already converted."""
        if id(converted) not in self.property_strategies:
            # Inlined no deeper than once within itself, and less where that outgrows the room for nodes: cut there,
            # it would hold `False` in place of the names an object requires.
            strategy = schema_strategies.strategy(self.requests.drawable_converted(converted, most_expansions=1))
            self.property_strategies[id(converted)] = (converted, strategy)
        return self.property_strategies[id(converted)][1]

    def _declares_framing_header(self) -> bool:
        for item in (self.document.get("paths") or {}).values():
            item = self.deref(item)
            if not isinstance(item, dict):
                continue
            operations = [self.deref(value) for value in item.values() if isinstance(value, dict)]
            for parameter in (item.get("parameters") or []) + [
                    parameter for operation in operations for parameter in (operation.get("parameters") or [])]:  # fmt: skip
                parameter = self.deref(parameter)
                if isinstance(parameter, dict) and parameter.get("in") == "header" \
                        and str(parameter.get("name", "")).lower() == "content-length":  # fmt: skip
                    return True
        return False

    def _framing_strategy(self, schema: typing.Any) -> st.SearchStrategy:
        """A Content-Length the document declares as a parameter: what HTTP allows there, the length of the body
        sent, which for an operation without a body is 0 (when its schema allows 0); none beside a body, whose
        length the SDK makes."""
        if self._with_body:
            return st.nothing()
        return st.just(0) if _allows(self.requests.validator(schema), 0) else st.nothing()

    def _slots(self, raw: RawRequest, path: str, item: typing.Dict[str, typing.Any],
               operation: typing.Dict[str, typing.Any]) -> typing.List[Slot]:  # fmt: skip
        declared = {}
        for parameter in (item.get("parameters") or []) + (operation.get("parameters") or []):
            parameter = self.deref(parameter)
            if isinstance(parameter, dict) and "name" in parameter and "in" in parameter:
                declared[(parameter["in"], parameter["name"])] = parameter
        slots = []
        names = re.findall(r"\{([^}/]*)\}", path)
        for name, argument in zip(names, raw.path_arguments):
            parameter = declared.get(("path", name), {})
            slots.append(Slot("path", name, argument, parameter.get("schema", {"type": "string"}), False,
                              _declared_style(parameter, "simple")))
        for where, table in (("query", raw.query), ("header", raw.headers)):
            for wire, argument in table.items():
                parameter = declared.get((where, wire)) or next(
                    (value for (kind, name), value in declared.items() if kind == where and name.lower() == wire.lower()), None)  # fmt: skip
                if parameter is not None:
                    slots.append(Slot(where, wire, argument, parameter.get("schema", {}), parameter.get("required") is True,
                                      _declared_style(parameter, "form" if where == "query" else "simple")))
                    if _framing_header(slots[-1]) and not _only_digits(self.requests.drawable(slots[-1].schema)):
                        self.framing_headers.setdefault((operation.get("operationId"), path), (
                            f"{path}: header {wire!r} is declared as {json.dumps(slots[-1].schema)[:120]}, which allows "
                            f"values HTTP does not (only the length of the body sent, in digits)"))  # fmt: skip
        body = _json_content((self.deref(operation.get("requestBody")) or {}).get("content"))
        if body is not None and raw.body is not None:
            schema = body.get("schema", {})
            if isinstance(raw.body, str):
                slots.append(Slot("body", "", raw.body, schema, False))
            else:
                parts = self._flattened_parts(schema)
                properties = next((part["properties"] for part in parts if isinstance(part.get("properties"), dict)), {})
                needed = {name for part in parts for name in part.get("required") or []}
                for wire, argument in raw.body.items():
                    if wire in properties:
                        slots.append(Slot("body-property", wire, argument, ("converted", properties[wire]), wire in needed))
        form = self.form_schema(operation)
        if form is not None:
            properties = form.get("properties") or {}
            needed = set(form.get("required") or [])
            encoding = self.form_encoding(operation)
            multipart = self._form_media(operation) == FORM_MEDIA[0]
            for where, table in (("form", raw.form), ("file", raw.files)):
                for wire, argument in table.items():
                    if isinstance(properties.get(wire), dict):
                        # A multipart part is a file where the document says its value is bytes, whichever
                        # argument the SDK makes of it.
                        kind = ("file" if self._is_file_schema(properties[wire]) else "form") if multipart else where
                        slots.append(Slot(kind, wire, argument, properties[wire], wire in needed,
                                          _declared_style(encoding.get(wire), "form")))
        if raw.content is not None:
            content = (self.deref(operation.get("requestBody")) or {}).get("content") or {}
            slots.append(Slot("raw", ", ".join(content), raw.content, {}, False))
        return slots

    def _is_file_schema(self, schema: typing.Any, depth: int = 0) -> bool:
        """Whether a multipart property's value is bytes, a file part (or, for an array, one a file): a binary
        string, or a string whose contentMediaType names no text and that no contentEncoding makes text; a union of
        one such and null."""
        schema = self.deref(schema)
        if not isinstance(schema, dict) or depth > 4:
            return False
        members = [self.deref(member) for member in schema.get("anyOf") or schema.get("oneOf") or []]
        others = [member for member in members if not (isinstance(member, dict) and member.get("type") == "null")]
        if members and len(others) == 1:
            return self._is_file_schema(others[0], depth + 1)
        kinds = schema.get("type")
        kinds = [kinds] if isinstance(kinds, str) else [kind for kind in kinds or [] if kind != "null"] if isinstance(kinds, list) else []
        if kinds == ["array"]:
            return self._is_file_schema(schema.get("items"), depth + 1)
        if kinds not in ([], ["string"]):
            return False
        if schema.get("format") == "binary" and kinds:
            return True
        return _is_binary_media(schema.get("contentMediaType")) and "contentEncoding" not in schema

    def _flattened_parts(self, schema: typing.Any) -> typing.List[typing.Dict[str, typing.Any]]:
        """The object schemas of a body the SDK takes property by property: the body's own, or the parts of an
        object merged with parts that only require (`allOf: [{$ref}, {required: [...]}]`), which stays an allOf."""
        resolved = self.requests._resolved(self.requests.convert(schema))
        parts = [self.requests._resolved(part) for part in resolved["allOf"]] if isinstance(resolved, dict) and isinstance(resolved.get("allOf"), list) else [resolved]  # fmt: skip
        return [part for part in parts if isinstance(part, dict)]

    def _property_counts(self, raw: RawRequest, operation: typing.Dict[str, typing.Any]) -> typing.Tuple[int, typing.Optional[int]]:
        """The fewest and the most properties a body the SDK takes property by property may hold (`minProperties`,
        `maxProperties`): (0, None) for any other."""
        body = _json_content((self.deref(operation.get("requestBody")) or {}).get("content"))
        if body is None or not isinstance(raw.body, dict):
            return 0, None
        parts = self._flattened_parts(body.get("schema", {}))
        fewest = [part["minProperties"] for part in parts if type(part.get("minProperties")) is int]
        most = [part["maxProperties"] for part in parts if type(part.get("maxProperties")) is int]
        return max(fewest, default=0), min(most, default=None)

    def _form_media(self, operation: typing.Dict[str, typing.Any]) -> str:
        content = (self.deref(operation.get("requestBody")) or {}).get("content") or {}
        return next(media for media in FORM_MEDIA if media in content)

    def form_encoding(self, operation: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
        """The `encoding` of a URL-encoded form body (none for any other body)."""
        content = (self.deref(operation.get("requestBody")) or {}).get("content") or {}
        entry = content.get("application/x-www-form-urlencoded") if self._form_media(operation) == FORM_MEDIA[1] else None
        encoding = entry.get("encoding") if isinstance(entry, dict) else None
        return encoding if isinstance(encoding, dict) else {}

    def multipart_encoding(self, operation: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
        """The `encoding` of a multipart body (none for any other body)."""
        content = (self.deref(operation.get("requestBody")) or {}).get("content") or {}
        entry = content.get("multipart/form-data") if self._form_media(operation) == FORM_MEDIA[0] else None
        encoding = entry.get("encoding") if isinstance(entry, dict) else None
        return encoding if isinstance(encoding, dict) else {}

    def deep_object_fields(self, operation: typing.Dict[str, typing.Any]) -> typing.Set[str]:
        """The properties of a URL-encoded form body whose encoding names the deepObject style."""
        encoding = self.form_encoding(operation)
        return {name for name, value in encoding.items() if isinstance(value, dict) and value.get("style") == "deepObject"}

    def form_schema(self, operation: typing.Dict[str, typing.Any]) -> typing.Optional[typing.Dict[str, typing.Any]]:
        """The object schema of a form body (its component followed), when the body has no JSON media."""
        content = (self.deref(operation.get("requestBody")) or {}).get("content")
        if not isinstance(content, dict) or _json_content(content) is not None:
            return None
        for media in FORM_MEDIA:
            if isinstance(content.get(media), dict):
                schema = self.deref(content[media].get("schema"))
                return schema if isinstance(schema, dict) else None
        return None

    def _draw_arguments(self, draw: Draw, slots: typing.List[Slot],
                        counts: typing.Tuple[int, typing.Optional[int]] = (0, None)) -> typing.Dict[str, typing.Any]:  # fmt: skip
        values = {}
        chosen = self._chosen_properties(draw, slots, counts)
        for slot in slots:
            if chosen is not None and slot.where == "body-property":
                if not slot.required and slot.argument not in chosen:
                    continue
            elif not slot.required and not draw(st.booleans()):
                continue
            if isinstance(slot.schema, tuple):  # a property of a body already converted
                strategy = self._property_strategy(slot.schema[1])
            elif slot.where == "file":
                strategy = st.lists(FILES, max_size=3) if "array" in str(self.deref(slot.schema).get("type")) else FILES
            elif slot.where == "raw":
                strategy = st.binary(max_size=32)
            elif _framing_header(slot):
                strategy = self._framing_strategy(slot.schema)
            elif slot.where in ("path", "header", "query"):
                strategy = self._parameter_strategy(slot)
            else:
                strategy = self._strategy(slot.schema, self.requests)
            if strategy.is_empty:
                if slot.required:
                    raise NoFiniteValue(f"{slot.where} {slot.wire!r}")
                continue
            value = drawn = draw(strategy)
            if slot.where in ("path", "header", "query"):
                value = _plain(value, ascii=slot.where == "header", objects=slot.where == "query")
                if slot.where == "path" and (value is None or value in ("", ".", "..")):  # no segment says null
                    value = _UNSENDABLE
                if value is _UNSENDABLE and not slot.required:
                    continue  # the call is made without it
                if value is _UNSENDABLE:
                    raise Unsendable(f"{slot.where} {slot.wire!r} drawn as {json.dumps(drawn, default=str)[:80]}")
            values[slot.argument] = (slot, value)
        return values

    def _chosen_properties(self, draw: Draw, slots: typing.List[Slot],
                           counts: typing.Tuple[int, typing.Optional[int]]) -> typing.Optional[typing.Set[str]]:  # fmt: skip
        """The optional body properties to give, as arguments, where the body bounds how many properties it holds:
        as many beside the required ones as make the count one the body allows (all there are, where they are too
        few). None where it bounds nothing: each is then given or not on its own."""
        fewest, most = counts
        if not fewest and most is None:
            return None
        properties = [slot for slot in slots if slot.where == "body-property"]
        required = sum(1 for slot in properties if slot.required)
        # (One whose schema allows no value is never given.)
        optional = [slot.argument for slot in properties
                    if not slot.required and not self._property_strategy(slot.schema[1]).is_empty]  # fmt: skip
        if not optional:
            return set()
        least = min(max(fewest - required, 0), len(optional))
        at_most = len(optional) if most is None else max(min(most - required, len(optional)), least)
        return draw(st.sets(st.sampled_from(optional), min_size=least, max_size=at_most))

    def _sendable_arguments(self, draw: Draw, slots: typing.List[Slot], tries: int = 10,
                            counts: typing.Tuple[int, typing.Optional[int]] = (0, None)) -> typing.Dict[str, typing.Any]:  # fmt: skip
        """Arguments drawn again while they hold a value this check does not send (a text a URL or header would
        change); as many body properties as the body's bounds on their count allow (`counts`)."""
        for _ in range(tries - 1):
            try:
                return self._draw_arguments(draw, slots, counts)
            except Unsendable:
                pass
        return self._draw_arguments(draw, slots, counts)

    def _drawing(self, draw: typing.Optional[Draw], label: str, body: typing.Callable[[Draw], None],
                 examples: typing.Optional[int] = None) -> int:  # fmt: skip
        """Runs `body` with the draw given, or in examples of its own (`examples_per_operation`, or `examples`),
        seeded by `label`; how many of those did not end (out of room for what they draw, or a draw hypothesis
        gave up on). Hypothesis draws again for such an example, up to a thousand times: after `GIVE_UP_AFTER` of
        them the rest are not run."""
        if self.examples_per_operation is None:
            assert draw is not None, "a check without examples of its own draws with the draw it is given"
            body(draw)
            return 0
        tally = {"started": 0, "finished": 0, "gave up": False}

        @seed(zlib.crc32(label.encode("utf-8")))
        @settings(max_examples=examples or self.examples_per_operation, derandomize=True, database=None,
                  deadline=None, phases=[Phase.generate], suppress_health_check=list(HealthCheck))  # fmt: skip
        @given(st.data())
        def example(data: st.DataObject) -> None:
            if tally["started"] - tally["finished"] >= GIVE_UP_AFTER:
                tally["gave up"] = True
                raise _GaveUp()
            tally["started"] += 1
            try:
                body(data.draw)
            except hypothesis.errors.StopTest:
                self.unended_because = _unended_cause(data.conjecture_data)
                raise
            tally["finished"] += 1

        try:
            example()
        except (_GaveUp, hypothesis.errors.Flaky):
            # An example that ends before it draws what the ones before it drew reads to hypothesis as
            # inconsistent data generation: that is the giving up, when it is (else the time bound, say).
            if not tally["gave up"]:
                raise
        except hypothesis.errors.Unsatisfiable:
            # Every example drew a value hypothesis rejected (a filter its strategy could not meet): none ended.
            pass
        return int(tally["started"] - tally["finished"])

    def findings(self, draw: typing.Optional[Draw], payloads: int = 3) -> typing.List[str]:
        package = generated_sdk.package_of(self.output)
        generated_sdk.forget_package(package)
        sys.path.insert(0, str(self.output / "src"))
        try:
            return self._check(package, draw, payloads)
        finally:
            sys.path.remove(str(self.output / "src"))
            generated_sdk.forget_package(package)

    def _check(self, package: str, draw: Draw, payloads: int) -> typing.List[str]:
        import importlib

        package_dir = self.output / "src" / package
        modules = [
            sdk_soundness.Module(sdk_soundness._module_name(package, path.relative_to(package_dir)), path, "",
                                 ast.parse(path.read_text(encoding="utf-8")))
            for path in sorted(package_dir.rglob("client.py"))
        ]  # fmt: skip
        operations = self.operations()
        served: typing.Dict[str, typing.Any] = {}
        found = self.found

        def handler(request: httpx.Request) -> httpx.Response:
            served["request"] = request
            if served.get("empty"):
                return httpx.Response(200, content=b"", headers=HEAD_HEADERS if request.method == "HEAD" else None)
            answer = served.get("answer") or Answer(200, "application/json", None)
            return httpx.Response(answer.status, content=_served_body(answer.media, served.get("payload"), served.get("unfit", False)),
                                  headers={"content-type": answer.media + ("; charset=utf-8" if answer.media.startswith("text/") else "")})  # fmt: skip

        wire = LocalWire(handler)
        http = httpx.Client(transport=wire)
        root = importlib.import_module(package + ".client")
        classes = {name: value for name, value in vars(root).items()
                   if inspect.isclass(value) and value.__module__ == root.__name__}  # fmt: skip
        twins = {prefix + name for name in classes for prefix in ("Async", "Raw", "AsyncRaw")}
        root_class = next(
            value for name, value in classes.items()
            if name not in twins and "httpx_client" in inspect.signature(value).parameters
        )  # fmt: skip
        drawn: typing.Dict[str, typing.Any] = {}

        def client_options(draw: Draw) -> None:
            drawn["options"] = server_urls.root_client_arguments(
                root_class, self.document, BASE_URL, draw if self.documented_servers else None)

        self._drawing(draw, root_class.__name__, client_options, examples=1)
        options, self.bases = drawn["options"]
        self.client_options = options
        if "content_length" in options and self._declares_framing_header():
            # Given the length of a body without one; the calls with a body are left out below.
            options["content_length"] = 0
            self._client_framing = True
            self.framing_headers.setdefault((None, "Content-Length"), (
                "header 'Content-Length' is declared on every operation, so the client takes it once and sends it with "
                "every request: no one value is the length of each body sent"))  # fmt: skip
        try:
            client = root_class(httpx_client=http, max_retries=0, **options)
        except Exception as error:  # noqa: BLE001 - a client that cannot be built is the finding
            http.close()
            found.append(f"the root client {root_class.__name__}({_shown_options(options)}) is not built: {type(error).__name__}: {error}"[:1500])
            return found
        # The async client sends form bodies too: each form call is made again through it.
        async_client = None
        if "Async" + root_class.__name__ in classes:
            try:
                async_client = classes["Async" + root_class.__name__](
                    httpx_client=httpx.AsyncClient(transport=AsyncLocalWire(wire)), max_retries=0, **options)  # fmt: skip
            except Exception:  # noqa: BLE001 - the sync client was built; the async one is judged by the soundness checks
                async_client = None
        deadline = time.monotonic() + self.seconds if self.seconds is not None else None
        self.methods = sdk_soundness.client_methods(modules)
        for qualified in self.methods:
            if deadline is not None and time.monotonic() > deadline:
                self.skipped.append(f"{qualified} and the operations after it: the time budget is spent")
                self.stopped_at = qualified
                break
            module_name, class_name, method_name = qualified.rsplit(".", 2)
            module = importlib.import_module(module_name)
            owner_class = getattr(module, class_name)
            owner = client if owner_class is root_class else owner_class(client_wrapper=client._client_wrapper)
            async_class = getattr(module, "Async" + class_name, None)
            self._async_owner = None
            if async_client is not None:
                self._async_owner = async_client if owner_class is root_class else (
                    async_class(client_wrapper=async_client._client_wrapper) if async_class is not None else None)  # fmt: skip
            raw_owner = getattr(owner, "_raw_client", None)
            if raw_owner is None:
                self._skip(qualified, "no raw client")
                continue
            function = self._raw_functions(type(raw_owner)).get(method_name)
            raw = raw_request(function) if function is not None else None
            candidates = operations.get((raw.method, raw.template), []) if raw is not None else []
            if raw is None or not candidates:
                self._skip(qualified, "operation not found")
                continue
            match = _routed(raw, candidates)
            if match is None:
                shown = " and ".join(path for path, _, _ in candidates)
                self._skip(qualified, f"its path arguments name none of {shown} alone, which differ only there")
                continue
            path, item, operation = match
            stream = self._stream_kind(operation) if self.every_answer else None
            if raw.streaming and stream is None:
                self._skip(qualified, "streaming method, not checked")
                continue
            sent_part, _, fragment = path.partition("#")
            unsent = [name for name in re.findall(r"\{([^}/]*)\}", fragment) if "{" + name + "}" not in sent_part]
            if unsent:
                # What follows `#` is the URI's fragment, which no request carries: the parameters there never reach
                # the server.
                shown = ", ".join(repr(name) for name in unsent)
                self.fragment_parameters.setdefault((raw.method, path), (
                    f"{raw.method.upper()} {path}: the path parameters {shown} stand after `#`, which begins the URI's "
                    f"fragment: no request carries them"))  # fmt: skip
                self._skip(qualified, "its path holds parameters after `#`, which no request carries")
                continue
            response = _success_schema(operation, self.deref) if stream is None else self._stream_item_schema(operation)
            returns = inspect.signature(getattr(owner_class, method_name)).return_annotation
            # A call whose success carries no JSON and that returns nothing still sends a request to judge; a HEAD
            # call returns the response's headers, whatever its schema, and is judged by them.
            empty = raw.method == "head" or (response is None and returns in (None, "None"))
            if raw.other_body or (stream is None and re.search(r"Pager|Iterator|Stream", str(returns))) or (
                    response is None and not empty and stream != "bytes"):  # fmt: skip
                self._skip(qualified, "not a JSON call")
                continue
            parameters = inspect.signature(getattr(owner_class, method_name)).parameters
            slots = [
                slot._replace(required=slot.required or parameters[slot.argument].default is inspect.Parameter.empty)
                for slot in self._slots(raw, path, item, operation) if slot.argument in parameters
            ]  # fmt: skip
            counts = self._property_counts(raw, operation)
            written = dict(_written_pairs(path))
            for slot in slots:
                if slot.where == "query" and slot.wire in written:
                    self.path_query_parameters.setdefault((raw.method, path), (
                        f"{raw.method.upper()} {path}: the path writes the query pair "
                        f"{slot.wire + '=' + written[slot.wire]!r} and the operation declares the query parameter "
                        f"{slot.wire!r} too: a value of it that sends nothing leaves the path's own pair"))  # fmt: skip
            self._with_body = (self.deref(operation.get("requestBody")) or {}).get("content") is not None
            if self._with_body and self._client_framing:
                self._skip(qualified, "the document's fault: the client's one Content-Length is sent beside this body")
                continue
            unfilled = [
                name for name, parameter in parameters.items()
                if name != "self" and parameter.default is inspect.Parameter.empty and parameter.kind != parameter.VAR_KEYWORD
                and name not in {slot.argument for slot in slots}
            ]  # fmt: skip
            if unfilled:
                self._skip(qualified, f"no schema found for the arguments {unfilled}")
                continue
            kinds = self._success_kinds(operation) if stream == "mixed" else {}
            if stream == "bytes":
                response_strategy = st.binary(max_size=48)
            else:
                response_strategy = self._strategy(response if not empty else {"const": None}, self.responses)
            # A stream of items that allow no finite value is passed over below, as any such response is.
            if stream in ("lines", "events") and not response_strategy.is_empty:
                response_strategy = st.lists(response_strategy, max_size=3)
            elif stream == "mixed" and not response_strategy.is_empty:
                # Each call is answered with one of the declared media types, its payload drawn for it.
                items = response_strategy
                response_strategy = st.one_of([
                    st.tuples(st.just(kind), st.binary(max_size=48) if kind == "bytes" else items if kind == "json" else st.lists(items, max_size=3))
                    for kind in kinds])  # fmt: skip
            given = [] if empty or stream else [
                payload for payload in self.payloads_for(path, raw.method, operation)
                if _allows(self.responses.validator(response), payload)
                or _allows(self.open_responses.validator(response), payload)]  # fmt: skip
            try:
                forced = [] if empty or stream else [
                    strategy for strategy in (self._forced_strategy(response, every_property=True, null=null) for null in (True, False))
                    if not strategy.is_empty]  # fmt: skip
            except self.drawing_limits as error:
                self._skip(qualified, _drawing_limit(error))
                self.limits.append(f"{raw.method.upper()} {path} ({method_name}): {_drawing_limit(error)}")
                continue
            # Each call is drawn for in examples of its own, so that a payload that outgrows the room hypothesis gives
            # one example (every property, many levels deep) leaves the other calls theirs; those most likely to fit
            # come first.
            served_as = [("given", payload) for payload in given] + [("drawn", response_strategy)] * payloads + [
                ("drawn", strategy) for strategy in forced]  # fmt: skip
            # Then each other status the operation declares, answered once with a body its own schema allows.
            first_media = self._success_media(operation) or "application/json"
            served_as += [("answer", answer) for answer in self.other_answers(operation)] if self.every_answer else []
            operation_state: typing.Dict[str, typing.Any] = {"stopped": False, "calls": 0, "why": ""}
            self.operation_states[qualified] = operation_state

            # (Run within this pass of the loop, so the names it reads are this operation's.)
            # Each of a call's examples draws as the one before it did (hypothesis takes any other way for flaky
            # data generation): what stops the operation stops it after the call's examples.
            def call(draw: Draw, how: str, payload: typing.Any) -> None:
                try:
                    try:
                        arguments = self._sendable_arguments(draw, slots, counts=counts)
                    except NoFiniteValue as needed:
                        self._skip(qualified, f"the request schema allows no finite value for {needed}")
                        operation_state["stopped"] = True
                        return
                    except Unsendable as unsent:
                        operation_state["why"] = f"every draw held a value the check does not send ({unsent}, say)"
                        return
                    answer = Answer(200, first_media, None)
                    if how == "answer":
                        answer = payload
                        if answer.status >= 300 and answer.schema is not None and draw(st.integers(0, 3)) == 0:
                            # The page a framework or a proxy answers where the document declares JSON: still the
                            # status's class, holding the text.
                            answer = Answer(answer.status, "text/html", None)
                        if answer.schema is None:
                            payload = draw(st.text(max_size=12))
                        else:
                            strategy = self._strategy(answer.schema, self.responses)
                            if strategy.is_empty:
                                return
                            payload = draw(strategy)
                    elif how == "drawn":
                        if payload.is_empty:
                            self._skip(qualified, "the response schema allows no finite payload to draw")
                            operation_state["stopped"] = True
                            return
                        payload = draw(payload)
                    served_kind = stream
                    if how == "drawn" and stream == "mixed":
                        served_kind, payload = payload
                        answer = Answer(200, kinds[served_kind], None)
                    elif how == "drawn" and stream == "events":
                        answer = Answer(200, "text/event-stream", None)
                    unfit = how == "drawn" and served_kind == "events" and draw(st.integers(0, 3)) == 0
                    served.clear()
                    served["payload"], served["empty"], served["answer"], served["stream"] = payload, empty, answer, served_kind
                    served["unfit"] = unfit
                    self.payloads += 1
                    fault = self._call(owner, method_name, arguments, payload, served, raw, path, operation)
                    self.calls += 1
                    operation_state["calls"] += 1
                    self.form_calls += raw.form != {} or raw.files != {} or raw.multipart
                    self.raw_calls += raw.content is not None
                    self.status_calls += how == "answer"
                    if how == "answer":
                        kind = "2xx" if answer.status < 300 else "error json" if answer.schema is not None else "error text"
                        self.answer_kinds[kind] = self.answer_kinds.get(kind, 0) + 1
                    self.stream_calls += stream is not None and answer.status < 300
                    if fault:
                        found.append(f"{raw.method.upper()} {path} ({method_name}): {fault}")
                        operation_state["stopped"] = True
                except self.drawing_limits as error:
                    self._skip(qualified, _drawing_limit(error))
                    self.limits.append(f"{raw.method.upper()} {path} ({method_name}): {_drawing_limit(error)}")
                    operation_state["stopped"] = True

            unfinished, because = 0, ""
            for index, (how, payload) in enumerate(served_as):
                if operation_state["stopped"]:
                    break
                self.unended_because = "giving up on a draw"
                unended = self._drawing(draw, f"{qualified} {index}" if index else qualified,
                                        lambda draw, how=how, payload=payload: call(draw, how, payload))  # fmt: skip
                unfinished, because = unfinished + unended, because or (self.unended_because if unended else "")
                if unended and not operation_state["calls"]:
                    break  # none of the calls likeliest to fit ended: the others are not drawn for again and again
            if unfinished and not operation_state["calls"]:
                self.limits.append(f"{raw.method.upper()} {path} ({method_name}): the check's limit: hypothesis could "
                                   f"not end {unfinished} of its examples ({because})")  # fmt: skip
                operation_state["why"] = f"the check's limit: hypothesis could not end its examples ({because})"
            elif unfinished:
                self._skip(qualified, f"called, but hypothesis could not end {unfinished} of its examples ({because})")
        http.close()
        # Each example of an operation notes what it skips, the same each time.
        self.skipped = list(dict.fromkeys(self.skipped))
        self.limits = list(dict.fromkeys(self.limits))
        return found

    def _success_media(self, operation: typing.Dict[str, typing.Any]) -> typing.Optional[str]:
        """The media type of the first success response's body, when it declares exactly one."""
        responses = operation.get("responses") or {}
        for status in sorted(str(code) for code in responses):
            if re.fullmatch(r"2\d\d", status):
                content = (self.deref(responses.get(status) or responses.get(int(status))) or {}).get("content")
                return next(iter(content)) if isinstance(content, dict) and len(content) == 1 else None
        return None

    def _success_content(self, operation: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
        responses = operation.get("responses") or {}
        statuses = [str(code) for code in responses if re.fullmatch(r"2\d\d", str(code))]
        if not statuses:
            return {}
        status = min(statuses)
        content = (self.deref(responses.get(status) or responses.get(int(status))) or {}).get("content")
        return content if isinstance(content, dict) else {}

    def _success_kinds(self, operation: typing.Dict[str, typing.Any]) -> typing.Dict[str, str]:
        """What the first success may be answered with, by kind ("json", "lines", "events", "bytes"): the media type
        of each; empty when some media type is none of those."""
        kinds: typing.Dict[str, str] = {}
        for media in self._success_content(operation):
            plain = media.split(";")[0].strip().lower()
            kind = ("lines" if plain in JSON_LINES_MEDIA else "bytes" if plain in BINARY_MEDIA else
                    "events" if plain == "text/event-stream" else "json" if plain == "application/json" else None)  # fmt: skip
            if kind is None:
                return {}
            kinds.setdefault(kind, media)
        return kinds

    def _stream_kind(self, operation: typing.Dict[str, typing.Any]) -> typing.Optional[str]:
        """"lines" where the success is a JSON-lines stream alone, "events" an event stream alone, "bytes" binary
        content alone, "mixed" JSON beside any of them (or several of them); None for any other."""
        kinds = self._success_kinds(operation)
        if len(kinds) > 1:
            return "mixed"
        return next((kind for kind in kinds if kind != "json"), None)

    def _stream_item_schema(self, operation: typing.Dict[str, typing.Any]) -> typing.Any:
        """The schema of a stream's items: the JSON one's where JSON is listed beside it, else the stream's (for an
        itemSchema of whole events, the data's contentSchema)."""
        content = self._success_content(operation)
        entry = content.get("application/json") or next(iter(content.values()), {})
        if "schema" not in entry and isinstance(entry.get("itemSchema"), dict):
            data = ((self.deref(entry["itemSchema"]) or {}).get("properties") or {}).get("data") or {}
            return data.get("contentSchema", {})
        return entry.get("schema")

    def other_answers(self, operation: typing.Dict[str, typing.Any]) -> typing.List["Answer"]:
        """Each status but the first success, where its answer is one the check judges: another 2xx status with a
        JSON body, an error status of a known class with a JSON body, a text one or none declared (answered with text,
        its schema then None)."""
        responses = operation.get("responses") or {}
        statuses = sorted(str(code) for code in responses if re.fullmatch(r"[2-5]\d\d", str(code)))
        successes = [status for status in statuses if status.startswith("2")]
        found = []
        for status in statuses:
            if status == (successes[0] if successes else None):
                continue
            content = (self.deref(responses.get(status) or responses.get(int(status))) or {}).get("content")
            if not content and status[0] != "2" and int(status) in ERROR_CLASSES:
                found.append(Answer(int(status), "text/plain", None))
                continue
            if not isinstance(content, dict) or len(content) != 1 or (status[0] != "2" and int(status) not in ERROR_CLASSES):
                continue
            media, entry = next(iter(content.items()))
            if media.startswith("text/") and status[0] != "2":
                found.append(Answer(int(status), media, None))
            elif _json_content(content) is entry and isinstance(entry, dict) and "schema" in entry:
                found.append(Answer(int(status), media, entry["schema"]))
        return found

    def payloads_for(self, path: str, method: str, operation: typing.Dict[str, typing.Any]) -> typing.List[typing.Any]:
        """The payloads to serve an operation first, before drawn ones; those its response schema does not allow
        are passed over."""
        return self.given_payloads

    def _raw_functions(self, raw_class: type) -> typing.Dict[str, ast.FunctionDef]:
        """The methods of a raw client class, read once from its module's source."""
        if raw_class not in self.raw_sources:
            tree = ast.parse(pathlib.Path(inspect.getfile(raw_class)).read_text(encoding="utf-8"))
            self.raw_sources[raw_class] = {
                member.name: member
                for node in tree.body if isinstance(node, ast.ClassDef) and node.name == raw_class.__name__
                for member in node.body if isinstance(member, ast.FunctionDef)
            }  # fmt: skip
        return self.raw_sources[raw_class]

    def _call(self, owner: typing.Any, method_name: str, arguments: typing.Dict[str, typing.Tuple[Slot, typing.Any]],
              payload: typing.Any, served: typing.Dict[str, typing.Any], raw: RawRequest, path: str,
              operation: typing.Dict[str, typing.Any]) -> typing.Optional[str]:  # fmt: skip
        method = getattr(owner, method_name)
        try:
            hints = typing.get_type_hints(method)
        except Exception:  # noqa: BLE001 - a name the annotations read only for type checking
            # Each argument's own annotation, evaluated in the method's module (a return type naming a recursive
            # model ahead of its definition does not resolve here).
            hints = {}
            namespace = vars(sys.modules[method.__module__])
            for name, parameter in inspect.signature(method).parameters.items():
                annotation = parameter.annotation
                try:
                    hints[name] = eval(annotation, namespace) if isinstance(annotation, str) else annotation  # noqa: S307
                except Exception:  # noqa: BLE001 - a name imported only for type checking
                    continue
        given = {}
        for argument, (slot, value) in arguments.items():
            typed = value
            # A file or raw body is given as the caller has it, and a Content-Length as the integer HTTP wants there.
            if argument in hints and slot.where not in ("file", "raw") and not _framing_header(slot):
                try:
                    typed = _typed(hints[argument], value, type(owner).__module__.split(".")[0])
                except Exception:  # noqa: BLE001 - not buildable from the drawn data (a readOnly field it needs)
                    typed = value
            given[argument] = typed
        positional = [given.pop(name) for name in raw.path_arguments if name in given]
        answer: Answer = served.get("answer") or Answer(200, "application/json", None)
        raised: typing.Optional[Exception] = None
        unfit = served.get("unfit", False)
        try:
            result = _collected(method(*positional, **given))
        except Exception as error:  # noqa: BLE001 - any failure of the call is the finding, unless an error status
            if answer.status < 300 and not unfit:
                detail = f"{type(error).__name__}: {error}"
                return f"payload {json.dumps(payload, default=repr)[:300]} arguments {_shown(arguments)}: {detail[:1500]}"
            raised, result = error, None
        request = served.get("request")
        if request is None:
            return "the call sent no request"
        fault = self._request_fault(request, arguments, path, operation)
        if fault:
            return f"arguments {_shown(arguments)}: {fault}"
        self.values += len(arguments)
        if raw.method == "head":
            # The server's answer has no body: what comes back is its headers, the length the wire adds among them.
            expected = {"content-length": "0", **HEAD_HEADERS}
            got = {str(name).lower(): value for name, value in result.items()} if isinstance(result, typing.Mapping) else result
            if got != expected:
                return f"HEAD answered with the headers {expected} came back as {str(got)[:500]}"
            return None
        encoder = sys.modules[type(owner).__module__.split(".")[0] + ".core.jsonable_encoder"].jsonable_encoder
        fault = _outcome_fault(answer, served.get("stream"), payload, result, raised, encoder, unfit)
        if fault:
            return fault
        # The async client is driven too where the sync one is not all there is to judge: form bodies, each status
        # but the first success, streams.
        if self._async_owner is not None and (raw.form or raw.files or raw.multipart or raw.content or answer.status != 200 or served.get("stream")):
            served.pop("request", None)
            raised = None
            try:
                result = asyncio.run(_awaited(getattr(self._async_owner, method_name)(*positional, **given)))
            except Exception as error:  # noqa: BLE001 - any failure of the call is the finding, unless an error status
                if answer.status < 300 and not unfit:
                    return f"async: payload {json.dumps(payload, default=repr)[:300]} arguments {_shown(arguments)}: {type(error).__name__}: {error}"[:1800]
                raised, result = error, None
            fault = self._request_fault(served["request"], arguments, path, operation) if "request" in served else "sent no request"
            if fault:
                return f"async: arguments {_shown(arguments)}: {fault}"
            self.values += len(arguments)
            fault = _outcome_fault(answer, served.get("stream"), payload, result, raised, encoder, unfit)
            if fault:
                return f"async: {fault}"
        return None

    def _request_fault(self, request: httpx.Request, arguments: typing.Dict[str, typing.Tuple[Slot, typing.Any]],
                       path: str, operation: typing.Dict[str, typing.Any]) -> typing.Optional[str]:  # fmt: skip
        sent_path = request.url.raw_path.decode().split("?")[0]
        bases = server_urls.operation_bases(self.document, operation, self.client_options, self.bases)
        base = server_urls.base_path(request.url, sent_path, bases)
        if base is None:
            return f"sent to {request.url}, under none of {bases}"
        sent: typing.Dict[typing.Tuple[str, str], typing.Any] = {}
        segments = sent_path[len(base):].split("/")
        # A fragment in a document's path (`/#Action=Get`, which keeps two operations of one path apart) is never sent;
        # a query written into it (`/rest?method=photos.search`, `/items?page={page}`) is sent as the URL's query.
        written_path = path.split("#")[0].partition("?")[0]
        templates = written_path.lstrip("/").split("/")
        if len(segments) != len(templates):
            return f"path {sent_path} does not match {path}"
        query = urllib.parse.parse_qs(request.url.query.decode(), keep_blank_values=True)
        drawn_path = {slot.wire: value for slot, value in arguments.values() if slot.where == "path"}
        places = [(template, urllib.parse.unquote(segment)) for template, segment in zip(templates, segments)]
        pairs = _written_pairs(path)
        fixed = dict(pairs)
        for key, template in pairs:
            # A fixed pair the caller's own query parameter of that name replaces is judged as that parameter.
            if any(slot.where == "query" and slot.wire == key for slot, _ in arguments.values()):
                continue
            texts = query.get(key, [])
            if len(texts) != 1:
                return f"query {key!r} of the path {path} sent as {texts}"
            places.append((template, texts[0]))
        for template, text in places:
            fault = _placeholders_fault(template, text, drawn_path, sent)
            if fault:
                return f"path {sent_path}?{request.url.query.decode()} does not match {path}: {fault}"
        for argument, (slot, value) in arguments.items():
            if slot.where == "query":
                sent[("query", slot.wire)] = query.get(slot.wire, [])
            elif slot.where == "header":
                sent[("header", slot.wire)] = [request.headers[slot.wire]] if slot.wire in request.headers else []
        form = self.form_schema(operation)
        if form is not None:
            fault = _form_fault(request, arguments, form, self._form_media(operation), self.deep_object_fields(operation),
                                self.multipart_encoding(operation))  # fmt: skip
            if fault:
                return fault
            arguments = {name: given for name, given in arguments.items() if given[0].where not in ("form", "file")}
        raw_bodies = [(slot, value) for slot, value in arguments.values() if slot.where == "raw"]
        for slot, value in raw_bodies:
            fault = _raw_body_fault(request, slot, value)
            if fault:
                return fault
        body: typing.Any = None
        if form is None and not raw_bodies and (any(slot.where.startswith("body") for slot, _ in arguments.values()) or request.content):
            try:
                body = json.loads(request.content) if request.content else None
            except ValueError:
                return f"the body is not JSON: {request.content[:200]!r}"
        for argument, (slot, value) in arguments.items():
            if slot.where in ("path", "query", "header"):
                texts = sent.get((slot.where, slot.wire), [])
                if slot.where == "query" and isinstance(value, dict):
                    fault = _object_query_fault(slot, value, urllib.parse.parse_qsl(request.url.query.decode(), keep_blank_values=True))
                    if fault:
                        return fault
                    continue
                styled = _styled_texts(slot, value)
                if styled is not None:
                    if styled != texts:
                        return f"{slot.where} {slot.wire!r} in the style {slot.style} sent as {texts}, drawn {value!r}: the style gives {styled}"
                    continue
                # A null list member names no value and is left out, as URI templates leave undefined members out.
                expected = [] if value is None else [v for v in value if v is not None] if isinstance(value, list) else [value]
                # A `number` argument is typed `float`, so a drawn 500 goes out as "500.0": the same number.
                numbers = _declares_number(self.deref(slot.schema)) and len(texts) == len(expected) and all(
                    _same_text(item, text) for item, text in zip(expected, texts))  # fmt: skip
                # A value that sends nothing leaves the pair of that name the path writes, as the runtime keeps a
                # query written in a path (the document's fault, counted apart).
                kept = (slot.where == "query" and not expected and slot.wire in fixed and len(texts) == 1
                        and _placeholders_fault(fixed[slot.wire], texts[0], drawn_path, {}) is None)  # fmt: skip
                if normalized([_text(item) for item in expected]) != normalized(texts) and not numbers and not kept and not (slot.where != "query" and isinstance(value, list) and texts == [",".join(_text(item) for item in value)]):
                    return f"{slot.where} {slot.wire!r} sent as {texts}, drawn {value!r}"
            elif slot.where == "body":
                if normalized(body) != normalized(value):
                    return f"body sent as {json.dumps(body)[:300]}, drawn {json.dumps(value)[:300]}"
            elif slot.where == "body-property":
                if not isinstance(body, dict) or slot.wire not in body or normalized(body[slot.wire]) != normalized(value):
                    shown = body.get(slot.wire, "nothing") if isinstance(body, dict) else body
                    return f"body property {slot.wire!r} sent as {json.dumps(shown, default=str)[:300]}, drawn {json.dumps(value)[:300]}"
        request_body = _json_content((self.deref(operation.get("requestBody")) or {}).get("content"))
        if request_body is not None and body is not None and _admits_values(self.requests.drawable(request_body.get("schema", {}))):
            schema = self.requests.validator(request_body.get("schema", {}))
            try:
                jsonschema.validate(body, schema)
            except jsonschema.ValidationError as error:
                return f"the body {json.dumps(body)[:300]} does not validate: {error.message[:300]}"
            except RecursionError:  # a component that is a member of its own allOf: nothing the validator can finish
                pass
        return None


def _routed(raw: RawRequest, candidates: typing.List[Located]) -> typing.Optional[Located]:
    """The operation a raw client method sends to, among those of one method whose paths differ only in their
    parameters' names: the one whose names its path arguments carry (read without case or separators); None when
    they name none alone."""
    if len(candidates) == 1:
        return candidates[0]
    arguments = [_loose(name) for name in raw.path_arguments]
    named = [found for found in candidates if [_loose(name) for name in re.findall(r"\{([^}/]*)\}", found[0])] == arguments]
    return named[0] if len(named) == 1 else None


def _loose(name: str) -> str:
    return re.sub(r"[^0-9a-z]", "", name.lower())


_UNSENDABLE = object()


class Answer(typing.NamedTuple):
    """What the local server answers a call with: a status, a media type and the schema of its body (None for text)."""

    status: int
    media: str
    schema: typing.Any


JSON_LINES_MEDIA = ("application/x-ndjson", "application/jsonl", "application/x-jsonlines", "application/jsonlines")
BINARY_MEDIA = ("application/octet-stream", "audio/mpeg", "image/png", "application/pdf")
# The error class the SDK names for each error status the drawn documents declare.
ERROR_CLASSES = {
    400: "BadRequestError", 401: "UnauthorizedError", 403: "ForbiddenError", 404: "NotFoundError", 409: "ConflictError",
    422: "UnprocessableEntityError", 429: "TooManyRequestsError", 500: "InternalServerError", 503: "ServiceUnavailableError",
}  # fmt: skip


# An event whose data is no JSON, ending a stream now and then.
UNFIT_EVENT = "data: {unfit\n\n"


def _served_body(media: str, payload: typing.Any, unfit: bool = False) -> bytes:
    if isinstance(payload, bytes):
        return payload
    if media.split(";")[0] == "text/event-stream":
        events = "".join("data: " + json.dumps(item) + "\n\n" for item in payload)
        return (events + (UNFIT_EVENT if unfit else "")).encode("utf-8")
    if media.startswith("text/"):
        return str(payload).encode("utf-8")
    if media.split(";")[0] in JSON_LINES_MEDIA:
        return "".join(json.dumps(item, ensure_ascii=False) + "\n" for item in payload).encode("utf-8")
    return json.dumps(payload, ensure_ascii=False).encode("utf-8")


def _collected(result: typing.Any) -> typing.Any:
    """What a call returned, a stream read to its end."""
    if inspect.isgenerator(result):
        return list(result)
    return result


async def _awaited(call: typing.Any) -> typing.Any:
    if inspect.isasyncgen(call):
        return [item async for item in call]
    return await call


def _outcome_fault(answer: Answer, stream: typing.Optional[str], payload: typing.Any, result: typing.Any,
                   raised: typing.Optional[Exception], encoder: typing.Callable[[typing.Any], typing.Any],
                   unfit: bool = False) -> typing.Optional[str]:  # fmt: skip
    """Whether the call came back as the answer says: a success as its payload (a JSON-lines or event stream item by
    item, binary content byte for byte, a JSON answer of a stream as its one item), an error status as the SDK's class
    of that status holding the body (as parsed, or its text). An event that is no JSON at a stream's end must raise
    ApiError or ParsingError of the status, or come as one more item: never be skipped."""
    shown = json.dumps(payload, default=repr, ensure_ascii=False)[:300]
    if unfit and answer.status < 300:
        if raised is not None:
            if type(raised).__name__ in ("ApiError", "ParsingError") and getattr(raised, "status_code", None) == answer.status:
                return None
            return f"an event stream {shown} ending with an event that is no JSON raised {type(raised).__name__}: {str(raised)[:300]}"
        if not isinstance(result, list) or len(result) != len(payload) + 1:
            return f"an event stream {shown} ending with an event that is no JSON came back as {str(result)[:300]}: the event was skipped"
        result = result[:-1]
    if answer.status >= 300:
        expected = ERROR_CLASSES[answer.status]
        if raised is None:
            return f"status {answer.status} answered with {answer.media} {shown} returned {str(result)[:300]} rather than raising {expected}"
        if type(raised).__name__ != expected or getattr(raised, "status_code", None) != answer.status:
            detail = f"{type(raised).__name__}: {raised}"[:600]
            return f"status {answer.status} answered with {answer.media} {shown} raised {detail} rather than {expected}"
        body = raised.body  # type: ignore[attr-defined]
        same = body == payload if answer.schema is None else normalized(encoder(body)) == normalized(payload)
        if not same:
            return f"status {answer.status} answered with {answer.media} {shown} raised {expected} with the body {str(body)[:300]}"
        return None
    if stream == "bytes" and answer.status == 200:
        got = b"".join(result) if isinstance(result, list) else result
        return None if got == payload else f"binary content {payload!r} came back as {str(got)[:300]}"
    if stream == "json" and answer.status == 200:  # the JSON answer of a method that streams: its one item
        payload = [payload]
    if stream == "events" and isinstance(result, list):
        # An event's data read as text is the JSON text the server wrote, which a string item's data is.
        result = [item if not (isinstance(item, str) and isinstance(sent, str) and item == json.dumps(sent)) else sent
                  for item, sent in zip(result, payload)] + result[len(payload):]  # fmt: skip
    dumped = [encoder(item) for item in result] if stream in ("lines", "events", "json") and answer.status == 200 and isinstance(result, list) else encoder(result)
    if normalized(dumped) != normalized(payload):
        at = "" if answer.status == 200 else f" of status {answer.status}"
        return f"payload{at} {shown} came back as {json.dumps(dumped, default=str)[:500]}"
    return None

# A file as a caller gives one: the content alone (bytes or text), or with a file name and a content type.
_CONTENT = st.one_of(st.binary(max_size=24), st.text(max_size=8))
FILES = st.one_of(
    _CONTENT,
    st.tuples(st.sampled_from(["a.txt", "photo.png", "名前.bin", "a b.csv"]), _CONTENT),
    st.tuples(st.sampled_from(["a.txt", "data"]), _CONTENT, st.sampled_from(["text/plain", "image/png"])),
    # With headers of the part's own (those an encoding's `headers` declare), and now and then no type of its own.
    st.tuples(st.sampled_from(["a.txt", "data"]), _CONTENT, st.sampled_from([None, "image/png"]),
              st.fixed_dictionaries({"X-Part-Note": st.sampled_from(["n1", "a b"])})),
)


def _is_binary_media(media: typing.Any) -> bool:
    """Whether a media type names bytes: neither text, JSON, XML nor another text format; a range names none."""
    if not isinstance(media, str) or "/" not in media or "*" in media:
        return False
    essence = media.split(";")[0].strip().lower()
    kind, _, subtype = essence.partition("/")
    if kind in ("text", "multipart", "message") or subtype == "json" or subtype.endswith(("+json", "+xml", "+yaml")):
        return False
    return not (kind == "application" and subtype in ("xml", "x-www-form-urlencoded", "javascript", "yaml", "x-yaml",
                                                      "graphql", "sql", "x-ndjson", "ecmascript", "x-javascript"))


def _concrete(declared: typing.Any) -> typing.Optional[str]:
    """The media type a part is sent with where its encoding's contentType lists several or names a range: the first
    concrete entry; None where there is none."""
    for entry in (declared if isinstance(declared, str) else "").split(","):
        if entry.strip() and "*" not in entry:
            return entry.strip()
    return None


def _is_json_media(media: typing.Optional[str]) -> bool:
    essence = (media or "").split(";")[0].strip().lower()
    return essence == "application/json" or essence.endswith("+json")


def _raw_body_fault(request: httpx.Request, slot: Slot, value: typing.Any) -> typing.Optional[str]:
    """Whether a raw body went out as the bytes given, labelled with a media type of its document's (`slot.wire`)."""
    if value is None:
        return None
    sent = request.headers.get("content-type", "")
    declared = [media.strip().lower() for media in slot.wire.split(", ")]
    essence = sent.split(";")[0].strip().lower()
    if essence not in declared and not any("*" in media and _range_holds(media, essence) for media in declared):
        return f"the raw body is sent as {sent!r}, the document says {slot.wire}"
    if request.content != value:
        return f"the raw body is sent as {request.content[:80]!r}, given {value[:80]!r}"
    return None


def _range_holds(media_range: str, media: str) -> bool:
    kind, _, subtype = media_range.split(";")[0].partition("/")
    return "*" not in media and "/" in media and kind in ("*", media.split("/")[0]) and subtype in ("*", media.split("/")[1])


def _form_fault(request: httpx.Request, arguments: typing.Dict[str, typing.Tuple[Slot, typing.Any]],
                form: typing.Dict[str, typing.Any], media: str, deep: typing.AbstractSet[str] = frozenset(),
                encoding: typing.Optional[typing.Mapping[str, typing.Any]] = None) -> typing.Optional[str]:  # fmt: skip
    """What is wrong with a form body as sent: its media type, a field or part that carries no value given (or
    none the document declares), a value sent otherwise than the defaults of form bodies say (style form, exploded:
    an array as one field per item; booleans as `true`/`false`; instants in ISO 8601; a multipart array of scalars
    as one field per item or, as a structured part, one JSON text), or a file whose part holds other bytes. A
    URL-encoded property in the deepObject style (`deep`) is sent as the fields `_deep_object_fields` gives. In a
    multipart body (`_part_fault`), each part carries one concrete media type, the one its multipart `encoding`
    names where the caller gives none; a value that is no file goes as a field, not a file."""
    content_type = request.headers.get("content-type", "")
    sent_media = content_type.split(";")[0].strip().lower()
    # A file travels only in a multipart body, whatever form the document declares.
    with_file = any(slot.where == "file" for slot, _ in arguments.values())
    # An empty body without a content type sends an empty form as well as a labelled one does.
    nothing = not request.content and not content_type and not any(
        slot.where in ("form", "file") and value is not None for slot, value in arguments.values())  # fmt: skip
    if nothing:
        return None
    if sent_media != media and not (with_file and sent_media == "multipart/form-data"):
        return f"the form body is sent as {content_type!r}, the document says {media}"
    multipart = sent_media.startswith("multipart/")
    if multipart:
        multiparts = _multipart_parts(request.content, content_type)
        if multiparts is None:
            return f"the multipart body does not parse: {request.content[:300]!r}"
        parts = [(name, filename, data) for name, filename, data, _ in multiparts]
    # A delimited style's delimiters between items go as they are (`,` and `|`); the same character inside an
    # item is percent-encoded, so the two stay apart.
    elif not re.fullmatch(rb"[A-Za-z0-9%+&=._~*,|-]*", request.content):
        return f"the URL-encoded body holds what no URL-encoded form does: {request.content[:200]!r}"
    else:
        pairs = urllib.parse.parse_qsl(request.content.decode("ascii"), keep_blank_values=True)
        parts = [(name, None, value.encode("utf-8")) for name, value in pairs]
    sent: typing.Dict[str, typing.List[typing.Tuple[typing.Optional[str], bytes]]] = {}
    for name, filename, data in parts:
        sent.setdefault(name, []).append((filename, data))
    given = {slot.wire: (slot, value) for slot, value in arguments.values() if slot.where in ("form", "file")}
    if multipart:
        for wire, (slot, value) in given.items():
            fault = _part_fault(slot, value, [part for part in multiparts if part[0] == wire], (encoding or {}).get(wire))
            if fault:
                return fault
    for wire in sorted(deep & given.keys()) if not multipart else []:
        _, value = given.pop(wire)
        expected = _deep_object_fields(wire, value)
        got = {name: sent.pop(name) for name in list(sent) if name == wire or name.startswith(wire + "[")}
        matches = len(got) == len(expected) and all(
            len(got.get(name, [])) == 1 and _same_text(leaf, got[name][0][1].decode("utf-8", "replace"))
            for name, leaf in expected
        )
        if not matches:
            shown = {name: [data[:60] for _, data in values] for name, values in got.items()}
            return f"deepObject form field {wire!r} sent as {shown}"[:400] + f", drawn {json.dumps(value)[:300]}"
    for name, values in sent.items():
        if name not in given:
            declared = "declared" if name in (form.get("properties") or {}) else "not declared"
            return f"form field {name!r} ({declared}) sent as {[data[:60] for _, data in values]}, no value given"
    for wire, (slot, value) in given.items():
        got = sent.get(wire, [])
        if slot.where == "file":
            files = value if isinstance(value, list) else [value]
            contents = [(file[1] if isinstance(file, tuple) else file) for file in files]
            expected = [content.encode("utf-8") if isinstance(content, str) else content for content in contents]
            names = [file[0] if isinstance(file, tuple) else None for file in files]
            if [data for _, data in got] != expected or any(
                    name is not None and name != sent_name for name, (sent_name, _) in zip(names, got)):  # fmt: skip
                return f"file part {wire!r} sent as {[(name, data[:60]) for name, data in got]}, given {value!r}"[:600]
        # A URL-encoded form's styles hold where a file makes it go as multipart: the fields are the document's.
        elif (joined := _joined_form_field(slot, value, media.startswith("multipart/"))) is not None:
            if [data.decode("utf-8", "replace") for _, data in got] != joined:
                return f"form field {wire!r} in the style {slot.style} sent as {[data[:80] for _, data in got]}, drawn {json.dumps(value)[:300]}: the style gives {joined}"
        elif multipart and _is_json_media(_concrete((encoding or {}).get(wire, {}).get("contentType"))):
            texts = [data.decode("utf-8", "replace") for _, data in got]
            try:
                same = len(texts) == 1 and normalized(json.loads(texts[0])) == normalized(value)
            except ValueError:
                same = False
            if not same and value is not None:
                return f"JSON part {wire!r} sent as {[data[:80] for _, data in got]}, drawn {json.dumps(value)[:300]}"
        elif multipart and _json_part(multiparts, wire) and _same_json([data for _, data in got], value):
            continue  # a part labelled JSON (an untyped value's) carries the value as JSON text, null among them
        elif not _form_field_matches(value, [data.decode("utf-8", "replace") for _, data in got], multipart):
            return f"form field {wire!r} sent as {[data[:80] for _, data in got]}, drawn {json.dumps(value)[:300]}"
    return None


def _same_json(contents: typing.List[bytes], value: typing.Any) -> bool:
    try:
        return len(contents) == 1 and normalized(json.loads(contents[0])) == normalized(value)
    except ValueError:
        return False


def _json_part(parts: typing.List[typing.Tuple[str, typing.Optional[str], bytes, typing.Dict[str, str]]], wire: str) -> bool:
    return any(name == wire and _is_json_media(headers.get("content-type")) for name, _, _, headers in parts)


def _part_fault(slot: Slot, value: typing.Any, parts: typing.List[typing.Tuple[str, typing.Optional[str], bytes, typing.Dict[str, str]]],
                encoding: typing.Any) -> typing.Optional[str]:  # fmt: skip
    """What is wrong with the parts of one multipart property: a media type that is a list or a range, not one a
    part can carry; a value that is no file sent as a file part; a part without the type its encoding names (the
    caller's own type, for a file, first); a file without the headers the caller gave it. An array of scalars goes
    as a part per item, each of the encoding's type, where that type is no JSON; an object part is JSON by default."""
    declared = _concrete(encoding.get("contentType")) if isinstance(encoding, dict) else None
    for name, filename, _, headers in parts:
        sent = headers.get("content-type")
        if sent is not None and ("," in sent or "*" in sent):
            return f"part {name!r} is sent with the Content-Type {sent!r}, which names no one media type"
    if slot.where == "file":
        files = value if isinstance(value, list) else [value]
        if len(files) != len(parts):
            return None  # judged by its bytes
        for file, (name, _, _, headers) in zip(files, parts):
            own = file[2] if isinstance(file, tuple) and len(file) >= 3 else None
            wanted = own or declared
            if wanted is not None and headers.get("content-type") != wanted:
                return f"file part {name!r} is sent with the Content-Type {headers.get('content-type')!r}, given {file!r}: it is {wanted!r}"[:600]
            for header, text in (file[3] if isinstance(file, tuple) and len(file) == 4 else {}).items():
                if headers.get(header.lower()) != text:
                    return f"file part {name!r} is sent with the headers {headers}, given {file!r}"[:600]
        return None
    if value is None:
        return None
    files = [(name, filename) for name, filename, _, _ in parts if filename is not None]
    if files:
        return f"form field {slot.wire!r} (no file) is sent as a file part {files[0][1]!r}, drawn {json.dumps(value, default=str)[:200]}"
    if declared is None and isinstance(value, dict):
        declared = "application/json"
    if declared is not None and isinstance(value, list) and not _is_json_media(declared) and len(parts) != len([item for item in value if item is not None]):
        return f"the array {slot.wire!r} in parts of {declared!r} is sent as {len(parts)} parts {[data[:40] for _, _, data, _ in parts]}, drawn {json.dumps(value)[:200]}"
    if declared is not None and any(headers.get("content-type") != declared for _, _, _, headers in parts):
        return f"part {slot.wire!r} is sent with the Content-Type {[headers.get('content-type') for _, _, _, headers in parts]}, its encoding says {declared!r}"
    return None


# The delimiter of the query styles that join an array into one field when not exploded.
_DELIMITERS = {"form": ",", "spaceDelimited": " ", "pipeDelimited": "|"}


def _declared_style(declared: typing.Any, default: str) -> typing.Optional[typing.Tuple[str, bool]]:
    """The style and explode a parameter or form encoding writes, with their defaults; none when it writes
    neither (a form property's encoding then sends its default fields)."""
    if not isinstance(declared, dict) or ("style" not in declared and "explode" not in declared):
        return None
    style = declared.get("style") if isinstance(declared.get("style"), str) else default
    explode = declared.get("explode")
    return style, explode if isinstance(explode, bool) else style == "form"


def _styled_texts(slot: Slot, value: typing.Any) -> typing.Optional[typing.List[str]]:
    """What the style of a path, query or header value gives, decoded, where it differs from the plain sending of
    the value's shape: a label or matrix path segment, a query array joined by its delimiter. None elsewhere."""
    if slot.style is None or value is None:
        return None
    style, explode = slot.style
    items = [_text(item) for item in value if item is not None] if isinstance(value, list) else [_text(value)]
    if slot.where == "path" and style == "label":
        return ["." + ("." if explode and isinstance(value, list) else ",").join(items)]
    if slot.where == "path" and style == "matrix":
        if explode and isinstance(value, list):
            return ["".join(f";{slot.wire}={item}" if item else f";{slot.wire}" for item in items)]
        return [f";{slot.wire}=" + ",".join(items) if "".join(items) else f";{slot.wire}"]
    if slot.where == "query" and isinstance(value, list) and not explode and style in _DELIMITERS:
        return [_DELIMITERS[style].join(items)]
    return None


def _object_query_fault(slot: Slot, value: typing.Dict[str, typing.Any],
                        pairs: typing.List[typing.Tuple[str, str]]) -> typing.Optional[str]:  # fmt: skip
    """Whether an object in the query went out as its style says: form exploded, a pair per member (and none of
    its own name); form not exploded, one pair of names and values joined by commas; deepObject, a pair `name[member]` per member. A null
    member is left out."""
    style, explode = slot.style or ("form", True)
    members = [(name, _text(item)) for name, item in value.items() if item is not None]
    if style == "deepObject":
        expected = [(f"{slot.wire}[{name}]", text) for name, text in members]
    elif explode:
        expected = members
    else:
        expected = [(slot.wire, ",".join(part for member in members for part in member))] if members else []
    got = [(name, text) for name, text in pairs if name == slot.wire or name.startswith(slot.wire + "[")]
    if style != "deepObject" and explode:
        # Its members' pairs, which another exploded object's members may share a name with: each must be there.
        missing = [pair for pair in expected if pair not in pairs]
        if got or missing:
            return f"query object {slot.wire!r} exploded sent as {pairs}, drawn {value!r}: the style gives {expected}"
        return None
    if sorted(got) != sorted(expected):
        return f"query object {slot.wire!r} in the style {slot.style or ('form', True)} sent as {got}, drawn {value!r}: the style gives {expected}"
    return None


def _joined_form_field(slot: Slot, value: typing.Any, multipart: bool) -> typing.Optional[typing.List[str]]:
    """The one field a URL-encoded array property sends when its encoding joins it; None elsewhere."""
    if multipart or slot.style is None or not isinstance(value, list):
        return None
    style, explode = slot.style
    if explode or style not in _DELIMITERS:
        return None
    return [_DELIMITERS[style].join(_text(item) for item in value if item is not None)]


def _deep_object_fields(key: str, value: typing.Any) -> typing.List[typing.Tuple[str, typing.Any]]:
    """The fields a value sends in the deepObject style: members as key[name], items as key[0], nested; no field
    for null or for an empty object or array."""
    if value is None:
        return []
    if isinstance(value, dict):
        return [field for name, item in value.items() for field in _deep_object_fields(f"{key}[{name}]", item)]
    if isinstance(value, list):
        return [field for index, item in enumerate(value) for field in _deep_object_fields(f"{key}[{index}]", item)]
    return [(key, value)]


def _form_field_matches(value: typing.Any, texts: typing.List[str], multipart: bool) -> bool:
    if value is None:  # a form has no null: the field is left out
        return texts == []
    # A multipart part of an object or array is its JSON text (an array of scalars may be one field per item).
    if isinstance(value, (list, dict)) and multipart and len(texts) == 1:
        try:
            if normalized(json.loads(texts[0])) == normalized(value):
                return True
        except ValueError:
            pass
    if isinstance(value, list):
        return len(texts) == len(value) and all(_same_item_text(item, text) for item, text in zip(value, texts))
    return len(texts) == 1 and _same_text(value, texts[0])


def _same_item_text(item: typing.Any, text: str) -> bool:
    # One of the repeated fields of a list: an item that is itself a list, or null, is sent as its JSON text.
    if item is None or isinstance(item, list):
        try:
            return normalized(json.loads(text)) == normalized(item)
        except ValueError:
            return False
    return _same_text(item, text)


def _same_text(value: typing.Any, text: str) -> bool:
    if isinstance(value, bool):
        return text == ("true" if value else "false")
    if isinstance(value, (int, float)):
        try:
            return float(text) == float(value)
        except ValueError:
            return False
    if isinstance(value, dict):
        # The runtime sends an object in a form field as its JSON text, URL-encoded or multipart.
        try:
            return normalized(json.loads(text)) == normalized(value)
        except ValueError:
            return False
    return normalized(text) == normalized(value)


def _multipart_parts(body: bytes, content_type: str) -> typing.Optional[typing.List[typing.Tuple[str, typing.Optional[str], bytes, typing.Dict[str, str]]]]:
    """The parts of a multipart/form-data body: each one's field name, file name (None for a plain field), content
    and headers (by lower-case name); None when the body is not well formed."""
    boundary = re.search(r'boundary="?([^";]+)"?', content_type)
    if boundary is None:
        return None
    pieces = body.split(b"--" + boundary[1].encode("latin-1"))
    if len(pieces) < 2 or pieces[0] not in (b"", b"\r\n") or not pieces[-1].startswith(b"--"):
        return None
    parts = []
    for piece in pieces[1:-1]:
        if not piece.startswith(b"\r\n") or not piece.endswith(b"\r\n") or b"\r\n\r\n" not in piece:
            return None
        head, _, data = piece[2:-2].partition(b"\r\n\r\n")
        headers = {}
        for line in head.decode("utf-8").split("\r\n"):
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        disposition = headers.get("content-disposition", "")
        name = re.search(r'(?:^|;)\s*name="((?:[^"\\]|\\.)*)"', disposition)
        filename = re.search(r';\s*filename="((?:[^"\\]|\\.)*)"', disposition)
        if not disposition.startswith("form-data") or name is None:
            return None
        parts.append((_unescaped(name[1]), _unescaped(filename[1]) if filename else None, data, headers))
    return parts


def _unescaped(text: str) -> str:
    """A field or file name as written in a part's header, its HTML5 form escapes undone."""
    return re.sub(r"%([0-9A-F]{2})|\\(\\)", lambda match: chr(int(match[1], 16)) if match[1] else "\\", text)


def _base_path(document: typing.Dict[str, typing.Any]) -> str:
    """The base path a document gives as plain text ahead of every path (the tolvane extension first)."""
    for key in ("x-tolvane-base-path", "x-vorn-base-path"):
        if isinstance(document.get(key), str):
            return "/" + document[key].strip("/") if document[key].strip("/") else ""
    return ""


def _shown_options(options: typing.Dict[str, typing.Any]) -> str:
    return ", ".join(f"{name}={value!r}" for name, value in options.items())


def _union_members(type_: typing.Any) -> typing.Set[typing.Any]:
    """The members of a union, Optional and nested unions and annotations seen through."""
    if typing.get_origin(type_) is typing.Union:
        return set().union(*(_union_members(member) for member in typing.get_args(type_)))
    if hasattr(type_, "__metadata__"):
        return _union_members(typing.get_args(type_)[0])
    return {type_}


def _framing_header(slot: Slot) -> bool:
    return slot.where == "header" and slot.wire.lower() == "content-length"


def _only_digits(schema: typing.Any) -> bool:
    """Whether a drawable schema allows only non-negative integers, as HTTP's Content-Length does."""
    if not isinstance(schema, dict):
        return schema is False
    if isinstance(schema.get("enum"), list):
        return all(type(value) is int and value >= 0 for value in schema["enum"])
    return schema.get("type") == "integer" and isinstance(schema.get("minimum"), (int, float)) and schema["minimum"] >= 0


def _typed(type_: typing.Any, value: typing.Any, package: str) -> typing.Any:
    """A drawn value as an argument of type `type_`: pydantic 2 validates it; pydantic 1 has no TypeAdapter, so the
    SDK's own parsing reads it there, as the SDK reads its responses. A date drawn for an argument that takes a
    date-time or a date is passed as a date, as a caller passes one: validation would read it as a midnight
    date-time, which the SDK then sends."""
    import pydantic

    if isinstance(value, str) and re.fullmatch(r"\d{4}-\d{2}-\d{2}", value):
        if {datetime.datetime, datetime.date} <= _union_members(type_):
            return datetime.date.fromisoformat(value)
    if hasattr(pydantic, "TypeAdapter"):
        return pydantic.TypeAdapter(type_).validate_python(value)
    return sys.modules[package + ".core.pydantic_utilities"].parse_obj_as(type_, value)


def _admits_values(schema: typing.Any) -> bool:
    """Whether any value is allowed: a body schema that allows none (an object that is also a boolean) leaves the
    SDK nothing right to send, so what it sends is not judged."""
    return canonicalish(schema) != FALSEY


# The texts of a payload that its schema says are dates are judged too: the SDK reads them as dates, and a text that
# is none (a date-time where the schema says date) is an example that disagrees with its schema, not a payload the
# SDK must read.
DATES = jsonschema.FormatChecker(formats=["date"])
_RFC3339 = re.compile(r"(\d{4})-(\d\d)-(\d\d)[Tt](\d\d):(\d\d):(\d\d)(?:\.\d+)?(?:[Zz]|[+-](\d\d):(\d\d))", re.ASCII)


@DATES.checks("date-time")
def _is_rfc3339_date_time(value: typing.Any) -> bool:
    """A date-time as RFC 3339 writes it (`2018-01-01T12:00:00Z`); `2018-01-01T12:00:00000Z` is none. A leap
    second counts as written there."""
    if not isinstance(value, str):
        return True
    matched = _RFC3339.fullmatch(value)
    if matched is None:
        return False
    year, month, day, hour, minute, second = (int(part) for part in matched.groups()[:6])
    try:
        datetime.date(year or 2000, month, day)  # (year 0 is RFC 3339's too, and a leap year as 2000)
    except ValueError:
        return False
    offset = [int(part) for part in matched.groups()[6:] if part is not None]
    return hour <= 23 and minute <= 59 and second <= 60 and (not offset or (offset[0] <= 23 and offset[1] <= 59))


def _allows(schema: typing.Any, payload: typing.Any) -> bool:
    try:
        jsonschema.validate(payload, schema, format_checker=DATES)
    except (jsonschema.ValidationError, RecursionError):
        return False
    return True


def _plain(value: typing.Any, ascii: bool, nested: bool = False, objects: bool = False) -> typing.Any:
    """A parameter value as the check sends it: texts a URL or header (ASCII only) carries without loss. A list
    inside a list (drawn for a parameter without `type`) has no serialisation in any parameter style; an object
    of scalars is sent where `objects` says (in the query)."""
    if isinstance(value, dict) and objects and not nested:
        members = {name: _plain(item, ascii, nested=True) for name, item in value.items()}
        if any(item is _UNSENDABLE or isinstance(item, (list, dict)) for item in members.values()):
            return _UNSENDABLE
        return members
    if isinstance(value, list):
        if nested:
            return _UNSENDABLE
        items = [_plain(item, ascii, nested=True) for item in value]
        return _UNSENDABLE if any(item is _UNSENDABLE for item in items) else items
    if isinstance(value, str) and (not value.isprintable() or value != value.strip() or (ascii and not value.isascii())):
        return _UNSENDABLE
    if isinstance(value, dict):
        return _UNSENDABLE
    return value


def _declares_number(schema: typing.Any) -> bool:
    kinds = schema.get("type") if isinstance(schema, dict) else None
    return kinds == "number" or (isinstance(kinds, list) and "number" in kinds)


def _placeholders_fault(template: str, text: str, drawn: typing.Dict[str, typing.Any],
                        sent: typing.Dict[typing.Tuple[str, str], typing.Any]) -> typing.Optional[str]:  # fmt: skip
    """Whether `text` (a path segment or a query value as sent, decoded) is `template` with its placeholders filled;
    each placeholder's text goes into `sent`. Placeholders side by side (`{name}{extension}`) split a text in more
    than one way: the drawn values fill them, and the text must be that filling."""
    names = re.findall(r"\{([^}/]*)\}", template)
    literals = re.split(r"\{[^}/]*\}", template)
    if len(names) > 1 and all(name in drawn for name in names):
        texts = [",".join(_text(item) for item in value) if isinstance(value, list) else _text(value)
                 for value in (drawn[name] for name in names)]  # fmt: skip
        filled = literals[0] + "".join(value + literal for value, literal in zip(texts, literals[1:]))
        if filled != text:
            return f"{text!r} is not {filled!r}"
        for name, value in zip(names, texts):
            sent[("path", name)] = [value]
        return None
    matched = re.fullmatch("(.*)".join(re.escape(literal) for literal in literals), text, re.DOTALL)
    if matched is None:
        return f"{text!r} is not {template!r}"
    for name, value in zip(names, matched.groups()):
        sent[("path", name)] = [value]
    return None


def _written_pairs(path: str) -> typing.List[typing.Tuple[str, str]]:
    """The query a document writes into a path (`/rest?method=photos.search`, `/items?page={page}`), pair by pair:
    its name and its value's template."""
    written_query = path.split("#")[0].partition("?")[2]
    return [(key, template) for key, _, template in (pair.partition("=") for pair in written_query.split("&") if pair)]


def _text(value: typing.Any) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    if value is None:
        return ""
    return str(value)


def _shown(arguments: typing.Dict[str, typing.Tuple[Slot, typing.Any]]) -> str:
    return json.dumps({name: value for name, (_, value) in arguments.items()}, default=str)[:300]


def check_generated(
    output: pathlib.Path, document: typing.Dict[str, typing.Any], payloads: int = 3, seconds: float = 30,
    examples: int = 3, given_payloads: typing.Sequence[typing.Any] = (),
) -> typing.List[str]:
    """The payload check of one generated SDK outside a property test: fixed-seed draws, within a time budget. The
    first example hypothesis draws is its simplest (empty texts, no optional values), so a few run."""
    found: typing.List[str] = []

    @settings(max_examples=examples, derandomize=True, database=None, deadline=None,
              suppress_health_check=list(HealthCheck))  # fmt: skip
    @given(st.data())
    def run(data: st.DataObject) -> None:
        check = PayloadCheck(output, document, seconds / examples)
        check.given_payloads = list(given_payloads)
        found.extend(line for line in check.findings(data.draw, payloads) if line not in found)

    run()
    return found
