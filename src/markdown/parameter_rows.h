// The text of a parameter's row in reference.md: its annotation and what follows it on the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::markdown {

// The annotation as reference.md shows it, from the annotation a method declares (as read back from a generated
// tree): "dt." written "datetime.", and one doubled Optional collapsed.
std::string collapse_doc_type_text(std::string_view text);

// What follows a parameter's annotation on its line: a space alone, " — " and a one-line description, or an
// empty line and a description of several lines.
std::string doc_description_suffix(const std::optional<std::string>& description);

}  // namespace tolvane::markdown
