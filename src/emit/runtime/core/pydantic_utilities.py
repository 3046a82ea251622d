


import collections.abc
import contextvars
import copy
import datetime as dt
import importlib
import json
import re
import sys
import typing

import pydantic
import typing_extensions
from .datetime_utils import serialize_datetime

if typing.TYPE_CHECKING:
    from .http_sse._models import ServerSentEvent

IS_PYDANTIC_V2 = pydantic.VERSION.startswith("2.")
# The parts of pydantic that only one of its versions has are reached through this untyped handle.
_pydantic: typing.Any = pydantic

Model = typing.TypeVar("Model", bound=pydantic.BaseModel)

_type_adapters: typing.Dict[typing.Any, typing.Any] = {}
_parsing_models: typing.Dict[typing.Any, typing.Any] = {}


def _forward_ref_names(type_: typing.Any, names: typing.Set[str]) -> typing.Set[str]:
    if isinstance(type_, typing.ForwardRef):
        names.add(type_.__forward_arg__)
    for arg in typing_extensions.get_args(type_):
        _forward_ref_names(arg, names)
    return names


def _generated_type(name: str) -> typing.Any:
    # The SDK's root types package, else a loaded types package of a sub-package.
    sdk = __package__.rpartition(".")[0] if __package__ else ""
    if not sdk:
        return None
    try:
        found = getattr(importlib.import_module(sdk + ".types"), name, None)
    except ImportError:
        found = None
    if found is not None:
        return found
    for module_name, module in list(sys.modules.items()):
        if module_name.startswith(sdk + ".") and module_name.endswith(".types") and module is not None:
            found = getattr(module, name, None)
            if found is not None:
                return found
    return None


def _with_forward_refs_resolved(type_: typing.Any) -> typing.Any:
    """`type_` with the generated types it names only as forward references (a union alias on a reference cycle
    imports its members for type checkers only) replaced by the types themselves; otherwise `type_` unchanged."""
    names = _forward_ref_names(type_, set())
    if not names:
        return type_
    # A name may stand for another union alias that names more types only as forward references: those are
    # given too, as far as the SDK defines them.
    namespace: typing.Dict[str, typing.Any] = {}
    pending = list(names)
    tried: typing.Set[str] = set()
    while pending:
        name = pending.pop()
        if name in tried:
            continue
        tried.add(name)
        found = _generated_type(name)
        if found is not None:
            namespace[name] = found
            pending.extend(_forward_ref_names(found, set()))
    holder = type("_Holder", (), {"__annotations__": {"value": type_}})
    try:
        return typing.get_type_hints(holder, globalns=namespace, include_extras=True)["value"]
    except Exception:
        return type_


def _cache_key(type_: typing.Any) -> typing.Any:
    # Unions that differ only in member order are equal, and so are `Literal[1]` and `Literal[True]`, yet none is
    # read alike: the key keeps the order of arguments and the type of each value.
    args = typing_extensions.get_args(type_)
    if not args:
        return (type(type_), type_)
    return (typing_extensions.get_origin(type_), tuple(_cache_key(arg) for arg in args))


def _cached(
    cache: typing.Dict[typing.Any, typing.Any], type_: typing.Any, build: typing.Callable[[], typing.Any]
) -> typing.Any:
    # Building a validator costs far more than validating with it; keep one per type.
    try:
        key = _cache_key(type_)
        found = cache.get(key)
    except TypeError:
        return build()
    if found is None:
        found = cache[key] = build()
    return found


def _type_adapter(type_: typing.Any) -> typing.Any:
    return _cached(_type_adapters, type_, lambda: _pydantic.TypeAdapter(_with_forward_refs_resolved(type_)))


def _parsing_model(type_: typing.Any) -> typing.Any:
    # On the models' own base, so that a union here is read as their fields read one: by default pydantic 1 gives a
    # value to the first member that converts it, so 1.5 read as `int` lost its fraction and "1" as `bool` became True.
    return _cached(
        _parsing_models,
        type_,
        lambda: _pydantic.create_model(
            "ParsingModel", __base__=UniversalRootModel, __root__=(_with_forward_refs_resolved(type_), ...)
        ),
    )


# Set while a payload read from the wire is validated: its models take each field by its wire name only.
_reading_wire: "contextvars.ContextVar[bool]" = contextvars.ContextVar("_reading_wire", default=False)


