// Shape tests on schemas that the lowering steps share.
#include "ir/types/schema_shapes.h"

#include <functional>
#include <set>
#include <unordered_map>
#include <string>
#include <variant>

#include "ir/types/schema_access.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_predicates.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// additionalProperties given and not false: a schema counts whatever its box holds.
bool additional_given_not_false(const Schema& schema) {
  if (!schema.additional_properties) return false;
  // A null flag means that the variant holds the schema alternative, so null counts as yes here,
  // the reverse of how additional_is reads it.
  const bool* flag = std::get_if<openapi::kAdditionalPropertiesBool>(&*schema.additional_properties);
  return flag == nullptr || *flag;
}

}  // namespace

bool is_null_only_schema(const Schema& schema) {
  // Only the presence of additionalProperties is tested, so even false disqualifies the schema,
  // while an empty `properties: {}` does not.
  return openapi::is_null_typed(schema) && !schema.reference && !schema.one_of && !schema.any_of && !schema.all_of &&
         !schema.enum_values && !schema.items && !schema.additional_properties && !has_properties(schema) &&
         !schema.const_value;
}

// An untyped schema is object-like too, so `additionalProperties: true` with nothing else is
// already a map.
bool is_map_schema(const Schema& schema) {
  return object_like(schema) && !has_properties(schema) && additional_given_not_false(schema);
}

bool is_object_schema(const Schema& schema) {
  if (first_non_null_type(schema) == "object") return true;
  // Without a type word, the mere presence of additionalProperties makes an object, so
  // `additionalProperties: false` passes here although is_map_schema refuses it.
  return !schema.ty && (has_properties(schema) || schema.additional_properties);
}

bool is_bare_object_schema(const Schema& schema) {
  return !schema.reference && !has_properties(schema) && !schema.all_of && !schema.additional_properties &&
         first_non_null_type(schema) == "object";
}

bool constrains_nothing(const Schema& schema) {
  return !schema.reference && openapi::type_absent_or_only_null(schema) && !schema.one_of && !schema.any_of &&
         !schema.all_of && !schema.enum_values && !schema.const_value && !has_properties(schema) &&
         !schema.additional_properties && !schema.items;
}

bool constrains_nothing_without_properties_key(const Schema& schema) {
  return constrains_nothing(schema) && !schema.properties.declared;
}

bool is_blank_schema(const Schema& schema) {
  return constrains_nothing_without_properties_key(schema) && !schema.description && !schema.title &&
         schema.required.names().empty() && !schema.nullable;
}

bool is_integer_enum(const Schema& schema) {
  return first_non_null_type(schema) == "integer" && schema.enum_values;
}

bool free_form_object_kind(const Schema& schema) {
  if (is_map_schema(schema)) return true;
  // The type word plays no part in this test, so a schema typed string that has a oneOf and no
  // properties also counts.
  return !has_properties(schema) && (schema.one_of || schema.any_of);
}

bool has_null_variant(std::span<const Schema> schemas) {
  for (const Schema& schema : schemas) {
    if (openapi::is_null_typed(schema)) return true;
  }
  return false;
}

std::optional<std::span<const Schema>> all_plain_objects(std::span<const Schema> schemas) {
  if (schemas.empty()) return std::nullopt;
  for (const Schema& schema : schemas) {
    // One unsuitable member rejects the whole list. The span handed back on success views the
    // caller's schemas and copies nothing, so it must not outlive them.
    if (schema.reference || schema.all_of || schema.one_of || schema.any_of || !has_properties(schema)) {
      return std::nullopt;
    }
  }
  return schemas;
}

const Schema* sole_non_null_variant(const Schema& schema) {
  const openapi::Box<std::vector<Schema>>& members = schema.any_of ? schema.any_of : schema.one_of;
  // With [string, null] the string member is returned. [string, integer, null] fails at the second
  // member that is not null, and [null, null] leaves nothing to return. The result points into the
  // given schema.
  if (!members || members->size() < 2) return nullptr;
  const Schema* sole = nullptr;
  for (const Schema& member : *members) {
    if (openapi::is_null_typed(member)) continue;
    if (sole != nullptr) return nullptr;
    sole = &member;
  }
  if (sole == nullptr || sole->one_of || sole->any_of || string_enum_values(*sole)) return nullptr;
  return sole;
}

TypeRef named_or_optional(const Schema& schema, std::string_view reference) {
  TypeRef type = TypeRef::named(openapi::schema_ref_type_name(reference));
  return schema_is_nullable(schema) ? make_optional(std::move(type)) : type;
}

