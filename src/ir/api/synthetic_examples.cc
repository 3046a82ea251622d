// Whether an operation's usage examples are built from placeholder values.
#include "ir/api/synthetic_examples.h"

#include <vector>

#include "ir/api/request_body_helpers.h"
#include "ir/api/responses.h"
#include "ir/api/success_responses.h"
#include "ir/types/name_lookup.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// The depth tests use `>`, so depths 0 to 8 are processed and depth 9 returns at once. Neither
// walk that uses this limit records where it has been, so the limit is what ends a component that
// contains itself.
constexpr unsigned kRequiredDepth = 8;
// Steps into a property or into array items count towards this limit; following a reference or
// entering a oneOf or anyOf member does not.
constexpr unsigned kExampleDepth = 5;

// Follows a single reference. A dangling one gives back the schema itself, so callers can still
// find `reference` set on the result. The result refers into the argument or the document and must
// not outlive them.
const Schema& resolved(const openapi::OpenApi& document, const Schema& schema) {
  if (!schema.reference) return schema;
  const Schema* component = openapi::component_by_last_segment(&document.components.schemas, *schema.reference);
  return component != nullptr ? *component : schema;
}

bool schema_declares_example(const Schema& schema) { return schema.example || !schema.examples.empty(); }

// The names of a listed `required`; none for an unlisted one, whatever names it was given since.
const std::vector<std::string>& listed_required_names(const Schema& schema) {
  // Static, because the function returns a reference and needs an empty list that outlives the
  // call.
  static const std::vector<std::string> kNone;
  return schema.required.is_listed() ? schema.required.names() : kNone;
}

// An absent body or empty content gives false. When request_body_media picks no entry, a multipart
// or urlencoded form key still gives false, so a true result means neither kind of entry exists.
bool body_not_json(const openapi::Operation& operation) {
  if (!operation.request_body || operation.request_body->content.empty()) return false;
  const auto& content = operation.request_body->content;
  if (request_body_media(content)) return false;
  for (const auto& [key, entry] : content) {
    if (key.starts_with("multipart/") || key == "application/x-www-form-urlencoded") return false;
  }
  return true;
}

bool response_not_json(const openapi::OpenApi& document, const openapi::Operation& operation) {
  const openapi::Response* success = success_response(operation);
  if (success == nullptr || success->content.empty()) return false;
  for (const auto& [key, entry] : success->content) {
    // An event stream rules out a true result unless its schema is a binary string reference; a
    // stream without a schema rules it out too.
    if (key == "text/event-stream" && (!entry.schema || !is_binary_string_ref(document, *entry.schema))) return false;
    if (key == "*/*" || openapi::is_json_media_type(key)) return false;
  }
  return true;
}

bool object_query_parameter(const openapi::OpenApi& document, const openapi::Operation& operation) {
  for (const openapi::Parameter& parameter : operation.parameters) {
    if (!parameter.location || *parameter.location != openapi::ParameterLocation::Query) continue;
    if (!parameter.required.value_or(false) || !parameter.schema) continue;
    const Schema& schema = resolved(document, *parameter.schema);
    // A schema without a type counts as an object once it has properties, while a declared object
    // without properties does not count.
    if ((!schema.ty || openapi::first_non_null_type(schema) == "object") && !schema.properties.values.empty()) {
      return true;
    }
  }
  return false;
}

// The fallback lets the union and inheritance checks cover urlencoded bodies as well; the later
// checks in uses_synthetic_examples ask request_body_media alone.
const openapi::MediaTypeDecl* body_entry(const openapi::RequestBody& body) {
  if (auto media = request_body_media(body.content)) return media->second;
  return body.content.get("application/x-www-form-urlencoded");
}

bool empty_union_members(const openapi::RequestBody& body, const Schema& schema) {
  if (!body.required.value_or(false)) return false;
  // oneOf takes precedence, so anyOf is looked at when oneOf is absent.
  const std::vector<Schema>* members = schema.one_of ? &*schema.one_of : schema.any_of ? &*schema.any_of : nullptr;
  if (members == nullptr) return false;
  for (const Schema& member : *members) {
    if (!constrains_nothing(member)) return false;
  }
  return true;
}

// Looks for an inline allOf property that a referenced component requires, that the schema and its
// inline members do not list as required, and that has no example. With allOf of a Base requiring
// "id" and an inline member declaring "id" without an example, the result is true; if the inline
// member also lists "id" as required, that property is skipped.
bool inherited_required_without_example(const openapi::OpenApi& document, const Schema& schema) {
  if (!schema.all_of) return false;
  std::set<std::string> inherited;
  std::set<std::string> own(listed_required_names(schema).begin(), listed_required_names(schema).end());
  for (const Schema& member : *schema.all_of) {
    if (member.reference) {
      const Schema* component = openapi::component_by_last_segment(&document.components.schemas, *member.reference);
      if (component != nullptr) collect_required_names(document, *component, inherited, 0);
    } else {
      own.insert(listed_required_names(member).begin(), listed_required_names(member).end());
    }
  }
  if (inherited.empty()) return false;
  // A second pass is needed because an inline member may precede the reference that requires its
  // property; both name sets must be complete first.
  for (const Schema& member : *schema.all_of) {
    if (member.reference) continue;
    for (const auto& [key, property] : member.properties.values) {
      if (!inherited.contains(key) || own.contains(key)) continue;
      std::vector<std::string> visited;
      if (!has_example_deep(document, property, 0, visited)) return true;
    }
  }
  return false;
}

bool media_has_resolvable_example(const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry) {
  if (entry.example) return true;
  for (const auto& [name, example] : entry.examples) {
    if (resolve_example(document, example) != nullptr) return true;
  }
  return false;
}

}  // namespace

