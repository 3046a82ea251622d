// The fields of operation-level inline object models.
#include "ir/types/inline_fields.h"

#include "ir/types/all_of_lowering.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/field_python_name.h"
#include "ir/types/inline_schema.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/null_admission.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_members.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "naming/spelled_enum_names.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// Either of the two boxes is enough, and a blank name counts as not given.
bool has_type_name_override(const Schema& schema) {
  const openapi::Box<std::string>& tolvane = schema.type_name.tolvane;
  const openapi::Box<std::string>& vorn = schema.type_name.vorn;
  return (tolvane && !openapi::is_blank(*tolvane)) || (vorn && !openapi::is_blank(*vorn));
}

// A map whose values are a named inline enum or an inline object is settled here, because its
// value type needs a definition of its own and the field becomes a dict of it. Every other
// property goes on to lower_all_of_member.
TypeRef inline_field_type(OperationLoweringContext& context, std::string_view model_name, std::string_view key,
                          const Schema& property) {
  const Schema* value = additional_schema(property);
  // Own properties, a reference on either level or a nullable map rule this path out, so those
  // shapes get the general lowering below.
  if (!property.reference && !has_properties(property) && object_like(property) && value != nullptr &&
      !value->reference && !openapi::schema_is_nullable(property)) {
    // If the joined name is PetTags, the candidate for the value type is PetTagsValue;
    // inline_type_name then settles the final name from the value schema.
    const std::string derived = naming::joined_type_name(model_name, key) + "Value";
    const std::string name = inline_type_name(context.component_schemas, derived, *value);
    // A string enum without a type name of its own gets no definition here and falls through to
    // the general lowering.
    if (has_type_name_override(*value)) {
      if (const std::optional<std::vector<std::string>> values = openapi::string_enum_values(*value)) {
        context.definitions.emplace_back(
            enum_members(*value, name, *values, docstring_text(value->description), context.departures,
                         &memo_of(context)));
        return string_dict(TypeRef::named(name));
      }
    }
    if (openapi::schema_is_object_model(*value)) {
      lower_inline_object(context, name, *value, inline_object_docstring(*value));
      return string_dict(TypeRef::named(name));
    }
  }
  return lower_all_of_member(context, model_name, key, property);
}

// The property's own text wins, then that of a string enum it refers to through allOf, then that
// of another allOf target. The last two need the component map, so without it only the first can
// answer.
std::optional<std::string> inline_field_description(const OperationLoweringContext& context, const Schema& property,
                                                    bool optional) {
  if (std::optional<std::string> own = field_description_source(property, optional)) return own;
  if (context.component_schemas == nullptr) return std::nullopt;
  if (const auto found = all_of_string_enum_ref(property, *context.component_schemas)) {
    if (found->first->description) return found->first->description;
  }
  return all_of_ref_target_description(property, *context.component_schemas);
}

// Falls back from the property's own example to that of the component it refers to, directly or
// through an allOf wrapper. A reference that resolves to nothing gives no example.
std::optional<ExampleLiteral> inline_field_example(const OperationLoweringContext& context, const Schema& property) {
  if (std::optional<ExampleLiteral> own = example_literal(property)) return own;
  if (context.component_schemas == nullptr) return std::nullopt;
  std::optional<std::string> reference = property.reference;
  if (!reference) {
    if (std::optional<RefWithDescription> found = all_of_ref_with_description(property)) {
      reference = std::move(found->reference);
    }
  }
  if (!reference) return std::nullopt;
  const Schema* component = openapi::component_by_last_segment(context.component_schemas, *reference);
  return component != nullptr ? example_literal_unless_map(*component) : std::nullopt;
}

}  // namespace

void lower_inline_object_fields(OperationLoweringContext& context, std::string_view type_name, const Schema& schema,
                                const std::vector<std::string>& required_names, std::vector<ModelField>& fields,
                                std::vector<std::size_t>* starts) {
  const NameLookup required(required_names);
  for (const auto& [key, property] : schema.properties.values) {
    // Recorded before the field adds anything: with 4 definitions present and a first field that
    // adds 2, the entries are 4 and then 6.
    if (starts != nullptr) starts->push_back(context.definitions.size());
    ModelField field;
    field.wire_name = key;
    field.required = required.contains(key) && !one_way_property(property);
    // Left out of answers, a required writeOnly property is still what every request must send.
    field.required_in_requests = required.contains(key) && !field.required && !read_only_true(property);
    const bool nullable = openapi::schema_is_nullable(property);
    // Null that comes from the component behind an allOf reference is kept apart from the
    // property's own, because it makes the field nullable outright, while the property's own does
    // so only together with readOnly.
    bool ref_nullable = false;
    if (context.component_schemas != nullptr) {
      if (const std::optional<RefWithDescription> found = all_of_ref_with_description(property)) {
        if (const Schema* component = openapi::component_by_last_segment(context.component_schemas, found->reference)) {
          ref_nullable = openapi::schema_is_nullable(*component) ||
                         ref_chain_is_nullable(*component, *context.component_schemas, nullable_chains(context));
        }
      }
    }
    const openapi::Box<std::string>& picked = property.property_name.pick();
    if (picked) {
      // An override of white space alone is dropped, so the key names the field. This has to be
      // settled before name_field, which reads name_override.
      const std::string_view trimmed = platform::trim_white_space(*picked);
      if (!trimmed.empty()) field.name_override = std::string(trimmed);
    }
    name_field(field, key, context.departures);
    // A required property that is itself nullable but not readOnly ends up optional and not
    // nullable; one whose allOf component is nullable ends up both.
    field.optional = ref_nullable || nullable || !field.required;
    field.nullable = ref_nullable || (nullable && read_only_true(property));
    // Lowered before the definitions are read: lowering the property may add to them and move them.
    TypeRef type = inline_field_type(context, type_name, key, property);
    // The type must be final before null_needs_optional looks at it on the next step.
    field.type_ref = admit_null_within(property, std::move(type), context.definitions);
    field.optional_in_requests =
        ref_nullable || nullable || null_needs_optional(property, field.type_ref, context.definitions);
    // Widened before the description is looked up, since that lookup takes the final optional
    // flag.
    field.optional = field.optional || field.optional_in_requests;
    field.description = trim_trailing_newlines(inline_field_description(context, property, field.optional));
    field.example = inline_field_example(context, property);
    field.closed_empty_object = is_closed_empty_object(property);
    field.deprecated = property.deprecated && !property.reference && !property.all_of;
    fields.push_back(std::move(field));
  }
}

// Inline members and references that yield an empty name are skipped, so positions in the result
// need not match positions in the allOf.
std::vector<std::string> all_of_ref_type_names(const Schema& schema) {
  std::vector<std::string> names;
  for (const Schema& member : members_of(schema.all_of)) {
    if (!member.reference) continue;
    std::string name = openapi::schema_ref_type_name(*member.reference);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

// References that resolve to no component are skipped as well. The entries hold the pointers the
// lookup returned, not copies, so they are usable only while the components stay in place.
std::vector<std::pair<std::string, const Schema*>> all_of_plain_ref_components(std::span<const Schema> members,
                                                                               const ComponentSchemas& components) {
  std::vector<std::pair<std::string, const Schema*>> entries;
  for (const Schema& member : members) {
    if (!member.reference) continue;
    const Schema* component = openapi::component_by_last_segment(&components, *member.reference);
    if (component == nullptr || is_union_schema(*component)) continue;
    entries.emplace_back(openapi::schema_ref_type_name(*member.reference), component);
  }
  return entries;
}

}  // namespace tolvane::ir
