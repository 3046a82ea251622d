// The type-not-defined search.
#include "document_refusals/raw/untyped_schema.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/raw_walker.h"
#include "document_refusals/raw/schema_members.h"
#include "document_refusals/shared/place_trail.h"
#include "naming/ascii.h"
#include "openapi/query/reference_text.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::document_refusals {

namespace {

// Finds the first place in a raw document where a type would be used without being defined, and
// returns it as a text. The search has two stages, both started by find_untyped_schema: operations
// tagged api are tested for responses, parameters and bodies that need a named type, then the
// component schemas are searched for unions with a member that a JSON request body refers to. The
// second stage depends on a set of names gathered from the operations beforehand, and ends early
// when that set is empty. The names are views into the document's texts, so the document must
// outlive them.
bool is_array_typed(const json::Value& schema) {
  const json::Value* type = member(schema, "type");
  if (type == nullptr) return false;
  if (type->is_text()) return type->as_text() == "array";
  if (!type->is_array()) return false;
  for (const json::Value& item : type->as_array()) {
    if (item.is_text() && item.as_text() == "array") return true;
  }
  return false;
}

// Asks about each property's schema, not about the schema itself, so an object whose properties
// are plain strings and numbers gives false.
bool any_property_needs_named_type(const json::Value& schema) {
  const json::Object* properties = object_member(schema, "properties");
  if (properties == nullptr) return false;
  for (const auto& [key, property] : *properties) {
    if (needs_named_type(property)) return true;
  }
  return false;
}

// The first tag, trimmed of every character that is neither alphabetic nor numeric, is api, Api or API.
bool is_api_tagged(const json::Value& operation) {
  // Only the first tag decides; an operation tagged "users" and then "api" does not count.
  const json::Array* tags = array_member(operation, "tags");
  if (tags == nullptr || tags->empty() || !tags->front().is_text()) return false;
  const std::u32string tag = platform::decode_utf8(tags->front().as_text());
  std::size_t begin = 0;
  // Both ends move inward and the middle is left alone: "-api-" becomes "api", while "api v2"
  // keeps its blank and does not match. A tag without a letter or digit ends with begin equal to
  // end, which gives an empty text.
  std::size_t end = tag.size();
  while (begin < end && !platform::is_alphanumeric(tag[begin])) ++begin;
  while (end > begin && !platform::is_alphanumeric(tag[end - 1])) --end;
  const std::string trimmed = platform::encode_utf8(std::u32string_view(tag).substr(begin, end - begin));
  return trimmed == "api" || trimmed == "Api" || trimmed == "API";
}

// Takes exactly three digits, so "default" and "4XX" are no error status. The accepted codes have
// gaps: 427, 432 to 443 and 452 to 497 are left out, while 444 stands alone.
bool is_error_status(std::string_view key) {
  if (key.size() != 3) return false;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
  }
  const int code = (key[0] - '0') * 100 + (key[1] - '0') * 10 + (key[2] - '0');
  return (code >= 400 && code <= 426) || (code >= 428 && code <= 431) || code == 444 ||
         (code >= 449 && code <= 451) || (code >= 498 && code <= 511);
}

// The single content entry of a resolved response or body: its key and media type, when it has exactly one.
const json::Object::value_type* single_content(const json::Value& holder) {
  const json::Object* content = object_member(holder, "content");
  if (content == nullptr || content->size() != 1) return nullptr;
  return &content->entry(0);
}

// Picks one response and tests its schema. "200" wins; without it a sole entry of the 2xx kind is
// taken, and "default" is used only when there is no such entry. Responses "201" and "204"
// together leave the choice open, so nothing is reported.
std::optional<std::string> success_subject(const json::Value& document, const json::Object& responses) {
  std::vector<const json::Object::value_type*> collected;
  const json::Object::value_type* chosen = nullptr;
  for (const auto& entry : responses) {
    // The last two characters are not checked, so a range key such as "2XX" is collected too.
    if (entry.first.size() == 3 && entry.first.front() == '2') collected.push_back(&entry);
  }
  for (const auto* entry : collected) {
    if (entry->first == "200") chosen = entry;
  }
  if (chosen == nullptr && collected.size() == 1) chosen = collected.front();
  if (chosen == nullptr && collected.size() >= 2) return std::nullopt;
  std::string name;
  const json::Value* response = nullptr;
  if (chosen != nullptr) {
    name = chosen->first;
    response = &chosen->second;
  } else {
    auto it = responses.find("default");
    if (it == responses.end()) return std::nullopt;
    name = "default";
    response = &it->second;
  }
  // A response with two media types yields no entry here and is passed over. The key only has to
  // contain "json" in any letter case, so "application/problem+json" counts.
  const json::Object::value_type* media = single_content(resolve_once(document, *response));
  if (media == nullptr || naming::ascii_lower(media->first).find("json") == std::string::npos) return std::nullopt;
  const json::Value* schema = member(media->second, "schema");
  if (schema == nullptr || !needs_named_type(*schema)) return std::nullopt;
  return "responses/" + name;
}

