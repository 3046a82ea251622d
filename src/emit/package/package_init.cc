// The package __init__.py files.
#include "emit/package/package_init.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/join.h"
#include "emit/generated_header.h"
#include "emit/python/indentation.h"
#include "emit/template_environment.h"

namespace tolvane::emit {
namespace {

using python::indent;

void add_entries(std::vector<LazyEntry>& entries, std::vector<std::string>& all_names,
                 const std::vector<std::string>& names, const std::string& module) {
  for (const std::string& name : names) {
    entries.push_back({name, module});
    all_names.push_back(name);
  }
}

}  // namespace

std::string type_checking_line(std::string_view module, std::vector<std::string> names) {
  if (names.empty()) return "";
  std::sort(names.begin(), names.end());
  return indent(4) + "from " + std::string(module) + " import " + base::join(names, ", ") + "\n";
}

base::Result<std::string> render_lazy_init(const templating::Environment& environment, std::string_view type_checking,
                                          std::vector<LazyEntry> entries, std::vector<std::string> all_names) {
  std::sort(entries.begin(), entries.end(), [](const LazyEntry& a, const LazyEntry& b) {
    return a.name != b.name ? a.name < b.name : a.module < b.module;
  });
  std::sort(all_names.begin(), all_names.end());
  std::vector<std::string> pairs;
  for (const LazyEntry& entry : entries) pairs.push_back("\"" + entry.name + "\": \"" + entry.module + "\"");
  std::vector<std::string> quoted;
  for (const std::string& name : all_names) quoted.push_back("\"" + name + "\"");
  return render_template(environment, "lazy_init.py", "__init__.py",
                         {{"header", std::string(kGeneratedHeader)},
                          {"type_checking", std::string(type_checking)},
                          {"dynamic", "_dynamic_imports: typing.Dict[str, str] = {" + base::join(pairs, ", ") + "}"},
                          {"all", "__all__ = [" + base::join(quoted, ", ") + "]"}});
}

base::Result<std::string> render_root_types_init(const templating::Environment& environment,
                                                const std::vector<ExportedType>& types) {
  std::vector<std::string> names;
  std::map<std::string, std::string> module_of;
  for (const ExportedType& type : types) {
    for (const std::string& name : type.names) {
      names.push_back(name);
      module_of.insert_or_assign(name, type.module);
    }
  }
  std::sort(names.begin(), names.end());
  std::string type_checking;
  std::vector<LazyEntry> entries;
  for (std::size_t i = 0; i < names.size();) {
    const std::string& module = module_of.at(names[i]);
    std::vector<std::string> group;
    for (; i < names.size() && module_of.at(names[i]) == module; ++i) group.push_back(names[i]);
    type_checking += indent(4) + "from ." + module + " import " + base::join(group, ", ") + "\n";
  }
  for (const std::string& name : names) entries.push_back({name, "." + module_of.at(name)});
  return render_lazy_init(environment, type_checking, std::move(entries), names);
}

base::Result<std::string> render_namespace_types_init(const templating::Environment& environment,
                                                     const std::vector<ExportedType>& types) {
  std::vector<LazyEntry> pairs;
  for (const ExportedType& type : types) {
    for (const std::string& name : type.names) pairs.push_back({name, type.module});
  }
  std::sort(pairs.begin(), pairs.end(), [](const LazyEntry& a, const LazyEntry& b) {
    return a.name != b.name ? a.name < b.name : a.module < b.module;
  });
  std::string type_checking;
  std::vector<LazyEntry> entries;
  std::vector<std::string> names;
  for (const LazyEntry& pair : pairs) {
    type_checking += indent(4) + "from ." + pair.module + " import " + pair.name + "\n";
    entries.push_back({pair.name, "." + pair.module});
    names.push_back(pair.name);
  }
  return render_lazy_init(environment, type_checking, std::move(entries), std::move(names));
}

base::Result<std::string> render_sub_package_init(const templating::Environment& environment,
                                                 const std::vector<std::string>& own_names,
                                                 const std::vector<std::string>& children,
                                                 const std::vector<ChildTypes>& child_types) {
  if (own_names.empty() && children.empty() && child_types.empty()) return std::string("\n\n\n\n");
  std::string type_checking = type_checking_line(".types", own_names) + type_checking_line(".", children);
  for (const ChildTypes& child : child_types) type_checking += type_checking_line("." + child.segment, child.names);
  std::vector<LazyEntry> entries;
  std::vector<std::string> all_names;
  add_entries(entries, all_names, own_names, ".types");
  for (const std::string& child : children) add_entries(entries, all_names, {child}, "." + child);
  for (const ChildTypes& child : child_types) add_entries(entries, all_names, child.names, "." + child.segment);
  return render_lazy_init(environment, type_checking, std::move(entries), std::move(all_names));
}

base::Result<std::string> render_root_init(const templating::Environment& environment, const RootInitInputs& inputs) {
  std::string type_checking;
  std::vector<LazyEntry> entries;
  std::vector<std::string> all_names;
  auto add = [&](const std::string& module, const std::vector<std::string>& names) {
    type_checking += type_checking_line(module, names);
    add_entries(entries, all_names, names, module);
  };
  add(".types", inputs.root_type_names);
  add(".errors", inputs.error_class_names);
  type_checking += type_checking_line(".", inputs.top_level_names);
  for (const std::string& name : inputs.top_level_names) add_entries(entries, all_names, {name}, "." + name);
  add("._default_clients", {"DefaultAioHttpClient", "DefaultAsyncHttpxClient"});
  add(".client", {inputs.client_class_name, "Async" + inputs.client_class_name});
  if (inputs.environment_class_name) add(".environment", {*inputs.environment_class_name});
  std::vector<NamespaceTypes> namespaces = inputs.namespace_types;
  std::sort(namespaces.begin(), namespaces.end(),
            [](const NamespaceTypes& a, const NamespaceTypes& b) { return a.path < b.path; });
  // A sub-client's type whose name the root already exports (a root type, another sub-client's type) would bind
  // that name a second time and hide the first; it stays reachable under its own sub-client package.
  std::set<std::string> bound(all_names.begin(), all_names.end());
  for (const NamespaceTypes& ns : namespaces) {
    std::vector<std::string> names;
    for (const std::string& name : ns.names) {
      if (bound.insert(name).second) names.push_back(name);
    }
    add("." + ns.path, names);
  }
  if (inputs.packaged) add(".version", {"__version__"});
  return render_lazy_init(environment, type_checking, std::move(entries), std::move(all_names));
}

}  // namespace tolvane::emit
