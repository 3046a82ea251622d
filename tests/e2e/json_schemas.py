"""The JSON Schema of what an OpenAPI schema allows on the wire in one direction, for drawing payloads and for
validating requests.

`JsonSchemas(document, direction)` converts the document's schemas for "response" (writeOnly properties are not
sent) or "request" (readOnly properties need not be sent). `validator(schema)` gives a schema with every component
under `$defs`, recursion kept; `drawable(schema)` gives one with the components inlined a few levels deep and a
reference past that depth allowing nothing, since the payload strategies do not follow recursive references.

What the conversion reads: `nullable` and type lists, `enum` and `const`, numeric, string and array bounds, the
string formats that have a JSON Schema meaning, `properties`/`required`/`additionalProperties`, `allOf` (an object
whose parts are merged into one, so that a part's closed property set does not close the others' off, and which takes
the required names listed beside or among the parts, though they declare the properties), `oneOf` and
`anyOf`, and a discriminator, whose mapping (or a variant's component name) becomes the allowed values of the tag.
A component whose discriminator maps values to schemas without a oneOf or anyOf beside it is a base: a value of it is
one of the schemas its mapping names, each with the tag fixed to the values that name it, and a schema that extends it
through allOf takes its own object. A mapping that names a schema that does not exist is not read, nor a
discriminator without a mapping: such a component is the object it declares.
An object declared with properties allows no others, which keeps drawn payloads to the declared fields; with
`open_objects` it allows others unless it says `additionalProperties: false`, as JSON Schema reads it (for judging
the document's own examples, which may carry fields the schema does not declare).
"""

import copy
import datetime
import ipaddress
import json
import re
import typing
import urllib.parse
import uuid

Schema = typing.Any
Tags = typing.List[typing.Tuple[str, typing.List[str]]]  # a tag property and the values it may take
Bases = typing.Dict[str, typing.Tuple[str, typing.Dict[str, typing.List[str]]]]  # base: tag, {target: values}

KEPT = (
    "enum", "const", "minimum", "maximum", "exclusiveMinimum", "exclusiveMaximum", "multipleOf", "minLength",
    "maxLength", "pattern", "minItems", "maxItems", "uniqueItems", "minProperties", "maxProperties",
)  # fmt: skip
FORMATS = frozenset({"date-time", "date", "time", "uuid", "email", "ipv4", "ipv6", "uri"})
INTEGER_FORMATS = frozenset({"int32", "int64", "uint64"})
COMPONENT = "#/components/schemas/"
MAX_EXPANSIONS = 2  # how often one component may be inlined within itself when drawing
MAX_NODES = 20000
# The most items of an array and members of a map drawn, where the schema allows more: a payload that holds every
# property, many levels deep, otherwise outgrows the room hypothesis gives one example, and a few items show what
# many do.
MOST_ITEMS = 3


def _takes_text(schema: Schema) -> bool:
    kind = schema.get("type")
    return kind is None or kind == "string" or (isinstance(kind, list) and "string" in kind)


def _python_pattern(pattern: typing.Any) -> bool:
    """A pattern the checks can read: many descriptions write Java's (`\\p{L}`, `[a&&[^b]]`), which Python's re does
    not; such a pattern constrains neither the drawn payloads nor the requests checked."""
    try:
        re.compile(pattern)
    except (re.error, TypeError):
        return False
    return True


def component_name(reference: str) -> typing.Optional[str]:
    if not reference.startswith(COMPONENT):
        return None
    name = urllib.parse.unquote(reference[len(COMPONENT):])
    return name.replace("~1", "/").replace("~0", "~")