// Asks a different question for each kind of body: form bodies are judged by their properties
// alone, JSON bodies by reference target, array items or properties, and other media types never
// need a type.
bool request_body_needs_type(const json::Value& document, const json::Value& operation) {
  const json::Value* body = member(operation, "requestBody");
  if (body == nullptr) return false;
  const json::Object::value_type* media = single_content(resolve_once(document, *body));
  if (media == nullptr) return false;
  const json::Value* schema = member(media->second, "schema");
  if (schema == nullptr) return false;
  const std::string key = naming::ascii_lower(media->first);
  // The whole key must match, so a form type followed by a parameter such as a charset fails here
  // and then at the "json" test.
  if (key == "multipart/form-data" || key == "application/x-www-form-urlencoded") {
    return any_property_needs_named_type(*schema);
  }
  if (key.find("json") == std::string::npos) return false;
  // A reference has to be handled before the inline cases, and not through needs_named_type, which
  // says true for any reference. Here it counts only when its target is an enum, a const or a
  // primitive; a reference to a plain object schema does not.
  if (schema->is_object() && has_member(*schema, "$ref")) {
    const json::Value& target = resolve_once(document, *schema);
    return target.is_object() &&
           (has_member(target, "enum") || has_member(target, "const") || has_type(target, "integer") ||
            has_type(target, "boolean") || has_type(target, "string") || has_type(target, "number"));
  }
  if (schema->is_object()) {
    if (is_array_typed(*schema)) {
      const json::Value* items = member(*schema, "items");
      return items != nullptr && needs_named_type(*items);
    }
    return any_property_needs_named_type(*schema);
  }
  return false;
}

// The order of the tests decides which place is reported when several apply: error responses, the
// success response, parameters, then the request body.
std::optional<std::string> api_operation_subject(const json::Value& document, const json::Value& item,
                                                 const json::Value& operation) {
  if (const json::Object* responses = object_member(operation, "responses")) {
    for (const auto& [key, response] : *responses) {
      // An error status is enough by itself; the response's content is not looked at.
      if (is_error_status(key)) return "responses/" + key;
    }
    if (auto subject = success_subject(document, *responses)) return subject;
  }
  // The path item's shared parameters come before the operation's own, so a shared one is reported
  // first.
  for (const json::Value* holder : {&item, &operation}) {
    const json::Array* parameters = array_member(*holder, "parameters");
    if (parameters == nullptr) continue;
    for (const json::Value& element : *parameters) {
      const json::Value& parameter = resolve_once(document, element);
      // Parameters in a header or cookie are skipped whatever their schema is.
      if (!text_member_is(parameter, "in", "path") && !text_member_is(parameter, "in", "query")) continue;
      const json::Value* schema = member(parameter, "schema");
      if (schema == nullptr || !needs_named_type(*schema)) continue;
      const std::string* name = text_member(parameter, "name");
      return "parameter " + (name != nullptr ? *name : std::string());
    }
  }
  if (request_body_needs_type(document, operation)) return std::string("requestBody");
  return std::nullopt;
}

// Compares the reference's text after the prefix with names that were cut from other references in
// the same way, so both sides keep the spelling used in the document.
bool refers_to_body_schema(const std::unordered_set<std::string_view>& names, const json::Value& schema) {
  const std::string* reference = text_member(schema, "$ref");
  if (reference == nullptr || !reference->starts_with(openapi::kComponentSchemasPrefix) || names.empty()) return false;
  return names.contains(std::string_view(*reference).substr(openapi::kComponentSchemasPrefix.size()));
}

bool any_refers_to_body_schema(const std::unordered_set<std::string_view>& names, const json::Array* members) {
  if (members == nullptr) return false;
  for (const json::Value& item : *members) {
    if (refers_to_body_schema(names, item)) return true;
  }
  return false;
}

// What the search of a union's members refuses: `told_apart_by_constants` also a member of a union told apart by
// a one-value enum or const in every member, whose type keeps that property as a field of its own wherever it is
// used alone.
struct BodyMemberSearch {
  // Held by reference: the set must live as long as the search.
  const std::unordered_set<std::string_view>& names;
  bool told_apart_by_constants = true;
};

