// Comment and trailing-blank normalisation of Python source, so two modules compare by what they do.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::comparison_text {

// Removes comments outside string literals and trailing spaces and tabs from lines that do not end inside a
// string literal. Every line is kept, so line numbers stay those of the input.
std::string normalize_python_text(std::string_view text);

}  // namespace tolvane::comparison_text
