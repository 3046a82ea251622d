// The tables of remembered name conversions of each thread, so that a thread can let go of them.
#include "naming/remembered.h"

#include <vector>

namespace tolvane::naming {
namespace {

thread_local std::vector<RememberedTable*> tables;

}  // namespace

void note_remembered_table(RememberedTable& table) { tables.push_back(&table); }

void forget_remembered_names() {
  for (RememberedTable* table : tables) RememberedTable().swap(*table);
}

}  // namespace tolvane::naming
