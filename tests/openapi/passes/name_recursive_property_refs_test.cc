// Cycles of references into components' properties close on components named after their places; a document
// without such a cycle is left as it is.
#include "openapi/passes/name_recursive_property_refs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "base/error.h"
#include "openapi/load/document_readers.h"
#include "openapi/passes/inline_schema_property_refs.h"

namespace tolvane::openapi {
namespace {

OpenApi read(const std::string& text) {
  base::Result<OpenApi, ReadError> read = read_openapi_yaml(text);
  EXPECT_TRUE(read.ok()) << read.error().text();
  return std::move(read).value();
}

// Each of `levels` properties refers twice to the next (2^levels ways through the component); the last refers
// back to the first when `closed`.
std::string property_diamond(int levels, bool closed) {
  std::string text = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
                     "    C:\n      properties:\n";
  for (int i = 0; i < levels; ++i) {
    const std::string next = "'#/components/schemas/C/properties/p" + std::to_string(i + 1) + "'";
    text += "        p" + std::to_string(i) + ": {properties: {a: {$ref: " + next + "}, b: {items: {$ref: " + next +
            "}}}}\n";
  }
  text += "        p" + std::to_string(levels) + ": " +
          (closed ? "{properties: {back: {$ref: '#/components/schemas/C/properties/p0'}}}\n" : "{type: string}\n");
  text += "    D: {properties: {deep: {$ref: '#/components/schemas/C/properties/p3/properties/b'}}}\n";
  return text;
}

TEST(NameRecursivePropertyRefs, ADiamondClosedOnItselfBecomesOneComponentPerPlace) {
  const auto start = std::chrono::steady_clock::now();
  OpenApi document = read(property_diamond(40, true));
  name_recursive_property_refs(document);
  for (int i = 0; i <= 40; ++i) {
    const std::string key = "CP" + std::to_string(i);
    ASSERT_NE(document.components.schemas.get(key), nullptr) << key;
    EXPECT_EQ(document.components.schemas.get("C")->properties.values.get("p" + std::to_string(i))->reference,
              "#/components/schemas/" + key);
  }
  const Schema& p0 = *document.components.schemas.get("CP0");
  EXPECT_EQ(p0.properties.values.get("a")->reference, "#/components/schemas/CP1");
  EXPECT_EQ(p0.properties.values.get("b")->items->reference, "#/components/schemas/CP1");
  EXPECT_EQ(document.components.schemas.get("CP40")->properties.values.get("back")->reference,
            "#/components/schemas/CP0");
  // A reference into a place, short of the cycle, now points into its component.
  EXPECT_EQ(document.components.schemas.get("D")->properties.values.get("deep")->reference,
            "#/components/schemas/CP3/properties/b");
  // Nothing is left to copy without end.
  EXPECT_TRUE(inline_schema_property_refs(document, "api.yaml", {.max_depth = 64, .max_copied_schemas = 1'000}).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(NameRecursivePropertyRefs, NamesTakenAndPlacesThatOnlyReferOn) {
  OpenApi document = read(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
      "    Pool: {properties: {configs: {items: {$ref: '#/components/schemas/Server/properties/config'}}}}\n"
      "    Server: {properties: {config: {properties: {pools: {items: "
      "{$ref: '#/components/schemas/Pool/properties/configs/items'}}}}}}\n"
      "    ServerConfig: {type: string}\n"
      "    server_config2: {type: string}\n");
  name_recursive_property_refs(document);
  // The key and the type name of the first two forms are taken.
  ASSERT_NE(document.components.schemas.get("ServerConfig3"), nullptr);
  EXPECT_EQ(document.components.schemas.get("Server")->properties.values.get("config")->reference,
            "#/components/schemas/ServerConfig3");
  // Pool's items only refer on: they stay, and the reference to them names the component they come to.
  EXPECT_EQ(document.components.schemas.get("Pool")->properties.values.get("configs")->items->reference,
            "#/components/schemas/ServerConfig3");
  EXPECT_EQ(document.components.schemas.get("ServerConfig3")->properties.values.get("pools")->items->reference,
            "#/components/schemas/ServerConfig3");
  EXPECT_EQ(document.components.schemas.get("PoolConfigsItem"), nullptr);
  EXPECT_EQ(components_named_after_places(document), std::set<std::string>{"ServerConfig3"});
}

TEST(NameRecursivePropertyRefs, DocumentsWithoutACycleAreLeftAsTheyAre) {
  for (const std::string& text :
       {property_diamond(20, false),
        // A cycle through a composition member is no cycle of property references: copying cuts it.
        std::string("openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
                    "    A: {properties: {x: {allOf: [{properties: {y: "
                    "{$ref: '#/components/schemas/A/properties/x'}}}]}}}\n")}) {
    OpenApi document = read(text);
    const OpenApi before = document;
    name_recursive_property_refs(document);
    EXPECT_TRUE(document == before) << text;
  }
}

}  // namespace
}  // namespace tolvane::openapi
