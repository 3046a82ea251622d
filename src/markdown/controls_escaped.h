// Document text in README.md and reference.md shows the characters a reader would not see as themselves by their
// escapes, as the Python modules write them: a terminal showing the file would act on a control character, and an
// editor would show a line with a bidirectional control reordered, so that a copied example reads otherwise than it
// runs.
#pragma once

#include <string>

namespace tolvane::markdown {

// Whether the code point is written by its escape: a C0 control but the tab and the line ends, or an invisible
// control (DEL, a C1 control, a format character, a line or paragraph separator).
bool escaped_in_markdown(char32_t c);

// The text with every character `escaped_in_markdown` names written as its Python escape (\x1b, \u202e), which a
// Python string literal of an example reads back as the same character; every other byte as it was.
std::string with_controls_escaped(std::string text);

}  // namespace tolvane::markdown
