// The formatter's tab step: the generated modules may carry a document's tabs, which ruff's indentation cannot
// hold.
#pragma once

#include <string>

namespace tolvane::pyfmt {

// What becomes of a tab inside a one-line string literal.
enum class LiteralTabs {
  kSpaces,   // four spaces, as everywhere else: the value the literal holds changes
  kEscaped,  // `\t` (a raw literal keeps the tab byte itself): the literal holds the document's bytes
};

// Replaces every tab of a Python module's text by four spaces, but, with `LiteralTabs::kEscaped`, a tab inside a
// one-line string literal (an enum value, a default, a key), which keeps its value. Comments and triple-quoted
// strings (docstrings) take four spaces either way.
void replace_tabs(std::string& text, LiteralTabs literal_tabs);

}  // namespace tolvane::pyfmt
