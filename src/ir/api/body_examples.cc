// Example values of request bodies and the body builders that apply them.
#include "ir/api/body_examples.h"

#include "ir/types/body_properties.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// The schema's own `example` wins over its `examples` list, of which only the first entry counts.
// The pointer looks into the schema, so it is valid only while that schema lives; null means the
// schema gives neither.
const json::Value* own_or_first_example(const Schema& schema) {
  if (schema.example) return schema.example.get();
  if (!schema.examples.empty()) return &schema.examples.front();
  return nullptr;
}

// A minimum length of at least 1 must be declared, and a maximum, if there is one, may be at most
// 128: min 1 with max 128 passes, while max 129, min 0 or no minimum fails.
bool placeholder_worthy(const Schema& property) {
  if (openapi::first_non_null_type(property) != "string") return false;
  if (!property.min_length || *property.min_length < 1) return false;
  return !property.max_length || *property.max_length <= 128;
}

}  // namespace

const json::Value* media_type_example(const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry) {
  if (entry.example) return &*entry.example;
  for (const auto& [name, example] : entry.examples) {
    // A named example that does not resolve is passed over, so a later one can still serve.
    if (const json::Value* value = resolve_example(document, example)) return value;
  }
  return nullptr;
}

// A later call overwrites an earlier one key by key, so callers apply the weaker source first. A
// schema example {"a":1,"b":2} followed by a media example {"a":3} leaves a=3 from the media type
// and b=2 from the schema. A null value is accepted, so a failed lookup can be passed straight in.
void apply_example_to_properties(std::vector<BodyProperty>& properties, const json::Value* value, bool from_media) {
  if (value == nullptr || !value->is_object() || properties.empty()) return;
  const json::Object& members = value->as_object();
  for (BodyProperty& property : properties) {
    const json::Value* member = members.get(property.wire_name);
    if (member == nullptr) continue;
    property.example = ExampleLiteral::of_json(*member);
    property.example_applied = true;
    property.example_from_schema = !from_media;
  }
}

ExampleLiteral default_string_literal(const std::optional<ExampleLiteral>& example) {
  return example ? *example : ExampleLiteral::of_json(json::Value::text("string"));
}

SingleBody scalar_body(std::optional<std::string> content_type, std::string_view, const Schema& schema, bool required,
                       std::pair<PrimitiveKind, bool> kind, const openapi::OpenApi& document,
                       const openapi::MediaTypeDecl& entry, const PythonLiteralWriter& literal) {
  SingleBody body;
  body.content_type = std::move(content_type);
  const json::Value* example = media_type_example(document, entry);
  // Here the first example found wins, so the media type is asked before the schema; the property
  // builders get the same precedence by applying the media type last.
  if (example == nullptr) example = own_or_first_example(schema);
  if (example != nullptr) body.example = literal(*example, false);
  body.type_ref = TypeRef::primitive(kind.first);
  body.required = required;
  body.complex = false;
  // A description on a referenced schema does not count here, only one written in place.
  body.described = kind.second || (!schema.reference && schema.description);
  return body;
}

InlineBody inline_body_with_bases(const Schema& schema, const std::vector<TypeDefinition>& finished,
                                  const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry,
                                  std::vector<BodyProperty> properties) {
  // The body's own properties stay in front at indexes below this count, while those of the bases
  // are pushed behind them.
  const std::size_t inline_count = properties.size();
  std::uint64_t appended = 0;
  if (schema.all_of) {
    for (const Schema& member : *schema.all_of) {
      if (!member.reference) continue;
      auto bases = flatten_body_model(openapi::schema_ref_type_name(*member.reference), finished);
      if (!bases) continue;
      for (BodyProperty& base : *bases) {
        // Looked up afresh for each base property, because the push_back below may reallocate the
        // vector and leave an older pointer dangling.
        BodyProperty* same = nullptr;
        for (std::size_t i = 0; i < inline_count && same == nullptr; ++i) {
          if (properties[i].wire_name == base.wire_name) same = &properties[i];
        }
        if (same != nullptr) {
          // The base's description replaces the body's own; a base without one leaves it alone.
          if (base.description) same->description = base.description;
          // The body's own declaration serves; one that only adds constraints (`required`) gives no type, and
          // the base's stands.
          if (same->type_ref.is_primitive(PrimitiveKind::Any) && !base.type_ref.is_primitive(PrimitiveKind::Any)) {
            same->type_ref = std::move(base.type_ref);
            same->is_complex = base.is_complex;
          }
          continue;
        }
        base.order_a = base.order_b = base.order_c = appended++;
        properties.push_back(std::move(base));
      }
    }
  }
  // Base properties took orders from 0, so the body's own move up by their number: with three
  // appended, own orders 0 and 1 become 3 and 4. Bases thus sort first although they stand last in
  // the vector.
  if (appended > 0) {
    for (std::size_t i = 0; i < inline_count; ++i) {
      properties[i].order_a += appended;
      properties[i].order_b += appended;
      properties[i].order_c += appended;
    }
  }
  apply_example_to_properties(properties, own_or_first_example(schema), false);
  apply_example_to_properties(properties, media_type_example(document, entry), true);
  return InlineBody{std::move(properties)};
}

InlineBody inline_body_from_component(const Schema& component, const openapi::OpenApi& document,
                                      const openapi::MediaTypeDecl& entry, std::vector<BodyProperty> properties) {
  // Placeholders go only to a beta component that declares more than one property itself.
  // Inherited properties are not found in its own map and get none.
  if (component.is_beta.value_or(false) && component.properties.values.size() > 1) {
    for (BodyProperty& property : properties) {
      if (property.example) continue;
      const Schema* schema = component.properties.values.get(property.wire_name);
      if (schema != nullptr && placeholder_worthy(*schema)) {
        // Set before the real examples are applied, so that either of them can replace it;
        // `example_applied` is not touched.
        property.example = ExampleLiteral::of_json(json::Value::text("x"));
      }
    }
  }
  apply_example_to_properties(properties, own_or_first_example(component), false);
  apply_example_to_properties(properties, media_type_example(document, entry), true);
  return InlineBody{std::move(properties)};
}

InlineBody merge_all_of_body(const std::set<std::string>& collisions, std::string_view request_name,
                             const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry,
                             std::vector<BodyProperty> properties) {
  if (!collisions.empty()) {
    for (BodyProperty& property : properties) {
      if (!collisions.contains(property.wire_name)) continue;
      // Only the Python name changes, say `id` to `create_user_id` for a request name whose snake
      // form is `create_user`. The wire name stays, so the example below still finds its property.
      property.python_name = naming::snake_identifier(request_name) + "_" + property.python_name;
      property.collision_prefix.reset();
    }
  }
  apply_example_to_properties(properties, media_type_example(document, entry), true);
  return InlineBody{std::move(properties)};
}

}  // namespace tolvane::ir