class JsonSchemas:
    def __init__(self, document: typing.Dict[str, typing.Any], direction: str, open_objects: bool = False) -> None:
        self.document = document
        self.open_objects = open_objects
        self.components = ((document.get("components") or {}).get("schemas")) or {}
        self.v31 = str(document.get("openapi", "")).startswith("3.1")
        self.direction = direction
        self.defs: typing.Dict[str, Schema] = {}
        self.def_names: typing.Dict[str, str] = {}
        self.self_including = _self_including(self.components)
        self.bases = _mapped_bases(self.components)
        self.extending = _extending(self.components, self.bases)
        # The `required` lists met that hold what is no property name (`true`, say): the document's fault. The
        # schemas are read without those entries.
        self.required_not_names: typing.Dict[str, None] = {}

    # --- Conversion -------------------------------------------------------------------------------------------

    def _define(self, name: str, target: Schema, own_object: bool = False) -> str:
        """The key of a component's (or pointed schema's) definition; with `own_object`, of the object a base
        declares, read without its mapping."""
        label = "\0" + name if own_object else name  # no key of the document starts with NUL
        if label not in self.def_names:
            key = f"d{len(self.def_names)}"
            self.def_names[label] = key
            # A component that is a part of itself through references and allOf alone defines no value: each turn
            # asks for the same schema again. Nothing is drawn from it, nothing sent to it is judged.
            if name in self.self_including:
                self.defs[key] = False
            elif name in self.bases and not own_object:
                self.defs[key] = self._mapped_union(name)
            elif name in self.extending and not own_object:
                # A schema that extends a base is what the base's mapping names it for: its tag a value naming it.
                self.defs[key] = self._tagged(self.convert(target), self.extending[name])
            else:
                # A component base's own object; a schema pointed at where it is written is read as written.
                self.defs[key] = self.convert(target, own_object=own_object or name in self.components)
        return self.def_names[label]

    def _mapped_union(self, name: str) -> Schema:
        """A base as the SDK reads it: one member per schema its mapping names, that schema's object with the tag
        fixed to the values naming it. A value may name the base itself: its member is the base's own object, as the
        document means it."""
        self._define(name, self.components[name], own_object=True)  # whole before a member extends it
        return self._union_of_targets(self.components[name], self.bases[name])

    def _union_of_targets(self, base: Schema, mapped: typing.Tuple[str, typing.Dict[str, typing.List[str]]]) -> Schema:
        tag, targets = mapped
        # Converted here rather than referred to: the target's definition may be the one being made.
        union: Schema = {"anyOf": [self._tagged(self.convert(self.components[target], own_object=True), [(tag, values)])
                                   for target, values in targets.items()]}  # fmt: skip
        if base.get("nullable") is True and not self.v31:
            union = {"anyOf": [{"type": "null"}, union]}
        return union

    def _tagged(self, schema: Schema, tags: Tags) -> Schema:
        """The schema with each tag required and fixed to its values (those of every base naming it, where several
        do), whatever the schema declares for it, as the variant's class fixes it."""
        fixed: typing.Dict[str, typing.List[str]] = {}
        for tag, values in tags:
            fixed[tag] = [value for value in fixed[tag] if value in values] if tag in fixed else list(values)
        fixing = [{"type": "object", "properties": {tag: {"enum": values}}, "required": [tag]}
                  for tag, values in fixed.items()]  # fmt: skip
        tagged = self._merge_all([schema] + fixing)
        if isinstance(tagged, dict) and isinstance(tagged.get("properties"), dict):
            tagged["properties"].update({tag: {"enum": values} for tag, values in fixed.items()})
        return tagged

    def _part(self, part: Schema) -> Schema:
        """An allOf part: a reference to a base there means the base's own object, not the union of the schemas
        that extend it (which would hold the one extending it again)."""
        name = component_name(part["$ref"]) if isinstance(part, dict) and isinstance(part.get("$ref"), str) else None
        if name not in self.bases:
            # A base written inline as a part is the object it declares too: the schemas its mapping names extend
            # the schema it is a part of, whose value is the whole of them.
            return self.convert(part, own_object=True)
        own = {"$ref": "#/$defs/" + self._define(name, self.components[name], own_object=True)}
        return self._beside_reference(own, part)

    def _reference(self, reference: str) -> Schema:
        name = component_name(reference)
        if name is not None and name in self.components:
            return {"$ref": "#/$defs/" + self._define(name, self.components[name])}
        # A schema elsewhere in the document (where an operation declares it, say), keyed by its pointer.
        target = _pointed(self.document, reference)
        if target is None:
            return {}  # not ours to check: an external or unknown reference
        return {"$ref": "#/$defs/" + self._define(reference, target)}

    def _beside_reference(self, target: Schema, schema: Schema) -> Schema:
        """What a reference allows with the keywords beside it, which OpenAPI 3.0 ignores."""
        rest = {key: value for key, value in schema.items() if key != "$ref"}
        if not self.v31 or not set(rest) - {"description", "summary", "title", "example", "examples"}:
            return target
        return self._merge_all([target, self.convert(rest)])

    def convert(self, schema: Schema, own_object: bool = False) -> Schema:
        """The schema as JSON Schema; a base written inline is one of the schemas its mapping names, as a component
        base is, unless `own_object` asks for the object it declares."""
        if not isinstance(schema, dict):
            return schema if isinstance(schema, bool) else {}
        if "$ref" in schema:
            return self._beside_reference(self._reference(schema["$ref"]), schema)
        mapped = None if own_object else mapped_base(self.components, schema)
        if mapped is not None:
            return self._union_of_targets(schema, mapped)
        nullable = schema.get("nullable") is True and not self.v31
        out: typing.Dict[str, typing.Any] = {}
        kind = schema.get("type")
        if isinstance(kind, list):
            out["type"] = list(kind)
        elif isinstance(kind, str):
            out["type"] = kind
        for key in KEPT:
            if key in schema and (key != "pattern" or _python_pattern(schema[key])):
                out[key] = copy.deepcopy(schema[key])
        if isinstance(out.get("enum"), list) and "type" in out:
            # A value the type rules out is not allowed, whatever the enum lists.
            kinds = out["type"] if isinstance(out["type"], list) else [out["type"]]
            out["enum"] = [value for value in out["enum"] if any(_of_type(value, kind) for kind in kinds)]
        for bound, limit in (("exclusiveMinimum", "minimum"), ("exclusiveMaximum", "maximum")):
            # OpenAPI 3.0 writes an exclusive bound as a flag on the inclusive one.
            if isinstance(out.get(bound), bool):
                if out.pop(bound) and limit in out:
                    out[bound] = out.pop(limit)
        if schema.get("format") in INTEGER_FORMATS and "type" in out:
            # A number of an integer format is an integer to the SDK.
            integral = {"number": "integer"}
            kinds = out["type"]
            out["type"] = [integral.get(k, k) for k in kinds] if isinstance(kinds, list) else integral.get(kinds, kinds)
        if schema.get("format") in FORMATS and (kind in ("string", None) or (isinstance(kind, list) and "string" in kind)):
            out["format"] = schema["format"]
            # The texts drawn for a format seldom meet a length bound beside it (an instant of exactly 24
            # characters), and the SDK reads the format, not the length.
            out.pop("minLength", None)
            out.pop("maxLength", None)
        if "items" in schema:
            out["items"] = self.convert(schema["items"])
        # Properties beside another type (an array's `additionalProperties: true`, say) constrain nothing.
        of_objects = kind in (None, "object") or (isinstance(kind, list) and "object" in kind)
        if of_objects and (kind == "object" or "properties" in schema or "additionalProperties" in schema):
            out.update(self._object(schema))
            if isinstance(kind, list):
                out["type"] = list(kind)  # a type list, ["object", "null"] say, keeps its other types
        elif of_objects and "required" in schema:
            # `required` beside an allOf whose parts declare the properties, with no type of its own: the merge of
            # the parts takes it.
            required = self._sent_required(schema)
            if required:
                out["required"] = required
        result: Schema = out
        if isinstance(schema.get("allOf"), list):
            parts = [self._part(part) for part in schema["allOf"]] + ([out] if out else [])
            result = self._merge_all(self._sent_requirements(parts, schema))
        for keyword in ("oneOf", "anyOf"):
            if isinstance(schema.get(keyword), list):
                variants = self._variants(schema[keyword], schema.get("discriminator"))
                union = {keyword: variants}
                result = self._merge_all([result, union]) if result else union
        if nullable:
            result = {"anyOf": [{"type": "null"}, result]}
        return result

    def _object(self, schema: Schema) -> Schema:
        # A response leaves writeOnly properties out; a request may carry readOnly ones, which the SDK's
        # arguments may ask for, but need not.
        declared = schema.get("properties") or {}
        properties = {
            name: self.convert(value)
            for name, value in declared.items()
            if not (self.direction == "response" and self._unsent(value))
        }
        out: typing.Dict[str, typing.Any] = {"type": "object"}
        if properties:
            out["properties"] = properties
        required = self._sent_required(schema)
        if required:
            out["required"] = required
        if "additionalProperties" in schema:
            out["additionalProperties"] = self.convert(schema["additionalProperties"])
        elif (properties or schema.get("properties") is not None) and not self.open_objects:
            out["additionalProperties"] = False
            # A required property that is not declared may still be sent: the declared ones are not all there is.
            properties.update({name: {} for name in required if name not in properties})
            if properties:
                out["properties"] = properties
        return out

    def _unsent(self, value: typing.Any) -> bool:
        """Whether a property need not be in a payload of this direction: a response leaves writeOnly properties
        out; a request may carry readOnly ones, which the SDK's arguments may ask for, but need not."""
        if self.direction == "response":
            return isinstance(value, dict) and value.get("writeOnly") is True
        return self._read_only(value)

    def _sent_required(self, schema: Schema) -> typing.List[str]:
        """The names `required` lists that a payload of this direction must hold, whether the schema declares the
        property or one of its allOf, oneOf or anyOf parts does (or none, and it may still be sent)."""
        listed = self._required_names(schema)
        if not listed:
            return []
        declared = self._declared_properties(schema, set())
        return [name for name in listed if not self._unsent(declared.get(name))]

    def _sent_requirements(self, parts: typing.List[Schema], schema: Schema) -> typing.List[Schema]:
        """The allOf parts, those that only list required names (`allOf: [A, {required: [x]}]`) without the names
        that need not be sent in this direction, which a sibling part may declare."""
        declared: typing.Optional[typing.Dict[str, typing.Any]] = None
        kept = []
        for part in parts:
            resolved = self._resolved(part)
            if _only_required(resolved):
                declared = self._declared_properties(schema, set()) if declared is None else declared
                names = [name for name in resolved["required"] if not self._unsent(declared.get(name))]
                if not names:
                    continue
                part = {**resolved, "required": names}
            kept.append(part)
        return kept

    def _declared_properties(self, schema: Schema, seen: typing.Set[str]) -> typing.Dict[str, typing.Any]:
        """The properties a schema declares, with those of its parts beneath its own, references followed; a
        component met twice (many members over one base, say) is read once."""
        if not isinstance(schema, dict):
            return {}
        name = component_name(schema["$ref"]) if isinstance(schema.get("$ref"), str) else None
        if name is not None:
            if name in seen or name not in self.components:
                return {}
            seen.add(name)
            return self._declared_properties(self.components[name], seen)
        declared: typing.Dict[str, typing.Any] = {}
        for keyword in ("allOf", "oneOf", "anyOf"):
            for part in schema.get(keyword) if isinstance(schema.get(keyword), list) else []:
                declared.update(self._declared_properties(part, seen))
        own = schema.get("properties")
        declared.update(own if isinstance(own, dict) else {})
        return declared

    def _required_names(self, schema: Schema) -> typing.List[str]:
        listed = schema.get("required")
        if listed is None:
            return []
        names = [name for name in listed if isinstance(name, str)] if isinstance(listed, list) else []
        if not isinstance(listed, list) or len(names) != len(listed):
            self.required_not_names[f"`required: {json.dumps(listed)[:200]}` beside the properties "
                                    f"{sorted(schema.get('properties') or {})[:8]}"] = None  # fmt: skip
        return names

    def _read_only(self, value: typing.Any) -> bool:
        """Whether a property is readOnly, where it is written or in the component its reference names."""
        seen: typing.Set[str] = set()
        while isinstance(value, dict) and "readOnly" not in value and isinstance(value.get("$ref"), str):
            key = value["$ref"].rsplit("/", 1)[-1]
            if not value["$ref"].startswith("#/components/schemas/") or key in seen:
                return False
            seen.add(key)
            value = self.components.get(key)
        return isinstance(value, dict) and value.get("readOnly") is True

    def _variants(self, variants: typing.List[Schema], discriminator: typing.Any) -> typing.List[Schema]:
        converted = [self.convert(variant) for variant in variants]
        if not isinstance(discriminator, dict) or not isinstance(discriminator.get("propertyName"), str):
            return converted
        tag = discriminator["propertyName"]
        mapping = discriminator.get("mapping") or {}
        tagged = []
        for variant, schema in zip(variants, converted):
            name = component_name(variant.get("$ref", "")) if isinstance(variant, dict) else None
            if name is None:
                tagged.append(self._inline_tagged(variant, schema, tag))
                continue
            values = [
                key for key, target in mapping.items()
                if target == variant["$ref"] or component_name(str(target)) == name or target == name
            ]  # fmt: skip
            tag_values = self._tag_values(name, schema, tag, values or [name]) if self._tag_takes_text(name, tag) else []
            tag_schema = {"type": "object", "properties": {tag: {"enum": tag_values}},
                          "required": [tag]}  # fmt: skip
            tagged.append(self._merge_all([schema, tag_schema]))
        return tagged

    def _inline_tagged(self, variant: typing.Any, converted: Schema, tag: str) -> Schema:
        """A variant written inline that declares the tag holds it, listed as required or not: a value names the
        variant it is, and one without the tag comes back from the SDK with the tag's value filled in. A readOnly
        tag in a request need not be sent."""
        resolved = self._resolved(converted)
        if not (isinstance(resolved, dict) and tag in (resolved.get("properties") or {})):
            return converted
        own = (variant.get("properties") or {}).get(tag) if isinstance(variant, dict) else None
        if self.direction == "request" and self._read_only(own):
            return converted
        return self._merge_all([converted, {"type": "object", "required": [tag]}])

    def _tag_values(self, name: str, variant: Schema, tag: str, values: typing.List[str]) -> typing.List[str]:
        """The discriminant values that the variant's own tag property allows in its format: a variant whose tag is
        a date-time cannot be named by its component name, and then no payload selects it. A writeOnly tag, left
        out of the converted response, is read as declared."""
        resolved = self._resolved(variant)
        own = self._resolved((resolved.get("properties") or {}).get(tag)) if isinstance(resolved, dict) else None
        declared = self.components.get(name)
        if own is None and isinstance(declared, dict) and isinstance((declared.get("properties") or {}).get(tag), dict):
            own = self._resolved(self.convert(declared["properties"][tag]))
        if not isinstance(own, dict):
            return values
        # A tag written as a union (a date or null) takes a value that one of its text members takes.
        members = [self._resolved(member) for key in ("anyOf", "oneOf") for member in own.get(key) or []] or [own]
        texts = [member for member in members if isinstance(member, dict) and _takes_text(member)]
        if all(member.get("format") not in FORMATS for member in texts) and len(texts) == len(members):
            return values
        return [value for value in values
                if any(member.get("format") not in FORMATS or _conforms(value, member["format"]) for member in texts)]

    def _tag_takes_text(self, name: str, tag: str) -> bool:
        """Whether the variant's own tag property, as declared (a writeOnly one is left out of the converted
        response), admits the text a discriminator names a variant with: a number or object tag admits none."""
        declared = self.components.get(name)
        own = (declared.get("properties") or {}).get(tag) if isinstance(declared, dict) else None
        kind = own.get("type") if isinstance(own, dict) else None
        kinds = kind if isinstance(kind, list) else [kind]
        return kind is None or "string" in kinds

    def _resolved(self, schema: Schema) -> Schema:
        """A part of an allOf with its reference followed, when the component is converted already."""
        seen: typing.Set[str] = set()
        while isinstance(schema, dict) and set(schema) == {"$ref"}:
            key = schema["$ref"].rsplit("/", 1)[-1]
            if key in seen:  # a chain of references that comes back to itself names no schema
                return {}
            seen.add(key)
            schema = self.defs.get(key, {})
        return schema

    def _merge_all(self, parts: typing.List[Schema]) -> Schema:
        """What every part allows: the object parts merged into one object, the rest kept beside it."""
        objects, others, requirements = [], [], []
        takes_null = True  # every object part also takes null: so does their merge
        for part in parts:
            resolved = self._resolved(part)
            nullable = False
            if isinstance(resolved, dict) and set(resolved) == {"anyOf"} and {"type": "null"} in resolved["anyOf"]:
                rest = [variant for variant in resolved["anyOf"] if variant != {"type": "null"}]
                nullable = len(rest) == 1
                resolved = self._resolved(rest[0]) if len(rest) == 1 else resolved
            if isinstance(resolved, dict) and resolved.get("type") == "object" and (
                    "properties" in resolved or resolved.get("additionalProperties") is False):  # fmt: skip
                objects.append(resolved)
                takes_null = takes_null and nullable
            elif _only_required(resolved) and not nullable:
                requirements.append(part)
            elif part != {}:
                others.append(part)
        if not objects:
            others += requirements
            return {"allOf": others} if len(others) > 1 else (others[0] if others else {})
        # A bare `type: object` beside object parts says nothing more; kept, it would hide them from an allOf that
        # takes this one as a part (a component that only extends its base), which then closes off its own.
        others = [other for other in others if other != {"type": "object"}]
        merged: typing.Dict[str, typing.Any] = {"type": "object", "properties": {}, "additionalProperties": False}
        if self.open_objects and not all(part.get("additionalProperties") is False for part in objects):
            del merged["additionalProperties"]
        required: typing.List[str] = []
        for part in objects:
            for name, value in (part.get("properties") or {}).items():
                known = merged["properties"].get(name)
                merged["properties"][name] = value if known is None else {"allOf": [known, value]}
            required += [name for name in part.get("required") or [] if name not in required]
            for key, value in part.items():
                if key not in ("type", "properties", "required", "additionalProperties"):
                    merged[key] = value
        for part in requirements:
            # A list of required names beside the parts that declare them (or not: such a name may still be sent).
            listed = self._resolved(part)["required"]
            required += [name for name in listed if name not in required]
            if merged.get("additionalProperties") is False:
                merged["properties"].update({name: {} for name in listed if name not in merged["properties"]})
        if required:
            merged["required"] = required
        unions = [index for index, other in enumerate(others) if self._object_union(other)]
        if len(unions) == 1 and not takes_null:
            # Objects beside a union of objects (`allOf: [{properties}, {oneOf: [A, B]}]`): each member is that
            # object merged with the others, so that neither closes off the other's properties.
            [(keyword, variants)] = others.pop(unions[0]).items()
            union = {keyword: [self._merge_all([merged, variant]) for variant in variants]}
            return {"allOf": [union] + others} if others else union
        whole: Schema = {"anyOf": [{"type": "null"}, merged]} if takes_null else merged
        return {"allOf": [whole] + others} if others else whole

    def _object_union(self, schema: Schema) -> bool:
        """Whether a schema is a oneOf or anyOf whose members are all objects declared with properties."""
        if not (isinstance(schema, dict) and len(schema) == 1 and set(schema) <= {"oneOf", "anyOf"}):
            return False
        variants = next(iter(schema.values()))
        resolved = [self._resolved(variant) for variant in variants] if isinstance(variants, list) else []
        return bool(resolved) and all(
            isinstance(variant, dict) and variant.get("type") == "object" and "properties" in variant
            for variant in resolved
        )  # fmt: skip

    # --- The two forms ----------------------------------------------------------------------------------------

    def validator(self, schema: Schema) -> Schema:
        converted = self.convert(schema)
        return {**converted, "$defs": dict(self.defs)} if isinstance(converted, dict) else converted

    def drawable(self, schema: Schema, *, every_property: bool = False, null: typing.Optional[bool] = None) -> Schema:
        """With `every_property`, objects that hold each property they declare; with `null` true, null wherever it
        is allowed, false, a value other than null wherever there is one: the payloads that random drawing meets
        seldom."""
        return self.drawable_converted(self.convert(schema), every_property=every_property, null=null)

    def drawable_converted(self, converted: Schema, most_expansions: int = MAX_EXPANSIONS, *, every_property: bool = False,
                           null: typing.Optional[bool] = None) -> Schema:  # fmt: skip
        """`drawable` of a schema already converted, each component inlined within itself at most `most_expansions`
        times, fewer where that outgrows the room for nodes."""
        for limit in range(most_expansions, -1, -1):
            budget = [MAX_NODES]
            inlined = self._inline(converted, {}, limit, budget)
            if budget[0] <= 0:
                continue  # ran out of nodes: `False` may stand where a member list or a required name was
            # A payload that holds every property is drawn with one item to an array: the point is its properties.
            inlined = bounded(_pruned(inlined), 1 if every_property else MOST_ITEMS)
            return _forced(inlined, every_property, null) if every_property or null is not None else inlined
        return False

    def _inline(self, schema: Schema, expanded: typing.Dict[str, int], limit: int, budget: typing.List[int]) -> Schema:
        budget[0] -= 1
        if budget[0] <= 0:
            return False
        if isinstance(schema, list):
            return [self._inline(item, expanded, limit, budget) for item in schema]
        if not isinstance(schema, dict):
            return schema
        if "$ref" in schema and isinstance(schema["$ref"], str) and schema["$ref"].startswith("#/$defs/"):
            key = schema["$ref"].rsplit("/", 1)[-1]
            if expanded.get(key, 0) > limit:
                return False
            deeper = {**expanded, key: expanded.get(key, 0) + 1}
            return self._inline(self.defs[key], deeper, limit, budget)
        out = _subschemas_mapped(schema, lambda item: self._inline(item, expanded, limit, budget))
        if isinstance(out.get("pattern"), str):
            out["pattern"] = _drawable_pattern(out["pattern"])
        return out


