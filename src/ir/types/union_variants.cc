// Operation-level inline objects and the members of operation-level compositions.
#include "ir/types/union_variants.h"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "base/departure.h"
#include "ir/types/all_of_lowering.h"
#include "ir/types/all_of_value.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/inline_fields.h"
#include "ir/types/lowering_state.h"
#include "ir/types/name_lookup.h"
#include "ir/types/null_admission.h"
#include "ir/types/object_model.h"
#include "ir/types/redeclared_inline_fields.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_members.h"
#include "naming/identifiers.h"
#include "naming/number_words.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// Lowers operation-level compositions and inline objects to TypeRefs, adding the definitions they
// need to context.definitions, and builds the variant names used at component level too.
// lower_union_variant dispatches on a member's shape through lower_variant_itself and is entered
// again for nested members. Objects go to lower_inline_object, which makes an alias, a model built
// as a component's would be, a class with bases, or a flat class with the bases' fields copied in.
// Work that needs a component-level builder runs in a temporary LoweringState, whose definitions
// are then moved to the context. Without component_schemas those paths are skipped.
bool considered(const Schema& member) { return !member.reference && has_properties(member); }

// Searches from the innermost scope outwards and matches by address and size, not by content. The
// result points into the memo's own stack, so use it before another scope opens or closes.
const VariantNameCounts* counts_for(const MergeMemo* memo, std::span<const Schema> members) {
  if (memo == nullptr) return nullptr;
  for (auto it = memo->variant_names.rbegin(); it != memo->variant_names.rend(); ++it) {
    if (it->members.data() == members.data() && it->members.size() == members.size()) return &*it;
  }
  return nullptr;
}

// Counts in how many members each property name occurs. Members with the properties id, name and
// id, size give id 2, name 1 and size 1. The span is kept, not the schemas, so the composition
// must outlive the counts.
VariantNameCounts count_names(std::span<const Schema> members) {
  VariantNameCounts counts{members, {}};
  for (const Schema& member : members) {
    if (!considered(member)) continue;
    for (const auto& [key, value] : member.properties.values) ++counts.counts[key];
  }
  return counts;
}

// Picks a property name that no other member has. With members id, name and id, size, position 0
// gives "name" and position 1 gives "size". There is none when the position lies past the end,
// when the member is a reference or has no properties, or when all its names are shared.
std::optional<std::string> distinctive_key(std::size_t position, std::span<const Schema> members,
                                           const MergeMemo* memo) {
  if (position >= members.size() || !considered(members[position])) return std::nullopt;
  // Holds the counts made here when no open scope has them, so that the pointer below stays valid
  // to the end of the function.
  std::optional<VariantNameCounts> local;
  const VariantNameCounts* counts = counts_for(memo, members);
  if (counts == nullptr) counts = &local.emplace(count_names(members));
  std::optional<std::string> smallest;
  for (const auto& [key, value] : members[position].properties.values) {
    // The lookup cannot miss: this member passed the same `considered` test that count_names
    // applies, so its names were counted.
    if (counts->counts.at(key) > 1) continue;
    // Takes the smallest name by string comparison, so the result does not depend on the order in
    // which the map yields the properties.
    if (!smallest || key < *smallest) smallest = key;
  }
  return smallest;
}

// A single `example` wins over the `examples` list, of which only the first entry is used.
const json::Value* example_value(const Schema& schema) {
  if (schema.example) return &*schema.example;
  if (!schema.examples.empty()) return &schema.examples.front();
  return nullptr;
}

Model inline_model(std::string_view type_name, std::vector<std::string> bases, std::vector<ModelField> fields,
                   const Schema& schema, std::optional<std::string> docstring) {
  Model model;
  model.type_name = std::string(type_name);
  model.module_name = naming::snake_name(type_name);
  model.bases = std::move(bases);
  model.fields = std::move(fields);
  model.docstring = std::move(docstring);
  const json::Value* example = example_value(schema);
  // Only an object example has keys to record; for any other value example_keys stays empty.
  if (example != nullptr && example->is_object()) {
    for (const auto& [key, value] : example->as_object()) model.example_keys.insert(key);
  }
  return model;
}

// Tells whether the class may drop its own field and inherit the base's. A difference in type or
// description would be lost by inheriting, so it makes the two incompatible, as does a field of
// its own that is not required.
bool compatible(const ModelField& own, const ModelField& base) {
  return own.type_ref == base.type_ref && own.required && !own.optional && !own.nullable && !base.nullable &&
         own.description == base.description;
}

