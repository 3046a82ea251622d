// How an SDK method sends its operation's request body.
#include "ir/api/request_body.h"

#include <algorithm>
#include <set>
#include <string>

#include "base/departure.h"
#include "ir/api/body_examples.h"
#include "ir/api/endpoint.h"
#include "ir/api/request_body_helpers.h"
#include "ir/types/all_of_lowering.h"
#include "ir/types/body_properties.h"
#include "ir/types/docstrings.h"
#include "ir/types/inline_schema.h"
#include "ir/types/model_fields.h"
#include "ir/types/null_admission.h"
#include "ir/types/ref_chain_target.h"
#include "ir/types/scalar_parameter_kind.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_dedup.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

using openapi::MediaTypeDecl;
using openapi::Schema;

// In OpenAPI 3.0 the `required` of a read-only property applies to responses only: the request need not send it,
// so its argument is optional.
std::vector<BodyProperty> request_requirements(const EndpointScope& scope, const Schema& schema,
                                               std::vector<BodyProperty> properties) {
  // Both conditions must hold: the departure is on and the document's version text begins with
  // 3.0. Otherwise the properties go back as they came.
  if (!departs(scope.context.departures, base::Departure::kReadOnlyRequiredOptional) ||
      !scope.document.openapi.starts_with("3.0")) {
    return properties;
  }
  for (BodyProperty& property : properties) {
    if (!property.is_required) continue;
    // The mark is looked up by wire name among the schema's own properties, so a property that
    // came from elsewhere is left as it is. An unset readOnly compares unequal to true and counts
    // as not read-only.
    const Schema* declared = schema.properties.values.get(property.wire_name);
    if (declared == nullptr || declared->read_only != true) continue;
    property.is_required = false;
    property.is_optional = true;
    property.read_only_not_required = true;
  }
  return properties;
}

// When both keys are present oneOf wins. The pointer leads into the schema, so it is valid only as
// long as that schema is.
const std::vector<Schema>* composition_of(const Schema& schema) {
  if (schema.one_of) return &*schema.one_of;
  if (schema.any_of) return &*schema.any_of;
  return nullptr;
}

// The two differ when `required` is not written: declared_true then gives false and
// not_declared_false gives true. Choosing between them decides whether a body the document says
// nothing about is a required argument.
bool declared_true(const openapi::RequestBody& body) { return body.required.value_or(false); }
bool not_declared_false(const openapi::RequestBody& body) { return body.required.value_or(true); }

// Null means either that the schema has no reference or that its reference finds no component;
// callers that must tell these apart check `reference` themselves.
const Schema* component_of(const EndpointScope& scope, const Schema& schema) {
  if (!schema.reference) return nullptr;
  return openapi::component_by_last_segment(&scope.document.components.schemas, *schema.reference);
}

std::optional<ExampleLiteral> compact_example(const EndpointScope& scope, const MediaTypeDecl& entry) {
  const json::Value* value = media_type_example(scope.document, entry);
  return value != nullptr ? std::optional<ExampleLiteral>(ExampleLiteral::of_json(*value)) : std::nullopt;
}

bool has_title_or_description(const Schema& schema) { return schema.title || schema.description; }

// Nothing but the two keys below (and texts) shapes the payload.
bool shapes_nothing_but(const Schema& schema) {
  return !schema.reference && !schema.properties.declared && !schema.all_of && !schema.one_of && !schema.any_of &&
         !schema.enum_values && !schema.const_value && !schema.pattern_properties && !schema.not_schema &&
         !schema.discriminator && !schema.malformed && !schema.unresolved_reference && !schema.conditional &&
         !schema.dynamic_ref && !schema.recursive_ref;
}

// An object that declares no properties and closes out every other: `{}` is its only payload.
bool closed_empty_object(const Schema& schema) {
  const auto word = openapi::first_non_null_type(schema);
  // `{type: object, additionalProperties: false}` qualifies, and so does the same schema without
  // `type`. A nullable one does not, because null would be a second payload beside `{}`.
  return (!schema.ty || word == "object") && openapi::additional_is(schema, false) && !schema.items &&
         shapes_nothing_but(schema) && !openapi::schema_is_nullable(schema) && !schema.reference_nullable;
}

// A schema without `type` whose only constraint is `items`: it admits any value (its items constrain arrays
// only), and is typed `typing.Any` as such a schema is everywhere else.
bool untyped_items_only(const Schema& schema) {
  return !schema.ty && schema.items && !schema.additional_properties && shapes_nothing_but(schema);
}

// The schema of a form entry: its component when the reference names one, else itself.
const Schema& form_schema(const EndpointScope& scope, const Schema& schema) {
  const Schema* component = component_of(scope, schema);
  return component != nullptr ? *component : schema;
}

FormBody form_body(EndpointScope& scope, const Schema& schema, const MediaTypeDecl& entry, bool multipart) {
  return FormBody{form_body_properties(scope.context, scope.request_name, schema, entry.encoding, multipart,
                                       scope.literal),
                  multipart};
}

std::optional<EndpointBody> union_form_body(EndpointScope& scope, const Schema& schema,
                                            const openapi::RequestBody& request_body, bool declares_parameters) {
  // A request name `CreateUserRequest` gives the alias `CreateUserRequestBody` when the operation
  // declares parameters, and `CreateUserRequest` itself when it declares none.
  const std::string name = declares_parameters ? scope.request_name + "Body" : scope.request_name;
  // The schema must have a oneOf or anyOf, since the result is dereferenced unchecked; form_rule
  // tests for it before calling.
  const std::vector<Schema>& members = *composition_of(schema);
  std::vector<TypeRef> types;
  for (std::size_t i = 0; i < members.size(); ++i) {
    types.push_back(lower_union_variant(scope.context, name, i, members[i], members));
  }
  // The variants are lowered first, so definitions they append stand before the alias that refers
  // to them. Equal types are merged before the union is made.
  scope.context.definitions.emplace_back(Alias{name, naming::snake_name(name), docstring_text(schema.description),
                                               TypeRef::union_of(dedup_types(std::move(types)))});
  SingleBody body;
  body.content_type = "application/x-www-form-urlencoded";
  body.type_ref = TypeRef::named(name);
  body.required = declared_true(request_body);
  body.complex = true;
  body.described = true;
  return body;
}

