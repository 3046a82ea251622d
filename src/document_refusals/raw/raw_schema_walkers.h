// Walkers and helpers of the example refusals over the raw document: following local references, listing
// operations, parameters, responses and media types, walking a schema graph with a visitor, and a few
// predicates. All read the document in place and never fail; a value of an unexpected kind counts as absent.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "json/value.h"

namespace tolvane::document_refusals {

// The value itself, or the end of its chain of local references; none for a reference that is empty, not
// local or names nothing, and for a chain of 20 or more references (a cycle included).
const json::Value* resolve_local_ref(const json::Value& document, const json::Value& value);

// An object whose "$ref" is a non-empty local text with a target becomes that target (not followed further).
const json::Value& resolve_once(const json::Value& document, const json::Value& value);

bool has_type(const json::Value& schema, std::string_view type);
// The text items of "required", in order.
std::vector<std::string_view> required_names(const json::Value& schema);

struct OperationRecord {
  std::string_view path_key;
  std::string_view method;
  const json::Value* path_item;
  const json::Value* operation;
};

// Path items of "paths" that are objects, their operations in the fixed method order that are objects and
// not marked ignored.
std::vector<OperationRecord> list_operations(const json::Value& document);
// The path item's parameters then the operation's, each resolved; failures left out.
std::vector<const json::Value*> resolved_parameters(const json::Value& document, const OperationRecord& record);
// The 2xx responses (keys of three bytes beginning "2"), resolved, sorted by key bytes.
std::vector<std::pair<std::string_view, const json::Value*>> success_responses(const json::Value& document,
                                                                               const json::Value& operation);
// The first JSON media type (key containing "json", value an object) of the first success response.
const json::Value* success_json_media(const json::Value& document, const json::Value& operation);
// The first JSON media type of the resolved request body.
const json::Value* request_json_media(const json::Value& document, const json::Value& operation);
// The first content entry whose key contains "json" and whose value is an object.
const json::Value* first_json_media(const json::Value& response);

// A visitor of find_in_schema: a text when it finds something.
using SchemaVisitor = std::function<std::optional<std::string>(const json::Value& schema)>;

// Visits the schema (references followed) and then allOf, oneOf, anyOf members, properties (only required ones
// with `required_only`), items and additionalProperties, each schema value once per walk, up to depth 40.
std::optional<std::string> find_in_schema(const json::Value& document, const json::Value& schema, bool required_only,
                                          const SchemaVisitor& visitor,
                                          std::unordered_set<const json::Value*>& visited, int depth = 0);

// At least two union members that, resolved once, all declare a property pinned to one text (a one-value enum,
// or a const without enum) in every member: the first member's property order decides.
bool has_inferable_discriminant(const json::Value& document, const json::Array& members);

// A "#/components/schemas/..." reference with a "$defs" or "definitions" piece.
bool is_nested_definition_ref(const json::Value& value);

// An anyOf (else oneOf) of at least two items whose first is a plain string schema without format.
bool is_plain_string_union(const json::Value& schema);

// The resolved "$ref" members of every oneOf of the schemas, in order.
std::vector<const json::Value*> oneof_reference_targets(const json::Value& document,
                                                        const std::vector<const json::Value*>& schemas);

// Whether some object anywhere in the value (the value itself included) satisfies the predicate. The walks
// that can only find something at such an object are skipped when none exists: they would otherwise walk the
// schema graph again for every operation. Each walk visits every object of the document, so the predicate is
// called directly rather than through a std::function.
template <class Predicate>
bool any_object_in(const json::Value& value, Predicate&& predicate) {
  // Only arrays and objects are kept for later: nothing else holds an object.
  auto is_container = [](const json::Value& held) { return held.is_array() || held.is_object(); };
  std::vector<const json::Value*> pending;
  if (is_container(value)) pending.push_back(&value);
  while (!pending.empty()) {
    const json::Value* current = pending.back();
    pending.pop_back();
    if (current->is_array()) {
      for (const json::Value& item : current->as_array()) {
        if (is_container(item)) pending.push_back(&item);
      }
    } else {
      if (predicate(*current)) return true;
      for (const auto& [key, member_value] : current->as_object()) {
        if (is_container(member_value)) pending.push_back(&member_value);
      }
    }
  }
  return false;
}

// The value as compact JSON text, for evidence.
std::string compact_json(const json::Value& value);

}  // namespace tolvane::document_refusals
