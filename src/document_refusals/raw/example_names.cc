// The example-name and example-query refusals.
#include "document_refusals/raw/example_names.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"
#include "json/json_writer.h"
#include "openapi/model/schema_debug.h"

namespace tolvane::document_refusals {

namespace {

// The end of a chain of local references, at most 31 targets looked at; none when a reference fails.
const json::Value* follow(const json::Value& document, const json::Value& value) {
  const json::Value* current = &value;
  for (int steps = 0;; ++steps) {
    const std::string* reference = text_member(*current, "$ref");
    if (reference == nullptr) return current;
    // Tested only once a further reference is found, so a chain of exactly 31 references still
    // gives its last target and the 32nd gives none. A cycle such as A to B to A ends here too.
    if (steps == 31) return nullptr;
    current = json::follow_local_reference(document, *reference);
    if (current == nullptr) return nullptr;
  }
}

// The first content entry whose key is "*/*" or contains "json".
const json::Value* json_like_media(const json::Object& content) {
  for (const auto& [key, media] : content) {
    if (key == "*/*" || key.find("json") != std::string::npos) return &media;
  }
  return nullptr;
}

// The named examples of the request body. The first JSON-like media type decides, even when it has
// no `examples`; the form type is looked up only when no key is JSON-like. Null at any step means
// there are no names to compare.
const json::Value* request_examples(const json::Value& document, const json::Value& operation) {
  const json::Value* body = member(operation, "requestBody");
  if (body == nullptr) return nullptr;
  const json::Value* followed = follow(document, *body);
  const json::Object* content = followed == nullptr ? nullptr : object_member(*followed, "content");
  if (content == nullptr) return nullptr;
  const json::Value* media = json_like_media(*content);
  if (media == nullptr) {
    auto it = content->find("application/x-www-form-urlencoded");
    if (it != content->end()) media = &it->second;
  }
  return media != nullptr && media->is_object() ? member(*media, "examples") : nullptr;
}

// A response key as a number: "200" and "+200" give 200, "default" and "" give nothing. The plus
// is taken off by hand because from_chars accepts none; a number too large for 64 bits is an error
// there and gives nothing.
std::optional<std::uint64_t> status_number(std::string_view key) {
  if (key.starts_with('+')) key.remove_prefix(1);
  if (key.empty()) return std::nullopt;
  std::uint64_t number = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
  // from_chars stops at the first character that is no digit: "2XX" reads as 2 with the end short
  // of the text, and so is turned down here.
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return number;
}

// Tries the success responses from the lowest status up and takes the examples of the first that
// has a JSON-like media type. A response without content, or with XML alone, passes the turn to
// the next status; 204 and other content end the search.
const json::Value* response_examples(const json::Value& document, const json::Value& operation) {
  const json::Object* responses = object_member(operation, "responses");
  std::vector<std::pair<std::uint64_t, const json::Value*>> candidates;
  if (responses != nullptr) {
    for (const auto& [key, response] : *responses) {
      const std::optional<std::uint64_t> number = status_number(key);
      if (number && *number >= 200 && *number <= 299) candidates.emplace_back(*number, &response);
    }
    // Stable, so that "200" and "+200" keep their document order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // `default` counts only when no 2xx key exists. Its 0 lies outside 200 to 299 and so marks it
    // in the loop below.
    if (candidates.empty()) {
      auto it = responses->find("default");
      if (it != responses->end()) candidates.emplace_back(0, &it->second);
    }
  }
  for (const auto& [number, response] : candidates) {
    if (number == 204) return nullptr;
    const json::Value* followed = follow(document, *response);
    if (followed == nullptr) return nullptr;
    const json::Object* content = object_member(*followed, "content");
    if (content == nullptr || content->empty()) {
      if (number == 0) return nullptr;
      continue;
    }
    if (const json::Value* media = json_like_media(*content)) return member(*media, "examples");
    if (number == 0) return nullptr;
    // With 200 as application/xml and 201 as application/json, 201 is looked at next; with 200 as
    // text/plain the search ends.
    const bool only_xml = std::all_of(content->begin(), content->end(),
                                      [](const auto& entry) { return entry.first == "application/xml"; });
    if (!only_xml) return nullptr;
  }
  return nullptr;
}

// The first name that occurs twice in one examples map. Key `a` with summary "b" and key `b`
// without a summary are both named "b". Entries whose reference fails are passed over.
std::optional<std::string> duplicate_in_examples_map(const json::Value& document, const json::Value* map) {
  if (map == nullptr || !map->is_object()) return std::nullopt;
  std::vector<json::Value> names;
  for (const auto& [key, value] : map->as_object()) {
    const json::Value* followed = follow(document, value);
    if (followed == nullptr) continue;
    const json::Value* summary = member(*followed, "summary");
    json::Value name = summary != nullptr && !summary->is_null() ? *summary : json::Value::text(key);
    if (std::find(names.begin(), names.end(), name) != names.end()) return json_value_text(name);
    names.push_back(std::move(name));
  }
  return std::nullopt;
}

// A filled x-vorn-examples list is judged alone: the media types' examples are not read, even if
// its names differ. An empty list counts as absent, while a value that is no list ends the check
// with no finding. Request and response names are compared apart, so one name may stand in both.
std::optional<std::string> duplicate_example_name(const json::Value& document, const OperationRecord& record) {
  const std::string label = operation_label(record.method, record.path_key);
  const json::Value* examples = member(*record.operation, "x-vorn-examples");
  if (examples != nullptr && examples->is_array() && !examples->as_array().empty()) {
    std::vector<const json::Value*> names;
    for (const json::Value& example : examples->as_array()) {
      const json::Value* name = member(example, "name");
      if (name == nullptr || name->is_null()) continue;
      for (const json::Value* kept : names) {
        if (*kept == *name) return label + " x-vorn-examples name " + json_value_text(*name);
      }
      names.push_back(name);
    }
    return std::nullopt;
  }
  if (examples != nullptr && !examples->is_array()) return std::nullopt;
  if (auto name = duplicate_in_examples_map(document, request_examples(document, *record.operation))) {
    return label + " request example name " + *name;
  }
  if (auto name = duplicate_in_examples_map(document, response_examples(document, *record.operation))) {
    return label + " response example name " + *name;
  }
  return std::nullopt;
}

// True for `nullable: true`, for type "null" or "array", and for a type list holding either, such
// as ["string", "null"].
bool allows_null_or_list(const json::Value& schema) {
  if (is_true_value(member(schema, "nullable"))) return true;
  const json::Value* type = member(schema, "type");
  if (type == nullptr) return false;
  if (type->is_text()) return type->as_text() == "null" || type->as_text() == "array";
  if (!type->is_array()) return false;
  return std::any_of(type->as_array().begin(), type->as_array().end(), [](const json::Value& item) {
    return item.is_text() && (item.as_text() == "null" || item.as_text() == "array");
  });
}

// Whether a required query parameter may be left out of an example: nullable, null-typed or a list, or a schema
// that cannot be followed.
bool may_be_left_out(const json::Value& document, const json::Value& parameter) {
  if (!is_true_value(member(parameter, "required"))) return true;
  const json::Value* schema = nullptr;
  if (const json::Value* own = member(parameter, "schema")) {
    schema = follow(document, *own);
    if (schema == nullptr) return true;
  } else if (const json::Object* content = object_member(parameter, "content");
             content != nullptr && !content->empty()) {
    const json::Value* held = member(content->entry(0).second, "schema");
    if (held != nullptr) {
      schema = follow(document, *held);
      if (schema == nullptr) return true;
    }
  }
  // No schema, or one that is no object, excuses nothing: the parameter must then be given.
  return schema != nullptr && schema->is_object() && allows_null_or_list(*schema);
}

// Merges the path item's and the operation's query parameters, then looks for the first
// x-vorn-examples entry that gives no value for a required one.
std::optional<std::string> missing_query_parameter(const json::Value& document, const OperationRecord& record) {
  // A later parameter of a name replaces the earlier one (an ignored one only removes it); the list keeps the
  // order in which the kept ones were added. Replaced entries are left empty, so each name is found once.
  std::vector<std::pair<std::string_view, const json::Value*>> entries;
  std::unordered_map<std::string_view, std::size_t> position;
  // The path item goes first, because a later parameter replaces an earlier one of its name.
  for (const json::Value* holder : {record.path_item, record.operation}) {
    const json::Array* parameters = array_member(*holder, "parameters");
    if (parameters == nullptr) continue;
    for (const json::Value& element : *parameters) {
      const json::Value* parameter = follow(document, element);
      if (parameter == nullptr || !text_member_is(*parameter, "in", "query")) continue;
      const std::string* name = text_member(*parameter, "name");
      if (name == nullptr) continue;
      if (auto it = position.find(*name); it != position.end()) {
        // Emptied, not erased: erasing would shift the entries behind it and make the indexes in
        // `position` wrong.
        entries[it->second].second = nullptr;
        position.erase(it);
      }
      // Comes after the removal, so that an ignored parameter of the operation also takes away the
      // path item's parameter of that name.
      if (is_marked_ignored(*parameter)) continue;
      position.emplace(*name, entries.size());
      entries.emplace_back(*name, parameter);
    }
  }
  // With a and b on the path item and a on the operation, `entries` holds an empty a, b and the
  // operation's a, which leaves b, a.
  std::vector<std::pair<std::string_view, const json::Value*>> query;
  for (const auto& entry : entries) {
    if (entry.second != nullptr) query.push_back(entry);
  }
  const json::Array* examples = array_member(*record.operation, "x-vorn-examples");
  if (examples == nullptr || query.empty()) return std::nullopt;
  for (std::size_t n = 0; n < examples->size(); ++n) {
    const json::Value& example = (*examples)[n];
    if (!example.is_object()) continue;
    const json::Value* provided = member(example, "query-parameters");
    if (provided != nullptr && !provided->is_object()) continue;
    // An entry without query-parameters counts as giving none, but only when it has a response;
    // otherwise it is passed over.
    if (provided == nullptr && !has_member(example, "response")) continue;
    for (const auto& [name, parameter] : query) {
      if (may_be_left_out(document, *parameter)) continue;
      const json::Value* value = provided == nullptr ? nullptr : member(*provided, name);
      // An explicit null is the same as a missing value here.
      if (value != nullptr && !value->is_null()) continue;
      // The index counts from 0 and includes the entries passed over.
      return operation_label(record.method, record.path_key) + " x-vorn-examples/" + std::to_string(n) +
             " query parameter " + std::string(name);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string json_value_text(const json::Value& value) {
  if (value.is_text()) return value.as_text();
  if (value.is_bool() || value.is_number()) return json::write_compact(value);
  return openapi::debug_text(value);
}

Refused check_duplicate_example_names(const json::Value& document, const base::DepartureOptions& departures) {
  // No example name reaches the SDK or its docs (examples are written by value), so two of one name break nothing.
  if (departs(departures, base::Departure::kVornOnlyRefusalsLifted)) return std::nullopt;
  for (const OperationRecord& record : list_operations(document)) {
    if (auto evidence = duplicate_example_name(document, record)) {
      return RefusalFinding(DocumentRefusal::kDuplicateExampleName, *evidence);
    }
  }
  return std::nullopt;
}

Refused check_example_query_parameters(const json::Value& document) {
  for (const OperationRecord& record : list_operations(document)) {
    if (auto evidence = missing_query_parameter(document, record)) {
      return RefusalFinding(DocumentRefusal::kExampleMissingRequiredQueryParameter, *evidence);
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