# `type_` is typed loosely: callers pass unions, literals and annotated types as well as classes, which a
# `Type[T]` parameter refuses under mypy; every generated call site casts the result to the type it passed.
def parse_obj_as(type_: typing.Any, object_: typing.Any) -> typing.Any:
    """The value read from the wire as `type_`; pydantic's ValidationError when it is not one. Its models take each
    field by wire name only: a key that is a field's Python name and no field's wire name is an undeclared
    property, kept under its own key where the model allows other properties."""
    reading = _reading_wire.set(True)
    try:
        if IS_PYDANTIC_V2:
            return _member_that_keeps(type_, _type_adapter(type_).validate_python(object_), object_)
        return _parsing_model(type_)(__root__=object_).__root__
    finally:
        _reading_wire.reset(reading)


_python_names_off_the_wire: typing.Dict[typing.Any, typing.FrozenSet[str]] = {}


def _names_off_the_wire(model: typing.Any) -> typing.FrozenSet[str]:
    """The Python names of the model's renamed fields that are not also some field's wire name."""
    found = _python_names_off_the_wire.get(model)
    if found is None:
        fields = model.model_fields if IS_PYDANTIC_V2 else model.__fields__
        wire_names = {name: field.alias or name for name, field in fields.items()}
        taken = set(wire_names.values())
        found = frozenset(name for name, wire in wire_names.items() if wire != name and name not in taken)
        _python_names_off_the_wire[model] = found
    return found


def _python_names_apart(
    model: typing.Any, data: typing.Dict[typing.Any, typing.Any]
) -> typing.Tuple[typing.Dict[typing.Any, typing.Any], typing.Dict[typing.Any, typing.Any]]:
    """A payload's keys that pydantic would take as a field's Python name, set apart from the others, when the
    payload is read from the wire; else nothing is set apart."""
    if not _reading_wire.get():
        return data, {}
    names = _names_off_the_wire(model)
    if not names or names.isdisjoint(data):
        return data, {}
    return (
        {key: value for key, value in data.items() if key not in names},
        {key: value for key, value in data.items() if key in names},
    )


def _member_that_keeps(type_: typing.Any, value: typing.Any, given: typing.Any) -> typing.Any:
    """The value with each plain union in it (through Optional, lists and maps) read as the member that keeps its
    part of `given`, as pydantic 1 reads it here. Pydantic 2 takes the first member that converts a value when none
    takes it strictly, and in Python mode a str enum never does: `{"score": "1"}` became the member whose `score` is
    a bool. Of the members that take the value, the first whose wire form is the value, else the first whose wire
    form differs only in the kind of a number or in how an instant is written, else what pydantic chose."""
    if _kept(value, given, loosely=False):
        return value
    resolved = _with_forward_refs_resolved(type_)
    origin = typing_extensions.get_origin(resolved)
    arguments = typing_extensions.get_args(resolved)
    if origin is typing.Union:
        members = [member for member in arguments if member is not type(None)]
        if len(members) == 1:
            return _member_that_keeps(members[0], value, given)
        taken = []
        for member in members:
            try:
                candidate = _type_adapter(member).validate_python(given)
            except ValueError:
                continue
            if _kept(candidate, given, loosely=False):
                return candidate
            taken.append(candidate)
        return next((candidate for candidate in taken if _kept(candidate, given, loosely=True)), value)
    if origin in (list, collections.abc.Sequence) and arguments and isinstance(value, list):
        if not isinstance(given, list) or len(given) != len(value):
            return value
        return [_member_that_keeps(arguments[0], item, part) for item, part in zip(value, given)]
    if origin in (dict, collections.abc.Mapping) and len(arguments) == 2 and isinstance(value, dict):
        if not isinstance(given, dict):
            return value
        return {
            key: _member_that_keeps(arguments[1], item, given.get(key)) if key in given else item
            for key, item in value.items()
        }
    return value


_union_holders: typing.Dict[typing.Any, bool] = {}


