// What the request-body lowering asks of a body.
#include "ir/api/request_body_helpers.h"

#include <algorithm>
#include <array>

#include "base/departure.h"
#include "ir/api/parameter_styles.h"
#include "ir/api/success_responses.h"
#include "ir/types/all_of_lowering.h"
#include "ir/types/body_properties.h"
#include "ir/types/docstrings.h"
#include "ir/types/inline_schema.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/name_lookup.h"
#include "ir/types/ref_chain_target.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "openapi/model/extension_pair.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

std::string_view trim(std::string_view text) { return platform::trim_white_space(text); }

// Follows one reference and no further: the component it returns may itself be a reference, which
// multipart_part_schema goes on to resolve. Without a component map, or when the name is not
// found, the schema comes back unchanged, so a caller can still receive one with `reference` set.
const Schema& resolved(const ComponentSchemas* component_schemas, const Schema& schema) {
  if (component_schemas == nullptr || !schema.reference) return schema;
  const Schema* component = openapi::component_by_last_segment(component_schemas, *schema.reference);
  return component != nullptr ? *component : schema;
}

// A `required` that is not a list of names gives an empty vector, so both property builders then
// treat each property as not required.
std::vector<std::string> required_names(const Schema& schema) {
  return schema.required.is_listed() ? schema.required.names() : std::vector<std::string>{};
}

// The override when present and not empty after trimming, else the key; parameter_snake_name of it.
std::string property_argument_name(const std::string& key, const Schema& property) {
  const auto& override_name = property.property_name.pick();
  // An override of blanks, such as "  ", falls through to the key, so a property does not end up
  // with an argument name made from nothing.
  if (override_name) {
    const std::string_view trimmed = trim(*override_name);
    if (!trimmed.empty()) return naming::parameter_snake_name(trimmed);
  }
  return naming::parameter_snake_name(key);
}

// A string of application/octet-stream that a contentEncoding (base64 and the like) makes text: a text field.
bool is_encoded_octet_stream(const Schema& schema) {
  // `format: binary` outweighs the encoding: a string with both stays a file. One that is binary
  // by its contentMediaType alone, say application/octet-stream with contentEncoding base64,
  // becomes text.
  return schema.content_encoding && !(schema.format && *schema.format == "binary") &&
         is_binary_or_octet_stream_string(schema);
}

// Looks at the property as written, without following references: first its one non-null anyOf
// variant, then itself, then its array items. With `encoded_is_text` false the contentEncoding is
// ignored; is_text_by_encoding compares the two answers to find the properties that the encoding
// alone turns into text.
bool is_file_property(const Schema& property, bool multipart, bool encoded_is_text) {
  const auto file_string = [&](const Schema& schema) {
    return is_binary_or_octet_stream_string(schema) && !(encoded_is_text && is_encoded_octet_stream(schema));
  };
  // An anyOf of a binary string and null is a file in a multipart body, but not in a urlencoded
  // form, where this branch is skipped.
  if (multipart && property.any_of) {
    const Schema* variant = sole_non_null_variant(property);
    if (variant != nullptr && file_string(*variant)) return true;
  }
  if (file_string(property)) return true;
  return openapi::first_non_null_type(property) == "array" && property.items && file_string(*property.items);
}

// Whether the property, or its array's items, is a string that only its contentEncoding keeps from being a file.
bool is_text_by_encoding(const Schema& property, bool multipart) {
  // For an application/octet-stream string with contentEncoding base64 the first call answers
  // false and the second true, so the result is true. With `format: binary` added, both calls
  // answer true and the result is false.
  return !is_file_property(property, multipart, true) && is_file_property(property, multipart, false);
}

// A string, or a schema without a type, whose contentMediaType names a binary media type and that no
// contentEncoding makes text: raw bytes, which a multipart body sends as a file part.
bool is_binary_media_string(const Schema& schema) {
  if (!schema.content_media_type || schema.content_encoding) return false;
  // The type is compared only when one is declared, which lets an untyped schema through; a type
  // list of "null" and "string" passes too, since its first non-null type is "string".
  if (schema.ty && openapi::first_non_null_type(schema) != "string") return false;
  return openapi::is_binary_media_type(*schema.content_media_type);
}