// A form with a schema beside a multipart entry that has none (examples only, as FastAPI writes for a form
// parameter): the form is what the document describes, and it is sent.
bool form_beside_schemaless_multipart(const EndpointScope& scope, const Content& content) {
  const MediaTypeDecl* multipart = content.get("multipart/form-data");
  const MediaTypeDecl* form = content.get("application/x-www-form-urlencoded");
  return multipart != nullptr && !multipart->schema && form != nullptr && form->schema &&
         departs(scope.context.departures, base::Departure::kBodySentAsAdmitted);
}

// Tries multipart/related, then multipart/form-data, then the URL-encoded form, and takes the
// first one present. If that entry has no schema the result is empty, except where
// form_beside_schemaless_multipart lets the URL-encoded form take the place of a multipart entry.
std::optional<EndpointBody> form_rule(EndpointScope& scope, const openapi::RequestBody& request_body,
                                      bool declares_parameters) {
  const auto& content = request_body.content;
  if (const MediaTypeDecl* related = content.get("multipart/related")) {
    if (!related->schema) return std::nullopt;
    return form_body(scope, form_schema(scope, *related->schema), *related, true);
  }
  const MediaTypeDecl* entry = content.get("multipart/form-data");
  // Clearing the entry makes the next lines choose the URL-encoded one and also sets `multipart`
  // to false, which opens the union path below.
  if (form_beside_schemaless_multipart(scope, content)) entry = nullptr;
  const bool multipart = entry != nullptr;
  if (entry == nullptr) entry = content.get("application/x-www-form-urlencoded");
  if (entry == nullptr || !entry->schema) return std::nullopt;
  const Schema& schema = form_schema(scope, *entry->schema);
  // Only a URL-encoded form becomes a union body; a multipart form with a oneOf goes on to
  // form_body like any other.
  if (!multipart && composition_of(schema) != nullptr) {
    return union_form_body(scope, schema, request_body, declares_parameters);
  }
  FormBody body = form_body(scope, schema, *entry, multipart);
  // The entry's own example comes first, then the first named example that resolves. If none is
  // found, the properties are still passed on, with a null example.
  const json::Value* example = entry->example ? &*entry->example : nullptr;
  if (example == nullptr) {
    for (const auto& [name, named] : entry->examples) {
      if ((example = resolve_example(scope.document, named)) != nullptr) break;
    }
  }
  apply_example_to_properties(body.properties, example, true);
  return body;
}

// An image, audio or video type is returned as soon as it is met, even after another binary type.
// Otherwise the first binary type in document order is used: with accepted types `application/zip`
// and then `image/png`, `image/png` is sent.
std::optional<EndpointBody> binary_rule(const EndpointScope& scope, const openapi::RequestBody& request_body) {
  const std::string* chosen = nullptr;
  for (const auto& [key, entry] : request_body.content) {
    if (!is_binary_body_media(scope.document, key, entry, scope.context.departures)) continue;
    const std::string_view type = std::string_view(key).substr(0, key.find('/'));
    if (type == "image" || type == "audio" || type == "video") return RawBytesBody{key};
    if (chosen == nullptr) chosen = &key;
  }
  if (chosen == nullptr) return std::nullopt;
  return RawBytesBody{*chosen};
}

// A body of a binary media type that needs no schema to say what it is (`image/png: {}`): its bytes as given.
// Only a body that nothing else sends is read so, and the first such media type is the one sent.
std::optional<EndpointBody> undescribed_binary_rule(const EndpointScope& scope,
                                                    const openapi::RequestBody& request_body) {
  if (!departs(scope.context.departures, base::Departure::kSchemalessBinaryBody)) return std::nullopt;
  for (const auto& [key, entry] : request_body.content) {
    if (!openapi::is_binary_media_type(key)) continue;
    // A schema is tolerated only when it constrains nothing. A contentEncoding rules the entry
    // out, since the payload would then be encoded text and not the bytes as given.
    if (entry.schema && (entry.schema->content_encoding || !openapi::constrains_nothing(*entry.schema))) continue;
    return RawBytesBody{key, true};
  }
  return std::nullopt;
}

// A body whose schema is a oneOf/anyOf with a single non-null member: that member is the body.
SingleBody sole_variant_body(EndpointScope& scope, const openapi::RequestBody& request_body, const Schema& member,
                             const std::optional<std::string>& content_type) {
  SingleBody body;
  body.content_type = content_type;
  body.type_ref = ref_or_lower(member.reference, member);
  // Here the body is required only if the document says `required: true`, whereas most other JSON
  // shapes receive a flag that also counts an unwritten `required` as true.
  body.required = declared_true(request_body);
  // Complexity is judged from the lowered type, so `type_ref` has to be set before this line.
  body.complex = is_complex_type(scope.context, body.type_ref);
  body.described = true;
  return body;
}

// A oneOf/anyOf body: its members become a union type named after the request.
SingleBody union_json_body(EndpointScope& scope, const std::string& media, const MediaTypeDecl& entry,
                           const Schema& schema, const std::vector<Schema>& members, bool required,
                           bool declares_parameters) {
  const std::string name = declares_parameters ? scope.request_name + "Body" : scope.request_name;
  const std::optional<std::string> docstring = docstring_text(schema.description);
  // If lower_scoped_union returns false, the alias is built here instead. Both ways have to end
  // with a definition called `name`, because the body's type refers to it by that name.
  if (!lower_scoped_union(scope.context, name, schema, docstring)) {
    std::vector<TypeRef> types = lower_variant_list(scope.context, name, members);
    scope.context.definitions.emplace_back(
        Alias{name, naming::snake_name(name), docstring, TypeRef::union_of(dedup_types(std::move(types)))});
  }
  SingleBody body;
  // Only the wildcard is recorded as the content type; for any other media type the field stays
  // unset.
  if (media == "*/*") body.content_type = "*/*";
  if (const json::Value* example = media_type_example(scope.document, entry)) {
    body.example = scope.literal(*example, false);
  }
  body.type_ref = TypeRef::named(name);
  body.required = required;
  body.complex = true;
  body.described = true;
  return body;
}

