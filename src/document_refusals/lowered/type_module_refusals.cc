// The type modules an SDK cannot have.
#include "document_refusals/lowered/type_module_refusals.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/join.h"
#include "base/text_display.h"
#include "base/view_pair_hash.h"
#include "ir/api/operations_forming_type.h"
#include "ir/api/type_graph.h"
#include "ir/api/type_reference_graph.h"
#include "ir/types/discriminated_union.h"
#include "ir/types/formed_inline_types.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_names.h"
#include "naming/ascii.h"
#include "naming/words.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::document_refusals {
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

// A finding without an id whose fix is apart from its place, for the checks that name every place.
RefusalFinding finding_with_fix(std::string place, std::string fix) {
  RefusalFinding finding(std::move(place));
  finding.fix = std::move(fix);
  return finding;
}

std::optional<std::string> text_of(EveryPlace found) {
  Refused finding = std::move(found).finding();
  if (!finding) return std::nullopt;
  return finding->text();
}

// A name with no ASCII letter or digit gives the type no Python name and its module no file name (`Σ` would be
// class `_` in `types/.py`).
// A name declared so is blamed on the schema that declares it, by its key, with the name as written (a "/" in it
// is a blank in the type name).
// Every such type is named, so that one pass names them all.
std::optional<std::string> unnamed_type(const ir::LoweredApi& api, const std::vector<Placed>& placed,
                                        const RenamedComponents* renamed) {
  EveryPlace found;
  for (const auto& [definition, space] : placed) {
    const std::string& type = ir::type_name_of(*definition);
    if (has_ascii_letter_or_digit(type) && !ir::module_name_of(*definition).empty()) continue;
    const auto declared = [&]() -> std::optional<RefusalFinding> {
      if (renamed == nullptr) return std::nullopt;
      for (const std::string& key : api.component_schema_keys) {
        const auto at = renamed->find(key);
        if (naming::pascal_case(key) != type || at == renamed->end()) continue;
        return finding_with_fix("the `" + at->second.extension + "` " + base::quoted_form(at->second.declared) +
                                    " of component schema " + base::quoted_form(at->second.key) +
                                    " has no ASCII letter or digit to form a type name",
                                "give it one of ASCII letters and digits");
      }
      return std::nullopt;
    };
    if (std::optional<RefusalFinding> by_extension = declared()) {
      found.add(std::move(*by_extension));
      continue;
    }
    found.add(finding_with_fix(type_place(api, type) + " has no ASCII letter or digit to form a type name",
                               "give it an `x-tolvane-type-name` of ASCII letters and digits"));
  }
  return text_of(std::move(found));
}

// Two types of one package written to one module: the later file would replace the earlier one and every
// import of the earlier type would fail. Definitions of one name share their module. The modules are looked up
// by hash: the first clash in definition order is reported whatever the table's order, and ordering the many
// long module names cost more than the rest of the checks.
std::optional<std::string> module_clash(const ir::LoweredApi& api, const std::vector<Placed>& placed) {
  EveryPlace clashes;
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
      const std::string earlier_place = type_place(api, earlier);
      const std::string place = type_place(api, type);
      // A type that no component key names is an inline schema's, whose name is made from its component's:
      // renaming the component moves both names, so only the inline schema's own name parts them.
      const bool earlier_inline = earlier_place.starts_with("type ");
      const std::string fix = earlier_inline != place.starts_with("type ")
                                  ? "give the inline schema of the type " + (earlier_inline ? earlier : type) +
                                        " an `x-tolvane-type-name`"
                                  : "give one of them an `x-tolvane-type-name`";
      clashes.add(finding_with_fix(earlier_place + " and " + place + " give the types " + earlier + " and " + type +
                                       " one module, " + module_path(space, module),
                                   fix));
      continue;
    }
    // An operation's inline schema whose synthesized name a component schema also gives, with other content:
    // one module could hold only one of the two.
    if (*found->second != *definition) {
      clashes.add(finding_with_fix(type_place(api, type) +
                                       " and an inline schema of an operation give two different types named " +
                                       type + " one module, " + module_path(space, module),
                                   "give one of them an `x-tolvane-type-name`"));
    }
  }
  return text_of(std::move(clashes));
}