// Adds to `names` without clearing it, so callers can gather several components into one set.
void collect_required_names(const openapi::OpenApi& document, const Schema& schema, std::set<std::string>& names,
                            unsigned depth) {
  if (depth > kRequiredDepth) return;
  names.insert(listed_required_names(schema).begin(), listed_required_names(schema).end());
  if (!schema.all_of) return;
  for (const Schema& member : *schema.all_of) {
    // A member whose reference finds no component is walked as it stands.
    const Schema* component = member.reference
                                  ? openapi::component_by_last_segment(&document.components.schemas, *member.reference)
                                  : nullptr;
    collect_required_names(document, component != nullptr ? *component : member, names, depth + 1);
  }
}

// One unlisted `required` anywhere in the inline tree is enough. References are not followed, so
// callers resolve the top schema first.
bool has_unlisted_required(const Schema& schema) {
  if (!schema.required.is_listed()) return true;
  for (const auto& [key, property] : schema.properties.values) {
    if (has_unlisted_required(property)) return true;
  }
  if (schema.items && has_unlisted_required(*schema.items)) return true;
  if (schema.additional_properties) {
    if (const auto* nested = std::get_if<1>(&*schema.additional_properties); nested != nullptr && *nested) {
      if (has_unlisted_required(**nested)) return true;
    }
  }
  for (const auto* members : {&schema.one_of, &schema.any_of, &schema.all_of}) {
    if (!*members) continue;
    for (const Schema& member : **members) {
      if (has_unlisted_required(member)) return true;
    }
  }
  return false;
}

bool has_empty_required_property(const openapi::OpenApi& document, const Schema& schema, unsigned depth) {
  if (depth > kRequiredDepth) return false;
  // An example here or on the referenced component covers everything below, so the search stops
  // before looking at properties.
  if (schema_declares_example(schema)) return false;
  const Schema& r = resolved(document, schema);
  if (schema_declares_example(r)) return false;
  const NameLookup required(listed_required_names(r));
  for (const auto& [key, property] : r.properties.values) {
    if (!required.contains(key) || schema_declares_example(property)) continue;
    const Schema& t = property.reference ? resolved(document, property) : property;
    // A property that still carries a reference after one resolving step is not judged empty.
    if (!t.reference && openapi::type_absent_or_only_null(t)) {
      if (constrains_nothing(t) && !schema_declares_example(t)) return true;
    }
    if (!t.properties.values.empty() && has_empty_required_property(document, property, depth + 1)) return true;
  }
  return false;
}

// `visited` holds the references on the current path, and each call leaves it as it found it.
bool has_example_deep(const openapi::OpenApi& document, const Schema& schema, unsigned depth,
                      std::vector<std::string>& visited) {
  if (depth > kExampleDepth) return false;
  const Schema* s = &schema;
  while (true) {
    if (s->reference) {
      // With A referring to B and B back to A, the second arrival at A ends here with false. Depth
      // would not stop this, since references do not raise it.
      if (contains_name(visited, *s->reference)) return false;
      const Schema* component = openapi::component_by_last_segment(&document.components.schemas, *s->reference);
      if (component == nullptr) return false;
      visited.push_back(*s->reference);
      const bool found = has_example_deep(document, *component, depth, visited);
      // Removed again so that a sibling branch may enter the same component.
      visited.pop_back();
      return found;
    }
    // A union is decided by its members alone: the first list present settles the answer, and the
    // schema's own properties are not reached.
    for (const auto* members : {&s->one_of, &s->any_of}) {
      if (!*members) continue;
      for (const Schema& member : **members) {
        if (has_example_deep(document, member, depth, visited)) return true;
      }
      return false;
    }
    if (openapi::first_non_null_type(*s) != "array") break;
    // An array of arrays of strings met at depth 3 brings the string to depth 5, where its example
    // still counts; an array met at depth 5 gives false.
    if (!s->items || depth == kExampleDepth) return false;
    s = s->items.get();
    ++depth;
  }
  if (schema_declares_example(*s)) return true;
  for (const auto& [key, property] : s->properties.values) {
    if (has_example_deep(document, property, depth + 1, visited)) return true;
  }
  if (s->all_of) {
    for (const Schema& member : *s->all_of) {
      if (member.reference) continue;
      for (const auto& [key, property] : member.properties.values) {
        if (has_example_deep(document, property, depth + 1, visited)) return true;
      }
    }
  }
  return false;
}

bool uses_synthetic_examples(const openapi::OpenApi& document, const openapi::Operation& operation) {
  if (body_not_json(operation)) return true;
  if (response_not_json(document, operation)) return true;
  if (const Schema* schema = success_response_schema(operation); schema != nullptr && schema->unresolved_reference) {
    return true;
  }
  if (object_query_parameter(document, operation)) return true;
  // Everything below reads the body, so an operation without one must leave here.
  if (!operation.request_body) return false;
  const openapi::RequestBody& body = *operation.request_body;
  if (const openapi::MediaTypeDecl* entry = body_entry(body); entry != nullptr && entry->schema) {
    const Schema& s = resolved(document, *entry->schema);
    if (empty_union_members(body, s)) return true;
    if (inherited_required_without_example(document, s)) return true;
  }
  const auto media = request_body_media(body.content);
  if (media && media->second->schema && has_unlisted_required(resolved(document, *media->second->schema))) return true;
  // An example on the media type makes the property search unnecessary. The schema is passed
  // unresolved so that an example beside its reference is seen too.
  if (media && !media_has_resolvable_example(document, *media->second) && media->second->schema &&
      has_empty_required_property(document, *media->second->schema, 0)) {
    return true;
  }
  return false;
}

}  // namespace tolvane::ir