// An object that declares an empty `properties`: no body arguments, unless it admits null, when it is sent as a
// model of its own.
EndpointBody empty_object_body(EndpointScope& scope, const Schema& schema, bool required) {
  // An empty InlineBody gives the method no body arguments, which is enough while `{}` is the one
  // thing to send. A nullable schema has two payloads, so the caller needs an argument to choose
  // between them.
  if (!openapi::schema_is_nullable(schema)) return InlineBody{};
  const std::string name = scope.request_name + "Body";
  lower_inline_object_documented(scope.context, name, schema);
  SingleBody body;
  body.type_ref = TypeRef::named(name);
  body.required = required;
  body.complex = true;
  body.described = true;
  return body;
}

// The members of an allOf of plain objects merged into one schema; names declared by more than one member land in
// `collisions`, and the first declaration stays.
Schema merged_all_of_schema(const Schema& schema, std::set<std::string>& collisions) {
  // The merge starts from a copy of the outer schema, so its own properties and required names
  // take precedence over the members'. The allOf is cleared because its members are folded in
  // below.
  Schema merged = schema;
  merged.all_of = std::nullopt;
  std::vector<std::string> required_names = merged.required.names();
  for (const Schema& member : *schema.all_of) {
    for (const auto& [key, property] : member.properties.values) {
      if (merged.properties.values.contains(key)) {
        // A name the outer schema declares itself counts as a collision too, since it is in
        // `merged` before the first member is read.
        collisions.insert(key);
      } else {
        merged.properties.values.insert_or_assign(key, property);
      }
    }
    // Required names are joined without repeats, in the order first seen: an outer [a] with
    // members [a, b] and [b, c] gives [a, b, c].
    for (const std::string& name : member.required.names()) {
      bool present = false;
      for (const std::string& kept : required_names) present = present || kept == name;
      if (!present) required_names.push_back(name);
    }
  }
  merged.required = openapi::RequiredList::listed(std::move(required_names));
  return merged;
}

std::optional<EndpointBody> merged_all_of_body(EndpointScope& scope, const MediaTypeDecl& entry,
                                               const Schema& schema) {
  std::set<std::string> collisions;
  const Schema merged = merged_all_of_schema(schema, collisions);
  // request_requirements is given the merged schema because it looks for read-only marks among
  // that schema's own properties; the outer schema would lack those its members declare.
  // `collisions` was filled by the merge above.
  return merge_all_of_body(
      collisions, scope.request_name, scope.document, entry,
      request_requirements(scope, merged, json_body_properties(merged, scope.context, scope.request_name)));
}

SingleBody map_json_body(EndpointScope& scope, const MediaTypeDecl& entry, const Schema& schema, bool required,
                         const std::optional<std::string>& content_type) {
  SingleBody body;
  body.content_type = content_type;
  body.type_ref = lower_schema_type(schema);
  body.complex = references_complex_type(body.type_ref, scope.finished_definitions);
  body.described = content_type ? true : has_title_or_description(schema);
  // An example is kept only for a map of strings; a map with any other value type is sent without
  // one.
  const auto* dict = body.type_ref.get_if<DictType>();
  if (dict != nullptr && dict->value->is_primitive(PrimitiveKind::Str)) {
    body.example = compact_example(scope, entry);
  }
  body.required = required;
  return body;
}

// An array body; inline object items become a model named after the request.
std::optional<EndpointBody> array_json_body(EndpointScope& scope, const MediaTypeDecl& entry, const Schema& schema,
                                            bool required, bool declares_parameters) {
  // An array that does not say what it holds gives no body.
  if (!schema.items) return std::nullopt;
  const Schema& items = *schema.items;
  TypeRef item_type = TypeRef::primitive(PrimitiveKind::Any);
  // Inline object items need a model of their own: a request name `CreateUsersRequest` gives
  // `CreateUsersRequestItem`, or `CreateUsersRequestBodyItem` when the operation declares
  // parameters.
  if (!items.reference && openapi::schema_is_object_model(items)) {
    const std::string name = scope.request_name + (declares_parameters ? "BodyItem" : "Item");
    lower_inline_object_documented(scope.context, name, items);
    item_type = TypeRef::named(name);
  } else {
    item_type = lower_schema_type(items);
  }
  // Items that admit null take None, as the response of the same schema does: a list holding None is a body the
  // schema allows, and the annotation is what type checkers hold a call to. A referenced item's type carries its
  // own null.
  if (departs(scope.context.departures, base::Departure::kNullableRequestItemsAnnotation) && !items.reference &&
      openapi::schema_is_nullable(items)) {
    item_type = make_optional(std::move(item_type));
  }
  SingleBody body;
  body.example = compact_example(scope, entry);
  // The item type must be examined before the next line moves it into the list.
  body.complex = is_complex_type(scope.context, item_type);
  body.type_ref = TypeRef::list(std::move(item_type));
  body.required = required;
  body.described = has_title_or_description(schema);
  return body;
}

// A body sent as `type_ref` whatever its payload (`typing.Any` or a free-form dict).
SingleBody loose_json_body(EndpointScope& scope, const MediaTypeDecl& entry, const Schema& schema, bool required,
                           const std::optional<std::string>& content_type, TypeRef type_ref) {
  SingleBody body;
  body.content_type = content_type;
  body.example = compact_example(scope, entry);
  body.type_ref = std::move(type_ref);
  body.required = required;
  body.described = has_title_or_description(schema);
  return body;
}

// Whether the schema is a free-form object: one left open takes only a bare object, one closed any object shape.
bool free_form_json_schema(const Schema& schema) {
  // The schema counts as closed only with additionalProperties false and neither an allOf nor a
  // `properties` key. `{type: object}` is therefore open and has to pass the stricter bare-object
  // test.
  const bool open_form = schema.all_of || schema.properties.declared || !openapi::additional_is(schema, false);
  return open_form ? is_bare_object_schema(schema) : is_bare_object_schema(schema) || is_object_schema(schema);
}

