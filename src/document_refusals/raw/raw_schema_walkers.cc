// Walkers and helpers of the example refusals over the raw document.
#include "document_refusals/raw/raw_schema_walkers.h"

#include <algorithm>

#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/raw_walker.h"
#include "json/json_pointer.h"
#include "json/json_writer.h"
#include "openapi/query/reference_text.h"

namespace tolvane::document_refusals {

// Reads operations, parameters, responses, media types and schemas out of the raw document,
// returning pointers and views into it, so the document must outlive them unchanged. Where
// resolve_local_ref gives null for a chain that fails, its callers skip the value or give null in
// turn. list_operations yields the records that resolved_parameters takes, the media readers build
// on first_json_media, and find_in_schema carries a caller's visitor through a schema graph.
const json::Value* resolve_local_ref(const json::Value& document, const json::Value& value) {
  const json::Value* current = &value;
  for (int examined = 1;; ++examined) {
    const std::string* reference = text_member(*current, "$ref");
    if (reference == nullptr) return current;
    const json::Value* target = json::follow_local_reference(document, *reference);
    // The count bounds the chain, so a cycle ends here without a set of seen values: 19 references
    // can be followed, and a reference on the 20th value gives null.
    if (target == nullptr || examined == 20) return nullptr;
    current = target;
  }
}

const json::Value& resolve_once(const json::Value& document, const json::Value& value) {
  if (const std::string* reference = text_member(value, "$ref")) {
    if (const json::Value* target = json::follow_local_reference(document, *reference)) return *target;
  }
  return value;
}

bool has_type(const json::Value& schema, std::string_view type) { return text_member_is(schema, "type", type); }

std::vector<std::string_view> required_names(const json::Value& schema) {
  std::vector<std::string_view> names;
  if (const json::Array* required = array_member(schema, "required")) {
    for (const json::Value& item : *required) {
      if (item.is_text()) names.push_back(item.as_text());
    }
  }
  return names;
}

std::vector<OperationRecord> list_operations(const json::Value& document) {
  std::vector<OperationRecord> records;
  // The callback reports no finding and gathers records through its capture, so the walk's own
  // result is dropped.
  static_cast<void>(walk_live_operations(document, [&](const json::Value& operation, const RawOperationSite& site) {
    if (operation.is_object()) records.push_back({site.path_key, site.method, site.item, &operation});
    return Refused();
  }));
  return records;
}

std::vector<const json::Value*> resolved_parameters(const json::Value& document, const OperationRecord& record) {
  std::vector<const json::Value*> parameters;
  // The path item goes first and nothing is merged: a parameter that the operation declares again
  // appears twice, the operation's later.
  for (const json::Value* holder : {record.path_item, record.operation}) {
    const json::Array* items = array_member(*holder, "parameters");
    if (items == nullptr) continue;
    for (const json::Value& item : *items) {
      if (const json::Value* resolved = resolve_local_ref(document, item)) parameters.push_back(resolved);
    }
  }
  return parameters;
}

std::vector<std::pair<std::string_view, const json::Value*>> success_responses(const json::Value& document,
                                                                               const json::Value& operation) {
  std::vector<std::pair<std::string_view, const json::Value*>> responses;
  const json::Object* all = object_member(operation, "responses");
  if (all == nullptr) return responses;
  for (const auto& [key, response] : *all) {
    // "200" and "2XX" pass; "20" and "default" do not.
    if (key.size() != 3 || key.front() != '2') continue;
    if (const json::Value* resolved = resolve_local_ref(document, response)) responses.emplace_back(key, resolved);
  }
  // Byte order puts digits before letters, so "200" precedes "201" and "2XX" whatever the
  // document's order; success_json_media relies on this when it takes the front.
  std::stable_sort(responses.begin(), responses.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return responses;
}

const json::Value* first_json_media(const json::Value& response) {
  const json::Object* content = object_member(response, "content");
  if (content == nullptr) return nullptr;
  for (const auto& [key, media] : *content) {
    // The match is a case-sensitive substring: "application/problem+json" passes,
    // "application/JSON" does not. A matching key whose value is no object is passed over and the
    // search goes on.
    if (key.find("json") != std::string::npos && media.is_object()) return &media;
  }
  return nullptr;
}

const json::Value* success_json_media(const json::Value& document, const json::Value& operation) {
  const auto responses = success_responses(document, operation);
  if (responses.empty()) return nullptr;
  // Only the lowest key counts: when "200" has no JSON media type the answer is null, even if
  // "201" has one.
  return first_json_media(*responses.front().second);
}

const json::Value* request_json_media(const json::Value& document, const json::Value& operation) {
  const json::Value* body = member(operation, "requestBody");
  if (body == nullptr) return nullptr;
  const json::Value* resolved = resolve_local_ref(document, *body);
  return resolved == nullptr ? nullptr : first_json_media(*resolved);
}

// Goes depth-first and stops at the first text the visitor gives. The caller owns visited: a set
// kept from an earlier call hides the schemas seen then, so an independent walk needs an empty
// one.
std::optional<std::string> find_in_schema(const json::Value& document, const json::Value& schema, bool required_only,
                                          const SchemaVisitor& visitor,
                                          std::unordered_set<const json::Value*>& visited, int depth) {
  if (depth > 40) return std::nullopt;
  const json::Value* resolved = resolve_local_ref(document, schema);
  // Marks the resolved value rather than the reference, so two references to one schema count once
  // and a recursive schema ends at its second meeting.
  if (resolved == nullptr || !resolved->is_object() || !visited.insert(resolved).second) return std::nullopt;
  const json::Value& s = *resolved;
  if (std::optional<std::string> found = visitor(s)) return found;
  for (const std::string_view keyword : {"allOf", "oneOf", "anyOf"}) {
    if (const json::Array* members = array_member(s, keyword)) {
      for (const json::Value& item : *members) {
        if (auto found = find_in_schema(document, item, required_only, visitor, visited, depth + 1)) return found;
      }
    }
  }
  if (const json::Object* properties = object_member(s, "properties")) {
    const std::vector<std::string_view> required = required_names(s);
    for (const auto& [key, property] : *properties) {
      // Only this schema's own required list counts: a property declared in one allOf part and
      // required by another is skipped.
      if (required_only && std::find(required.begin(), required.end(), key) == required.end()) continue;
      if (auto found = find_in_schema(document, property, required_only, visitor, visited, depth + 1)) return found;
    }
  }
  for (const std::string_view keyword : {"items", "additionalProperties"}) {
    const json::Value* child = member(s, keyword);
    // additionalProperties may be a plain true or false, which holds no schema to walk;
    // required_only does not hold these children back.
    if (child == nullptr || !child->is_object()) continue;
    if (auto found = find_in_schema(document, *child, required_only, visitor, visited, depth + 1)) return found;
  }
  return std::nullopt;
}

namespace {

// The one text a property schema is pinned to: the single item of its enum, else (without enum) its const.
bool is_pinned_to_text(const json::Value& schema) {
  // An enum settles the answer alone: with two items the schema is not pinned, even beside a text
  // const.
  if (const json::Value* values = member(schema, "enum")) {
    return values->is_array() && values->as_array().size() == 1 && values->as_array().front().is_text();
  }
  const json::Value* constant = member(schema, "const");
  return constant != nullptr && constant->is_text();
}

}  // namespace

bool has_inferable_discriminant(const json::Value& document, const json::Array& members) {
  if (members.size() < 2) return false;
  std::vector<const json::Object*> properties;
  for (const json::Value& item : members) {
    const json::Object* found = object_member(resolve_once(document, item), "properties");
    if (found == nullptr) return false;
    properties.push_back(found);
  }
  // A shared key must be among the first member's properties, so only those are tried: with "kind"
  // const "cat" in one member and const "dog" in the other, the answer is true.
  for (const auto& [key, schema] : *properties.front()) {
    bool pinned = is_pinned_to_text(schema);
    for (std::size_t i = 1; pinned && i < properties.size(); ++i) {
      auto it = properties[i]->find(key);
      pinned = it != properties[i]->end() && it->second.is_object() && is_pinned_to_text(it->second);
    }
    if (pinned) return true;
  }
  return false;
}

bool is_nested_definition_ref(const json::Value& value) {
  const std::string* reference = text_member(value, "$ref");
  if (reference == nullptr || !reference->starts_with(openapi::kComponentSchemasPrefix)) return false;
  std::string_view rest = std::string_view(*reference).substr(openapi::kComponentSchemasPrefix.size());
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view piece = rest.substr(0, slash);
    // Whole pieces are compared: "Pet/$defs/Tag" is tried as "Pet", then "$defs", which matches.
    // With no slash left, piece is all of rest, so the last piece is tested before the loop ends.
    if (piece == "$defs" || piece == "definitions") return true;
    if (slash == std::string_view::npos) return false;
    rest = rest.substr(slash + 1);
  }
}

bool is_plain_string_union(const json::Value& schema) {
  const json::Value* members = member(schema, "anyOf");
  // oneOf is read only when anyOf is absent; an anyOf with one item gives false even beside a
  // longer oneOf.
  if (members == nullptr) members = member(schema, "oneOf");
  if (members == nullptr || !members->is_array() || members->as_array().size() < 2) return false;
  const json::Value& first = members->as_array().front();
  return first.is_object() && has_type(first, "string") && text_member(first, "$ref") == nullptr &&
         !has_member(first, "enum") && !has_member(first, "format");
}

std::vector<const json::Value*> oneof_reference_targets(const json::Value& document,
                                                        const std::vector<const json::Value*>& schemas) {
  std::vector<const json::Value*> targets;
  for (const json::Value* schema : schemas) {
    const json::Array* members = array_member(*schema, "oneOf");
    if (members == nullptr) continue;
    for (const json::Value& item : *members) {
      // Inline members are left out; two references to the same schema give its pointer twice.
      if (text_member(item, "$ref") == nullptr) continue;
      if (const json::Value* target = resolve_local_ref(document, item)) targets.push_back(target);
    }
  }
  return targets;
}

std::string compact_json(const json::Value& value) { return json::write_compact(value); }

}  // namespace tolvane::document_refusals
