// The compiled-in texts: equal to their sources (the runtime texts in manifest order, with the line feeds they must
// have; the templates every file of their folder).
#include "emit/templating/runtime_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tolvane::emit {
namespace {

// Compares the texts built into the program with the files under the runtime folder of the source
// tree, read again when the test runs. The manifest gives the expected order of the runtime texts,
// while the sorted folder listing gives that of the templates. Further tests fix the order of the
// core modules, the empty lines at the start and end of each text, and which paths a lookup
// accepts.
const std::string kRuntimeDir = std::string(TOLVANE_SOURCE_DIR) + "/src/emit/runtime/";

// Binary mode keeps carriage returns and line feeds as stored, so the comparison is byte for byte.
// A file that cannot be opened records a failure and yields an empty text, and the test goes on.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The manifest's paths: the runtime texts.
std::vector<std::string> manifest_paths() {
  std::vector<std::string> paths;
  std::istringstream lines(read_file(kRuntimeDir + "manifest.txt"));
  for (std::string line; std::getline(lines, line);) {
    // Empty lines and lines beginning with `#` are not paths; the other lines are kept in file
    // order, which the table must follow.
    if (!line.empty() && line[0] != '#') paths.push_back(line);
  }
  return paths;
}

std::size_t leading_line_feeds(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && text[count] == '\n') ++count;
  return count;
}

TEST(RuntimeTexts, EqualTheirSourcesInManifestOrder) {
  const std::vector<std::string> paths = manifest_paths();
  // Equal sizes are required before the loop, which indexes the table by the manifest's positions.
  ASSERT_EQ(templating::runtime_texts().size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // A text under `texts/` is stored without those six characters: `texts/CONTRIBUTING.md` is
    // looked up as `CONTRIBUTING.md`. The file itself is still read by its full manifest path.
    std::string expected_path = paths[i].starts_with("texts/") ? paths[i].substr(6) : paths[i];
    EXPECT_EQ(templating::runtime_texts()[i].path, expected_path);
    EXPECT_EQ(templating::runtime_texts()[i].text, read_file(kRuntimeDir + paths[i])) << paths[i];
  }
}

TEST(TemplateTexts, AreEveryFileOfTheTemplatesFolderAndStayApartFromTheRuntimeTexts) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kRuntimeDir + "templates")) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order, so the names are sorted; the template table must
  // therefore be sorted by name as well.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(templating::template_texts().size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(templating::template_texts()[i].path, names[i]);
    EXPECT_EQ(templating::template_texts()[i].text, read_file(kRuntimeDir + "templates/" + names[i])) << names[i];
    EXPECT_EQ(templating::template_text(names[i]), templating::template_texts()[i].text) << names[i];
    // An SDK file of the same name is never taken for a fixed runtime module.
    EXPECT_FALSE(templating::runtime_text(names[i]).has_value()) << names[i];
    EXPECT_FALSE(templating::runtime_text("templates/" + names[i]).has_value()) << names[i];
  }
}

TEST(RuntimeTexts, CoreModulesComeFirstInWritingOrder) {
  const std::vector<std::string_view> expected = {
      "core/api_error.py",       "core/datetime_utils.py",    "core/enum.py",               "core/file.py",
      "core/force_multipart.py", "core/http_client.py",       "core/http_response.py",
      "core/http_sse/__init__.py", "core/http_sse/_api.py",   "core/http_sse/_decoders.py",
      "core/http_sse/_exceptions.py", "core/http_sse/_models.py", "core/json_lines.py", "core/jsonable_encoder.py",
      "core/logging.py",
      "core/parse_error.py",     "core/pydantic_utilities.py", "core/query_encoder.py", "core/redaction.py",
      "core/remove_none_from_dict.py", "core/request_options.py", "core/response_json.py", "core/serialization.py", "core/pagination.py",
      "core/form_encoder.py",    "core/parameter_styles.py",    "core/merged_fields.py"};
  // The list covers only the beginning of the table, so further texts may follow it, but a new one
  // placed among these modules must be added here too.
  ASSERT_GE(templating::runtime_texts().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(templating::runtime_texts()[i].path, expected[i]);
}

TEST(RuntimeTexts, ModulesBeginWithTheirEmptyLinesAndEndWithOneLineFeed) {
  for (const templating::RuntimeText& entry : templating::runtime_texts()) {
    // Texts outside `core/` start with no empty line; the two named modules are tested before the
    // `core/` prefix, since that branch would match them too.
    std::size_t expected = 0;
    if (entry.path == "core/http_sse/__init__.py") {
      expected = 4;
    } else if (entry.path == "core/pydantic_utilities.py") {
      expected = 3;
    } else if (entry.path.starts_with("core/")) {
      expected = 2;
    }
    EXPECT_EQ(leading_line_feeds(entry.text), expected) << entry.path;
    // The check of the second last character below needs at least two characters, so a shorter
    // text stops the test here.
    ASSERT_GE(entry.text.size(), 2u) << entry.path;
    // The metadata record is written as stored, without a final line feed.
    if (entry.path == ".vorn/metadata.json") {
      EXPECT_EQ(entry.text.back(), '}') << entry.path;
      continue;
    }
    EXPECT_EQ(entry.text.back(), '\n') << entry.path;
    EXPECT_NE(entry.text[entry.text.size() - 2], '\n') << entry.path;
    EXPECT_EQ(entry.text.find('\r'), std::string_view::npos) << entry.path;
  }
}

TEST(RuntimeTexts, LookupByPath) {
  EXPECT_TRUE(templating::runtime_text("core/pagination.py").has_value());
  EXPECT_TRUE(templating::runtime_text("CONTRIBUTING.md").has_value());
  EXPECT_TRUE(templating::runtime_text(".vorn/metadata.json").has_value());
  EXPECT_FALSE(templating::runtime_text("core/client_wrapper.py").has_value());
  // The manifest's `texts/` prefix belongs to the source path only and is no lookup key.
  EXPECT_FALSE(templating::runtime_text("texts/CONTRIBUTING.md").has_value());
}

}  // namespace
}  // namespace tolvane::emit
