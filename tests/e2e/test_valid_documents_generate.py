"""Valid documents whose types the SDK could not write under the names the document gives them, or whose schemas
one reading took for two (or for none), generate a working SDK: two component keys that name one schema share one
type; a key that differs from another only in its first letter's case but is written as no type (a body spread
into arguments) takes no module, so nothing is refused; keys that differ only in case or punctuation (`a/b` and
`a~b` too), and types named like a class the SDK binds itself or like a builtin on a reference cycle (an inline
type below a component too), are written under names of their own (a warning says which); a local pointer of a
referenced file names that file's own schema; a `$ref` into an operation's schema is a copy of it; a variant or a
request body that declares again a property of its allOf base narrows it, and a variant whose component declares
the union's discriminant again is told apart by the union's literal alone; a type whose module name would pass the
file name limit is written under a shortened one; references into components' properties that come back to
themselves close on components named after the places on the cycle. Each SDK passes the soundness checks and
reads and sends the payloads its document describes, through a mock transport (an inline type named apart also
through a real server on 127.0.0.1)."""

import json
import pathlib
import subprocess
import sys
import typing

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk, sdk_soundness

INFO = {"openapi": "3.0.3", "info": {"title": "Acme", "version": "1"}}


def ok(schema: dict) -> dict:
    return {"200": {"description": "ok", "content": {"application/json": {"schema": schema}}}}


def ref(name: str) -> dict:
    return {"$ref": f"#/components/schemas/{name}"}


def get(operation_id: str, schema: dict, **extra) -> dict:
    return {"get": {"operationId": operation_id, **extra, "responses": ok(schema)}}


def shortened(module: str) -> str:
    """A module name past 252 bytes as the SDK writes it: its start, then a 64-bit FNV-1a digest of the whole."""
    digest = 14695981039346656037
    for byte in module.encode():
        digest = ((digest ^ byte) * 1099511628211) % 2**64
    return module[: 252 - 17].rstrip("_") + f"_{digest:016x}"


USER_CLIENT_DOCUMENT = dict(INFO, paths={
    "/me": get("getMe", ref("User"), tags=["user"]),
    "/users": {"post": {"operationId": "createUser", "tags": ["user"], "requestBody": {"required": True, "content": {
        "application/json": {"schema": ref("User")}}}, "responses": ok(ref("User"))}},
}, components={"schemas": {"User": {"type": "object", "properties": {"name": {"type": "string"}, "client": {
    "type": "object", "properties": {"nps": {"type": "number"}, "corporate": {
        "type": "object", "properties": {"name": {"type": "string"}}}}}}}}})  # fmt: skip


class Case(typing.NamedTuple):
    files: typing.Dict[str, dict]  # the first is the document generated
    warnings: typing.List[str]
    modules: typing.List[str]  # type modules that must be there
    probe: str  # Python run against `client`, whose mock transport answers `ANSWERS`; prints what it read or sent
    answers: typing.Dict[str, typing.Any]
    printed: typing.Any
    vorn_strict: str = "same"  # "same": the same SDK under --vorn-strict; else the refusal it gives there