def _holds_plain_union(type_: typing.Any) -> bool:
    """Whether the type is, or holds through Optional, lists and maps, a union of two types or more."""
    try:
        found = _union_holders.get(type_)
    except TypeError:
        return False
    if found is None:
        origin = typing_extensions.get_origin(type_)
        arguments = typing_extensions.get_args(type_)
        if origin is typing.Union:
            found = len([member for member in arguments if member is not type(None)]) > 1 or any(
                _holds_plain_union(member) for member in arguments
            )
        elif origin in (list, collections.abc.Sequence, dict, collections.abc.Mapping):
            found = any(_holds_plain_union(argument) for argument in arguments)
        else:
            found = isinstance(type_, (str, typing.ForwardRef))
        _union_holders[type_] = found
    return found


def _discriminator_of(type_: typing.Any) -> typing.Optional[str]:
    if typing_extensions.get_origin(type_) is not typing_extensions.Annotated:
        return None
    for metadata in typing_extensions.get_args(type_)[1:]:
        discriminator = getattr(metadata, "discriminator", None)
        if isinstance(discriminator, str):
            return discriminator
    return None


def parse_sse_obj(sse: "ServerSentEvent", type_: typing.Any) -> typing.Any:
    """The data of one event as `type_`. Text takes the data as it is, an untyped stream its JSON value or else its
    text; other types read it as JSON (json.JSONDecodeError when it is not). For a union told apart by a
    discriminator that the data lacks, the event's name stands in for it."""
    if type_ is str:
        return sse.data
    try:
        value = json.loads(sse.data)
    except json.JSONDecodeError:
        if type_ is typing.Any:
            return sse.data
        raise
    discriminator = _discriminator_of(type_)
    if discriminator is not None and isinstance(value, dict) and discriminator not in value and sse.event:
        value = {**value, discriminator: sse.event}
    return parse_obj_as(type_, value)


def to_jsonable_with_fallback(
    obj: typing.Any, fallback_serializer: typing.Callable[[typing.Any], typing.Any]
) -> typing.Any:
    if IS_PYDANTIC_V2:
        from pydantic_core import to_jsonable_python  # type: ignore[import-not-found,unused-ignore]

        return to_jsonable_python(obj, fallback=fallback_serializer)
    return fallback_serializer(obj)


def _with_one_field_info(annotation: typing.Any) -> typing.Any:
    """`Annotated[T, ..., Field(...), ..., Field(...)]` with its Fields made one, else None. A renamed field whose type
    is a discriminated union carries the union's Field (its discriminator) and its own (its wire name); pydantic 2
    merges them, pydantic 1 refuses the class."""
    if typing_extensions.get_origin(annotation) is not typing_extensions.Annotated:
        return None
    arguments = typing_extensions.get_args(annotation)
    infos = [argument for argument in arguments[1:] if isinstance(argument, _pydantic.fields.FieldInfo)]
    if len(infos) < 2:
        return None
    merged = copy.copy(infos[-1])
    for info in infos[:-1]:
        for name in info.__slots__:
            if getattr(merged, name, None) is None and getattr(info, name, None) is not None:
                setattr(merged, name, getattr(info, name))
    others = [argument for argument in arguments[1:] if not isinstance(argument, _pydantic.fields.FieldInfo)]
    return typing_extensions.Annotated[(arguments[0], *others, merged)]


# Whether a value read keeps the data it was read from: the wire form of what a union member made of a value is
# compared with the value, level by level.
_INSTANT = re.compile(r"\d{4}-\d\d-\d\d[T ]\d\d:\d\d")


def _same_instant(a: str, b: str) -> bool:
    if not (_INSTANT.match(a) and _INSTANT.match(b)):
        return False
    parse_datetime = (
        _type_adapter(dt.datetime).validate_python if IS_PYDANTIC_V2 else _pydantic.datetime_parse.parse_datetime
    )
    try:
        first, second = parse_datetime(a), parse_datetime(b)
        return (first.tzinfo is None) == (second.tzinfo is None) and bool(first == second)
    except (ValueError, TypeError, OverflowError):
        return False


_WIRE_TYPES = (dict, list, str, int, float, bool, type(None))


def _wire_level(value: typing.Any) -> typing.Any:
    # The value with its outermost level in wire form; what lies inside is put in wire form as it is compared.
    if type(value) in _WIRE_TYPES:
        return value
    if isinstance(value, UniversalBaseModel):
        data = value.dict()
        return data["__root__"] if getattr(type(value), "__custom_root_type__", False) else data
    from .jsonable_encoder import jsonable_encoder

    return jsonable_encoder(value)