// What lower_inline_object tries first: an object that re-declares a property of a referenced component is built
// as a component model would be. True when it applied.
bool overriding_all_of(OperationLoweringContext& context, std::string_view type_name, const Schema& schema,
                       const std::optional<std::string>& docstring) {
  if (context.component_schemas == nullptr || !schema.all_of) return false;
  // The names declared inline, by the object itself and by its allOf members that are not
  // references.
  std::unordered_set<std::string> collected;
  for (const auto& [key, value] : schema.properties.values) collected.insert(key);
  for (const Schema& member : *schema.all_of) {
    if (member.reference || !has_properties(member)) continue;
    for (const auto& [key, value] : member.properties.values) collected.insert(key);
  }
  // Created before the loop so that one memo serves every merged_component call.
  if (!context.merge_memo) context.merge_memo = std::make_shared<MergeMemo>();
  for (const Schema& member : *schema.all_of) {
    if (!member.reference) continue;
    // Components are looked up by the last part of the reference, so "#/components/schemas/Pet"
    // finds Pet.
    const Schema* merged = merged_component(*context.component_schemas, context.merge_memo.get(),
                                            std::string(openapi::last_segment(*member.reference)), 0);
    if (merged == nullptr) continue;
    bool redeclares = false;
    // One shared name is enough. For an allOf of Pet, which has id and name, and an inline part
    // that declares name, the whole object is built by build_model.
    for (const auto& [key, value] : merged->properties.values) redeclares = redeclares || collected.contains(key);
    if (!redeclares) continue;
    LoweringState scope = scoped_state(context);
    build_model(scope, type_name, naming::snake_name(type_name), schema, docstring);
    for (TypeDefinition& definition : scope.definitions) {
      bool earlier = false;
      // A type already among the earlier definitions is not added again under the same name.
      if (context.earlier_definitions != nullptr) {
        for (const TypeDefinition& made : *context.earlier_definitions) {
          earlier = earlier || type_name_of(made) == type_name_of(definition);
        }
      }
      if (!earlier) context.definitions.push_back(std::move(definition));
    }
    return true;
  }
  return false;
}

TypeRef alias_of_variants(OperationLoweringContext& context, const std::string& name, const Schema& schema,
                          std::span<const Schema> composition) {
  // The variants are lowered before the alias is appended, so the definitions they need stand
  // ahead of it.
  std::vector<TypeRef> types = lower_variant_list(context, name, composition, 0);
  context.definitions.emplace_back(Alias{name, naming::snake_name(name), docstring_text(schema.description),
                                         TypeRef::union_of(std::move(types))});
  return TypeRef::named(name);
}

}  // namespace

// Keeps a reference to the memo and pushes one entry, so the memo must outlive the scope.
VariantNameScope::VariantNameScope(MergeMemo& memo, std::span<const Schema> members) : memo_(memo) {
  memo_.variant_names.push_back(count_names(members));
}
// Removes the last entry without checking that it is its own. Scopes must therefore close in
// reverse order of opening, which local variables ensure.
VariantNameScope::~VariantNameScope() { memo_.variant_names.pop_back(); }

// The suffix comes from the first source that applies: the value of a one-value string enum, a
// distinctive property name, or the position in words. Under the parent Event, members with the
// properties id, name and id, size become EventName and EventSize.
std::string union_variant_name(std::string_view parent_name, std::size_t position, const openapi::SchemaMap& properties,
                               std::span<const Schema> members, const MergeMemo* memo) {
  std::optional<std::string> single_value;
  for (const auto& [key, property] : properties) {
    const std::optional<std::vector<std::string>> values = openapi::string_enum_values(property);
    if (values && values->size() == 1) {
      single_value = values->front();
      break;
    }
  }
  std::string suffix;
  // The enum value counts only when there are no siblings; with two or more members, the property
  // names or the position must tell them apart.
  if (members.size() <= 1 && single_value) {
    suffix = naming::pascal_case(*single_value);
  } else if (const std::optional<std::string> key = distinctive_key(position, members, memo)) {
    suffix = naming::pascal_case(*key);
  } else {
    suffix = naming::number_words_pascal(position);
  }
  return std::string(parent_name) + suffix;
}

