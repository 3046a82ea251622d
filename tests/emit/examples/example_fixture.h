// A small lowered API built by hand for the example tests: models, an enum, aliases and unions.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "emit/examples/declared_example.h"
#include "emit/examples/example_value.h"
#include "ir/api/lowered_api.h"
#include "ir/types/example_literal.h"
#include "ir/types/example_text.h"

namespace tolvane::emit::examples::fixture {

inline ir::TypeRef prim(ir::PrimitiveKind kind) { return ir::TypeRef::primitive(kind); }
inline ir::TypeRef named(std::string name) { return ir::TypeRef::named(std::move(name)); }
inline ir::TypeRef str() { return prim(ir::PrimitiveKind::Str); }

// The text of a string literal between single quotes, with its backslash escapes taken back; none for other text.
inline std::optional<json::Value> single_quoted_text(const std::string& text) {
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != '\\' || i + 2 >= text.size()) {
      out += text[i];
      continue;
    }
    const char escaped = text[++i];
    out += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
  }
  return json::Value::text(std::move(out));
}

// The example lowering keeps for this text, JSON text or a Python literal between single quotes, beside the value
// it spells.
inline ir::ExampleLiteral literal_of(const std::string& text) {
  if (std::optional<json::Value> value = ir::read_example_text(text)) {
    return ir::ExampleLiteral{text, std::move(*value), ir::ExampleSpelling::Json};
  }
  if (std::optional<json::Value> value = single_quoted_text(text)) {
    std::optional<ir::ExampleLiteral> python_spelled = ir::ExampleLiteral::of_python(*value, false);
    if (python_spelled && python_spelled->python == text) return std::move(*python_spelled);
  }
  ADD_FAILURE() << "no example lowering keeps is written " << text;
  return ir::ExampleLiteral::of_json(json::Value());
}

inline ir::ModelField field(std::string wire, ir::TypeRef type, bool required, bool optional = false) {
  ir::ModelField out;
  out.python_name = wire;
  out.wire_name = std::move(wire);
  out.type_ref = std::move(type);
  out.required = required;
  out.optional = optional || !required;
  return out;
}

inline ir::Model model(std::string name, std::vector<ir::ModelField> fields) {
  ir::Model out;
  out.type_name = std::move(name);
  out.fields = std::move(fields);
  return out;
}

// Pet(name: str required, tag: str optional); Owner(pet: Pet required, nick: str required-optional);
// Cat(meow: bool), Dog(bark: bool); Node(parent: Node, children: List[Node]); Color enum RED, GREEN;
// Loop alias to Loop2, Loop2 alias to Loop; Empty model.
inline ir::LoweredApi example_api() {
  ir::LoweredApi api;
  api.type_definitions.push_back(model("Pet", {field("name", str(), true), field("tag", str(), false)}));
  api.type_definitions.push_back(
      model("Owner", {field("pet", named("Pet"), true), field("nick", str(), true, true)}));
  api.type_definitions.push_back(model("Cat", {field("meow", prim(ir::PrimitiveKind::Bool), true)}));
  api.type_definitions.push_back(model("Dog", {field("bark", prim(ir::PrimitiveKind::Bool), true)}));
  api.type_definitions.push_back(
      model("Node", {field("parent", named("Node"), true), field("children", ir::TypeRef::list(named("Node")), true)}));
  ir::Enum color;
  color.type_name = "Color";
  color.members = {{"RED", "RED", "RED", {}}, {"GREEN", "GREEN", "GREEN", {}}};
  api.type_definitions.push_back(color);
  ir::Enum broken = color;
  broken.type_name = "Broken";
  broken.example_member = 7;
  api.type_definitions.push_back(broken);
  api.type_definitions.push_back(ir::Alias{"Loop", "loop", {}, named("Loop2")});
  api.type_definitions.push_back(ir::Alias{"Loop2", "loop2", {}, named("Loop")});
  api.type_definitions.push_back(model("Empty", {}));
  ir::DiscriminatedUnion shape;
  shape.type_name = "Shape";
  shape.discriminant = "kind";
  ir::DiscriminatedVariant wrapper;
  wrapper.class_name = "ShapeCount";
  wrapper.value = "count";
  wrapper.value_wrapper = true;
  wrapper.fields = {field("value", prim(ir::PrimitiveKind::Int), true)};
  shape.variants = {wrapper};
  api.namespaced_types.push_back({shape, "shapes"});
  return api;
}

}  // namespace tolvane::emit::examples::fixture
