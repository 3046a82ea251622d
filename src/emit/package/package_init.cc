// The package __init__.py files.
#include "emit/package/package_init.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "emit/python/code_printer.h"
#include "emit/python/generated_header.h"
#include "emit/templating/template_environment.h"

namespace tolvane::emit::package {
namespace {

void add_entries(std::vector<LazyEntry>& entries, std::vector<std::string>& all_names,
                 const std::vector<std::string>& names, const std::string& module) {
  for (const std::string& name : names) {
    entries.push_back({name, module});
    all_names.push_back(name);
  }
}

// Appends `from <module> import <names>` (sorted) at the indentation of an `if typing.TYPE_CHECKING:` block;
// nothing for no names.
void append_type_checking_line(std::string& out, std::string_view module, std::vector<std::string_view> names) {
  // Without this return an empty list would give an import statement with nothing after `import`,
  // a syntax error in Python.
  if (names.empty()) return;
  std::sort(names.begin(), names.end());
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) listed += ", ";
    listed += names[i];
  }
  python::CodePrinter printer(1);
  printer.emit("from $module$ import $names$", {{"module", module}, {"names", listed}});
  out += std::move(printer).text();
}

}  // namespace

// Views over `names` are enough, because the parameter lives until the call below has written the
// text into `line`. Module "." with the names b, a gives an indented `from . import a, b`.
std::string type_checking_line(std::string_view module, std::vector<std::string> names) {
  std::string line;
  append_type_checking_line(line, module, std::vector<std::string_view>(names.begin(), names.end()));
  return line;
}

namespace {

// An exported name and its module, as views into texts that outlive the rendering.
struct LazyView {
  std::string_view name;
  // Has no leading dot where the caller passes "." as `module_prefix`; the root package's entries
  // already carry theirs.
  std::string_view module;
};

// The lazy-import module of entries and names already in their order, each entry's module written after
// `module_prefix`. A root package exports tens of thousands of names: the two long lines are written once each,
// without a text per entry.
base::Result<std::string> render_sorted_lazy_init(const templating::Environment& environment,
                                                  std::string type_checking, const std::vector<LazyView>& entries,
                                                  std::string_view module_prefix,
                                                  const std::vector<std::string_view>& all_names) {
  constexpr std::string_view kDynamicStart = "_dynamic_imports: typing.Dict[str, str] = {";
  constexpr std::string_view kAllStart = "__all__ = [";
  // Both lengths are counted first so that each long line is allocated once. Beside its texts an
  // entry takes six characters for quotes, colon and space, and two for the separator: Pet in
  // module pet with prefix "." counts 3 + 1 + 3 + 8 = 15, of which a first entry, having no
  // separator, uses 13. The extra 1 is the closing brace.
  std::size_t dynamic_size = kDynamicStart.size() + 1;
  for (const LazyView& entry : entries) {
    dynamic_size += entry.name.size() + module_prefix.size() + entry.module.size() + 8;
  }
  std::string dynamic;
  dynamic.reserve(dynamic_size);
  dynamic += kDynamicStart;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) dynamic += ", ";
    dynamic += '"';
    dynamic += entries[i].name;
    dynamic += "\": \"";
    dynamic += module_prefix;
    dynamic += entries[i].module;
    dynamic += '"';
  }
  dynamic += '}';
  std::size_t all_size = kAllStart.size() + 1;
  // Two quotes and a two-character separator per name.
  for (std::string_view name : all_names) all_size += name.size() + 4;
  std::string all;
  all.reserve(all_size);
  all += kAllStart;
  for (std::size_t i = 0; i < all_names.size(); ++i) {
    if (i > 0) all += ", ";
    all += '"';
    all += all_names[i];
    all += '"';
  }
  all += ']';
  templating::TemplateContext context;
  context.emplace("header", std::string(python::kGeneratedHeader));
  context.emplace("type_checking", std::move(type_checking));
  context.emplace("dynamic", std::move(dynamic));
  context.emplace("all", std::move(all));
  return templating::render_template(environment, "lazy_init.py", "__init__.py", context);
}

}  // namespace

