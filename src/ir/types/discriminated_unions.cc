// Unions told apart by one discriminant property.
#include "ir/types/discriminated_unions.h"

#include <algorithm>
#include <set>

#include "base/departure.h"
#include "ir/types/docstrings.h"
#include "ir/types/earlier_components.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/object_model.h"
#include "ir/types/property_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_names.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_member_fields.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

std::string variant_class_name(std::string_view union_name, std::string_view value) {
  // The underscore keeps these classes apart from the models that member_form names by joining
  // union name and value directly.
  return std::string(union_name) + "_" + naming::pascal_case_alnum(value);
}

const json::Value* example_value(const Schema& schema) {
  // The single example goes before the list of examples, of which only the first is read. The
  // pointer leads into the schema.
  if (schema.example) return &*schema.example;
  if (!schema.examples.empty()) return &schema.examples.front();
  return nullptr;
}

bool const_is_text(const Schema& schema) { return schema.const_value && schema.const_value->is_text(); }

std::optional<std::string> one_string_value(const Schema& schema) {
  // Several allowed values identify no member, so exactly one is asked for.
  std::optional<std::vector<std::string>> values = openapi::string_enum_values(schema);
  if (values && values->size() == 1) return values->front();
  return std::nullopt;
}

// What infer_discriminant_value needs to know about the union as a whole; it stays the same for
// every member and candidate of one search.
struct InferenceContext {
  // Whether the union is written as oneOf. For anyOf, an enum counts only if its first type is
  // string.
  bool one_of;
  // Whether at least one member is a reference, which makes the rules for accepting a candidate
  // stricter.
  bool some_ref;
  // Whether an enum of one entry is enough in a union with references. build_union asks for this
  // and discriminant_for_union does not.
  bool loose_enums;
};

// Decides for one member whether the candidate may tell it apart, and gives the value it would
// have. The name rules only admit a candidate; the value must still come from the schema at the
// end.
std::optional<std::string> infer_discriminant_value(const Schema& member, const NameLookup& required,
                                                    const std::string& candidate, const InferenceContext& context) {
  // Only properties written on the member itself are seen, not those of its allOf parts.
  const Schema* property = member.properties.values.get(candidate);
  if (property == nullptr) return std::nullopt;
  const bool enum_valued = property->enum_values.has_value();
  bool single = false;
  if (context.one_of || !enum_valued || first_type_is(*property, "string")) {
    const std::optional<std::vector<std::string>> values = openapi::string_enum_values(*property);
    single = values && values->size() == 1;
  }
  // A payload may leave out an optional property, and a response a writeOnly one, and then nothing would tell its
  // member apart.
  if (!required.contains(candidate) || write_only_true(*property)) return std::nullopt;
  bool take = false;  // taken without the per-name rules below
  if (single) {
    // Without references an enum of a single value is enough. With one, the enum must have just
    // one entry and loose enums must be on. A value that comes from elsewhere than an enum is
    // taken directly only when no member is a reference.
    if (enum_valued) take = !(context.some_ref && (property->enum_values->size() > 1 || !context.loose_enums));
    else take = !context.some_ref;
  } else if (!context.some_ref) {
    // Without references only a single string value will do, so the name rules below serve unions
    // that have a reference.
    return std::nullopt;
  }
  if (!take) {
    if (candidate == "type") {
      // For type, a text example or a text constant is enough to pass this test, but the example
      // never becomes the value.
      const json::Value* example = example_value(*property);
      if (!(example != nullptr && example->is_text()) && !const_is_text(*property)) return std::nullopt;
    } else if (candidate == "name") {
      // A property called name often holds free text, so it must have a single allowed value.
      if (!single) return std::nullopt;
    } else if (candidate != "role" && candidate != "status" && candidate != "message_type" &&
               candidate != "mcp_server_type" && !const_is_text(*property)) {
      return std::nullopt;
    }
  }
  // An example illustrates one payload and constrains nothing: only a value the schema fixes tells members apart.
  std::optional<std::string> value = one_string_value(*property);
  // These values are excluded under this one property name only; the same word under another
  // candidate is accepted.
  if (value && candidate == "message_type" && is_special_discriminant_value(*value)) return std::nullopt;
  // Passing the name rules is not enough: a status with the enum open, closed passes them and
  // still gives none here.
  return value;
}

bool pairwise_distinct(const std::vector<std::string>& values) {
  std::set<std::string> seen;
  for (const std::string& value : values) {
    // The first repeat ends the check: cat, dog, cat is refused at the third value.
    if (!seen.insert(value).second) return false;
  }
  return true;
}