// The media type of a multipart part that is a file by its contentMediaType (its items' for an array of them).
const Schema* binary_media_part(const Schema& property) {
  // The result points into the argument, never to a copy: form_body_properties compares it with
  // the address of the property to choose between bytes and a list of bytes.
  if (is_binary_media_string(property)) return &property;
  if (openapi::first_non_null_type(property) == "array" && property.items && is_binary_media_string(*property.items)) {
    return &*property.items;
  }
  return nullptr;
}

const Schema& multipart_part_schema(OperationLoweringContext& context, const Schema& property) {
  const Schema* q = &resolved(context.component_schemas, property);
  // Static so that the empty list outlives the call, and so that the conditional below yields a
  // reference to an existing vector in either case.
  static const std::vector<TypeDefinition> kNoDefinitions;
  // A component that is itself a reference needs the whole chain followed; the checks on multipart
  // parts read the type and composition of the schema at its end.
  if (q->reference) {
    q = &resolve_ref_chain(*q, context.component_schemas,
                           context.earlier_definitions != nullptr ? *context.earlier_definitions : kNoDefinitions);
  }
  return *q;
}

// The array and its items are resolved separately, as either may be a reference. An array of
// strings passes; an array of objects does not, and stays one JSON part.
bool multipart_holds_scalar_items(OperationLoweringContext& context, const Schema& property) {
  const Schema& array = multipart_part_schema(context, property);
  if (openapi::first_non_null_type(array) != "array" || !array.items) return false;
  const Schema& item = multipart_part_schema(context, *array.items);
  // A composition rules the item out even when a scalar `type` stands beside it.
  if (item.one_of || item.any_of || item.all_of) return false;
  const auto word = openapi::first_non_null_type(item);
  return word == "string" || word == "integer" || word == "number" || word == "boolean";
}

// A union of one scalar (a string enum among them) and null: a text part, as the scalar alone is.
bool is_nullable_scalar(OperationLoweringContext& context, const Schema& property) {
  const Schema& q = multipart_part_schema(context, property);
  const auto& members = q.any_of ? q.any_of : q.one_of;
  // Exactly one of anyOf and oneOf may be present, with no allOf beside it; with several
  // compositions the single list examined below would not tell the whole shape.
  if (!members || q.all_of || (q.any_of && q.one_of)) return false;
  const Schema* sole = nullptr;
  for (const Schema& member : *members) {
    // Null members are passed over, and a second other member ends the search: string and null
    // gives true, string, integer and null gives false, and null alone leaves `sole` unset and
    // gives false.
    if (openapi::is_null_typed(member)) continue;
    if (sole != nullptr) return false;
    sole = &member;
  }
  if (sole == nullptr) return false;
  const Schema& scalar = multipart_part_schema(context, *sole);
  if (scalar.one_of || scalar.any_of || scalar.all_of) return false;
  const auto word = openapi::first_non_null_type(scalar);
  return word == "string" || word == "integer" || word == "number" || word == "boolean";
}

bool is_json_part(OperationLoweringContext& context, const Schema& property) {
  const Schema* q = &multipart_part_schema(context, property);
  // This test has to come first: a union with a sole primitive variant would otherwise count as
  // JSON through the composition check on the last line.
  if (sole_primitive_variant(*q) != nullptr) return false;
  // A schema that constrains nothing may hold an object or a list, so it is sent as JSON although
  // it names no type.
  if (constrains_nothing(*q)) return true;
  const auto word = openapi::first_non_null_type(*q);
  if (word == "object" || word == "array") return true;
  return q->one_of || q->any_of || q->all_of;
}

const json::Value* own_or_first_example(const Schema& schema) {
  // `example` takes precedence over `examples`. The pointer is into the schema and stays valid
  // only as long as the schema does.
  if (schema.example) return schema.example.get();
  if (!schema.examples.empty()) return &schema.examples.front();
  return nullptr;
}

bool is_int64(const Schema& schema) { return schema.format && *schema.format == "int64"; }