SingleBody unconstrained_json_body(const openapi::RequestBody& request_body, const std::string& media,
                                   const Schema& schema) {
  SingleBody body;
  body.type_ref = TypeRef::primitive(PrimitiveKind::Any);
  // A nullable schema is never required; after that the wildcard media type makes the body
  // required even where the document says `required: false`; for the rest an unwritten `required`
  // counts as true.
  body.required = schema.nullable.value_or(false) ? false : media == "*/*" ? true : not_declared_false(request_body);
  return body;
}

// A binary string sent under `*/*`: bytes, with the first example found as its default text.
SingleBody binary_string_body(EndpointScope& scope, const MediaTypeDecl& entry, const Schema& schema, bool required,
                              const std::optional<std::string>& content_type) {
  // The media type entry's example is preferred, then the schema's `example`, then the first of
  // its `examples`.
  const json::Value* example = entry.example ? &*entry.example : nullptr;
  if (example == nullptr && schema.example) example = schema.example.get();
  if (example == nullptr && !schema.examples.empty()) example = &schema.examples.front();
  SingleBody body;
  body.content_type = content_type;
  body.example = default_string_literal(example != nullptr ? scope.literal(*example, false) : std::nullopt);
  body.type_ref = TypeRef::primitive(PrimitiveKind::Bytes);
  body.required = required;
  return body;
}

// A JSON body whose schema has no reference: the first shape the schema has decides how it is sent.
std::optional<EndpointBody> inline_json_body(EndpointScope& scope, const openapi::RequestBody& request_body,
                                             const std::string& media, const MediaTypeDecl& entry,
                                             const Schema& schema, bool required,
                                             const std::optional<std::string>& content_type,
                                             bool declares_parameters) {
  // The order of these tests matters, because a schema can match several. A oneOf of null and one
  // other member is caught here and sent as that member; tested later, it would become a union
  // alias with a name of its own.
  if (const Schema* member = sole_non_null_variant(schema)) {
    return sole_variant_body(scope, request_body, *member, content_type);
  }
  if (const std::vector<Schema>* members = composition_of(schema)) {
    return union_json_body(scope, media, entry, schema, *members, required, declares_parameters);
  }
  const auto word = openapi::first_non_null_type(schema);
  if (word == "object" && schema.properties.values.empty() && schema.properties.declared) {
    return empty_object_body(scope, schema, required);
  }
  // Own properties are tested before allOf, so a schema with both goes to inline_body_with_bases.
  // The allOf merge below is reached only by schemas without properties of their own.
  if (!schema.properties.values.empty()) {
    return inline_body_with_bases(
        schema, scope.finished_definitions, scope.document, entry,
        request_requirements(scope, schema, json_body_properties(schema, scope.context, scope.request_name)));
  }
  if (schema.all_of && all_plain_objects(*schema.all_of)) return merged_all_of_body(scope, entry, schema);
  if (is_map_schema(schema)) return map_json_body(scope, entry, schema, required, content_type);
  if (word == "array") return array_json_body(scope, entry, schema, required, declares_parameters);
  if (untyped_items_only(schema)) {
    return loose_json_body(scope, entry, schema, required, content_type, TypeRef::primitive(PrimitiveKind::Any));
  }
  if (free_form_json_schema(schema)) {
    TypeRef free_form = TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::primitive(PrimitiveKind::Any));
    return loose_json_body(scope, entry, schema, required, content_type, std::move(free_form));
  }
  // This comes after the tests for maps, arrays and free-form objects, so that what reaches
  // `typing.Any` is a schema none of those more exact types could describe.
  if (constrains_nothing_without_properties_key(schema)) return unconstrained_json_body(request_body, media, schema);
  if (media == "*/*" && is_binary_format_string(schema)) {
    return binary_string_body(scope, entry, schema, required, content_type);
  }
  const auto kind = scalar_parameter_kind(schema);
  // A schema that no test above takes and that has no scalar kind yields no body.
  if (!kind) return std::nullopt;
  return scalar_body(content_type, media, schema, required, *kind, scope.document, entry, scope.literal);
}

// The properties a flattened component body inherits through an allOf base that lowered to a discriminated union:
// its model has no such base, so without them the discriminant the body requires could never be sent. They come
// first, in allOf order, as the properties of a base model do; a name the body has already stays its.
void append_union_base_properties(const Schema& component, const std::string& body_name,
                                  const std::vector<TypeDefinition>& finished, std::vector<BodyProperty>& properties) {
  if (!component.all_of) return;
  std::vector<BodyProperty> inherited;
  for (const Schema& member : *component.all_of) {
    if (!member.reference) continue;
    // The reference's type name is looked up among the finished definitions; a base for which this
    // gives nothing is skipped.
    auto base = union_base_body_properties(openapi::schema_ref_type_name(*member.reference), body_name, finished);
    if (!base) continue;
    for (BodyProperty& property : *base) {
      const auto same = [&](const BodyProperty& other) { return other.wire_name == property.wire_name; };
      // Names are checked against the body and against what earlier bases have given, so when two
      // union bases share a property the first in allOf order supplies it.
      if (std::ranges::any_of(properties, same) || std::ranges::any_of(inherited, same)) continue;
      inherited.push_back(std::move(property));
    }
  }
  if (inherited.empty()) return;
  const std::uint64_t count = inherited.size();
  for (BodyProperty& property : properties) {
    // Existing positions move up to make room at the front: with two inherited properties,
    // positions 0 and 1 become 2 and 3, and the inherited ones take 0 and 1 below. kNotInOrder is
    // a marker and not a position, so adding to it would turn it into a false one.
    for (std::uint64_t* order : {&property.order_a, &property.order_b, &property.order_c}) {
      if (*order != kNotInOrder) *order += count;
    }
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    inherited[i].order_a = inherited[i].order_b = inherited[i].order_c = i;
  }
  properties.insert(properties.begin(), std::make_move_iterator(inherited.begin()),
                    std::make_move_iterator(inherited.end()));
}

// A reference beside nothing that shapes a payload.
bool shapes_nothing_but_reference(const Schema& schema) {
  // A title or description is not tested, so an alias that carries texts beside its reference
  // still counts as an alias.
  return !schema.ty && !schema.properties.declared && !schema.items && !schema.additional_properties &&
         !schema.all_of && !schema.one_of && !schema.any_of && !schema.enum_values && !schema.const_value &&
         !schema.nullable && !schema.reference_nullable && !schema.discriminator && !schema.not_schema;
}

