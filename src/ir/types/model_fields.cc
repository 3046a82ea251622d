// The fields of a model.
#include "ir/types/model_fields.h"

#include <algorithm>
#include <unordered_set>

#include "ir/types/all_of_lowering.h"
#include "ir/types/docstrings.h"
#include "ir/types/earlier_components.h"
#include "ir/types/enum_members.h"
#include "ir/types/field_python_name.h"
#include "ir/types/lowering_state.h"
#include "ir/types/name_lookup.h"
#include "ir/types/null_admission.h"
#include "ir/types/object_model.h"
#include "ir/types/property_type.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/value_checks.h"
#include "naming/identifiers.h"
#include "naming/spelled_enum_names.h"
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

// The trimmed property-name extension (the x-tolvane- value when its key is present), when not empty.
std::optional<std::string> property_name_override(const Schema& property) {
  const openapi::Box<std::string>& picked = property.property_name.pick();
  if (!picked) return std::nullopt;
  const std::string_view trimmed = platform::trim_white_space(*picked);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Null can come in by two routes: along the property's own reference chain, or through the
// reference that an allOf wrapper holds. On the second route the component is asked first for its
// own nullness and then for that of its chain; a reference that finds no component admits no null.
bool reference_chain_nullable(const Schema& property, const ComponentSchemas& components,
                              openapi::RefChainMemo* chains) {
  if (property.reference && ref_chain_is_nullable(property, components, chains)) return true;
  const std::optional<RefWithDescription> found = all_of_ref_with_description(property);
  if (!found) return false;
  const Schema* component = openapi::component_by_last_segment(&components, found->reference);
  return component != nullptr &&
         (openapi::schema_is_nullable(*component) || ref_chain_is_nullable(*component, components, chains));
}

// Step 2 of field_description below: the one substantive member of an allOf wrapper that the property refers to.
// Gives the member when the shape applies (its description may be absent).
const Schema* wrapped_member(const Schema& property, const ComponentSchemas& components) {
  const std::optional<RefWithDescription> found = all_of_ref_with_description(property);
  if (!found) return nullptr;
  const Schema* target = openapi::component_by_last_segment(&components, found->reference);
  // The component must be a bare allOf: with properties of its own or open to additional ones, it
  // is more than a wrapper and its member's description is not used.
  if (target == nullptr || has_properties(*target) || !additional_closed(*target) || !target->all_of) return nullptr;
  const Schema* other = nullptr;
  for (const Schema& member : *target->all_of) {
    if (is_blank_schema(member)) continue;
    // A second member that is not blank voids the shape, since neither could speak for the whole.
    // One blank and one inline member give the inline one; two inline members give none.
    if (other != nullptr) return nullptr;
    other = &member;
  }
  return other != nullptr && !other->reference ? other : nullptr;
}

// Tries its sources from the most specific to the loosest and returns the first description found,
// so reordering the steps changes the text of fields that have several. The type must be the
// lowered one, because the first step asks what the composition became.
std::optional<std::string> field_description(const Schema& property, bool optional, const TypeRef& type,
                                             const ComponentSchemas& components) {
  // 1. A required composition that lowers to neither a name nor a union takes its first branch's description.
  if (!optional && !property.reference) {
    if (const std::vector<Schema>* branches = one_of_else_any_of(property)) {
      std::vector<const Schema*> substantive;
      for (const Schema& branch : *branches) {
        if (!openapi::is_null_typed(branch)) substantive.push_back(&branch);
      }
      const TypeRef* inner = &type;
      // Looks through an Optional wrapper, so that an optional name or union is ruled out just
      // like a bare one.
      if (const OptionalType* wrapped = type.get_if<OptionalType>()) inner = &*wrapped->inner;
      // Null branches are not counted: a string beside a null leaves one substantive branch and
      // falls through to the later steps, while a string and an integer make two, and the string's
      // description is taken if it comes first.
      if (substantive.size() >= 2 && !inner->is<NamedType>() && !inner->is<UnionType>() &&
          substantive.front()->description)
        return substantive.front()->description;
    }
  }
  bool skip_own = false;
  if (const Schema* member = wrapped_member(property, components)) {
    if (member->description) return member->description;
    // The wrapped member exists but has no description. The property's own sources are then passed
    // over, yet the component's description and the steps after it are still tried.
    skip_own = true;
  }
  if (!skip_own) {
    if (std::optional<std::string> own = field_description_source(property, optional)) return own;
  }
  if (const std::optional<RefWithDescription> found = all_of_ref_with_description(property)) {
    if (const Schema* component = openapi::component_by_last_segment(&components, found->reference)) {
      if (component->description) return component->description;
    }
  }
  // The second of the pair is the inline member that carries the pattern, not the enum, so the
  // narrowing's words are preferred here.
  if (const auto narrowed = all_of_string_enum_ref(property, components)) {
    if (narrowed->second->description) return narrowed->second->description;
  }
  return all_of_ref_target_description(property, components);
}

// The property's own example wins, then that of the component it refers to, then that of the sole
// reference in its allOf, and last one made from its items' component. A component without a
// usable example does not end the search, except at the items, where nothing is left to try.
std::optional<ExampleLiteral> field_example(const Schema& property, const ComponentSchemas& components) {
  if (std::optional<ExampleLiteral> own = example_literal(property)) return own;
  if (property.reference) {
    if (const Schema* target = openapi::component_by_last_segment(&components, *property.reference)) {
      if (std::optional<ExampleLiteral> example = example_literal_unless_map(*target)) return example;
    }
  }
  if (property.all_of && property.all_of->size() == 1 && property.all_of->front().reference) {
    if (const Schema* target = openapi::component_by_last_segment(&components, *property.all_of->front().reference)) {
      if (std::optional<ExampleLiteral> example = example_literal_unless_map(*target)) return example;
    }
  }
  if (property.items) {
    const Schema& items = *property.items;
    const std::string* reference = nullptr;
    if (items.reference) reference = &*items.reference;
    else if (items.all_of && items.all_of->size() == 1 && items.all_of->front().reference)
      reference = &*items.all_of->front().reference;
    if (reference != nullptr) {
      if (const Schema* target = openapi::component_by_last_segment(&components, *reference)) {
        // The component describes one item while the field holds an array of them, so its example
        // goes through in_list.
        return in_list(example_literal_unless_map(*target));
      }
    }
  }
  return std::nullopt;
}

std::optional<ExampleLiteral> literal_of(const Schema& schema) {
  const json::Value* value = nullptr;
  // The first entry of `examples` is a fallback: when `example` is present the list is not read,
  // and entries after the first are ignored.
  if (schema.example) value = &*schema.example;
  else if (!schema.examples.empty()) value = &schema.examples.front();
  if (value == nullptr) return std::nullopt;
  return ExampleLiteral::of_python(*value, schema.format && *schema.format == "int64");
}

// Absent or empty patternProperties pass. Anything other than an object fails, and so does a
// single pattern whose schema may take a string.
bool pattern_properties_admit_no_strings(const Schema& schema) {
  if (!schema.pattern_properties) return true;
  if (!schema.pattern_properties->is_object()) return false;
  for (const auto& [key, value] : schema.pattern_properties->as_object()) {
    if (admits_string_values(value)) return false;
  }
  return true;
}

bool closed_without_strings(const Schema& schema) {
  return is_closed_object_schema(schema) && pattern_properties_admit_no_strings(schema);
}

}  // namespace