// The example of the first allOf member without a reference that gives one (its items' in brackets).
std::optional<ExampleLiteral> all_of_member_example(const Schema& property, const PythonLiteralWriter& literal) {
  if (!property.all_of) return std::nullopt;
  for (const Schema& member : *property.all_of) {
    if (member.reference) continue;
    if (const json::Value* value = own_or_first_example(member)) {
      // A value the writer cannot render does not end the search: the member's items are tried
      // next, and then the following members.
      if (auto text = literal(*value, is_int64(member))) return text;
    }
    if (member.items) {
      if (const json::Value* value = own_or_first_example(*member.items)) {
        if (auto example = literal(*value, is_int64(*member.items))) return in_list(std::move(example));
      }
    }
  }
  return std::nullopt;
}

std::optional<ExampleLiteral> component_example(const OperationLoweringContext& context,
                                             const std::optional<std::string>& reference) {
  // The last resort of both property builders, after the property's own example. It takes one step
  // to the component, and gives nothing when the reference is absent or unknown.
  if (!reference || context.component_schemas == nullptr) return std::nullopt;
  const Schema* component = openapi::component_by_last_segment(context.component_schemas, *reference);
  return component != nullptr ? example_literal_unless_map(*component) : std::nullopt;
}

// A `deprecated` beside a reference or an allOf is not counted.
bool is_deprecated(const Schema& property) { return property.deprecated && !property.reference && !property.all_of; }

}  // namespace

std::optional<MediaEntry> request_body_media(const Content& content) {
  for (const std::string_view wanted : {std::string_view("application/json"), std::string_view("*/*")}) {
    for (const auto& [key, entry] : content) {
      if (key == wanted) return MediaEntry{&key, &entry};
    }
  }
  for (const auto& [key, entry] : content) {
    // Reached when neither exact key exists; among the remaining JSON media types the first in
    // content order wins.
    if (openapi::is_json_media_type(key)) return MediaEntry{&key, &entry};
  }
  return std::nullopt;
}

bool is_request_body_media_read(std::string_view key) {
  static constexpr std::string_view kRead[] = {"application/json", "application/octet-stream", "multipart/form-data",
                                              "multipart/related", "application/x-www-form-urlencoded"};
  // The listed keys are matched exactly, so "multipart/form-data; boundary=x" does not match its
  // entry; other spellings of JSON types are left to is_json_media_type.
  return std::ranges::find(kRead, key) != std::end(kRead) || openapi::is_json_media_type(key);
}

bool is_binary_body_media(const openapi::OpenApi& document, std::string_view key, const openapi::MediaTypeDecl& entry,
                          const base::DepartureOptions& departures) {
  // Parameters are cut off before comparing: "application/pdf; version=1" becomes
  // "application/pdf". Without a semicolon `find` gives npos and the whole key is kept. The trim
  // removes a blank left before the semicolon.
  const std::string_view essence = trim(key.substr(0, key.find(';')));
  const std::size_t slash = essence.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view type = essence.substr(0, slash);
  const std::string_view subtype = essence.substr(slash + 1);
  static constexpr std::array<std::string_view, 9> kBinaryApplications = {
      "br", "pdf", "zip", "tar", "gzip", "x-tar", "x-gzip", "octet-stream", "x-zip-compressed"};
  bool family = type == "font" || type == "image" || type == "audio" || type == "video";
  // A wildcard over any type or over application admits bytes of every kind: a binary string there is a file,
  // which a JSON string would carry base64-encoded, and which the server then stores as such.
  if (departs(departures, base::Departure::kWildcardBinaryBody)) {
    family = family || (type == "*" && subtype == "*") || (type == "application" && subtype == "*");
  }
  if (type == "application") {
    for (const std::string_view binary : kBinaryApplications) family = family || subtype == binary;
  }
  // The media type alone is not enough: an image entry without a schema, or with an object schema,
  // is not a binary body.
  return family && entry.schema && is_binary_string_ref(document, *entry.schema);
}

