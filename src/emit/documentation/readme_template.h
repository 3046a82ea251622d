// The README's template: fixed text with placeholders such as @@PKG@@ that the README writer replaces in turn.
#pragma once

#include <string_view>

namespace tolvane::emit::documentation {

std::string_view readme_template();

}  // namespace tolvane::emit::documentation
