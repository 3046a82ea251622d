// The type modules an SDK cannot have.
#include "emit/types/type_module_refusals.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/text_display.h"
#include "base/view_pair_hash.h"
#include "emit/types/type_graph.h"
#include "emit/types/type_reference_graph.h"
#include "naming/ascii.h"
#include "naming/words.h"

namespace tolvane::emit::types {
namespace {

// Where a type comes from, for a message: the component schema whose key gives its name, else the type itself.
std::string type_place(const ir::LoweredApi& api, const std::string& type) {
  for (const std::string& key : api.component_schema_keys) {
    if (naming::pascal_case(key) == type) return "component schema " + base::quoted_form(key);
  }
  return "type " + base::quoted_form(type);
}

bool has_ascii_letter_or_digit(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return naming::is_letter_or_digit(c); });
}

std::string module_path(std::string_view space, const std::string& module) {
  return (space.empty() ? std::string() : std::string(space) + "/") + "types/" + module + ".py";
}

struct Placed {
  const ir::TypeDefinition* definition;
  std::string_view space;
};

std::vector<Placed> all_definitions(const ir::LoweredApi& api) {
  std::vector<Placed> out;
  for (const ir::TypeDefinition& definition : api.type_definitions) out.push_back({&definition, ""});
  for (const ir::NamespacedType& namespaced : api.namespaced_types) {
    out.push_back({&namespaced.definition, namespaced.group_path});
  }
  return out;
}

// A name with no ASCII letter or digit gives the type no Python name and its module no file name (`Σ` would be
// class `_` in `types/.py`).
std::optional<std::string> unnamed_type(const ir::LoweredApi& api, const std::vector<Placed>& placed) {
  for (const auto& [definition, space] : placed) {
    const std::string& type = ir::type_name_of(*definition);
    if (has_ascii_letter_or_digit(type) && !ir::module_name_of(*definition).empty()) continue;
    return type_place(api, type) +
           " has no ASCII letter or digit to form a type name; give it an `x-tolvane-type-name` of ASCII letters "
           "and digits";
  }
  return std::nullopt;
}

// Two types of one package written to one module: the later file would replace the earlier one and every
// import of the earlier type would fail. Definitions of one name share their module. The modules are looked up
// by hash: the first clash in definition order is reported whatever the table's order, and ordering the many
// long module names cost more than the rest of the checks.
std::optional<std::string> module_clash(const ir::LoweredApi& api, const std::vector<Placed>& placed) {
  std::unordered_map<std::pair<std::string_view, std::string_view>, const ir::TypeDefinition*, base::ViewPairHash>
      written;
  written.reserve(placed.size());
  for (const auto& [definition, space] : placed) {
    const std::string& type = ir::type_name_of(*definition);
    const std::string& module = ir::module_name_of(*definition);
    const auto [found, added] = written.try_emplace({space, module}, definition);
    if (added) continue;
    const std::string& earlier = ir::type_name_of(*found->second);
    if (earlier != type) {
      return type_place(api, earlier) + " and " + type_place(api, type) + " give the types " + earlier +
             " and " + type + " one module, " + module_path(space, module) +
             "; give one of them an `x-tolvane-type-name`";
    }
    // An operation's inline schema whose synthesized name a component schema also gives, with other content:
    // one module could hold only one of the two.
    if (*found->second != *definition) {
      return type_place(api, type) + " and an inline schema of an operation give two different types named " +
             type + " one module, " + module_path(space, module) + "; give one of them an `x-tolvane-type-name`";
    }
  }
  return std::nullopt;
}

// Two component schemas whose keys give one type name and that lower to different definitions: one module
// holds only the later, so the earlier schema would be lost without a word. Keys of equal schemas share it.
std::optional<std::string> replaced_component(const ir::LoweredApi& api, const std::vector<Placed>& placed) {
  for (const std::string& type : api.replaced_type_names) {
    std::vector<std::string_view> keys;
    for (const std::string& key : api.component_schema_keys) {
      if (naming::pascal_case(key) == type) keys.push_back(key);
    }
    const auto written = std::find_if(placed.begin(), placed.end(), [&](const Placed& entry) {
      return ir::type_name_of(*entry.definition) == type;
    });
    if (keys.size() < 2 || written == placed.end()) continue;
    return "component schema " + base::quoted_form(keys.front()) + " and component schema " +
           base::quoted_form(keys.back()) + " give two different types named " + type + " one module, " +
           module_path(written->space, ir::module_name_of(*written->definition)) +
           "; give one of them an `x-tolvane-type-name`";
  }
  return std::nullopt;
}

