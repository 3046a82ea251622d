// The tables of remembered name conversions of each thread, so that a thread can let go of them.
#include "naming/remembered.h"

#include <vector>

namespace tolvane::naming {
namespace {

thread_local std::vector<RememberedTable*> tables;

// Enough for the names of a small document without growing.
constexpr std::size_t kFirstSlots = 1024;

}  // namespace

void RememberedTable::place(std::size_t hash, std::uint32_t entry) {
  std::size_t at = hash & mask();
  while (slots_[at].entry != kEmpty) at = (at + 1) & mask();
  slots_[at] = Slot{hash, entry};
}

const std::string& RememberedTable::insert(std::string_view text, std::size_t hash, std::string converted) {
  // At most half full, so that a probe soon meets an empty slot.
  if (2 * (entries_.size() + 1) > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstSlots : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
      if (slot.entry != kEmpty) place(slot.hash, slot.entry);
    }
  }
  const auto entry = static_cast<std::uint32_t>(entries_.size());
  entries_.emplace_back(std::string(text), std::move(converted));
  place(hash, entry);
  return entries_.back().second;
}

void RememberedTable::release() {
  std::vector<Slot>().swap(slots_);
  std::vector<std::pair<std::string, std::string>>().swap(entries_);
}

void note_remembered_table(RememberedTable& table) { tables.push_back(&table); }

void forget_remembered_names() {
  for (RememberedTable* table : tables) table->release();
}

}  // namespace tolvane::naming