// Two component schemas whose keys give one type name and that lower to different definitions: one module
// holds only the later, so the earlier schema would be lost without a word. Keys of equal schemas share it. Every
// type so met is named, so that one pass over the document parts them all.
std::optional<std::string> replaced_component(const ir::LoweredApi& api, const std::vector<Placed>& placed) {
  std::vector<std::string> clashes;
  for (const std::string& type : api.replaced_type_names) {
    std::vector<std::string_view> keys;
    for (const std::string& key : api.component_schema_keys) {
      if (naming::pascal_case(key) == type) keys.push_back(key);
    }
    const auto written = std::find_if(placed.begin(), placed.end(), [&](const Placed& entry) {
      return ir::type_name_of(*entry.definition) == type;
    });
    if (keys.size() < 2 || written == placed.end()) continue;
    const std::string schemas = "component schema " + base::quoted_form(keys.front()) + " and component schema " +
                                base::quoted_form(keys.back());
    const std::string module = module_path(written->space, ir::module_name_of(*written->definition));
    clashes.push_back(clashes.empty() ? schemas + " give two different types named " + type + " one module, " + module
                                      : schemas + " (" + type + ", " + module + ")");
  }
  if (clashes.empty()) return std::nullopt;
  if (clashes.size() == 1) return clashes.front() + "; give one of them an `x-tolvane-type-name`";
  return clashes.front() + "; so do " + base::join_listed({clashes.begin() + 1, clashes.end()}) +
         "; give one of each two an `x-tolvane-type-name`";
}

// Where the schemas that give one type name are: the component schemas whose keys give it, then the inline
// schemas below components that form it; "" when the document shows none.
std::string places_of_type(const openapi::OpenApi* document, const std::string& type) {
  if (document == nullptr) return "";
  std::vector<std::string> places;
  for (const auto& [key, schema] : document->components.schemas) {
    if (openapi::schema_ref_type_name(openapi::component_schema_ref(key)) == type) {
      places.push_back("component schema " + base::quoted_form(key));
    }
  }
  for (const auto& [key, schema] : document->components.schemas) {
    std::string place = "components/schemas/" + key;
    std::vector<std::string> found;
    // A few places show the user where to look.
    ir::for_each_inline_type_named(
        schema, openapi::schema_ref_type_name(openapi::component_schema_ref(key)), type, place,
        [&](const openapi::Schema&, const std::string& at) { found.push_back(at); },
        [&] { return found.size() <= 4; });
    for (std::string& at : found) places.push_back("the inline schema at " + at);
  }
  if (places.size() < 2) return "";
  return " (" + base::join_listed(places) + ")";
}

// The operations whose types form the name, as " (from the operations GET /a and GET /b)"; "" when none does.
std::string operations_of_type(const ir::LoweredApi& api, const std::string& type) {
  const std::vector<std::string> operations = ir::operations_forming_type(api, type, 5);  // a few show where
  if (operations.empty()) return "";
  return " (from the operation" + std::string(operations.size() > 1 ? "s " : " ") + base::join_listed(operations) +
         ")";
}