// A component that only refers to another, through any number of such aliases, ending at a union: a body of it
// is sent as that union is (a bundler that keeps an index file writes such aliases).
bool union_at_end_of_aliases(const EndpointScope& scope, const Schema& component) {
  if (!component.reference || !departs(scope.context.departures, base::Departure::kBodySentAsAdmitted)) {
    return false;
  }
  std::set<const Schema*> followed;
  const Schema* current = &component;
  while (current->reference && shapes_nothing_but_reference(*current)) {
    // A schema met a second time means the aliases form a circle, as when A refers to B and B to
    // A. Without this the loop would not end.
    if (!followed.insert(current).second) return false;
    current = component_of(scope, *current);
    if (current == nullptr) return false;
  }
  // The loop also stops at a reference with other keys beside it; that is no plain alias, so the
  // answer is false even if a union lies behind it.
  return !current->reference && (current->one_of || current->any_of);
}

// A JSON body whose schema is a reference.
std::optional<EndpointBody> referenced_json_body(EndpointScope& scope, const openapi::RequestBody& request_body,
                                                 const std::string& media, const MediaTypeDecl& entry,
                                                 const Schema& schema, bool required,
                                                 const std::optional<std::string>& content_type) {
  const Schema* component = component_of(scope, schema);
  if (component == nullptr) return std::nullopt;
  if (component->reference) {
    // From here on the shape is judged on the schema at the end of the chain, while `type` below
    // keeps the name of the component the body refers to first.
    component = &resolve_ref_chain(*component, &scope.document.components.schemas, scope.finished_definitions);
  }
  const Schema& c = *component;
  const TypeRef type = TypeRef::named(openapi::schema_ref_type_name(*schema.reference));
  auto single = [&](bool required_value, bool complex, bool described) {
    SingleBody body;
    body.type_ref = type;
    body.required = required_value;
    body.complex = complex;
    body.described = described;
    return body;
  };
  const bool no_properties = c.properties.values.empty();
  // An array beside an empty `properties` is sent as the array it is, not as an object without members.
  const bool array_shaped = departs(scope.context.departures, base::Departure::kArrayBodyBesideEmptyProperties) &&
                            openapi::array_beside_empty_properties(c);
  const bool declares_properties = c.properties.declared && !array_shaped;
  // An empty `properties` without allOf or additionalProperties leaves no argument to offer, so
  // the body is inline and empty. This must come before the tests below that read
  // `declares_properties` as having something to send.
  if (declares_properties && no_properties && !c.all_of && !c.additional_properties) return InlineBody{};
  // No body rule of the reference generator takes it; a method without body arguments sends its only payload.
  if (closed_empty_object(c) && !schema.reference_nullable) return InlineBody{};
  // A nullable object is passed whole, as one optional argument. Spread into one argument per
  // property, it would leave the caller no way to send null.
  if (openapi::schema_is_nullable(c) && (declares_properties || c.all_of)) return single(false, true, false);
  if (openapi::string_enum_values(c) || is_integer_enum(c)) return single(required, false, true);
  if (is_binary_format_string(c)) {
    SingleBody body = single(declared_true(request_body), false, false);
    if (media == "*/*") body.content_type = "*/*";
    // The example is the fixed text `string`; the entry's own example is not read for a binary
    // component.
    body.example = ExampleLiteral::of_json(json::Value::text("string"));
    return body;
  }
  if (c.one_of || c.any_of || union_at_end_of_aliases(scope, c)) {
    SingleBody body = single(required, true, true);
    body.example = compact_example(scope, entry);
    return body;
  }
  // A map with an allOf is left for the flattening below, because the allOf may bring in
  // properties that the map type would hide.
  if (is_map_schema(c) && !c.all_of) return single(required, false, true);
  const auto word = openapi::first_non_null_type(c);
  // The untyped one is sent as the named type (`typing.Any`) that its component lowers to, as an array would be.
  if (word == "array" || untyped_items_only(c) || array_shaped) {
    SingleBody body = single(required, references_complex_type(type, scope.finished_definitions), false);
    if (const json::Value* example = media_type_example(scope.document, entry)) {
      body.example = scope.literal(*example, false);
    }
    return body;
  }
  // Past this point the component has neither usable properties nor an allOf, so it is sent as one
  // value or not at all. A null-only schema is never required, and a shape none of these tests
  // knows gives no body.
  if (!declares_properties && !c.all_of) {
    if (is_bare_object_schema(c) || word == "integer" || word == "boolean" || word == "string" || word == "number") {
      SingleBody body = single(required, false, true);
      body.content_type = content_type;
      return body;
    }
    if (is_null_only_schema(c)) return single(false, false, false);
    if (constrains_nothing_without_properties_key(c)) return single(required, false, false);
    return std::nullopt;
  }
  // The properties come from the finished definitions and not from the schema, so the component
  // must have been lowered before this runs. If it cannot be flattened there is no body.
  auto properties = flatten_body_model(openapi::schema_ref_type_name(*schema.reference), scope.finished_definitions);
  if (!properties) return std::nullopt;
  if (departs(scope.context.departures, base::Departure::kInheritedBodyArguments)) {
    append_union_base_properties(c, openapi::schema_ref_type_name(*schema.reference), scope.finished_definitions,
                                 *properties);
  }
  return inline_body_from_component(c, scope.document, entry, std::move(*properties));
}

// Whether a JSON body's schema admits null: inline however it says so, or the component it refers to (or the
// reference itself, in OpenAPI 3.0) does.
bool json_body_admits_null(EndpointScope& scope, const Schema& schema) {
  if (!schema.reference) return inline_schema_admits_null(schema);
  // A null admitted beside the reference is enough, whatever the component says, so it is checked
  // before the component is looked up.
  if (schema.reference_nullable) return true;
  const Schema* component = component_of(scope, schema);
  if (component == nullptr) return false;
  if (component->reference) {
    component = &resolve_ref_chain(*component, &scope.document.components.schemas, scope.finished_definitions);
  }
  return inline_schema_admits_null(*component);
}