// Whether every payload of the schema carries the property: its own `required` lists it, or that of an allOf member
// (a referenced one followed); `depth` bounds a cycle of references.
bool requires_property(const Schema& schema, std::string_view property, const ComponentSchemas* components,
                       int depth = 0) {
  // A name listed here counts even if the property is declared in another part, as all parts of an
  // allOf apply together.
  if (contains_name(required_of(schema), property)) return true;
  // At the depth limit the answer is no, so the callers take the discriminant as one that may be
  // absent.
  if (!schema.all_of || depth > 16) return false;
  return std::ranges::any_of(*schema.all_of, [&](const Schema& part) {
    // A reference that cannot be found is a null target and proves nothing about the payload.
    const Schema* target = part.reference ? openapi::component_by_last_segment(components, *part.reference) : &part;
    return target != nullptr && requires_property(*target, property, components, depth + 1);
  });
}

// A member that names no existing component: marked unresolved, or a bare component reference to a missing
// name.
bool dangling_member(const Schema& member, const ComponentSchemas* components) {
  if (member.unresolved_reference) return true;
  if (!member.reference || !member.reference->starts_with(openapi::kComponentSchemasPrefix)) return false;
  const std::string_view name = std::string_view(*member.reference).substr(openapi::kComponentSchemasPrefix.size());
  // A remaining slash means the reference points inside a component, not at one, so its absence
  // from the component list says nothing.
  return name.find('/') == std::string_view::npos &&
         (components == nullptr || openapi::find_component_schema(*components, name) == nullptr);
}

// The only field of a variant that wraps its target whole instead of copying its fields; it is
// required because the variant holds nothing else.
ModelField value_field(TypeRef type) {
  ModelField field;
  field.wire_name = "value";
  field.python_name = "value";
  field.type_ref = std::move(type);
  field.required = true;
  return field;
}

const Model* last_model_named(const LoweringState& state, std::string_view name) {
  // Searched from the back, so the definition added last wins. The earlier definitions are asked
  // only when this list has no such model.
  for (auto it = state.definitions.rbegin(); it != state.definitions.rend(); ++it) {
    const Model* model = std::get_if<Model>(&*it);
    if (model != nullptr && model->type_name == name) return model;
  }
  const TypeDefinition* earlier = earlier_definition_named(state, name, true);
  return earlier != nullptr ? std::get_if<Model>(earlier) : nullptr;
}

// Builds one variant for each mapping entry, in mapping order. The members are read only to see
// whether they all dangle, so a member the mapping does not name gets no variant.
std::optional<DiscriminatedUnion> mapping_form(LoweringState& state, std::string_view name,
                                               std::string_view module_name, const Schema& schema,
                                               std::span<const Schema> members, const std::string& discriminant,
                                               const std::optional<std::string>& docstring) {
  const ComponentSchemas* components = state.component_schemas;
  const auto& mapping = schema.discriminator->mapping;
  DiscriminatedUnion result;
  result.type_name = std::string(name);
  result.module_name = std::string(module_name);
  result.discriminant = discriminant;
  result.docstring = docstring;
  result.discriminant_property_name = discriminant_name_override(schema);

  // Three conditions must hold together: at least two members, none of them found, and no mapping
  // target found. One target that exists is enough to return to the normal path.
  bool all_dangling = members.size() >= 2;
  for (const Schema& member : members) all_dangling = all_dangling && dangling_member(member, components);
  if (all_dangling) {
    for (const auto& [value, reference] : mapping) {
      all_dangling = all_dangling && openapi::component_by_last_segment(components, reference) == nullptr;
    }
  }
  if (all_dangling) {
    // With no target to describe, each value gets a wrapper around any value, and variant_models
    // stays empty.
    result.variants = value_wrapper_variants(name, mapping, docstring);
    return result;
  }
  for (const auto& [value, reference] : mapping) {
    const Schema* target = openapi::component_by_last_segment(components, reference);
    // One missing target gives up the whole union; leaving out just that variant would silently
    // lose a value the mapping promises.
    if (target == nullptr) return std::nullopt;
    const std::string target_name = naming::pascal_case(openapi::last_segment(reference));
    DiscriminatedVariant variant;
    variant.class_name = variant_class_name(name, value);
    variant.value = value;
    variant.docstring = docstring;
    const std::vector<Schema>* composition = one_of_else_any_of(*target);
    // A target that is itself a union of at least two references has no fields of its own to copy,
    // so the variant holds it under value. One inline member in that union is enough to turn this
    // off.
    bool wraps = !has_properties(*target) && composition != nullptr && composition->size() >= 2;
    if (wraps) {
      for (const Schema& inner : *composition) wraps = wraps && inner.reference.has_value();
    }
    if (wraps) {
      variant.fields.push_back(value_field(TypeRef::named(target_name)));
      variant.value_wrapper = true;
    } else {
      variant.fields = variant_fields(state, *target, discriminant, target_name);
      // Must follow the same order of sources as variant_fields, since the position is counted
      // among the target's properties.
      variant.discriminant_index = discriminant_position(*target, discriminant, components);
      variant.referenced_type = target_name;
      if (departs(state.departures, base::Departure::kOptionalDiscriminantUnion) &&
          !requires_property(*target, discriminant, components)) {
        // The flag belongs to the union: a single target that does not require the discriminant
        // sets it for all variants. Value wrappers are not asked.
        result.discriminant_may_be_absent = true;
      }
    }
    result.variants.push_back(std::move(variant));
    // Pushed together with the variant, so index i in both lists speaks of the same variant.
    result.variant_models.push_back(target_name);
  }
  return result;
}

