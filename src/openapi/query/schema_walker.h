// The one walk over a schema's subschemas: the direct children of a schema, tagged with the edge that leads
// to each, and the pre-order walk of a whole schema tree built on it. Every normalisation pass that visits
// subschemas goes through here, so the set and order of walked subschemas cannot drift between passes.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/result.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

// How a subschema hangs from its parent. `Root` is the edge of the schema a walk starts from.
enum class SchemaEdgeKind : std::uint8_t { Root, Property, Items, AdditionalPropertiesSchema, OneOf, AnyOf, AllOf };

struct SchemaEdge {
  SchemaEdgeKind kind = SchemaEdgeKind::Root;
  std::string_view property;  // the property name, for Property
  std::size_t index = 0;      // the member position, for OneOf, AnyOf and AllOf

  bool is_items() const { return kind == SchemaEdgeKind::Items; }
};

// The schema key of an edge: "properties", "items", "additionalProperties", "oneOf", "anyOf", "allOf"; empty
// for Root.
std::string_view schema_edge_key(SchemaEdgeKind kind);

// The JSON pointer below a parent's pointer that leads along the edge: "/properties/{token}", "/items",
// "/additionalProperties", "/oneOf/{index}" (and so on); empty for Root.
std::string schema_edge_pointer(const SchemaEdge& edge);

// What a tree visitor asks of the walk after it has seen (and perhaps rewritten) a schema.
enum class Walk : std::uint8_t {
  Descend,  // walk the schema's children, as they are now
  Skip,     // the schema is done: its children are not walked
};

// Calls f(child, edge) for each direct subschema of `schema`, in the fixed order: the values of `properties`
// (map order), `items`, `additionalProperties` when it holds a schema, then the members of `oneOf`, `anyOf`
// and `allOf` (list order). `$defs`, `not`, `patternProperties` and the examples are never children.
// SchemaT is Schema or const Schema. f returns void, or a base::Status: the first failure stops the loop
// and is returned.
template <class SchemaT, class F>
  requires std::same_as<std::remove_const_t<SchemaT>, Schema>
auto for_each_subschema(SchemaT& schema, F&& f);

// The pre-order walk of `schema` and everything below it: f(schema, edge) is called first, with the edge
// from the parent (Root for the start), then the walk goes on into the children of the schema as f left
// it. f returns void (always descend), Walk, or base::Result<Walk> (the first failure ends the whole walk
// and is returned).
template <class SchemaT, class F>
  requires std::same_as<std::remove_const_t<SchemaT>, Schema>
auto walk_schema_tree(SchemaT& schema, F&& f, const SchemaEdge& edge = {});

// Whether `pred` holds for `schema` or any schema below it (the walk of walk_schema_tree, stopping at the
// first that does).
template <class Pred>
bool any_schema_in_tree(const Schema& schema, Pred&& pred);

// ---------------------------------------------------------------------------------------------------------
// Implementation.

namespace walk_detail {

// Adapts a visitor's result to "go on?" and keeps the first failure.
template <class R>
struct Outcome;

template <>
struct Outcome<void> {
  bool failed() const { return false; }
  void finish() const {}
};

template <>
struct Outcome<base::Status> {
  base::Status status;
  bool failed() const { return !status.ok(); }
  base::Status finish() { return std::move(status); }
};

// Visits each direct child with g(child, edge) -> bool (true: go on).
template <class SchemaT, class G>
bool visit_children(SchemaT& schema, G&& g) {
  for (auto& [name, child] : schema.properties.values) {
    if (!g(child, SchemaEdge{SchemaEdgeKind::Property, name, 0})) return false;
  }
  if (schema.items) {
    if (!g(*schema.items, SchemaEdge{SchemaEdgeKind::Items, {}, 0})) return false;
  }
  if (schema.additional_properties) {
    if (auto* boxed = std::get_if<kAdditionalPropertiesSchema>(&*schema.additional_properties); boxed && *boxed) {
      if (!g(**boxed, SchemaEdge{SchemaEdgeKind::AdditionalPropertiesSchema, {}, 0})) return false;
    }
  }
  const auto members = [&](auto& list, SchemaEdgeKind kind) {
    if (!list) return true;
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!g((*list)[i], SchemaEdge{kind, {}, i})) return false;
    }
    return true;
  };
  return members(schema.one_of, SchemaEdgeKind::OneOf) && members(schema.any_of, SchemaEdgeKind::AnyOf) &&
         members(schema.all_of, SchemaEdgeKind::AllOf);
}

}  // namespace walk_detail

template <class SchemaT, class F>
  requires std::same_as<std::remove_const_t<SchemaT>, Schema>
auto for_each_subschema(SchemaT& schema, F&& f) {
  using R = std::invoke_result_t<F&, SchemaT&, const SchemaEdge&>;
  static_assert(std::is_void_v<R> || std::is_same_v<R, base::Status>,
                "a subschema visitor returns void or base::Status");
  walk_detail::Outcome<R> outcome;
  walk_detail::visit_children(schema, [&](SchemaT& child, const SchemaEdge& edge) {
    if constexpr (std::is_void_v<R>) {
      f(child, edge);
      return true;
    } else {
      outcome.status = f(child, edge);
      return outcome.status.ok();
    }
  });
  return outcome.finish();
}

namespace walk_detail {

template <class SchemaT, class F>
bool walk_tree(SchemaT& schema, F& f, const SchemaEdge& edge, base::Status& failure) {
  using R = std::invoke_result_t<F&, SchemaT&, const SchemaEdge&>;
  Walk next = Walk::Descend;
  if constexpr (std::is_void_v<R>) {
    f(schema, edge);
  } else if constexpr (std::is_same_v<R, Walk>) {
    next = f(schema, edge);
  } else {
    static_assert(std::is_same_v<R, base::Result<Walk>>, "a tree visitor returns void, Walk or base::Result<Walk>");
    R result = f(schema, edge);
    if (!result.ok()) {
      failure = std::move(result).error();
      return false;
    }
    next = *result;
  }
  if (next == Walk::Skip) return true;
  return visit_children(schema, [&](SchemaT& child, const SchemaEdge& child_edge) {
    return walk_tree(child, f, child_edge, failure);
  });
}

}  // namespace walk_detail

template <class SchemaT, class F>
  requires std::same_as<std::remove_const_t<SchemaT>, Schema>
auto walk_schema_tree(SchemaT& schema, F&& f, const SchemaEdge& edge) {
  using R = std::invoke_result_t<F&, SchemaT&, const SchemaEdge&>;
  base::Status failure;
  walk_detail::walk_tree(schema, f, edge, failure);
  if constexpr (std::is_same_v<R, base::Result<Walk>>) {
    return failure;
  } else {
    (void)failure;
  }
}

template <class Pred>
bool any_schema_in_tree(const Schema& schema, Pred&& pred) {
  bool found = false;
  walk_schema_tree(schema, [&](const Schema& below, const SchemaEdge&) {
    found = found || pred(below);
    return found ? Walk::Skip : Walk::Descend;
  });
  return found;
}

}  // namespace tolvane::openapi