// Any other name that two different definitions were given: a property whose name has no ASCII letter or digit
// adds nothing to its parent's name, so its inline type takes the parent's; properties such as `a` (an array of
// objects) and `aItem` (an object) form one name. Only one definition of the name is written, and the payloads of
// the other would not parse.
std::optional<std::string> replaced_inline_type(const ir::LoweredApi& api) {
  const auto component_keys = [&](const std::string& type) {
    return std::count_if(api.component_schema_keys.begin(), api.component_schema_keys.end(),
                         [&](const std::string& key) { return naming::pascal_case(key) == type; });
  };
  for (const std::vector<std::string>* names : {&api.replaced_type_names, &api.replaced_operation_type_names}) {
    for (const std::string& type : *names) {
      if (names == &api.replaced_type_names && component_keys(type) >= 2) continue;
      return "two different schemas give the type name " + type +
             " and only one can be written, so the other's payloads would not parse; give the inline property's "
             "schema an `x-tolvane-type-name`, or, where the property's name has no ASCII letter or digit (it then "
             "adds nothing to its parent's name), move its schema into a component and write the property as "
             "`{allOf: [{$ref: <component>}], x-tolvane-property-name: <name>}`";
    }
  }
  return std::nullopt;
}

// A model, or a discriminated union with its variant classes: a type whose module resolves forward references.
bool has_classes(const TypeReferenceGraph& graph, NodeId node) {
  return graph.is_model(node) || (graph.is_union_type(node) && !graph.is_alias(node));
}

// The shortest way from the node back to itself inside its component that passes through no type with classes,
// the node first and last; empty when every way back passes through one.
std::vector<NodeId> cycle_without_classes(const TypeReferenceGraph& graph, NodeId start) {
  std::unordered_map<NodeId, NodeId> parent;
  std::vector<NodeId> queue{start};
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const NodeId node = queue[at];
    for (const NodeId next : graph.references(node)) {
      if (!graph.same_component(next, start) || has_classes(graph, next)) continue;
      if (next == start) {
        std::vector<NodeId> path{start};
        for (NodeId back = node; back != start; back = parent.at(back)) path.push_back(back);
        path.push_back(start);
        std::reverse(path.begin() + 1, path.end() - 1);
        return path;
      }
      if (parent.try_emplace(next, node).second) queue.push_back(next);
    }
  }
  return {};
}

std::string joined_names(const TypeReferenceGraph& graph, const std::vector<NodeId>& path) {
  std::string out;
  for (const NodeId node : path) out += (out.empty() ? "" : " → ") + graph.name(node);
  return out;
}

// An alias (other than a union, whose module imports its members late) on a reference cycle is assigned only
// after its module has imported everything it names, and one of those imports comes back for the alias while
// it is still unbound. A model or a discriminated union on the cycle breaks it: its module imports the alias for
// type checkers only and resolves it to its value. A cycle of aliases alone has no such module, so importing it
// always fails. A union alias imports, but pydantic builds a recursive type only through a class: on a cycle of
// aliases alone, building it recurses without end (pydantic 2) or never ends (pydantic 1). `unions` chooses
// which of the two kinds to look for.
std::optional<std::string> recursive_alias(const ir::LoweredApi& api,
                                           const std::vector<const ir::TypeDefinition*>& definitions,
                                           const TypeReferenceGraph& graph, bool unions) {
  for (const ir::TypeDefinition* definition : definitions) {
    const auto* alias = std::get_if<ir::Alias>(definition);
    if (alias == nullptr || is_union_alias(*alias) != unions) continue;
    const NodeId node = *graph.find(alias->type_name);
    if (!graph.cyclic(node)) continue;
    const std::vector<NodeId> cycle = cycle_without_classes(graph, node);
    if (cycle.empty()) continue;
    const std::string_view fails = unions ? "pydantic cannot build it" : "its module cannot be imported";
    return type_place(api, alias->type_name) + " is a type alias that refers back to itself (" +
           joined_names(graph, cycle) + "), so " + std::string(fails) + "; make a schema on the cycle an object schema with properties, or refer to what the alias names "
           "directly";
  }
  return std::nullopt;
}

