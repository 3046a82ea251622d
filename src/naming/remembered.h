// Remembers the results of a name conversion: a large document asks for the same few thousand names many times over
// (each `$ref` to a component, each property in each model, request body and example), and the conversions walk
// the text character by character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::naming {

// Texts and their converted forms, found by open addressing over a power-of-two table of hashes. Most names of a
// large document are asked for once, so a lookup that misses must be cheap too: a miss reads the slots alone
// (each holds the text's hash), and an entry is two strings in one array, with no node of its own.
class RememberedTable {
 public:
  // The converted form of `text`, or null when it is not yet remembered. Stays valid until the next insert.
  const std::string* find(std::string_view text, std::size_t hash) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
      const Slot& slot = slots_[at];
      if (slot.entry == kEmpty) return nullptr;
      if (slot.hash == hash && entries_[slot.entry].first == text) return &entries_[slot.entry].second;
    }
  }

  // Remembers `converted` for `text`, which find has just missed, and gives back the remembered copy.
  const std::string& insert(std::string_view text, std::size_t hash, std::string converted);

  // Lets go of every entry and of the room they took.
  void release();

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    std::size_t hash = 0;
    std::uint32_t entry = kEmpty;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  void place(std::size_t hash, std::uint32_t entry);

  std::vector<Slot> slots_;
  std::vector<std::pair<std::string, std::string>> entries_;
};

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
  const std::size_t hash = std::hash<std::string_view>{}(text);
  if (const std::string* found = results.find(text, hash)) return *found;
  return results.insert(text, hash, convert(text));
}

}  // namespace tolvane::naming