// Builds one variant for each member and reads its value from the member's own discriminant
// property. A member without the property or without a value makes the whole result none.
std::optional<DiscriminatedUnion> member_form(LoweringState& state, std::string_view name, std::string_view module_name,
                                              const Schema& schema, std::span<const Schema> members,
                                              const std::string& discriminant,
                                              const std::optional<std::string>& docstring) {
  const ComponentSchemas* components = state.component_schemas;
  DiscriminatedUnion result;
  result.type_name = std::string(name);
  result.module_name = std::string(module_name);
  result.discriminant = discriminant;
  result.docstring = docstring;
  bool some_ref = false;
  for (const Schema& member : members) {
    // Points at the inline member or at the component it refers to, so the checks below treat both
    // alike.
    const Schema* resolved = &member;
    std::string type_name;
    if (member.reference) {
      some_ref = true;
      resolved = openapi::component_by_last_segment(components, *member.reference);
      if (resolved == nullptr) return std::nullopt;
      type_name = openapi::schema_ref_type_name(*member.reference);
    }
    const Schema* property = resolved->properties.values.get(discriminant);
    if (property == nullptr) return std::nullopt;
    // This lookup also accepts a text example, which inference does not. A discriminator named in
    // the document can therefore work where the member only shows its value by example.
    std::optional<std::string> value = single_string_value(*property);
    if (!value) return std::nullopt;
    if (departs(state.departures, base::Departure::kOptionalDiscriminantUnion) &&
        !requires_property(*resolved, discriminant, components)) {
      result.discriminant_may_be_absent = true;
    }

    DiscriminatedVariant variant;
    if (member.reference) {
      variant.referenced_type = type_name;
      result.variant_models.push_back(type_name);
    } else {
      const bool from_origin = member.ref_origin.has_value();
      // A member that came from a reference keeps the name of its origin; another inline one is
      // named after the union and its value.
      type_name = from_origin ? naming::pascal_case_alnum(*member.ref_origin)
                              : std::string(name) + naming::pascal_case_alnum(*value);
      result.variant_models.push_back(type_name);
      Schema copy = member;
      // Taken out of a copy, as the tag is already held as the variant's value. A member with an
      // origin keeps the property in its model, and the loop below leaves it out of the variant
      // instead.
      if (!from_origin) copy.properties.values.erase(discriminant);
      build_model(state, type_name, naming::snake_name(type_name), copy, docstring_text(member.description));
    }
    // Finds the model that build_model has just added for an inline member, so the variant reuses
    // its lowered fields. Members that are references or have an allOf go through variant_fields,
    // which also reads the parts of the allOf.
    const Model* built = member.reference || member.all_of ? nullptr : last_model_named(state, type_name);
    if (built != nullptr) {
      for (const ModelField& field : built->fields) {
        if (field.wire_name != discriminant) variant.fields.push_back(field);
      }
    } else {
      variant.fields = variant_fields(state, *resolved, discriminant, type_name);
    }
    variant.discriminant_index = discriminant_position(*resolved, discriminant, components);
    // The class name has to be made before the next statement moves the value away.
    variant.class_name = variant_class_name(name, *value);
    variant.value = std::move(*value);
    variant.docstring = docstring;
    result.variants.push_back(std::move(variant));
  }
  // Properties beside the members become shared fields only if every member is inline.
  if (has_properties(schema) && !some_ref) {
    build_model_fields(state, name, schema, required_of(schema), result.base_fields);
  }
  if (schema.discriminator) result.discriminant_property_name = discriminant_name_override(schema);
  return result;
}

}  // namespace