std::optional<std::string> inline_object_docstring(const Schema& schema) {
  // An empty description is returned as an empty docstring, without passing through
  // docstring_text.
  if (schema.description && schema.description->empty()) return std::string();
  return docstring_text(schema.description);
}

namespace {

// The first matching shape returns. Arrays and maps whose contents need no definition fall through
// to lower_schema_type at the end.
TypeRef lower_variant_itself(OperationLoweringContext& context, std::string_view parent_name, std::size_t position,
                             const Schema& member, std::span<const Schema> members) {
  if (member.reference) {
    TypeRef named = TypeRef::named(openapi::schema_ref_type_name(*member.reference));
    // A nullable mark beside a reference is read here, since this branch returns before any other
    // shape is looked at.
    return nullable_true(member) ? make_optional(std::move(named)) : named;
  }
  const std::string name =
      union_variant_name(parent_name, position, member.properties.values, members, context.merge_memo.get());
  if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(member)) {
    context.definitions.emplace_back(
        enum_members(member, name, *values, docstring_text(member.description), context.departures,
                     &memo_of(context)));
    return TypeRef::named(name);
  }
  if (first_type_is(member, "array") && member.items) {
    const Schema& items = *member.items;
    const std::string item_name = name + "Item";
    if (const Schema* variant = sole_non_null_variant(items)) {
      return TypeRef::list(make_optional(variant->reference
                                             ? TypeRef::named(openapi::schema_ref_type_name(*variant->reference))
                                             : lower_schema_type(*variant)));
    }
    if (const std::vector<Schema>* composition = one_of_else_any_of(items)) {
      // Gives nullopt without component_schemas or when no discriminated union can be built; the
      // plain alias takes over then.
      if (std::optional<TypeRef> type =
              lower_scoped_union(context, item_name, items, docstring_text(items.description))) {
        return TypeRef::list(std::move(*type));
      }
      return TypeRef::list(alias_of_variants(context, item_name, items, *composition));
    }
    if (context.component_schemas != nullptr) {
      if (const std::optional<RefWithDescription> found = all_of_ref_with_description(items)) {
        if (const Schema* component = openapi::component_by_last_segment(context.component_schemas, found->reference)) {
          const Schema copy = *component;
          // The component's schema is lowered under the item name with the description found
          // beside the reference.
          if (std::optional<TypeRef> type = lower_scoped_all_of(context, item_name, copy, found->description)) {
            return TypeRef::list(std::move(*type));
          }
        }
      }
    }
    if (!items.reference && openapi::schema_is_object_model(items)) {
      lower_inline_object_documented(context, item_name, items);
      return TypeRef::list(TypeRef::named(item_name));
    }
  }
  // With allOf present, a oneOf or anyOf beside it is not looked at here; the member goes on to be
  // an inline object.
  if (!member.all_of) {
    if (const std::vector<Schema>* composition = one_of_else_any_of(member)) {
      if (composition->size() == 1) {
        // A composition of one stands for its only member. Parent, position and siblings are
        // handed on unchanged, so the wrapper adds no level to the name.
        return lower_union_variant(context, parent_name, position, composition->front(), members);
      }
      if (const Schema* variant = sole_non_null_variant(member)) {
        // Likewise for one variant beside null, with the null moved to an optional around the
        // result.
        return make_optional(lower_union_variant(context, parent_name, position, *variant, members));
      }
      if (std::optional<TypeRef> type = lower_scoped_union(context, name, member, docstring_text(member.description))) {
        return std::move(*type);
      }
      return alias_of_variants(context, name, member, *composition);
    }
  }
  // A closed object with declared but empty properties still becomes a class, not a dict.
  const bool empty_object =
      member.properties.declared && member.ty && additional_closed(member) && first_type_is(member, "object");
  if (member.all_of || has_properties(member) || empty_object) {
    lower_inline_object(context, name, member, inline_object_docstring(member));
    return TypeRef::named(name);
  }
  const Schema* value = additional_schema(member);
  if (value != nullptr && first_type_is(member, "object") && !value->reference) {
    const std::vector<Schema>* composition = one_of_else_any_of(*value);
    // Used only to count the variants that are not null: a map gets a "Value" alias when there are
    // at least two of them.
    std::vector<Schema> real;
    if (composition != nullptr) {
      for (const Schema& inner : *composition) {
        if (!openapi::is_null_typed(inner)) real.push_back(inner);
      }
    }
    if (real.size() >= 2) {
      const std::string value_name = name + "Value";
      const VariantNameScope scope(memo_of(context), *composition);
      std::vector<TypeRef> types;
      // Walks the full composition, not `real`, because the name lookup needs each member's index
      // in the span that the scope was opened with.
      for (std::size_t i = 0; i < composition->size(); ++i) {
        if (openapi::is_null_typed((*composition)[i])) continue;
        types.push_back(lower_union_variant(context, value_name, i, (*composition)[i], *composition));
      }
      context.definitions.emplace_back(Alias{value_name, naming::snake_name(value_name),
                                             docstring_text(value->description), TypeRef::union_of(std::move(types))});
      TypeRef named = TypeRef::named(value_name);
      // For a value of A, B or null, the alias holds A and B, and the null becomes an optional
      // around the dict's value.
      return string_dict(has_null_variant(*composition) ? TypeRef::optional(std::move(named)) : std::move(named));
    }
  }
  return lower_schema_type(member);
}

}  // namespace