std::optional<EndpointBody> json_body(EndpointScope& scope, const openapi::RequestBody& request_body,
                                      const std::string& media, const MediaTypeDecl& entry,
                                      bool declares_parameters) {
  if (!entry.schema) {
    // Without a schema only the entry's single `example` shows that there is a body; named
    // examples alone give none. Such a body is typed `typing.Any` and is required even if the
    // document says otherwise.
    if (!entry.example) return std::nullopt;
    SingleBody body;
    body.example = ExampleLiteral::of_json(*entry.example);
    body.type_ref = TypeRef::primitive(PrimitiveKind::Any);
    body.required = true;
    return body;
  }
  const Schema& schema = *entry.schema;
  const Schema* component = component_of(scope, schema);
  const bool free_form = component != nullptr && free_form_object_kind(*component);
  const bool open_map = is_map_schema(schema) && !schema.all_of && openapi::additional_is(schema, true);
  // With `required: false`, an application/json body is optional, yet a free-form component or an
  // open map is still required. Admitting null on the schema itself overrides all of these and
  // makes it optional.
  const bool required = (media == "*/*" || not_declared_false(request_body) || free_form || open_map) &&
                        !openapi::schema_is_nullable(schema);
  std::optional<std::string> content_type;
  // `application/json` is left unset, so an empty content type stands for it in the bodies built
  // below.
  if (media != "application/json") content_type = media;
  std::optional<EndpointBody> body =
      schema.reference
          ? referenced_json_body(scope, request_body, media, entry, schema, required, content_type)
          : inline_json_body(scope, request_body, media, entry, schema, required, content_type, declares_parameters);
  auto* single = body ? std::get_if<SingleBody>(&*body) : nullptr;
  // Applies after lowering to whichever branch made a single body; inline and other kinds are left
  // alone. The document has to say `required: true` outright, since an unwritten `required` gives
  // no ground for sending null in place of leaving the body out.
  if (single != nullptr && departs(scope.context.departures, base::Departure::kRequiredNullJsonBody) &&
      declared_true(request_body) && json_body_admits_null(scope, schema)) {
    single->sends_null = true;
  }
  return body;
}

// Returns a pointer into the body's content. When it is not null its schema is present, and the
// callers dereference that schema without testing it again.
const MediaTypeDecl* first_with_schema(const openapi::RequestBody& body) {
  for (const auto& [key, entry] : body.content) {
    if (entry.schema) return &entry;
  }
  return nullptr;
}

// Accepts an optional or a pointer to text; absent, empty and white-space-only texts all count as
// blank.
template <class Text>
bool not_blank(const Text& text) {
  return text && !platform::trim_white_space(*text).empty();
}

// The reference text of the first schema-bearing entry of an operation's request body.
const std::string* chosen_reference(const openapi::Operation& operation) {
  if (!operation.request_body) return nullptr;
  const MediaTypeDecl* entry = first_with_schema(*operation.request_body);
  if (entry == nullptr || !entry->schema->reference) return nullptr;
  return &*entry->schema->reference;
}

bool body_schema_has_example(const Schema& schema) { return schema.example || !schema.examples.empty(); }

void set_component_flags(const Schema& c, Endpoint& endpoint) {
  bool properties_documented = false;
  std::size_t read_only = 0;
  for (const auto& [key, property] : c.properties.values) {
    properties_documented = properties_documented || property.title || property.description;
    if (property.read_only.value_or(false)) ++read_only;
  }
  // This tests whether texts are present, not whether they say anything: an empty description
  // counts as documentation here, while `described` and `titled` below require text that is not
  // blank.
  endpoint.body_ref.undocumented = !c.title && !c.description && !properties_documented;
  endpoint.body_ref.has_example = body_schema_has_example(c);
  // The schema's `example` is preferred to the first of its `examples`, and one that is not an
  // object is treated as having no `request_body` member.
  const json::Value* example = c.example ? c.example.get() : c.examples.empty() ? nullptr : &c.examples.front();
  const json::Value* request_body = nullptr;
  if (example != nullptr && example->is_object()) request_body = example->as_object().get("request_body");
  endpoint.body_ref.example_has_request_body = request_body != nullptr;
  // Coverage is judged only if `request_body` is an object and the component declares properties;
  // otherwise the flag keeps its default. One missing property name makes it false.
  if (request_body != nullptr && request_body->is_object() && !c.properties.values.empty()) {
    bool covered = true;
    for (const auto& [key, property] : c.properties.values) {
      covered = covered && request_body->as_object().contains(key);
    }
    endpoint.body_ref.example_covers_properties = covered;
  }
  endpoint.body_ref.described = not_blank(c.description);
  endpoint.body_ref.titled = not_blank(c.title);
  // More than half is needed: 2 read-only of 4 gives 4 > 4, false, and 3 of 4 gives 6 > 4, true.
  // No properties at all gives 0 > 0, false.
  endpoint.body_ref.mostly_read_only = 2 * read_only > c.properties.values.size();
  endpoint.body_ref.additional_properties_undeclared = !c.additional_properties;
}

// The body's description texts and the content type its method sends.
void set_body_texts(const openapi::RequestBody& request_body, const std::optional<MediaEntry>& media,
                    Endpoint& endpoint) {
  endpoint.body_description = trim_trailing_newlines(request_body.description);
  // Only an inline schema's description is copied; a referenced one belongs to its component.
  if (media && media->second->schema && !media->second->schema->reference) {
    endpoint.body_schema_description = trim_trailing_newlines(media->second->schema->description);
  }
  if (media) {
    const std::string& name = *media->first;
    // A media type with parameters, such as `application/json; charset=utf-8`, or one ending in
    // `ndjson` is kept exactly as written. The next line may record the same name as the ordinary
    // content type as well.
    if (name.ends_with("ndjson") || name.find(';') != std::string::npos) endpoint.verbatim_content_type = name;
    if (name != "*/*" && name != "application/json") endpoint.content_type = name;
  }
}