bool is_special_discriminant_value(std::string_view value) {
  static constexpr std::string_view kSpecial[] = {"tool",  "message",          "approval",
                                                  "stop_reason", "usage_statistics", "tool_return_message",
                                                  "approval_request_message"};
  for (std::string_view special : kSpecial) {
    if (value == special) return true;
  }
  return false;
}

std::optional<std::string> single_string_value(const Schema& schema) {
  // A value pinned by the schema goes before an example, which merely illustrates one.
  if (std::optional<std::string> value = one_string_value(schema)) return value;
  const json::Value* example = example_value(schema);
  if (example != nullptr && example->is_text()) return example->as_text();
  return std::nullopt;
}

// Tries the properties of the first member in declared order and returns the first one that every
// member accepts with a different value. A usable discriminant must be in all members, so looking
// at the first is enough to find the candidates.
std::optional<std::string> infer_discriminant_property(const Schema& schema, const ComponentSchemas* components,
                                                       bool loose_enums) {
  if (!discriminated_flag_on(schema)) return std::nullopt;
  const std::vector<Schema>* members = one_of_else_any_of(schema);
  if (members == nullptr || members->empty()) return std::nullopt;
  std::vector<const Schema*> resolved;
  // The loop below may still set some_ref, so inference must wait until all members have been
  // seen.
  InferenceContext context{schema.one_of.has_value(), false, loose_enums};
  for (const Schema& member : *members) {
    const Schema* target = &member;
    if (member.reference) {
      context.some_ref = true;
      // If the component is not found, the member itself stays the target and is judged by what it
      // declares.
      if (const Schema* found = openapi::component_by_last_segment(components, *member.reference)) target = found;
    }
    resolved.push_back(target);
  }
  std::vector<NameLookup> required;
  // Prepared once for each member, since each candidate may ask all of them.
  required.reserve(resolved.size());
  for (const Schema* member : resolved) required.emplace_back(required_of(*member));
  for (const auto& [candidate, property] : resolved.front()->properties.values) {
    std::vector<std::string> values;
    bool all = true;
    for (std::size_t i = 0; i < resolved.size(); ++i) {
      std::optional<std::string> value = infer_discriminant_value(*resolved[i], required[i], candidate, context);
      if (!value) {
        all = false;
        break;
      }
      values.push_back(std::move(*value));
    }
    // With members kind cat, type x and kind dog, type x, type fails because x repeats, while cat
    // and dog make kind the answer.
    if (all && pairwise_distinct(values)) return candidate;
  }
  return std::nullopt;
}

// Reads the value of type from every member, in member order, as a fallback for inference. It does
// not check that the values differ; build_union does that.
std::optional<std::vector<std::string>> member_type_constant(std::span<const Schema> members,
                                                             const ComponentSchemas* components,
                                                             const Schema& union_schema) {
  std::vector<std::string> constants;
  for (const Schema& member : members) {
    const Schema* target = &member;
    if (member.reference) {
      if (const Schema* found = openapi::component_by_last_segment(components, *member.reference)) target = found;
    }
    const Schema* type = target->properties.values.get(std::string_view("type"));
    // The property must be both declared and listed as required by the target itself; an allOf
    // part that supplies either is not looked at.
    if (!target->required.is_listed() || !contains_name(required_of(*target), "type") || type == nullptr) {
      return std::nullopt;
    }
    // In a union written only as anyOf, an enum whose first type is not string is refused, the
    // same limit that inference sets.
    if (!union_schema.one_of && union_schema.any_of && type->enum_values && !first_type_is(*type, "string")) {
      return std::nullopt;
    }
    std::optional<std::string> value = one_string_value(*type);
    if (!value) return std::nullopt;
    constants.push_back(std::move(*value));
  }
  return constants;
}

