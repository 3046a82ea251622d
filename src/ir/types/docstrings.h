// Descriptions of the document made into the docstrings of generated classes and definitions.
#pragma once

#include <optional>
#include <string>

namespace tolvane::ir {

// The docstring of a field, member or class: trailing white space removed; leading white space removed
// unless the text opens with its own indentation; tabs as four spaces. None for a blank text.
std::optional<std::string> docstring_text(const std::optional<std::string>& description);

// The docstring of a definition or operation: as above, but a last line of only white space becomes one
// final line feed, tabs stay, and a blank text gives the empty text.
std::optional<std::string> definition_docstring(const std::optional<std::string>& description);

// The text without its trailing carriage returns and line feeds.
std::optional<std::string> trim_trailing_newlines(const std::optional<std::string>& text);

}  // namespace tolvane::ir
