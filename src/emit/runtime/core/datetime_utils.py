

import datetime as dt
import email.utils
import typing


def serialize_datetime(v: dt.datetime) -> str:
    """ISO 8601 text of a datetime: "Z" for UTC, the offset for other zones; a naive datetime is taken as local time
    and written with the local offset, so the text always names its zone."""
    if v.tzinfo is None or v.utcoffset() is None:
        v = v.astimezone()
    text = v.isoformat()
    if v.utcoffset() == dt.timedelta(0) and text.endswith("+00:00"):
        return text[: -len("+00:00")] + "Z"
    return text


def parse_rfc2822_datetime(value: str) -> dt.datetime:
    """A datetime from RFC 2822 text such as "Tue, 15 Nov 1994 08:12:31 GMT"; ValueError when it is not one."""
    try:
        return email.utils.parsedate_to_datetime(value)
    except (TypeError, ValueError, IndexError) as e:
        raise ValueError(f"Invalid RFC 2822 date: {value!r}") from e


class Rfc2822DateTime(dt.datetime):
    """A datetime field that also accepts RFC 2822 text, under pydantic 1 and 2."""

    @classmethod
    def _coerce(cls, value: typing.Any) -> typing.Any:
        if isinstance(value, str):
            try:
                return parse_rfc2822_datetime(value)
            except ValueError:
                return value
        return value

    @classmethod
    def __get_validators__(cls) -> typing.Iterator[typing.Callable[..., typing.Any]]:
        yield cls._validate_v1

    @classmethod
    def _validate_v1(cls, value: typing.Any) -> dt.datetime:
        value = cls._coerce(value)
        if isinstance(value, dt.datetime):
            return value
        if isinstance(value, (str, int, float)):
            import importlib

            # ISO 8601 text and timestamps, as pydantic 1 reads any datetime field.
            return typing.cast(dt.datetime, importlib.import_module("pydantic.datetime_parse").parse_datetime(value))
        raise ValueError(f"Invalid RFC 2822 date: {value!r}")

    @classmethod
    def __get_pydantic_core_schema__(cls, source: typing.Any, handler: typing.Any) -> typing.Any:
        from pydantic_core import core_schema

        return core_schema.no_info_before_validator_function(cls._coerce, handler(dt.datetime))
