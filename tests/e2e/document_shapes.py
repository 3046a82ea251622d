"""Questions about the shapes of an OpenAPI document's schemas, for leaving the shapes of known faults out of drawn
documents: every schema with the keyword it sits under, what a reference names, which components lie on a
reference cycle."""

import typing

Schema = typing.Dict[str, typing.Any]
COMPONENT = "#/components/schemas/"


class Shapes:
    def __init__(self, document: typing.Dict[str, typing.Any]) -> None:
        self.document = document
        self.components: typing.Dict[str, typing.Any] = ((document.get("components") or {}).get("schemas")) or {}

    def target(self, schema: typing.Any) -> typing.Optional[str]:
        """The component a `$ref` names."""
        if isinstance(schema, dict) and isinstance(schema.get("$ref"), str) and schema["$ref"].startswith(COMPONENT):
            return schema["$ref"][len(COMPONENT):].replace("~1", "/").replace("~0", "~")
        return None

    def resolved(self, schema: typing.Any, seen: typing.Optional[typing.Set[str]] = None) -> typing.Any:
        """A schema with its chain of references followed."""
        seen = set() if seen is None else seen
        name = self.target(schema)
        while name is not None and name not in seen and name in self.components:
            seen.add(name)
            schema = self.components[name]
            name = self.target(schema)
        return schema

    def roots(self) -> typing.Iterator[typing.Tuple[str, typing.Any]]:
        for name, schema in self.components.items():
            yield "component", schema
        for item in (self.document.get("paths") or {}).values():
            for operation in (value for value in item.values() if isinstance(value, dict)):  # not the shared parameters
                for parameter in operation.get("parameters") or []:
                    yield "parameter", parameter.get("schema")
                for media in ((operation.get("requestBody") or {}).get("content") or {}).values():
                    yield "body", media.get("schema")
                for response in (operation.get("responses") or {}).values():
                    for media in (response.get("content") or {}).values():
                        yield "response", media.get("schema")

    def schemas(self) -> typing.Iterator[typing.Tuple[str, Schema]]:
        """Every schema object in the document with the keyword it sits under (`properties/<name>`, `items`,
        `additionalProperties`, `allOf`, `oneOf`, `anyOf`, or where a root sits)."""
        pending = list(self.roots())
        while pending:
            where, schema = pending.pop()
            if not isinstance(schema, dict):
                continue
            yield where, schema
            for name, value in (schema.get("properties") or {}).items():
                pending.append((f"properties/{name}", value))
            for keyword in ("items", "additionalProperties"):
                pending.append((keyword, schema.get(keyword)))
            for keyword in ("allOf", "oneOf", "anyOf"):
                pending += [(keyword, part) for part in schema.get(keyword) or []]

    def references(self, schema: typing.Any) -> typing.Iterator[typing.Tuple[str, str]]:
        """The components a schema refers to, each with the first keyword on the way (`$ref` when it is one)."""
        pending = [("$ref", schema)]
        while pending:
            first, node = pending.pop()
            if not isinstance(node, dict):
                continue
            name = self.target(node)
            if name is not None:
                yield first, name
            for key in ("items", "additionalProperties"):
                pending.append((key if first == "$ref" else first, node.get(key)))
            for value in (node.get("properties") or {}).values():
                pending.append(("properties" if first == "$ref" else first, value))
            for key in ("allOf", "oneOf", "anyOf"):
                pending += [(key if first == "$ref" else first, part) for part in node.get(key) or []]

    def on_a_cycle(self, through: typing.Optional[str] = None) -> typing.Set[str]:
        """The components that refer back to themselves; with `through`, only by a way that passes that keyword."""
        edges = {name: list(self.references(schema)) for name, schema in self.components.items()}
        found = set()
        for start in self.components:
            # (component, whether the way to it passed `through`)
            pending, seen = [(start, False)], set()
            while pending:
                name, passed = pending.pop()
                for keyword, target in edges.get(name, []):
                    state = (target, passed or keyword == through)
                    if target == start and (through is None or state[1]):
                        found.add(start)
                    if state not in seen:
                        seen.add(state)
                        pending.append(state)
        return found

    def is_object(self, schema: typing.Any) -> bool:
        schema = self.resolved(schema)
        return isinstance(schema, dict) and (schema.get("type") == "object" or "properties" in schema) and not any(
            key in schema for key in ("oneOf", "anyOf", "enum"))  # fmt: skip

    def names(self) -> typing.Set[str]:
        """Component, property and tag names."""
        found = set(self.components)
        found |= {where.split("/", 1)[1] for where, _ in self.schemas() if where.startswith("properties/")}
        for item in (self.document.get("paths") or {}).values():
            for operation in (value for value in item.values() if isinstance(value, dict)):  # not the shared parameters
                found |= set(operation.get("tags") or [])
        return found
