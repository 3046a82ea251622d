// The schema places of a document: the top-level schemas that the normalisation passes start their walks
// from, in one fixed visiting order. Webhooks, security schemes, component examples, media-type item
// schemas, streaming schemas, encodings and examples are never places.
#pragma once

#include <concepts>
#include <type_traits>

#include "base/result.h"
#include "openapi/model/open_api.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

// Each f(schema) below returns void, or a base::Status: the first failure stops the visit and is returned.
// The container types may be const or not; the schemas handed to f follow.

// Every place of the document, in order:
//  1. the component schemas (map order);
//  2. the component parameters (map order), each as for_each_parameter_schema;
//  3. the component responses, then 4. the component request bodies (map order), each through its content;
//  5. the path items of `paths` (map order), each as for_each_path_item_schema.
template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, OpenApi>
auto for_each_schema_place(Doc& document, F&& f);

// A path item's places: its path-level parameters (list order), then the operations in the order get, post,
// put, delete, patch, head; of each operation its parameters (list order), the content of its request body,
// then each response (map order) through its content.
template <class Item, class F>
  requires std::same_as<std::remove_const_t<Item>, PathItem>
auto for_each_path_item_schema(Item& item, F&& f);

// A parameter's places: its `schema`, then the `schema` of each media type of its `content` (the content is
// visited also when the parameter has no schema).
template <class Param, class F>
  requires std::same_as<std::remove_const_t<Param>, Parameter>
auto for_each_parameter_schema(Param& parameter, F&& f);

// The `schema` of every media type of a content map that has one, in map order.
template <class Content, class F>
auto for_each_content_schema(Content& content, F&& f);

// Every schema of the document: each place in order, and below it the pre-order walk of walk_schema_tree.
// f(schema, edge) returns void, Walk, or base::Result<Walk> (the first failure is returned).
template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, OpenApi>
auto walk_every_schema(Doc& document, F&& f);

// ---------------------------------------------------------------------------------------------------------
// Implementation: each visit takes g(schema) -> bool (true: go on) and returns false once g stopped it.

namespace places_detail {

template <class Content, class G>
bool content(Content& content, G& g) {
  for (auto& [media_type, declaration] : content) {
    if (declaration.schema && !g(*declaration.schema)) return false;
  }
  return true;
}

template <class Param, class G>
bool parameter(Param& parameter, G& g) {
  if (parameter.schema && !g(*parameter.schema)) return false;
  return content(parameter.content, g);
}

template <class Op, class G>
bool operation(Op& operation, G& g) {
  for (auto& parameter_entry : operation.parameters) {
    if (!parameter(parameter_entry, g)) return false;
  }
  if (operation.request_body && !content(operation.request_body->content, g)) return false;
  for (auto& [status, response] : operation.responses) {
    if (!content(response.content, g)) return false;
  }
  return true;
}

template <class Item, class G>
bool path_item(Item& item, G& g) {
  for (auto& parameter_entry : item.parameters) {
    if (!parameter(parameter_entry, g)) return false;
  }
  for (const OperationSlot& slot : kOperationSlots) {
    auto& held = item.*slot.operation;
    if (held && !operation(*held, g)) return false;
  }
  return true;
}

template <class Doc, class G>
bool document(Doc& document, G& g) {
  auto& components = document.components;
  for (auto& [name, schema] : components.schemas) {
    if (!g(schema)) return false;
  }
  for (auto& [name, parameter_entry] : components.parameters) {
    if (!parameter(parameter_entry, g)) return false;
  }
  for (auto& [name, response] : components.responses) {
    if (!content(response.content, g)) return false;
  }
  for (auto& [name, body] : components.request_bodies) {
    if (!content(body.content, g)) return false;
  }
  for (auto& [path, item] : document.paths) {
    if (!path_item(item, g)) return false;
  }
  return true;
}

// Runs visit(g) with g built from the caller's f, and returns what f's result type asks for.
template <class SchemaT, class F, class Visit>
auto run(F& f, Visit visit) {
  using R = std::invoke_result_t<F&, SchemaT&>;
  if constexpr (std::is_void_v<R>) {
    auto g = [&](SchemaT& schema) {
      f(schema);
      return true;
    };
    visit(g);
  } else {
    static_assert(std::is_same_v<R, base::Status>, "a schema-place visitor returns void or base::Status");
    base::Status status;
    auto g = [&](SchemaT& schema) {
      status = f(schema);
      return status.ok();
    };
    visit(g);
    return status;
  }
}

template <class Owner>
using SchemaOf = std::conditional_t<std::is_const_v<Owner>, const Schema, Schema>;

}  // namespace places_detail

template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, OpenApi>
auto for_each_schema_place(Doc& document, F&& f) {
  return places_detail::run<places_detail::SchemaOf<Doc>>(
      f, [&](auto& g) { return places_detail::document(document, g); });
}

template <class Item, class F>
  requires std::same_as<std::remove_const_t<Item>, PathItem>
auto for_each_path_item_schema(Item& item, F&& f) {
  return places_detail::run<places_detail::SchemaOf<Item>>(
      f, [&](auto& g) { return places_detail::path_item(item, g); });
}

template <class Param, class F>
  requires std::same_as<std::remove_const_t<Param>, Parameter>
auto for_each_parameter_schema(Param& parameter, F&& f) {
  return places_detail::run<places_detail::SchemaOf<Param>>(
      f, [&](auto& g) { return places_detail::parameter(parameter, g); });
}

template <class Content, class F>
auto for_each_content_schema(Content& content, F&& f) {
  return places_detail::run<places_detail::SchemaOf<Content>>(
      f, [&](auto& g) { return places_detail::content(content, g); });
}

template <class Doc, class F>
  requires std::same_as<std::remove_const_t<Doc>, OpenApi>
auto walk_every_schema(Doc& document, F&& f) {
  return for_each_schema_place(document, [&](places_detail::SchemaOf<Doc>& schema) {
    return walk_schema_tree(schema, f);
  });
}

}  // namespace tolvane::openapi
