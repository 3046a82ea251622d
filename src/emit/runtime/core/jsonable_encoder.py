

import base64
import dataclasses
import datetime as dt
import decimal
import enum
import typing
import urllib.parse
import uuid
from collections import deque
from pathlib import PurePath
from types import GeneratorType

import pydantic
from .datetime_utils import serialize_datetime
from .pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel

SetIntStr = typing.Set[typing.Union[int, str]]
DictIntStrAny = typing.Dict[typing.Union[int, str], typing.Any]


def jsonable_encoder(
    obj: typing.Any,
    custom_encoder: typing.Optional[typing.Dict[typing.Any, typing.Callable[[typing.Any], typing.Any]]] = None,
) -> typing.Any:
    """The value as data that json.dumps writes: models by wire name, datetimes as ISO 8601 text, bytes as base64,
    enums as their values, sets and tuples as lists. Raises ValueError for a value it cannot write."""
    custom_encoder = custom_encoder or {}
    if custom_encoder:
        if type(obj) in custom_encoder:
            return custom_encoder[type(obj)](obj)
        for encoder_type, encoder_instance in custom_encoder.items():
            if isinstance(obj, encoder_type):
                return encoder_instance(obj)
    if isinstance(obj, pydantic.BaseModel):
        if isinstance(obj, UniversalBaseModel):
            obj_dict: typing.Any = obj.dict()
        elif IS_PYDANTIC_V2:
            obj_dict = obj.model_dump(by_alias=True)  # type: ignore[attr-defined,unused-ignore]
        else:
            obj_dict = obj.dict(by_alias=True)
        # A pydantic 1 root model; a field whose wire name is "__root__" is no root.
        if not IS_PYDANTIC_V2 and getattr(type(obj), "__custom_root_type__", False):
            obj_dict = obj_dict["__root__"]
        return jsonable_encoder(obj_dict, custom_encoder=custom_encoder)
    if dataclasses.is_dataclass(obj) and not isinstance(obj, type):
        return jsonable_encoder(dataclasses.asdict(obj), custom_encoder=custom_encoder)
    if isinstance(obj, bytes):
        return base64.b64encode(obj).decode("utf-8")
    if isinstance(obj, enum.Enum):
        return jsonable_encoder(obj.value, custom_encoder=custom_encoder)
    if isinstance(obj, PurePath):
        return str(obj)
    if isinstance(obj, (str, int, float, type(None))):
        return obj
    if isinstance(obj, dt.datetime):
        return serialize_datetime(obj)
    if isinstance(obj, (dt.date, dt.time)):
        return obj.isoformat()
    if isinstance(obj, dt.timedelta):
        return obj.total_seconds()
    if isinstance(obj, decimal.Decimal):
        return int(obj) if obj == obj.to_integral_value() and obj.is_finite() else float(obj)
    if isinstance(obj, uuid.UUID):
        return str(obj)
    if isinstance(obj, dict):
        return {
            jsonable_encoder(key, custom_encoder=custom_encoder): jsonable_encoder(value, custom_encoder=custom_encoder)
            for key, value in obj.items()
        }
    if isinstance(obj, (list, set, frozenset, GeneratorType, tuple, deque)):
        return [jsonable_encoder(item, custom_encoder=custom_encoder) for item in obj]
    try:
        data = dict(obj)
    except Exception as e:
        errors: typing.List[Exception] = [e]
        try:
            data = vars(obj)
        except Exception as e:
            errors.append(e)
            raise ValueError(f"Cannot encode {type(obj).__name__} as JSON: {errors}") from e
    return jsonable_encoder(data, custom_encoder=custom_encoder)


def encode_path_param(obj: typing.Any) -> str:
    """The value as one path segment: its JSON text form (true/false, ISO dates, enum values, lists joined by
    commas), percent-encoded so that a slash, a question mark or a dot segment cannot change the path."""
    text = _path_text(jsonable_encoder(obj))
    quoted = urllib.parse.quote(text, safe="")
    if quoted in (".", ".."):
        return quoted.replace(".", "%2E")
    return quoted


def _path_text(value: typing.Any) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    if value is None:
        return ""
    if isinstance(value, list):
        return ",".join(_path_text(item) for item in value)
    if isinstance(value, dict):
        import json

        return json.dumps(value, separators=(",", ":"))
    return str(value)