def _pointed(document: Schema, reference: str) -> Schema:
    """The value a local JSON pointer names, or None."""
    if not reference.startswith("#/"):
        return None
    target = document
    for token in reference[2:].split("/"):
        token = urllib.parse.unquote(token).replace("~1", "/").replace("~0", "~")
        if isinstance(target, list) and token.isdigit() and int(token) < len(target):
            target = target[int(token)]
        elif isinstance(target, dict) and token in target:
            target = target[token]
        else:
            return None
    return target


def _component_by_last_segment(components: typing.Dict[str, Schema], reference: str) -> typing.Optional[str]:
    """The component a mapping value names by its last segment (the whole text without a "/"), as written or as
    a pointer token."""
    name = reference.rsplit("/", 1)[-1]
    if name in components:
        return name
    decoded = name.replace("~1", "/").replace("~0", "~")
    return decoded if decoded in components else None


def _mapped_bases(components: typing.Dict[str, Schema]) -> Bases:
    """The components whose discriminator maps values to schemas without a oneOf or anyOf beside it, each with its
    tag and the values naming each target, in mapping order. One whose mapping names a schema that does not exist
    is left out: the SDK reads it as the object it declares."""
    bases: Bases = {}
    for name, schema in components.items():
        base = mapped_base(components, schema)
        if base is not None:
            bases[name] = base
    return bases


