// JSON pointer lookup (the strict form) in the raw document, and the extension cycle walk with its budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/extension_cycles.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {
namespace {

// References are followed through small trees, first as plain pointers, then as fragments that may
// be percent-encoded, and last through extensions that may lead back to themselves. Lookups return
// an address within the tree, or null when nothing is there. The cycle walk keeps its budget in a
// state object that the caller makes and can read afterwards.
json::Value tree_of(std::string_view yaml) {
  base::Result<json::Value, openapi::ReadError> value = parse_document_value(yaml);
  EXPECT_TRUE(value.ok());
  return value ? std::move(value).value() : json::Value();
}

TEST(LookupJsonPointer, Segments) {
  const json::Value tree = tree_of("a/b: {'': 1}\n'~x': 2\nlist: [10, 11]\n");
  struct Case {
    const char* pointer;
    const char* found;  // the value as text, or null for none
  };
  // "/a~1b/" is the key "a/b" and then the empty key. On a list, "+01" and "1" are both index 1,
  // but "-", "+" and the empty text are no index, and 2 is past the end.
  const Case cases[] = {
      {"/a~1b/", "1"}, {"/~0x", "2"},     {"/list/+01", "11"}, {"/list/1", "11"}, {"/list/2", nullptr},
      {"/list/-", nullptr}, {"/list/+", nullptr}, {"/list/", nullptr}, {"list", nullptr}, {"/missing", nullptr},
  };
  for (const Case& c : cases) {
    const json::Value* value = json::follow_json_pointer(tree, c.pointer, json::PointerForm::Strict);
    if (c.found == nullptr) {
      EXPECT_EQ(value, nullptr) << c.pointer;
    } else {
      ASSERT_NE(value, nullptr) << c.pointer;
      EXPECT_EQ(std::to_string(value->as_unsigned()), c.found) << c.pointer;
    }
  }
  EXPECT_EQ(json::follow_json_pointer(tree, "", json::PointerForm::Strict), &tree);
}

// A reference is read as written first, so a key that holds "%" keeps being found; else as a URI fragment.
TEST(LookupJsonPointer, FragmentReadPercentDecodedWhenNothingIsFoundAsWritten) {
  const json::Value tree = tree_of("a/{b}: 1\n'p%q': 2\n'p%25q': 3\n'x y': 4\n'~1': 5\n");
  struct Case {
    const char* reference;
    const char* found;
  };
  // "p%25q" is found as written and gives 3; decoding it first would have given "p%q" and 2.
  // "p%2525q" is decoded once, to "p%25q". "%7E01" becomes "~01", and then the pointer escape
  // turns that into the key "~1". A broken escape finds nothing.
  const Case cases[] = {
      {"#/a~1%7Bb%7D", "1"}, {"#/a~1%7bb%7d", "1"}, {"#/p%25q", "3"}, {"#/p%2525q", "3"}, {"#/x%20y", "4"},
      {"#/%7E01", "5"},      {"#/p%q", "2"},        {"#/x%2", nullptr}, {"#/x%", nullptr}, {"#/x%zz", nullptr},
  };
  for (const Case& c : cases) {
    const json::Value* value = json::follow_local_reference(tree, c.reference);
    if (c.found == nullptr) {
      EXPECT_EQ(value, nullptr) << c.reference;
    } else {
      ASSERT_NE(value, nullptr) << c.reference;
      EXPECT_EQ(std::to_string(value->as_unsigned()), c.found) << c.reference;
    }
  }
  EXPECT_EQ(json::percent_decoded_fragment("%"), std::nullopt);
  EXPECT_EQ(json::percent_decoded_fragment("a%4"), std::nullopt);
  EXPECT_EQ(json::percent_decoded_fragment("%G0"), std::nullopt);
  // The text is split at its slashes before "~1" is turned back, so "/a/{id}" stays one token.
  EXPECT_EQ(json::local_reference_tokens("#/paths/~1a~1%7Bid%7D/get"),
            (std::vector<std::string>{"paths", "/a/{id}", "get"}));
  EXPECT_EQ(json::local_reference_tokens("#/a%"), std::nullopt);
  EXPECT_EQ(json::local_reference_tokens("other.yaml#/a"), std::nullopt);
}

TEST(ExtensionCycles, PropertySchemasAndBudget) {
  // An extension carrying a reference right on a property schema is not searched; one level deeper it is.
  const json::Value shallow = tree_of("N: {properties: {p: {x-r: {$ref: '#/N'}}}}\n");
  ReferenceWalkState state = new_reference_walk_state();
  EXPECT_EQ(find_extension_reference_cycle(shallow, shallow, "", state, false), std::nullopt);
  const json::Value deeper = tree_of("N: {properties: {p: {x-r: {a: {$ref: '#/N'}}}}}\n");
  // The walk writes to the state, so a second search needs a new one.
  state = new_reference_walk_state();
  EXPECT_EQ(find_extension_reference_cycle(deeper, deeper, "", state, false), "N/properties/p/x-r");

  const json::Value chain = tree_of("x-start: {$ref: '#/A'}\nA: {x-n: {$ref: '#/B'}}\nB: {x-n: {$ref: '#/C'}}\nC: {}\n");
  state = new_reference_walk_state();
  // The chain ends at C without a cycle, so the result is empty with any budget. The exhausted
  // flag tells a search that was cut short from one that finished, and exhausted_at names the
  // extension it had set out from.
  state.budget = 4;
  EXPECT_EQ(find_extension_reference_cycle(chain, chain, "", state, false), std::nullopt);
  EXPECT_TRUE(state.exhausted);
  EXPECT_EQ(state.exhausted_at, "x-start");
}

}  // namespace
}  // namespace tolvane::document_refusals