// The named type of a referenced body, unless the body is sent without it: an empty object beside parameters, or
// inline properties of a chained reference none of which is named `request`.
void set_body_type(const EndpointScope& scope, const openapi::RequestBody& request_body,
                   const std::optional<MediaEntry>& media, bool has_parameters, Endpoint& endpoint) {
  // If request_body_media finds nothing, only a URL-encoded form can still supply a named type;
  // multipart bodies get none here.
  const MediaTypeDecl* typed = media ? media->second : request_body.content.get("application/x-www-form-urlencoded");
  if (typed == nullptr || !typed->schema || !typed->schema->reference) return;
  const std::string& reference = *typed->schema->reference;
  const Schema* component = openapi::component_by_last_segment(&scope.document.components.schemas, reference);
  const bool empty_object = component != nullptr && ((component->properties.declared &&
                                                      component->properties.values.empty() && !component->all_of &&
                                                      !component->additional_properties &&
                                                      !openapi::array_beside_empty_properties(*component)) ||
                                                     (media && closed_empty_object(*component)));
  bool named_request = false;
  bool inline_properties = false;
  // Reads the body already lowered into the endpoint, so `endpoint.body` must be set before
  // set_request_body_fields is called.
  if (endpoint.body) {
    if (const auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) {
      inline_properties = !inline_body->properties.empty();
      for (const BodyProperty& property : inline_body->properties) {
        named_request = named_request || property.wire_name == "request";
      }
    }
  }
  const bool chained =
      media && *media->first == "application/json" && component != nullptr && component->reference.has_value();
  // For instance, a JSON body whose component is itself only a reference, and whose properties
  // were spread into `name` and `age`, gets no body type; had one of them been called `request`,
  // it would.
  const bool skip = (has_parameters && empty_object) || (inline_properties && !named_request && chained);
  if (!skip) endpoint.body_type = TypeRef::named(openapi::schema_ref_type_name(reference));
}

// Whether the body's schema (through its references) is one whose shape the lowering recovered, or an array that
// an empty `properties` beside it no longer hides.
void set_shape_recovered(const EndpointScope& scope, const std::optional<MediaEntry>& media, Endpoint& endpoint) {
  if (!endpoint.body) return;
  if (!media && std::holds_alternative<FormBody>(*endpoint.body) && scope.operation.request_body &&
      form_beside_schemaless_multipart(scope, scope.operation.request_body->content)) {
    endpoint.body_schema.shape_admitted = true;
  }
  if (!media || !media->second->schema) return;
  const Schema& chosen = *media->second->schema;
  // `resolved` goes to the end of the reference chain, whereas `component` below stays at the
  // first step, because union_at_end_of_aliases walks the aliases itself and needs their start.
  const Schema* resolved = chosen.reference ? component_of(scope, chosen) : &chosen;
  if (resolved != nullptr && resolved->reference) {
    resolved = &resolve_ref_chain(*resolved, &scope.document.components.schemas, scope.finished_definitions);
  }
  endpoint.body_schema.shape_recovered =
      resolved != nullptr && (untyped_items_only(*resolved) ||
                              (chosen.reference && !chosen.reference_nullable && closed_empty_object(*resolved)));
  const Schema* component = chosen.reference ? component_of(scope, chosen) : nullptr;
  // This assigns over the earlier value, so set_body_declaration, which adds the request body's
  // own mark with an or, has to run after this function.
  endpoint.body_schema.shape_admitted = component != nullptr && union_at_end_of_aliases(scope, *component);
  endpoint.body_schema.array_beside_empty_properties =
      resolved != nullptr && chosen.reference && openapi::array_beside_empty_properties(*resolved);
}

// The example of the JSON entry, taken when it has a named example that resolves.
void set_body_example(const EndpointScope& scope, const openapi::RequestBody& request_body, Endpoint& endpoint) {
  const auto& content = request_body.content;
  // An exact `application/json` entry is preferred; only without one is the first other JSON media
  // type used.
  const MediaTypeDecl* example_entry = content.get("application/json");
  if (example_entry == nullptr) {
    for (const auto& [key, entry] : content) {
      if (openapi::is_json_media_type(key)) {
        example_entry = &entry;
        break;
      }
    }
  }
  if (example_entry == nullptr) return;
  for (const auto& [name, named] : example_entry->examples) {
    const json::Value* resolved = resolve_example(scope.document, named);
    if (resolved == nullptr) continue;
    // A resolving named example is the condition, but the entry's single `example` is the value
    // taken when there is one. An entry with `example` alone therefore sets nothing.
    endpoint.body_example = example_entry->example ? *example_entry->example : *resolved;
    break;
  }
}

void set_body_schema_shape(const MediaTypeDecl* first, Endpoint& endpoint) {
  if (first == nullptr) return;
  const Schema& schema = *first->schema;
  if (schema.reference) {
    endpoint.body_schema.shape = BodySchemaShape::Reference;
  } else if ((schema.one_of || schema.any_of) && !schema.discriminator) {
    // A union with a title, or one with a discriminator, leaves the shape at its default.
    if (!not_blank(schema.title)) endpoint.body_schema.shape = BodySchemaShape::UntitledUnion;
  }
}

// Whether the JSON body's schema extends a base through allOf, and whether another component extends it in turn.
void set_body_inheritance(const EndpointScope& scope, const openapi::RequestBody& request_body, Endpoint& endpoint) {
  const MediaTypeDecl* json = request_body.content.get("application/json");
  if (json == nullptr || !json->schema) return;
  const Schema* counted = json->schema.get();
  if (counted->reference) {
    counted = openapi::component_by_last_segment(&scope.document.components.schemas, *counted->reference);
  } else if (counted->properties.values.empty()) {
    counted = nullptr;
  }
  if (counted == nullptr || !counted->all_of) return;
  bool extends = false;
  // An allOf made up of inline members only extends nothing; at least one member has to be a
  // reference.
  for (const Schema& member : *counted->all_of) extends = extends || member.reference.has_value();
  if (!extends) return;
  endpoint.body_schema.inheritance = BodyInheritance::ExtendsBase;
  if (!json->schema->reference) return;
  const std::string& reference = *json->schema->reference;
  for (const auto& [name, component] : scope.document.components.schemas) {
    if (!component.all_of) continue;
    for (const Schema& member : *component.all_of) {
      // References are compared as written, so a component counts as extending this one only if it
      // spells the reference the same way as the body does.
      if (member.reference && *member.reference == reference) {
        endpoint.body_schema.inheritance = BodyInheritance::ExtendsBaseAndIsExtended;
      }
    }
  }
}

