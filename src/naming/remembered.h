// Remembers the results of a name conversion: a large document asks for the same few thousand names many times over
// (each `$ref` to a component, each property in each model, request body and example), and the conversions walk
// the text character by character.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tolvane::naming {

// Hashes a std::string key and a std::string_view probe alike, so that a lookup copies no text.
struct RememberedTextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using RememberedTable = std::unordered_map<std::string, std::string, RememberedTextHash, std::equal_to<>>;

// Notes a table of the calling thread, for forget_remembered_names.
void note_remembered_table(RememberedTable& table);

// Empties the calling thread's tables and lets go of their memory: a stage whose names the next stages no longer
// ask for need not keep them beside the next stages' data.
void forget_remembered_names();

// The result of `convert(text)`, computed once per thread for each text. `convert` must depend on nothing but the
// text. One table per converting function: each instance of this template has its own.
template <std::string (*convert)(std::string_view)>
std::string remembered(std::string_view text) {
  thread_local RememberedTable results;
  thread_local const bool noted = (note_remembered_table(results), true);
  static_cast<void>(noted);
  if (const auto found = results.find(text); found != results.end()) return found->second;
  return results.emplace(std::string(text), convert(text)).first->second;
}

}  // namespace tolvane::naming
