// The import block of one generated module.
#include "emit/python/import_set.h"

#include <algorithm>
#include <array>
#include <functional>

#include "base/join.h"
#include "naming/identifiers.h"
#include "naming/ordering.h"
#include "naming/stable_sort.h"

namespace tolvane::emit::python {
namespace {

std::string dotted(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '.');
  return out;
}

// The module name of a generated type. Every module of a reference cycle imports every other member of it, so
// the same names are asked for again and again; snake_name remembers its answers.
std::string type_module_name(std::string_view type_name) { return naming::snake_name(type_name); }

}  // namespace

void ImportSet::import_module(std::string_view module) {
  if (!imports_.contains(module)) imports_.try_emplace(std::string(module));
}

void ImportSet::import_module_as(std::string_view module, std::string_view alias) {
  imports_.insert_or_assign(std::string(module), std::string(alias));
}

// The same modules and names are recorded over and over, so the texts are only made for new ones.
void ImportSet::import_from(std::string_view module, std::string_view name) {
  auto names = from_imports_.find(module);
  if (names == from_imports_.end()) names = from_imports_.try_emplace(std::string(module)).first;
  if (!names->second.contains(name)) names->second.emplace(name);
}

void ImportSet::import_from_core(std::string_view module, std::string_view name) {
  std::string path = core_prefix_;
  path += module;
  import_from(path, name);
}

std::string ImportSet::imported_name(std::string_view module, std::string_view name) const {
  auto found = aliases_.find(ImportKeyLess::View{module, name});
  return found == aliases_.end() ? std::string(name) : found->second;
}

void ImportSet::set_alias(std::string module, std::string name, std::string alias) {
  aliases_.insert_or_assign({std::move(module), std::move(name)}, std::move(alias));
}

std::string ImportSet::type_module_path(std::string_view type_name) const {
  const std::string module = type_module_name(type_name);
  std::string_view ns;
  if (namespaces_ != nullptr) {
    auto found = namespaces_->find(type_name);
    if (found != namespaces_->end()) ns = found->second;
  }
  const ModuleLocation::Kind kind = location_.kind();
  if (ns.empty()) {
    if (kind == ModuleLocation::Kind::RootTypes) return "." + module;
    return relative_prefix(location_) + "types." + module;
  }
  if (kind == ModuleLocation::Kind::SubPackageTypes && location_.path() == ns) return "." + module;
  if (kind == ModuleLocation::Kind::SubPackage && location_.path() == ns) return ".types." + module;
  return relative_prefix(location_) + dotted(ns) + ".types." + module;
}

std::string ImportSet::import_type(std::string_view type_name) {
  if (deferred_types_.contains(type_name)) {
    if (type_module_name(type_name) != own_module_) {
      std::string line = "from " + type_module_path(type_name) + " import " + std::string(type_name);
      if (checking_only_types_.contains(type_name)) {
        checking_only_seen_.insert(std::move(line));
      } else if (deferred_seen_.insert(line).second) {
        deferred_lines_.push_back(std::move(line));
      }
    }
    return std::string(type_name);
  }
  const std::string path = type_module_path(type_name);
  import_from(path, type_name);
  return imported_name(path, type_name);
}

std::string ImportSet::render() const {
  std::vector<std::pair<std::string, std::optional<std::string>>> plain(imports_.begin(), imports_.end());
  if (uses_json_) plain.emplace_back("json", "_json");
  naming::sort_natural_with_tiebreak(plain);
  plain.erase(std::unique(plain.begin(), plain.end()), plain.end());

  std::vector<std::string> standard;
  std::vector<std::string> others;
  for (const auto& [module, alias] : plain) {
    std::string line = "import " + module + (alias ? " as " + *alias : "");
    (is_stdlib_module(module) ? standard : others).push_back(std::move(line));
  }

  using FromImport = std::pair<const std::string, std::set<std::string, std::less<>>>;
  std::vector<const FromImport*> modules;
  for (const FromImport& entry : from_imports_) modules.push_back(&entry);
  naming::stable_sort_by(modules, [](const FromImport* a, const FromImport* b) {
    return naming::compare_natural(a->first, b->first) < 0;
  });
  for (const FromImport* entry : modules) {
    const std::string& module = entry->first;
    std::string unaliased;  // the names without an alias, joined by ", "
    std::vector<std::string> aliased;
    for (const std::string& name : entry->second) {
      auto alias = aliases_.find(ImportKeyLess::View{module, name});
      if (alias == aliases_.end()) {
        if (!unaliased.empty()) unaliased += ", ";
        unaliased += name;
      } else {
        aliased.push_back("from " + module + " import " + name + " as " + alias->second);
      }
    }
    auto& group = is_stdlib_module(module) ? standard : others;
    if (!unaliased.empty()) group.push_back("from " + module + " import " + unaliased);
    for (std::string& line : aliased) group.push_back(std::move(line));
  }

  std::vector<std::string> groups;
  if (!standard.empty()) groups.push_back(base::join(standard, "\n"));
  if (!others.empty()) groups.push_back(base::join(others, "\n"));
  return base::join(groups, "\n\n");
}

bool is_stdlib_module(std::string_view module) {
  static constexpr std::array<std::string_view, 14> kStandard = {
      "os",     "sys",     "abc",     "uuid",     "enum",      "json",       "typing",
      "base64", "decimal", "logging", "datetime", "importlib", "contextlib", "collections"};
  if (module.starts_with('.')) return false;
  const std::string_view first = module.substr(0, module.find('.'));
  return std::find(kStandard.begin(), kStandard.end(), first) != kStandard.end();
}

}  // namespace tolvane::emit::python
