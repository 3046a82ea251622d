// A large document's component schemas and operations lowered on several threads come out as when lowered one after
// another in document order, where what a component makes depends on the components before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ir/api/component_types.h"
#include "ir/api/lowering_options.h"
#include "ir/api/component_types_apart.h"
#include "ir/api/endpoint_variants.h"
#include "ir/types/example_literal.h"
#include "ir/types/type_ref.h"
#include "ir/support/documents.h"
#include "ir/types/named_schema.h"
#include "naming/words.h"

namespace tolvane::ir {
namespace {

// Groups of components that read one another: a holder's lists of nullable items name a nullable alias defined before
// it and one defined after it (only the one before is known to admit None when the holder is lowered), a discriminated
// union leaves its discriminant out of its variants, and an inline enum is named as a later component.
std::string large_document(int groups) {
  std::string yaml = "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n";
  for (int i = 0; i < groups; ++i) {
    const std::string n = std::to_string(i);
    const std::string before = std::to_string(std::max(i - 1, 0));
    const std::string after = std::to_string(i + 1);
    yaml += "    Maybe" + n + ": {type: string, nullable: true}\n";
    yaml += "    Holder" + n + ":\n      type: object\n      required: [early, late, own]\n      properties:\n" +
            "        early: {type: array, items: {oneOf: [{$ref: '#/components/schemas/Maybe" + before +
            "'}], nullable: true}}\n" +
            "        late: {type: array, items: {oneOf: [{$ref: '#/components/schemas/Maybe" + after +
            "'}], nullable: true}}\n" +
            "        own: {type: string, enum: [a, b]}\n" +
            "        pet: {$ref: '#/components/schemas/Pet" + n + "'}\n";
    yaml += "    Pet" + n + ":\n      oneOf: [{$ref: '#/components/schemas/Cat" + n +
            "'}, {$ref: '#/components/schemas/Dog" + n + "'}]\n" +
            "      discriminator:\n        propertyName: kind\n        mapping: {cat: '#/components/schemas/Cat" + n +
            "', dog: '#/components/schemas/Dog" + n + "'}\n";
    for (const std::string variant : {"Cat", "Dog"}) {
      yaml += "    " + variant + n + ":\n      type: object\n      required: [kind]\n      properties:\n" +
              "        kind: {type: string}\n        name: {type: string, nullable: true}\n" +
              "        mood: {type: string, enum: [calm, " + variant + "]}\n";
    }
    yaml += "    Holder" + n + "Own: {type: integer}\n";
  }
  yaml += "    Maybe" + std::to_string(groups) + ": {type: string, nullable: true}\n";
  return yaml;
}

struct Lowered {
  std::vector<TypeDefinition> definitions;
  std::map<std::string, std::string> left_out;
  std::vector<std::optional<std::size_t>> own;
};

LoweringState first_state(const openapi::OpenApi& document) {
  LoweringState state(document.components.schemas);
  for (const auto& [name, property] : discriminant_properties(document)) state.omitted_properties[name] = property;
  return state;
}

Lowered one_after_another(const openapi::OpenApi& document) {
  LoweringState state = first_state(document);
  Lowered lowered;
  for (const auto& [name, schema] : document.components.schemas) {
    const std::string type_name = naming::pascal_case(name);
    lower_named_schema(state, type_name, schema);
    const bool made = !state.definitions.empty() && type_name_of(state.definitions.back()) == type_name;
    lowered.own.push_back(made ? std::optional(state.definitions.size() - 1) : std::nullopt);
  }
  lowered.definitions = std::move(state.definitions);
  lowered.left_out = std::move(state.omitted_properties);
  return lowered;
}

const Model& model_named(const std::vector<TypeDefinition>& definitions, const std::string& name) {
  const auto found = std::ranges::find_if(definitions, [&](const TypeDefinition& definition) {
    return std::holds_alternative<Model>(definition) && type_name_of(definition) == name;
  });
  EXPECT_NE(found, definitions.end()) << name;
  return std::get<Model>(*found);
}

TEST(ComponentTypesApart, LowerAsOneAfterAnother) {
  const openapi::OpenApi document = testing::document(large_document(120));
  const Lowered expected = one_after_another(document);

  LoweringState state = first_state(document);
  std::vector<std::optional<std::size_t>> own;
  ASSERT_TRUE(lower_component_types_apart(state, own, LoweringSpread{}.least_components));
  ASSERT_EQ(state.definitions.size(), expected.definitions.size());
  for (std::size_t i = 0; i < expected.definitions.size(); ++i) {
    EXPECT_EQ(state.definitions[i], expected.definitions[i]) << i << " " << type_name_of(expected.definitions[i]);
  }
  EXPECT_EQ(state.omitted_properties, expected.left_out);
  EXPECT_EQ(own, expected.own);

  // The document is one where order matters: the alias before a holder admits None, the one after is not yet known,
  // so only the later one's items are made optional.
  const Model& holder = model_named(state.definitions, "Holder7");
  ASSERT_GE(holder.fields.size(), 2U);
  EXPECT_EQ(debug_text(holder.fields[0].type_ref), "List[Named(Maybe6)]");
  EXPECT_EQ(debug_text(holder.fields[1].type_ref), "List[Optional[Named(Maybe8)]]");
}

TEST(ComponentTypesApart, SmallDocumentIsLeftToTheOneByOneLowering) {
  const openapi::OpenApi document = testing::document(large_document(3));
  LoweringState state = first_state(document);
  std::vector<std::optional<std::size_t>> own;
  EXPECT_FALSE(lower_component_types_apart(state, own, LoweringSpread{}.least_components));
  EXPECT_TRUE(state.definitions.empty());
}

// Operations with inline bodies and responses whose types share names across operations, nullable references, and two
// operations of one method name (the later replaces the earlier).
std::string many_operations(int count) {
  std::string yaml = "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths:\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const std::string id = i == count - 1 ? "op0" : "op" + n;
    yaml += "  /things/" + n + ":\n    post:\n      operationId: " + id + "\n" +
            "      requestBody:\n        content:\n          application/json:\n            schema:\n" +
            "              type: object\n              required: [mode]\n              properties:\n" +
            "                mode: {type: string, enum: [fast, slow" + n + "]}\n" +
            "                maybe: {allOf: [{$ref: '#/components/schemas/Maybe'}], nullable: true}\n" +
            "                inner: {type: object, properties: {depth: {type: integer, nullable: true}}}\n" +
            "      responses:\n        '200':\n          description: ok\n          content:\n" +
            "            application/json:\n              schema:\n                type: object\n" +
            "                properties:\n                  id: {type: string}\n" +
            "                  tags: {type: array, items: {type: string, enum: [a, b" + n + "]}}\n";
  }
  yaml += "components:\n  schemas:\n    Maybe: {type: string, nullable: true}\n";
  return yaml;
}

TEST(EndpointsApart, LowerAsOneAfterAnother) {
  const openapi::OpenApi document = testing::document(many_operations(90));
  const LoweringState component_types = lower_component_types(document, {}, LoweringSpread{}.least_components);
  const EndpointLoweringInputs inputs = endpoint_lowering_inputs(
      document, component_types.definitions, {},
      [](const json::Value& value, bool int64) { return ExampleLiteral::of_python(value, int64); });

  std::vector<NamespacedType> apart_types;
  const LoweredEndpoints apart = lower_endpoints(inputs, apart_types, nullptr, false);
  // Sharing with another lowering takes them one after another.
  SharedEndpoints shared({});
  std::vector<NamespacedType> serial_types;
  const LoweredEndpoints serial = lower_endpoints(inputs, serial_types, &shared, false);

  ASSERT_EQ(apart.endpoints.size(), 89U);
  EXPECT_EQ(apart.endpoints, serial.endpoints);
  EXPECT_EQ(apart.replaced, serial.replaced);
  ASSERT_EQ(apart_types.size(), serial_types.size());
  for (std::size_t i = 0; i < serial_types.size(); ++i) {
    EXPECT_EQ(apart_types[i], serial_types[i]) << i << " " << type_name_of(serial_types[i].definition);
  }
}

}  // namespace
}  // namespace tolvane::ir
