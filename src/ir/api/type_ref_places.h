// Every type expression of the lowered API, each with the place it stands in, for the passes that look at (or
// change) all the types the SDK parses or sends: they visit the same places and can name where they found something.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

enum class TypeRefPlaceKind {
  Property,         // a field of a model, or a base or variant field of a discriminated union
  Alias,            // the target of an alias
  ErrorClassBody,   // the body type of an error class of the errors package
  RequestBody,      // the body type of an endpoint, or its single body
  BodyProperty,     // a property of an inline or form body
  PathParameter,
  QueryParameter,
  HeaderParameter,
  IdempotencyHeader,
  Response,
  StreamItem,
  PageItem,
  ErrorBody,        // the body of an error status of an endpoint, as its method parses it
};

struct TypeRefPlace {
  TypeRefPlaceKind kind = TypeRefPlaceKind::Property;
  std::string_view type_name;  // Property and Alias: the defining type; ErrorClassBody: the class
  std::string_view name;       // Property: the wire name; body properties and parameters: their name
  const Endpoint* endpoint = nullptr;  // every place of an endpoint
  std::uint16_t status_code = 0;       // ErrorClassBody and ErrorBody
};

// Calls `visit` on every top-level type expression, in this order: the definitions (the root types package, then
// the namespaced ones; a model's fields, an alias's target, a union's base fields then each variant's fields), the
// error classes, then each endpoint's request body, body properties, path, query, header and idempotency
// parameters, response, stream item, page item and error bodies. The mutable form lets `visit` change the types
// in place (not the places' names or the lists that hold them).
void for_each_type_ref(const LoweredApi& api, const std::function<void(const TypeRef&, const TypeRefPlace&)>& visit);
void for_each_type_ref(LoweredApi& api, const std::function<void(TypeRef&, const TypeRefPlace&)>& visit);

// The types that the SDK parses from payloads, in the order a message names the first that holds something:
// properties, then responses, stream items and error bodies of the endpoints, then aliases (an inline type
// becomes an alias of a formed name, so the others name the place better). Page items are held by a response
// property, and the error classes' bodies by the endpoints' error bodies.
std::vector<std::pair<const TypeRef*, TypeRefPlace>> parsed_places_in_naming_order(const LoweredApi& api);

// The place in words for a message, e.g. "the property 'id' of the type 'Pet'" or "the response of the operation
// GET /pets".
std::string describe_type_ref_place(const TypeRefPlace& place);

}  // namespace tolvane::ir