// Nested shapes come back through here and not through lower_variant_itself, so each level passes
// through admit_null for its own member.
TypeRef lower_union_variant(OperationLoweringContext& context, std::string_view parent_name, std::size_t position,
                            const Schema& member, std::span<const Schema> members) {
  // Lowered before the definitions are read: lowering the member may add to them and move them.
  TypeRef type = lower_variant_itself(context, parent_name, position, member, members);
  return admit_null(member, std::move(type), context.definitions);
}

std::vector<TypeRef> lower_variant_list(OperationLoweringContext& context, std::string_view parent_name,
                                        std::span<const Schema> members, std::size_t first_position) {
  // Opened with the same span that is passed to each member below, so the names find these counts
  // and do not make them again.
  const VariantNameScope scope(memo_of(context), members);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < members.size(); ++i) {
    types.push_back(lower_union_variant(context, parent_name, first_position + i, members[i], members));
  }
  return types;
}

std::vector<TypeRef> lower_variants_without_null(OperationLoweringContext& context, std::string_view parent_name,
                                                 std::span<const Schema> members, bool skip_nulls) {
  const VariantNameScope scope(memo_of(context), members);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // The position stays the index in `members`: for null, A, member A is lowered at position 1
    // whether or not the null is skipped.
    if (skip_nulls && openapi::is_null_typed(members[i])) continue;
    types.push_back(lower_union_variant(context, parent_name, i, members[i], members));
  }
  return types;
}

