// The schema places of a document with the names that warnings give them, the way refusals name places:
// "components/schemas/Pet", "paths//pets/get/requestBody/content/application/json/schema", and below a place
// "/properties/name", "/items", "/allOf/0" and so on (names as written, not as pointer tokens).
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

#include "openapi/model/open_api.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

// Calls f(schema, place) for each place of for_each_schema_place, in its order. `place` is a buffer that
// holds the place's name; f may lengthen it while it works but leaves it as it found it. The document may be
// const; the schemas handed to f follow.
template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, OpenApi>
void for_each_named_schema_place(Doc& document, F&& f);

// The same for the places of one path item of `paths`, whose key is `path_key`.
template <class F>
void for_each_named_path_item_schema(PathItem& item, const std::string& path_key, F&& f);

// Appends to `place` the name of the step along `edge` ("/properties/{name}", "/items", "/oneOf/{index}", ...).
void append_edge_name(std::string& place, const SchemaEdge& edge);

// ---------------------------------------------------------------------------------------------------------
// Implementation.

namespace place_names_detail {

// Lengthens `place` by `more` while it lives.
class PlaceGuard {
 public:
  PlaceGuard(std::string& place, const std::string& more) : place_(place), size_(place.size()) { place_ += more; }
  ~PlaceGuard() { place_.resize(size_); }
  PlaceGuard(const PlaceGuard&) = delete;
  PlaceGuard& operator=(const PlaceGuard&) = delete;

 private:
  std::string& place_;
  std::size_t size_;
};

template <class C, class F>
void content(C& content, std::string& place, F& f) {
  for (auto& [media_type, declaration] : content) {
    if (!declaration.schema) continue;
    const PlaceGuard guard(place, "/content/" + media_type + "/schema");
    f(*declaration.schema, place);
  }
}

template <class P, class F>
void parameter(P& parameter, std::string& place, F& f) {
  if (parameter.schema) {
    const PlaceGuard guard(place, "/schema");
    f(*parameter.schema, place);
  }
  content(parameter.content, place, f);
}

template <class L, class F>
void parameters(L& list, std::string& place, F& f) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PlaceGuard guard(place, "/parameters/" + std::to_string(i));
    parameter(list[i], place, f);
  }
}

template <class Op, class F>
void operation(Op& operation, std::string& place, F& f) {
  parameters(operation.parameters, place, f);
  if (operation.request_body) {
    const PlaceGuard guard(place, "/requestBody");
    content(operation.request_body->content, place, f);
  }
  for (auto& [status, response] : operation.responses) {
    const PlaceGuard guard(place, "/responses/" + status);
    content(response.content, place, f);
  }
}

template <class Item, class F>
void path_item(Item& item, const std::string& path_key, std::string& place, F& f) {
  {
    const PlaceGuard guard(place, "paths/" + path_key);
    parameters(item.parameters, place, f);
  }
  for (const OperationSlot& slot : kOperationSlots) {
    auto& held = item.*slot.operation;
    if (!held) continue;
    const PlaceGuard guard(place, operation_place(path_key, slot.method));
    operation(*held, place, f);
  }
}

}  // namespace place_names_detail

template <class F>
void for_each_named_path_item_schema(PathItem& item, const std::string& path_key, F&& f) {
  std::string place;
  place_names_detail::path_item(item, path_key, place, f);
}

template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, OpenApi>
void for_each_named_schema_place(Doc& document, F&& f) {
  namespace detail = place_names_detail;
  std::string place;
  auto& components = document.components;
  for (auto& [name, schema] : components.schemas) {
    const detail::PlaceGuard guard(place, "components/schemas/" + name);
    f(schema, place);
  }
  for (auto& [name, parameter] : components.parameters) {
    const detail::PlaceGuard guard(place, "components/parameters/" + name);
    detail::parameter(parameter, place, f);
  }
  for (auto& [name, response] : components.responses) {
    const detail::PlaceGuard guard(place, "components/responses/" + name);
    detail::content(response.content, place, f);
  }
  for (auto& [name, body] : components.request_bodies) {
    const detail::PlaceGuard guard(place, "components/requestBodies/" + name);
    detail::content(body.content, place, f);
  }
  for (auto& [path, item] : document.paths) detail::path_item(item, path, place, f);
}

}  // namespace tolvane::openapi
