/*
 * Turns the error response bodies of a whole document into type definitions, with one body name
 * per error class. A walk over the responses gathers schemas into ErrorBodies, where a later body
 * of a class is combined with the earlier one or replaces it, so document order decides the
 * result. Lowering then runs in a fixed order: carried enums, unions, removal of old definitions
 * under the object bodies' names, and last the object bodies. These steps change the definitions
 * list of the shared LoweringState, and the union step also relies on name counts that must match
 * that list.
 */
#include "ir/api/error_body_types.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/api/responses.h"
#include "ir/types/lowering_state.h"
#include "ir/types/name_lookup.h"
#include "ir/types/named_schema.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "naming/status_codes.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {

namespace {

using SchemasByName = json::OrderedMap<std::string, openapi::Schema>;

bool is_string_enum(const openapi::Schema& schema) { return openapi::string_enum_values(schema).has_value(); }

// Carried enums are stored and erased under this key, so both sides must build it here: body
// "ConflictErrorBody" and property "reason" give "ConflictErrorBodyReason".
std::string enum_name(std::string_view body_name, std::string_view property_key) {
  return std::string(body_name) + naming::pascal_case(property_key);
}

// What the walk over the error responses gathers.
struct ErrorBodies {
  SchemasByName bodies;   // by body type name
  SchemasByName carried;  // string-enum properties still generated as named enums
  // One entry per union response, in document order; a name can repeat, and each entry is lowered
  // in turn.
  std::vector<std::pair<std::string, openapi::Schema>> unions;
};

// A later object body of the same class: its description, allOf and properties win, the required names are
// joined, and string-enum properties that leave the model are carried as enums of their own.
void combine_object_body(const std::string& name, const openapi::Schema& later, openapi::Schema& body,
                         SchemasByName& carried) {
  // Both are overwritten even when the later body has none, which clears the earlier value.
  body.description = later.description;
  body.all_of = later.all_of;
  for (const auto& [key, property] : later.properties.values) {
    // Points into the map that the assignment below overwrites, so an enum about to be replaced is
    // copied to `carried` first.
    const openapi::Schema* earlier = body.properties.values.get(key);
    const bool enum_now = is_string_enum(property);
    if (earlier != nullptr && !enum_now && is_string_enum(*earlier)) {
      carried.insert_or_assign(enum_name(name, key), *earlier);
    }
    // The body declares the enum itself again, so an entry left by an earlier body must not be
    // lowered beside it.
    if (enum_now) carried.erase(enum_name(name, key));
    body.properties.values.insert_or_assign(key, property);
    body.properties.declared = true;
  }
  // Keys are collected first because erasing inside the loop would change the map being walked.
  // With an earlier body of enum `code` and plain `message` and a later one of `message` alone,
  // `code` is dropped and carried; a plain property missing from the later body would stay.
  std::vector<std::string> dropped;
  for (const auto& [key, property] : body.properties.values) {
    if (is_string_enum(property) && !later.properties.values.contains(key)) dropped.push_back(key);
  }
  for (const std::string& key : dropped) {
    carried.insert_or_assign(enum_name(name, key), *body.properties.values.get(key));
    body.properties.values.erase(key);
  }
  // Joins without duplicates: [code] and [code, message] give [code, message]. A body without a
  // list first gets an empty one to push into.
  for (const std::string& required : required_of(later)) {
    if (!body.required.is_listed()) body.required = openapi::RequiredList::listed({});
    if (!contains_name(body.required.names(), required)) body.required.names().push_back(required);
  }
}

void gather_union_body(const openapi::OpenApi& document, const std::string& name, const openapi::Schema& schema,
                       const std::vector<openapi::Schema>& members, ErrorBodies& gathered) {
  // A union of one member counts as that member: an inline object replaces whatever the name held,
  // without being combined with it, and anything else is ignored.
  if (members.size() == 1) {
    const openapi::Schema& member = members.front();
    if (!member.reference && openapi::schema_is_object_model(member)) gathered.bodies.insert_or_assign(name, member);
    return;
  }
  // When a component already has the body's name and is itself a member of the union, a union
  // lowered under that name would take the place of its own member, so nothing is gathered.
  if (schema.discriminator && document.components.schemas.contains(name)) {
    for (const openapi::Schema& member : members) {
      if (member.reference && openapi::schema_ref_type_name(*member.reference) == name) return;
    }
  }
  if (members.empty()) return;
  // The union is about to replace an object body. That body's string enums would vanish with it,
  // so they are carried.
  if (const openapi::Schema* earlier = gathered.bodies.get(name);
      earlier != nullptr && !has_composition(*earlier) && has_properties(*earlier)) {
    for (const auto& [key, property] : earlier->properties.values) {
      if (is_string_enum(property)) gathered.carried.insert_or_assign(enum_name(name, key), property);
    }
  }
  // Stored twice on purpose: `unions` is the list to lower, while the entry in `bodies` records
  // what the name stands for now, so that a later object body can tell that it follows a union.
  gathered.unions.emplace_back(name, schema);
  gathered.bodies.insert_or_assign(name, schema);
}

void gather_object_body(const std::string& name, const openapi::Schema& schema, ErrorBodies& gathered) {
  // An object body after a union starts afresh instead of being combined with it. Enums that it
  // declares itself need no carrying any more. The union stays in `unions` and is still lowered,
  // and its definition under this name is removed afterwards.
  if (const openapi::Schema* earlier = gathered.bodies.get(name); earlier != nullptr && has_composition(*earlier)) {
    gathered.bodies.erase(name);
    for (const auto& [key, property] : schema.properties.values) {
      if (is_string_enum(property)) gathered.carried.erase(enum_name(name, key));
    }
  }
  // Looked up again because the entry may just have been erased; null then means the same as for
  // the first body of the class.
  openapi::Schema* body = gathered.bodies.get(name);
  if (body == nullptr) {
    gathered.bodies.insert_or_assign(name, schema);
  } else {
    combine_object_body(name, schema, *body, gathered.carried);
  }
}

void gather_error_body(const openapi::OpenApi& document, std::string_view class_name, const openapi::Schema& schema,
                       ErrorBodies& gathered) {
  const std::string name = std::string(class_name) + "Body";
  // The union test comes first, so a schema with both union members and properties of its own is
  // gathered as a union. A body that fits none of the three branches gives nothing.
  if (const std::vector<openapi::Schema>* members = one_of_else_any_of(schema)) {
    gather_union_body(document, name, schema, *members, gathered);
  } else if (openapi::schema_is_object_model(schema)) {
    gather_object_body(name, schema, gathered);
  } else if (first_type_is(schema, "array") && schema.items && !schema.items->reference &&
             openapi::schema_is_object_model(*schema.items)) {
    // The first array body of the class names the item type; later ones are ignored.
    const std::string item_name = std::string(class_name) + "BodyItem";
    if (!gathered.bodies.contains(item_name)) gathered.bodies.insert_or_assign(item_name, *schema.items);
  }
}

// Calls visit(class name, response, its JSON body schema or null) for every error response with a class name.
template <typename Visit>
void for_each_error_response(const openapi::OpenApi& document, Visit visit) {
  // The nesting of path, method and status fixes which body counts as the later one when two of a
  // class are combined.
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      for (const auto& [status, response] : error_responses(operation->responses)) {
        const std::optional<std::string_view> class_name = naming::status_error_class_name(status);
        if (!class_name) continue;
        const openapi::MediaTypeDecl* json = response->content.get("application/json");
        // Null stands both for a response without an application/json entry and for such an entry
        // without a schema.
        visit(*class_name, *response, json != nullptr ? json->schema.get() : nullptr);
      }
    }
  }
}