def _same_data(a: typing.Any, b: typing.Any, loosely: bool) -> bool:
    """Whether two values have one wire form: a bool, an int, a float and a string are told apart (1 and 1.0 too,
    unless `loosely`, which also takes one instant written two ways as one). ValueError for a value that has no
    wire form."""
    a, b = _wire_level(a), _wire_level(b)
    if isinstance(a, dict):
        if not isinstance(b, dict) or a.keys() != b.keys():
            return False
        for key, value in a.items():
            if not _same_data(value, b[key], loosely):
                return False
        return True
    if isinstance(a, list):
        if not isinstance(b, list) or len(a) != len(b):
            return False
        for x, y in zip(a, b):
            if not _same_data(x, y, loosely):
                return False
        return True
    if isinstance(a, (int, float)) and not isinstance(a, bool):
        if isinstance(b, bool) or not isinstance(b, (int, float)) or not (loosely or type(a) is type(b)):
            return False
        return a == b or (a != a and b != b)
    if type(a) is not type(b):
        return False
    return bool(a == b) or (loosely and isinstance(a, str) and _same_instant(a, b))


def _kept(value: typing.Any, given: typing.Any, loosely: bool) -> bool:
    try:
        return _same_data(value, given, loosely)
    except ValueError:
        return False


if IS_PYDANTIC_V2:
    _ModelMetaclass: typing.Any = type(pydantic.BaseModel)
else:
    # The members chosen while one value is read, by the value and the union: a value nested under unions is read by
    # every member of each union above it, and reading it once per union keeps that from multiplying with the depth.
    # Each entry holds the value itself, so that no other value takes its id while the reading lasts.
    _chosen_members: "contextvars.ContextVar[typing.Optional[typing.Dict[typing.Tuple[int, int], typing.Any]]]" = (
        contextvars.ContextVar("_chosen_members", default=None)
    )
    _dumping_nested_models: "contextvars.ContextVar[bool]" = contextvars.ContextVar(
        "_dumping_nested_models", default=False
    )

    class _UnionField(_pydantic.fields.ModelField):  # type: ignore[misc]
        """A union that reads a value as the member that keeps it. Pydantic 1 gives it to the first member that
        converts it, or to the first list or map member for any list or map: `{"at": 0}` became the member whose
        `at` is a datetime though a later one held the number, and a map of numbers a map of datetimes. A value of a
        member's own class is that member's, as before; otherwise, of the members that take the value, the first
        whose wire form is the value, else the first whose wire form differs only in the kind of a number or in how an
        instant is written, else the first."""

        __slots__ = ()

        def _validate_singleton(
            self, v: typing.Any, values: typing.Dict[str, typing.Any], loc: typing.Any, cls: typing.Any
        ) -> typing.Any:
            if not _is_plain_union(self):
                return super()._validate_singleton(v, values, loc, cls)
            for field in self.sub_fields:
                if v.__class__ is field.outer_type_:
                    return v, None
            for field in self.sub_fields:
                try:
                    if isinstance(v, field.outer_type_):
                        return v, None
                except TypeError:  # a list, map or other generic member: chosen below, by what it keeps
                    pass
            chosen = _chosen_members.get()
            scope = None
            if chosen is None:
                chosen = {}
                scope = _chosen_members.set(chosen)
            try:
                key = (id(v), id(self.type_))
                if key not in chosen:
                    chosen[key] = (v, self._choose(v, values, loc, cls))
                return chosen[key][1]
            finally:
                if scope is not None:
                    _chosen_members.reset(scope)

        def _choose(
            self, v: typing.Any, values: typing.Dict[str, typing.Any], loc: typing.Any, cls: typing.Any
        ) -> typing.Any:
            errors = []
            taken = []
            for field in self.sub_fields:
                value, error = field.validate(v, values, loc=loc, cls=cls)
                if error:
                    errors.append(error)
                    continue
                if _kept(value, v, loosely=False):
                    return value, None
                taken.append(value)
            if not taken:
                return v, errors
            return next((value for value in taken if _kept(value, v, loosely=True)), taken[0]), None

    def _is_plain_union(field: typing.Any) -> bool:
        # Whether the field's members are a union's, of two types or more: also a list whose item type was a forward
        # reference, which pydantic 1 resolves into members of the list field itself. A union with a discriminator
        # picks its member by the discriminator's value alone.
        return bool(
            field.sub_fields
            and len(field.sub_fields) > 1
            and field.discriminator_key is None
            and _pydantic.typing.is_union(typing_extensions.get_origin(field.type_))
        )

    def _choose_union_members(field: typing.Any) -> None:
        """`field` and the fields inside it, each union among them reading values as the member that keeps them.
        Pydantic 1 makes the fields inside a field with the field's own class, also when a forward reference is
        resolved later."""
        if _is_plain_union(field):
            field.__class__ = _UnionField
        for inner in field.sub_fields or ():
            _choose_union_members(inner)
        if field.key_field is not None:
            _choose_union_members(field.key_field)

    def _choose_union_members_of(model: typing.Any) -> None:
        for field in model.__fields__.values():
            _choose_union_members(field)

    class _ModelMetaclass(_pydantic.main.ModelMetaclass):  # type: ignore[misc,no-redef]
        """Reads the annotations of a model's fields before pydantic 1 does. typing keeps one `Optional["Pet"]` for
        every module that writes it, forward reference and all, and pydantic 1 resolved such a reference once: a
        model took the Pet of the first module that resolved it (another SDK's, or a sub-package's of that name).
        Read here with a namespace of their own, the references are resolved in each module again; a field that
        names its own Field has its Fields made one. The unions among the fields read each value as the member that
        keeps it."""

        def __new__(
            mcs, name: str, bases: typing.Any, namespace: typing.Dict[str, typing.Any], **kwargs: typing.Any
        ) -> typing.Any:
            module = sys.modules.get(namespace.get("__module__") or "")
            annotations = dict(namespace.get("__annotations__") or {})
            for key, annotation in annotations.items():
                resolved = annotation
                if isinstance(annotation, str) and module is not None:
                    try:
                        resolved = _pydantic.typing.evaluate_forwardref(
                            typing.ForwardRef(annotation, is_argument=False), vars(module), {}
                        )
                    except Exception:  # a name defined later: pydantic 1 leaves it to update_forward_refs
                        continue
                merged = _with_one_field_info(resolved)
                annotations[key] = resolved if merged is None else merged
            namespace["__annotations__"] = annotations
            model = super().__new__(mcs, name, bases, namespace, **kwargs)
            _choose_union_members_of(model)
            return model