// Whether a parameterless JSON body goes without a title: an undescribed inline union, or a single body whose
// component has none.
void set_body_untitled(const EndpointScope& scope, const openapi::RequestBody& request_body,
                       const std::optional<MediaEntry>& media, bool has_parameters, Endpoint& endpoint) {
  if (has_parameters || !media || *media->first != "application/json" || !media->second->schema) return;
  const Schema& b = *media->second->schema;
  // A description on the request body, or a title or description on the schema, is enough to keep
  // the union from counting as untitled.
  const bool untitled_union =
      !request_body.description && !b.reference && !b.title && !b.description && (b.one_of || b.any_of);
  bool single_untitled_ref = false;
  if (endpoint.body && std::holds_alternative<SingleBody>(*endpoint.body) && !b.description && b.reference) {
    const Schema* component = openapi::component_by_last_segment(&scope.document.components.schemas, *b.reference);
    single_untitled_ref = component != nullptr && !component->title;
  }
  endpoint.body_schema.untitled = untitled_union || single_untitled_ref;
}

void set_body_declaration(const openapi::Operation& operation, const openapi::RequestBody& request_body,
                          Endpoint& endpoint) {
  endpoint.body_schema.all_of_unwrapped = request_body.all_of_unwrapped;
  // The or keeps a true value that set_shape_recovered may have stored; a plain assignment would
  // lose it.
  endpoint.body_schema.shape_admitted = endpoint.body_schema.shape_admitted || request_body.shape_admitted;
  RequestBodyDeclaration& declaration = endpoint.body_declaration;
  declaration.required = declared_true(request_body);
  declaration.undescribed = !request_body.description;
  declaration.inlined_from_component = request_body.from_component;
  declaration.several_media_types = request_body.content.size() >= 2;
  // Only the literal range key `2XX` is looked for, so an operation that has a body name and
  // answers with `200` alone still gets true.
  declaration.named_without_2xx =
      operation.codegen_request_body_name.has_value() && !operation.responses.contains("2XX");
}

// What the component a body refers to says of itself, and whether other operations send it too.
void set_body_reference_flags(const EndpointScope& scope, const MediaTypeDecl* first, Endpoint& endpoint) {
  if (first == nullptr || !first->schema->reference) return;
  if (scope.body_reference_uses != nullptr) {
    const auto found = scope.body_reference_uses->find(*first->schema->reference);
    // One use is the operation's own, so sharing begins at two. Without a table of uses the flag
    // keeps its default.
    endpoint.body_ref.shared = found != scope.body_reference_uses->end() && found->second >= 2;
  }
  if (const Schema* c =
          openapi::component_by_last_segment(&scope.document.components.schemas, *first->schema->reference)) {
    set_component_flags(*c, endpoint);
  }
}

}  // namespace

// Chooses the way to send by media type, and the order settles bodies that offer several. An
// octet-stream entry wins over everything, forms are used only when request_body_media finds
// nothing, and a binary type goes before JSON, so a body offering both `image/png` and JSON may be
// sent as bytes. GET and HEAD never have a body; the method is compared in upper case.
std::optional<EndpointBody> lower_request_body(EndpointScope& scope, std::string_view method,
                                               bool declares_parameters) {
  if (method == "GET" || method == "HEAD" || !scope.operation.request_body) return std::nullopt;
  const openapi::RequestBody& request_body = *scope.operation.request_body;
  const auto& content = request_body.content;
  if (content.contains("application/octet-stream")) return RawBytesBody{"application/octet-stream"};
  const std::optional<MediaEntry> media = request_body_media(content);
  if (!media && (content.contains("multipart/related") || content.contains("multipart/form-data") ||
                 content.contains("application/x-www-form-urlencoded"))) {
    return form_rule(scope, request_body, declares_parameters);
  }
  if (auto binary = binary_rule(scope, request_body)) return binary;
  // Reached when no media type above fits; an empty binary entry such as `image/png: {}` is the
  // last chance for a body.
  if (!media) return undescribed_binary_rule(scope, request_body);
  return json_body(scope, request_body, *media->first, *media->second, declares_parameters);
}

// Each operation adds at most one use, for the first entry of its body that has a schema. The key
// is the full reference text, so two spellings of the same component are counted apart.
std::map<std::string, std::size_t> body_reference_uses(const openapi::OpenApi& document) {
  std::map<std::string, std::size_t> uses;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (const std::string* reference = chosen_reference(*operation)) ++uses[*reference];
    }
  }
  return uses;
}

// Fills in the endpoint's descriptive body fields and does not lower the body. The parameter lists
// and `endpoint.body` must be in place already, because `has_parameters`, the body type and the
// untitled flag are read from them. An operation without a request body leaves the endpoint
// untouched.
void set_request_body_fields(const EndpointScope& scope, Endpoint& endpoint) {
  const openapi::Operation& operation = scope.operation;
  if (!operation.request_body) return;
  const openapi::RequestBody& request_body = *operation.request_body;
  const std::optional<MediaEntry> media = request_body_media(request_body.content);
  const bool has_parameters =
      !endpoint.path_parameters.empty() || !endpoint.query_parameters.empty() || !endpoint.header_parameters.empty();
  // This is the first entry with a schema in document order, which need not be the entry `media`
  // points to; the shape and the component flags follow this one, while texts and type follow
  // `media`.
  const MediaTypeDecl* first = first_with_schema(request_body);

  set_body_texts(request_body, media, endpoint);
  set_body_type(scope, request_body, media, has_parameters, endpoint);
  set_shape_recovered(scope, media, endpoint);
  set_body_example(scope, request_body, endpoint);
  set_body_schema_shape(first, endpoint);
  set_body_inheritance(scope, request_body, endpoint);
  set_body_untitled(scope, request_body, media, has_parameters, endpoint);
  set_body_declaration(operation, request_body, endpoint);
  set_body_reference_flags(scope, first, endpoint);
}

}  // namespace tolvane::ir
