/*
 * Walks the lowered API and hands each top-level type expression to a callback, with a description
 * of where it stands. The const and the mutable walk share one template, so they cannot differ in
 * places or order. The list of parsed places is that walk filtered and then sorted by a rank per
 * kind, and the wording function turns a place into a phrase for messages. A place owns nothing:
 * its names are views and its endpoint a pointer into the API, so it is usable only while the
 * API's lists and strings stay put.
 */
#include "ir/api/type_ref_places.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "base/text_display.h"
#include "ir/api/endpoint.h"

namespace tolvane::ir {
namespace {

// Leaves `endpoint` null and `status_code` 0; walk fills them in for the kinds that have them.
TypeRefPlace of_type(TypeRefPlaceKind kind, std::string_view type_name, std::string_view name = {}) {
  TypeRefPlace place;
  place.kind = kind;
  place.type_name = type_name;
  place.name = name;
  return place;
}

// One walk for both forms: `Api` is LoweredApi or const LoweredApi, and every reference taken from it keeps that
// constness.
template <typename Api, typename Visit>
void walk(Api& api, const Visit& visit) {
  const auto fields = [&](auto& list, std::string_view type_name) {
    for (auto& field : list) {
      visit(field.type_ref, of_type(TypeRefPlaceKind::Property, type_name, field.wire_name));
    }
  };
  // A definition holds one alternative, so at most one of these branches runs; an enum matches
  // none and is passed over.
  const auto definition = [&](auto& each) {
    if (auto* model = std::get_if<Model>(&each)) fields(model->fields, model->type_name);
    if (auto* alias = std::get_if<Alias>(&each)) {
      visit(alias->target, of_type(TypeRefPlaceKind::Alias, alias->type_name));
    }
    if (auto* union_type = std::get_if<DiscriminatedUnion>(&each)) {
      fields(union_type->base_fields, union_type->type_name);
      // A variant's fields are reported under the union's type name, as its base fields are.
      for (auto& variant : union_type->variants) fields(variant.fields, union_type->type_name);
    }
  };
  for (auto& each : api.type_definitions) definition(each);
  for (auto& type : api.namespaced_types) definition(type.definition);
  for (auto& error : api.errors) {
    TypeRefPlace place = of_type(TypeRefPlaceKind::ErrorClassBody, error.class_name);
    place.status_code = error.status_code;
    visit(error.body_type, place);
  }
  for (auto& endpoint : api.endpoints) {
    const auto at = [&](TypeRefPlaceKind kind, std::string_view name = {}) {
      TypeRefPlace place = of_type(kind, {}, name);
      place.endpoint = &endpoint;
      return place;
    };
    // An endpoint with both `body_type` and a single body yields two RequestBody places, so a
    // visitor must not count on one per endpoint.
    if (endpoint.body_type) visit(*endpoint.body_type, at(TypeRefPlaceKind::RequestBody));
    if (endpoint.body) {
      std::visit(
          [&](auto& body) {
            using Body = std::remove_const_t<std::remove_reference_t<decltype(body)>>;
            // Constness was stripped from `Body` because the const walk passes a const SingleBody,
            // which would otherwise match no branch; a body alternative not named here adds no
            // place.
            if constexpr (std::is_same_v<Body, SingleBody>) {
              visit(body.type_ref, at(TypeRefPlaceKind::RequestBody));
            } else if constexpr (std::is_same_v<Body, InlineBody> || std::is_same_v<Body, FormBody>) {
              for (auto& property : body.properties) {
                visit(property.type_ref, at(TypeRefPlaceKind::BodyProperty, property.wire_name));
              }
            }
          },
          *endpoint.body);
    }
    for (auto& parameter : endpoint.path_parameters) {
      visit(parameter.type_ref, at(TypeRefPlaceKind::PathParameter, parameter.name));
    }
    for (auto& parameter : endpoint.query_parameters) {
      visit(parameter.type_ref, at(TypeRefPlaceKind::QueryParameter, parameter.name));
    }
    for (auto& parameter : endpoint.header_parameters) {
      visit(parameter.type_ref, at(TypeRefPlaceKind::HeaderParameter, parameter.name));
    }
    for (auto& parameter : endpoint.idempotency_headers) {
      visit(parameter.type_ref, at(TypeRefPlaceKind::IdempotencyHeader, parameter.name));
    }
    if (endpoint.response_type) visit(*endpoint.response_type, at(TypeRefPlaceKind::Response));
    if (endpoint.stream_item_type) visit(*endpoint.stream_item_type, at(TypeRefPlaceKind::StreamItem));
    if (endpoint.pagination) visit(endpoint.pagination->item_type, at(TypeRefPlaceKind::PageItem));
    for (auto& error : endpoint.errors) {
      TypeRefPlace place = at(TypeRefPlaceKind::ErrorBody);
      place.status_code = error.status_code;
      visit(error.body_type, place);
    }
  }
}

// The kinds without a rank are left out of parsed_places_in_naming_order; a lower rank comes
// earlier there.
std::optional<int> naming_rank(TypeRefPlaceKind kind) {
  switch (kind) {
    case TypeRefPlaceKind::Property:
      return 0;
    case TypeRefPlaceKind::Response:
    case TypeRefPlaceKind::StreamItem:
    case TypeRefPlaceKind::ErrorBody:
      return 1;
    case TypeRefPlaceKind::Alias:
      return 2;
    default:
      return std::nullopt;
  }
}

std::string operation(const TypeRefPlace& place) {
  // `endpoint` must be set, so only the kinds that walk makes through `at` may get here.
  return "the operation " + std::string(place.endpoint->request_method) + " " + place.endpoint->path;
}

}  // namespace

void for_each_type_ref(const LoweredApi& api, const std::function<void(const TypeRef&, const TypeRefPlace&)>& visit) {
  walk(api, visit);
}

void for_each_type_ref(LoweredApi& api, const std::function<void(TypeRef&, const TypeRefPlace&)>& visit) {
  walk(api, visit);
}

std::vector<std::pair<const TypeRef*, TypeRefPlace>> parsed_places_in_naming_order(const LoweredApi& api) {
  std::vector<std::pair<const TypeRef*, TypeRefPlace>> places;
  for_each_type_ref(api, [&](const TypeRef& type, const TypeRefPlace& place) {
    if (naming_rank(place.kind)) places.emplace_back(&type, place);
  });
  // The filter above makes the dereference valid. Stability keeps the walk's order within a rank:
  // alias A, properties p and q, then response r come out as p, q, r, A.
  std::ranges::stable_sort(places, {}, [](const auto& entry) { return *naming_rank(entry.second.kind); });
  return places;
}

std::string describe_type_ref_place(const TypeRefPlace& place) {
  switch (place.kind) {
    case TypeRefPlaceKind::Property:
      return "the property " + base::quoted_form(place.name) + " of the type " + base::quoted_form(place.type_name);
    case TypeRefPlaceKind::Alias:
      return "the type " + base::quoted_form(place.type_name);
    case TypeRefPlaceKind::ErrorClassBody:
      return "the body of the error " + base::quoted_form(place.type_name);
    case TypeRefPlaceKind::RequestBody:
      return "the request body of " + operation(place);
    case TypeRefPlaceKind::BodyProperty:
      return "the body property " + base::quoted_form(place.name) + " of " + operation(place);
    case TypeRefPlaceKind::PathParameter:
      return "the path parameter " + base::quoted_form(place.name) + " of " + operation(place);
    case TypeRefPlaceKind::QueryParameter:
      return "the query parameter " + base::quoted_form(place.name) + " of " + operation(place);
    case TypeRefPlaceKind::HeaderParameter:
    case TypeRefPlaceKind::IdempotencyHeader:
      return "the header " + base::quoted_form(place.name) + " of " + operation(place);
    case TypeRefPlaceKind::Response:
    case TypeRefPlaceKind::StreamItem:
      return "the response of " + operation(place);
    case TypeRefPlaceKind::PageItem:
      return "the page items of " + operation(place);
    case TypeRefPlaceKind::ErrorBody:
      // With status 404 on GET /pets this gives "the 404 error body of the operation GET /pets".
      return "the " + std::to_string(place.status_code) + " error body of " + operation(place);
  }
  // Every enumerator returns above; this serves a value outside them.
  return "a type";
}

}  // namespace tolvane::ir
