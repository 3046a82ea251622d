// Request bodies given as references to component request bodies, and request-body schemas that are only a
// one-member union.
#include "openapi/passes/request_body_refs.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/departure.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::openapi {

namespace {

// The sole member of a one-member oneOf, else of a one-member anyOf.
const Schema* sole_union_member(const Schema& schema) {
  if (schema.one_of && schema.one_of->size() == 1) return &schema.one_of->front();
  if (schema.any_of && schema.any_of->size() == 1) return &schema.any_of->front();
  return nullptr;
}

bool is_bare_union(const Schema& schema) {
  return !schema.reference && !schema.all_of && !schema.ty && !schema.properties.declared &&
         !schema.additional_properties && !schema.items && !schema.enum_values && !schema.const_value &&
         !schema.discriminator;
}

void unwrap_sole_member(Schema& schema) {
  const Schema* member = sole_union_member(schema);
  if (member == nullptr || !is_bare_union(schema)) return;
  Schema unwrapped = *member;
  schema = std::move(unwrapped);
}

// Nothing of the schema but texts and flags shapes a payload (its reference, allOf and type aside).
bool shapes_nothing_but_type(const Schema& schema) {
  return !schema.format && !schema.type.present() && !schema.content_media_type &&
         !schema.properties.declared && schema.required.names().empty() && !schema.items &&
         !schema.additional_properties && !schema.pattern_properties && !schema.enum_values &&
         !schema.const_value && !schema.one_of && !schema.any_of && !schema.not_schema && !schema.minimum &&
         !schema.min_length && !schema.max_length && !schema.pattern && !schema.nullable &&
         !schema.reference_nullable && !schema.discriminator && !schema.discriminated.present() &&
         !schema.type_name.present() && !schema.multi_type_union && !schema.malformed &&
         !schema.unresolved_reference && !schema.discarded_composition && !schema.conditional &&
         !schema.dynamic_ref && !schema.recursive_ref && !schema.unique_items;
}

bool shapes_nothing_else(const Schema& schema) { return !schema.ty && shapes_nothing_but_type(schema); }

// Which wrappers of one reference a body's schema is read through: those beside texts only, and those beside
// `type: object` around a reference to an object as well.
struct LoneReferenceReading {
  const SchemaEntries& components;
  bool beside_texts = false;
  bool beside_object_type = false;
};

// `allOf: [{$ref: X}]` beside texts only, or beside `type: object` where X is an object: it admits exactly X's
// payloads.
const std::string* lone_reference_all_of(const LoneReferenceReading& reading, const Schema& schema) {
  if (schema.reference || !schema.all_of || schema.all_of->size() != 1 || !shapes_nothing_but_type(schema)) {
    return nullptr;
  }
  const Schema& member = schema.all_of->front();
  if (!member.reference || member.all_of || !shapes_nothing_else(member)) return nullptr;
  if (!schema.ty) return reading.beside_texts ? &*member.reference : nullptr;
  const auto* word = std::get_if<std::string>(&*schema.ty);
  const Schema* target = component_by_last_segment(&reading.components, *member.reference);
  if (!reading.beside_object_type || word == nullptr || *word != "object" || target == nullptr ||
      target->reference || !is_object_schema(*target)) {
    return nullptr;
  }
  return &*member.reference;
}

// No body rule takes such a schema, so its operation would be left out of the SDK: where it is the JSON body
// that a method sends (every media type JSON or text, so that no other rule chooses the body), each such schema
// of the body becomes the reference itself.
void unwrap_lone_reference_bodies(const LoneReferenceReading& reading, std::string_view method, RequestBody& body) {
  if (method == "GET" || method == "HEAD") return;
  const MediaTypeDecl* chosen = body.content.get("application/json");
  for (const auto& [media_type, declaration] : body.content) {
    const bool json = is_json_media_type(media_type);
    if (!json && !media_type.starts_with("text/")) return;
    if (chosen == nullptr && json) chosen = &declaration;
  }
  if (chosen == nullptr || !chosen->schema || lone_reference_all_of(reading, *chosen->schema) == nullptr) return;
  for (auto& [media_type, declaration] : body.content) {
    if (!declaration.schema) continue;
    const std::string* reference = lone_reference_all_of(reading, *declaration.schema);
    if (reference == nullptr) continue;
    (declaration.schema->ty ? body.shape_admitted : body.all_of_unwrapped) = true;
    Schema unwrapped;
    unwrapped.reference = *reference;
    unwrapped.ref_origin = declaration.schema->all_of->front().ref_origin;
    *declaration.schema = std::move(unwrapped);
  }
}

// The component a JSON body refers to is an object whose discriminator maps its values to other schemas that
// extend it (a polymorphic base, as TypeSpec writes one): no body rule takes it as one type, and its payloads are
// those of the schemas mapped, so the body's schema becomes their oneOf beside the same discriminator.
void send_polymorphic_bases_as_unions(const SchemaEntries& components, std::string_view method, RequestBody& body) {
  if (method == "GET" || method == "HEAD") return;
  for (auto& [media_type, declaration] : body.content) {
    if (!is_json_media_type(media_type) || !declaration.schema || !declaration.schema->reference) continue;
    const std::string& reference = *declaration.schema->reference;
    const Schema* base = component_by_last_segment(&components, reference);
    if (base == nullptr || base->reference || !base->discriminator || base->discriminator->mapping.empty() ||
        base->discriminator->property_name.empty() || base->one_of || base->any_of) {
      continue;
    }
    std::vector<Schema> members;
    for (const auto& [value, target] : base->discriminator->mapping) {
      if (target == reference || component_by_last_segment(&components, target) == nullptr) {
        members.clear();
        break;
      }
      Schema member;
      member.reference = target;
      members.push_back(std::move(member));
    }
    if (members.empty()) continue;
    Schema rewritten;
    rewritten.one_of.emplace(std::move(members));
    rewritten.discriminator.emplace(*base->discriminator);
    *declaration.schema = std::move(rewritten);
    body.shape_admitted = true;
  }
}

}  // namespace

void inline_request_body_refs(OpenApi& document, const base::DepartureOptions& departures) {
  const bool sends_as_admitted = departs(departures, base::Departure::kBodySentAsAdmitted);
  const LoneReferenceReading reading{document.components.schemas,
                                     departs(departures, base::Departure::kLoneReferenceAllOfBody),
                                     sends_as_admitted};
  const auto snapshot = document.components.request_bodies;
  for (auto& [path, item] : document.paths) {
    for (auto& [method, operation] : path_item_operations(item)) {
      std::optional<RequestBody>& body = operation->request_body;
      if (!body) continue;
      if (body->reference) {
        if (const std::optional<std::string_view> name =
                rest_after_prefix(*body->reference, kComponentRequestBodiesPrefix)) {
          if (const RequestBody* component = snapshot.get(*name)) {
            body = *component;
            body->from_component = true;
          }
        }
      }
      for (auto& [media_type, declaration] : body->content) {
        if (declaration.schema) unwrap_sole_member(*declaration.schema);
      }
      unwrap_lone_reference_bodies(reading, method, *body);
      if (sends_as_admitted) send_polymorphic_bases_as_unions(document.components.schemas, method, *body);
    }
  }
}

}  // namespace tolvane::openapi