class UniversalBaseModel(pydantic.BaseModel, metaclass=_ModelMetaclass):
    """Base of the generated models under pydantic 1 and 2: fields are filled by Python name or wire name,
    and `dict()`/`json()` give the wire form."""

    if IS_PYDANTIC_V2:
        model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict(  # type: ignore[typeddict-unknown-key]
            populate_by_name=True,
            protected_namespaces=(),
        )

        @_pydantic.model_validator(mode="wrap")  # type: ignore[misc,unused-ignore]
        @classmethod
        def _read_fields(cls, data: typing.Any, handler: typing.Any) -> typing.Any:
            # A payload read from the wire fills no field by its Python name: such a key is another property.
            # Each field that holds a plain union reads its value as the member that keeps it, as under pydantic 1.
            given = data
            apart: typing.Dict[typing.Any, typing.Any] = {}
            if isinstance(data, dict):
                data, apart = _python_names_apart(cls, data)
            model = handler(data)
            if not isinstance(data, dict) or not isinstance(model, cls):
                return model
            if apart:
                _keep_as_other_properties(model, given, apart)
            for name, field in cls.model_fields.items():
                key = field.alias if field.alias in data else name
                if key not in data or field.discriminator is not None or not _holds_plain_union(field.annotation):
                    continue
                value = model.__dict__.get(name)
                chosen = _member_that_keeps(field.annotation, value, data[key])
                if chosen is not value:
                    model.__dict__[name] = chosen
            return model
    else:

        class Config:
            smart_union = True
            allow_population_by_field_name = True
            json_encoders = {dt.datetime: serialize_datetime}

        # The payload's keys that are some field's Python name but were another property on the wire: pydantic 1
        # keeps undeclared keys beside the fields, by the fields' Python names, where the field's value was lost.
        _named_like_fields: typing.Optional[typing.Dict[str, typing.Any]] = _pydantic.PrivateAttr(default=None)

        def __init__(__pydantic_self__, **data: typing.Any) -> None:
            # A payload read from the wire fills no field by its Python name: such a key is another property.
            data, apart = _python_names_apart(type(__pydantic_self__), data)
            super().__init__(**data)
            if apart:
                _keep_as_other_properties(__pydantic_self__, {}, apart)

    @classmethod
    def construct(
        cls: typing.Type["Model"], _fields_set: typing.Optional[typing.Set[str]] = None, **values: typing.Any
    ) -> "Model":
        """A model from trusted values, without validation."""
        if IS_PYDANTIC_V2:
            return super().model_construct(_fields_set, **values)  # type: ignore[misc]
        return super().construct(_fields_set, **values)  # type: ignore[misc]

    def json(self, **kwargs: typing.Any) -> str:  # type: ignore[override]
        """The wire form as JSON text: the fields that were set, and the others that are not None."""
        from .jsonable_encoder import jsonable_encoder

        return json.dumps(jsonable_encoder(self.dict(**kwargs)))

    def dict(self, **kwargs: typing.Any) -> typing.Dict[str, typing.Any]:  # type: ignore[override]
        """The wire form as a dictionary: every field that was set (also to None) and every field whose value is
        not None, such as a discriminator with its default, by wire name."""
        exclude_unset = {"by_alias": True, "exclude_unset": True, **kwargs}
        exclude_none = {"by_alias": True, "exclude_none": True, **kwargs}
        if IS_PYDANTIC_V2:
            explicit = super().model_dump(**exclude_unset)  # type: ignore[misc,unused-ignore]
            non_none = super().model_dump(**exclude_none)  # type: ignore[misc,unused-ignore]
        elif _dumping_nested_models.get():
            # A model inside one being dumped: pydantic 1 asks it for the outer pass's form, and the outer dump lays
            # its two passes together level by level. Each level dumping twice for itself took 2**depth dumps.
            return self._with_named_like_fields(super().dict(**kwargs), kwargs)
        else:
            outermost = _dumping_nested_models.set(True)
            try:
                explicit = super().dict(**exclude_unset)
                non_none = super().dict(**exclude_none)
            finally:
                _dumping_nested_models.reset(outermost)
            return self._with_named_like_fields(deep_union_pydantic_dicts(explicit, non_none), exclude_unset)
        return typing.cast(typing.Dict[str, typing.Any], deep_union_pydantic_dicts(explicit, non_none))

    def _with_named_like_fields(
        self, dumped: typing.Any, options: typing.Dict[str, typing.Any]
    ) -> typing.Dict[str, typing.Any]:
        # Under pydantic 1, the other properties named like a field follow the rest of the wire form; a dump by
        # Python name has its fields under those names.
        others = getattr(self, "_named_like_fields", None)
        if others and options.get("by_alias"):
            dumped.update(others)
        return typing.cast(typing.Dict[str, typing.Any], dumped)