base::Result<std::string> render_lazy_init(const templating::Environment& environment, std::string_view type_checking,
                                          std::vector<LazyEntry> entries, std::vector<std::string> all_names) {
  // The module breaks ties between equal names, so the order of the map does not depend on how the
  // caller gathered the entries.
  std::sort(entries.begin(), entries.end(), [](const LazyEntry& a, const LazyEntry& b) {
    return a.name != b.name ? a.name < b.name : a.module < b.module;
  });
  std::sort(all_names.begin(), all_names.end());
  // Views are taken only after both sorts: sorting moves the strings, and a view of a short text
  // stored inside its string object could then show another entry's characters.
  std::vector<LazyView> views;
  views.reserve(entries.size());
  for (const LazyEntry& entry : entries) views.push_back({entry.name, entry.module});
  const std::vector<std::string_view> names(all_names.begin(), all_names.end());
  return render_sorted_lazy_init(environment, std::string(type_checking), views, "", names);
}

base::Result<std::string> render_root_types_init(const templating::Environment& environment,
                                                const std::vector<ExportedType>& types) {
  // Every exported name with its type's module, in name order; a name exported twice takes the module of its
  // last type (the sort is stable).
  std::vector<LazyView> entries;
  for (const ExportedType& type : types) {
    for (const std::string& name : type.names) entries.push_back({name, type.module});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LazyView& a, const LazyView& b) { return a.name < b.name; });
  // Walks the runs of equal names from the back, [begin, end) being one run. With Cat in cat, Pet
  // in pet and Pet in pet_v2, the first pass has end 3 and begin 1 and sets the first Pet to
  // pet_v2; the second handles Cat alone and changes nothing. Entries are rewritten, not removed.
  for (std::size_t end = entries.size(); end > 0;) {
    std::size_t begin = end - 1;
    while (begin > 0 && entries[begin - 1].name == entries[end - 1].name) --begin;
    for (std::size_t i = begin; i + 1 < end; ++i) entries[i].module = entries[end - 1].module;
    end = begin;
  }
  std::size_t type_checking_size = 0;
  for (const LazyView& entry : entries) type_checking_size += entry.name.size() + entry.module.size() + 16;
  std::string type_checking;
  type_checking.reserve(type_checking_size);
  for (std::size_t i = 0; i < entries.size();) {
    // Only neighbours in name order share a line: Cat in pet, Dog in dog and Pet in pet give three
    // lines, not two. The inner loop takes at least the entry it starts on, so the outer loop
    // needs no step of its own.
    const std::string_view module = entries[i].module;
    std::vector<std::string_view> group;
    for (; i < entries.size() && entries[i].module == module; ++i) group.push_back(entries[i].name);
    std::string relative_module(".");
    relative_module += module;
    append_type_checking_line(type_checking, relative_module, std::move(group));
  }
  std::vector<std::string_view> names;
  names.reserve(entries.size());
  for (const LazyView& entry : entries) names.push_back(entry.name);
  // The entries hold bare module names, so the "." passed here makes the map agree with the
  // relative modules in the import lines.
  return render_sorted_lazy_init(environment, std::move(type_checking), entries, ".", names);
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
  // Unlike in the root's types, neighbours that share a module still get a line each, and a name
  // found in two modules keeps both, the greater module last.
  for (const LazyEntry& pair : pairs) {
    append_type_checking_line(type_checking, "." + pair.module, {pair.name});
    entries.push_back({pair.name, "." + pair.module});
    names.push_back(pair.name);
  }
  return render_lazy_init(environment, type_checking, std::move(entries), std::move(names));
}

