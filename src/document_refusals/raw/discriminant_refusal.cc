// The discriminator refusal: the example test and the schema test of each operation.
#include "document_refusals/raw/discriminant_refusal.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_display.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/raw_walker.h"
#include "document_refusals/raw/schema_members.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {

namespace {

// Looks in each operation for a discriminator that cannot work, and reports it with its place and
// a remedy. The JSON schemas of the request and the responses become candidates. An operation with
// an `x-vorn-examples` array has its examples held against those schemas; one without has the
// schemas themselves searched for mappings that lead nowhere. Both searches follow local
// references and keep a set of visited ones so that circular schemas end. Discriminators that are
// noted rather than refused go to a list shared by the whole walk.
struct Candidate {
  std::string subject;
  const json::Value* schema;
};

// What a test finds: where, and what the author can change.
struct Finding {
  std::string evidence;
  std::string fix;
};

// Follows a single step: a target that is itself a reference is returned as it stands. A reference
// that does not resolve gives back the value holding it.
const json::Value& followed_once(const json::Value& document, const json::Value& value) {
  if (const std::string* reference = text_member(value, "$ref")) {
    if (const json::Value* target = json::follow_local_reference(document, *reference)) return *target;
  }
  return value;
}

// The JSON schema of a request body or response: content/application/json/schema.
const json::Value* json_schema_of(const json::Value& holder) {
  if (is_marked_ignored(holder) || !holder.is_object()) return nullptr;
  const json::Value* media = member(member(holder, "content"), "application/json");
  if (object_member(holder, "content") == nullptr || media == nullptr || !media->is_object()) return nullptr;
  return member(*media, "schema");
}

bool is_three_digits(std::string_view key) {
  return key.size() == 3 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::pair<std::string_view, const json::Value*>> json_response_schemas(const json::Value& document,
                                                                                   const json::Object& responses) {
  std::vector<std::pair<std::string_view, const json::Value*>> entries;
  for (const auto& [key, response] : responses) {
    const json::Value* schema = json_schema_of(followed_once(document, response));
    // Keys such as `default` or `4XX` are dropped here, so the later tests on the first character
    // see a digit. The keys are kept as views into the document.
    if (schema == nullptr || !is_three_digits(key)) continue;
    entries.emplace_back(key, schema);
  }
  return entries;
}

// A discriminator with a text propertyName and a non-empty mapping, on a schema without anyOf.
const std::string* mapped_discriminant(const json::Value& schema) {
  const json::Value* discriminator = member(schema, "discriminator");
  if (discriminator == nullptr || !discriminator->is_object() || has_member(schema, "anyOf")) return nullptr;
  const std::string* property = text_member(*discriminator, "propertyName");
  const json::Object* mapping = object_member(*discriminator, "mapping");
  // Callers may read the mapping without testing it again once this returns a property: it is
  // there, is an object and has at least one entry.
  return property != nullptr && mapping != nullptr && !mapping->empty() ? property : nullptr;
}

// A discriminator whose mapping values are all local references that lead nowhere: what the schema test looks
// for.
bool has_unresolvable_mapping(const json::Value& document, const json::Value& schema) {
  const std::string* property = mapped_discriminant(schema);
  if (property == nullptr) return false;
  // One usable value is enough to answer false. With `cat` mapped to a missing schema and `dog` to
  // an existing one, the loop stops at `dog`; a value that is not text or does not start with `#`
  // stops it too.
  for (const auto& [key, value] : *object_member(*member(schema, "discriminator"), "mapping")) {
    if (!value.is_text() || !value.as_text().starts_with('#') ||
        json::follow_local_reference(document, value.as_text()) != nullptr) {
      return false;
    }
  }
  return true;
}

// The text of a pointer token: "~1" read as "/", then "~0" as "~".
std::string decoded_token(std::string_view token) {
  std::string text;
  for (std::size_t i = 0; i < token.size(); ++i) {
    // Both escapes are read in one pass, so a character that was just produced is not read again:
    // `~01` gives `~1`, not `/`. A `~` before anything else, or at the end, is kept.
    if (token[i] == '~' && i + 1 < token.size() && (token[i + 1] == '0' || token[i + 1] == '1')) {
      text.push_back(token[i + 1] == '1' ? '/' : '~');
      ++i;
    } else {
      text.push_back(token[i]);
    }
  }
  return text;
}

// Whether a mapping value's last segment names no component schema, as written or read as a pointer token. A
// discriminator without oneOf or anyOf that maps such a value is not read by lowering, which writes the schema as
// the object it declares and warns about it: the SDK stands without the discriminator.
bool maps_a_value_to_no_component(const json::Value& document, const json::Value& schema) {
  const json::Object* components = component_schemas(document);
  for (const auto& [key, value] : *object_member(*member(schema, "discriminator"), "mapping")) {
    if (!value.is_text()) continue;
    const std::string& text = value.as_text();
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0, so the whole text is the
    // segment: `Cat` stays `Cat`, and `#/components/schemas/Cat` also gives `Cat`.
    const std::string_view segment = std::string_view(text).substr(text.rfind('/') + 1);
    const bool named = components != nullptr && (components->find(std::string(segment)) != components->end() ||
                                                 components->find(decoded_token(segment)) != components->end());
    if (!named) return true;
  }
  return false;
}

std::optional<Finding> find_example_missing_discriminant(const json::Value& example, const json::Value& schema,
                                                             const json::Value& document,
                                                             const std::string& subject,
                                                             std::set<std::string>& visited) {
  if (is_marked_ignored(schema) || !schema.is_object()) return std::nullopt;
  if (const std::string* reference = text_member(schema, "$ref")) {
    // `visited` holds the references open on the current path, so a schema that refers back to
    // itself ends the search here instead of recursing for ever.
    if (!reference->starts_with('#') || visited.contains(*reference)) return std::nullopt;
    visited.insert(*reference);
    const json::Value* target = json::follow_local_reference(document, *reference);
    if (target == nullptr) return std::nullopt;
    std::optional<Finding> found = find_example_missing_discriminant(example, *target, document, subject, visited);
    // Taken out again on the way back, so that a second property with the same reference is still
    // compared with its own part of the example.
    visited.erase(*reference);
    return found;
  }
  if (!example.is_object()) return std::nullopt;
  if (const std::string* property = mapped_discriminant(schema)) {
    // A mapped discriminator ends the search on this branch whichever way the test goes: the
    // properties beside it are not compared. Without `oneOf`, a missing discriminant in the
    // example is not reported.
    if (!has_member(schema, "oneOf") || has_member(example, *property)) return std::nullopt;
    return Finding{subject + " discriminator " + *property,
                    "give the example its discriminant " + base::quoted_form(*property) + ", one of the mapping's keys"};
  }
  const json::Object* properties = object_member(schema, "properties");
  if (properties == nullptr) return std::nullopt;
  // The example leads the walk, so a property that the example leaves out is not searched. Each
  // step adds its key to the subject: a fault inside `pet` is reported under `.../pet`. Arrays in
  // the example are not entered.
  for (const auto& [key, value] : example.as_object()) {
    auto it = properties->find(key);
    if (it == properties->end()) continue;
    if (auto found = find_example_missing_discriminant(value, it->second, document, subject + "/" + key, visited)) {
      return found;
    }
  }
  return std::nullopt;
}

std::string without_leading_roots(std::string_view reference) {
  while (reference.starts_with("#/")) reference.remove_prefix(2);
  return std::string(reference);
}

// `unread`, outside vorn-strict mode, collects the discriminators that lowering never reads instead of refusing
// them: one without oneOf on an inline allOf member (`merged`), whose properties are merged into the schema that
// lists it. Outside vorn-strict mode a discriminator without oneOf elsewhere that maps a value to no component
// schema is not refused either: lowering reads its schema as the object it declares, and warns itself.
std::optional<Finding> find_unresolvable_discriminator(const json::Value& start, const json::Value& document,
                                                       std::string where, unsigned depth,
                                                       std::set<std::pair<std::string, unsigned>>& visited,
                                                       std::vector<UnreadDiscriminator>* unread, bool merged) {
  const json::Value* schema = &start;
  // Follows a chain of references down to the schema that holds the content. The depth stays the
  // same along the chain, because a reference is not a level of nesting.
  while (true) {
    if (is_marked_ignored(*schema)) return std::nullopt;
    const std::string* reference = text_member(*schema, "$ref");
    if (reference == nullptr) break;
    // A member reached through a reference is a schema of its own, no longer an inline `allOf`
    // member, so it must not be noted as merged.
    merged = false;
    // The depth is part of the key because it decides which properties are searched: a schema
    // first met at depth 4 through its required properties may be met again at depth 2, where
    // optional ones count too. Entries stay for the whole candidate, unlike in the example search.
    if (!reference->starts_with('#') || !visited.emplace(*reference, depth).second) return std::nullopt;
    const json::Value* target = json::follow_local_reference(document, *reference);
    if (target == nullptr) return std::nullopt;
    // The path starts anew at the target, so the evidence reads `components/schemas/Pet` and not
    // the long way that led there.
    schema = target;
    where = without_leading_roots(*reference);
  }
  if (const std::string* property = mapped_discriminant(*schema)) {
    // A mapping with at least one usable value ends this branch without a finding, and the
    // schema's properties and members are not searched.
    if (!has_unresolvable_mapping(document, *schema)) return std::nullopt;
    // The unresolvable test has just shown that the mapping is not empty and that its values are
    // text, which `begin()` and `as_text()` rely on.
    const std::string& first = object_member(*member(*schema, "discriminator"), "mapping")->begin()->second.as_text();
    if (unread != nullptr && !has_member(*schema, "oneOf")) {
      if (merged) {
        unread->push_back({where, *property, first});
        return std::nullopt;
      }
      // A value `#/definitions/Cat` that does not resolve is still refused when a component `Cat`
      // exists, since its last segment names one. With no such component, the search ends here
      // with nothing noted.
      if (maps_a_value_to_no_component(document, *schema)) return std::nullopt;
    }
    return Finding{where + " discriminator " + *property,
                   "map every discriminant value to a schema that exists (" + base::quoted_form(first) +
                       " names nothing), such as a component schema `#/components/schemas/<name>`"};
  }
  // Properties, items and additional properties each add a level, and this limit bounds the
  // recursion through them. `allOf`, `oneOf` and `anyOf` below keep the depth and are searched
  // even at 12, where `visited` stops their circular references.
  if (depth < 12) {
    if (const json::Object* properties = object_member(*schema, "properties")) {
      const json::Array* required = array_member(*schema, "required");
      for (const auto& [key, property] : *properties) {
        // At depths 0 to 2 every property is searched; from 3 to 11 only those named in
        // `required`. An optional property of a schema at depth 3 is therefore skipped, while a
        // required one is searched at depth 4.
        bool listed = depth < 3;
        for (std::size_t i = 0; !listed && required != nullptr && i < required->size(); ++i) {
          listed = (*required)[i].is_text() && (*required)[i].as_text() == key;
        }
        if (!listed) continue;
        if (auto found = find_unresolvable_discriminator(property, document, where + "/properties/" + key,
                                                         depth + 1, visited, unread, false)) {
          return found;
        }
      }
    }
    for (const std::string_view keyword : {"items", "additionalProperties"}) {
      const json::Value* child = member(*schema, keyword);
      // `additionalProperties` may be a plain true or false, which holds nothing to search.
      if (child == nullptr || !child->is_object()) continue;
      if (auto found = find_unresolvable_discriminator(*child, document, where + "/" + std::string(keyword),
                                                       depth + 1, visited, unread, false)) {
        return found;
      }
    }
  }
  if (const json::Array* all_of = array_member(*schema, "allOf")) {
    for (std::size_t i = 0; i < all_of->size(); ++i) {
      // The member is passed as merged, which lets a discriminator without `oneOf` be noted
      // instead of refused when `unread` is given.
      if (auto found = find_unresolvable_discriminator((*all_of)[i], document, where + "/allOf/" + std::to_string(i),
                                                       depth, visited, unread, true)) {
        return found;
      }
    }
  }
  for (const std::string_view keyword : {"oneOf", "anyOf"}) {
    const json::Array* members = array_member(*schema, keyword);
    if (members == nullptr || members->empty()) continue;
    // Only the first alternative is searched; a fault in a later one is not found from here.
    if (auto found = find_unresolvable_discriminator(members->front(), document,
                                                     where + "/" + std::string(keyword) + "/0", depth, visited,
                                                     unread, false)) {
      return found;
    }
  }
  return std::nullopt;
}

std::optional<Finding> check_operation(const json::Value& document, const json::Value& operation,
                                       const std::string& label, bool schema_test_may_find,
                                       std::vector<UnreadDiscriminator>* unread) {
  std::optional<Candidate> request;
  if (const json::Value* body = member(operation, "requestBody")) {
    if (const json::Value* schema = json_schema_of(followed_once(document, *body))) {
      request = Candidate{label + " request", schema};
    }
  }
  std::optional<Candidate> success;
  std::vector<Candidate> errors;
  if (const json::Object* responses = object_member(operation, "responses")) {
    auto entries = json_response_schemas(document, *responses);
    // Sorting by code makes the choice independent of the order in the document: with `201`
    // written before `200`, `200` is the success response. Errors are then searched in ascending
    // order as well.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [code, schema] : entries) {
      const std::string subject = label + " response " + std::string(code);
      // Entries without a JSON schema are already gone, so a `200` with no JSON content leaves the
      // place to a `201` that has some.
      if (code.front() == '2' && !success) success = Candidate{subject, schema};
      if (code.front() == '4' || code.front() == '5') errors.push_back({subject, schema});
    }
  }
  // The presence of the array decides, not its content: even an empty one leads to the return
  // below it, and the schema test is not run for this operation.
  if (const json::Array* examples = array_member(operation, "x-vorn-examples")) {
    for (std::size_t n = 0; n < examples->size(); ++n) {
      const json::Value& example = (*examples)[n];
      if (!example.is_object()) continue;
      const std::string suffix = " x-vorn-examples/" + std::to_string(n);
      if (const json::Value* value = member(example, "request"); value != nullptr && request) {
        std::set<std::string> visited;
        if (auto found = find_example_missing_discriminant(*value, *request->schema, document,
                                                           request->subject + suffix, visited)) {
          return found;
        }
      }
      const json::Value* body = member(member(example, "response"), "body");
      // An example's body is compared with the success schema alone, whatever status the example
      // may state; error schemas are used only by the schema test.
      if (body != nullptr && member(example, "response")->is_object() && success) {
        std::set<std::string> visited;
        if (auto found = find_example_missing_discriminant(*body, *success->schema, document,
                                                           success->subject + suffix, visited)) {
          return found;
        }
      }
    }
    return std::nullopt;
  }
  if (!schema_test_may_find) return std::nullopt;
  // The pointers refer to the locals above, which must not change from here on. Their order
  // decides which fault is reported when there are several: request, success, then errors.
  std::vector<const Candidate*> candidates;
  if (request) candidates.push_back(&*request);
  if (success) candidates.push_back(&*success);
  for (const Candidate& error : errors) candidates.push_back(&error);
  for (const Candidate* candidate : candidates) {
    std::set<std::pair<std::string, unsigned>> visited;
    // `unread` already holds entries from earlier candidates and operations. Remembering its size
    // lets the loop below put the subject before the new ones only: `schema/allOf/0` becomes the
    // candidate's subject followed by `schema/allOf/0`, once.
    const std::size_t before = unread != nullptr ? unread->size() : 0;
    std::optional<Finding> found =
        find_unresolvable_discriminator(*candidate->schema, document, "schema", 0, visited, unread, false);
    for (std::size_t i = before; unread != nullptr && i < unread->size(); ++i) {
      (*unread)[i].place = candidate->subject + " " + (*unread)[i].place;
    }
    if (found) {
      found->evidence = candidate->subject + " " + found->evidence;
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace

// With `unread` null, nothing is set aside and each unresolvable discriminator that the schema
// test reaches is refused. With a list, one discriminator can be noted several times, as each
// candidate starts with an empty visited set.
Refused check_missing_discriminant_property(const json::Value& document,
                                            std::vector<UnreadDiscriminator>* unread) {
  const json::Object* paths = object_member(document, "paths");
  if (paths == nullptr || paths->empty()) return std::nullopt;
  // Few objects hold a discriminator: one pass over the keys tells so without a search that hashes the name in
  // every object.
  const bool schema_test_may_find = any_object_in(document, [&](const json::Value& schema) {
    // The cheap look for a `discriminator` key comes first, so mappings are resolved for few
    // objects. If no object in the document qualifies, the schema test is skipped for every
    // operation, while the example test still runs.
    return SchemaMembers(schema.as_object()).discriminator != nullptr && has_unresolvable_mapping(document, schema);
  });
  return walk_live_operations(document, [&](const json::Value& operation, const RawOperationSite& site) -> Refused {
    const std::string label = operation_label(site.method, site.path_key);
    if (auto found = check_operation(document, operation, label, schema_test_may_find, unread)) {
      return RefusalFinding(DocumentRefusal::kMissingDiscriminantProperty, std::move(found->evidence),
                            std::move(found->fix));
    }
    return std::nullopt;
  });
}

}  // namespace tolvane::document_refusals
