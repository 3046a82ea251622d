// Questions the schema refusals ask about raw schemas: whether a schema declares an object, whether it yields a
// model or union type, and whether a union reaches a reference cycle whose weight grows. Answers that depend on
// what a reference reaches are kept for the whole check, so every reference is followed once.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document_refusals/raw/reference_closure.h"
#include "json/ordered_map.h"
#include "json/value.h"

namespace tolvane::document_refusals {

class SchemaShapes {
 public:
  explicit SchemaShapes(const json::Value& document);
  SchemaShapes(const SchemaShapes&) = delete;
  SchemaShapes& operator=(const SchemaShapes&) = delete;

  // Declares an object: "properties" reached through references and allOf members, and no enum, scalar type,
  // oneOf or anyOf on the way. A reference cycle adds nothing.
  bool object_like(const json::Value& schema);
  // Gives a model or a union type: object-like, or a oneOf/anyOf of more than one member not typed "null";
  // never with an enum, a const or a scalar type.
  bool model_like(const json::Value& schema);
  // At least two schemas, each a local reference whose target is object-like.
  bool all_refs_object_like(std::span<const json::Value> schemas);
  // Whether the walk below the schema (properties, items, additionalProperties, allOf, oneOf, anyOf, through
  // local references) reaches a cycle of references with a step of positive weight: a reference into the
  // inside of a component schema, or a reference from an allOf member to a union that is not object-like.
  bool union_reaches_growing_cycle(const json::Value& schema);

  const json::Value& document() const { return document_; }

  // The target of a local reference (json::follow_local_reference), found once per reference text: the walks
  // below follow the same few hundred references tens of thousands of times.
  const json::Value* target_of(std::string_view reference);

 private:
  // The object-like answer of a schema that is no reference, and the references it leads to.
  bool object_like_inline(const json::Value& schema, std::vector<ReferenceExpansion::Edge>& references);
  void collect_growth_edges(const json::Value& schema, bool inside_allof,
                            std::vector<ReferenceExpansion::Edge>& edges);
  ReferenceExpansion expand_object_like(std::string_view reference);
  ReferenceExpansion expand_growth(std::string_view reference);

  const json::Value& document_;
  std::unordered_map<std::string_view, const json::Value*> targets_;
  ReferenceClosure object_like_refs_;
  ReferenceClosure growth_refs_;
};

// Type names and whether the schema behind each is object-like (or model-like): every component schema under
// the PascalCase of its key, and the synthesized names of inline enum, const and union properties. Keys keep
// the order of first insertion; a later schema under a name replaces its flag in place.
using TypeNameMap = json::OrderedMap<std::string, bool>;

// How the type names are formed: from the component keys and property names alone, as Vorn's checks form them,
// or as the SDK names its types, with the names that schemas declare (x-tolvane-type-name, x-vorn-type-name).
enum class TypeNaming { FromKeys, Declared };

// The type name of an inline property schema below a type of the parent name.
std::string inline_type_name(const std::string& parent, std::string_view property, const json::Value& schema,
                             TypeNaming naming);

// Both maps, from one walk of the components, and the synthesized names of the inline enum and const
// properties with a non-null default, each with the position of its component among the component schemas
// (ignored ones counted), in walk order. The walk reaches every property the named-type default check tests
// (check_named_type_defaults) and some more: a component none of whose names is a model needs no such check.
struct TypeNameMaps {
  TypeNameMap object;
  TypeNameMap model;
  std::vector<std::pair<std::size_t, std::string>> named_defaults;
};
TypeNameMaps build_type_name_maps(SchemaShapes& shapes, TypeNaming naming = TypeNaming::FromKeys);

}  // namespace tolvane::document_refusals