std::optional<std::pair<PrimitiveKind, bool>> scalar_parameter_kind(const Schema& schema) {
  const std::optional<std::string_view> type = first_non_null_type(schema);
  if (!type) return std::nullopt;
  const std::string_view format = schema.format ? std::string_view(*schema.format) : std::string_view();
  const bool has_format = schema.format.has_value();
  if (*type == "integer") {
    return std::pair{has_format && format == "int64" ? PrimitiveKind::Int64 : PrimitiveKind::Int, false};
  }
  if (*type == "boolean") return std::pair{PrimitiveKind::Bool, false};
  if (*type == "number") {
    if (has_format && format == "int64") return std::pair{PrimitiveKind::Int64, false};
    if (has_format && (format == "int32" || format == "uint64")) return std::pair{PrimitiveKind::Int, false};
    return std::pair{PrimitiveKind::Float, false};
  }
  if (*type == "string") {
    if (!has_format) return std::pair{PrimitiveKind::Str, false};
    if (format == "date") return std::pair{PrimitiveKind::Date, false};
    if (format == "date-time") return std::pair{PrimitiveKind::DateTime, false};
    if (format == "binary") return std::pair{PrimitiveKind::Bytes, true};
    // These formats keep Str and only raise the flag: uuid gives Str with true, while an unlisted
    // format gives Str with false, the same as no format at all.
    for (const std::string_view known : {"uri", "uuid", "byte", "ipv4", "email", "hostname", "password"}) {
      if (format == known) return std::pair{PrimitiveKind::Str, true};
    }
    return std::pair{PrimitiveKind::Str, false};
  }
  return std::nullopt;
}

// Follows references until a schema without one, and returns that schema only if it counts as an
// object. A cycle, an unresolved reference or an end of another kind gives back the starting
// schema, which still carries its reference, so callers must not assume that the result has none.
const Schema& resolve_ref_chain(const Schema& schema, const ComponentSchemas* component_schemas,
                                const std::vector<TypeDefinition>& definitions) {
  if (!schema.reference || component_schemas == nullptr) return schema;
  std::set<std::string> followed;
  std::string last_name;
  const Schema* current = &schema;
  while (current->reference) {
    const std::string& reference = *current->reference;
    if (!followed.insert(reference).second) return schema;
    const Schema* target = openapi::component_by_last_segment(component_schemas, reference);
    if (target == nullptr) return schema;
    // Overwritten at each step, so A -> B -> C leaves the type name of C, the one that the search
    // of the definitions below needs.
    last_name = openapi::schema_ref_type_name(reference);
    current = target;
  }
  if (first_non_null_type(*current) == "object") return *current;
  // Together with the line above, this is the test that is_object_schema makes. An end that fails
  // it, such as an untyped allOf without properties of its own, still counts when a Model with its
  // type name is among the definitions.
  if (!current->ty && (has_properties(*current) || current->additional_properties)) return *current;
  for (const TypeDefinition& definition : definitions) {
    if (const Model* model = std::get_if<Model>(&definition); model != nullptr && model->type_name == last_name) {
      return *current;
    }
  }
  return schema;
}

namespace {

// The answers of one memo scope: component name to whether the walk that starts at that component (the
// component tested first) meets a schema declaring null. Only the worker thread lowers, so one slot serves.
struct RefChainMemo {
  // Compared by address, to tell whether the memo belongs to the component schemas being asked
  // about.
  const ComponentSchemas* component_schemas = nullptr;
  // The keys are views of the component names, not copies, which is one reason why the components
  // must stay unchanged while the scope lives.
  std::unordered_map<std::string_view, bool> nullable_from;
};
// Null while no scope lives. RefChainMemoScope sets and restores it, and ref_chain_is_nullable
// reads it.
RefChainMemo* active_memo = nullptr;

// The components form a graph in which each has at most one outgoing reference, so one walk settles every
// component it passes: it stops at a settled component, at the end of the chain, at a component that declares
// null or on meeting its own path again (a cycle whose members declare no null), then settles the path backwards.
bool memoised_nullable_from(RefChainMemo& memo, std::string_view start) {
  std::vector<std::pair<std::string_view, const Schema*>> path;
  std::unordered_map<std::string_view, bool> on_path;
  bool value = false;
  std::string_view name = start;
  for (;;) {
    if (auto settled = memo.nullable_from.find(name); settled != memo.nullable_from.end()) {
      value = settled->second;
      break;
    }
    if (on_path.contains(name)) break;
    auto found = memo.component_schemas->find(name);
    // An unresolved name ends the chain with false. It gets no entry of its own, but the
    // components that led to it are settled below.
    if (found == memo.component_schemas->end()) break;
    const Schema& target = found->second;
    path.emplace_back(found->first, &target);
    on_path.emplace(found->first, true);
    if (schema_declares_null(target) || !target.reference) break;
    name = openapi::last_segment(*target.reference);
  }
  // Going backwards lets each component take over the answer of the one it refers to. With A -> B
  // -> C where C declares null, C settles as true first, then B and A inherit it; going forwards
  // would settle A before the null was known.
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    value = value || schema_declares_null(*step->second);
    memo.nullable_from.emplace(step->first, value);
  }
  return value;
}

}  // namespace

