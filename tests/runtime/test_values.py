"""Event-stream decoding, models under both pydantic versions, JSON encoding, path and query values, pagers."""

import dataclasses
import datetime as dt
import enum
import json
import typing
import uuid

import pydantic
import pytest
import typing_extensions

from .conftest import run


def _decode(lines: typing.List[str]) -> typing.List[typing.Tuple[str, str, str, typing.Optional[int]]]:
    from acme.core.http_sse._decoders import SSEDecoder

    decoder = SSEDecoder()
    events = [decoder.decode(line) for line in lines]
    return [(e.event, e.data, e.id, e.retry) for e in events if e is not None]


@pytest.mark.parametrize(
    "lines, expected",
    [
        (["data: a", "data:b", "data:  c", ""], [("message", "a\nb\n c", "", None)]),
        ([": comment", "event: tick", "data", "", ""], [("tick", "", "", None)]),
        (["id: 7", "data: x", "", "data: y", ""], [("message", "x", "7", None), ("message", "y", "7", None)]),
        (
            ["retry: 1500", "data: x", "", "retry: soon", "data: y", ""],
            [("message", "x", "", 1500), ("message", "y", "", 1500)],
        ),
        (["id: a\0b", "data: x", ""], [("message", "x", "", None)]),
        (["event: only", "", "data: z", ""], [("message", "z", "", None)]),
        (["unknown: 1", "data: x"], []),
    ],
)
def test_sse_decoder(lines: typing.List[str], expected: typing.List[typing.Any]) -> None:
    assert _decode(lines) == expected


def test_sse_lines_split_only_at_cr_lf() -> None:
    from acme.core.http_sse._decoders import LineSplitter

    splitter = LineSplitter()
    chunks = [
        "\ufeffdata: a\u2028b\r".encode(),
        b"\ndata: c\rdata: d\n",
        "é".encode()[:1],
        "é".encode()[1:] + b"\n",
        b"tail",
    ]
    lines = [line for chunk in chunks for line in splitter.feed(chunk)] + splitter.finish()
    assert lines == ["data: a\u2028b", "data: c", "data: d", "é"]


def test_models_by_wire_name_and_python_name() -> None:
    from acme.core.pydantic_utilities import parse_obj_as
    from acme.types.pet import Pet

    by_wire = parse_obj_as(Pet, {"id": 1, "name": "a", "createdAt": "2024-05-06T07:08:09Z", "color": "red"})
    by_name = Pet(id=1, name="a", created_at=dt.datetime(2024, 5, 6, 7, 8, 9, tzinfo=dt.timezone.utc))
    assert by_wire.created_at == by_name.created_at
    assert by_name.dict() == {
        "id": 1,
        "name": "a",
        "createdAt": dt.datetime(2024, 5, 6, 7, 8, 9, tzinfo=dt.timezone.utc),
    }
    assert Pet(id=1, name="a", tag=None).dict() == {"id": 1, "name": "a", "tag": None}  # set to None: sent as null
    assert '"createdAt": "2024-05-06T07:08:09Z"' in by_wire.json()
    assert by_wire.dict()["color"] == "red"  # extra fields kept
    with pytest.raises(pydantic.ValidationError):
        parse_obj_as(Pet, {"id": "x", "name": "a"})


def test_a_union_at_the_top_keeps_each_value_and_its_type() -> None:
    from acme.core.pydantic_utilities import parse_obj_as

    values = [1, True, 0, False, 1.5, "1", "true"]
    for type_ in (typing.Union[bool, int, float, str], typing.Union[str, float, int, bool]):
        parsed = parse_obj_as(typing.List[type_], values)  # type: ignore[valid-type]
        assert [(type(value), value) for value in parsed] == [(type(value), value) for value in values]
    # A value no member holds as it is goes to the first member that converts it; unions that differ only in member
    # order are equal, so each keeps a validator of its own.
    assert parse_obj_as(typing.Union[bool, int], "1") is True
    assert parse_obj_as(typing.Optional[typing.Dict[str, int]], None) is None
    assert parse_obj_as(typing.Dict[str, int], {"__root__": 1}) == {"__root__": 1}
    assert type(parse_obj_as(typing.Union[int, bool], "1")) is int


def _union_models() -> typing.Any:
    from acme.core.pydantic_utilities import UniversalBaseModel, update_forward_refs

    class Stamp(UniversalBaseModel):
        at: dt.datetime
        kids: typing.Optional[typing.List["Tree"]] = None

    class Count(UniversalBaseModel):
        at: int

    class Later(UniversalBaseModel):
        at: dt.datetime
        kids: typing.Optional[typing.List["Tree"]] = None
        note: typing.Optional[str] = None

    Tree = typing.Union[Stamp, Count, Later]
    for model in (Stamp, Later):
        update_forward_refs(model, Tree=Tree)
    return Stamp, Count, Tree


