// The per-operation example refusals, then the component-schema ones.
#include "document_refusals/raw/example_refusals.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/raw/component_example_refusals.h"
#include "document_refusals/raw/example_schema_visitors.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/schema_members.h"
#include "json/json_writer.h"
#include "openapi/query/operation_place.h"

namespace tolvane::document_refusals {

namespace {

using Finding = std::optional<ExampleFinding>;

// Whether the schema-graph walks of the checks can find anything at all: each finds only at a schema of its kind.
struct GraphWalkScreen {
  // Set when find_nullable_base finds something at some object of the document; without it
  // response_extends_nullable walks nothing.
  bool nullable_base = false;
  // The same for find_redeclared_discriminant and response_redeclared_discriminant.
  bool redeclared_discriminant = false;
  // The same for schema_example_mismatch; both the response and the request schema walk depend on
  // it.
  bool schema_example = false;
};

// What the checks of one operation read: check_example_refusals builds it once per operation, so
// the parameters and media types are resolved once and shared. It holds references and pointers
// into the document and the screen, which must outlive it.
struct OperationView {
  const GraphWalkScreen& screen;
  const json::Value& document;
  const OperationRecord& record;
  const json::Value& op;
  const json::Value& item;
  // The checks test is_object on an entry before they read its members.
  std::vector<const json::Value*> params;
  // Null when the operation has no such media type; the checks that read it or request_media test
  // for that first.
  const json::Value* response_media;
  const json::Value* request_media;
  base::DepartureOptions departures = base::kVornStrictOptions;
};

// `evidence` does not name the operation yet: check_example_refusals puts the label in front when
// it refuses, or sets `place` when it only collects the finding.
Finding found(DocumentRefusal id, std::string evidence, std::string fix = {}) {
  return ExampleFinding{id, std::move(evidence), std::move(fix)};
}

// An example whose value is not of its schema's type (or format); the other ids of a finding name no fix.
Finding found_with_value_fix(DocumentRefusal id, std::string evidence) {
  return found(id, std::move(evidence),
               id == DocumentRefusal::kExampleTypeMismatch
                   ? "write the example as a value of its schema's type and format"
                   : std::string());
}

// A: a required header parameter named like the document's version header.
Finding version_header_redeclared(const OperationView& view) {
  // x-tolvane-version hides x-vorn-version even when it names no header; the check then finds
  // nothing.
  const json::Value* version = member(view.document, "x-tolvane-version");
  if (version == nullptr) version = member(view.document, "x-vorn-version");
  const std::string* header = version == nullptr ? nullptr : text_member(*version, "header");
  if (version == nullptr || !version->is_object() || header == nullptr) return std::nullopt;
  // Only a required parameter conflicts; an optional one of the same name passes.
  for (const json::Value* parameter : view.params) {
    if (parameter->is_object() && text_member_is(*parameter, "in", "header") &&
        text_member_is(*parameter, "name", *header) && is_true_value(member(*parameter, "required"))) {
      return found(DocumentRefusal::kVersionHeaderRedeclaredAsParameter,
                   "header " + *header + " conflicts with version header");
    }
  }
  return std::nullopt;
}

// B: an operation header that overrides the text default of a required path-item header.
Finding header_default_differs(const OperationView& view) {
  // Pairs the required headers of the path item with the operation's headers of the same name and
  // compares their defaults. Only text defaults written directly in the parameter's schema count:
  // a schema that is a $ref is not followed, and a number as default is passed over.
  const json::Array* shared = array_member(view.item, "parameters");
  const json::Array* own = array_member(view.op, "parameters");
  if (shared == nullptr || own == nullptr || shared->empty()) return std::nullopt;
  for (const json::Value& element : *shared) {
    const json::Value* parameter = resolve_local_ref(view.document, element);
    if (parameter == nullptr || !text_member_is(*parameter, "in", "header") ||
        !is_true_value(member(*parameter, "required"))) {
      continue;
    }
    const std::string* name = text_member(*parameter, "name");
    const json::Value* schema = member(*parameter, "schema");
    const std::string* path_default = schema == nullptr ? nullptr : text_member(*schema, "default");
    if (name == nullptr || path_default == nullptr) continue;
    // The operation's header need not be required. One without a text default of its own is no
    // finding: "v1" on the path item is contradicted by "v2", not by an absent default.
    for (const json::Value& other_element : *own) {
      const json::Value* other = resolve_local_ref(view.document, other_element);
      if (other == nullptr || !other->is_object() || !text_member_is(*other, "in", "header") ||
          !text_member_is(*other, "name", *name)) {
        continue;
      }
      const json::Value* other_schema = member(*other, "schema");
      const std::string* other_default = other_schema == nullptr ? nullptr : text_member(*other_schema, "default");
      if (other_default != nullptr && *other_default != *path_default) {
        return found(DocumentRefusal::kHeaderDefaultDiffersAcrossOperations,
                     "header " + *name + " operation default overrides path default");
      }
    }
  }
  return std::nullopt;
}

// C: several request examples beside a 204 and a success response that is an empty closed object.
Finding request_examples_beside_empty_object(const OperationView& view) {
  if (view.request_media == nullptr) return std::nullopt;
  const json::Object* examples = object_member(*view.request_media, "examples");
  if (examples == nullptr || examples->size() < 2) return std::nullopt;
  const auto responses = success_responses(view.document, view.op);
  if (std::none_of(responses.begin(), responses.end(), [](const auto& entry) { return entry.first == "204"; })) {
    return std::nullopt;
  }
  for (const auto& [key, response] : responses) {
    if (key == "204") continue;
    const json::Value* media = first_json_media(*response);
    const json::Value* schema_member = media == nullptr ? nullptr : member(*media, "schema");
    if (schema_member == nullptr) continue;
    const json::Value* schema = resolve_local_ref(view.document, *schema_member);
    if (schema == nullptr || !schema->is_object()) continue;
    const json::Object* properties = object_member(*schema, "properties");
    const json::Value* additional = member(*schema, "additionalProperties");
    const json::Value* type = member(*schema, "type");
    // An object counts as empty only when it says so: `properties: {}` must be written,
    // additionalProperties must be absent or false, the type absent or "object", and no
    // composition may add members.
    if (properties != nullptr && properties->empty() &&
        (additional == nullptr || (additional->is_bool() && !additional->as_bool())) &&
        (type == nullptr || (type->is_text() && type->as_text() == "object")) && !has_member(*schema, "allOf") &&
        !has_member(*schema, "oneOf") && !has_member(*schema, "anyOf")) {
      return found(DocumentRefusal::kExampleTypeMismatch, "requestBody examples",
                   "keep one request example, or give the empty success object a property");
    }
  }
  return std::nullopt;
}

// D: optional header parameters with a referenced schema, whose generated example is the header's name.
Finding optional_header_examples(const OperationView& view) {
  // Runs through a row of conditions on the operation first, and a single one that fails ends the
  // check: a first tag, a suitable operationId, no x-vorn-sdk member, and a response schema that
  // is a $ref whose target is not typed as something other than an object. Only then are the
  // headers looked at.
  const json::Array* tags = array_member(view.op, "tags");
  if (tags == nullptr || tags->empty()) return std::nullopt;
  const json::Value* operation_id = member(view.op, "operationId");
  // With a text tag, a missing operationId is fine and only one equal to the tag ends the check;
  // with a tag of another kind, a text operationId is needed.
  if (tags->front().is_text()) {
    if (operation_id != nullptr && operation_id->is_text() && operation_id->as_text() == tags->front().as_text()) {
      return std::nullopt;
    }
  } else if (operation_id == nullptr || !operation_id->is_text()) {
    return std::nullopt;
  }
  // as_object needs an object, which the operation is known to be because its tags were found.
  for (const auto& [key, value] : view.op.as_object()) {
    if (key.size() >= 10 && key.starts_with("x-vorn-sdk")) return std::nullopt;
  }
  if (view.response_media == nullptr) return std::nullopt;
  const json::Value* schema = member(*view.response_media, "schema");
  if (schema == nullptr || !schema->is_object() || text_member(*schema, "$ref") == nullptr) return std::nullopt;
  const json::Value* target = resolve_local_ref(view.document, *schema);
  if (target == nullptr) return std::nullopt;
  if (target->is_object() && has_member(*target, "type") && !has_type(*target, "object")) return std::nullopt;
  for (const json::Value* parameter : view.params) {
    if (!parameter->is_object() || !text_member_is(*parameter, "in", "header")) continue;
    // Required headers and headers with an inline schema are passed over, which is why the fix
    // below names those two ways out.
    if (is_true_value(member(*parameter, "required"))) continue;
    const json::Value* parameter_schema = member(*parameter, "schema");
    if (parameter_schema == nullptr || text_member(*parameter_schema, "$ref") == nullptr) continue;
    const json::Value* s = resolve_local_ref(view.document, *parameter_schema);
    const std::string* name = text_member(*parameter, "name");
    if (s == nullptr || name == nullptr) continue;
    const std::string evidence = "header " + *name;
    const json::Array* values = array_member(*s, "enum");
    // For header X-Mode with the enum fast, slow the name is not listed, which is a finding in
    // vorn-strict mode; with the refusal lifted the loop goes on to the next header. A string enum
    // with format date stays in this branch and is not judged as a date.
    if (has_type(*s, "string") && values != nullptr) {
      const bool listed = std::any_of(values->begin(), values->end(), [&](const json::Value& value) {
        return value.is_text() && value.as_text() == *name;
      });
      // Vorn's usage examples would pass the header's name as the value; the SDK types the header as text and
      // its examples show a placeholder, so only Vorn refuses.
      if (!listed && !departs(view.departures, base::Departure::kVornOnlyRefusalsLifted)) return found(DocumentRefusal::kExampleNotEnumValue, evidence);
    } else if (has_type(*s, "integer") || (has_type(*s, "string") && text_member_is(*s, "format", "date"))) {
      // This branch asks for no departure, and the table marks the check as Breaks, so the finding
      // stands whether or not the Vorn-only refusals are lifted.
      return found(DocumentRefusal::kExampleTypeMismatch, evidence,
                   "write the header's schema inline instead of a $ref, or declare the header required: true");
    }
  }
  return std::nullopt;
}

// Shared by the checks that search a media type's whole schema graph: `visitor` judges one schema
// and returns the evidence, which goes behind `prefix`. `required_only` is passed on to
// find_in_schema.
Finding walk_media_schema(const OperationView& view, const json::Value* media, bool required_only,
                          const SchemaVisitor& visitor, DocumentRefusal id, const std::string& prefix) {
  const json::Value* schema = media == nullptr ? nullptr : member(*media, "schema");
  if (schema == nullptr) return std::nullopt;
  std::unordered_set<const json::Value*> visited;
  if (auto result = find_in_schema(view.document, *schema, required_only, visitor, visited)) {
    return found_with_value_fix(id, prefix + *result);
  }
  return std::nullopt;
}

// F: a readOnly request property that an allOf base requires.
Finding read_only_required_by_base(const OperationView& view) {
  if (view.request_media == nullptr) return std::nullopt;
  const json::Value* schema = member(*view.request_media, "schema");
  if (schema == nullptr) return std::nullopt;
  // Both members must stand on the media type's schema itself: it is read as written, so a schema
  // that is only a $ref is not followed.
  const json::Object* properties = object_member(*schema, "properties");
  const json::Array* all_of = array_member(*schema, "allOf");
  if (properties == nullptr || properties->empty() || all_of == nullptr || all_of->empty()) return std::nullopt;
  for (const auto& [name, property] : *properties) {
    if (!is_true_value(member(property, "readOnly"))) continue;
    for (const json::Value& item : *all_of) {
      // Only referenced bases count; an inline allOf item is passed over.
      const std::string* reference = text_member(item, "$ref");
      if (reference == nullptr) continue;
      const json::Value* target = resolve_local_ref(view.document, item);
      const json::Object* base_properties = target == nullptr ? nullptr : object_member(*target, "properties");
      // The base has to declare the property as well as require it; a name that stands only in its
      // `required` is no finding.
      if (base_properties == nullptr || base_properties->find(name) == base_properties->end()) continue;
      const auto required = required_names(*target);
      if (std::find(required.begin(), required.end(), name) != required.end()) {
        return found(DocumentRefusal::kExampleMissingRequiredProperty,
                     "request property " + name + " is readOnly but required by " + *reference);
      }
    }
  }
  return std::nullopt;
}

// J: a parameter's example (or its schema's) that violates the schema's type or date format.
Finding parameter_examples(const OperationView& view) {
  for (const json::Value* parameter : view.params) {
    if (!parameter->is_object()) continue;
    // Cookie parameters and those with an unknown `in` are not judged.
    if (!text_member_is(*parameter, "in", "path") && !text_member_is(*parameter, "in", "header") &&
        !text_member_is(*parameter, "in", "query")) {
      continue;
    }
    const json::Value* schema_member = member(*parameter, "schema");
    if (schema_member == nullptr) continue;
    const json::Value* schema = resolve_local_ref(view.document, *schema_member);
    if (schema == nullptr) continue;
    const json::Value* example = member(*parameter, "example");
    // The parameter's own example hides the schema's, even when it is null: the next test then
    // passes the parameter over.
    if (example == nullptr) example = member(*schema, "example");
    // Only texts, numbers and booleans are judged here.
    if (example == nullptr || example->is_null() || example->is_array() || example->is_object()) continue;
    if (violates_type_format(*schema, *example)) {
      const std::string* name = text_member(*parameter, "name");
      return found_with_value_fix(DocumentRefusal::kExampleTypeMismatch, "parameter " +
                                  (name != nullptr ? *name : std::string()) + " example " + compact_json(*example));
    }
  }
  return std::nullopt;
}

// K and L: a media type's example against its schema.
Finding media_example(const OperationView& view, const json::Value* media, const std::string& word) {
  const json::Value* schema = media == nullptr ? nullptr : member(*media, "schema");
  if (schema == nullptr) return std::nullopt;
  const json::Value* example = member(*media, "example");
  // `example` wins over `examples`, of which only the first entry is read; its `value` is what
  // gets compared. A first entry that cannot be resolved or has no `value` ends the check, with no
  // look at the others.
  if (example == nullptr) {
    const json::Object* examples = object_member(*media, "examples");
    if (examples == nullptr || examples->empty()) return std::nullopt;
    const json::Value* first = resolve_local_ref(view.document, examples->entry(0).second);
    example = first == nullptr ? nullptr : member(*first, "value");
    if (example == nullptr) return std::nullopt;
  }
  if (auto mismatch = find_example_type_mismatch(view.document, *schema, *example)) {
    return found_with_value_fix(DocumentRefusal::kExampleTypeMismatch, word + " " + *mismatch);
  }
  return std::nullopt;
}

// M: a request example of a union property with a key that no union member's property object declares.
Finding union_example_unexpected_property(const OperationView& view) {
  if (view.request_media == nullptr) return std::nullopt;
  const json::Value* schema_member = member(*view.request_media, "schema");
  const json::Value* schema = schema_member == nullptr ? nullptr : resolve_local_ref(view.document, *schema_member);
  if (schema == nullptr || !schema->is_object()) return std::nullopt;
  const json::Object* properties = object_member(*schema, "properties");
  // oneOf hides anyOf, even when it is not a list, in which case the check ends.
  const json::Value* union_member = member(*schema, "oneOf");
  if (union_member == nullptr) union_member = member(*schema, "anyOf");
  // The schema needs `properties` of its own beside the union, since the loop below goes over
  // those.
  if (properties == nullptr || union_member == nullptr || !union_member->is_array()) return std::nullopt;
  const json::Array& members = union_member->as_array();
  if (!has_inferable_discriminant(view.document, members)) return std::nullopt;
  std::vector<std::pair<std::string, const json::Value*>> examples;
  if (const json::Value* example = member(*view.request_media, "example")) examples.emplace_back("example", example);
  if (const json::Object* named = object_member(*view.request_media, "examples")) {
    for (const auto& [name, value] : *named) {
      const json::Value* resolved = resolve_local_ref(view.document, value);
      // One named example that cannot be resolved ends the whole check, also for the examples
      // already gathered.
      if (resolved == nullptr) return std::nullopt;
      if (const json::Value* inner = member(*resolved, "value")) examples.emplace_back("examples/" + name, inner);
    }
  }
  // For one property, gathers in `allowed` the keys that the union's members declare for it, then
  // looks in the examples for another key. If one member declares pet with name and another with
  // age, an example pet with name and color is a finding for color, while name with age passes
  // although no single member has both.
  for (const auto& [property, property_schema] : *properties) {
    std::vector<std::string_view> allowed;
    bool usable = true;
    for (const json::Value& item : members) {
      const json::Value* resolved = resolve_local_ref(view.document, item);
      if (resolved == nullptr) {
        usable = false;
        break;
      }
      const json::Object* member_properties = object_member(*resolved, "properties");
      // A member that does not declare the property adds no keys and does not make the property
      // unusable.
      if (member_properties == nullptr || member_properties->find(property) == member_properties->end()) continue;
      const json::Value* declared = &member_properties->find(property)->second;
      const json::Value* s = resolve_local_ref(view.document, *declared);
      if (s == nullptr) {
        usable = false;
        break;
      }
      // A composed or open object, or one without `properties`, may take keys that cannot be
      // listed here, so the property is given up rather than judged on half a list.
      const json::Value* additional = member(*s, "additionalProperties");
      const json::Object* inner = object_member(*s, "properties");
      if (has_member(*s, "allOf") || has_member(*s, "oneOf") || has_member(*s, "anyOf") ||
          !(additional == nullptr || (additional->is_bool() && !additional->as_bool())) || inner == nullptr) {
        usable = false;
        break;
      }
      for (const auto& [key, value] : *inner) allowed.push_back(key);
    }
    // With nothing in `allowed`, each key would be a finding, so such a property is skipped.
    if (!usable || allowed.empty() || examples.empty()) continue;
    for (const auto& [label, value] : examples) {
      const json::Value* part = member(*value, property);
      if (part == nullptr || !part->is_object()) continue;
      for (const auto& [key, inner_value] : part->as_object()) {
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        return found(DocumentRefusal::kExampleUnexpectedProperty,
                     "request " + label + " " + property + "." + json::quote_json_string(key));
      }
    }
  }
  return std::nullopt;
}

// N: x-vorn-examples entries against the operation's schemas.
Finding vorn_examples(const OperationView& view) {
  const json::Array* entries = array_member(view.op, "x-vorn-examples");
  if (entries == nullptr) return std::nullopt;
  const json::Value* response_schema =
      view.response_media == nullptr ? nullptr : member(*view.response_media, "schema");
  const json::Value* request_schema = view.request_media == nullptr ? nullptr : member(*view.request_media, "schema");
  // Only parameters with a name and a schema are kept, so the schema can be dereferenced below
  // without a test.
  std::vector<const json::Value*> query;
  for (const json::Value* parameter : view.params) {
    if (parameter->is_object() && text_member_is(*parameter, "in", "query") && text_member(*parameter, "name") &&
        has_member(*parameter, "schema")) {
      query.push_back(parameter);
    }
  }
  // For one entry the response body is judged first, then the request, then the query values; the
  // first mismatch ends the check.
  for (const json::Value& entry : *entries) {
    if (!entry.is_object()) continue;
    const json::Value* response = member(entry, "response");
    const json::Value* body = response != nullptr && response->is_object() ? member(*response, "body") : nullptr;
    if (body != nullptr && response_schema != nullptr) {
      if (auto shape = check_example_shape(view.document, *response_schema, *body)) {
        return found_with_value_fix(shape->id, "x-vorn-examples response " + shape->evidence);
      }
    }
    if (const json::Value* request = member(entry, "request"); request != nullptr && request_schema != nullptr) {
      if (auto shape = check_example_shape(view.document, *request_schema, *request)) {
        return found_with_value_fix(shape->id, "x-vorn-examples request " + shape->evidence);
      }
    }
    const json::Object* provided = object_member(entry, "query-parameters");
    if (provided == nullptr || query.empty()) continue;
    for (const auto& [name, value] : *provided) {
      auto it = std::find_if(query.begin(), query.end(),
                             [&](const json::Value* parameter) { return text_member_is(*parameter, "name", name); });
      // A value for a name that no kept parameter has is passed over, not refused.
      if (it == query.end()) continue;
      if (auto shape = check_example_shape(view.document, *member(**it, "schema"), value)) {
        return found_with_value_fix(shape->id, "x-vorn-examples query " + shape->evidence);
      }
    }
  }
  return std::nullopt;
}

// A string that accepts arbitrary text, as far as these members tell: an enum, a format or a
// composition makes it more than plain, while a pattern or a length limit is not looked at.
bool is_plain_string_schema(const json::Value& schema) {
  return schema.is_object() && has_type(schema, "string") && !has_member(schema, "enum") &&
         !has_member(schema, "format") && !has_member(schema, "allOf") && !has_member(schema, "oneOf") &&
         !has_member(schema, "anyOf");
}

// The resolved schema of the first JSON media type of a resolved response.
const json::Value* response_json_schema(const json::Value& document, const json::Value& response) {
  const json::Value* resolved = resolve_local_ref(document, response);
  const json::Value* media = resolved == nullptr ? nullptr : first_json_media(*resolved);
  const json::Value* schema = media == nullptr ? nullptr : member(*media, "schema");
  return schema == nullptr ? nullptr : resolve_local_ref(document, *schema);
}

// Whether some operation of the document, looked up under the same key, gives this status a JSON
// schema other than plain text. Responses without a resolvable JSON schema say nothing either way.
bool status_has_non_text_schema(const json::Value& document, std::string_view status) {
  for (const OperationRecord& record : list_operations(document)) {
    const json::Object* responses = object_member(*record.operation, "responses");
    if (responses == nullptr) continue;
    auto it = responses->find(status);
    if (it == responses->end()) continue;
    const json::Value* schema = response_json_schema(document, it->second);
    if (schema != nullptr && !is_plain_string_schema(*schema)) return true;
  }
  return false;
}

// O: an object or array example of an error response whose schema is a plain text.
Finding error_response_examples(const OperationView& view) {
  const json::Object* responses = object_member(view.op, "responses");
  if (responses == nullptr) return std::nullopt;
  for (const auto& [key, response] : *responses) {
    // Keys of three characters such as "404" and also "5XX" count; "default" does not.
    if (key.size() != 3 || (key.front() != '4' && key.front() != '5')) continue;
    const json::Value* resolved = resolve_local_ref(view.document, response);
    const json::Value* media = resolved == nullptr ? nullptr : first_json_media(*resolved);
    if (media == nullptr) continue;
    const json::Value* example = member(*media, "example");
    const json::Value* schema_member = member(*media, "schema");
    if (example == nullptr || schema_member == nullptr) continue;
    const json::Value* schema = resolve_local_ref(view.document, *schema_member);
    if (schema == nullptr) continue;
    // One object schema for the same status elsewhere clears the finding: a 404 typed as a string
    // with an object example passes when another operation's 404 is an object. That test goes over
    // the whole document, so it comes last, after the cheap ones.
    if ((example->is_object() || example->is_array()) && is_plain_string_schema(*schema) &&
        !status_has_non_text_schema(view.document, key)) {
      return found(DocumentRefusal::kExampleTypeMismatch, "response " + key + " example " + compact_json(*example),
                   "write the example as a string, as its schema says");
    }
  }
  return std::nullopt;
}

// E: a success response that reaches an allOf over a nullable object with required properties.
Finding response_extends_nullable(const OperationView& view) {
  // With the flag unset no object of the document satisfied the visitor, so the walk could find
  // nothing.
  if (!view.screen.nullable_base) return std::nullopt;
  Finding finding = walk_media_schema(
      view, view.response_media, false, [&](const json::Value& s) { return find_nullable_base(view.document, s); },
      DocumentRefusal::kExampleMissingRequiredProperty, "response extends nullable ");
  // walk_media_schema names a fix only for kExampleTypeMismatch, so the fix for this id is set
  // here.
  if (finding) finding->fix = "make the base schema not nullable";
  return finding;
}

// G: a discriminant that a response union member redeclares while a grand-base requires it: the member's model
// would not hold what it inherits through the in-between base.
Finding response_redeclared_discriminant(const OperationView& view) {
  // The variant's model holds the fields of every base it reaches, however deep.
  if (!view.screen.redeclared_discriminant || departs(view.departures, base::Departure::kGrandBaseVariantFields)) {
    return std::nullopt;
  }
  Finding finding = walk_media_schema(
      view, view.response_media, false,
      [&](const json::Value& s) { return find_redeclared_discriminant(view.document, s); },
      DocumentRefusal::kExampleMissingRequiredProperty, "");
  if (finding) {
    finding->fix = "let the member refer to the schema that requires the discriminant directly, with the in-between "
                   "base's own properties in an allOf part of the member";
  }
  return finding;
}

// H and I: only the media types without an example of their own are walked.
bool without_example(const json::Value* media) {
  // False for a null media type as well, so the two callers need no test of their own.
  return media != nullptr && !has_member(*media, "example") && !has_member(*media, "examples");
}

Finding response_schema_examples(const OperationView& view) {
  // A media type that has `example` or `examples` is left to response_media_example.
  if (!view.screen.schema_example || !without_example(view.response_media)) return std::nullopt;
  return walk_media_schema(view, view.response_media, false, schema_example_mismatch,
                           DocumentRefusal::kExampleTypeMismatch, "response ");
}

Finding request_schema_examples(const OperationView& view) {
  if (!view.screen.schema_example || !without_example(view.request_media)) return std::nullopt;
  return walk_media_schema(view, view.request_media, true, schema_example_mismatch,
                           DocumentRefusal::kExampleTypeMismatch, "request ");
}

// Fits media_example, which takes two more arguments, to the one signature that
// OperationCheck::run allows.
Finding response_media_example(const OperationView& view) {
  return media_example(view, view.response_media, "response");
}

Finding request_media_example(const OperationView& view) { return media_example(view, view.request_media, "request"); }

// What a finding of a check means for the SDK.
enum class FindingMeans {
  Breaks,  // the SDK would be wrong: refused
  // Only Vorn's own usage examples would be wrong; the SDK's are not: refused only under --vorn-strict.
  VornOnly,
  // An example of the document that disagrees with the document's own schema: the SDK's models follow the
  // schema and its usage examples pass the value as written, so the SDK is sound all the same. Refused only
  // under --vorn-strict, and otherwise said in a warning.
  DisagreeingExample,
};

// A row of kOperationChecks. `run` is a plain function pointer, so a check can take what it needs
// only from the view; `means` tells check_example_refusals what to do with its finding once the
// Vorn-only refusals are lifted.
struct OperationCheck {
  Finding (*run)(const OperationView&);
  FindingMeans means;
};

// The checks of one operation, in their order.
constexpr OperationCheck kOperationChecks[] = {
    {version_header_redeclared, FindingMeans::Breaks},
    {header_default_differs, FindingMeans::Breaks},
    // Vorn pairs the request examples with the responses; the SDK's usage examples are made from the schema.
    {request_examples_beside_empty_object, FindingMeans::VornOnly},
    {optional_header_examples, FindingMeans::Breaks},
    // The SDK's model extends the base and reads every payload the schema allows; Vorn's example of it lacks the
    // base's required properties.
    {response_extends_nullable, FindingMeans::VornOnly},
    {read_only_required_by_base, FindingMeans::Breaks},
    {response_redeclared_discriminant, FindingMeans::Breaks},
    {response_schema_examples, FindingMeans::DisagreeingExample},
    {request_schema_examples, FindingMeans::DisagreeingExample},
    {parameter_examples, FindingMeans::DisagreeingExample},
    {response_media_example, FindingMeans::DisagreeingExample},
    {request_media_example, FindingMeans::DisagreeingExample},
    {union_example_unexpected_property, FindingMeans::DisagreeingExample},
    {vorn_examples, FindingMeans::DisagreeingExample},
    {error_response_examples, FindingMeans::DisagreeingExample},
};

}  // namespace

// Fills the screen, runs kOperationChecks over the operations in the order of list_operations, and
// looks at the components only when no operation is refused. The first refusal is returned at
// once, so the findings collected in `disagreeing` are then those met up to that point.
std::optional<ExampleFinding> check_example_refusals(const json::Value& document, TypeNaming component_naming,
                                                     const base::DepartureOptions& departures,
                                                     std::vector<ExampleFinding>* disagreeing,
                                                     const ReportedRules* reported_rules) {
  GraphWalkScreen screen;
  any_object_in(document, [&](const json::Value& schema) {
    // Each visitor starts from one member (allOf, discriminator, example) that most objects lack: one pass over
    // the keys tells which visitors can find anything, instead of a search for each member.
    const SchemaMembers members(schema.as_object());
    // A flag that is set stays set and, through the short circuit, spares the search at later
    // objects.
    screen.nullable_base =
        screen.nullable_base || (members.all_of != nullptr && find_nullable_base(document, schema).has_value());
    screen.redeclared_discriminant =
        screen.redeclared_discriminant ||
        (members.discriminator != nullptr && find_redeclared_discriminant(document, schema).has_value());
    screen.schema_example =
        screen.schema_example || (members.example != nullptr && schema_example_mismatch(schema).has_value());
    // Once every walk is needed, the rest of the document can tell nothing more.
    return screen.nullable_base && screen.redeclared_discriminant && screen.schema_example;
  });
  for (const OperationRecord& record : list_operations(document)) {
    // The values are matched to OperationView's fields by position, so the two orders must agree;
    // the two media pointers have the same type and could be swapped unnoticed.
    OperationView view{screen,
                       document,
                       record,
                       *record.operation,
                       *record.path_item,
                       resolved_parameters(document, record),
                       success_json_media(document, *record.operation),
                       request_json_media(document, *record.operation),
                       departures};
    // The order of the table decides which finding is returned when an operation has several. A
    // finding that is lifted or reported moves on to the next check, so a later one can still
    // refuse.
    for (const OperationCheck& check : kOperationChecks) {
      Finding finding = check.run(view);
      if (!finding) continue;
      const bool lifted = departs(departures, base::Departure::kVornOnlyRefusalsLifted);
      // Dropped without a trace; only the disagreeing examples below are handed back.
      if (lifted && check.means == FindingMeans::VornOnly) continue;
      if (lifted && check.means == FindingMeans::DisagreeingExample) {
        // The evidence stays without the operation's label, because `place` names the operation.
        // With no list to collect in, the finding is dropped.
        finding->place = openapi::operation_place(record.path_key, record.method);
        if (disagreeing != nullptr) disagreeing->push_back(std::move(*finding));
        continue;
      }
      // Comes after the lifting, so a disagreeing example is collected even when its rule is among
      // the reported ones.
      if (reported(reported_rules, finding->id)) continue;
      finding->evidence = operation_label(record.method, record.path_key) + " " + finding->evidence;
      return finding;
    }
  }
  // Components whose keys give one type name are named apart before they are written, except under
  // --vorn-strict, whose refusal stands.
  const bool keys_named_apart =
      departs_in_full(departures, base::Departure::kComponentTypesNamedApart);
  // Component names are taken from the keys first. Only if that gives a finding, and the caller
  // names types as declared, are they checked again, and the second result replaces the first: a
  // finding that exists only under the keys' names then vanishes, and one that exists only under
  // declared names is not looked for.
  std::optional<ExampleFinding> finding =
      check_component_example_refusals(document, TypeNaming::FromKeys, keys_named_apart);
  if (finding && component_naming == TypeNaming::Declared) {
    finding = check_component_example_refusals(document, TypeNaming::Declared, keys_named_apart);
  }
  // The components' checks give their first finding alone: one of a reported rule ends the search.
  if (finding && reported(reported_rules, finding->id)) return std::nullopt;
  return finding;
}

}  // namespace tolvane::document_refusals
