"""Hypothesis strategies for the drawable schemas of json_schemas.py, from hypothesis-jsonschema, without the ways
it has of giving up on a draw or of spending most of a document's time building strategies again.

- A text with a pattern and length bounds: hypothesis-jsonschema draws the pattern with random text around it and
  throws away what is too long or too short, which for most bounds is nearly every draw. Such a text is drawn here as
  a match of the whole pattern, then padded up to its least length where the pattern still matches.
- A parameter's text (`strategy(schema, sent_in="url")` or `"header"`): drawn only from characters that a URL, or a
  header in ASCII, carries as they are (printable ones), so that a draw is seldom one the check cannot send.
- An object's members: hypothesis-jsonschema builds the strategy of each member's schema again on every draw of the
  object, which for large nested schemas costs more than the draws. The strategies it builds are kept here, by the
  schema's canonical JSON, until `forget()` (a new document).
"""

import json
import re
import typing

from hypothesis import strategies as st
from hypothesis.internal import charmap as _charmap
from hypothesis_jsonschema import _from_schema as _library

Schema = typing.Any

_TEXT_FORMAT = "x-check-text-"  # the custom format that stands for a text drawn here


class Unbuildable(Exception):
    """hypothesis-jsonschema failed to build the strategy of a schema: the check's limit, named by the failure."""


def strategy(schema: Schema, sent_in: str = "body") -> st.SearchStrategy:
    """The strategy of a drawable schema, texts with both a pattern and length bounds drawn as above; its texts from
    the characters of `sent_in` (`body`, `url` or `header`)."""
    characters = _CHARACTERS[sent_in]
    try:
        return _built_once(_with_text_formats(schema, sent_in), alphabet=characters.alphabet, custom_formats=_TEXTS)
    except Exception as error:  # noqa: BLE001 - as hypothesis-jsonschema does: the error comes with the first draw
        failure, cause = Unbuildable(f"{type(error).__name__}: {str(error).partition(chr(10))[0][:200]}"), error

        def fail() -> typing.NoReturn:
            raise failure from cause

        return st.builds(fail)


def forget() -> None:
    """Lets go of the strategies built so far (those of another document)."""
    _BUILT.clear()
    _TEXT_NAMES.clear()
    for name in [name for name in _TEXTS if isinstance(name, str)]:
        del _TEXTS[name]


def _with_text_formats(schema: Schema, sent_in: str) -> Schema:
    if isinstance(schema, list):
        return [_with_text_formats(item, sent_in) for item in schema]
    if not isinstance(schema, dict):
        return schema
    out = {key: value if key in ("enum", "const") else (
        {name: _with_text_formats(item, sent_in) for name, item in value.items()}
        if key == "properties" and isinstance(value, dict) else _with_text_formats(value, sent_in))
        for key, value in schema.items()}  # fmt: skip
    pattern = out.get("pattern")
    bounded = isinstance(out.get("minLength"), int) or isinstance(out.get("maxLength"), int)
    if not isinstance(pattern, str) or not bounded or "format" in out or not _compiles(pattern):
        return out
    least, most = out.pop("minLength", 0), out.pop("maxLength", None)
    del out["pattern"]
    key = (pattern, least if isinstance(least, int) else 0, most if isinstance(most, int) else None, sent_in)
    if key not in _TEXT_NAMES:
        _TEXT_NAMES[key] = _TEXT_FORMAT + str(len(_TEXT_NAMES))
        _TEXTS[_TEXT_NAMES[key]] = _bounded_matches(*key)
    out["format"] = _TEXT_NAMES[key]
    return out


def _compiles(pattern: str) -> bool:
    try:
        re.compile(pattern)
    except (re.error, TypeError):
        return False
    return True


def _bounded_matches(pattern: str, least: int, most: typing.Optional[int], sent_in: str) -> st.SearchStrategy[str]:
    compiled = re.compile(pattern)
    padding_characters = _CHARACTERS[sent_in].padding

    @st.composite
    def text(draw: typing.Callable[[st.SearchStrategy], typing.Any]) -> str:
        drawn = draw(st.from_regex(compiled, fullmatch=True, alphabet=padding_characters))
        if len(drawn) < least:
            # A pattern is matched anywhere in a text: text after (or before) a match keeps it, unless the pattern is
            # anchored there.
            padding = draw(st.text(padding_characters, min_size=least - len(drawn), max_size=least - len(drawn)))
            drawn = next((padded for padded in (drawn + padding, padding + drawn) if compiled.search(padded)), drawn)
        return drawn

    return text().filter(lambda drawn: least <= len(drawn) <= (most if most is not None else len(drawn)))


# --- Strategies built once ----------------------------------------------------------------------------------------

_BUILD = getattr(_library, "__from_schema")

class _Characters(typing.NamedTuple):
    alphabet: typing.Any  # the library's own form of a character set
    padding: st.SearchStrategy[str]  # the same set, for the texts drawn here


def _characters(codec: str, printable: bool) -> _Characters:
    """Every character but NUL, or the printable ones (what `str.isprintable` takes: no control, format, private,
    unassigned or separator character but the space)."""
    if not printable:
        alphabet = _library.CharStrategy.from_args(allow_x00=False, codec=codec)
        return _Characters(alphabet, st.characters(codec=codec, exclude_characters="\x00"))
    categories = [name for name in _charmap.categories() if name not in _UNPRINTABLE]
    alphabet = _library.CharStrategy.from_characters_args(categories=categories, include_characters=" ", codec=codec)
    alphabet.allow_x00, alphabet.codec = False, codec
    return _Characters(alphabet, st.characters(categories=categories, include_characters=" ", codec=codec))


_UNPRINTABLE = ("Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp", "Zs")
# One character set per place a value is sent and one table of formats for every strategy, so that one built for a
# schema serves wherever that schema is met again (a component many operations return). The table is the library's
# own form of it, already checked (its token says so), and grows as patterns are met.
_CHARACTERS = {"body": _characters("utf-8", False), "url": _characters("utf-8", True), "header": _characters("ascii", True)}
_TEXTS: typing.Dict[typing.Any, typing.Any] = {getattr(_library, "_FORMATS_TOKEN"): None}
_TEXT_NAMES: typing.Dict[typing.Tuple[str, int, typing.Optional[int], str], str] = {}
_BUILT: typing.Dict[typing.Tuple[int, str], st.SearchStrategy] = {}


def _built_once(schema: Schema, *, alphabet: typing.Any, custom_formats: typing.Any) -> st.SearchStrategy:
    try:
        text = json.dumps(schema, sort_keys=True, allow_nan=False)
    except (TypeError, ValueError):
        return _BUILD(schema, alphabet=alphabet, custom_formats=custom_formats)
    ours = next((index for index, characters in enumerate(_CHARACTERS.values()) if characters.alphabet is alphabet), None)
    if ours is None or custom_formats is not _TEXTS:  # a strategy built outside this module
        return _BUILD(schema, alphabet=alphabet, custom_formats=custom_formats)
    if (ours, text) not in _BUILT:
        _BUILT[(ours, text)] = _BUILD(schema, alphabet=alphabet, custom_formats=custom_formats)
    return _BUILT[(ours, text)]


setattr(_library, "__from_schema", _built_once)