def test_a_union_reads_each_value_as_the_member_that_keeps_it() -> None:
    from acme.core.jsonable_encoder import jsonable_encoder
    from acme.core.pydantic_utilities import parse_obj_as

    Stamp, Count, Tree = _union_models()
    at = "2024-01-02T03:04:05Z"
    cases: typing.List[typing.Tuple[typing.Any, typing.Any]] = [
        (Tree, {"at": 0}),
        (Tree, {"at": at}),
        (typing.Union[typing.List[dt.datetime], typing.List[float]], [0, 2.5]),
        (typing.Union[typing.Dict[str, dt.datetime], typing.Dict[str, int]], {"a": 1}),
        (typing.List[Tree], [{"at": 0}, {"at": at, "kids": [{"at": 1}]}]),  # type: ignore[valid-type]
        (typing.Dict[str, Tree], {"k": {"at": 7}, "j": {"at": at}}),  # type: ignore[valid-type]
    ]
    for type_, payload in cases:
        assert jsonable_encoder(parse_obj_as(type_, payload)) == payload, payload
    # An instant written otherwise than its dump writes it is still the member's that reads instants.
    assert isinstance(parse_obj_as(Tree, {"at": "2024-01-02T05:04:05.5+02:00"}), Stamp)
    count = Count(at=3)
    assert parse_obj_as(Tree, count) is count


def test_a_deep_payload_through_unions_is_read_and_dumped_in_time() -> None:
    """Each member of a union reads the whole value beneath it, and no member keeps an instant written with a
    fraction and an offset as it was written: the nesting must not multiply the work."""
    import time

    from acme.core.jsonable_encoder import jsonable_encoder
    from acme.core.pydantic_utilities import IS_PYDANTIC_V2, parse_obj_as

    if IS_PYDANTIC_V2:
        pytest.skip("pydantic 2 chooses among the members itself, trying each on the whole value beneath")
    Stamp, _, Tree = _union_models()
    at = "2024-01-02T05:04:05.5+02:00"
    payload: typing.Dict[str, typing.Any] = {"at": at}
    for _ in range(24):
        payload = {"at": at, "kids": [payload, {"at": 1}]}
    start = time.monotonic()
    parsed = parse_obj_as(Tree, payload)
    dumped = jsonable_encoder(parsed)
    assert time.monotonic() - start < 5
    assert isinstance(parsed, Stamp) and dumped["kids"][1] == {"at": 1}


def test_discriminated_union_and_sse_objects() -> None:
    from acme.core.http_sse._models import ServerSentEvent
    from acme.core.pydantic_utilities import parse_obj_as, parse_sse_obj
    from acme.types.event import Event, EventDone, EventMessage

    assert isinstance(parse_obj_as(Event, {"type": "done"}), EventDone)
    assert parse_sse_obj(ServerSentEvent(event="message", data='{"text": "hi"}'), Event) == EventMessage(text="hi")
    assert EventMessage(text="x").dict() == {"type": "message", "text": "x"}  # the discriminator is always sent
    assert parse_sse_obj(ServerSentEvent(data="plain text"), str) == "plain text"
    assert parse_sse_obj(ServerSentEvent(data="plain text"), typing.Any) == "plain text"  # type: ignore[arg-type]
    assert parse_sse_obj(ServerSentEvent(data='{"a": 1}'), typing.Any) == {"a": 1}  # type: ignore[arg-type]
    with pytest.raises(ValueError):
        parse_sse_obj(ServerSentEvent(data="{broken"), Event)
    # JSON that Python cannot hold reads as no JSON at all.
    for unreadable in ["[" * 100_000 + "]" * 100_000, '{"n": ' + "1" * 5000 + "}"]:
        with pytest.raises(json.JSONDecodeError):
            parse_sse_obj(ServerSentEvent(data=unreadable), Event)
        assert parse_sse_obj(ServerSentEvent(data=unreadable), typing.Any) == unreadable  # type: ignore[arg-type]