bool is_binary_string_ref(const openapi::OpenApi& document, const Schema& schema) {
  // A reference is followed one step; one that names no component is judged as it stands.
  const Schema& target = resolved(&document.components.schemas, schema);
  return is_binary_format_string(target);
}

bool is_binary_or_octet_stream_string(const Schema& schema) {
  if (openapi::first_non_null_type(schema) != "string") return false;
  // Either mark suffices on a string. The media type is compared as a whole, so one with
  // parameters after it does not match.
  return (schema.format && *schema.format == "binary") ||
         (schema.content_media_type && *schema.content_media_type == "application/octet-stream");
}

namespace {

// Whether a form property's encoding names the deepObject style (a style that is not that text is left alone).
bool asks_deep_object(const openapi::Encoding* encoding) {
  // The check for text guards `as_text`, since a style in the document may hold something other
  // than text.
  return encoding != nullptr && encoding->style && encoding->style->is_text() &&
         encoding->style->as_text() == "deepObject";
}

const Alias* alias_named(const std::vector<TypeDefinition>* definitions, const std::string& name) {
  if (definitions == nullptr) return nullptr;
  for (const TypeDefinition& definition : *definitions) {
    // The first definition of that name decides: when it is not an alias the result is null, and
    // later definitions are not searched.
    if (type_name_of(definition) == name) return std::get_if<Alias>(&definition);
  }
  return nullptr;
}

// Whether a value of the type may be a list, a mapping or anything at all, whose fields the deepObject style
// spreads; an alias is followed (a few steps: aliases of aliases are rare, and a cycle must end).
bool may_hold_container(const OperationLoweringContext& context, const TypeRef& type, int depth = 0) {
  const TypeRef* bare = &type;
  // One Optional layer is removed first, so that an optional list is judged as a list.
  if (const auto* optional = type.get_if<OptionalType>()) bare = &*optional->inner;
  // At depth 8 a name is no longer followed and falls to the last line, which answers false for
  // it; this ends a cycle of aliases. An alias of a list of strings takes one step and answers
  // true.
  if (const auto* named = bare->get_if<NamedType>(); named != nullptr && depth < 8) {
    const Alias* alias = alias_named(&context.definitions, named->name);
    if (alias == nullptr) alias = alias_named(context.earlier_definitions, named->name);
    // A name that is no alias, such as a model's, gives false here; the caller asks for
    // `is_complex` beside this function.
    return alias != nullptr && may_hold_container(context, alias->target, depth + 1);
  }
  return bare->is_list_or_set() || bare->is<DictType>() || bare->is<UnionType>() ||
         bare->is_primitive(PrimitiveKind::Any);
}

}  // namespace