def mapped_base(components: typing.Dict[str, Schema],
                schema: Schema) -> typing.Optional[typing.Tuple[str, typing.Dict[str, typing.List[str]]]]:  # fmt: skip
    """The tag of a schema whose discriminator maps values to schemas without a oneOf or anyOf beside it, and the
    values naming each target, in mapping order; None for any other schema, and for one whose mapping names a schema
    that does not exist (the SDK reads it as the object it declares)."""
    discriminator = schema.get("discriminator") if isinstance(schema, dict) else None
    if not isinstance(discriminator, dict) or "oneOf" in schema or "anyOf" in schema:
        return None
    tag, mapping = discriminator.get("propertyName"), discriminator.get("mapping")
    if not isinstance(tag, str) or not tag or not isinstance(mapping, dict) or not mapping:
        return None
    targets: typing.Dict[str, typing.List[str]] = {}
    for value, reference in mapping.items():
        target = _component_by_last_segment(components, str(reference))
        if target is None:
            return None
        targets.setdefault(target, []).append(value)
    return tag, targets


def _extending(components: typing.Dict[str, Schema], bases: Bases) -> typing.Dict[str, Tags]:
    """The components that a base's mapping names and that extend that base through allOf, each with the tags and
    values that name it."""
    found: typing.Dict[str, Tags] = {}
    for base, (tag, targets) in bases.items():
        for target, values in targets.items():
            parts = components[target].get("allOf") if isinstance(components[target], dict) else None
            parts = parts if isinstance(parts, list) else None
            references = [part.get("$ref") for part in parts or [] if isinstance(part, dict)]
            if target != base and any(isinstance(ref, str) and component_name(ref) == base for ref in references):
                found.setdefault(target, []).append((tag, values))
    return found


