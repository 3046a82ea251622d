// Client modules that import their generated types when first used: a module whose types would load hundreds of
// type modules (every operation of a document without tags lands on the root client) would otherwise take
// seconds to import, building a class for each.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/departure_options.h"
#include "emit/python/import_set.h"
#include "emit/templating/template_value.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::clients {

// A client module whose generated types would load more type modules than this, the types it names and those
// they refer to in turn, imports them on first use.
inline constexpr std::size_t kTypeModulesImportedAtOnce = 500;

// How many type modules importing some types loads, over the references between the API's types. Worked out on
// the first question that needs it; asked from several threads at once.
class TypeImportReach {
 public:
  explicit TypeImportReach(const ir::LoweredApi& api) : api_(api) {}

  // Whether importing the named types loads more than `limit` type modules.
  bool exceeds(const std::set<std::string, std::less<>>& names, std::size_t limit) const;
  // Some module was told to import its types on first use: core/first_use_imports.py is written.
  void note_used() const { used_.store(true, std::memory_order_relaxed); }
  bool used() const { return used_.load(std::memory_order_relaxed); }

 private:
  void build() const;

  const ir::LoweredApi& api_;
  mutable std::once_flag built_;
  mutable std::unordered_map<std::string, std::size_t> nodes_;
  mutable std::vector<std::vector<std::size_t>> references_;
  mutable std::atomic<bool> used_{false};
};

// What a client module writes when it imports its generated types on first use: their import lines, for its
// type-checking block, and the call that binds each name on first use (`import_on_first_use(globals(), {...})`).
struct FirstUseTexts {
  templating::ValueList type_checking;
  std::string call;
};

// Makes `imports` import the generated modules on first use when the module's types reach past the bound (and
// notes it in `reach`), and gives the module's texts; none otherwise, and always none with a null reach. Called
// once the module's methods are rendered, so that `imports` holds every type they name.
std::optional<FirstUseTexts> import_types_on_first_use(const base::DepartureOptions& departures,
                                                       const TypeImportReach* reach, python::ImportSet& imports);

}  // namespace tolvane::emit::clients