def test_forward_references_and_validators() -> None:
    from acme.core.pydantic_utilities import (
        UniversalBaseModel,
        universal_field_validator,
        universal_root_validator,
        update_forward_refs,
    )

    class Node(UniversalBaseModel):
        name: str
        children: typing.List["Node"] = []

        @universal_field_validator("name", pre=True)
        def strip_name(cls, value: typing.Any) -> typing.Any:
            return value.strip() if isinstance(value, str) else value

        @universal_root_validator(pre=True)
        def default_children(cls, values: typing.Any) -> typing.Any:
            return {**values, "children": values.get("children") or []}

    update_forward_refs(Node)
    node = (
        Node.parse_obj({"name": " root ", "children": [{"name": "leaf", "children": None}]})
        if not hasattr(Node, "model_validate")
        else Node.model_validate({"name": " root ", "children": [{"name": "leaf", "children": None}]})
    )
    assert node.name == "root" and node.children[0].name == "leaf"
    constructed = Node.construct(name="n")
    assert constructed.name == "n"


def test_rfc2822_and_datetime_serialization() -> None:
    from acme.core.datetime_utils import Rfc2822DateTime, parse_rfc2822_datetime, serialize_datetime
    from acme.core.pydantic_utilities import UniversalBaseModel, parse_obj_as

    class Stamp(UniversalBaseModel):
        at: Rfc2822DateTime

    expected = dt.datetime(1994, 11, 15, 8, 12, 31, tzinfo=dt.timezone.utc)
    assert parse_rfc2822_datetime("Tue, 15 Nov 1994 08:12:31 GMT") == expected
    assert parse_obj_as(Stamp, {"at": "Tue, 15 Nov 1994 08:12:31 GMT"}).at == expected
    assert parse_obj_as(Stamp, {"at": "1994-11-15T08:12:31Z"}).at == expected
    with pytest.raises(ValueError):
        parse_rfc2822_datetime("not a date")
    assert serialize_datetime(expected) == "1994-11-15T08:12:31Z"
    plus_two = dt.datetime(2024, 1, 1, 12, tzinfo=dt.timezone(dt.timedelta(hours=2)))
    assert serialize_datetime(plus_two) == "2024-01-01T12:00:00+02:00"
    assert serialize_datetime(dt.datetime(2024, 1, 1, 12))[19:] != ""  # a naive time gets the local offset


def test_jsonable_encoder_and_path_values() -> None:
    from acme.core.jsonable_encoder import encode_path_param, jsonable_encoder
    from acme.types.pet import Pet

    class Color(enum.Enum):
        RED = "red"

    @dataclasses.dataclass
    class Point:
        x: int

    value = {
        "pet": Pet(id=1, name="a"),
        "when": dt.date(2024, 2, 3),
        "set": {3},
        "tuple": (1, Color.RED),
        "bytes": b"\x00\xff",
        "text": "naïve ✓".encode(),
        "uuid": uuid.UUID(int=1),
        "point": Point(2),
        "span": dt.timedelta(seconds=90),
    }
    assert jsonable_encoder(value) == {
        "pet": {"id": 1, "name": "a"},
        "when": "2024-02-03",
        "set": [3],
        "tuple": [1, "red"],
        "bytes": "AP8=",  # no UTF-8
        "text": "naïve ✓",
        "uuid": "00000000-0000-0000-0000-000000000001",
        "point": {"x": 2},
        "span": 90.0,
    }
    with pytest.raises(ValueError):
        jsonable_encoder(object())
    from acme.core.pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel, UniversalRootModel, parse_obj_as

    class Boxed(UniversalBaseModel):
        root: str = pydantic.Field(alias="__root__")

    if IS_PYDANTIC_V2:

        class Names(UniversalRootModel):
            root: typing.List[str]

    else:

        class Names(UniversalRootModel):  # type: ignore[no-redef]
            __root__: typing.List[str]

    assert jsonable_encoder(parse_obj_as(Boxed, {"__root__": "v"})) == {"__root__": "v"}  # a field, not a root
    assert jsonable_encoder(parse_obj_as(Names, ["a"])) == ["a"]
    # A list's commas as written, a comma inside an item encoded: ["a,b"] is not ["a", "b"].
    assert [encode_path_param(v) for v in [True, 3, Color.RED, dt.date(2024, 1, 2), ["a", "b/c"], ["a,b"], "."]] == [
        "true", "3", "red", "2024-01-02", "a,b%2Fc", "a%2Cb", "%2E",
    ]  # fmt: skip