namespace {

// Picks the way to build the union: first the keyword that holds the members, then the
// discriminant, then the mapping if there is one or else the members.
std::optional<DiscriminatedUnion> build_union(LoweringState& state, std::string_view name, std::string_view module_name,
                                              const Schema& schema, std::optional<std::string> docstring) {
  const ComponentSchemas* components = state.component_schemas;
  std::span<const Schema> members;
  // Comes first, so when both keywords are present the members of anyOf are ignored.
  if (schema.one_of) {
    members = *schema.one_of;
  } else if (!schema.any_of) {
    // Without members the schema can only be an object whose discriminator maps to other schemas.
    return build_mapped_discriminated_union(state, name, module_name, schema, std::move(docstring));
  } else if (schema.discriminator) {
    Schema copy = schema;
    // Removing the discriminator makes the nested call take the last branch, so it recurses once.
    // It also means that the mapping of an anyOf is not used and the discriminant has to be
    // inferred.
    copy.discriminator = std::nullopt;
    std::optional<DiscriminatedUnion> built = build_union(state, name, module_name, copy, std::move(docstring));
    // The discriminant is inferred from the members, but a Python name the discriminator gives its property holds.
    if (built && built->discriminant == schema.discriminator->property_name) {
      built->discriminant_property_name = discriminant_name_override(schema);
    }
    return built;
  } else {
    members = *schema.any_of;
  }

  std::string discriminant;
  if (schema.discriminator && !schema.discriminator->property_name.empty()) {
    discriminant = schema.discriminator->property_name;
  } else {
    // A single inline object is no choice between types, so without a discriminator it is not made
    // a union.
    if (!schema.discriminator && members.size() == 1 && !members.front().reference &&
        (has_properties(members.front()) || members.front().all_of))
      return std::nullopt;
    if (!discriminated_flag_on(schema)) return std::nullopt;
    // If no property can be inferred, the constants of type get a second chance, and they must
    // differ from one another.
    if (std::optional<std::string> inferred = infer_discriminant_property(schema, components, true)) {
      discriminant = std::move(*inferred);
    } else {
      const std::optional<std::vector<std::string>> values = member_type_constant(members, components, schema);
      if (!values || !pairwise_distinct(*values)) return std::nullopt;
      discriminant = "type";
    }
  }
  // The mapping gives the values when it has entries. An empty one says nothing, so the values are
  // read from the members.
  if (schema.discriminator && !schema.discriminator->mapping.empty()) {
    return mapping_form(state, name, module_name, schema, members, discriminant, docstring);
  }
  return member_form(state, name, module_name, schema, members, discriminant, docstring);
}

}  // namespace

std::optional<DiscriminatedUnion> build_discriminated_union(LoweringState& state, std::string_view name,
                                                            std::string_view module_name, const Schema& schema,
                                                            std::optional<std::string> docstring) {
  const std::string key(name);
  // A union that reaches itself while its members are being lowered finds its name here and gets
  // none, which ends the recursion.
  if (!state.unions_in_progress.insert(key).second) return std::nullopt;
  std::optional<DiscriminatedUnion> built = build_union(state, name, module_name, schema, std::move(docstring));
  // Released on success and on failure alike, as build_union reports failure by its result; a name
  // left behind would block every later build.
  state.unions_in_progress.erase(key);
  return built;
}

