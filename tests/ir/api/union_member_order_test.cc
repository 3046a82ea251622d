// Union members holding enum texts go before the members that pydantic's lax parsing would let take those texts.
#include "ir/api/union_member_order.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

constexpr std::string_view kDocument = R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /u:
    get:
      responses:
        "200":
          description: ok
          content: {application/json: {schema: {oneOf: [{type: boolean}, {type: string, enum: ["y"]}]}}}
components:
  schemas:
    U: {oneOf: %s}
    OnOff: {type: string, enum: ["on", "off"]}
    IntOrT: {oneOf: [{type: integer}, {type: string, enum: [t]}]}
    IntOrZero: {oneOf: [{type: integer}, {type: string, enum: ['0']}]}
    Model: {type: object, properties: {f: {oneOf: [{type: boolean}, {type: string, enum: ["1"]}]}}}
)";

LoweredApi lowered(std::string_view members) {
  std::string yaml(kDocument);
  yaml.replace(yaml.find("%s"), 2, members);
  const base::Result<LoweringOptions> options = build_lowering_options({.package_name = "t"}, "");
  EXPECT_TRUE(options);
  return lower_document(testing::document(yaml), *options);
}

std::string target_of(const LoweredApi& api, std::string_view name) {
  for (const TypeDefinition& definition : api.type_definitions) {
    const auto* alias = std::get_if<Alias>(&definition);
    if (alias != nullptr && alias->type_name == name) return debug_text(alias->target);
  }
  for (const NamespacedType& type : api.namespaced_types) {
    const auto* alias = std::get_if<Alias>(&type.definition);
    if (alias != nullptr && alias->type_name == name) return debug_text(alias->target);
  }
  return "no alias " + std::string(name);
}

TEST(UnionMemberOrder, AnEnumMovesBeforeTheFirstMemberThatConvertsOneOfItsTexts) {
  const struct {
    std::string_view members;
    std::string_view target;
  } cases[] = {
      // Nothing converted: the order stays.
      {"[{type: integer}, {type: string, enum: [a, '1.5']}, {type: string}]", "Union[Int, Named(UOne), Str]"},
      {"[{type: boolean}, {type: string}, {type: number}]", "Union[Bool, Str, Float]"},
      {"[{type: string, format: date}, {type: string, enum: [today]}]", "Union[Date, Named(UOne)]"},
      // Before the first member that converts a text, not past the ones before it.
      {"[{type: number}, {type: boolean}, {type: string, enum: ['true']}]", "Union[Float, Named(UTwo), Bool]"},
      {"[{type: boolean}, {type: number}, {type: string, enum: [x, '1']}]", "Union[Named(UTwo), Bool, Float]"},
      {"[{type: string, format: date-time}, {type: string, enum: ['0']}]", "Union[Named(UOne), DateTime]"},
      {"[{type: boolean}, {type: string, enum: ['no', null], nullable: true}]", "Union[Optional[Named(UOne)], Bool]"},
      {"[{type: boolean}, {$ref: '#/components/schemas/OnOff'}]", "Union[Named(OnOff), Bool]"},
      // Through arrays and maps, item against item and value against value.
      {"[{type: array, items: {type: boolean}}, {type: array, items: {$ref: '#/components/schemas/OnOff'}}]",
       "Union[List[Named(OnOff)], List[Bool]]"},
      {"[{type: array, items: {type: integer}}, {type: string, enum: ['1']}]",
       "Union[List[Int], Named(UOne)]"},
      {"[{additionalProperties: {type: boolean}}, {additionalProperties: {$ref: '#/components/schemas/OnOff'}}]",
       "Union[Dict[Str, Named(OnOff)], Dict[Str, Bool]]"},
      {"[{additionalProperties: {type: integer}}, {additionalProperties: {$ref: '#/components/schemas/OnOff'}}]",
       "Union[Dict[Str, Int], Dict[Str, Named(OnOff)]]"},
      // A member that also holds an int could take values of the members it would pass: it stays.
      {"[{type: boolean}, {$ref: '#/components/schemas/IntOrT'}]", "Union[Bool, Named(IntOrT)]"},
      {"[{type: number}, {$ref: '#/components/schemas/IntOrZero'}]", "Union[Float, Named(IntOrZero)]"},
      // It goes first where what it also holds takes none of their values: ints and objects take no date-time
      // text, objects no bool.
      {"[{type: string, format: date-time}, {$ref: '#/components/schemas/IntOrZero'}]",
       "Union[Named(IntOrZero), DateTime]"},
      {"[{type: boolean}, {oneOf: [{type: object, properties: {a: {type: string}}}, "
       "{$ref: '#/components/schemas/OnOff'}]}]",
       "Union[Named(UOne), Bool]"},
      // And only where one of its texts is converted now: a str member takes them as they are.
      {"[{type: string}, {type: boolean}, {oneOf: [{type: object, properties: {a: {type: string}}}, "
       "{$ref: '#/components/schemas/OnOff'}]}]",
       "Union[Str, Bool, Named(UTwo)]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(target_of(lowered(c.members), "U"), c.target) << c.members;
  }
}

TEST(UnionMemberOrder, ModelFieldsAndInlineResponsesAreReorderedToo) {
  const LoweredApi api = lowered("[{type: string}]");
  EXPECT_EQ(target_of(api, "ModelF"), "Union[Named(ModelFOne), Bool]");
  ASSERT_EQ(api.endpoints.size(), 1u);
  ASSERT_TRUE(api.endpoints[0].response_type);
  EXPECT_EQ(debug_text(*api.endpoints[0].response_type), "Named(GetUResponse)");
  EXPECT_EQ(target_of(api, "GetUResponse"), "Union[Named(GetUResponseOne), Bool]");
}

}  // namespace
}  // namespace tolvane::ir
