// Objects whose properties stand beside string-enum values, on tolvane's own output: a generated SDK, copied as
// the reference and rewritten the way the reference generator writes such an object (a map of the enum), compares
// as matched through the rule, file by file; an unrelated change, or a document without the shape, is a mismatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "parity/file_pair.h"
#include "support/generated_and_reference_tree.h"

namespace tolvane::compare {
namespace {

// Two objects carry typed properties beside an enum for their other keys: `data` of User, and
// `opts` of Options, whose property `deep` has the same shape one level down. `plain` is the
// contrast, a map of an enum without properties; write_reference has no entry for it.
constexpr std::string_view kSpec = R"(openapi: 3.0.3
info: {title: Snd, version: '1'}
paths:
  /users:
    get:
      operationId: getUser
      responses:
        '200':
          description: ok
          content:
            application/json:
              schema: {$ref: '#/components/schemas/User'}
    post:
      operationId: setOptions
      requestBody:
        content:
          application/json:
            schema: {$ref: '#/components/schemas/Options'}
      responses:
        '204': {description: ok}
components:
  schemas:
    User:
      type: object
      properties:
        data:
          type: object
          properties:
            parent: {type: string, enum: [ok, x]}
          additionalProperties: {type: string, enum: ['null', a]}
        plain:
          type: object
          additionalProperties: {type: string, enum: [m, n]}
    Options:
      type: object
      properties:
        opts:
          type: object
          properties:
            deep:
              type: object
              properties:
                k: {type: string}
              additionalProperties: {type: string, enum: [u, v]}
          additionalProperties: {type: string, enum: [s, t]}
)";

// Relative to a tree's root and without a leading slash: joined with `/`, an absolute path would
// replace the root instead of extending it.
constexpr std::string_view kTypes = "src/snd/types/";

std::string replace_word(std::string text, const std::string& from, const std::string& to) {
  return std::regex_replace(text, std::regex("\\b" + from + "\\b"), to);
}

// tolvane's tree rewritten as Vorn writes it: each model of properties (N) a map of the enum NValue, the types of
// its properties gone, and the model argument sent as it is.
void write_reference(const std::filesystem::path& tolvane, const std::filesystem::path& reference) {
  // `name` and `module` get the suffixes `Value` and `_value` in the rewriting; `property_type`
  // and `property_module` say what to take out.
  struct Map {
    std::string name, module, property_type, property_module;
  };
  const Map maps[] = {{"UserData", "user_data", "UserDataParent", "user_data_parent"},
                      {"OptionsOpts", "options_opts", "OptionsOptsDeep", "options_opts_deep"}};
  std::filesystem::copy(tolvane, reference, std::filesystem::copy_options::recursive);
  for (const Map& map : maps) {
    std::filesystem::remove(reference / kTypes / (map.module + ".py"));
    std::filesystem::remove(reference / kTypes / (map.property_module + ".py"));
    // The temporary stream closes at the end of this statement, so the module is complete on disk
    // before the walk below starts.
    std::ofstream(reference / kTypes / (map.module + "_value.py"))
        << "import enum\n\n\nclass " << map.name << "Value(enum.StrEnum):\n    S = \"s\"\n";
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(reference)) {
    // The modules just written already carry their final names. The extension is not checked, so
    // reference.md goes through the same rewriting as the Python files.
    if (!entry.is_regular_file() || entry.path().filename().string().ends_with("_value.py")) continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string original = text;
    for (const Map& map : maps) {
      std::vector<std::string> kept;
      for (const std::string& line : parity::split_lines(text)) {
        // A substring test, unlike the replacements below: a line with a longer name that merely
        // contains the property type is dropped too.
        if (line.find(map.property_type) == std::string::npos) kept.push_back(line);
      }
      text.clear();
      for (std::size_t i = 0; i < kept.size(); ++i) text += (i ? "\n" : "") + kept[i];
      text = replace_word(text, map.name, map.name + "Value");
      text = replace_word(text, map.module, map.module + "_value");
      // Expects the name as renamed above: `Optional[UserData]` has become
      // `Optional[UserDataValue]` and now becomes `Optional[typing.Dict[str, UserDataValue]]`.
      text = std::regex_replace(text, std::regex("Optional\\[" + map.name + "Value\\]"),
                                "Optional[typing.Dict[str, " + map.name + "Value]]");
    }
    // Has to follow the loop: the two closing brackets after `OptsValue` are those of the Dict
    // added there and of the Optional around it. A call with `object_=opts` shrinks to `opts`,
    // even when its arguments stand on lines of their own.
    text = std::regex_replace(
        text, std::regex("convert_and_respect_annotation_metadata\\(\\s*object_=(\\w+), annotation=[^\\n]*OptsValue\\]\\]"
                         ", direction=\"write\"\\s*\\)"),
        "$1");
    if (text != original) std::ofstream(entry.path()) << text;
  }
}

class EnumMapModelTree : public testing::GeneratedAndReferenceTree {
 protected:
  void SetUp() override { generate(kSpec, write_reference); }
};

TEST_F(EnumMapModelTree, MatchesThroughTheRuleUntilAnUnrelatedChange) {
  std::ifstream raw(work_.path() / "reference/src/snd/raw_client.py");
  const std::string raw_text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  // Stops here if the pattern for the conversion call no longer fits the generated code, since the
  // comparison would then start from a reference that still converts the map.
  ASSERT_NE(raw_text.find("\"opts\": opts,"), std::string::npos) << "the reference sends the map as it is";
  // The list also names modules that write_reference deletes, such as user_data.py, and those it
  // creates, such as user_data_value.py.
  expect_explained_until_an_unrelated_change(
      "properties-beside-enum-map",
      {"reference.md", "src/snd/__init__.py", "src/snd/client.py", "src/snd/raw_client.py", "src/snd/types/__init__.py",
       "src/snd/types/options_opts.py", "src/snd/types/options_opts_deep.py", "src/snd/types/options_opts_value.py",
       "src/snd/types/user.py", "src/snd/types/user_data.py", "src/snd/types/user_data_parent.py",
       "src/snd/types/user_data_value.py"},
      "src/snd/types/user.py");
}

TEST_F(EnumMapModelTree, ADocumentWithoutTheShapeExplainsNothing) {
  expect_nothing_explained_without_the_document();
}

}  // namespace
}  // namespace tolvane::compare
