// Import aliases for names imported from several modules.
#include "emit/python/import_aliases.h"

#include <vector>

namespace tolvane::emit::python {

// Finds names that several modules supply by turning the module-to-names map into name-to-modules,
// then gives every such import an alias, the first module's included. The set itself is not
// changed; the aliases take effect once they are recorded in it.
std::map<std::pair<std::string, std::string>, std::string> assign_import_aliases(const ImportSet& imports) {
  std::map<std::string, std::vector<std::string>> modules_by_name;
  for (const auto& [module, names] : imports.from_imports()) {
    for (const std::string& name : names) modules_by_name[name].push_back(module);
  }
  std::map<std::pair<std::string, std::string>, std::string> aliases;
  for (const auto& [name, modules] : modules_by_name) {
    if (modules.size() < 2) continue;
    for (const std::string& module : modules) {
      // A module path of dots alone has no first other character, so its prefix is empty and `X`
      // becomes `_X`.
      std::string prefix = module.substr(module.find_first_not_of('.') == std::string::npos
                                             ? module.size()
                                             : module.find_first_not_of('.'));
      for (char& c : prefix) {
        if (c == '.') c = '_';
      }
      aliases[{module, name}] = prefix + "_" + name;
    }
  }
  return aliases;
}

}  // namespace tolvane::emit::python
