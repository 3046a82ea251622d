"""The values of parameters and form fields in each style, against the table of style examples of the OpenAPI
texts (a parameter `color`: the string "blue", the array blue/black/brown, the object R 100, G 200, B 150)."""

import datetime as dt
import enum
import urllib.parse

import pydantic
import pytest

STRING = "blue"
ARRAY = ["blue", "black", "brown"]
OBJECT = {"R": 100, "G": 200, "B": 150}


# style, explode, value, the query string the table gives (without its "?")
QUERY_TABLE = [
    ("form", False, STRING, "color=blue"),
    ("form", False, ARRAY, "color=blue,black,brown"),
    ("form", False, OBJECT, "color=R,100,G,200,B,150"),
    ("form", True, STRING, "color=blue"),
    ("form", True, ARRAY, "color=blue&color=black&color=brown"),
    ("form", True, OBJECT, "R=100&G=200&B=150"),
    ("spaceDelimited", False, ARRAY, "color=blue%20black%20brown"),
    ("spaceDelimited", False, OBJECT, "color=R%20100%20G%20200%20B%20150"),
    ("pipeDelimited", False, ARRAY, "color=blue%7Cblack%7Cbrown"),
    ("pipeDelimited", False, OBJECT, "color=R%7C100%7CG%7C200%7CB%7C150"),
    ("deepObject", True, OBJECT, "color%5BR%5D=100&color%5BG%5D=200&color%5BB%5D=150"),
    ("form", False, "", "color="),
    ("form", True, "", "color="),
]


@pytest.mark.parametrize("style,explode,value,table", QUERY_TABLE)
def test_query_styles_give_the_table_fields(style: str, explode: bool, value: object, table: str) -> None:
    from acme.core.parameter_styles import encode_styled_fields
    from acme.core.query_encoder import encode_query

    pairs = encode_query(encode_styled_fields("color", value, style=style, explode=explode))
    assert [(key, str(item)) for key, item in pairs] == urllib.parse.parse_qsl(table, keep_blank_values=True)


# style, explode, value, the placeholder's text (the table of the later text, which follows URI templates for
# label without explode: ".blue,black,brown")
PATH_TABLE = [
    ("matrix", False, None, ";color"),
    ("matrix", False, STRING, ";color=blue"),
    ("matrix", False, ARRAY, ";color=blue,black,brown"),
    ("matrix", False, OBJECT, ";color=R,100,G,200,B,150"),
    ("matrix", True, None, ";color"),
    ("matrix", True, STRING, ";color=blue"),
    ("matrix", True, ARRAY, ";color=blue;color=black;color=brown"),
    ("matrix", True, OBJECT, ";R=100;G=200;B=150"),
    ("label", False, STRING, ".blue"),
    ("label", False, ARRAY, ".blue,black,brown"),
    ("label", False, OBJECT, ".R,100,G,200,B,150"),
    ("label", True, STRING, ".blue"),
    ("label", True, ARRAY, ".blue.black.brown"),
    ("label", True, OBJECT, ".R=100.G=200.B=150"),
    ("simple", False, "", ""),
    ("simple", False, STRING, "blue"),
    ("simple", False, ARRAY, "blue,black,brown"),
    ("simple", False, OBJECT, "R,100,G,200,B,150"),
    ("simple", True, STRING, "blue"),
    ("simple", True, ARRAY, "blue,black,brown"),
    ("simple", True, OBJECT, "R=100,G=200,B=150"),
]


@pytest.mark.parametrize("style,explode,value,table", PATH_TABLE)
def test_path_styles_give_the_table_text(style: str, explode: bool, value: object, table: str) -> None:
    from acme.core.parameter_styles import encode_styled_path

    assert encode_styled_path(value, style=style, explode=explode, name="color") == table


@pytest.mark.parametrize("explode,value,table", [row[1:] for row in PATH_TABLE if row[0] == "simple" and row[2]])
def test_headers_take_the_simple_style(explode: bool, value: object, table: str) -> None:
    from acme.core.parameter_styles import encode_styled_header

    assert encode_styled_header(value, explode=explode) == table


class Shade(str, enum.Enum):
    DARK = "dark"


def test_values_are_written_as_json_writes_them_and_delimiters_in_values_are_encoded() -> None:
    """Booleans, dates and enums as their JSON text; a model by its wire names; a name or value holding a path
    delimiter percent-encoded so it cannot split the segment; a dot segment never made."""
    from acme.core.parameter_styles import encode_styled_fields, encode_styled_header, encode_styled_path

    class Window(pydantic.BaseModel):
        since: dt.date
        all_day: bool = pydantic.Field(alias="allDay")

    window = Window(since=dt.date(2024, 1, 2), allDay=True)
    assert encode_styled_fields("w", window, style="form", explode=True) == {"since": "2024-01-02", "allDay": "true"}
    assert encode_styled_fields("w", window, style="form", explode=False) == {"w": "since,2024-01-02,allDay,true"}
    assert encode_styled_header([True, Shade.DARK]) == "true,dark"
    assert encode_styled_path({"a,b": "c/d;e"}, style="matrix", explode=True) == ";a%2Cb=c%2Fd%3Be"
    assert encode_styled_path(["x y", "é"], style="label") == ".x%20y,%C3%A9"
    assert encode_styled_path("", style="label") == "%2E"
    assert encode_styled_path(".", style="label") == "%2E%2E"


def test_none_members_and_omitted_values_send_nothing() -> None:
    from acme.core.parameter_styles import encode_styled_fields

    omit = object()
    assert encode_styled_fields("f", None) == {}
    assert encode_styled_fields("f", omit, omit=omit) == {}
    assert encode_styled_fields("f", {"a": None, "b": 1}, style="form", explode=False) == {"f": "b,1"}
    assert encode_styled_fields("f", [], style="pipeDelimited", explode=False) == {"f": ""}


# The fields of each parameter in turn, and the query string they give once merged: a key that two give is repeated.
MERGE_TABLE = [
    ([{"Value": "d"}, {"Value": "v"}], "Value=d&Value=v"),
    ([{"Value": "d"}, {"Value": None}], "Value=d"),
    ([{"Value": None}, {"Value": "v"}, {"Size": 2}], "Value=v&Size=2"),
    ([{"Tag": ["a", "b"]}, {"Tag": "c"}, {"Tag": ["d"]}], "Tag=a&Tag=b&Tag=c&Tag=d"),
    ([{"Name": {"first": "x"}}, {"Name": "y"}], "Name%5Bfirst%5D=x&Name=y"),
    ([{"A": 1}, {"B": 2}], "A=1&B=2"),
    ([{}, {"A": None}], ""),
]


@pytest.mark.parametrize(("groups", "expected"), MERGE_TABLE)
def test_merged_fields_keep_every_value(groups: list, expected: str) -> None:
    from acme.core.query_encoder import encode_query
    from acme.core.merged_fields import merge_fields

    assert urllib.parse.urlencode(encode_query(merge_fields(*groups)) or []) == expected


def test_merged_form_fields_leave_omitted_values_out() -> None:
    from acme.core.merged_fields import merge_fields

    omit = object()
    assert merge_fields({"city": omit}, {"city": "Bergen", "zip": omit}, omit=omit) == {"city": "Bergen"}
    assert merge_fields({"city": "Oslo"}, {"city": omit}, omit=omit) == {"city": "Oslo"}