def _keep_as_other_properties(
    model: typing.Any, given: typing.Dict[typing.Any, typing.Any], apart: typing.Dict[typing.Any, typing.Any]
) -> None:
    """Keys set apart from a payload, made the model's other properties as pydantic makes any undeclared key: kept
    (in the payload's order, under pydantic 2) where the model allows them, refused where it forbids them, and
    dropped where it ignores them."""
    if IS_PYDANTIC_V2:
        extra = model.__pydantic_extra__
        if extra is None:
            if type(model).model_config.get("extra") == "forbid":
                from pydantic_core import PydanticCustomError  # type: ignore[import-not-found,unused-ignore]

                raise PydanticCustomError(
                    "extra_forbidden", "Extra inputs are not permitted: {keys}", {"keys": ", ".join(map(str, apart))}
                )
            return
        # Not in the fields set, which names fields by Python name: pydantic 2 dumps every other property anyway.
        others = {key: extra[key] if key in extra else apart[key] for key in given if key in extra or key in apart}
        extra.clear()
        extra.update(others)
        return
    if model.__config__.extra == _pydantic.Extra.forbid:
        raise _pydantic.ValidationError(
            [_pydantic.error_wrappers.ErrorWrapper(_pydantic.errors.ExtraError(), loc=(key,)) for key in apart],
            type(model),
        )
    if model.__config__.extra == _pydantic.Extra.allow:
        object.__setattr__(model, "_named_like_fields", apart)