// Any other name that two different definitions were given: a property whose name has no ASCII letter or digit
// adds nothing to its parent's name, so its inline type takes the parent's; properties such as `a` (an array of
// objects) and `aItem` (an object) form one name; an inline property's type is named like a component. Only one
// definition of the name is written, and the payloads of the other would not parse. Every such name is listed,
// with the places that give it, so that one pass over the document parts them all.
std::optional<std::string> replaced_inline_type(const ir::LoweredApi& api, const openapi::OpenApi* document) {
  const auto component_keys = [&](const std::string& type) {
    return std::count_if(api.component_schema_keys.begin(), api.component_schema_keys.end(),
                         [&](const std::string& key) { return naming::pascal_case(key) == type; });
  };
  std::vector<std::string> named;
  bool of_operations = false;
  for (const std::vector<std::string>* names : {&api.replaced_type_names, &api.replaced_operation_type_names}) {
    for (const std::string& type : *names) {
      if (names == &api.replaced_type_names && component_keys(type) >= 2) continue;
      const bool operation = names == &api.replaced_operation_type_names;
      const std::string entry = type + (operation ? operations_of_type(api, type) : places_of_type(document, type));
      if (std::find(named.begin(), named.end(), entry) != named.end()) continue;
      named.push_back(entry);
      of_operations = of_operations || operation;
    }
  }
  if (named.empty()) return std::nullopt;
  std::string others;
  for (std::size_t i = 1; i < named.size(); ++i) others += (i == 1 ? "" : ", ") + named[i];
  return "two different schemas give the type name " + named.front() +
         " and only one can be written, so the other's payloads would not parse" +
         (others.empty() ? "" : "; so do two schemas for each of the type names " + others) +
         "; give the inline property's "
         "schema an `x-tolvane-type-name`, or, where the property's name has no ASCII letter or digit (it then "
         "adds nothing to its parent's name), move its schema into a component and write the property as "
         "`{$ref: <component>, x-tolvane-property-name: <name>}`" +
         (of_operations ? "; an operation's own request or response schema is named after its method, not by "
                          "`x-tolvane-type-name`: give one of the operations another method name with "
                          "`x-tolvane-sdk-method-name`"
                        : "") +
         "; where the two are one property declared in two parts of an allOf, declare it once";
}

// A model, or a discriminated union with its variant classes: a type whose module resolves forward references.
bool has_classes(const ir::TypeReferenceGraph& graph, ir::NodeId node) {
  return graph.is_model(node) || (graph.is_union_type(node) && !graph.is_alias(node));
}

// The shortest way from the node back to itself inside its component that passes through no type with classes,
// the node first and last; empty when every way back passes through one.
std::vector<ir::NodeId> cycle_without_classes(const ir::TypeReferenceGraph& graph, ir::NodeId start) {
  std::unordered_map<ir::NodeId, ir::NodeId> parent;
  std::vector<ir::NodeId> queue{start};
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const ir::NodeId node = queue[at];
    for (const ir::NodeId next : graph.references(node)) {
      if (!graph.same_component(next, start) || has_classes(graph, next)) continue;
      if (next == start) {
        std::vector<ir::NodeId> path{start};
        for (ir::NodeId back = node; back != start; back = parent.at(back)) path.push_back(back);
        path.push_back(start);
        std::reverse(path.begin() + 1, path.end() - 1);
        return path;
      }
      if (parent.try_emplace(next, node).second) queue.push_back(next);
    }
  }
  return {};
}

std::string joined_names(const ir::TypeReferenceGraph& graph, const std::vector<ir::NodeId>& path) {
  std::string out;
  for (const ir::NodeId node : path) out += (out.empty() ? "" : " → ") + graph.name(node);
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
                                           const ir::TypeReferenceGraph& graph, bool unions) {
  // Every such cycle is named, an alias on a cycle already named standing for it, so that one pass mends them all.
  struct Found {
    std::string alias;
    std::string cycle;
    std::string closing;
  };
  std::vector<Found> found;
  std::unordered_set<ir::NodeId> named;
  for (const ir::TypeDefinition* definition : definitions) {
    const auto* alias = std::get_if<ir::Alias>(definition);
    if (alias == nullptr || ir::is_union_alias(*alias) != unions) continue;
    const ir::NodeId node = *graph.find(alias->type_name);
    if (!graph.cyclic(node) || named.contains(node)) continue;
    const std::vector<ir::NodeId> cycle = cycle_without_classes(graph, node);
    if (cycle.empty()) continue;
    named.insert(cycle.begin(), cycle.end());
    // Any value in place of the reference that closes the cycle breaks it where the document says least.
    found.push_back({type_place(api, alias->type_name), joined_names(graph, cycle),
                     type_place(api, graph.name(cycle[cycle.size() - 2]))});
  }
  if (found.empty()) return std::nullopt;
  const std::string_view fails = unions ? "pydantic cannot build it" : "its module cannot be imported";
  const Found& first = found.front();
  std::string text = first.alias + " is a type alias that refers back to itself (" + first.cycle + "), so " +
                     std::string(fails);
  if (found.size() == 1) {
    return text + "; make a schema on the cycle an object schema with properties, refer to what the alias names "
                  "directly, or write each `$ref` to it within the " + first.closing + " as `{}` (any value)";
  }
  constexpr std::size_t kNamed = 20;
  const std::size_t shown = std::min(found.size(), kNamed + 1);
  std::vector<std::string> others;
  for (std::size_t i = 1; i < shown; ++i) {
    others.push_back(found[i].alias + " (" + found[i].cycle + ", closed within the " + found[i].closing + ")");
  }
  text += "; so do " + base::join_listed(others);
  if (found.size() > shown) text += " and " + std::to_string(found.size() - shown) + " more";
  return text + "; on each cycle, make a schema an object schema with properties, refer to what the alias names "
                "directly, or write each `$ref` to the alias as `{}` (any value) within the schema that closes the "
                "cycle (the " + first.closing + " for the first)";
}