std::optional<ExampleLiteral> example_literal(const Schema& schema) {
  if (std::optional<ExampleLiteral> own = literal_of(schema)) return own;
  // Goes one level down and no further: literal_of does not look into items itself, so an array of
  // arrays with an example only on the innermost schema gives none.
  if (schema.items) return in_list(literal_of(*schema.items));
  return std::nullopt;
}

std::optional<ExampleLiteral> example_literal_unless_map(const Schema& schema) {
  // A free-form map has no declared properties and takes additional ones. It gives an example only
  // from its own `example`; an entry in `examples` does not count for it, though it would for
  // other schemas.
  const bool free_form_map = object_like(schema) && !has_properties(schema) && additional_open(schema);
  if (free_form_map && !schema.example) return std::nullopt;
  return example_literal(schema);
}

// A composition counts only when it has a single member and that member is closed. With two
// members the answer is false, even if both are closed, unless the schema itself is closed.
bool is_closed_empty_object(const Schema& schema) {
  if (closed_without_strings(schema)) return true;
  const std::vector<Schema>* members = one_of_else_any_of(schema);
  return members != nullptr && members->size() == 1 && closed_without_strings(members->front());
}

// Leans towards true where the value does not settle it: a non-object, a `$ref` or a missing type
// all count as admitting strings. For example, {"type": ["integer", "null"]} gives false, and
// {"oneOf": [{"type": "integer"}, {"type": "string"}]} gives true through its second element.
bool admits_string_values(const json::Value& value) {
  if (!value.is_object()) return true;
  const json::Object& object = value.as_object();
  if (object.contains(std::string_view("$ref"))) return true;
  const json::Value* composition = object.get(std::string_view("oneOf"));
  // anyOf is read only when there is no oneOf. Once an array is found it decides alone: a type
  // beside it is not looked at, and an empty array gives false.
  if (composition == nullptr) composition = object.get(std::string_view("anyOf"));
  if (composition != nullptr && composition->is_array()) {
    for (const json::Value& element : composition->as_array()) {
      if (admits_string_values(element)) return true;
    }
    return false;
  }
  const json::Value* type = object.get(std::string_view("type"));
  if (type == nullptr) return true;
  if (type->is_text()) return type->as_text() == "string";
  if (type->is_array()) {
    for (const json::Value& entry : type->as_array()) {
      if (entry.is_text() && entry.as_text() == "string") return true;
    }
    return false;
  }
  return true;
}