def test_annotation_metadata_renames_keys_both_ways() -> None:
    from acme.core.serialization import FieldMetadata, convert_and_respect_annotation_metadata
    from acme.types.pet import Pet

    class Owner(typing_extensions.TypedDict):
        full_name: typing_extensions.Annotated[str, FieldMetadata(alias="fullName")]
        pets: typing.List[Pet]

    written = convert_and_respect_annotation_metadata(
        object_={"full_name": "Ann", "pets": [{"id": 1, "name": "a", "created_at": "t"}], "other": 1},
        annotation=typing.Optional[Owner],
        direction="write",
    )
    assert written == {"fullName": "Ann", "pets": [{"id": 1, "name": "a", "createdAt": "t"}], "other": 1}
    read = convert_and_respect_annotation_metadata(object_=written, annotation=Owner, direction="read")
    assert read == {"full_name": "Ann", "pets": [{"id": 1, "name": "a", "created_at": "t"}], "other": 1}
    pet = Pet(id=1, name="a")
    assert convert_and_respect_annotation_metadata(object_=pet, annotation=Pet, direction="write") is pet


def test_query_encoding_and_file_helpers() -> None:
    from acme.core.file import convert_file_dict_to_httpx_tuples, with_content_type
    from acme.core.query_encoder import encode_query
    from acme.core.remove_none_from_dict import remove_none_from_dict

    assert encode_query({"a": {"b": [{"c": 1}, {"c": 2}], "d": None}, "e": [1, 2]}) == [
        ("a[b][c]", 1), ("a[b][c]", 2), ("e", 1), ("e", 2),
    ]  # fmt: skip
    assert encode_query(None) is None
    assert remove_none_from_dict({"a": None, "b": 0}) == {"b": 0}
    assert convert_file_dict_to_httpx_tuples({"f": [b"1", b"2"], "g": b"3"}) == [("f", b"1"), ("f", b"2"), ("g", b"3")]
    assert with_content_type(file=("n", b"x"), default_content_type="a/b") == ("n", b"x", "a/b")
    assert with_content_type(file=("n", b"x", "c/d"), default_content_type="a/b") == ("n", b"x", "c/d")
    assert with_content_type(file=("n", b"x", None, {"h": "v"}), default_content_type="a/b") == (
        "n",
        b"x",
        "a/b",
        {"h": "v"},
    )
    assert with_content_type(file=[b"x"], default_content_type="a/b") == [("upload", b"x", "a/b")]



def test_a_field_of_a_declared_type_is_its_text_and_no_file() -> None:
    import datetime

    from acme.core.file import with_content_type

    def field(value: typing.Any, declared: str) -> typing.Any:
        return with_content_type(file=value, default_content_type=declared, field=True)

    assert field("a b", "text/plain") == (None, b"a b", "text/plain")
    assert field(datetime.date(2024, 1, 2), "text/plain, text/csv") == (None, b"2024-01-02", "text/plain")
    assert field("x", "application/json") == (None, b'"x"', "application/json")
    # A range names no type to send; a list is a part per item, None items none.
    assert field([1, None, False], "text/*") == [(None, b"1"), (None, b"false")]
    assert field([{"a": 1}, [2]], "text/plain") == [(None, b'{"a": 1}', "text/plain"), (None, b"[2]", "text/plain")]

def _pages(count: int) -> typing.Any:
    from acme.core.pagination import SyncPager

    def page(number: int) -> SyncPager[int, str]:
        return SyncPager(
            has_next=number < count,
            items=[number * 10, number * 10 + 1],
            get_next=(lambda: page(number + 1)) if number < count else None,
            response=f"page {number}",
        )

    return page(1)


def test_pagers() -> None:
    from acme.core.pagination import AsyncPager

    pager = _pages(3)
    assert list(pager) == [10, 11, 20, 21, 30, 31]
    assert [(page.response, list(page)) for page in pager.iter_pages()] == [
        ("page 1", [10, 11]), ("page 2", [20, 21]), ("page 3", [30, 31]),
    ]  # fmt: skip
    assert pager.next_page().response == "page 2"  # type: ignore[union-attr]
    assert _pages(1).next_page() is None

    async def last_page() -> AsyncPager[int, str]:
        return AsyncPager(has_next=False, items=None, get_next=None, response="end")

    first: AsyncPager[int, str] = AsyncPager(has_next=True, items=[1], get_next=last_page, response="start")

    async def walk() -> typing.Any:
        items = [item async for item in first]
        pages = [page.response async for page in first.iter_pages()]
        return items, pages, await (await last_page()).next_page()

    assert run(walk()) == ([1], ["start", "end"], None)


def test_logger_levels() -> None:
    from acme.core.logging import Logger, create_logger

    class Recorder:
        def __init__(self) -> None:
            self.seen: typing.List[str] = []

        def debug(self, message: str, **kwargs: typing.Any) -> None:
            self.seen.append("debug " + message)

        def info(self, message: str, **kwargs: typing.Any) -> None:
            self.seen.append("info " + message)

        def warn(self, message: str, **kwargs: typing.Any) -> None:
            self.seen.append("warn " + message)

        def error(self, message: str, **kwargs: typing.Any) -> None:
            self.seen.append("error " + message)

    recorder = Recorder()
    logger = create_logger({"level": "warn", "logger": recorder, "silent": False})
    for method in (logger.debug, logger.info, logger.warn, logger.error):
        method("m")
    assert recorder.seen == ["warn m", "error m"]
    assert create_logger(logger) is logger and create_logger(None).silent
    with pytest.raises(ValueError):
        Logger(level="loud")  # type: ignore[arg-type]