CASES = {
    "reference-alias-of-one-type-name": Case(
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("date_range"))}, components={"schemas": {
            "dateRange": {"type": "object", "properties": {"start": {"type": "string", "format": "date-time"}}},
            "date_range": ref("dateRange")}})},  # fmt: skip
        warnings=[],
        modules=["date_range.py"],
        probe="got = client.a(); print(json.dumps([type(got).__name__, got.start.year]))",
        answers={"/a": {"start": "2024-05-01T00:00:00Z"}},
        printed=["DateRange", 2024],
    ),
    "keys-differing-in-case": Case(
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("Endpoint")), "/b": get("b", ref("endpoint")),
                                             "/c": get("c", ref("OB_Rate1_0")), "/d": get("d", ref("OBRate1_0"))},
                                components={"schemas": {
                                    "Endpoint": {"type": "object", "properties": {"arn": {"type": "string"}}},
                                    "endpoint": {"type": "string"},
                                    "OBRate1_0": {"type": "object", "properties": {"rate": {"type": "number"}}},
                                    "OB_Rate1_0": {"type": "object", "properties": {"code": {"type": "string"}}}}})},  # fmt: skip
        warnings=[
            'tolvane: warning: components/schemas/endpoint: its type is written as Endpoint2 (module endpoint2), '
            'apart from component schema "Endpoint"\'s type Endpoint',
            'tolvane: warning: components/schemas/OB_Rate1_0: its type is written as ObRate102 (module ob_rate102), '
            'apart from component schema "OBRate1_0"\'s type ObRate10',
        ],
        modules=["endpoint.py", "endpoint2.py", "ob_rate10.py", "ob_rate102.py"],
        probe="print(json.dumps([client.a().arn, client.b(), client.c().code, client.d().rate]))",
        answers={"/a": {"arn": "x"}, "/b": "text", "/c": {"code": "c"}, "/d": {"rate": 1.5}},
        printed=["x", "text", "c", 1.5],
    ),
    "keys-in-case-pairs-along-a-chain": Case(
        # Each pair differs once the pair below it is named apart: one link after another, as properties and lists.
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("L2")), "/b": get("b", ref("l2"))},
                                components={"schemas": {
                                    "L0": {"type": "object", "properties": {"v": {"type": "string"}}},
                                    "l0": {"type": "object", "properties": {"v": {"type": "integer"}}},
                                    "L1": {"type": "object", "properties": {"next": ref("L0")}},
                                    "l1": {"type": "object", "properties": {"next": ref("l0")}},
                                    "L2": {"type": "object", "properties": {
                                        "next": ref("L1"), "many": {"type": "array", "items": ref("L1")}}},
                                    "l2": {"type": "object", "properties": {
                                        "next": ref("l1"), "many": {"type": "array", "items": ref("l1")}}}}})},  # fmt: skip
        warnings=[
            'tolvane: warning: components/schemas/l0: its type is written as L02 (module l02), apart from component '
            'schema "L0"\'s type L0',
            'tolvane: warning: components/schemas/l1: its type is written as L12 (module l12), apart from component '
            'schema "L1"\'s type L1',
            'tolvane: warning: components/schemas/l2: its type is written as L22 (module l22), apart from component '
            'schema "L2"\'s type L2',
        ],
        modules=["l0.py", "l02.py", "l1.py", "l12.py", "l2.py", "l22.py"],
        probe="print(json.dumps([client.a().next.next.v, client.b().next.next.v, client.b().many[0].next.v]))",
        answers={"/a": {"next": {"next": {"v": "s"}}, "many": []},
                 "/b": {"next": {"next": {"v": 7}}, "many": [{"next": {"v": 8}}]}},
        printed=["s", 7, 8],
        vorn_strict='type-name-collision: component schemas "L0" and "l0" both declare type L0; so do "L1" and "l1" '
        '(type L1) and "L2" and "l2" (type L2)',
    ),
    "keys-differing-in-case-of-what-they-refer-to": Case(
        # The arrays and the holders differ only once the types they refer to are named apart.
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("EventTypeList")), "/b": get("b", ref("eventTypeList")),
                                             "/c": get("c", ref("Holder")), "/d": get("d", ref("holder"))},
                                components={"schemas": {
                                    "EventType": {"type": "object", "properties": {"code": {"type": "string"}}},
                                    "EventTypeList": {"type": "array", "items": ref("EventType")},
                                    "Holder": {"type": "object", "properties": {"event": ref("EventType")}},
                                    "eventType": {"type": "string", "minLength": 3},
                                    "eventTypeList": {"type": "array", "items": ref("eventType"), "maxItems": 10},
                                    "holder": {"type": "object", "properties": {"event": ref("eventType")}}}})},  # fmt: skip
        warnings=[
            'tolvane: warning: components/schemas/eventType: its type is written as EventType2 (module '
            'event_type2), apart from component schema "EventType"\'s type EventType',
            'tolvane: warning: components/schemas/eventTypeList: its type is written as EventTypeList2 (module '
            'event_type_list2), apart from component schema "EventTypeList"\'s type EventTypeList',
            'tolvane: warning: components/schemas/holder: its type is written as Holder2 (module holder2), apart '
            'from component schema "Holder"\'s type Holder',
        ],
        modules=["event_type.py", "event_type2.py", "event_type_list.py", "event_type_list2.py", "holder.py",
                 "holder2.py"],
        probe="from acme.types import EventTypeList, EventTypeList2\n"
        "print(json.dumps([type(client.a()[0]).__name__, client.a()[0].code, client.b(), client.c().event.code, "
        "client.d().event, str(EventTypeList), str(EventTypeList2)]))",
        answers={"/a": [{"code": "x"}], "/b": ["abc", "def"], "/c": {"event": {"code": "y"}}, "/d": {"event": "ghi"}},
        printed=["EventType", "x", ["abc", "def"], "y", "ghi", "typing.List[acme.types.event_type.EventType]",
                 "typing.List[str]"],
        # Once the string key is named apart, Holder and holder are two objects whose keys differ only in their
        # first letter: the pair the reference refuses by name.
        vorn_strict='type-name-collision: component schemas "Holder" and "holder" both declare type Holder; give '
        "them distinct names",
    ),
    "keys-differing-in-first-letter-only": Case(
        # No operation answers them: an answer's example check would refuse the pair first under --vorn-strict.
        files={"api.json": dict(INFO, paths={}, components={"schemas": {
                                    "pet": {"type": "object", "properties": {"name": {"type": "string"}}},
                                    "Pet": {"type": "object", "properties": {"tag": {"type": "integer"}}}}})},  # fmt: skip
        warnings=[
            'tolvane: warning: components/schemas/Pet: its type is written as Pet2 (module pet2), apart from '
            'component schema "pet"\'s type Pet',
        ],
        modules=["pet.py", "pet2.py"],
        probe="from acme.types import Pet, Pet2\n"
        "print(json.dumps([Pet.parse_obj({'name': 'rex'}).name, Pet2.parse_obj({'tag': 7}).tag]))",
        answers={},
        printed=["rex", 7],
        vorn_strict='type-name-collision: component schemas "pet" and "Pet" both declare type Pet; give them '
        "distinct names",
    ),
    "types-named-like-the-sdks-own": Case(
        files={"api.json": dict(INFO, paths={
            "/log": get("getLog", ref("Logger")),
            "/meta": get("getMeta", ref("FieldMetadata")),
            "/user": get("getUser", ref("UserClient"), tags=["user"]),
            "/x": get("getHolder", ref("Holder")),
        }, components={"schemas": {
            "Logger": {"type": "object", "properties": {"level": {"type": "string"}}},
            "FieldMetadata": {"type": "object", "properties": {"my-field": {"type": "string"}}},
            "UserClient": {"type": "object", "properties": {"id": {"type": "string"}}},
            "Holder": {"type": "object", "properties": {"error": ref("Exception")}},
            "Exception": {"type": "object", "properties": {"reason": {"type": "string"}, "holder": ref("Holder")}},
        }})},  # fmt: skip
        warnings=[
            "tolvane: warning: components/schemas/Logger: its type is written as Logger2 (module logger2), apart "
            "from Logger, the name of the SDK's logger",
            "tolvane: warning: components/schemas/FieldMetadata: its type is written as FieldMetadata2 (module "
            "field_metadata2), apart from FieldMetadata, the name of the SDK's field metadata class",
            "tolvane: warning: components/schemas/UserClient: its type is written as UserClient2 (module "
            "user_client2), apart from UserClient, the name of the client class of the sub-client `user`",
            "tolvane: warning: components/schemas/Exception: its type is written as Exception2 (module exception2), "
            "apart from Exception, the name of a Python builtin, which the types that refer to it on a reference "
            "cycle would read in its place",
        ],
        modules=["logger2.py", "field_metadata2.py", "user_client2.py", "exception2.py", "holder.py"],
        probe="print(json.dumps([client.get_log().level, client.get_meta().my_field, client.user.get_user().id, "
        "client.get_holder().error.holder.error.reason, type(client.get_holder().error).__name__]))",
        answers={"/log": {"level": "debug"}, "/meta": {"my-field": "m"}, "/user": {"id": "u"},
                 "/x": {"error": {"reason": "r0", "holder": {"error": {"reason": "r1"}}}}},  # fmt: skip
        printed=["debug", "m", "u", "r1", "Exception2"],
    ),
    # The property `client` of `User` forms the type UserClient, which the sub-client `user` takes for its client
    # class: the inline schema becomes a component of its own name, and the types formed below it follow that name.
    "inline-type-named-like-a-sub-client": Case(
        files={"api.json": USER_CLIENT_DOCUMENT},
        warnings=[
            "tolvane: warning: components/schemas/User/properties/client: its type is written as UserClient2 "
            "(module user_client2), apart from UserClient, the name of the client class of the sub-client `user`",
        ],
        modules=["user.py", "user_client2.py", "user_client2corporate.py"],
        probe="from acme.types import UserClient2, UserClient2Corporate\nme = client.user.get_me()\n"
        "client.user.create_user(name='n', client=UserClient2(nps=1.5, corporate=UserClient2Corporate(name='c')))\n"
        "print(json.dumps([type(me.client).__name__, me.client.corporate.name, me.client.nps, SENT]))",
        answers={"/me": {"name": "m", "client": {"nps": 2.5, "corporate": {"name": "acme"}}}, "/users": {"name": "n"}},
        printed=["UserClient2", "acme", 2.5, [{"name": "n", "client": {"nps": 1.5, "corporate": {"name": "c"}}}]],
        vorn_strict="the schema type `UserClient` (at components/schemas/User/properties/client) has the name of the "
        "client class of the sub-client `user`",
    ),
    # User is only the sub-client's spread body, so its types would be written among the sub-client's own.
    "inline-type-named-like-a-sub-client-of-a-spread-body": Case(
        files={"api.json": dict(USER_CLIENT_DOCUMENT, paths={"/users": USER_CLIENT_DOCUMENT["paths"]["/users"]})},
        warnings=[
            "tolvane: warning: components/schemas/User/properties/client: its type is written as UserClient2 "
            "(module user_client2), apart from UserClient, the name of the client class of the sub-client `user`",
        ],
        modules=["user_client2.py", "user_client2corporate.py"],
        probe="from acme.types import UserClient2, UserClient2Corporate\n"
        "client.user.create_user(client=UserClient2(corporate=UserClient2Corporate(name='c')))\nprint(json.dumps(SENT))",
        answers={"/users": {"name": "n"}},
        printed=[{"client": {"corporate": {"name": "c"}}}],
        vorn_strict="the schema type `UserClient` (at components/schemas/User/properties/client) has the name of the "
        "client class of the sub-client `user`",
    ),
    # `a/b` and `a~b`, referred to as `a~1b` and `a~0b`, give one type name as `Endpoint` and `endpoint` do.
    "keys-differing-in-pointer-escapes": Case(
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("a~1b")), "/b": get("b", ref("a~0b"))},
                                components={"schemas": {
                                    "a/b": {"type": "object", "properties": {"slash": {"type": "string"}}},
                                    "a~b": {"type": "object", "properties": {"tilde": {"type": "integer"}}}}})},  # fmt: skip
        warnings=[
            'tolvane: warning: components/schemas/a~b: its type is written as Ab2 (module ab2), apart from component '
            'schema "a/b"\'s type AB',
        ],
        modules=["ab.py", "ab2.py"],
        probe="a, b = client.a(), client.b()\nprint(json.dumps([type(a).__name__, a.slash, type(b).__name__, b.tilde]))",
        answers={"/a": {"slash": "s"}, "/b": {"tilde": 7}},
        printed=["AB", "s", "Ab2", 7],
        vorn_strict="example-unexpected-property: GET /a components/schemas/a/b collides with a~b",
    ),
    "local-pointers-of-two-files": Case(
        files={
            "root.yaml": dict(INFO, paths={
                "/bulk": get("bulk", {"$ref": "bulk.yaml#/components/schemas/BulkResult"}),
                "/msearch": get("msearch", {"$ref": "msearch.yaml#/components/schemas/MultiSearchResult"})}),
            "bulk.yaml": dict(INFO, paths={}, components={"schemas": {
                "BulkResult": {"type": "object", "properties": {"items": {"type": "array", "items": ref("ResponseItem")}}},
                "ResponseItem": {"type": "object", "properties": {"status": {"type": "integer"}}}}}),
            "msearch.yaml": dict(INFO, paths={}, components={"schemas": {
                "MultiSearchResult": {"type": "object", "properties": {
                    "responses": {"type": "array", "items": ref("ResponseItem")}}},
                "ResponseItem": {"type": "object", "properties": {"took": {"type": "integer"}}}}}),
        },  # fmt: skip
        warnings=[],
        modules=["response_item.py", "response_item2.py"],
        probe="print(json.dumps([client.bulk().items[0].status, client.msearch().responses[0].took, "
        "type(client.msearch().responses[0]).__name__]))",
        answers={"/bulk": {"items": [{"status": 201}]}, "/msearch": {"responses": [{"took": 7}]}},
        printed=[201, 7, "ResponseItem2"],
    ),
    "reference-into-an-operation": Case(
        files={"api.json": dict(INFO, paths={"/a": {"post": {"operationId": "a", "requestBody": {"content": {
            "application/json": {"schema": {"oneOf": [
                {"allOf": [{"type": "object", "properties": {"kind": {"type": "string"}}}, {"type": "object"}]},
                {"allOf": [{"$ref": "#/paths/~1a/post/requestBody/content/application~1json/schema/oneOf/0/allOf/0"},
                           {"type": "object", "properties": {"n": {"type": "integer"}}}]}]}}}},
            "responses": {"204": {"description": "ok"}}}}})},  # fmt: skip
        warnings=[],
        modules=["a_request_one.py", "a_request_zero.py"],
        probe="from acme.types import ARequestOne\nclient.a(request=ARequestOne(kind='k', n=2))\n"
        "print(json.dumps(SENT))",
        answers={"/a": None},
        printed=[{"kind": "k", "n": 2}],
    ),
    "variant-narrowing-an-inherited-property": Case(
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("Resp"))}, components={"schemas": {
            "Base": {"type": "object", "properties": {"method": {"type": "string"},
                                                      "result": {"type": "object", "nullable": True}}},
            "Confirm": {"allOf": [ref("Base")], "type": "object", "required": ["method", "result"], "properties": {
                "method": {"type": "string", "enum": ["confirm"]},
                "result": {"type": "object", "required": ["code"], "properties": {"code": {"type": "integer"}}}}},
            "Other": {"allOf": [ref("Base")], "type": "object", "properties": {
                "method": {"type": "string", "enum": ["other"]}}},
            "Resp": {"oneOf": [ref("Confirm"), ref("Other")], "discriminator": {"propertyName": "method", "mapping": {
                "confirm": "#/components/schemas/Confirm", "other": "#/components/schemas/Other"}}}}})},  # fmt: skip
        warnings=[],
        modules=["resp.py"],
        probe="got = client.a(); print(json.dumps([type(got).__name__, got.result.code]))",
        answers={"/a": {"method": "confirm", "result": {"code": 3}}},
        printed=["Resp_Confirm", 3],
        vorn_strict="object-property-name-collision: type Resp_Confirm, the variant of component schema "
        '"Confirm", declares property "result" twice with different schemas',
    ),
    "variant-redeclaring-the-discriminant": Case(
        files={"api.json": dict(INFO, paths={"/a": get("a", ref("scope"))}, components={"schemas": {
            "scope": {"type": "object", "required": ["kind"], "properties": {"kind": {"type": "string"}},
                      "discriminator": {"propertyName": "kind", "mapping": {
                          "query": "#/components/schemas/queryScope", "inactive": "#/components/schemas/inactiveScope",
                          "member": "#/components/schemas/memberScope"}}},
            "queryScope": {"allOf": [ref("scope"), {"type": "object", "required": ["kind"], "properties": {
                "kind": {"type": "string", "default": "query"}, "query": {"type": "string"}},
                "discriminator": {"propertyName": "kind", "mapping": {
                    "inactive": "#/components/schemas/inactiveScope"}}}]},
            "inactiveScope": {"allOf": [ref("queryScope"), {"type": "object", "properties": {
                "kind": {"type": "string", "default": "inactive"}, "days": {"type": "integer"}}}]},
            "memberScope": {"allOf": [ref("scope"), {"type": "object", "properties": {
                "kind": {"type": "string", "default": "member"},
                "scopes": {"type": "array", "items": ref("scope")}}}]}}})},  # fmt: skip
        warnings=[],
        modules=["scope.py", "query_scope.py", "inactive_scope.py"],
        probe="got = client.a()\n"
        "print(json.dumps([type(got).__name__] + [[type(s).__name__, s.kind] for s in got.scopes] + [got.scopes[0].query]))",
        answers={"/a": {"kind": "member", "scopes": [{"kind": "query", "query": "q"}, {"kind": "inactive", "days": 3}]}},
        printed=["Scope_Member", ["Scope_Query", "query"], ["Scope_Inactive", "inactive"], "q"],
        vorn_strict="object-property-name-collision: type Scope_Query, the variant of component schema "
        '"queryScope", declares the union\'s discriminant "kind" again',
    ),
    "types-whose-module-names-pass-the-file-name-limit": Case(
        files={"api.json": dict(INFO, paths={"/a": {"get": {"operationId": "Abcdefghij" * 27, "parameters": [
            {"name": "$select", "in": "query", "explode": False, "schema": {"type": "array", "items": {
                "type": "string", "enum": ["id", "name"]}}}], "responses": ok({"type": "string"})}}})},  # fmt: skip
        warnings=[],
        modules=[shortened("abcdefghij_" * 27 + "request_select_item") + ".py"],
        probe="print(json.dumps([client." + "_".join(["abcdefghij"] * 27) + "(select=['id', 'name'])]))",
        answers={"/a": "done"},
        printed=["done"],
        vorn_strict="generated-file-name-too-long: type " + "Abcdefghij" * 27 + "RequestSelectItem",
    ),
    # References into components' properties that come back to themselves close on components named after the
    # places: Server's config (reached again through Pool's items, which only refer on), Tree's node through its own
    # children (named apart from a component TreeNode), and a reference into the config's own property.
    "recursive-references-into-properties": Case(
        files={"api.json": dict(INFO, paths={"/pool": get("pool", ref("Pool")), "/tree": get("tree", ref("Tree")),
                                             "/other": get("other", ref("Other"))}, components={"schemas": {
            "Pool": {"type": "object", "properties": {"configs": {"type": "array", "items": {
                "$ref": "#/components/schemas/Server/properties/config"}}}},
            "Server": {"type": "object", "properties": {"config": {"type": "object", "properties": {
                "port": {"type": "integer"},
                "pools": {"type": "array", "items": {"$ref": "#/components/schemas/Pool/properties/configs/items"}}}}}},
            "Tree": {"type": "object", "properties": {"node": {"type": "object", "properties": {
                "name": {"type": "string"},
                "children": {"type": "array", "items": {"$ref": "#/components/schemas/Tree/properties/node"}}}}}},
            "TreeNode": {"type": "string"},
            "Other": {"type": "object", "properties": {
                "port": {"$ref": "#/components/schemas/Server/properties/config/properties/port"}}}}})},  # fmt: skip
        warnings=[],
        modules=["server_config.py", "tree_node2.py", "tree_node.py"],
        probe="pool, tree, other = client.pool(), client.tree(), client.other()\n"
        "print(json.dumps([type(pool.configs[0]).__name__, pool.configs[0].port, type(pool.configs[0].pools[0]).__name__,"
        " pool.configs[0].pools[0].pools, type(tree.node).__name__, tree.node.children[0].name,"
        " tree.node.children[0].children[0].name, other.port]))",
        answers={"/pool": {"configs": [{"port": 1, "pools": [{"port": 2, "pools": []}]}]},
                 "/tree": {"node": {"name": "r", "children": [{"name": "c", "children": [{"name": "g"}]}]}},
                 "/other": {"port": 8}},  # fmt: skip
        printed=["ServerConfig", 1, "ServerConfig", [], "TreeNode2", "c", "g", 8],
        vorn_strict="generated-file-name-too-long: #/components/schemas/Pool has a recursive inline property "
        "reference",
    ),
    "twin-key-written-as-no-type": Case(
        files={"api.json": dict(INFO, paths={"/rules": {"put": {"operationId": "put_rules", "requestBody": {
            "required": True, "content": {"application/json": {"schema": ref("accountRules")}}},
            "responses": {"204": {"description": "ok"}}}}}, components={"schemas": {
            "AccountRules": {"type": "object", "properties": {"x": {"type": "string"}}},
            "accountRules": {"type": "object", "properties": {"y": {"type": "string"}}}}})},  # fmt: skip
        warnings=[],
        modules=[],
        probe="client.put_rules(y='b')\nprint(json.dumps(SENT))",
        answers={"/rules": None},
        printed=[{"y": "b"}],
        vorn_strict='type-name-collision: component schemas "AccountRules" and "accountRules" both declare type '
        "AccountRules",
    ),
    "body-narrowing-its-base-property": Case(
        files={"api.json": dict(INFO, paths={"/fw": {"post": {"operationId": "create", "requestBody": {"content": {
            "application/json": {"schema": {"allOf": [ref("Firewall")], "required": ["rules"],
                                            "properties": {"rules": {"required": ["inbound"]}}}}}},
            "responses": {"204": {"description": "ok"}}}}}, components={"schemas": {"Firewall": {
                "type": "object", "properties": {"label": {"type": "string"}, "rules": {
                    "type": "object", "properties": {"inbound": {"type": "string"}}}}}}})},  # fmt: skip
        warnings=[],
        modules=["firewall_rules.py"],
        probe="from acme.types import FirewallRules\nclient.create(rules=FirewallRules(inbound='tcp'))\n"
        "print(json.dumps(SENT))",
        answers={"/fw": None},
        printed=[{"rules": {"inbound": "tcp"}}],
        vorn_strict='request-property-name-collision: POST /fw body property "rules" collides with another request '
        "property",
    ),
}

