// Copies of pointer references (passes 5 and 25) stay bounded when they multiply.
#include <gtest/gtest.h>

#include "openapi/load/document_readers.h"
#include "openapi/passes/reference_text.h"
#include "openapi/passes/schema_pointers.h"
#include "openapi/passes/schema_walker.h"

namespace tolvane::openapi {
namespace {

// A schema counts once for each place where the walk meets it, so equal copies add up and the
// result measures the expanded size.
std::size_t count_schemas(const Schema& schema) {
  std::size_t count = 0;
  walk_schema_tree(schema, [&](const Schema&, const SchemaEdge&) { ++count; });
  return count;
}

TEST(PointerCopyBudget, MultiplyingCopiesStopAtTheBudget) {
  // Each level refers twice to the next: full expansion would copy 2^40 schemas.
  std::string text = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\ncomponents:\n  parameters:\n    P:\n"
                     "      name: p\n      in: query\n      schema:\n        properties:\n";
  // Levels l0 to l39 each hold two references to the next one, and l40 ends the chain.
  for (int i = 0; i < 40; ++i) {
    const std::string next = "{$ref: '#/components/parameters/P/schema/properties/l" + std::to_string(i + 1) + "'}";
    text += "          l" + std::to_string(i) + ": {properties: {a: " + next + ", b: " + next + "}}\n";
  }
  text += "          l40: {type: string}\n";
  cli::Result<OpenApi, ReadError> read = read_openapi_yaml(text);
  ASSERT_TRUE(read.ok()) << read.error().text();
  SchemaPointerMap map;
  // The base pointer must be the one the references are written with, since it begins the keys
  // they are looked up by.
  collect_schema_pointers(*read->components.parameters.get("P")->schema, "#/components/parameters/P/schema", map);

  Schema holder;
  holder.reference = "#/components/parameters/P/schema/properties/l0";
  ReferencesInProgress in_progress;
  // The chain is about 40 levels deep, below the depth limit of 64, so it is the number of schemas
  // that stops the expansion.
  PointerCopyBudget budget{.max_depth = 64, .remaining_schemas = 5000};
  replace_pointer_refs(holder, kComponentParametersPrefix, map, in_progress, budget);
  EXPECT_LE(count_schemas(holder), std::size_t{5000});
  // The lower bound shows that the budget is spent on copies and that the expansion is not given
  // up at the start.
  EXPECT_GT(count_schemas(holder), std::size_t{1000});

  // Within the budget a chain expands fully.
  Schema last;
  // From l39 only one step is left, to l40, so the default budget is enough and the property a
  // takes the type string.
  last.reference = "#/components/parameters/P/schema/properties/l39";
  PointerCopyBudget ample;
  replace_pointer_refs(last, kComponentParametersPrefix, map, in_progress, ample);
  EXPECT_EQ(last.properties.values.get("a")->ty, TypeField(std::string("string")));
}

}  // namespace
}  // namespace tolvane::openapi