def _self_including(components: typing.Dict[str, Schema]) -> typing.Set[str]:
    """The components that reach themselves through `$ref` and `allOf` alone, with no property, item or union
    member between."""

    def parts(schema: Schema) -> typing.Iterator[str]:
        if not isinstance(schema, dict):
            return
        name = component_name(schema["$ref"]) if isinstance(schema.get("$ref"), str) else None
        if name is not None:
            yield name
        for part in schema.get("allOf") if isinstance(schema.get("allOf"), list) else []:
            yield from parts(part)

    edges = {name: set(parts(schema)) for name, schema in components.items()}
    found = set()
    for start in edges:
        seen, todo = set(), list(edges[start])
        while todo:
            name = todo.pop()
            if name == start:
                found.add(start)
                break
            if name not in seen and name in edges:
                seen.add(name)
                todo.extend(edges[name])
    return found


def _only_required(schema: Schema) -> bool:
    """Whether a converted schema says only which members an object must hold."""
    return (isinstance(schema, dict) and isinstance(schema.get("required"), list)
            and set(schema) <= {"type", "required"} and schema.get("type", "object") == "object")  # fmt: skip


def _of_type(value: typing.Any, kind: typing.Any) -> bool:
    """Whether a JSON value is of a JSON Schema type."""
    if kind == "integer":
        return (isinstance(value, int) and not isinstance(value, bool)) or (isinstance(value, float) and value.is_integer())
    if kind == "number":
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    readers = {"string": str, "boolean": bool, "array": list, "object": dict, "null": type(None)}
    return kind not in readers or isinstance(value, readers[kind])