namespace {

// A component that is a member of two discriminated unions leaves the discriminant of one out of its model, yet
// the variants of the other copy that property: its inline type (an enum, an object) is defined here, as the model
// would have defined it, so that the variant's field does not name a type that no module holds.
void define_left_out_property_type(LoweringState& state, const Schema& component, std::string_view type_name,
                                   std::string_view discriminant) {
  const std::string* left_out = left_out_property(state, std::string(type_name));
  // If the property left out is this union's own discriminant, its variants do not copy it, so no
  // type is needed.
  if (left_out == nullptr || *left_out == discriminant) return;
  // Copied before the lowering below, which may change the state that the pointer leads into.
  const std::string property_name = *left_out;
  if (const Schema* property = component.properties.values.get(property_name)) {
    (void)lower_property_type(state, type_name, property_name, *property);
  }
}

// The fields a referenced base inherits through its own allOf, at any depth: each inline part's, then each base's
// own and inherited ones, those of a property already held and of a base already read left out. Without them a
// variant would lose what it inherits through an in-between base.
void push_inherited_fields(LoweringState& state, const Schema& base, std::string_view base_type,
                           std::string_view discriminant, std::set<std::string>& read_bases, int depth,
                           std::vector<ModelField>& fields) {
  // A base without an allOf inherits nothing. The depth limit is a second stop beside read_bases.
  if (!base.all_of || depth > 16) return;
  std::vector<std::string> required = required_of(base);
  for (const Schema& part : *base.all_of) {
    if (part.reference) continue;
    // Gathered before any field is made, because one part may require a property that another part
    // declares.
    for (const std::string& entry : required_of(part)) required.push_back(entry);
  }
  // Results are gathered here and merged at the end, so that the fields the caller already holds
  // take precedence.
  std::vector<ModelField> found;
  for (const Schema& part : *base.all_of) {
    if (!part.reference) push_property_fields(part.properties.values, discriminant, required, base_type,
                                              state.departures, found);
  }
  for (const Schema& part : *base.all_of) {
    if (!part.reference) continue;
    const Schema* component = openapi::component_by_last_segment(state.component_schemas, *part.reference);
    const std::string component_type = openapi::schema_ref_type_name(*part.reference);
    // The insert both tests and marks: a base reached by two paths is read once, and a cycle of
    // bases stops.
    if (component == nullptr || !read_bases.insert(component_type).second) continue;
    // Uses the component's own required list and type name, so that its fields are described as in
    // its own model and not as part of the heir.
    push_property_fields(component->properties.values, discriminant, required_of(*component), component_type,
                         state.departures, found);
    define_left_out_property_type(state, *component, component_type, discriminant);
    // Called after the component's own fields are in the list, so a nearer declaration wins over
    // one further up.
    push_inherited_fields(state, *component, component_type, discriminant, read_bases, depth + 1, found);
  }
  for (ModelField& field : found) {
    // Compared by wire name, and the field held first stays: with id held and id, created found,
    // only created is added.
    const bool held = std::any_of(fields.begin(), fields.end(),
                                  [&](const ModelField& other) { return other.wire_name == field.wire_name; });
    if (!held) fields.push_back(std::move(field));
  }
}

}  // namespace

// Collects the target's fields without the discriminant: inline allOf parts first, then its own
// properties, then those of the referenced components. discriminant_position counts in the same
// order, so a change to one needs the same change to the other.
std::vector<ModelField> variant_fields(LoweringState& state, const Schema& target, std::string_view discriminant,
                                       std::string_view type_name) {
  const ComponentSchemas* components = state.component_schemas;
  std::vector<std::string> required = required_of(target);
  for (const Schema& member : members_of(target.all_of)) {
    if (member.reference) continue;
    // Names required by inline parts apply to the whole target. Those of a referenced part are
    // left to its own component below.
    for (const std::string& entry : required_of(member)) required.push_back(entry);
  }
  std::vector<ModelField> fields;
  for (const Schema& member : members_of(target.all_of)) {
    if (!member.reference) {
      push_property_fields(member.properties.values, discriminant, required, type_name, state.departures, fields);
    }
  }
  push_property_fields(target.properties.values, discriminant, required, type_name, state.departures, fields);
  define_left_out_property_type(state, target, type_name, discriminant);
  for (const Schema& member : members_of(target.all_of)) {
    if (!member.reference) continue;
    const Schema* component = openapi::component_by_last_segment(components, *member.reference);
    if (component == nullptr) continue;
    const std::string component_type = openapi::schema_ref_type_name(*member.reference);
    // Passes the component's type name, so that an inline type among its properties is named after
    // the component that declares it.
    push_property_fields(component->properties.values, discriminant, required_of(*component), component_type,
                         state.departures, fields);
    define_left_out_property_type(state, *component, component_type, discriminant);
  }
  // After the bases' own fields, so that a property declared nearer the member is the one held.
  if (!departs(state.departures, base::Departure::kGrandBaseVariantFields)) return fields;
  // The target and all its direct bases are entered before any of them is followed. Otherwise a
  // base that inherits from a later direct base would read that one a second time.
  std::set<std::string> read_bases{std::string(type_name)};
  for (const Schema& member : members_of(target.all_of)) {
    if (member.reference) read_bases.insert(openapi::schema_ref_type_name(*member.reference));
  }
  for (const Schema& member : members_of(target.all_of)) {
    if (!member.reference) continue;
    const Schema* component = openapi::component_by_last_segment(components, *member.reference);
    if (component == nullptr) continue;
    // Starts from the direct bases, whose own fields are already held; only what they inherit is
    // added.
    push_inherited_fields(state, *component, openapi::schema_ref_type_name(*member.reference), discriminant,
                          read_bases, 0, fields);
  }
  return fields;
}