void lower_inline_object(OperationLoweringContext& context, std::string_view type_name, const Schema& schema,
                         std::optional<std::string> docstring) {
  // No class can extend a string, an enum or a union: the name stands for the value itself.
  if (context.component_schemas != nullptr) {
    if (std::optional<TypeRef> value =
            all_of_value_type(schema, *context.component_schemas, nullable_chains(context))) {
      context.definitions.emplace_back(
          Alias{std::string(type_name), naming::snake_name(type_name), std::move(docstring), std::move(*value)});
      return;
    }
  }
  // Runs before any field is lowered, since build_model then makes the whole type. The docstring
  // is passed by reference and is still intact if this declines.
  if (overriding_all_of(context, type_name, schema, docstring)) return;
  const std::span<const Schema> all_of = members_of(schema.all_of);
  // One part may require a property that another part declares, so the lists are joined before the
  // first field is made.
  std::vector<std::string> required = required_of(schema);
  for (const Schema& member : all_of) {
    if (!has_properties(member)) continue;
    for (const std::string& entry : required_of(member)) required.push_back(entry);
  }
  std::vector<ModelField> fields;
  // A property that a later part declares again with inline types that meet the earlier declaration's: the
  // later declaration serves. The reference writes one of the two types of the name for both.
  const bool later_serves =
      !all_of.empty() && departs(context.departures, base::Departure::kAllOfPropertyDeclaredAgain);
  std::vector<std::size_t> starts;
  // The null pointer tells lower_inline_object_fields not to note where each part's fields begin.
  std::vector<std::size_t>* noted_starts = later_serves ? &starts : nullptr;
  for (const Schema& member : all_of) {
    if (!member.reference) lower_inline_object_fields(context, type_name, member, required, fields, noted_starts);
  }
  // The object's own properties come after those of the allOf parts, so they count as the latest
  // declaration when repeats are settled.
  lower_inline_object_fields(context, type_name, schema, required, fields, noted_starts);
  if (later_serves) keep_later_redeclared_fields(context.definitions, fields, starts, context.definitions.size());
  std::vector<std::string> declared_bases = all_of_ref_type_names(schema);
  // Without the components the bases' fields cannot be compared, so all the declared bases are
  // kept and nothing is flattened.
  if (context.component_schemas == nullptr) {
    context.definitions.emplace_back(inline_model(type_name, std::move(declared_bases), std::move(fields), schema,
                                                  std::move(docstring)));
    return;
  }
  const auto entries = all_of_plain_ref_components(all_of, *context.component_schemas);
  // Once set, `flatten` is never cleared: a null declared in any allOf part, or one incompatible
  // field below, makes the class stand without bases.
  bool flatten = openapi::any_schema_declares_null(all_of);
  // The bases' fields are lowered only for comparison. This marks where the definitions made on
  // the way begin, so they can be taken out again.
  const std::size_t noted = context.definitions.size();
  std::vector<ModelField> set_aside;
  std::unordered_set<std::string> covered;
  for (const auto& [base_name, component] : entries) {
    // A base whose fields are already being lowered further up is passed over; otherwise
    // components that lead back to each other would recurse without end.
    if (contains_name(context.bases_in_progress, base_name)) continue;
    std::vector<ModelField> base_fields;
    context.bases_in_progress.push_back(base_name);
    // Lowered under the base's own name and with its own required list, as fields of the base and
    // not of this class.
    lower_inline_object_fields(context, base_name, *component, required_of(*component), base_fields);
    context.bases_in_progress.pop_back();
    for (ModelField& base : base_fields) {
      const ModelField* own = nullptr;
      for (const ModelField& field : fields) {
        if (field.wire_name == base.wire_name) {
          own = &field;
          break;
        }
      }
      // A base field is new, the same or in conflict. If both declare id as the same required
      // string and the base adds size, id is covered and size set aside, and the base is kept. If
      // this class declares id as an integer, it is flattened.
      if (own == nullptr) {
        set_aside.push_back(std::move(base));
      } else if (compatible(*own, base)) {
        covered.insert(base.wire_name);
        set_aside.push_back(std::move(base));
      } else {
        flatten = true;
      }
    }
  }
  // Must come before the class itself is appended, or the class would be erased along with the
  // rest.
  context.definitions.erase(context.definitions.begin() + static_cast<std::ptrdiff_t>(noted),
                            context.definitions.end());
  std::vector<std::string> bases;
  if (!flatten) {
    // Covered fields are inherited, so the class does not repeat them.
    std::erase_if(fields, [&](const ModelField& field) { return covered.contains(field.wire_name); });
    bases = std::move(declared_bases);
  } else {
    for (ModelField& base : set_aside) {
      // In a flat class a covered field is still among the class's own, so only the others are
      // copied from the bases. In the example with the integer id, the result has that id and the
      // base's size.
      if (!covered.contains(base.wire_name)) fields.push_back(std::move(base));
    }
  }
  context.definitions.emplace_back(
      inline_model(type_name, std::move(bases), std::move(fields), schema, std::move(docstring)));
}

void lower_inline_object_documented(OperationLoweringContext& context, std::string_view type_name,
                                    const Schema& schema) {
  lower_inline_object(context, type_name, schema, inline_object_docstring(schema));
}

std::optional<TypeRef> lower_scoped_union(OperationLoweringContext& context, std::string_view type_name,
                                          const Schema& schema, std::optional<std::string> docstring) {
  if (context.component_schemas == nullptr) return std::nullopt;
  // Definitions collect in this local state first, so when no union is built, none of those in
  // `scope` are moved to the context.
  LoweringState scope = scoped_state(context);
  std::optional<DiscriminatedUnion> built =
      build_discriminated_union(scope, type_name, naming::snake_name(type_name), schema, std::move(docstring));
  if (!built) return std::nullopt;
  // The definitions made for the union's members go in ahead of the union itself.
  for (TypeDefinition& definition : scope.definitions) context.definitions.push_back(std::move(definition));
  context.definitions.emplace_back(std::move(*built));
  return TypeRef::named(std::string(type_name));
}

}  // namespace tolvane::ir