def _instant(text: str) -> datetime.datetime:
    if "T" not in text.upper():
        raise ValueError(f"{text!r} holds no time")
    return datetime.datetime.fromisoformat(text.upper().replace("Z", "+00:00"))


# How a text of each format is read; email and uri take any text.
_READERS: typing.Dict[str, typing.Callable[[str], typing.Any]] = {
    "date-time": _instant, "date": datetime.date.fromisoformat, "time": datetime.time.fromisoformat,
    "uuid": uuid.UUID, "ipv4": ipaddress.IPv4Address, "ipv6": ipaddress.IPv6Address,
}  # fmt: skip


def _conforms(value: str, format_name: str) -> bool:
    """Whether a text is written in its format."""
    try:
        _READERS.get(format_name, str)(value)
    except ValueError:
        return False
    return True


_CLASS_TOKEN = re.compile(r"\\u[0-9A-Fa-f]{4}|\\x[0-9A-Fa-f]{2}|\\0[0-7]{0,2}|\\.|[^\\]", re.DOTALL)
# An escape outside a class, or a negated class (its members).
_ESCAPE_OR_NEGATED_CLASS = re.compile(r"(\\.)|\[\^((?:\\.|[^\]\\])(?:\\.|[^\]\\])*)\]", re.DOTALL)