std::optional<std::string> field_description_source(const Schema& property, bool optional) {
  if (property.reference && openapi::is_anonymous_component_path(*property.reference)) return std::nullopt;
  if (property.unresolved_reference) return std::nullopt;
  // A required property that constrains nothing loses even its own description; the same property
  // keeps it when optional. This check must therefore come before the description is read.
  if (constrains_nothing(property) && !optional) return std::nullopt;
  if (property.description) return property.description;
  if (const std::optional<RefWithDescription> found = all_of_ref_with_description(property)) {
    if (found->description) return found->description;
  }
  if (const std::vector<Schema>* branches = any_of_else_one_of(property)) {
    const Schema* sole = nullptr;
    std::size_t non_null = 0;
    for (const Schema& branch : *branches) {
      if (openapi::is_null_typed(branch)) continue;
      ++non_null;
      sole = &branch;
    }
    // With two or more branches, a description is taken only from a single non-null one: a
    // described string beside a null gives the string's text, a string beside an integer gives
    // none.
    if (non_null == 1 && branches->size() >= 2 && sole->description) return sole->description;
    // A lone branch is used whatever its type, and its description may be absent.
    if (branches->size() == 1) return branches->front().description;
  }
  return std::nullopt;
}

// The reference must be the first of exactly two members, and the inline narrowing the second;
// swapped, they do not match. The pair holds the enum component and then the narrowing member, as
// pointers into the components and the given schema, so both must outlive the result.
std::optional<std::pair<const Schema*, const Schema*>> all_of_string_enum_ref(const Schema& schema,
                                                                              const ComponentSchemas& components) {
  if (!schema.all_of || schema.all_of->size() != 2) return std::nullopt;
  const Schema& first = (*schema.all_of)[0];
  const Schema& second = (*schema.all_of)[1];
  if (!first.reference) return std::nullopt;
  const Schema* enumeration = openapi::component_by_last_segment(&components, *first.reference);
  if (enumeration == nullptr || !first_type_is(*enumeration, "string") || !enumeration->enum_values) {
    return std::nullopt;
  }
  // One value that is not text rules out the whole enum, so the callers can treat it as a list of
  // strings.
  for (const json::Value& value : *enumeration->enum_values) {
    if (!value.is_text()) return std::nullopt;
  }
  // The second member may narrow by pattern but must not bring a reference, enum, properties or
  // composition of its own, which this lowering would not carry over.
  if (second.reference || !first_type_is(second, "string") || second.enum_values || !second.pattern ||
      has_properties(second) || second.one_of || second.any_of || second.all_of)
    return std::nullopt;
  return std::make_pair(enumeration, &second);
}

// Keeps all the members of the referenced enum, even those that the pattern rejects. The narrowing
// affects only the description, where the schema's own comes before the narrowing's and the
// enum's, and which member serves as the example.
std::optional<Enum> lower_narrowed_enum(std::string_view name, const Schema& schema,
                                        const ComponentSchemas& components, const base::DepartureOptions& departures,
                                        MergeMemo* memo) {
  const auto found = all_of_string_enum_ref(schema, components);
  if (!found) return std::nullopt;
  const Schema& enumeration = *found->first;
  const Schema& narrowing = *found->second;
  const std::vector<std::string> values = enum_strings(enumeration.enum_values);
  std::optional<std::string> description = schema.description;
  if (!description) description = narrowing.description;
  if (!description) description = enumeration.description;
  Enum result = enum_members(enumeration, name, values, docstring_text(description), departures, memo);
  // The example is moved only when the first value surely fails. The emptiness test must stay
  // ahead of the call to front().
  if (!schema.ty && !schema.reference && !schema.one_of && !schema.any_of && !values.empty() &&
      value_fits_schemas(schema, enumeration, narrowing, values.front()) == ValueVerdict::Fails) {
    for (const std::string& value : values) {
      const ValueVerdict verdict = value_fits_schemas(schema, enumeration, narrowing, value);
      // An undecided value ends the search and leaves the example member as enum_members set it,
      // rather than skipping to a later value. With values "a1" and "b2" and the pattern "^b",
      // "a1" fails and "b2" fits, so the member holding "b2" becomes the example.
      if (verdict == ValueVerdict::Undecided) break;
      if (verdict != ValueVerdict::Fits) continue;
      for (std::size_t i = 0; i < result.members.size(); ++i) {
        // Members are matched by value, so nothing here rests on their having the same order or
        // number as the values.
        if (result.members[i].value == value) {
          result.example_member = i;
          break;
        }
      }
      break;
    }
  }
  return result;
}