// The type names a module names for its classes' fields and bases, besides the types of its reference cycle: a
// model's, and a discriminated union's shared and variant fields (its members' models live in their own modules).
std::vector<std::string> names_of_fields_and_bases(const ir::TypeDefinition& definition) {
  std::vector<std::string> names;
  if (std::holds_alternative<ir::Model>(definition)) names = ir::definition_reference_list(definition);
  if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
    for (const ir::ModelField& field : union_type->base_fields) ir::collect_type_names(field.type_ref, names);
    for (const ir::DiscriminatedVariant& variant : union_type->variants) {
      for (const ir::ModelField& field : variant.fields) ir::collect_type_names(field.type_ref, names);
    }
  }
  return names;
}

bool writes_model_classes(const ir::TypeDefinition& definition) {
  const auto* model = std::get_if<ir::Model>(&definition);
  return model != nullptr ? model->bases.empty() : std::holds_alternative<ir::DiscriminatedUnion>(definition);
}

// A field whose Python name is not its wire name is annotated with the SDK's `FieldMetadata`; a union's
// discriminant counts too (`class` is written `class_`).
bool has_renamed_field(const ir::TypeDefinition& definition) {
  const auto renamed = [](const std::vector<ir::ModelField>& fields) {
    return std::ranges::any_of(fields, [](const ir::ModelField& field) { return field.python_name != field.wire_name; });
  };
  if (const auto* model = std::get_if<ir::Model>(&definition)) return renamed(model->fields);
  const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition);
  if (union_type == nullptr) return false;
  return ir::discriminant_python_name(*union_type) != union_type->discriminant || renamed(union_type->base_fields) ||
         std::ranges::any_of(union_type->variants,
                             [&](const ir::DiscriminatedVariant& variant) { return renamed(variant.fields); });
}

bool writes_shared_base(const ir::TypeDefinition& definition) {
  const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition);
  return union_type != nullptr && !union_type->base_fields.empty();
}

// A name that a type module binds itself, and the modules that bind it.
struct ModuleOwnName {
  std::string_view name;
  std::string_view description;
  bool (*bound_by)(const ir::TypeDefinition&);
};

constexpr ModuleOwnName kModuleOwnNames[] = {
    {"UniversalBaseModel", "the base class of the SDK's models", writes_model_classes},
    {"FieldMetadata", "the SDK's field metadata class", has_renamed_field},
    {"Base", "the class that a discriminated union's module writes for the properties its variants share",
     writes_shared_base},
};

// A module that binds one of those names for itself cannot also hold a type of that name: as its own type, a type
// its fields or bases name, or a type on a reference cycle through it (imported late). One would hide the other:
// a model would extend an enum, or a field would be typed by the helper. Each such type name is added to `found`
// with what it hides, as a refusal words it.
void add_types_named_like_module_own_names(const std::vector<const ir::TypeDefinition*>& definitions,
                                           const ir::TypeReferenceGraph& graph,
                                           std::map<std::string, std::string>& found) {
  for (const ModuleOwnName& own : kModuleOwnNames) {
    const std::optional<ir::NodeId> helper = graph.find(own.name);
    if (!helper) continue;
    for (const ir::TypeDefinition* definition : definitions) {
      if (!own.bound_by(*definition)) continue;
      const ir::NodeId node = *graph.find(ir::type_name_of(*definition));
      const std::vector<std::string> named = names_of_fields_and_bases(*definition);
      if (node == *helper || std::ranges::find(named, own.name) != named.end() || graph.same_component(node, *helper)) {
        found.try_emplace(std::string(own.name), std::string(own.description));
        break;
      }
    }
  }
}