PROBE = """
import json
import sys

import httpx

sys.path.insert(0, sys.argv[1])
from acme import AcmeApi

ANSWERS = json.loads(sys.argv[2])
SENT = []


def respond(request):
    if request.content:
        SENT.append(json.loads(request.content))
    answer = ANSWERS[request.url.path]
    return httpx.Response(204) if answer is None else httpx.Response(200, json=answer)


client = AcmeApi(base_url="https://a.example", httpx_client=httpx.Client(transport=httpx.MockTransport(respond)))
"""


def write_files(case: Case, folder: pathlib.Path) -> pathlib.Path:
    for name, document in case.files.items():
        (folder / name).write_text(json.dumps(document), encoding="utf-8")
    return folder / next(iter(case.files))


def tree(output: pathlib.Path) -> typing.Dict[str, bytes]:
    return {str(path.relative_to(output)): path.read_bytes() for path in sorted(output.rglob("*"))
            if path.is_file() and ".vorn" not in path.parts}  # fmt: skip


@pytest.mark.parametrize("name", sorted(CASES))
def test_valid_document_generates_a_working_sdk(name: str, tmp_path: pathlib.Path) -> None:
    case = CASES[name]
    spec = write_files(case, tmp_path)
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert [line for line in result.stderr.splitlines() if "warning" in line] == case.warnings
    types = output / "src" / "acme" / "types"
    assert [module for module in case.modules if not (types / module).is_file()] == []
    assert sdk_soundness.findings(output, spec) == []
    done = subprocess.run([sys.executable, "-c", PROBE + case.probe, str(output / "src"), json.dumps(case.answers)],
                          capture_output=True, text=True, timeout=120)  # fmt: skip
    assert done.returncode == 0, done.stderr
    assert json.loads(done.stdout) == case.printed

    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    if case.vorn_strict == "same":
        assert strict.returncode == 0, strict.stderr
        assert tree(tmp_path / "strict") == tree(output)
    else:
        assert strict.returncode == 1 and case.vorn_strict in strict.stderr, strict.stderr


@pytest.mark.parametrize("python", driven_sdk.INSTALLED_PYTHONS)
def test_inline_type_named_apart_carries_payloads_through_a_server(python: pathlib.Path, tmp_path: pathlib.Path) -> None:
    (tmp_path / "api.json").write_text(json.dumps(USER_CLIENT_DOCUMENT), encoding="utf-8")
    sdk = tmp_path / "out"
    assert generated_sdk.generate(tmp_path / "api.json", sdk).returncode == 0
    answer = {"name": "m", "client": {"nps": 2.5, "corporate": {"name": "acme"}}}
    calls = ["client.user.get_me()",
             "client.user.create_user(name='n', client=UserClient2(corporate=UserClient2Corporate(name='c')))"]  # fmt: skip
    results, received = driven_sdk.sync_and_async(sdk, python, "AcmeApi", calls, [respond(200, answer)] * 2)
    shown = {"User": {"name": "m", "client": {"UserClient2": {"nps": 2.5, "corporate": {
        "UserClient2Corporate": {"name": "acme"}}}}}}  # fmt: skip
    assert results == [shown] * 4
    sent = {"name": "n", "client": {"corporate": {"name": "c"}}}
    assert [json.loads(request.body) for request in received[1::2]] == [sent] * 2
