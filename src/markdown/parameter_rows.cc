// The text of a parameter's row in reference.md: its annotation and what follows it on the line.
#include "markdown/parameter_rows.h"

#include "base/text_pieces.h"
#include "markdown/code_fences.h"
#include "platform/trim.h"

namespace tolvane::markdown {

std::string collapse_doc_type_text(std::string_view text) {
  static constexpr std::string_view kDouble = "typing.Optional[typing.Optional[";
  std::string result = base::replace_all(std::string(text), "dt.", "datetime.");
  // One outer pair goes per call, and only when it wraps the whole text: of the 37 characters of
  // "typing.Optional[typing.Optional[str]]", 37 - 32 - 2 = 3 are kept as "str".
  if (result.size() >= kDouble.size() + 2 && result.starts_with(kDouble) && result.ends_with("]]")) {
    result = "typing.Optional[" + result.substr(kDouble.size(), result.size() - kDouble.size() - 2) + "]";
  }
  return result;
}

std::string doc_description_suffix(const std::optional<std::string>& description) {
  if (!description) return " ";
  if (platform::trim_white_space(*description).find('\n') == std::string_view::npos) {
    // The dash is joined before fences are checked, so backticks that start the description no
    // longer start a line and get no backslash.
    return with_fences_closed(" — " + *description);
  }
  // Only line breaks are stripped, so the first line keeps its indentation.
  std::string_view text = *description;
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return with_fences_closed(" \n\n" + std::string(text));
}

}  // namespace tolvane::markdown
