// The loader's front end: the reader chosen by extension, the file read, the JSON-to-YAML retry, the version
// checks and the date scalars of YAML documents.
#include "openapi/load/load_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "openapi/load/api_key_check.h"
#include "openapi/load/normalisation_steps.h"
#include "openapi/load/spec_extension.h"
#include "support/temp_dir.h"

namespace tolvane::openapi {
namespace {

using testing::TempDir;

// Only the last path component counts, after a trailing `/` or `/.` is set aside, so the dot in
// `a.b/spec` gives nothing. A leading dot alone starts no extension: `.json` has none, while
// `..json` has `json`. Letters come back in lower case, and a component that is not UTF-8 has no
// extension.
TEST(SpecExtension, LastComponentAfterItsLastDot) {
  struct Case {
    const char* path;
    // The two empty results differ: an empty string means the name ends in a dot, as in `spec.`,
    // and nullopt means there is no extension.
    std::optional<std::string> extension;
  };
  const std::vector<Case> cases = {
      {"spec.yaml", "yaml"},       {"dir/spec.JSON", "json"},     {"archive.tar.Yml", "yml"},
      {"spec.", ""},               {"spec", std::nullopt},        {".json", std::nullopt},
      {"..json", "json"},          {"dir/spec.yaml/", "yaml"},    {"dir/spec.yaml/.", "yaml"},
      {"dir/..", std::nullopt},    {"/", std::nullopt},           {".", std::nullopt},
      {"a.b/spec", std::nullopt},  {"spec.\xFF", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(spec_extension(c.path), c.extension) << c.path;
  EXPECT_EQ(spec_format("a.YAML"), SpecFormat::Yaml);
  EXPECT_EQ(spec_format("a.yMl"), SpecFormat::Yaml);
  EXPECT_EQ(spec_format("a.Json"), SpecFormat::Json);
  // `txt` is a proper extension but names no format, so spec_format gives nullopt for it just as
  // it would have to for a file without one.
  EXPECT_EQ(spec_format("a.txt"), std::nullopt);
}

// File name and bytes in; the error message (empty when the document loads) out.
struct FrontEndCase {
  // The file is written under this name, so its ending is what picks the reader for the row.
  const char* name;
  std::string bytes;
  std::string message;  // with {} for the path
};

// Each row's file lies in a temporary directory whose path is known only at run time, so the table
// leaves a hole for it. Only the first `{}` is filled, and the 2 skips its two characters. A
// message without a hole comes back unchanged.
std::string expected(const std::string& message, const std::filesystem::path& path) {
  const std::size_t hole = message.find("{}");
  if (hole == std::string::npos) return message;
  return message.substr(0, hole) + path.string() + message.substr(hole + 2);
}

TEST(ReadDocumentFile, FrontEndTable) {
  const std::string kBom = "\xEF\xBB\xBF";
  // Columns count from 1. In `{"openapi": }` the closing brace is character 13, and it stays 13
  // with a byte-order mark in front. In the last row column 41 is the final digit of 1e400, so the
  // message is the one from the first, failed JSON read and not the YAML reader's complaint about
  // the unclosed bracket. A bare `openapi: 3` passes the version check, while '2.0' is refused.
  const std::vector<FrontEndCase> cases = {
      {"spec.Yml", "openapi: 3.0.0\n", ""},
      {"spec.YAML", kBom + "openapi: 3.1.0\n", ""},
      {"three.yaml", "openapi: 3\n", ""},
      {"spec.", "openapi: 3.0.0\n", "unsupported spec extension for {}: expected .yml, .yaml, or .json"},
      {"spec.txt", "openapi: 3.0.0\n", "unsupported spec extension for {}: expected .yml, .yaml, or .json"},
      {".yaml", "openapi: 3.0.0\n", "unsupported spec extension for {}: expected .yml, .yaml, or .json"},
      {"spec", "openapi: 3.0.0\n", "unsupported spec extension for {}: expected .yml, .yaml, or .json"},
      {"no-version.yaml", "info:\n  title: x\n",
       "invalid OpenAPI document {}: missing `openapi` version field; is this an OpenAPI document?"},
      {"empty-version.yaml", "openapi: ''\n",
       "invalid OpenAPI document {}: missing `openapi` version field; is this an OpenAPI document?"},
      {"swagger.yaml", "openapi: '2.0'\n",
       "invalid OpenAPI document {}: unsupported OpenAPI version `2.0`; tolvane supports 3.x"},
      {"syntax.yaml", "openapi: [\n",
       "could not parse OpenAPI document {}: while parsing a flow node at line 2 column 1, did not find expected "
       "node content at line 2 column 1"},
      {"repeated.yaml", "openapi: 3.0.0\nopenapi: 3.0.1\n",
       "could not parse OpenAPI document {}: duplicate mapping key: openapi at line 2 column 1"},
      // A byte-order mark before JSON is skipped, as before YAML; positions are counted after it.
      {"bom.json", kBom + R"({"openapi": "3.0.0"})", ""},
      {"bom-syntax.json", kBom + R"({"openapi": })",
       "could not parse OpenAPI document {}: expected value at line 1 column 13"},
      {"syntax.json", R"({"openapi": })", "could not parse OpenAPI document {}: expected value at line 1 column 13"},
      // A document is text: bytes that are not UTF-8 are refused before the JSON reader runs, as the YAML
      // reader refuses them itself.
      {"latin1.json", "{\"openapi\": \"3.0.0\", \"info\": {\"title\": \"caf\xE9\"}}",
       "could not read spec {}: stream did not contain valid UTF-8"},
      {"latin1.yaml", "openapi: 3.0.0\ninfo: {title: caf\xE9}\n",
       "could not parse OpenAPI document {}: invalid trailing UTF-8 octet (#x7D) at line 2 column 19"},
      // A number the JSON reader cannot hold: the YAML reader reads the document instead.
      {"big.JSON", R"({"openapi": "3.0.0", "x-tolvane-sdk-variables": {"big": 1e400}})", ""},
      // ... unless the YAML reader fails too; then the JSON error stands.
      {"big-broken.json", R"({"x-tolvane-sdk-variables": {"big": 1e400}, "y": [})",
       "could not parse OpenAPI document {}: number out of range at line 1 column 41"},
  };
  for (const FrontEndCase& c : cases) {
    // Every row gets a TempDir of its own, declared inside the loop so that it lives until the
    // row's file has been read and its message compared.
    TempDir dir;
    const std::filesystem::path path = dir.write(c.name, c.bytes);
    base::Result<OpenApi> document = read_document_file(path);
    if (c.message.empty()) {
      EXPECT_TRUE(document.ok()) << c.name << ": " << (document ? "" : base::error_message(document.error()));
    } else {
      // This has to be an ASSERT: the next line takes the error, which a loaded document does not
      // have. It ends the whole table at the first such row, whereas a document that fails to load
      // unexpectedly is only recorded above and the loop goes on.
      ASSERT_FALSE(document.ok()) << c.name;
      EXPECT_EQ(base::error_message(document.error()), expected(c.message, path)) << c.name;
    }
  }
}

TEST(ReadDocumentFile, TheFileIsReadBeforeItsExtensionIsLookedAt) {
  TempDir dir;
  // Both faults are present here, a missing file and an extension that is not supported. The
  // message about the missing file shows which one is met first.
  base::Result<OpenApi> missing = read_document_file(dir.path() / "spec.txt");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(base::error_message(missing.error()),
            "could not read spec " + (dir.path() / "spec.txt").string() + ": No such file or directory (os error 2)");
  // The name ends in .yaml, so the extension cannot be what fails; opening or reading the
  // directory is. Only the end of the message is compared, with 21 being the Linux error number
  // for a directory.
  std::filesystem::create_directory(dir.path() / "dir.yaml");
  base::Result<OpenApi> directory = read_document_file(dir.path() / "dir.yaml");
  ASSERT_FALSE(directory.ok());
  EXPECT_TRUE(base::error_message(directory.error()).ends_with(": Is a directory (os error 21)"));
}

TEST(ReadDocumentFile, DateScalarsOnlyForYamlReads) {
  TempDir dir;
  base::Result<OpenApi> yaml = read_document_file(dir.write("a.yaml", "openapi: 3.0.0\nx-d: 2024-01-15\n"));
  ASSERT_TRUE(yaml.ok());
  ASSERT_TRUE(yaml->date_scalars.has_value());
  // The unquoted date is collected in its written form, even though it stands under an extension
  // key at the root.
  EXPECT_EQ(*yaml->date_scalars, (std::set<std::string>{"2024-01-15"}));

  base::Result<OpenApi> short_yaml = read_document_file(dir.write("b.yml", "openapi: 3"));
  ASSERT_TRUE(short_yaml.ok());
  ASSERT_TRUE(short_yaml->date_scalars.has_value());
  // For a YAML read the set is present even when no date was found. Code can therefore tell "YAML
  // without dates" from "not a YAML document", which leaves the optional unset.
  EXPECT_TRUE(short_yaml->date_scalars->empty());

  // Re-read as YAML after a number error, still a JSON document.
  const std::string big = R"({"openapi": "3.0.0", "d": "2024-01-15", "x-vorn-sdk-variables": {"n": 1e999}})";
  // 1e999 is beyond the range of a double, which ends near 1.8e308, so the JSON reader fails and
  // the YAML reader takes over. The quoted date in the same text must not turn up as a date
  // scalar.
  base::Result<OpenApi> json = read_document_file(dir.write("c.json", big));
  ASSERT_TRUE(json.ok()) << base::error_message(json.error());
  EXPECT_FALSE(json->date_scalars.has_value());
}

TEST(ReadDocumentFile, JsonTextReadsIntoTheModelOrFailsWithItsPosition) {
  TempDir dir;
  // The upper-case ending still selects the JSON reader.
  const std::filesystem::path good = dir.write("spec.JSON", R"({"openapi": "3.0.0", "info": {"title": "Pets"}})");
  base::Result<OpenApi> document = read_document_file(good);
  ASSERT_TRUE(document.ok()) << base::error_message(document.error());
  EXPECT_EQ(document->openapi, "3.0.0");
  EXPECT_EQ(document->info.title, "Pets");

  // Character 20 is the comma and 21 the brace after it: the error points at the brace, where
  // another key was due, and not at the comma.
  const std::filesystem::path bad = dir.write("bad.json", "{\"openapi\": \"3.0.0\",}");
  document = read_document_file(bad);
  ASSERT_FALSE(document.ok());
  EXPECT_EQ(base::error_message(document.error()),
            "could not parse OpenAPI document " + bad.string() + ": trailing comma at line 1 column 21");
}

TEST(ApiKeyCheck, BlankOrAbsentName) {
  EXPECT_TRUE(api_key_name_missing(std::nullopt));
  EXPECT_TRUE(api_key_name_missing(std::string("")));
  // Blank covers more than ASCII: besides the space and the tab, this name holds a no-break space
  // and an ideographic space.
  EXPECT_TRUE(api_key_name_missing(std::string(" \t\u00a0\u3000")));
  // Spaces around other text do not make a name missing.
  EXPECT_FALSE(api_key_name_missing(std::string(" X-Api-Key ")));
  EXPECT_EQ(base::error_message(api_key_name_error("api.yaml", "key")),
            "invalid OpenAPI document api.yaml: apiKey security scheme `key` is missing its required `name` (the "
            "parameter carrying the key)");
}

// These rows go through load_document, because the check is one of the normalisation steps and
// read_document_file alone would not show its place among them. It runs after
// resolve_security_scheme_refs and before resolve_external_refs, which is why C fails under its
// own key and E does not.
TEST(LoadDocument, ApiKeySchemesNeedANameAfterTheFirstPasses) {
  struct Case {
    const char* schemes;
    std::string message;  // empty when the document loads
  };
  // Only the scheme's key varies between the messages; the `{}` is left in for expected() to fill
  // with the path.
  const auto with = [](const char* key) {
    return std::string("invalid OpenAPI document {}: apiKey security scheme `") + key +
           "` is missing its required `name` (the parameter carrying the key)";
  };
  // The check looks at apiKey schemes only: an http scheme with a blank name loads, and so does
  // one with no type. Where both A and B lack a name, the first in document order is reported and
  // B is never mentioned.
  const std::vector<Case> cases = {
      {"K: {type: apiKey, in: header, name: '   '}", with("K")},
      {"K: {type: apiKey, in: header}", with("K")},
      {"K: {type: apiKey, in: header, name: ' X '}", ""},
      {"K: {type: http, scheme: basic, name: '   '}", ""},
      {"K: {in: header}", ""},
      {"A: {type: apiKey, name: ''}\n    B: {type: apiKey}", with("A")},
      // resolve_security_scheme_refs has copied the target's missing name into C, which comes first.
      {"C: {$ref: '#/components/securitySchemes/D'}\n    D: {type: apiKey}", with("C")},
      // Supplied only by another document: exempt here.
      {"E: {$ref: 'other.yaml#/components/securitySchemes/Key'}", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The scheme text is inserted after four spaces of indentation, so a row with two schemes has
    // to bring its own line break and four spaces before the second one. Otherwise the two would
    // not be siblings under securitySchemes.
    const std::filesystem::path path =
        dir.write("spec.yaml", std::string("openapi: 3.1.0\ncomponents:\n  securitySchemes:\n    ") + c.schemes + "\n");
    base::Result<OpenApi> document = load_document(path);
    if (c.message.empty()) {
      EXPECT_TRUE(document.ok()) << c.schemes << ": " << (document ? "" : base::error_message(document.error()));
    } else {
      ASSERT_FALSE(document.ok()) << c.schemes;
      EXPECT_EQ(base::error_message(document.error()), expected(c.message, path)) << c.schemes;
    }
  }
}

TEST(NormalisationSteps, FixedOrderOfPassesChecksAndValidations) {
  std::vector<std::string> names;
  for (const NormalisationStep& step : normalisation_steps()) {
    names.emplace_back(step.name);
    // A step without a function would otherwise only show up when a document is loaded.
    EXPECT_NE(step.run, nullptr) << step.name;
  }
  // The passes depend on their order, so the whole list is compared, not just its members. A new
  // step needs its name added here at the place where it runs.
  const std::vector<std::string> expected_names = {
      "decode_percent_encoded_refs", "inline_path_place_refs",
      "resolve_security_scheme_refs", "promote_event_stream_item_schemas", "check_api_key_names",
      "resolve_external_refs",        "rewrite_float_types",               "drop_array_properties",
      "inline_parameter_schema_refs", "drop_webhook_operations",           "escape_comment_closers",
      "apply_root_pagination",        "apply_type_name_overrides",         "hoist_response_schema_refs",
      "hoist_named_inline_schemas",   "name_recursive_property_refs",      "inline_schema_property_refs",
      "drop_scalar_compositions",     "drop_dangling_schema_refs",         "drop_dangling_subschema_refs",
      "distribute_union_bases",       "rename_body_collisions",       "rename_union_schemas",              "split_type_lists",
      "apply_discriminated_flags",    "settle_unlisted_required",          "mark_nullable_references",
      "inline_parameter_refs",        "check_header_parameter_schemas",    "check_operation_ids",
      "inline_response_refs",         "rewrite_inlined_schema_refs",       "inline_path_pointer_refs",
      "inline_request_body_refs"};
  EXPECT_EQ(names, expected_names);
  // Index 4 is check_api_key_names and index 28 below is check_header_parameter_schemas, counted
  // from 0 in the list above. A step inserted ahead of either one moves its index, so these
  // numbers must be changed along with the list.
  EXPECT_EQ(normalisation_steps()[4].kind, StepKind::LoaderCheck);
  EXPECT_EQ(normalisation_steps()[28].kind, StepKind::Validation);
}

}  // namespace
}  // namespace tolvane::openapi