// Builds one record per property, in schema order. The steps depend on each other: whether it is a
// file is settled before whether it is a JSON part, the type before the deepObject test, and the
// wire style before the wire keys. The `literal` writer serves only examples found in allOf
// members.
std::vector<BodyProperty> form_body_properties(OperationLoweringContext& context, std::string_view prefix,
                                               const Schema& schema,
                                               const decltype(openapi::MediaTypeDecl::encoding)& encoding,
                                               bool multipart, const PythonLiteralWriter& literal) {
  const std::vector<std::string> required_list = required_names(schema);
  const NameLookup required(required_list);
  std::vector<BodyProperty> properties;
  std::vector<std::vector<std::string>> keys;  // what each property may send, so that a key sent twice is marked
  std::uint64_t position = 0;
  for (const auto& [key, property] : schema.properties.values) {
    BodyProperty record;
    record.is_required = required.contains(key);
    const bool encoded_is_text = departs(context.departures, base::Departure::kBinaryMediaTypeFilePart);
    record.is_file = is_file_property(property, multipart, encoded_is_text);
    record.text_by_encoding = encoded_is_text && is_text_by_encoding(property, multipart);
    // Asked only of multipart properties that the plain file rule has not taken, so that rule
    // keeps priority over a contentMediaType such as image/png.
    const Schema* media_part = multipart && !record.is_file &&
                                       departs(context.departures, base::Departure::kBinaryMediaTypeFilePart)
                                   ? binary_media_part(property)
                                   : nullptr;
    // Merged into `is_file` before the tests below, which then handle both kinds of file alike;
    // `file_by_media_type` keeps the distinction.
    record.is_file = record.is_file || media_part != nullptr;
    record.file_by_media_type = media_part != nullptr;
    record.is_json_part = multipart && !record.is_file && is_json_part(context, property);
    if (media_part != nullptr) {
      // Bytes, as a part of application/octet-stream is; the part carries its declared media type.
      record.type_ref = media_part == &property ? TypeRef::primitive(PrimitiveKind::Bytes)
                                                : TypeRef::list(TypeRef::primitive(PrimitiveKind::Bytes));
      record.content_type = std::string(trim(*media_part->content_media_type));
    } else if (constrains_nothing(property) && !property.malformed) {
      // No schema is lowered here and `is_complex` keeps its default, which is why the deepObject
      // test below also consults may_hold_container, where Any counts.
      record.type_ref = TypeRef::primitive(PrimitiveKind::Any);
    } else if (record.is_file) {
      const bool octet_stream =
          property.content_media_type && *property.content_media_type == "application/octet-stream";
      const bool items_octet_stream = property.items && property.items->content_media_type &&
                                      *property.items->content_media_type == "application/octet-stream";
      // Files marked by application/octet-stream are given bytes directly, or a list of bytes when
      // the mark is on the items; the rest, such as those with `format: binary`, go through the
      // general lowering.
      if (octet_stream) {
        record.type_ref = TypeRef::primitive(PrimitiveKind::Bytes);
      } else if (items_octet_stream) {
        record.type_ref = TypeRef::list(TypeRef::primitive(PrimitiveKind::Bytes));
      } else {
        record.type_ref = lower_schema_type(property);
      }
    } else {
      record.type_ref = lower_all_of_member(context, prefix, key, property);
      record.is_complex = is_complex_type(context, record.type_ref);
    }
    record.wire_name = key;
    record.python_name = property_argument_name(key, property);
    // Kept for two uses: its description is the fallback when the property has none, and its
    // reference leads to the component example further down.
    const auto described = all_of_ref_with_description(property);
    if (property.description) {
      record.description = docstring_text(property.description);
    } else if (described && described->description) {
      record.description = docstring_text(described->description);
    } else if (record.is_file && multipart && property.items && property.items->description) {
      record.description = docstring_text(property.items->description);
    }
    if (multipart) {
      // An explicit content type is taken first, so an array of strings declared as
      // application/json remains one JSON part, while the same array without a declaration has its
      // JSON mark removed in the other branch.
      if (const openapi::Encoding* part = encoding.get(key); part != nullptr && part->content_type) {
        // Replaces a content type taken from the contentMediaType above: the encoding has the last
        // word. It is stored before the JSON check, which reads it from the record.
        record.content_type = *part->content_type;
        // A scalar that admits null, given a type that is not JSON, is its text; None sends no part.
        if (record.is_json_part && !declares_json_content_type(record) &&
            departs(context.departures, base::Departure::kMultipartFieldPartsByType) &&
            is_nullable_scalar(context, property)) {
          // For example, an anyOf of string and null that is still marked as JSON, declared as
          // text/plain, is turned into a text part here.
          record.is_json_part = false;
          record.nullable_scalar_text = true;
        }
      } else if (record.is_json_part && multipart_holds_scalar_items(context, property)) {
        // Each item is a text part of the property's name (see sends_item_parts).
        record.is_json_part = false;
      }
    } else if (!record.is_file && departs(context.departures, base::Departure::kDeepObjectFormFields) &&
               asks_deep_object(encoding.get(key))) {
      // A property that asks for deepObject but holds a plain scalar gets false, and as this
      // branch is taken it gets no declared wire style either.
      record.is_deep_object = record.is_complex || may_hold_container(context, record.type_ref);
    } else if (!record.is_file && departs(context.departures, base::Departure::kDeclaredStylesSent)) {
      record.wire_style = form_wire_style(context.component_schemas, property, encoding.get(key));
    }
    record.example = example_literal(property);
    // Examples are tried from nearest to farthest: the property's own, then an allOf member's,
    // then that of the component it refers to.
    if (!record.example) record.example = all_of_member_example(property, literal);
    if (!record.example) {
      record.example =
          component_example(context, property.reference ? property.reference
                                     : described    ? std::optional<std::string>(described->reference)
                                                    : std::nullopt);
    }
    // The three order keys start equal, 0 for the first property and 1 for the second, so document
    // order holds unless one of them is changed.
    record.order_a = record.order_b = record.order_c = position++;
    // A required property that admits null counts as optional too: `is_required` and `is_optional`
    // are then both true.
    record.is_optional = !record.is_required || openapi::schema_is_nullable(property);
    record.is_nullable_read_only = openapi::schema_is_nullable(property);
    record.is_closed_empty_object = is_closed_empty_object(property);
    record.is_deprecated = is_deprecated(property);
    // Reads the wire style set above, and must be pushed in the same iteration as the record: the
    // collision pass below pairs the two vectors by index.
    keys.push_back(wire_keys(context.component_schemas, key, &property, record.wire_style));
    properties.push_back(std::move(record));
  }
  if (departs(context.departures, base::Departure::kCollidingFieldKeysSent)) {
    // Needs the keys of all properties, since a clash may be with a later one; hence a second pass
    // after the loop.
    const std::vector<bool> shared = shared_wire_keys(keys);
    for (std::size_t k = 0; k < properties.size(); ++k) properties[k].shares_wire_key = shared[k];
  }
  return properties;
}

