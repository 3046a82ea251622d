// Whether a document's text shows, before it is read, that every "$ref" in it points into the document itself.
#pragma once

#include <string_view>

namespace tolvane::pipeline {

// True when every place the characters "$ref" appear in the text is a key whose value is a quoted text starting
// with '#'. Then every "$ref" of the document, read as JSON or YAML, points into it. False is no verdict: a
// "$ref" in a description, a value on the next line, a YAML alias or tag, or an escape that could spell one of
// the characters all give false, and the caller reads the tree to know.
bool text_refers_only_within(std::string_view text);

}  // namespace tolvane::pipeline