// Handles an object schema whose discriminator maps to its heirs: its own properties become the
// shared fields, and each mapping entry becomes a variant with the fields of its target.
std::optional<DiscriminatedUnion> build_mapped_discriminated_union(LoweringState& state, std::string_view name,
                                                                   std::string_view module_name,
                                                                   const Schema& schema,
                                                                   std::optional<std::string> docstring) {
  // Each part is needed: the property name gives the tag, and without mapping entries there would
  // be no variants.
  if (!schema.discriminator || schema.discriminator->property_name.empty() || schema.discriminator->mapping.empty()) {
    return std::nullopt;
  }
  const std::string& discriminant = schema.discriminator->property_name;
  // Recorded before the base fields are built for the same name and state, so the omission is
  // already known at that point.
  state.omitted_properties[std::string(name)] = discriminant;
  DiscriminatedUnion result;
  result.type_name = std::string(name);
  result.module_name = std::string(module_name);
  result.discriminant = discriminant;
  build_model_fields(state, name, schema, required_of(schema), result.base_fields);
  for (const auto& [value, reference] : schema.discriminator->mapping) {
    const std::string target_name = openapi::schema_ref_type_name(reference);
    DiscriminatedVariant variant;
    variant.class_name = variant_class_name(name, value);
    variant.value = value;
    // This variant gets no fields and no referenced type; the shared fields are all it has.
    if (target_name == name && departs(state.departures, base::Departure::kDiscriminatorMappingItself)) {
      // The base itself: its own properties (the base fields) with the tag fixed. A wrapper holding the union
      // could never be given a finite value, and no payload has that shape.
      variant.discriminant_index = discriminant_position(schema, discriminant, state.component_schemas);
      variant.docstring = docstring;
      result.variants.push_back(std::move(variant));
      result.variant_models.push_back(target_name);
      continue;
    }
    const Schema* target = openapi::component_by_last_segment(state.component_schemas, reference);
    if (target == nullptr) return std::nullopt;
    std::vector<std::string> required = required_of(*target);
    for (const Schema& member : members_of(target->all_of)) {
      // All parts count here, referenced or not, so a name required by the base applies to a
      // property the heir declares.
      for (const std::string& entry : required_of(member)) required.push_back(entry);
    }
    for (const Schema& member : members_of(target->all_of)) {
      // Only inline parts add fields. A referenced part is often the base itself, whose properties
      // are already among the shared fields.
      if (!member.reference) build_model_fields(state, target_name, member, required, variant.fields);
    }
    build_model_fields(state, target_name, *target, required, variant.fields);
    for (ModelField& field : variant.fields) field.description.reset();
    variant.discriminant_index = discriminant_position(*target, discriminant, state.component_schemas);
    variant.referenced_type = target_name;
    variant.docstring = docstring;
    result.variants.push_back(std::move(variant));
    result.variant_models.push_back(target_name);
  }
  result.discriminant_property_name = discriminant_name_override(schema);
  // Moved only now, because every variant in the loop copies it.
  result.docstring = std::move(docstring);
  return result;
}

std::vector<DiscriminatedVariant> value_wrapper_variants(std::string_view union_name,
                                                         const json::OrderedMap<std::string, std::string>& mapping,
                                                         const std::optional<std::string>& docstring) {
  std::vector<DiscriminatedVariant> variants;
  for (const auto& [value, reference] : mapping) {
    DiscriminatedVariant variant;
    variant.class_name = variant_class_name(union_name, value);
    variant.value = value;
    // Typed as any value, since mapping_form comes here when none of the targets can be found.
    variant.fields.push_back(value_field(TypeRef::primitive(PrimitiveKind::Any)));
    variant.docstring = docstring;
    variant.value_wrapper = true;
    variants.push_back(std::move(variant));
  }
  return variants;
}

std::optional<std::uint64_t> discriminant_position(const Schema& schema, std::string_view property,
                                                   const ComponentSchemas* components) {
  // Runs on through all the scans. If an inline part has a and b and the target's own first
  // property is the discriminant, the result is 2.
  std::uint64_t counted = 0;
  auto scan = [&](const Schema& source) -> bool {
    for (const auto& [key, value] : source.properties.values) {
      if (key == property) return true;
      ++counted;
    }
    return false;
  };
  // Inline parts, then own properties, then referenced components: the order in which
  // variant_fields places them.
  for (const Schema& member : members_of(schema.all_of)) {
    if (!member.reference && scan(member)) return counted;
  }
  if (scan(schema)) return counted;
  for (const Schema& member : members_of(schema.all_of)) {
    if (!member.reference) continue;
    const Schema* component = openapi::component_by_last_segment(components, *member.reference);
    if (component != nullptr && scan(*component)) return counted;
  }
  return std::nullopt;
}