std::optional<std::string> named_like_a_module_own_name(const std::vector<const ir::TypeDefinition*>& definitions,
                                                        const ir::TypeReferenceGraph& graph) {
  std::map<std::string, std::string> found;
  add_types_named_like_module_own_names(definitions, graph, found);
  if (found.empty()) return std::nullopt;
  // In the order of the names the modules bind; every one is named.
  EveryPlace named;
  for (const ModuleOwnName& own : kModuleOwnNames) {
    const auto hit = found.find(std::string(own.name));
    if (hit == found.end()) continue;
    named.add(finding_with_fix("the schema type `" + hit->first + "` has the name of " + hit->second +
                                   ", and one would hide the other",
                               "rename the schema with `x-tolvane-type-name`"));
  }
  return text_of(std::move(named));
}

// The names Python's builtins bind with a capital letter (those of 3.8 to 3.13), which a schema's type name can be.
constexpr std::string_view kBuiltinClassNames[] = {
    "ArithmeticError", "AssertionError", "AttributeError", "BaseException", "BaseExceptionGroup", "BlockingIOError",
    "BrokenPipeError", "BufferError", "BytesWarning", "ChildProcessError", "ConnectionAbortedError",
    "ConnectionError", "ConnectionRefusedError", "ConnectionResetError", "DeprecationWarning", "EOFError", "Ellipsis",
    "EncodingWarning", "EnvironmentError", "Exception", "ExceptionGroup", "FileExistsError", "FileNotFoundError",
    "FloatingPointError", "FutureWarning", "GeneratorExit", "IOError", "ImportError", "ImportWarning",
    "IndentationError", "IndexError", "InterruptedError", "IsADirectoryError", "KeyError", "KeyboardInterrupt",
    "LookupError", "MemoryError", "ModuleNotFoundError", "NameError", "NotADirectoryError", "NotImplemented",
    "NotImplementedError", "OSError", "OverflowError", "PendingDeprecationWarning", "PermissionError",
    "ProcessLookupError", "PythonFinalizationError", "RecursionError", "ReferenceError", "ResourceWarning",
    "RuntimeError", "RuntimeWarning", "StopAsyncIteration", "StopIteration", "SyntaxError", "SyntaxWarning",
    "SystemError", "SystemExit", "TabError", "TimeoutError", "TypeError", "UnboundLocalError", "UnicodeDecodeError",
    "UnicodeEncodeError", "UnicodeError", "UnicodeTranslateError", "UnicodeWarning", "UserWarning", "ValueError",
    "Warning", "ZeroDivisionError"};

bool is_builtin_class_name(std::string_view name) {
  return std::ranges::find(kBuiltinClassNames, name) != std::end(kBuiltinClassNames);
}

// A type that other modules import late (one on a reference cycle, or one that refers to itself) is named in
// their annotations as text, which pydantic reads when the class is made: a name that Python's builtins bind
// (`Exception`) is read as the builtin, not as the type imported after it, and the model cannot be built, so the
// module does not import. In the type's own module the class is bound by then. Gives each such builtin's name, in
// the order of the definitions that read it.
std::vector<std::string> types_named_like_builtins(const std::vector<const ir::TypeDefinition*>& definitions,
                                                   const ir::TypeReferenceGraph& graph) {
  std::vector<std::string> named;
  // Almost no document names a type so: the references imported late are worked out only when one does.
  const bool any = std::ranges::any_of(definitions, [](const ir::TypeDefinition* definition) {
    return is_builtin_class_name(ir::type_name_of(*definition));
  });
  if (!any) return named;
  const ir::CyclicReferences late = ir::compute_cyclic_references(definitions, graph);
  for (const ir::TypeDefinition* definition : definitions) {
    const auto found = late.find(ir::type_name_of(*definition));
    if (found == late.end()) continue;
    for (const std::string_view builtin : kBuiltinClassNames) {
      if (builtin == found->first || !found->second.contains(builtin)) continue;
      if (std::ranges::find(named, builtin) == named.end()) named.emplace_back(builtin);
    }
  }
  return named;
}

