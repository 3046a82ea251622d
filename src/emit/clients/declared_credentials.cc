// The API keys whose names the runtime's word lists (core/redaction.py) miss.
#include "emit/clients/declared_credentials.h"

#include <set>
#include <string_view>

#include "emit/templating/runtime_texts.h"
#include "naming/ascii.h"
#include "platform/invariant.h"

namespace tolvane::emit::clients {
namespace {

// Finds the API key names that contain none of the runtime's own credential words, so that they
// can be declared to it. The words are cut out of the text of the compiled-in redaction module,
// one list for headers and one for query parameters, and each key is tested against the list for
// the place it is sent in. A change to the layout of those tuples in the Python source breaks the
// parsing here, which stops on an invariant.
constexpr std::string_view kRedactionModule = "core/redaction.py";

// The quoted words of the tuple assigned to `variable` on one line of the runtime's redaction module.
std::vector<std::string> runtime_words(std::string_view variable) {
  const std::optional<std::string_view> text = templating::runtime_text(kRedactionModule);
  TOLVANE_INVARIANT(text.has_value(), "the redaction module is compiled in");
  // The leading line feed ties the match to an unindented assignment at the start of a line, so a
  // mention of the variable elsewhere is passed over.
  const std::string head = "\n" + std::string(variable) + " = (";
  const std::size_t start = text->find(head);
  TOLVANE_INVARIANT(start != std::string_view::npos, "the redaction module assigns its word lists");
  std::string_view rest = text->substr(start + head.size());
  rest = rest.substr(0, rest.find(')'));
  std::vector<std::string> words;
  for (std::size_t open = rest.find('"'); open != std::string_view::npos; open = rest.find('"', open)) {
    const std::size_t close = rest.find('"', open + 1);
    TOLVANE_INVARIANT(close != std::string_view::npos, "the word lists hold closed strings");
    words.emplace_back(rest.substr(open + 1, close - open - 1));
    // Steps past the closing quote, or the loop's next search would take it for an opening one.
    open = close + 1;
  }
  TOLVANE_INVARIANT(!words.empty(), "the redaction module's word lists are not empty");
  return words;
}

bool holds_any(std::string_view lowered, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (lowered.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> declared_credential_names(std::span<const ir::ApiKeyName> keys) {
  static const std::vector<std::string> header_words = runtime_words("CREDENTIAL_HEADER_WORDS");
  static const std::vector<std::string> query_words = runtime_words("CREDENTIAL_QUERY_WORDS");
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const ir::ApiKeyName& key : keys) {
    const std::string lowered = naming::ascii_lower(key.name);
    // A word matches anywhere in the lowered name, not just as a whole.
    if (holds_any(lowered, key.in_query ? query_words : header_words)) continue;
    // Both kinds of key share `seen`: `X-Pin` and then `x-pin` give one entry, spelled `X-Pin`.
    if (seen.insert(lowered).second) names.push_back(key.name);
  }
  return names;
}

}  // namespace tolvane::emit::clients