// Tests the unions of this schema first, then descends into its items, additionalProperties, union
// and allOf members and properties. References are not followed, so the recursion is bounded by
// the document's nesting; a referenced component is reached when the caller comes to its own
// entry.
std::optional<std::string> find_body_schema_in_union(const json::Value& document, const json::Value& schema,
                                                     PlaceTrail& places, PlaceTrail::Place subject,
                                                     const BodyMemberSearch& search) {
  if (!schema.is_object()) return std::nullopt;
  const std::unordered_set<std::string_view>& names = search.names;
  const SchemaMembers held(schema.as_object());
  // A union finds something only through a member that refers to a body schema: most have none, and the
  // discriminant inference, which resolves every member, is skipped for them.
  if (const json::Array* members = as_array(held.one_of); any_refers_to_body_schema(names, members)) {
    if (has_inferable_discriminant(document, *members)) {
      // With the flag off the loop does not run, and the discriminator branch below is still
      // skipped, so a union told apart by constants passes at this level.
      for (std::size_t i = 0; search.told_apart_by_constants && i < members->size(); ++i) {
        if (refers_to_body_schema(names, (*members)[i])) return places.text(subject) + "/oneOf/" + std::to_string(i);
      }
    } else if (const json::Value* discriminator = member(schema, "discriminator")) {
      // A discriminator matters only with a non-empty mapping and a property name.
      const json::Object* mapping = object_member(*discriminator, "mapping");
      const std::string* property = text_member(*discriminator, "propertyName");
      if (mapping != nullptr && !mapping->empty() && property != nullptr && !property->empty() && !members->empty()) {
        for (std::size_t i = 0; i < members->size(); ++i) {
          if (!refers_to_body_schema(names, (*members)[i])) continue;
          const json::Object* properties = object_member(resolve_once(document, (*members)[i]), "properties");
          // The member must list the discriminator property among its own properties. With the
          // property name "kind" and a second member that has only "id", the place ends in
          // "/oneOf/1"; a property that comes only through the member's allOf is not seen.
          if (properties == nullptr || properties->find(*property) == properties->end()) {
            return places.text(subject) + "/oneOf/" + std::to_string(i);
          }
        }
      }
    }
  }
  // The reference test has to come before the inference: it is false for missing members, which
  // keeps the dereference valid. An anyOf is refused only through inferred constants; its
  // discriminator is not consulted.
  if (const json::Array* members = as_array(held.any_of); search.told_apart_by_constants &&
                                                          any_refers_to_body_schema(names, members) &&
                                                          has_inferable_discriminant(document, *members)) {
    for (std::size_t i = 0; i < members->size(); ++i) {
      if (refers_to_body_schema(names, (*members)[i])) return places.text(subject) + "/anyOf/" + std::to_string(i);
    }
  }
  for (const auto& [keyword, child] : {std::pair<std::string_view, const json::Value*>{"items", held.items},
                                       {"additionalProperties", held.additional_properties}}) {
    // additionalProperties may be a plain true or false, which has nothing to descend into.
    if (child == nullptr || !child->is_object()) continue;
    if (auto found = find_body_schema_in_union(document, *child, places, places.add(subject, "/", keyword), search)) {
      return found;
    }
  }
  using Union = std::pair<std::string_view, const json::Array*>;
  // This second pass over the members looks for unions nested inside them; the tests above looked
  // only at the members' own references.
  for (const auto& [keyword, members] : {Union{"oneOf", as_array(held.one_of)}, Union{"anyOf", as_array(held.any_of)},
                                         Union{"allOf", as_array(held.all_of)}}) {
    if (members == nullptr) continue;
    for (std::size_t i = 0; i < members->size(); ++i) {
      const PlaceTrail::Place child_subject = places.add(subject, "/", keyword, "/", i);
      if (auto found = find_body_schema_in_union(document, (*members)[i], places, child_subject, search)) return found;
    }
  }
  if (const json::Object* properties = as_object(held.properties)) {
    for (const auto& [key, property] : *properties) {
      if (auto found =
              find_body_schema_in_union(document, property, places, places.add(subject, "/properties/", key), search)) {
        return found;
      }
    }
  }
  return std::nullopt;
}

// Views of the document's reference texts.
class BodySchemaNames : public RawVisitor {
 public:
  explicit BodySchemaNames(const json::Value& document) : document_(document) {}
  // Component schema names without the reference prefix.
  std::unordered_set<std::string_view> names;