base::Result<std::string> render_sub_package_init(const templating::Environment& environment,
                                                 const std::vector<std::string>& own_names,
                                                 const std::vector<std::string>& children,
                                                 const std::vector<ChildTypes>& child_types) {
  // Returned without the template, so such a package does not get the generated header.
  if (own_names.empty() && children.empty() && child_types.empty()) return std::string("\n\n\n\n");
  // A source without names adds no line. Children are imported together from ".", while the map
  // below sends each to its own module: the child pets gives `from . import pets` and "pets":
  // ".pets".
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
  // The root exports every root type by name: its entries are views of the inputs' names, and of the few
  // module texts made here (a deque keeps them in place).
  std::deque<std::string> made;
  // A growing vector would move its strings, and with them the characters of short ones, away from
  // views already handed out.
  auto keep = [&made](std::string text) -> std::string_view { return made.emplace_back(std::move(text)); };
  std::string type_checking;
  std::vector<LazyView> entries;
  std::vector<std::string_view> all_names;
  // Keeps `entries` and `all_names` in step, one of each per name, which the overwrite before the
  // final render relies on. `module` is stored as a view, so it must be a literal or a text from
  // `keep`.
  auto add = [&](std::string_view module, std::vector<std::string_view> names) {
    for (std::string_view name : names) {
      entries.push_back({name, module});
      all_names.push_back(name);
    }
    append_type_checking_line(type_checking, module, std::move(names));
  };
  auto views = [](const std::vector<std::string>& texts) {
    return std::vector<std::string_view>(texts.begin(), texts.end());
  };
  add(".types", views(inputs.root_type_names));
  add(".errors", views(inputs.error_class_names));
  // Not done through `add`, which uses one module for both purposes: these names are imported from
  // "." but each maps to its own module.
  append_type_checking_line(type_checking, ".", views(inputs.top_level_names));
  for (const std::string& name : inputs.top_level_names) {
    entries.push_back({name, keep("." + name)});
    all_names.push_back(name);
  }
  add("._default_clients", {"DefaultAioHttpClient", "DefaultAsyncHttpxClient"});
  add(".client", {inputs.client_class_name, keep("Async" + inputs.client_class_name)});
  if (inputs.environment_class_name) add(".environment", {*inputs.environment_class_name});
  std::vector<const NamespaceTypes*> namespaces;
  for (const NamespaceTypes& ns : inputs.namespace_types) namespaces.push_back(&ns);
  // Path order settles which sub-client keeps a contested name, since the loop below gives it to
  // the first that asks.
  std::stable_sort(namespaces.begin(), namespaces.end(),
                   [](const NamespaceTypes* a, const NamespaceTypes* b) { return a->path < b->path; });
  // A sub-client's type whose name the root already exports (a root type, another sub-client's type) would bind
  // that name a second time and hide the first; it stays reachable under its own sub-client package.
  std::unordered_set<std::string_view> bound(all_names.begin(), all_names.end());
  // With Pet in the root, namespace a holding Pet and Toy, and namespace b holding Toy, a adds
  // only Toy and b adds nothing.
  for (const NamespaceTypes* ns : namespaces) {
    std::vector<std::string_view> names;
    for (const std::string& name : ns->names) {
      // The insert also reports false for a name repeated within the same namespace.
      if (bound.insert(name).second) names.push_back(name);
    }
    add(keep("." + ns->path), std::move(names));
  }
  if (inputs.packaged) add(".version", {"__version__"});
  // Must follow the last `add`, because render_sorted_lazy_init does not sort.
  std::sort(entries.begin(), entries.end(), [](const LazyView& a, const LazyView& b) {
    return a.name != b.name ? a.name < b.name : a.module < b.module;
  });
  // Every name came with one entry, so the names in order are the sorted entries' names: no second sort of the
  // many long names.
  for (std::size_t i = 0; i < entries.size(); ++i) all_names[i] = entries[i].name;
  return render_sorted_lazy_init(environment, std::move(type_checking), entries, "", all_names);
}

}  // namespace tolvane::emit::package