std::optional<std::string> named_like_a_builtin(const std::vector<const ir::TypeDefinition*>& definitions,
                                                const ir::TypeReferenceGraph& graph) {
  EveryPlace found;
  for (const std::string& name : types_named_like_builtins(definitions, graph)) {
    found.add(finding_with_fix("the schema type `" + name +
                                   "` has the name of a Python builtin, which the types that refer to it on a "
                                   "reference cycle would read in its place",
                               "rename the schema with `x-tolvane-type-name`"));
  }
  return text_of(std::move(found));
}

// Every module on a chain of references is imported while the one before it is still being imported. Each
// component counts once, as its members may already be loaded, so a chain found here is one that Python must
// nest at least this deep.
std::optional<std::string> deep_import_chain(const ir::LoweredApi& api, const ir::TypeReferenceGraph& graph) {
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

// Every model on a reference cycle imports every type of its cycle and names each in its `update_forward_refs`
// call: the output grows with the square of a cycle's size.
std::optional<std::string> cycles_too_large(const ir::LoweredApi& api, const ir::TypeReferenceGraph& graph) {
  std::size_t names = 0;
  std::size_t largest = 0;
  for (std::size_t number = 0; number < graph.component_count(); ++number) {
    const std::size_t size = graph.members_of_component(number).size();
    if (size < 2) continue;
    names += size * size;
    if (size > graph.members_of_component(largest).size()) largest = number;
  }
  if (names <= kMostCycleNames) return std::nullopt;
  const std::vector<ir::NodeId>& members = graph.members_of_component(largest);
  // The first of the cycle's types in the order of their definitions.
  const std::string& first = graph.name(*std::min_element(members.begin(), members.end()));
  return type_place(api, first) + " is on a reference cycle of " + std::to_string(members.size()) +
         " types; each type module on a cycle imports and names every type of its cycle, " + std::to_string(names) +
         " names on this document's cycles, more than the " + std::to_string(kMostCycleNames) +
         " that tolvane writes (about 40 bytes of Python each); break the cycle, for example by referring to some "
         "of its types by an id property instead of a $ref";
}

// The `$ref` outside the component schemas whose target gives the type name `type`, as written, or "" when the
// document shows none.
std::string pointer_reference(const openapi::OpenApi* document, const std::string& type) {
  if (document == nullptr) return "";
  std::string found;
  openapi::walk_every_schema(*document, [&](const openapi::Schema& schema, const openapi::SchemaEdge&) {
    if (found.empty() && schema.reference && !schema.reference->starts_with("#/components/schemas/") &&
        openapi::schema_ref_type_name(*schema.reference) == type) {
      found = *schema.reference;
    }
    return found.empty() ? openapi::Walk::Descend : openapi::Walk::Skip;
  });
  return found;
}

// How many of the other references a refusal names. A document may hold dozens of them (DigitalOcean 63), which
// would bury the message; the rest are counted, and the message says what they share, which finds them all.
constexpr std::size_t kOtherReferencesNamed = 3;

// The other `$ref`s outside the component schemas whose targets give one of the type names `unwritten`, in the
// document's order: each when there are few, else the first few and how many there are. "" when there is none.
std::string other_pointer_references(const openapi::OpenApi* document,
                                     const std::set<std::string, std::less<>>& unwritten, const std::string& first) {
  if (document == nullptr) return "";
  std::vector<std::string> found;
  std::set<std::string, std::less<>> seen{first};
  openapi::walk_every_schema(*document, [&](const openapi::Schema& schema, const openapi::SchemaEdge&) {
    if (schema.reference && !schema.reference->starts_with("#/components/schemas/") &&
        unwritten.contains(openapi::schema_ref_type_name(*schema.reference)) &&
        seen.insert(*schema.reference).second) {
      found.push_back(base::quoted_form(*schema.reference));
    }
    return openapi::Walk::Descend;
  });
  if (found.empty()) return "";
  if (found.size() == 1) return "; the reference " + found.front() + " gives such a name too";
  if (found.size() <= kOtherReferencesNamed) {
    return "; the references " + base::join_listed(found) + " give such names too";
  }
  const std::size_t count = found.size();
  found.resize(kOtherReferencesNamed);
  return "; " + std::to_string(count) +
         " more `$ref`s not into `#/components/schemas/` give such names too, the first " + base::join_listed(found);
}

// A type that refers to a type no definition writes (a base, a field's type, an alias's target): its module
// imports a module that is never written, so the type, and every type and client that imports it, fails to
// import. A `$ref` that points into an operation (`#/paths/~1a/post/requestBody/content/application~1json/schema/
// anyOf/0`) names such a type by its last segment; every such reference is named.
std::optional<std::string> unwritten_reference(const ir::LoweredApi& api, const std::vector<Placed>& placed,
                                               const openapi::OpenApi* document) {
  std::set<std::string, std::less<>> written;
  for (const auto& [definition, space] : placed) written.insert(ir::type_name_of(*definition));
  // What a module imports by name: a model's bases and field types, an alias's target. A union's variants are
  // written in its own module.
  const auto imported_by = [](const ir::TypeDefinition& definition) {
    std::vector<std::string> imported;
    if (const auto* model = std::get_if<ir::Model>(&definition)) {
      imported = model->bases;
      for (const ir::ModelField& field : model->fields) ir::collect_type_names(field.type_ref, imported);
    } else if (const auto* alias = std::get_if<ir::Alias>(&definition)) {
      ir::collect_type_names(alias->target, imported);
    }
    return imported;
  };
  // The names imported and never written, for the references named after the first: sought only once one is met.
  const auto unwritten = [&] {
    std::set<std::string, std::less<>> names;
    for (const auto& [definition, space] : placed) {
      for (std::string& name : imported_by(*definition)) {
        if (!written.contains(name)) names.insert(std::move(name));
      }
    }
    return names;
  };
  for (const auto& [definition, space] : placed) {
    const auto* model = std::get_if<ir::Model>(definition);
    for (const std::string& name : imported_by(*definition)) {
      if (written.contains(name)) continue;
      const bool base = model != nullptr && std::ranges::find(model->bases, name) != model->bases.end();
      const std::string reference = pointer_reference(document, name);
      const std::string others = reference.empty() ? "" : other_pointer_references(document, unwritten(), reference);
      return type_place(api, ir::type_name_of(*definition)) + (base ? " extends " : " refers to ") +
             base::quoted_form(name) +
             (reference.empty() ? "" : ", named by the reference " + base::quoted_form(reference) + ",") +
             " a type that no schema gives, so its module would import one that is never written" + others +
             "; point " + (others.empty() ? "the `$ref`" : "each such `$ref`") +
             " at a component schema (`#/components/schemas/<name>`), moving the schema it points at there";
    }
  }
  return std::nullopt;
}

std::optional<std::string> first_fault(const ir::LoweredApi& api, const ir::TypeDefinitionGraph& types,
                                       const RenamedComponents* renamed,
                                       const openapi::OpenApi* document) {
  const std::vector<Placed> placed = all_definitions(api);
  if (std::optional<std::string> finding = unnamed_type(api, placed, renamed)) return finding;
  if (std::optional<std::string> finding = module_clash(api, placed)) return finding;
  if (std::optional<std::string> finding = replaced_component(api, placed)) return finding;
  if (std::optional<std::string> finding = replaced_inline_type(api, document)) return finding;
  // The aliases whose modules cannot be imported first: theirs is the more basic fault.
  for (const bool unions : {false, true}) {
    if (std::optional<std::string> finding = recursive_alias(api, types.definitions, types.graph, unions)) {
      return finding;
    }
  }
  if (std::optional<std::string> finding = named_like_a_module_own_name(types.definitions, types.graph)) {
    return finding;
  }
  if (std::optional<std::string> finding = named_like_a_builtin(types.definitions, types.graph)) return finding;
  if (std::optional<std::string> finding = deep_import_chain(api, types.graph)) return finding;
  if (std::optional<std::string> finding = cycles_too_large(api, types.graph)) return finding;
  return unwritten_reference(api, all_definitions(api), document);
}

}  // namespace

