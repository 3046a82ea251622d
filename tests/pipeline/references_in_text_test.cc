// The text scan that lets the raw tree be read beside the typed load: it may say no to a document whose
// references all point within, never yes to one with a reference out.
#include "pipeline/references_in_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tolvane::pipeline {
namespace {

struct Case {
  std::string_view text;
  bool within;
};

TEST(ReferencesInText, SaysYesOnlyWhenEveryRefIsAQuotedTextStartingWithHash) {
  using namespace std::string_view_literals;
  const Case cases[] = {
      {R"({"a": 1})", true},
      {R"({"$ref": "#/components/schemas/A"})", true},
      {R"({"$ref":"#/a","b":{"$ref" : "#/b"}})", true},
      {"a:\n  $ref: '#/components/schemas/A'\n  b: {$ref: \"#/b\"}\n", true},
      {R"({"$ref": "other.json#/a"})", false},
      {R"({"$ref": "https://example.com/a.json"})", false},
      {"a:\n  $ref: other.yaml\n", false},
      // A value the scan cannot see as a quoted text: an alias, a tag, a value on the next line, no value.
      {"a: &x '#/a'\nb:\n  $ref: *x\n", false},
      {"b:\n  $ref: !!str '#/a'\n", false},
      {"{\"$ref\":\n  \"#/a\"}", false},
      {R"({"$ref"})", false},
      {"$ref", false},
      // "$ref" in a description is no key, but the scan does not tell: no verdict.
      {R"({"description": "see $ref here"})", false},
      // Escapes that spell a letter of "$ref" in another way; a harmless escape keeps the verdict.
      {R"({"\u0024ref": "https://example.com/a"})", false},
      {R"({"$r\u0065f": "x.json"})", false},
      {"b: {\"$r\\x65f\": x.json}\n", false},
      {"b: {\"$r\\U00000065f\": x.json}\n", false},
      {"b: {\"$r\\\nef\": x.json}\n", false},
      {R"({"$ref": "#/a", "d": "caf\u00e9 \\u0024"})", true},
      // A wide encoding has zero bytes between the letters.
      {"{\0\"\0$\0r\0e\0f\0\"\0:\0\"\0x\0\"\0}"sv, false},
  };
  for (const Case& c : cases) EXPECT_EQ(text_refers_only_within(c.text), c.within) << c.text;
}

}  // namespace
}  // namespace tolvane::pipeline
