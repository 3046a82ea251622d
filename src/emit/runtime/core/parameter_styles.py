

import datetime as dt
import json
import typing
import urllib.parse

from .jsonable_encoder import jsonable_encoder
from .query_encoder import DelimitedText

# The delimiter each query style puts between the items of an array, or the names and values of an object, sent
# as one field.
_DELIMITERS = {"form": ",", "spaceDelimited": " ", "pipeDelimited": "|"}


def _text(value: typing.Any) -> str:
    # One item's text: booleans as JSON spells them, nested arrays and objects as their JSON text (no style says
    # how to write them), None as nothing.
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (dict, list)):
        return json.dumps(value, separators=(",", ":"))
    return str(value)


def _field(value: typing.Any) -> typing.Any:
    # A field's value: a scalar as its text, an array or object left for the query or form encoder to write.
    if isinstance(value, (dict, list)):
        return value
    return _text(value)


def _members(value: typing.Dict[typing.Any, typing.Any]) -> typing.List[typing.Tuple[str, typing.Any]]:
    # An object's members in order; a member holding None is not sent, as an undefined value is not.
    return [(str(key), item) for key, item in value.items() if item is not None]


def encode_styled_fields(
    name: str, value: typing.Any, *, style: str = "form", explode: bool = True, omit: typing.Any = None
) -> typing.Dict[str, typing.Any]:
    """The query or form fields of one value in a style: form with explode spreads an object's members into fields
    of their own and repeats an array's field; form without explode, spaceDelimited and pipeDelimited send one
    field with the items (or names and values) joined by ",", " " or "|" (in a query, a delimiter inside an item
    percent-encoded and those between items as written); deepObject sends "name[member]" fields. None and an omitted value send no field."""
    if value is None or (omit is not None and value is omit):
        return {}
    value = jsonable_encoder(value)
    delimiter = _DELIMITERS.get(style, ",")
    if isinstance(value, dict):
        members = _members(value)
        if style == "deepObject":
            return {f"{name}[{key}]": _field(item) for key, item in members}
        if style == "form" and explode:
            return {key: _field(item) for key, item in members}
        return {name: DelimitedText(delimiter, [part for key, item in members for part in (key, _text(item))])}
    if isinstance(value, list):
        # A None item is undefined and left out, as the query encoder leaves it out of repeated fields.
        items = [item for item in value if item is not None]
        if explode or style == "deepObject":
            return {name: [_field(item) for item in items]}
        return {name: DelimitedText(delimiter, [_text(item) for item in items])}
    return {name: _field(value)}


def join_form_items(value: typing.Any) -> typing.Any:
    """A query array in the form style without explode: one field of its items joined by commas (booleans as JSON
    spells them, date-times in ISO 8601), the commas inside an item percent-encoded apart from those between items;
    a value that is no array as it is."""
    if not isinstance(value, (list, tuple, set, frozenset)):
        return value
    return DelimitedText(",", [_item_text(item) for item in value if item is not None])


def _item_text(item: typing.Any) -> str:
    if isinstance(item, dt.datetime):
        return item.isoformat()
    return _text(item)


def _quoted(value: typing.Any) -> str:
    return urllib.parse.quote(_text(value), safe="")


def encode_styled_path(value: typing.Any, *, style: str = "simple", explode: bool = False, name: str = "") -> str:
    """One path placeholder's text in a style, each name and value percent-encoded and the delimiters as written:
    simple `a,b` (an object `R,1,G,2`, or `R=1,G=2` with explode), label `.a,b` (`.a.b` with explode) and matrix
    `;name=a,b` (`;name=a;name=b`, an object `;R=1;G=2`, with explode)."""
    value = jsonable_encoder(value)
    key = _quoted(name)
    if isinstance(value, dict):
        members = [(_quoted(k), _quoted(v)) for k, v in _members(value)]
        if explode:
            pairs = [f"{k}={v}" if v or style != "matrix" else k for k, v in members]
            return _exploded(style, pairs, ";" if style == "matrix" else "")
        return _joined(style, key, [part for pair in members for part in pair])
    if isinstance(value, list):
        items = [_quoted(item) for item in value if item is not None]
        if explode:
            pairs = [f"{key}={item}" if item else key for item in items] if style == "matrix" else items
            return _exploded(style, pairs, ";" if style == "matrix" else "")
        return _joined(style, key, items)
    return _joined(style, key, [] if value is None else [_quoted(value)])


def _exploded(style: str, parts: typing.List[str], matrix_prefix: str) -> str:
    # Exploded parts: label ".a.b", matrix ";a;b", simple "a,b".
    if style == "label":
        return _not_a_dot_segment("." + ".".join(parts))
    if style == "matrix":
        return "".join(matrix_prefix + part for part in parts)
    return ",".join(parts)


def _joined(style: str, key: str, items: typing.List[str]) -> str:
    # Parts of one value: label ".a,b", matrix ";name=a,b" (";name" when empty), simple "a,b".
    text = ",".join(items)
    if style == "label":
        return _not_a_dot_segment("." + text)
    if style == "matrix":
        return f";{key}={text}" if text else f";{key}"
    return text


def _not_a_dot_segment(text: str) -> str:
    # A segment "." or ".." (a label of an empty or dot value) would be taken out of the path by URL resolution.
    return text.replace(".", "%2E") if text in (".", "..") else text


def encode_styled_header(value: typing.Any, *, explode: bool = False) -> str:
    """A header value in the simple style: an array's items joined by commas, an object's names and values
    `R,1,G,2` (or `R=1,G=2` with explode)."""
    value = jsonable_encoder(value)
    if isinstance(value, dict):
        members = _members(value)
        if explode:
            return ",".join(f"{key}={_text(item)}" for key, item in members)
        return ",".join(f"{key},{_text(item)}" for key, item in members)
    if isinstance(value, list):
        return ",".join(_text(item) for item in value if item is not None)
    return _text(value)