// The JSON counterpart of form_body_properties: names, order, types and examples are built in a
// similar way, but there are no files, parts, wire styles or key collisions, because the
// properties are members of one object.
std::vector<BodyProperty> json_body_properties(const Schema& schema, OperationLoweringContext& context,
                                               std::string_view prefix) {
  const std::vector<std::string> required_list = required_names(schema);
  const NameLookup required(required_list);
  std::vector<BodyProperty> properties;
  std::uint64_t position = 0;
  for (const auto& [key, property] : schema.properties.values) {
    BodyProperty record;
    record.wire_name = key;
    record.python_name = property_argument_name(key, property);
    record.is_required = required.contains(key);
    record.order_a = record.order_b = record.order_c = position++;
    record.type_ref = lower_all_of_member(context, prefix, key, property);
    record.is_complex = is_complex_type(context, record.type_ref);
    if (property.description) {
      record.description = trim_trailing_newlines(property.description);
    } else if (context.component_schemas != nullptr) {
      // Without a description of its own, a property takes that of the string enum its allOf
      // refers to; other references lend none here.
      if (auto found = all_of_string_enum_ref(property, *context.component_schemas)) {
        record.description = trim_trailing_newlines(found->first->description);
      }
    }
    record.collision_prefix = naming::snake_identifier(prefix);
    record.example = example_literal(property);
    if (!record.example) record.example = component_example(context, property.reference);
    record.is_optional = !record.is_required || openapi::schema_is_nullable(property);
    // Stricter than `is_optional` above: a property that is a reference must also have
    // `reference_nullable` set. The form builder makes no such distinction.
    record.is_nullable_read_only =
        openapi::schema_is_nullable(property) && (!property.reference || property.reference_nullable);
    record.from_inline_body = true;
    record.is_closed_empty_object = is_closed_empty_object(property);
    record.is_deprecated = is_deprecated(property);
    properties.push_back(std::move(record));
  }
  return properties;
}

bool body_shares_response_ref(const openapi::Operation& operation) {
  if (!operation.request_body) return false;
  const openapi::MediaTypeDecl* json = operation.request_body->content.get("application/json");
  // Two inline schemas do not count as shared, however alike they are: both sides must be
  // references.
  if (json == nullptr || !json->schema || !json->schema->reference) return false;
  const Schema* response = success_response_schema(operation);
  // The reference texts are compared, not the components, so two names for equal schemas give
  // false.
  return response != nullptr && response->reference && *response->reference == *json->schema->reference;
}

}  // namespace tolvane::ir
