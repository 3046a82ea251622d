#include "ir/api/other_success_bodies.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "ir/api/endpoint_responses.h"
#include "ir/api/responses.h"
#include "ir/types/schema_type.h"
#include "naming/status_codes.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/ref_chain_nullness.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// A status read from a key of plain digits (an optional "+" first) between 200 and 299.
std::optional<std::uint16_t> plain_success_status(std::string_view key) {
  const std::string_view digits = key.starts_with('+') ? key.substr(1) : key;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::optional<std::uint16_t> status = naming::parse_status_code(key);
  if (!status || *status < 200 || *status > 299) return std::nullopt;
  return status;
}

// The JSON media type a body is read by: application/json, else the first JSON one.
template <class ResponseT>
auto* json_media_of(ResponseT* response) {
  using Media = std::conditional_t<std::is_const_v<ResponseT>, const openapi::MediaTypeDecl, openapi::MediaTypeDecl>;
  Media* picked = nullptr;
  if (response == nullptr) return picked;
  picked = response->content.get("application/json");
  if (picked == nullptr) {
    for (auto& [key, entry] : response->content) {
      if (openapi::is_json_media_type(key)) {
        picked = &entry;
        break;
      }
    }
  }
  return picked != nullptr && picked->schema ? picked : nullptr;
}

const Schema* json_schema_of(const openapi::Response& response) {
  const openapi::MediaTypeDecl* picked = json_media_of(&response);
  return picked != nullptr ? picked->schema.get() : nullptr;
}

// A schema whose type needs no definition of its own: a reference to a component there is, a plain scalar, or an
// array of either.
bool typed_without_definition(const Schema& schema, const openapi::SchemaEntries& components, int depth = 0) {
  if (schema.reference) return openapi::referenced_component(schema, components) != nullptr;
  if (schema.one_of || schema.any_of || schema.all_of || schema.enum_values || schema.const_value ||
      openapi::schema_is_object_model(schema)) {
    return false;
  }
  const std::optional<std::string_view> word = openapi::first_non_null_type(schema);
  if (!word) return false;
  if (*word == "array") return depth == 0 && schema.items && typed_without_definition(*schema.items, components, 1);
  return openapi::is_primitive_type_word(*word);
}

// The type of a body that needs a definition of its own (an inline object, a composition, an enum), lowered as the
// success response's body would be, its types named after the operation's stem and the status; none when the
// lowering reads it as anything but one JSON body.
std::optional<TypeRef> lower_defined_body(EndpointScope& scope, std::string_view stem, const std::string& key,
                                          const openapi::Response& response,
                                          const openapi::SchemaEntries& components) {
  openapi::Operation alone;
  alone.responses.insert_or_assign(key, response);
  // A body that is one inline schema or null (`anyOf: [{type: object, ...}, {type: 'null'}]`) is read as that
  // schema's own type made optional: read whole, such a union is any value, and the status would be read as the
  // success response's type.
  bool null_beside = false;
  if (openapi::MediaTypeDecl* json = json_media_of(alone.responses.get(key))) {
    const Schema* member = openapi::sole_non_null_variant(*json->schema);
    if (member != nullptr && !member->reference && !typed_without_definition(*member, components)) {
      Schema alone_member = *member;
      json->schema = std::move(alone_member);
      null_beside = true;
    }
  }
  EndpointScope alone_scope{scope.document, alone, scope.request_name, scope.context, scope.finished_definitions,
                            scope.literal, scope.synthetic_examples, scope.body_reference_uses};
  Endpoint lowered;
  lower_response(alone_scope, std::string(stem) + key, lowered);
  if (lowered.response_kind.streaming || !lowered.response_type) return std::nullopt;
  if (null_beside) return make_optional(std::move(*lowered.response_type));
  return lowered.response_type;
}

TypeRef without_optional(const TypeRef& type) {
  if (const auto* optional = type.get_if<OptionalType>()) return *optional->inner;
  return type;
}

}  // namespace

void lower_other_success_bodies(EndpointScope& scope, std::string_view stem, Endpoint& endpoint) {
  const ResponseKind& kind = endpoint.response_kind;
  if (!endpoint.response_type || kind.streaming || kind.file || kind.reads_text() || endpoint.pagination ||
      endpoint.request_method == "HEAD") {
    return;
  }
  const TypeRef& first = *endpoint.response_type;
  // A success whose data may be left unread is kept as it is, unless only for a bodiless 2xx beside it.
  if (kind.discarded && !first.is<OptionalType>()) return;
  const TypeRef first_core = without_optional(first);
  if (first_core.is_primitive(PrimitiveKind::Any)) return;
  const auto* success = success_response_by_key(scope.operation);
  if (success == nullptr) return;
  const openapi::SchemaEntries& components = scope.document.components.schemas;
  std::vector<TypeRef> members{first_core};
  const Schema* first_schema = json_schema_of(success->second);
  std::vector<StatusBody> others;
  // Another status whose body may be null makes the method's data optional even where the types agree.
  bool other_admits_null = false;
  for (const auto& [key, response] : scope.operation.responses) {
    if (key == success->first || response.reference) continue;
    const std::optional<std::uint16_t> status = plain_success_status(key);
    if (!status) continue;
    const Schema* schema = json_schema_of(response);
    if (schema == nullptr || openapi::constrains_nothing(*schema) || schema->unresolved_reference) continue;
    TypeRef type = TypeRef::primitive(PrimitiveKind::Any);
    if (typed_without_definition(*schema, components)) {
      type = lower_schema_type(*schema);
      if (std::find(members.begin(), members.end(), type) == members.end()) members.push_back(type);
      if (openapi::schema_or_ref_chain_nullable(*schema, components, nullable_chains(scope.context))) {
        type = make_optional(std::move(type));
      }
    } else {
      // A reference to no component is read by the success response's type, as before, and so is a body written
      // as the success response's own.
      if (schema->reference || (first_schema != nullptr && *schema == *first_schema)) continue;
      std::optional<TypeRef> defined = lower_defined_body(scope, stem, key, response, components);
      if (!defined || without_optional(*defined).is_primitive(PrimitiveKind::Any)) continue;
      type = std::move(*defined);
      // An inline union's members join the others, so that the method's union is not nested.
      const TypeRef core = without_optional(type);
      const auto* group = core.get_if<UnionType>();
      for (const TypeRef& member : group != nullptr ? group->members : std::vector<TypeRef>{core}) {
        if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
      }
    }
    other_admits_null = other_admits_null || type.is<OptionalType>();
    others.push_back(StatusBody{*status, std::move(type)});
  }
  const bool newly_optional = other_admits_null && !first.is<OptionalType>();
  if (members.size() == 1 && !newly_optional) return;
  // A status read as the success response's own type needs no branch unless its body may be null.
  if (members.size() == 1) {
    std::erase_if(others, [](const StatusBody& other) { return !other.type.is<OptionalType>(); });
  }
  endpoint.first_success_type = first;
  endpoint.other_success_bodies = std::move(others);
  TypeRef widened = members.size() == 1 ? std::move(members.front()) : TypeRef::union_of(std::move(members));
  endpoint.response_type =
      first.is<OptionalType>() || newly_optional ? make_optional(std::move(widened)) : std::move(widened);
}

}  // namespace tolvane::ir
