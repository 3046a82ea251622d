// Reading parameters, their location, named examples, media types with their encodings, responses and
// request bodies.
#include <gtest/gtest.h>

#include "openapi/model/open_api.h"
#include "openapi/model/read_test_support.h"

namespace tolvane::openapi {
namespace {

using model_testing::expect_reads;

// Pins how YAML text becomes parameter, example, media type, response and request body records.
// Each table row is composed, read into a fresh record and dumped, and the compact JSON at the
// row's dotted path is compared with the expected text. A failed compose or read gives its message
// instead, so the path plays no part in error rows. Together the tables fix which keys count, what
// null means for a field, and which wrong shapes are rejected rather than tolerated.
TEST(ParameterReader, Fields) {
  // The dump uses its own member names, so the document key in appears as location and
  // x-tolvane-ignore as ignore_tolvane. The comparison is on text, so a new or moved member in the
  // dump must be matched here in the same position. Note that name is an empty string, not null:
  // it has no unset state.
  constexpr const char* kEmpty =
      R"({"reference":null,"name":"","location":null,"required":null,"explode":null,"style":null,)"
      R"("description":null,"schema":null,"content":{},"example":null,"examples":{},"ignore_tolvane":null,)"
      R"("ignore_vorn":null,"parameter_name_tolvane":null,"parameter_name_vorn":null,"default_tolvane":null,)"
      R"("default_vorn":null,"sdk_variable_tolvane":null,"sdk_variable_vorn":null})";
  // Null is accepted for optional fields but is an error for name, although leaving name out is
  // fine. Location words match in lower case exactly, so Query becomes Other instead of failing;
  // the mapping form needs a single key with a null value, as in {header: ~}. A schema of the
  // wrong shape is kept and flagged malformed, while wrong shapes for content or examples stop the
  // read. Schema next to content, and example next to examples, are both kept without one
  // overriding the other.
  expect_reads<Parameter>({
      {"~", "", kEmpty},
      {"{}", "", kEmpty},
      {"deprecated: true\nName: n\nIN: query\nx-other: [1, {a: b}]", "", kEmpty},
      {"name: 42", "name", R"("42")"},
      {"name: ~", "", "error:*"},
      {"name: [a]", "", "error: expected string scalar"},
      {"in: query", "location", R"("Query")"},
      {"in: path", "location", R"("Path")"},
      {"in: header", "location", R"("Header")"},
      {"in: cookie", "location", R"("Cookie")"},
      {"in: Query", "location", R"("Other")"},
      {"in: PATH", "location", R"("Other")"},
      {"in: body", "location", R"("Other")"},
      {"in: ''", "location", R"("Other")"},
      {"in: ~", "location", "null"},
      {"in: {header: ~}", "location", R"("Header")"},
      {"in: {header: }", "location", R"("Header")"},
      {"in: [query]", "", "error:*"},
      {"in: {query: 1}", "", "error:*"},
      {"in: {query: ~, path: ~}", "", "error:*"},
      {"in: {}", "", "error:*"},
      {"required: True", "required", "true"},
      {"required: false", "required", "false"},
      {"required: ~", "required", "null"},
      {"required: yes", "", "error: invalid boolean (strict mode expects true/false)"},
      {"explode: FALSE", "explode", "false"},
      {"style: ''", "style", R"("")"},
      {"style: 1.0", "style", R"("1.0")"},
      {"style: true", "style", R"("true")"},
      {"schema: ~", "schema", "null"},
      {"schema: string", "schema.ty", R"("string")"},
      {"schema: true", "schema.malformed", "true"},
      {"schema: [a]", "schema.malformed", "true"},
      {"schema: {}", "schema.malformed", "false"},
      {"schema: {}", "schema.ty", "null"},
      {"content: ~", "content", "{}"},
      {"examples: ~", "examples", "{}"},
      {"examples: [a]", "", "error: expected mapping start"},
      {"content: text", "", "error: expected mapping start"},
      {"example: ~", "example", "null"},
      {"example: [~]", "example", "[null]"},
      {"example: {b: 1, a: 'x'}", "example", R"({"b":1,"a":"x"})"},
      {"x-tolvane-default: ~", "default_tolvane", "null"},
      {"x-tolvane-default: 5\nx-vorn-default: five", "default_vorn", R"("five")"},
      {"x-tolvane-ignore: true\nx-vorn-ignore: false", "ignore_tolvane", "true"},
      {"x-tolvane-ignore: true\nx-vorn-ignore: false", "ignore_vorn", "false"},
      {"x-tolvane-parameter-name: '  '", "parameter_name_tolvane", R"("  ")"},
      {"x-vorn-sdk-variable: tenant", "sdk_variable_vorn", R"("tenant")"},
      {"schema: {}\ncontent: {text/plain: {}}", "content.text/plain.schema", "null"},
      {"schema: {}\ncontent: {text/plain: {}}", "schema.malformed", "false"},
      {"example: 1\nexamples: {b: {value: 2}, a: {value: 3}}", "examples",
       R"({"b":{"reference":null,"value":2},"a":{"reference":null,"value":3}})"},
      {"example: 1\nexamples: {b: {value: 2}, a: {value: 3}}", "example", "1"},
      {"content: {b/b: {}, a/a: {}}", "content.b/b.example", "null"},
      {"[name]", "", "error: expected mapping start"},
      {"name", "", "error: expected mapping start"},
  });
}

// A reference and an inline value can stand side by side: the read stores the reference text and
// leaves the value as written instead of choosing between them.
TEST(ParameterExampleReader, KeepsValueAndReference) {
  // The value is free-form, so {} and [~] survive as they are, but a null value dumps the same as
  // an absent one. The externalValue key is skipped and does not fill value.
  expect_reads<ParameterExample>({
      {"~", "", R"({"reference":null,"value":null})"},
      {"{}", "", R"({"reference":null,"value":null})"},
      {"summary: s\ndescription: d\nvalue: 3", "", R"({"reference":null,"value":3})"},
      {"externalValue: https://x\nx-a: 1", "", R"({"reference":null,"value":null})"},
      {"value: ~", "value", "null"},
      {"value: {}", "value", "{}"},
      {"value: [~]", "value", "[null]"},
      {"$ref: '#/components/examples/e'\nvalue: v", "", R"({"reference":"#/components/examples/e","value":"v"})"},
      {"$ref: [a]", "", "error: expected string scalar"},
      {"text", "", "error: expected mapping start"},
      {"[a]", "", "error: expected mapping start"},
  });
}

// A media type is stricter about its schema than a parameter: schema: string or schema: true fails
// here, where the parameter reader accepts both.
TEST(MediaTypeReader, Fields) {
  // Absent maps dump as {} and absent single fields as null, so a row with examples: ~ and
  // encoding: ~ must give this same text.
  constexpr const char* kEmpty =
      R"({"sdk_method_name_tolvane":null,"sdk_method_name_vorn":null,"schema":null,"item_schema":null,)"
      R"("example":null,"examples":{},"encoding":{}})";
  // Falsy examples such as 0 and false must not be mistaken for unset. A null entry inside a map
  // still creates the entry with blank fields, as meta: ~ does under encoding. The key item_schema
  // is a dump name, not a document key, so even a list under it is skipped without an error.
  expect_reads<MediaTypeDecl>({
      {"~", "", kEmpty},
      {"{}", "", kEmpty},
      {"schema:", "schema", "null"},
      {"schema: null", "schema", "null"},
      {"schema: ~", "schema", "null"},
      {"itemSchema: ~", "item_schema", "null"},
      {"itemSchema: {}", "item_schema.malformed", "false"},
      {"example: ~", "example", "null"},
      {"example: 0", "example", "0"},
      {"example: false", "example", "false"},
      {"examples: ~\nencoding: ~", "", kEmpty},
      {"Schema: {}\nitem_schema: [a]\nx-a: b", "", kEmpty},
      {"x-vorn-sdk-method-name: list", "sdk_method_name_vorn", R"("list")"},
      {"x-vorn-sdk-method-name: list", "sdk_method_name_tolvane", "null"},
      {"x-tolvane-sdk-method-name: '  '", "sdk_method_name_tolvane", R"("  ")"},
      {"x-tolvane-sdk-method-name: [a, b]", "", "error: expected string scalar"},
      {"examples: {z: {value: 1}, a: ~}", "examples", R"({"z":{"reference":null,"value":1},"a":{"reference":null,"value":null}})"},
      {"encoding: {file: {contentType: image/png, headers: {X: {}}}, meta: ~}", "encoding",
       R"({"file":{"content_type":"image/png","style":null,"explode":null},"meta":{"content_type":null,"style":null,"explode":null}})"},
      {"encoding: {file: text}", "", "error: expected mapping start"},
      {"encoding: {file: {contentType: [a]}}", "", "error: expected string scalar"},
      {"schema: string", "", "error: expected mapping start"},
      {"schema: true", "", "error: expected mapping start"},
      {"itemSchema: string", "", "error: expected mapping start"},
      {"[a]", "", "error: expected mapping start"},
      {"application/json", "", "error: expected mapping start"},
  });
}

// Both records carry a content map, and the rows reach into it by media type name; the slash is
// harmless because paths split at dots alone.
TEST(ResponseAndRequestBodyReaders, Fields) {
  // Media type names are compared by exact case, so application/json and Application/JSON are two
  // entries, and x-note is kept as an ordinary name. Unknown keys, even the numeric 200, are
  // skipped with their values.
  expect_reads<Response>({
      {"headers: {X: {}}\nlinks: {l: {}}\nx-a: 1\n200: x", "", R"({"reference":null,"description":null,"content":{}})"},
      {"description: 42", "description", R"("42")"},
      {"description: ~", "description", "null"},
      {"description: ''", "description", R"("")"},
      {"$ref: '#/components/responses/r'", "reference", R"("#/components/responses/r")"},
      {"content: ~", "content", "{}"},
      {"content: {application/json: {}, Application/JSON: {}, x-note: {}}", "content.Application/JSON.example",
       "null"},
      {"content: {application/json: {}, Application/JSON: {}, x-note: {}}", "content.x-note.example", "null"},
      {"content: [a]", "", "error: expected mapping start"},
      {"description: [a]", "", "error: expected string scalar"},
      {"OK", "", "error: expected mapping start"},
  });
  // The last three flags in the dump are not taken from the document: writing from_component:
  // true, with or without an x- prefix, leaves the flag false. Booleans accept true and false in
  // the tested capitalisations, while yes and 1 are refused.
  expect_reads<RequestBody>({
      {"~", "", R"({"reference":null,"required":null,"description":null,"content":{},"from_component":false,"all_of_unwrapped":false,"shape_admitted":false})"},
      {"required: TRUE", "required", "true"},
      {"required: ~", "required", "null"},
      {"required: yes", "", "error: invalid boolean (strict mode expects true/false)"},
      {"required: 1", "", "error: invalid boolean (strict mode expects true/false)"},
      {"required: true\nfrom_component: true\nx-from-component: true", "from_component", "false"},
      {"description: true", "description", R"("true")"},
      {"content: {multipart/form-data: {encoding: {f: {contentType: a/b}}}}",
       "content.multipart/form-data.encoding.f.content_type", R"("a/b")"},
      {"[a]", "", "error: expected mapping start"},
  });
}

}  // namespace
}  // namespace tolvane::openapi
