// Client modules that import their generated types when first used: a module whose types would load hundreds of
// type modules (every operation of a document without tags lands on the root client) would otherwise take
// seconds to import, building a class for each.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/departure.h"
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

// Makes `imports` import the generated modules on first use when the module's types reach past the bound (and
// notes it in `reach`); returns whether it did. A null reach never does.
bool import_types_on_first_use(const base::DepartureOptions& departures, const TypeImportReach* reach,
                               python::ImportSet& imports);

// The import lines of the generated modules, one a line, for the module's type-checking block.
templating::ValueList first_use_type_checking_lines(const python::ImportSet& imports);

// The call that binds each generated name on first use: `import_on_first_use(globals(), {...})`.
std::string first_use_call(const python::ImportSet& imports);

}  // namespace tolvane::emit::clients
