// A document file's text, read once, and its YAML composition, made at most once: the version probe and the
// raw value tree both read them, and a large YAML document costs its composition once instead of twice.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/io_error.h"
#include "base/result.h"
#include "openapi/json_text/raw_value.h"
#include "yaml/compose.h"

namespace tolvane::document_refusals {

class SpecText {
 public:
  explicit SpecText(std::filesystem::path spec) : spec_(std::move(spec)) {}
  SpecText(const SpecText&) = delete;
  SpecText& operator=(const SpecText&) = delete;

  const std::filesystem::path& spec() const { return spec_; }
  // The file's bytes, or why they cannot be read (read on first use).
  const base::Result<std::string, base::IoError>& bytes();
  // The bytes composed by the YAML reader (on first use); null when the file cannot be read.
  const yaml::Result<yaml::Document>* composed();

  // What the JSON reader noted while it read the raw value tree from these bytes; none when another reader
  // read the tree, or nothing did.
  const std::optional<openapi::json_text::RawReadNotes>& json_tree_notes() const { return json_tree_notes_; }
  void note_json_tree(const openapi::json_text::RawReadNotes& notes) {
    json_tree_notes_ = notes;
    tree_notes_ = notes;
  }
  // The same notes of the raw value tree read from these bytes, by either reader; none when nothing read it.
  const std::optional<openapi::json_text::RawReadNotes>& tree_notes() const { return tree_notes_; }
  void note_yaml_tree(const openapi::json_text::RawReadNotes& notes) { tree_notes_ = notes; }

 private:
  std::filesystem::path spec_;
  std::optional<base::Result<std::string, base::IoError>> bytes_;
  std::optional<yaml::Result<yaml::Document>> composed_;
  std::optional<openapi::json_text::RawReadNotes> json_tree_notes_;
  std::optional<openapi::json_text::RawReadNotes> tree_notes_;
};

}  // namespace tolvane::document_refusals