def _drawable_pattern(pattern: str) -> str:
    """A pattern as hypothesis can draw from it: the drawn texts hold no NUL, and hypothesis cannot draw from a
    class that excludes a NUL of its own (`[^\\u0000;]`) when NUL is outside its alphabet; without it, the class
    admits the same texts of that alphabet."""
    if not _python_pattern(pattern):
        return pattern

    def without_nul(matched: typing.Match[str]) -> str:
        if matched[1]:
            return matched[0]
        tokens = _CLASS_TOKEN.findall(matched[2])
        kept = [token for index, token in enumerate(tokens)
                if not re.fullmatch(r"\\(?:u0000|x00|0+)|\x00", token)
                or "-" in (tokens[index - 1] if index else "", tokens[index + 1] if index + 1 < len(tokens) else "")]  # fmt: skip
        return "[^" + "".join(kept) + "]" if kept else "[\\s\\S]"

    drawable = _ESCAPE_OR_NEGATED_CLASS.sub(without_nul, pattern)
    return drawable if _python_pattern(drawable) else pattern


def _subschemas_mapped(schema: typing.Dict[str, typing.Any], step: typing.Callable[[Schema], Schema]) -> Schema:
    """The schema with `step` applied to each value under it: enum and const values are data, and the names under
    `properties` are no schemas."""
    out: typing.Dict[str, typing.Any] = {}
    for key, value in schema.items():
        if key in ("enum", "const"):
            out[key] = value
        elif key == "properties":
            out[key] = {name: step(item) for name, item in value.items()}
        else:
            out[key] = step(value)
    return out