// The inline bodies' names that the error classes' body types read.
std::unordered_set<std::string> body_names_read(const std::vector<ErrorClass>& errors) {
  std::unordered_set<std::string> names;
  for (const ErrorClass& error : errors) {
    const TypeRef* type = &error.body_type;
    // Looks through one list level, so a body typed as a list of "ConflictErrorBodyItem" reads
    // that item name.
    if (const auto* list = type->get_if<ListType>()) type = &*list->inner;
    if (const auto* named = type->get_if<NamedType>()) names.insert(named->name);
  }
  return names;
}

bool defines(const std::vector<TypeDefinition>& definitions, const std::string& name) {
  return std::any_of(definitions.begin(), definitions.end(),
                     [&](const TypeDefinition& definition) { return type_name_of(definition) == name; });
}

ErrorBodies gather_error_bodies(const openapi::OpenApi& document, const std::vector<ErrorClass>& errors,
                                const std::vector<TypeDefinition>& definitions) {
  ErrorBodies gathered;
  for_each_error_response(document, [&](std::string_view class_name, const openapi::Response&,
                                        const openapi::Schema* json) {
    if (json != nullptr) gather_error_body(document, class_name, *json, gathered);
  });
  // A class typed from a body of another media type reads a type that the JSON bodies did not give: that body
  // gives it.
  const std::unordered_set<std::string> read = body_names_read(errors);
  const auto unmet = [&](const std::string& name) {
    return read.contains(name) && !gathered.bodies.contains(name) && !defines(definitions, name);
  };
  // Settled before the second walk and not updated during it, so every non-JSON body of a missing
  // class is combined, not just the first.
  std::unordered_set<std::string> missing;
  for (const std::string& name : read) {
    if (unmet(name)) missing.insert(name);
  }
  if (missing.empty()) return gathered;
  for_each_error_response(document, [&](std::string_view class_name, const openapi::Response& response,
                                        const openapi::Schema* json) {
    const std::string name(class_name);
    // A response with a JSON schema went through the first walk already and must not be combined a
    // second time.
    if (json != nullptr || (!missing.contains(name + "Body") && !missing.contains(name + "BodyItem"))) return;
    if (const openapi::Schema* schema = error_body_schema(response)) {
      gather_error_body(document, class_name, *schema, gathered);
    }
  });
  return gathered;
}