std::optional<std::string> all_of_ref_target_description(const Schema& schema, const ComponentSchemas& components) {
  // A single-member allOf is not handled here. Of two or more, exactly one must be a reference,
  // and the others may have neither description nor properties: a reference beside a member that
  // only lists required names gives the component's description, while two references give none.
  if (!schema.all_of || schema.all_of->size() < 2) return std::nullopt;
  const Schema* referenced = nullptr;
  for (const Schema& member : *schema.all_of) {
    if (member.reference) {
      if (referenced != nullptr) return std::nullopt;
      referenced = &member;
    } else if (member.description || has_properties(member)) {
      return std::nullopt;
    }
  }
  if (referenced == nullptr) return std::nullopt;
  const Schema* target = openapi::component_by_last_segment(&components, *referenced->reference);
  return target != nullptr ? target->description : std::nullopt;
}

// Appends to the fields it is given, in the order of the schema's properties. A property whose
// wire name is already there is skipped, so the earlier field wins and is not updated. The
// property that the state records as left out of this type is skipped as well.
void build_model_fields(LoweringState& state, std::string_view parent_type_name, const Schema& schema,
                        const std::vector<std::string>& required_names, std::vector<ModelField>& fields) {
  const ComponentSchemas& components = *state.component_schemas;
  const std::string* omitted = left_out_property(state, std::string(parent_type_name));
  const NameLookup required(required_names);
  // The wire names of the fields so far (those given, then each added), hashed for a schema of many properties.
  std::unordered_set<std::string> present;
  // Counts the given fields and the schema's properties together: 10 and 6 make 16 and are
  // scanned, 10 and 7 make 17 and are hashed. Both ways must skip the same keys.
  const bool hashed = fields.size() + schema.properties.values.size() > 16;
  if (hashed) {
    for (const ModelField& field : fields) present.insert(field.wire_name);
  }
  fields.reserve(fields.size() + schema.properties.values.size());
  for (const auto& [key, property] : schema.properties.values) {
    if (omitted != nullptr && *omitted == key) continue;
    if (hashed) {
      if (!present.insert(key).second) continue;
    } else if (std::any_of(fields.begin(), fields.end(), [&](const ModelField& f) { return f.wire_name == key; })) {
      continue;
    }

    ModelField field;
    const bool listed = required.contains(key);
    // Being listed is not enough to be required, since a one-way property is missing in one
    // direction. A listed writeOnly property ends with required false, required_in_requests true
    // and, through the line that sets it below, optional true.
    field.required = listed && !one_way_property(property);
    bool target_read_only = false;
    if (listed && property.reference) {
      const Schema* target = openapi::component_by_last_segment(&components, *property.reference);
      // The component behind the reference can be the one-way one, with no mark on the property
      // itself.
      if (target != nullptr && one_way_property(*target)) field.required = false;
      target_read_only = target != nullptr && read_only_true(*target);
    }
    // Left out of answers, a required writeOnly property is still what every request must send.
    field.required_in_requests = listed && !field.required && !read_only_true(property) && !target_read_only;
    const bool chain_nullable = reference_chain_nullable(property, components, nullable_chains(state));
    const bool nullable = openapi::schema_is_nullable(property);
    // Lowered before the definitions are read: lowering the property may add to them and move them.
    TypeRef type = lower_property_type(state, parent_type_name, key, property);
    field.type_ref = admit_null_within(property, std::move(type), state);
    // Depends on null alone, whereas optional also covers fields that are not required. The two
    // differ for a listed one-way property that takes no null: the model may go without it, but a
    // request may not.
    field.optional_in_requests = nullable || chain_nullable || null_needs_optional(property, field.type_ref, state);
    field.optional = field.optional_in_requests || !field.required;
    field.wire_name = key;
    field.name_override = property_name_override(property);
    name_field(field, key, state.departures);
    // A deprecated mark beside a reference or an allOf is not carried to the field.
    field.deprecated = property.deprecated && !property.reference && !property.all_of;
    // Null declared beside a reference counts here only if the property is read-only, though it
    // has already made the field optional above. Null reached through the chain counts in either
    // case.
    field.nullable = chain_nullable || (nullable && (!property.reference || read_only_true(property)));
    // Must follow the lowering and the optional flag, since the choice of description depends on
    // both.
    field.description =
        trim_trailing_newlines(field_description(property, field.optional, field.type_ref, components));
    field.example = field_example(property, components);
    field.closed_empty_object = is_closed_empty_object(property);
    fields.push_back(std::move(field));
  }
}

}  // namespace tolvane::ir
