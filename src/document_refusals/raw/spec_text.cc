// A document file's text, read once, and its YAML composition, made at most once.
#include "document_refusals/raw/spec_text.h"

#include "base/regular_file.h"

namespace tolvane::document_refusals {

const base::Result<std::string, base::IoError>& SpecText::bytes() {
  if (!bytes_) bytes_.emplace(base::read_regular_file(spec_));
  return *bytes_;
}

const yaml::Result<yaml::Document>* SpecText::composed() {
  if (!composed_) {
    const base::Result<std::string, base::IoError>& text = bytes();
    if (!text) return nullptr;
    composed_.emplace(yaml::compose(*text));
  }
  return &*composed_;
}

}  // namespace tolvane::document_refusals