  RawPart parts() const override { return RawPart::Operation; }
  // A GET's body is never read: it is passed over before its ignore mark is looked at.
  Refused operation(const json::Value& operation, const RawOperationSite& site, const RawPlace&) override {
    // Operations outside "paths" add no names.
    if (site.section != "paths" || site.method == "get" || !operation.is_object() || is_marked_ignored(operation)) {
      return std::nullopt;
    }
    const json::Value* body = member(operation, "requestBody");
    if (body == nullptr) return std::nullopt;
    if (const std::string* reference = text_member(*body, "$ref"); reference != nullptr) {
      const json::Value& target = resolve_once(document_, *body);
      // A reference that leads to something other than an object ends the reading of this body.
      if (&target != body && !target.is_object()) return std::nullopt;
      body = &target;
    }
    // The key must be exactly "application/json", which is stricter than the "json" substring test
    // used for api operations.
    const json::Value* media = member(member(body, "content"), "application/json");
    const json::Value* schema = member(media, "schema");
    if (object_member(*body, "content") == nullptr || media == nullptr || !media->is_object() || schema == nullptr ||
        !schema->is_object()) {
      return std::nullopt;
    }
    // Only a schema that is itself a reference gives a name; an array whose items are references
    // adds none.
    const std::string* reference = text_member(*schema, "$ref");
    if (reference != nullptr && reference->starts_with(openapi::kComponentSchemasPrefix)) {
      names.insert(std::string_view(*reference).substr(openapi::kComponentSchemasPrefix.size()));
    }
    return std::nullopt;
  }

 private:
  const json::Value& document_;
};

std::unordered_set<std::string_view> body_schema_names(const json::Value& document) {
  BodySchemaNames visitor(document);
  // The visitor never refuses and works only by filling its set, so the walk's result carries
  // nothing.
  static_cast<void>(walk_raw_document(document, visitor));
  return std::move(visitor.names);
}

}  // namespace

// Follows a chain of single children in a loop and recurses only for allOf. Each step moves to a
// nested value and a reference ends the chain at once, so the loop terminates even when schemas
// refer to each other. An array whose items are a map of references goes from items to
// additionalProperties and gives true there.
bool needs_named_type(const json::Value& schema) {
  const json::Value* current = &schema;
  while (true) {
    if (!current->is_object()) return false;
    if (has_member(*current, "$ref") || has_member(*current, "enum") || has_member(*current, "const")) return true;
    const json::Array* members = array_member(*current, "oneOf");
    // An anyOf is considered only when there is no oneOf array.
    if (members == nullptr) members = array_member(*current, "anyOf");
    if (members != nullptr) {
      std::vector<const json::Value*> live;
      for (const json::Value& item : *members) {
        // Members of type "null" do not count: a string or null leaves one live member, and the
        // loop goes on with the string and ends in false. Two live members need a named type
        // whatever they are.
        if (!(item.is_object() && text_member_is(item, "type", "null"))) live.push_back(&item);
      }
      if (live.empty()) return false;
      if (live.size() >= 2) return true;
      current = live.front();
      continue;
    }
    // Once an allOf is present it decides alone; properties written beside it are not examined.
    if (const json::Array* all_of = array_member(*current, "allOf")) {
      for (const json::Value& item : *all_of) {
        if (needs_named_type(item)) return true;
      }
      return false;
    }
    if (is_array_typed(*current)) {
      const json::Value* items = member(*current, "items");
      if (items == nullptr) return false;
      current = items;
      continue;
    }
    const json::Object* properties = object_member(*current, "properties");
    // An object without properties is judged by its additionalProperties schema, so a bare object
    // gives false.
    if (properties != nullptr && !properties->empty()) return true;
    const json::Value* additional = member(*current, "additionalProperties");
    if (additional == nullptr || !additional->is_object()) return false;
    current = additional;
  }
}

std::optional<std::string> find_untyped_schema(const json::Value& document, const base::DepartureOptions& departures) {
  if (object_member(document, "paths") == nullptr) return std::nullopt;
  // Only Vorn fails on a group named "api": here its types are written like any other group's.
  if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted)) {
    Refused api = walk_live_operations(document, [&](const json::Value& operation, const RawOperationSite& site) {
      std::optional<std::string> subject;
      if (operation.is_object() && is_api_tagged(operation)) {
        subject = api_operation_subject(document, *site.item, operation);
      }
      // An empty result means this operation has nothing to report.
      if (!subject) return Refused();
      return Refused(RefusalFinding(DocumentRefusal::kTypeNotDefined,
                                    operation_label(site.method, site.path_key) + " " + *subject));
    });
    if (api) return std::move(api->evidence);
  }
  const std::unordered_set<std::string_view> names = body_schema_names(document);
  // Without names no union member can match, so the component search would find nothing.
  if (names.empty()) return std::nullopt;
  const json::Object* schemas = component_schemas(document);
  if (schemas == nullptr) return std::nullopt;
  PlaceTrail places;
  // This departure lifts only the refusal of unions told apart by constants; the discriminator
  // mapping test still applies.
  const BodyMemberSearch search{names, !departs(departures, base::Departure::kDiscriminatedMemberSentAlone)};
  for (const auto& [name, schema] : *schemas) {
    // Places belong to one component's search, so the trail starts afresh for each and does not
    // grow over the whole document.
    places.clear();
    const PlaceTrail::Place subject = places.add(PlaceTrail::kNoParent, "components/schemas/", name);
    if (auto found = find_body_schema_in_union(document, schema, places, subject, search)) return found;
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