std::optional<std::string> discriminant_name_override(const Schema& schema) {
  if (!schema.discriminator) return std::nullopt;
  // The first name is chosen if it is present at all. If it is blank, the result is none and the
  // second one is not tried.
  const std::optional<std::string>& picked = schema.discriminator->property_name_tolvane
                                                 ? schema.discriminator->property_name_tolvane
                                                 : schema.discriminator->property_name_vorn;
  if (!picked) return std::nullopt;
  const std::string_view trimmed = platform::trim_white_space(*picked);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Names the discriminant without building the union or touching any state. It tries strict
// inference first and then a simpler rule, which needs every member to be a reference to a known
// component.
std::optional<std::string> discriminant_for_union(const Schema& schema, const ComponentSchemas& components) {
  if (!discriminated_flag_on(schema)) return std::nullopt;
  if (std::optional<std::string> inferred = infer_discriminant_property(schema, &components, false)) return inferred;
  const std::vector<Schema>* members = one_of_else_any_of(schema);
  if (members == nullptr || members->empty()) return std::nullopt;
  std::vector<const Schema*> targets;
  for (const Schema& member : *members) {
    if (!member.reference) return std::nullopt;
    const Schema* target = openapi::component_by_last_segment(&components, *member.reference);
    if (target == nullptr) return std::nullopt;
    targets.push_back(target);
  }
  // Tried before all others, whatever its place among the properties. It needs no check here, as a
  // target without it fails below.
  std::vector<std::string> candidates{"type"};
  for (const auto& [key, value] : targets.front()->properties.values) {
    if (key != "type") candidates.push_back(key);
  }
  std::vector<NameLookup> required;
  required.reserve(targets.size());
  for (const Schema* target : targets) required.emplace_back(required_of(*target));
  for (const std::string& candidate : candidates) {
    std::vector<std::string> constants;
    bool passes = true;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const Schema* target = targets[i];
      const Schema* property = target->properties.values.get(candidate);
      // Property and requirement must both be on the target itself; the first target that fails
      // rules the candidate out.
      if (!required_non_empty(*target) || !required[i].contains(candidate) || property == nullptr) {
        passes = false;
        break;
      }
      std::optional<std::string> constant;
      // A text constant is read directly; otherwise the property must allow exactly one string.
      if (const_is_text(*property)) constant = property->const_value->as_text();
      else constant = one_string_value(*property);
      if (!constant) {
        passes = false;
        break;
      }
      constants.push_back(std::move(*constant));
    }
    if (passes && pairwise_distinct(constants)) return candidate;
  }
  return std::nullopt;
}

std::string discriminant_python_name(const DiscriminatedUnion& union_type) {
  // The escape is added after the name has been made an identifier, so that step cannot alter the
  // underscores.
  return naming::field_identifier(union_type.discriminant_property_name.value_or(union_type.discriminant)) +
         union_type.discriminant_escape;
}

// The pointers lead into base_fields of the union passed in, so the union must outlive the result
// and keep that list unchanged.
std::vector<const ModelField*> inherited_required_fields(const DiscriminatedUnion& union_type,
                                                         const DiscriminatedVariant& variant) {
  const std::string discriminant = discriminant_python_name(union_type);
  std::vector<const ModelField*> fields;
  for (const ModelField& field : union_type.base_fields) {
    if (!field.required || field.optional) continue;
    // Compared by wire name and by Python name, because either one can identify the discriminant.
    if (field.wire_name == union_type.discriminant || field.python_name == discriminant) continue;
    // Compared by Python name, since in a class an attribute of the same name replaces the
    // inherited one. The variant's own field then decides whether a value is needed.
    const bool declared_again =
        std::any_of(variant.fields.begin(), variant.fields.end(),
                    [&](const ModelField& own) { return own.python_name == field.python_name; });
    if (!declared_again) fields.push_back(&field);
  }
  return fields;
}

std::vector<std::string> variant_reference_names(const DiscriminatedUnion& union_type,
                                                 const DiscriminatedVariant& variant) {
  std::vector<std::string> names;
  if (union_type.base_fields_on_cycles) {
    // Shared fields come first and the variant's own after them, and the same list collects both.
    for (const ModelField& field : union_type.base_fields) collect_type_names(field.type_ref, names);
  }
  for (const ModelField& field : variant.fields) collect_type_names(field.type_ref, names);
  return names;
}

}  // namespace tolvane::ir