// How many definitions of each name the list holds, so that a union body finds the earlier definitions it
// replaces by walking back only as far as the last of them.
using NameCounts = std::unordered_map<std::string, std::size_t>;

NameCounts name_counts_of(const std::vector<TypeDefinition>& definitions) {
  NameCounts counts;
  for (const TypeDefinition& definition : definitions) ++counts[type_name_of(definition)];
  return counts;
}

// Lowers a union body and puts what it created at the end, in place of earlier definitions of those names. The
// call only appends, so its definitions already stand at the end once the earlier ones are taken out.
void lower_union_body(LoweringState& state, const std::string& name, const openapi::Schema& schema,
                      NameCounts& counts) {
  // For example, with definitions [A, B, C] and a union that creates B and D, the list grows to
  // [A, B, C, B, D]. The walk back finds the old B at index 1 and stops, the rest closes up, and
  // [A, C, B, D] remains.
  std::vector<TypeDefinition>& definitions = state.definitions;
  const std::size_t before = definitions.size();
  lower_named_schema(state, name, schema);
  std::unordered_set<std::string> created_names;
  for (std::size_t i = before; i < definitions.size(); ++i) created_names.insert(type_name_of(definitions[i]));
  // The counts do not include the new definitions yet, so this sum is exactly the number of
  // earlier ones to find. The names are a set, so a name created twice is not summed twice.
  std::size_t replaced = 0;
  for (const std::string& created : created_names) {
    const auto found = counts.find(created);
    if (found != counts.end()) replaced += found->second;
  }
  // The earlier definitions of those names, nearest first.
  std::vector<std::size_t> dropped;
  // Starts just below the new definitions and ends once the last earlier one is found, which
  // spares a walk over the whole list for each union.
  for (std::size_t i = before; replaced > 0 && i > 0;) {
    const std::string& earlier = type_name_of(definitions[--i]);
    if (!created_names.contains(earlier)) continue;
    dropped.push_back(i);
    --counts[earlier];
    --replaced;
  }
  const std::size_t created = definitions.size() - before;
  if (!dropped.empty()) {
    // The indices were pushed in falling order, so back() is the lowest, and popping from the back
    // meets them in rising order during the single pass. Nothing below the lowest index moves.
    std::size_t kept = dropped.back();
    for (std::size_t i = dropped.back(); i < definitions.size(); ++i) {
      if (!dropped.empty() && dropped.back() == i) {
        dropped.pop_back();
        continue;
      }
      definitions[kept++] = std::move(definitions[i]);
    }
    definitions.erase(definitions.begin() + static_cast<std::ptrdiff_t>(kept), definitions.end());
  }
  // The new definitions are the last `created` entries whatever was removed before them. Counting
  // them here keeps `counts` true for the next union.
  for (std::size_t i = definitions.size() - created; i < definitions.size(); ++i) {
    ++counts[type_name_of(definitions[i])];
  }
}

// Aliases, unions and other kinds of the same name are passed over. The pointer reaches into the
// vector and is good only until the vector changes.
const Model* first_model_named(const std::vector<TypeDefinition>& definitions, const std::string& name) {
  for (const TypeDefinition& definition : definitions) {
    const auto* model = std::get_if<Model>(&definition);
    if (model != nullptr && model->type_name == name) return model;
  }
  return nullptr;
}

