

import collections.abc
import functools
import typing

import pydantic
import typing_extensions


class FieldMetadata:
    """Annotation metadata of a field whose name on the wire (`alias`) differs from its Python name.

    class MyDict(typing_extensions.TypedDict):
        field: typing_extensions.Annotated[str, FieldMetadata(alias="field_name")]
    """

    alias: str

    def __init__(self, *, alias: str) -> None:
        self.alias = alias

    def __repr__(self) -> str:
        return f"FieldMetadata(alias={self.alias!r})"


def convert_and_respect_annotation_metadata(
    *,
    object_: typing.Any,
    annotation: typing.Any,
    inner_type: typing.Optional[typing.Any] = None,
    direction: typing.Literal["read", "write"],
) -> typing.Any:
    """The value with the keys of its mappings renamed as the annotation's fields say: Python names to wire names
    when writing, wire names to Python names when reading. Models, other values and unknown keys pass unchanged;
    the value is never modified in place."""
    if object_ is None:
        return None
    if inner_type is None:
        inner_type = annotation
    clean_type = _remove_annotations(inner_type)
    if isinstance(object_, pydantic.BaseModel):
        # A model serialises through its own field aliases.
        return object_
    origin = typing_extensions.get_origin(clean_type)
    args = typing_extensions.get_args(clean_type)

    if _is_record_type(clean_type):
        if isinstance(object_, collections.abc.Mapping):
            return _convert_mapping(object_, clean_type, direction)
        return object_

    if origin is typing.Union:
        return _convert_union(object_, args, direction)

    if origin in (list, collections.abc.Sequence, set, collections.abc.Set, frozenset) and args:
        if isinstance(object_, (list, tuple)):
            items = [
                convert_and_respect_annotation_metadata(object_=item, annotation=args[0], direction=direction)
                for item in object_
            ]
            return tuple(items) if isinstance(object_, tuple) else items
        return object_

    if origin in (dict, collections.abc.Mapping) and len(args) == 2:
        if isinstance(object_, collections.abc.Mapping):
            return {
                key: convert_and_respect_annotation_metadata(object_=value, annotation=args[1], direction=direction)
                for key, value in object_.items()
            }
        return object_

    return object_


def _remove_annotations(type_: typing.Any) -> typing.Any:
    while typing_extensions.get_origin(type_) is typing_extensions.Annotated:
        type_ = typing_extensions.get_args(type_)[0]
    return type_


def _is_record_type(type_: typing.Any) -> bool:
    if typing_extensions.is_typeddict(type_):
        return True
    return isinstance(type_, type) and issubclass(type_, pydantic.BaseModel)


def _convert_union(
    object_: typing.Any, members: typing.Tuple[typing.Any, ...], direction: typing.Literal["read", "write"]
) -> typing.Any:
    if isinstance(object_, collections.abc.Mapping):
        # The record that knows the most keys of the object is the one it was written as.
        best: typing.Any = None
        best_known = -1
        for member in members:
            clean = _remove_annotations(member)
            if _is_record_type(clean):
                names = _field_keys(clean, direction)
                known = sum(1 for key in object_.keys() if key in names)
                if known > best_known:
                    best, best_known = clean, known
        return _convert_mapping(object_, best, direction) if best is not None else object_
    if isinstance(object_, (list, tuple)):
        for member in members:
            clean = _remove_annotations(member)
            if typing_extensions.get_origin(clean) in (list, collections.abc.Sequence, set, collections.abc.Set):
                return convert_and_respect_annotation_metadata(object_=object_, annotation=clean, direction=direction)
    return object_


@functools.lru_cache(maxsize=None)
def _fields_of(type_: typing.Any) -> typing.Tuple[typing.Tuple[str, str, typing.Any], ...]:
    """(Python name, wire name, annotation) of each field of a TypedDict or model."""
    try:
        hints = typing_extensions.get_type_hints(type_, include_extras=True)
    except Exception:
        hints = dict(getattr(type_, "__annotations__", {}))
    fields = []
    for name, hint in hints.items():
        if typing_extensions.get_origin(hint) is typing.ClassVar:
            continue
        fields.append((name, _alias_of(type_, name, hint), hint))
    return tuple(fields)


def _alias_of(type_: typing.Any, name: str, hint: typing.Any) -> str:
    for metadata in typing_extensions.get_args(hint)[1:] if _is_annotated(hint) else ():
        if isinstance(metadata, FieldMetadata):
            return metadata.alias
    model_fields = getattr(type_, "model_fields", None)
    if isinstance(model_fields, dict) and name in model_fields:
        alias = getattr(model_fields[name], "alias", None)
        if isinstance(alias, str):
            return alias
    v1_fields = getattr(type_, "__fields__", None)
    if model_fields is None and isinstance(v1_fields, dict) and name in v1_fields:
        alias = getattr(v1_fields[name], "alias", None)
        if isinstance(alias, str):
            return alias
    return name


def _is_annotated(hint: typing.Any) -> bool:
    return typing_extensions.get_origin(hint) is typing_extensions.Annotated


def _field_keys(type_: typing.Any, direction: str) -> typing.Set[str]:
    return {name if direction == "write" else alias for name, alias, _ in _fields_of(type_)}


def _convert_mapping(
    object_: typing.Mapping[typing.Any, typing.Any], type_: typing.Any, direction: typing.Literal["read", "write"]
) -> typing.Dict[typing.Any, typing.Any]:
    fields = _fields_of(type_)
    if direction == "write":
        by_key = {name: (alias, hint) for name, alias, hint in fields}
    else:
        by_key = {alias: (name, hint) for name, alias, hint in fields}
    converted: typing.Dict[typing.Any, typing.Any] = {}
    for key, value in object_.items():
        target = by_key.get(key) if isinstance(key, str) else None
        if target is None:
            converted[key] = value
            continue
        new_key, hint = target
        converted[new_key] = convert_and_respect_annotation_metadata(
            object_=value, annotation=hint, direction=direction
        )
    return converted