def _pruned(schema: Schema) -> Schema:
    """The schema with False wherever it allows no value, carried up through required properties, union members
    and allOf parts: the payload strategies see only the nearest level, and a draw deeper down would never end."""
    if isinstance(schema, list):
        return [_pruned(item) for item in schema]
    if not isinstance(schema, dict):
        return schema
    out = _subschemas_mapped(schema, _pruned)
    if out.get("enum") == [] or any(part is False for part in out.get("allOf") or []):
        return False
    if out.get("type") == "object" and any((out.get("properties") or {}).get(name) is False for name in out.get("required") or []):
        return False
    if isinstance(out.get("properties"), dict) and out.get("additionalProperties") is False:
        # An optional property that allows no value is one a closed object never holds: the payload strategies would
        # pick its name and find nothing to draw.
        needed = out.get("required") or []
        out["properties"] = {name: item for name, item in out["properties"].items() if item is not False or name in needed}
    for key in ("anyOf", "oneOf"):
        if isinstance(out.get(key), list):
            out[key] = [member for member in out[key] if member is not False]
            if not out[key]:
                return False
    return out


def bounded(schema: Schema, most_items: int = MOST_ITEMS) -> Schema:
    """The schema with arrays of at most `most_items` items and maps of as many members beside the properties they
    declare, or as many as it requires."""
    if isinstance(schema, list):
        return [bounded(item, most_items) for item in schema]
    if not isinstance(schema, dict):
        return schema
    out = _subschemas_mapped(schema, lambda item: bounded(item, most_items))
    declared = len(out["properties"]) if isinstance(out.get("properties"), dict) else 0
    if out.get("additionalProperties") is False and not out.get("patternProperties"):
        # A closed object holds no member it does not declare; said here for one that declares none, since the
        # payload strategies otherwise go on drawing names for it and find none.
        out["maxProperties"] = min(declared, out["maxProperties"]) if isinstance(out.get("maxProperties"), int) else declared
    for holds, least, most, beside in (("items", "minItems", "maxItems", 0),
                                       ("additionalProperties", "minProperties", "maxProperties", declared)):
        if holds in out and out[holds] is not False:
            fewest = out[least] if isinstance(out.get(least), int) else 0
            allowed = out[most] if isinstance(out.get(most), int) else beside + most_items
            out[most] = max(fewest, min(allowed, beside + most_items))
    return out


def _forced(schema: Schema, every_property: bool, null: typing.Optional[bool]) -> Schema:
    if isinstance(schema, list):
        return [_forced(item, every_property, null) for item in schema]
    if not isinstance(schema, dict):
        return schema
    out = _subschemas_mapped(schema, lambda item: _forced(item, every_property, null))
    if null and (
        any(variant == {"type": "null"} for key in ("anyOf", "oneOf") for variant in out.get(key, []))
        or (isinstance(out.get("type"), list) and "null" in out["type"])
    ):
        return {"type": "null"}
    if null is False:
        for key in ("anyOf", "oneOf"):
            rest = [variant for variant in out.get(key, []) if variant != {"type": "null"}]
            if key in out and rest:
                out[key] = rest
    if every_property and isinstance(out.get("properties"), dict):
        out["required"] = sorted(set(out.get("required", [])) | {name for name, item in out["properties"].items() if item is not False})
    return out