bool names_a_type_like_module_names(const ir::LoweredApi& api) {
  const auto suspect = [](const ir::TypeDefinition& definition) {
    const std::string& type = ir::type_name_of(definition);
    return is_builtin_class_name(type) || std::ranges::any_of(kModuleOwnNames, [&](const ModuleOwnName& own) {
             return own.name == type;
           });
  };
  return std::ranges::any_of(api.type_definitions, suspect) ||
         std::ranges::any_of(api.namespaced_types,
                             [&](const ir::NamespacedType& namespaced) { return suspect(namespaced.definition); });
}

std::map<std::string, std::string> types_named_like_module_names(const ir::LoweredApi& api) {
  std::map<std::string, std::string> found;
  // The graph is built only for the few documents that name a type so.
  if (!names_a_type_like_module_names(api)) return found;
  const ir::TypeDefinitionGraph types(api);
  add_types_named_like_module_own_names(types.definitions, types.graph, found);
  for (std::string& builtin : types_named_like_builtins(types.definitions, types.graph)) {
    found.try_emplace(std::move(builtin), "a Python builtin, which the types that refer to it on a reference cycle "
                                          "would read in its place");
  }
  return found;
}

std::vector<AliasCycleToBreak> alias_cycles_to_break(const ir::LoweredApi& api) {
  std::vector<AliasCycleToBreak> found;
  // The graph is built only where a union alias names an alias (itself among them).
  std::set<std::string, std::less<>> aliases;
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    if (const auto* alias = std::get_if<ir::Alias>(&definition)) aliases.insert(alias->type_name);
  }
  const bool suspect = std::ranges::any_of(api.type_definitions, [&](const ir::TypeDefinition& definition) {
    const auto* alias = std::get_if<ir::Alias>(&definition);
    if (alias == nullptr || !ir::is_union_alias(*alias)) return false;
    std::set<std::string> named;
    ir::collect_type_names(alias->target, named);
    return std::ranges::any_of(named, [&](const std::string& name) { return aliases.contains(name); });
  });
  if (!suspect) return found;
  std::map<std::string, std::string, std::less<>> key_of_type;
  for (const std::string& key : api.component_schema_keys) key_of_type.try_emplace(naming::pascal_case(key), key);
  const ir::TypeDefinitionGraph types(api);
  // One break per cycle: an alias on a cycle already broken is left to it.
  std::set<ir::NodeId> broken;
  for (const ir::TypeDefinition* definition : types.definitions) {
    const auto* alias = std::get_if<ir::Alias>(definition);
    if (alias == nullptr || !ir::is_union_alias(*alias)) continue;
    const ir::NodeId node = *types.graph.find(alias->type_name);
    if (!types.graph.cyclic(node) || broken.contains(node)) continue;
    const std::vector<ir::NodeId> cycle = cycle_without_classes(types.graph, node);
    if (cycle.empty()) continue;
    broken.insert(cycle.begin(), cycle.end());
    const auto closing = key_of_type.find(types.graph.name(cycle[cycle.size() - 2]));
    const auto target = key_of_type.find(alias->type_name);
    if (closing == key_of_type.end() || target == key_of_type.end()) continue;
    found.push_back({closing->second, target->second, joined_names(types.graph, cycle)});
  }
  return found;
}

document_refusals::Refused check_type_modules(const ir::LoweredApi& api, const ir::TypeDefinitionGraph& types,
                                              const RenamedComponents* renamed,
                                              const openapi::OpenApi* document) {
  std::optional<std::string> fault = first_fault(api, types, renamed, document);
  if (!fault) return std::nullopt;
  return RefusalFinding(std::move(*fault));
}

}  // namespace tolvane::document_refusals
