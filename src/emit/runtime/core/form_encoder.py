

import typing

from .jsonable_encoder import jsonable_encoder


def _deep_object_fields(key: str, value: typing.Any) -> typing.List[typing.Tuple[str, typing.Any]]:
    if value is None:
        return []
    if isinstance(value, dict):
        fields: typing.List[typing.Tuple[str, typing.Any]] = []
        for name, item in value.items():
            fields.extend(_deep_object_fields(f"{key}[{name}]", item))
        return fields
    if isinstance(value, (list, tuple)):
        # Indices keep the fields of each object of an array together and the items in their order.
        fields = []
        for index, item in enumerate(value):
            fields.extend(_deep_object_fields(f"{key}[{index}]", item))
        return fields
    if isinstance(value, bool):
        return [(key, "true" if value else "false")]
    return [(key, value)]


def encode_deep_object(key: str, value: typing.Any, omit: typing.Any = None) -> typing.Dict[str, typing.Any]:
    """The form fields of one property sent in the deepObject style: an object's members as "key[name]", an
    array's items as "key[0]", nested to any depth; a scalar as the one field "key". None, an omitted value and an
    empty object or array send no field."""
    if value is None or (omit is not None and value is omit):
        return {}
    return dict(_deep_object_fields(key, jsonable_encoder(value)))