// The module of a model without bases, and of a discriminated union, imports the SDK's `UniversalBaseModel` for
// its classes. A type of that name there, as the union itself, a field's type or a type on a reference cycle
// through the module's type (imported late), would take the same name: a model would extend an enum, or the base
// would be rebound under the classes. (A model of that name is refused where the lowered names are read.)
std::optional<std::string> named_like_the_models_base(const std::vector<const ir::TypeDefinition*>& definitions,
                                                      const TypeReferenceGraph& graph) {
  constexpr std::string_view kBase = "UniversalBaseModel";
  const std::optional<NodeId> base = graph.find(kBase);
  if (!base) return std::nullopt;
  for (const ir::TypeDefinition* definition : definitions) {
    const auto* model = std::get_if<ir::Model>(definition);
    if (model != nullptr ? !model->bases.empty() : !std::holds_alternative<ir::DiscriminatedUnion>(*definition)) {
      continue;
    }
    const NodeId node = *graph.find(ir::type_name_of(*definition));
    const std::vector<NodeId>& named = graph.references(node);
    if (node == *base || std::find(named.begin(), named.end(), *base) != named.end() ||
        graph.same_component(node, *base)) {
      return "the schema type `" + std::string(kBase) + "` has the name of the base class of the SDK's models, "
             "and one would hide the other; rename the schema with `x-tolvane-type-name`";
    }
  }
  return std::nullopt;
}

// Every module on a chain of references is imported while the one before it is still being imported. Each
// component counts once, as its members may already be loaded, so a chain found here is one that Python must
// nest at least this deep.
std::optional<std::string> deep_import_chain(const ir::LoweredApi& api, const TypeReferenceGraph& graph) {
  const std::size_t count = graph.component_count();
  std::vector<std::size_t> depth(count, 0);
  std::vector<std::size_t> next(count, count);
  std::size_t deepest = count;
  for (std::size_t number = 0; number < count; ++number) {
    depth[number] = 1;
    for (const std::size_t successor : graph.successors_of_component(number)) {
      if (depth[successor] + 1 <= depth[number]) continue;
      depth[number] = depth[successor] + 1;
      next[number] = successor;
    }
    if (deepest == count || depth[number] > depth[deepest]) deepest = number;
  }
  if (deepest == count || depth[deepest] <= kDeepestImportChain) return std::nullopt;
  std::size_t last = deepest;
  while (next[last] != count) last = next[last];
  const std::string& head = graph.name(graph.members_of_component(deepest).front());
  const std::string& tail = graph.name(graph.members_of_component(last).front());
  return type_place(api, head) + " starts a chain of " + std::to_string(depth[deepest]) +
         " type modules that import one another (" + head + " → … → " + tail + "), deeper than Python nests "
         "imports (" + std::to_string(kDeepestImportChain) + " at most); shorten the chain of references";
}

std::optional<std::string> first_fault(const ir::LoweredApi& api, const TypeDefinitionGraph& types) {
  const std::vector<Placed> placed = all_definitions(api);
  if (std::optional<std::string> finding = unnamed_type(api, placed)) return finding;
  if (std::optional<std::string> finding = module_clash(api, placed)) return finding;
  if (std::optional<std::string> finding = replaced_component(api, placed)) return finding;
  if (std::optional<std::string> finding = replaced_inline_type(api)) return finding;
  // The aliases whose modules cannot be imported first: theirs is the more basic fault.
  for (const bool unions : {false, true}) {
    if (std::optional<std::string> finding = recursive_alias(api, types.definitions, types.graph, unions)) {
      return finding;
    }
  }
  if (std::optional<std::string> finding = named_like_the_models_base(types.definitions, types.graph)) {
    return finding;
  }
  return deep_import_chain(api, types.graph);
}

}  // namespace

document_refusals::Refused check_type_modules(const ir::LoweredApi& api, const TypeDefinitionGraph& types) {
  std::optional<std::string> fault = first_fault(api, types);
  if (!fault) return std::nullopt;
  return document_refusals::RefusalFinding(std::move(*fault));
}

}  // namespace tolvane::emit::types