// The outer memo is saved in the initialiser, before the body replaces the slot. Scopes must
// therefore end in the reverse order of their creation, as local variables do.
RefChainMemoScope::RefChainMemoScope(const ComponentSchemas& component_schemas) : previous_(active_memo) {
  active_memo = new RefChainMemo{&component_schemas, {}};
}

RefChainMemoScope::~RefChainMemoScope() {
  delete active_memo;
  // The header holds the pointer as void because RefChainMemo is known only inside this source
  // file, hence the cast back.
  active_memo = static_cast<RefChainMemo*>(previous_);
}

bool ref_chain_is_nullable(const Schema& schema, const ComponentSchemas& component_schemas) {
  // The memo serves only the component schemas it was made for. Any others take the plain walk
  // below, which gives its answer without storing anything.
  if (active_memo != nullptr && active_memo->component_schemas == &component_schemas) {
    return schema.reference && memoised_nullable_from(*active_memo, openapi::last_segment(*schema.reference));
  }
  std::set<std::string> followed;
  const Schema* current = &schema;
  // The insertion fails on a reference already followed, which is what stops the loop on a cycle
  // such as A -> B -> A.
  while (current->reference && followed.insert(*current->reference).second) {
    const Schema* target = openapi::component_by_last_segment(&component_schemas, *current->reference);
    if (target == nullptr) return false;
    if (schema_declares_null(*target)) return true;
    current = target;
  }
  return false;
}

namespace {

// A structural hash: equal types hash alike, so a union of thousands of members is deduplicated in linear time.
std::size_t type_hash(const TypeRef& type) {
  // The index of the alternative seeds the hash, so that different wrappers around the same inner
  // type, which share the last branch below, do not start out alike.
  std::size_t seed = type.value().index() * 0x9e3779b97f4a7c15ULL;
  auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  std::visit(
      [&](const auto& variant) {
        using T = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<T, PrimitiveType>) {
          mix(static_cast<std::size_t>(variant.kind));
        } else if constexpr (std::is_same_v<T, NamedType>) {
          mix(std::hash<std::string>{}(variant.name));
        } else if constexpr (std::is_same_v<T, DictType>) {
          mix(type_hash(*variant.key));
          mix(type_hash(*variant.value));
        } else if constexpr (std::is_same_v<T, UnionType>) {
          // The mix depends on order, so the hash agrees with equality only as long as unions that
          // list their members in different orders compare unequal. The literal values below rely
          // on the same rule.
          for (const TypeRef& member : variant.members) mix(type_hash(member));
        } else if constexpr (std::is_same_v<T, LiteralType>) {
          for (const std::string& value : variant.values) mix(std::hash<std::string>{}(value));
        } else {
          // An alternative that has no branch of its own lands here and must have an `inner` to
          // compile.
          mix(type_hash(*variant.inner));
        }
      },
      type.value());
  return seed;
}

}  // namespace

std::vector<TypeRef> dedup_types(std::vector<TypeRef> types) {
  // Walked from the end, so that the last occurrence of each type is the one kept.
  std::unordered_multimap<std::size_t, std::size_t> seen;
  std::vector<bool> keep(types.size(), false);
  // The test runs before the decrement, so the unsigned index goes from size - 1 down to 0 without
  // wrapping, and an empty list makes no turn. For [A, B, A], indexes 2 and 1 are kept and 0 is
  // dropped.
  for (std::size_t i = types.size(); i-- > 0;) {
    const std::size_t hash = type_hash(types[i]);
    bool repeated_later = false;
    const auto [first, last] = seen.equal_range(hash);
    // The hash only narrows the candidates and equality decides, so two unequal types whose hashes
    // collide both stay.
    for (auto it = first; it != last && !repeated_later; ++it) repeated_later = types[it->second] == types[i];
    if (repeated_later) continue;
    keep[i] = true;
    seen.emplace(hash, i);
  }
  std::vector<TypeRef> kept;
  // Moving waits for this second pass because the first one still compares against the kept
  // elements in place. Going forwards restores their original order.
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (keep[i]) kept.push_back(std::move(types[i]));
  }
  return kept;
}

}  // namespace tolvane::ir
