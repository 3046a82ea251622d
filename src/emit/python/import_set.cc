// The import block of one generated module.
#include "emit/python/import_set.h"

#include <algorithm>
#include <array>
#include <functional>

#include "ir/api/call_path.h"
#include "naming/identifiers.h"
#include "naming/module_name_limit.h"
#include "naming/ordering.h"
#include "naming/stable_sort.h"

namespace tolvane::emit::python {
// Every module of a reference cycle imports every other member of it, so the same names are asked for again and
// again; snake_name remembers its answers for the types the table does not list.
std::string ImportSet::type_module_name(std::string_view type_name) const {
  // Names in the table win over derived ones. Without a table, or for a type it does not list, the
  // module name is made from the type name and kept within the length limit.
  if (module_names_ != nullptr) {
    if (const auto found = module_names_->find(type_name); found != module_names_->end()) {
      return std::string(found->second);
    }
  }
  return naming::module_name_within_limit(naming::snake_name(type_name));
}

void ImportSet::import_module(std::string_view module) {
  // An entry that exists is left alone, alias included: after `import datetime as dt`, asking for
  // plain `datetime` changes nothing.
  if (!imports_.contains(module)) imports_.try_emplace(std::string(module));
}

void ImportSet::import_module_as(std::string_view module, std::string_view alias) {
  // Replaces an earlier plain import of the module, since the map has room for one form of each.
  imports_.insert_or_assign(std::string(module), std::string(alias));
}

// The same modules and names are recorded over and over, so the texts are only made for new ones.
void ImportSet::import_from(std::string_view module, std::string_view name) {
  auto names = from_imports_.find(module);
  if (names == from_imports_.end()) names = from_imports_.try_emplace(std::string(module)).first;
  if (!names->second.contains(name)) names->second.emplace(name);
}

void ImportSet::import_generated(std::string_view module, std::string_view name) {
  import_from(module, name);
  // The mark belongs to the module, not the name: once set, all names recorded from this module
  // are treated as generated when the import block is split for first use.
  if (!generated_modules_.contains(module)) generated_modules_.emplace(module);
}

void ImportSet::import_from_core(std::string_view module, std::string_view name) {
  // The prefix is joined as it stands, so it must bring its own dots. These imports are not marked
  // as generated here.
  std::string path = core_prefix_;
  path += module;
  import_from(path, name);
}

std::string ImportSet::imported_name(std::string_view module, std::string_view name) const {
  // Looked up through a view of both parts, which spares building two strings for each query.
  auto found = aliases_.find(ImportKeyLess::View{module, name});
  return found == aliases_.end() ? std::string(name) : found->second;
}

void ImportSet::set_alias(std::string module, std::string name, std::string alias) {
  aliases_.insert_or_assign({std::move(module), std::move(name)}, std::move(alias));
}

std::string ImportSet::type_module_path(std::string_view type_name) const {
  const std::string module = type_module_name(type_name);
  // Stays empty in three cases treated alike below: no namespace table, a type the table does not
  // list, and a type listed under the empty namespace.
  std::string_view ns;
  if (namespaces_ != nullptr) {
    auto found = namespaces_->find(type_name);
    if (found != namespaces_->end()) ns = found->second;
  }
  const ModuleLocation::Kind kind = location_.kind();
  if (ns.empty()) {
    // The importing module sits in the root types package itself, so the type's module is a
    // sibling, one dot away.
    if (kind == ModuleLocation::Kind::RootTypes) return "." + module;
    return relative_prefix(location_) + "types." + module;
  }
  // Shorter paths within one namespace: for a type whose module is `foo`, a module among that
  // namespace's types writes `.foo`, and the namespace's own package writes `.types.foo`. From
  // elsewhere the path goes up by the relative prefix and down again through the namespace.
  if (kind == ModuleLocation::Kind::SubPackageTypes && location_.path() == ns) return "." + module;
  if (kind == ModuleLocation::Kind::SubPackage && location_.path() == ns) return ".types." + module;
  return relative_prefix(location_) + ir::dotted_group_path(ns) + ".types." + module;
}

std::string ImportSet::import_type(std::string_view type_name) {
  if (deferred_types_.contains(type_name)) {
    // A type that lives in the module being written needs no import of itself. Its name is still
    // returned.
    if (type_module_name(type_name) != own_module_) {
      DeferredImport deferred{"from " + type_module_path(type_name) + " import " + std::string(type_name),
                              std::string(type_name)};
      if (checking_only_types_.contains(type_name)) {
        checking_only_seen_.insert(std::move(deferred));
      } else if (const auto [added, inserted] = deferred_seen_.insert(std::move(deferred)); inserted) {
        // A line is added on first insertion, so the list holds no repeats and keeps the order of
        // first use. It is read back from the set's element because `deferred` has been moved
        // from.
        deferred_lines_.push_back(added->line);
      }
    }
    return std::string(type_name);
  }
  // The same path serves as the key for recording the import and for finding its alias. Aliases
  // must be set before annotations are written; otherwise this returns the plain name while the
  // import line binds the alias.
  const std::string path = type_module_path(type_name);
  import_generated(path, type_name);
  if (!imported_type_names_.contains(type_name)) imported_type_names_.emplace(type_name);
  return imported_name(path, type_name);
}

namespace {

using FromImport = std::pair<const std::string, std::set<std::string, std::less<>>>;

// The from-imports of the modules `keep` accepts, modules in natural order.
template <class Keep>
std::vector<const FromImport*> from_imports_in_order(
    const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& from_imports, Keep keep) {
  // Pointers to the map's entries avoid copying the name sets. They hold as long as those entries
  // stay in the map.
  std::vector<const FromImport*> modules;
  modules.reserve(from_imports.size());
  for (const FromImport& entry : from_imports) {
    if (keep(entry.first)) modules.push_back(&entry);
  }
  // The map iterates in plain string order, which differs from natural order where numbers occur,
  // so the modules are sorted again.
  naming::stable_sort_by(modules, [](const FromImport* a, const FromImport* b) {
    return naming::compare_natural(a->first, b->first) < 0;
  });
  return modules;
}

}  // namespace

std::vector<FirstUseImport> ImportSet::first_use_imports() const {
  std::vector<FirstUseImport> names;
  const auto modules =
      from_imports_in_order(from_imports_, [this](const std::string& module) { return generated_modules_.contains(module); });
  // In the order of the import lines: each module's unaliased names, then its aliased ones.
  for (const FromImport* entry : modules) {
    for (const bool aliased : {false, true}) {
      for (const std::string& name : entry->second) {
        auto alias = aliases_.find(ImportKeyLess::View{entry->first, name});
        // Keeps the names whose alias state matches this pass. In the aliased pass `alias` is
        // therefore a real entry, which makes reading its value on the next line valid.
        if ((alias != aliases_.end()) != aliased) continue;
        names.push_back({aliased ? alias->second : name, entry->first, name});
      }
    }
  }
  return names;
}

// Every module has an import block, so it is written straight into one text: the standard-library group in one
// pass over the sorted imports, the others in a second, each line from views of the recorded names.
template <class Keep>
std::string ImportSet::render_modules(bool with_plain, Keep keep) const {
  std::vector<std::pair<std::string_view, std::optional<std::string_view>>> plain;
  if (with_plain) {
    plain.reserve(imports_.size() + 1);
    for (const auto& [module, alias] : imports_) {
      plain.emplace_back(module, alias ? std::optional<std::string_view>(*alias) : std::nullopt);
    }
    // Both forms of json can stand side by side, because entries are compared with their alias:
    // `import json as _json` and `import json` bind different names.
    if (uses_json_) plain.emplace_back("json", "_json");
    if (unused_json_ && !json_argument_) plain.emplace_back("json", std::nullopt);
    naming::sort_natural_with_tiebreak(plain);
    // Removes a plain json that was also recorded as an ordinary import. `unique` drops equal
    // neighbours only, so the sort has to come first.
    plain.erase(std::unique(plain.begin(), plain.end()), plain.end());
  }
  const std::vector<const FromImport*> modules = from_imports_in_order(from_imports_, keep);

  std::string out;
  bool group_open = false;  // the group being written has a line
  // Separators are written before a line, not after it, so the block ends without a line feed and
  // an empty group leaves no blank line behind. One import in each group gives `import typing`, a
  // blank line, then `from .a import A`.
  const auto start_line = [&] {
    if (group_open) {
      out += '\n';
    } else if (!out.empty()) {
      out += "\n\n";  // a blank line between the groups
    }
    group_open = true;
  };
  for (const bool standard : {true, false}) {
    group_open = false;
    for (const auto& [module, alias] : plain) {
      if (is_stdlib_module(module) != standard) continue;
      start_line();
      out.append("import ").append(module);
      if (alias) out.append(" as ").append(*alias);
    }
    for (const FromImport* entry : modules) {
      const std::string& module = entry->first;
      if (is_stdlib_module(module) != standard) continue;
      // Unaliased names of a module share one line, while each aliased name gets its own. With `B`
      // aliased, `A` and `B` from `.a` give `from .a import A` and then `from .a import B as a_B`.
      bool unaliased = false;  // the line of the names without an alias is started
      for (const std::string& name : entry->second) {
        if (aliases_.find(ImportKeyLess::View{module, name}) != aliases_.end()) continue;
        if (unaliased) {
          out.append(", ");
        } else {
          start_line();
          out.append("from ").append(module).append(" import ");
          unaliased = true;
        }
        out.append(name);
      }
      for (const std::string& name : entry->second) {
        auto alias = aliases_.find(ImportKeyLess::View{module, name});
        if (alias == aliases_.end()) continue;
        start_line();
        out.append("from ").append(module).append(" import ").append(name).append(" as ").append(alias->second);
      }
    }
  }
  return out;
}

std::string ImportSet::render() const {
  if (!first_use_) return render_modules(true, [](const std::string&) { return true; });
  // The exact opposite of the filter in `render_first_use_imports`, so between the two each
  // from-import is written once. Change them together.
  return render_modules(true, [this](const std::string& module) { return !generated_modules_.contains(module); });
}

std::string ImportSet::render_first_use_imports() const {
  // Does not look at `first_use_`. When that is off, `render` has already written these imports
  // and this text would repeat them. Plain imports are left to `render`.
  return render_modules(false, [this](const std::string& module) { return generated_modules_.contains(module); });
}

bool is_stdlib_module(std::string_view module) {
  // The array size is written out, so adding a module means raising it. A standard module that is
  // not listed is still imported, but in the second group.
  static constexpr std::array<std::string_view, 14> kStandard = {
      "os",     "sys",     "abc",     "uuid",     "enum",      "json",       "typing",
      "base64", "decimal", "logging", "datetime", "importlib", "contextlib", "collections"};
  if (module.starts_with('.')) return false;
  // The top-level package decides, so `collections.abc` is looked up as `collections`.
  const std::string_view first = module.substr(0, module.find('.'));
  return std::find(kStandard.begin(), kStandard.end(), first) != kStandard.end();
}

}  // namespace tolvane::emit::python