def deep_union_pydantic_dicts(source: typing.Any, destination: typing.Any) -> typing.Any:
    """`destination` with the entries of `source` laid over it, nested dictionaries and lists merged entry by entry."""
    if isinstance(source, dict) and isinstance(destination, dict):
        merged = dict(destination)
        for key, value in source.items():
            merged[key] = deep_union_pydantic_dicts(value, destination[key]) if key in destination else value
        return merged
    if isinstance(source, list) and isinstance(destination, list) and len(source) == len(destination):
        return [deep_union_pydantic_dicts(s, d) for s, d in zip(source, destination)]
    return source


if IS_PYDANTIC_V2:

    class UniversalRootModel(pydantic.RootModel):  # type: ignore[misc,type-arg,name-defined,unused-ignore]
        """Base of models that wrap one value, under pydantic 2."""

        model_config: typing.ClassVar[pydantic.ConfigDict] = pydantic.ConfigDict(  # type: ignore[typeddict-unknown-key]
            protected_namespaces=(),
        )

else:

    class UniversalRootModel(UniversalBaseModel):  # type: ignore[no-redef]
        """Base of models that wrap one value in `__root__`, under pydantic 1."""


def update_forward_refs(model: typing.Type["Model"], **localns: typing.Any) -> None:
    """Resolves the forward references of a model once the types it names exist."""
    if IS_PYDANTIC_V2:
        typing.cast(typing.Any, model).model_rebuild(raise_errors=False, _types_namespace=localns or None)
    else:
        model.update_forward_refs(**localns)
        _restore_wire_names(model, localns)
        _python_names_off_the_wire.clear()
        _choose_union_members_of(model)


def _restore_wire_names(model: typing.Any, localns: typing.Dict[str, typing.Any]) -> None:
    # Pydantic 1 reads the `pydantic.Field` of an `Annotated` field only when the annotation evaluates as the class is
    # made: one naming a type defined later (a model on a cycle) was kept whole as a forward reference, and the field
    # lost its wire name, so a payload's renamed field was looked up by its Python name.
    for field in model.__fields__.values():
        if field.has_alias or not isinstance(field.annotation, typing.ForwardRef):
            continue
        owner = next((base for base in model.__mro__ if field.name in vars(base).get("__annotations__", {})), model)
        namespace = {model.__name__: model, **vars(sys.modules[owner.__module__])}
        try:
            annotation = _pydantic.typing.evaluate_forwardref(field.annotation, namespace, localns or None)
        except Exception:
            continue
        if typing_extensions.get_origin(annotation) is not typing_extensions.Annotated:
            continue
        for metadata in typing_extensions.get_args(annotation)[1:]:
            if isinstance(metadata, _pydantic.fields.FieldInfo) and isinstance(metadata.alias, str):
                field.alias = field.field_info.alias = metadata.alias
                field.has_alias = True
                field.field_info.alias_priority = metadata.alias_priority


AnyCallable = typing.Callable[..., typing.Any]


def universal_root_validator(pre: bool = False) -> typing.Callable[[AnyCallable], AnyCallable]:
    """A validator of the whole model, `(cls, values: dict) -> dict`, run before or after field validation."""

    def decorator(func: AnyCallable) -> AnyCallable:
        if IS_PYDANTIC_V2:
            if pre:
                return typing.cast(AnyCallable, _pydantic.model_validator(mode="before")(func))

            def after(model: typing.Any) -> typing.Any:
                values = func(type(model), dict(model.__dict__))
                for key, value in values.items():
                    object.__setattr__(model, key, value)
                return model

            return typing.cast(AnyCallable, _pydantic.model_validator(mode="after")(after))
        return typing.cast(AnyCallable, _pydantic.root_validator(pre=pre, allow_reuse=True)(func))

    return decorator


def universal_field_validator(field_name: str, pre: bool = False) -> typing.Callable[[AnyCallable], AnyCallable]:
    """A validator of one field, `(cls, value) -> value`, run before or after its own validation."""

    def decorator(func: AnyCallable) -> AnyCallable:
        if IS_PYDANTIC_V2:
            return typing.cast(
                AnyCallable,
                _pydantic.field_validator(field_name, mode="before" if pre else "after")(func),
            )
        return typing.cast(AnyCallable, _pydantic.validator(field_name, pre=pre, allow_reuse=True)(func))

    return decorator
