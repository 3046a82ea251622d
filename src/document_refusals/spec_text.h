// A document file's text, read once, and its YAML composition, made at most once: the version probe and the
// raw value tree both read them, and a large YAML document costs its composition once instead of twice.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/io_error.h"
#include "base/result.h"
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

  // Whether the raw value tree was read from these bytes by the JSON reader, with no key of its outermost
  // object repeated: the text is then one that the version probe's reading accepts too, and the tree shows
  // the `openapi` member as the probe would read it.
  bool tree_read_as_json() const { return tree_read_as_json_; }
  void note_tree_read_as_json() { tree_read_as_json_ = true; }

 private:
  std::filesystem::path spec_;
  std::optional<base::Result<std::string, base::IoError>> bytes_;
  std::optional<yaml::Result<yaml::Document>> composed_;
  bool tree_read_as_json_ = false;
};

}  // namespace tolvane::document_refusals