// The schemas that gather_error_body keeps of an error body, to be lowered: an object body, each member of a
// union of two or more, a lone inline object member, or the inline object items of an array.
template <typename Visit>
void for_each_lowered_part(const openapi::Schema& schema, Visit visit) {
  // The cases must stay in step with gather_error_body, or the names reported would not be those
  // of the bodies that are lowered.
  if (const std::vector<openapi::Schema>* members = one_of_else_any_of(schema)) {
    if (members->size() == 1) {
      const openapi::Schema& member = members->front();
      if (!member.reference && openapi::schema_is_object_model(member)) visit(member);
      return;
    }
    visit(schema);
  } else if (openapi::schema_is_object_model(schema)) {
    visit(schema);
  } else if (first_type_is(schema, "array") && schema.items && !schema.items->reference &&
             openapi::schema_is_object_model(*schema.items)) {
    visit(*schema.items);
  }
}

}  // namespace

std::set<std::string> error_body_reference_names(const openapi::OpenApi& document) {
  std::set<std::string> names;
  for_each_error_response(document, [&](std::string_view, const openapi::Response&, const openapi::Schema* json) {
    if (json == nullptr) return;
    for_each_lowered_part(*json, [&](const openapi::Schema& part) {
      // Walks the whole tree of each part, so references nested in properties or items count too;
      // the set removes repeats.
      openapi::walk_schema_tree(part, [&](const openapi::Schema& schema, const openapi::SchemaEdge&) {
        if (schema.reference) names.insert(openapi::schema_ref_type_name(*schema.reference));
      });
    });
  });
  return names;
}

std::optional<std::string> allof_base_type_name(const openapi::OpenApi& document, const openapi::Schema& schema) {
  if (!schema.all_of || schema.all_of->size() < 2 || has_properties(schema)) return std::nullopt;
  const std::vector<openapi::Schema>& members = *schema.all_of;
  const ComponentSchemas& components = document.components.schemas;
  if (!members.front().reference) return std::nullopt;
  // A base that cannot be found or whose type is not object rules the shortcut out, and the body
  // is lowered like any other.
  const openapi::Schema* base = openapi::component_by_last_segment(&components, *members.front().reference);
  if (base == nullptr || openapi::first_non_null_type(*base) != "object") return std::nullopt;
  // For example, allOf [Error, Extra], with Error an object and Extra untyped with properties,
  // gives the type name of Error. One inline member, or one extension that states a type, gives
  // none.
  for (std::size_t i = 1; i < members.size(); ++i) {
    if (!members[i].reference) return std::nullopt;
    const openapi::Schema* extension = openapi::component_by_last_segment(&components, *members[i].reference);
    if (extension == nullptr || extension->ty || !has_properties(*extension)) return std::nullopt;
  }
  return openapi::schema_ref_type_name(*members.front().reference);
}

void lower_error_bodies(const openapi::OpenApi& document, const std::vector<ErrorClass>& errors,
                        LoweringState& state) {
  // Must run before anything is lowered, since it checks the existing definitions to see which
  // names still lack a type.
  ErrorBodies gathered = gather_error_bodies(document, errors, state.definitions);
  for (const auto& [name, schema] : gathered.carried) lower_named_schema(state, name, schema);
  // Counted after the carried enums are appended, so that a union creating the same name can find
  // and replace them.
  NameCounts counts = name_counts_of(state.definitions);
  for (const auto& [name, schema] : gathered.unions) lower_union_body(state, name, schema, counts);

  // The object bodies are lowered anew below, in place of whatever their names stood for.
  std::unordered_set<std::string> object_names;
  for (const auto& [name, schema] : gathered.bodies) {
    if (!has_composition(schema)) object_names.insert(name);
  }
  // Removal comes after the unions, so a union's definition under a name that ended as an object
  // body goes too, while its definitions under other names stay. From here on `counts` no longer
  // matches the list, and nothing reads it.
  std::erase_if(state.definitions, [&](const TypeDefinition& definition) {
    return object_names.contains(type_name_of(definition));
  });
  // Unions were lowered above; what remains is the object bodies.
  gathered.bodies.erase_if([](const std::string&, const openapi::Schema& schema) { return has_composition(schema); });

  for (const auto& [name, schema] : gathered.bodies) {
    const std::optional<std::string> base = allof_base_type_name(document, schema);
    // Searched among the definitions as they stand now, so a base that has no model there falls
    // back to ordinary lowering.
    const Model* base_model = base ? first_model_named(state.definitions, *base) : nullptr;
    if (base_model == nullptr) {
      lower_named_schema(state, name, schema);
      continue;
    }
    // Copied before emplace_back, which may move the vector's storage and leave `base_model`
    // dangling. Only the name, module and docstring differ from the base.
    Model copy = *base_model;
    copy.type_name = name;
    copy.module_name = naming::snake_name(name);
    copy.docstring.reset();
    state.definitions.emplace_back(std::move(copy));
  }
}

}  // namespace tolvane::ir
