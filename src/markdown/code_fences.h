// Document text placed in README.md or reference.md must not leave a code fence open: an unmatched fence line
// would pair with the fences of the generated text around it, and show the rest of the document as code.
#pragma once

#include <string>

namespace tolvane::markdown {

// The text unchanged when its code fences pair up among themselves (every fence it opens, it closes); otherwise
// each fence line that stays unmatched gets a backslash before its first backtick or tilde, which shows the
// same characters but opens no fence.
std::string with_fences_closed(std::string text);

}  // namespace tolvane::markdown