TWIN_MODULE = """
from __future__ import annotations

import typing

from acme.core.pydantic_utilities import UniversalBaseModel


class Pet(UniversalBaseModel):
    kind: typing.Literal["KIND"]


class Owner(UniversalBaseModel):
    pet: typing.Optional["Pet"] = None
"""


def test_models_of_two_packages_naming_a_type_alike_read_their_own() -> None:
    """typing keeps one `Optional["Pet"]` for every module that writes it, yet each Owner reads its own module's Pet
    (two SDKs in one process, or two sub-packages, name their types alike)."""
    import sys
    import types

    from acme.core.pydantic_utilities import parse_obj_as

    owners = {}
    for kind in ("cat", "dog"):
        module = types.ModuleType(f"acme_twin_{kind}")
        sys.modules[module.__name__] = module
        try:
            exec(compile(TWIN_MODULE.replace("KIND", kind), module.__name__, "exec"), vars(module))
        finally:
            del sys.modules[module.__name__]
        owners[kind] = module.Owner
    assert {kind: parse_obj_as(owner, {"pet": {"kind": kind}}).pet.kind for kind, owner in owners.items()} == {
        "cat": "cat",
        "dog": "dog",
    }



@pytest.mark.parametrize("mode", ["allow", "ignore", "forbid"])
def test_a_python_name_on_the_wire_is_an_undeclared_key(mode: str) -> None:
    # Read from the wire, a key that is a field's Python name fills no field: it is kept, dropped or refused as the
    # model treats any undeclared key, in a nested model too. Built by Python name, the field is filled.
    from acme.core.pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel, parse_obj_as

    class Desk(UniversalBaseModel):
        desk_number: typing_extensions.Annotated[typing.Optional[int], pydantic.Field(alias="deskNumber")] = None

        if IS_PYDANTIC_V2:
            model_config = pydantic.ConfigDict(extra=mode)
        else:

            class Config:
                extra = getattr(pydantic.Extra, mode)

    # Alone, and beside the field's wire name (where pydantic 1 kept it over the field's value).
    payloads = [{"desk_number": 1}, {"deskNumber": 2, "desk_number": None}]
    if mode == "forbid":
        for payload in payloads:
            with pytest.raises(pydantic.ValidationError, match="desk_number"):
                parse_obj_as(typing.List[Desk], [payload])
    else:
        read = parse_obj_as(typing.Dict[str, typing.List[Desk]], {"k": payloads})["k"]
        assert [desk.desk_number for desk in read] == [None, 2]
        assert [desk.dict() for desk in read] == (payloads if mode == "allow" else [{}, {"deskNumber": 2}])
        # Left out of a dump as pydantic leaves out any other undeclared key.
        assert [read[0].dict(exclude={"desk_number"}), read[1].dict(exclude_none=True)] == [{}, {"deskNumber": 2}]
    assert Desk(desk_number=2).dict() == Desk.construct(desk_number=2).dict() == {"deskNumber": 2}


@pytest.mark.parametrize(
    ("declared", "file", "sent"),
    [
        ("image/png, image/jpeg", b"x", ("upload", b"x", "image/png")),
        ("image/*, application/pdf", ("a.pdf", b"x"), ("a.pdf", b"x", "application/pdf")),
        ("image/*", b"x", b"x"),
        ("image/*", ("a.png", b"x"), ("a.png", b"x")),
        ("image/png, image/jpeg", ("a.jpg", b"x", "image/jpeg"), ("a.jpg", b"x", "image/jpeg")),
        ("text/plain", 3, (None, b"3", "text/plain")),
        ("text/plain", 0.5, (None, b"0.5", "text/plain")),
        ("text/plain", False, (None, b"false", "text/plain")),
        ("*/*", True, (None, b"true")),
        ("text/plain", [1, True], [(None, b"1", "text/plain"), (None, b"true", "text/plain")]),
    ],
)  # fmt: skip
def test_a_part_carries_one_concrete_media_type(declared: str, file: typing.Any, sent: typing.Any) -> None:
    from acme.core.file import with_content_type

    assert with_content_type(file=file, default_content_type=declared) == sent
