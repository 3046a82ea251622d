// Responses and parameters written as a `$ref` to another operation's or path item's, replaced by copies; and
// percent-encoded references to component schemas read decoded.
#include "openapi/passes/path_place_refs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/json_pointer.h"
#include "naming/ascii.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::openapi {

namespace {

// Chains longer than this are taken for loops and left as they are.
constexpr int kMaxHops = 64;

// The method is matched in lower case, as path items spell it, so a reference with "get" finds the
// GET operation while one with "GET" finds nothing. The pointer returned is into the document
// itself, not a copy.
const Operation* operation_of(const PathItem& item, std::string_view method) {
  for (const auto& [upper, operation] : path_item_operations(item)) {
    if (naming::ascii_lower(upper) == method) return operation;
  }
  return nullptr;
}

std::optional<std::size_t> index_of(std::string_view token, std::size_t size) {
  // An index equal to the size is already out of range: a list of two accepts 0 and 1. A token
  // that is not an array index ends the same way as one past the end, so callers need only one
  // test.
  const std::optional<std::size_t> index = json::pointer_array_index(token);
  if (!index || *index >= size) return std::nullopt;
  return index;
}

// The response a "#/paths/..." reference names, or null.
const Response* named_response(const OpenApi& document, std::string_view reference) {
  const std::optional<std::vector<std::string>> tokens = json::local_reference_tokens(reference);
  // "#/paths/~1pets/get/responses/200" gives the five tokens paths, /pets, get, responses and 200.
  // The count is tested first because the subscripts after it rely on it, and a pointer that goes
  // deeper into a response is refused.
  if (!tokens || tokens->size() != 5 || (*tokens)[0] != "paths" || (*tokens)[3] != "responses") return nullptr;
  const PathItem* item = document.paths.get((*tokens)[1]);
  const Operation* operation = item == nullptr ? nullptr : operation_of(*item, (*tokens)[2]);
  return operation == nullptr ? nullptr : operation->responses.get((*tokens)[4]);
}

// The parameter a "#/paths/..." reference names, or null.
const Parameter* named_parameter(const OpenApi& document, std::string_view reference) {
  const std::optional<std::vector<std::string>> tokens = json::local_reference_tokens(reference);
  // Four tokens is the shorter of the two forms accepted below, which makes t[1] to t[3] readable
  // before the form is known.
  if (!tokens || tokens->size() < 4 || (*tokens)[0] != "paths") return nullptr;
  const std::vector<std::string>& t = *tokens;
  const PathItem* item = document.paths.get(t[1]);
  if (item == nullptr) return nullptr;
  const std::vector<Parameter>* list = nullptr;
  std::string_view index;
  // The count tells the forms apart: "#/paths/~1pets/parameters/0" has four tokens and indexes the
  // path item's list, "#/paths/~1pets/get/parameters/0" has five and indexes the operation's.
  // Anything else leaves the list null.
  if (t.size() == 4 && t[2] == "parameters") {
    list = &item->parameters;
    index = t[3];
  } else if (t.size() == 5 && t[3] == "parameters") {
    if (const Operation* operation = operation_of(*item, t[2])) list = &operation->parameters;
    index = t[4];
  }
  if (list == nullptr) return nullptr;
  const std::optional<std::size_t> at = index_of(index, list->size());
  return at ? &(*list)[*at] : nullptr;
}

// What `start` leads to through references into the paths: null when it names nothing there or goes round.
template <class T, class Find>
const T* followed(const OpenApi& document, const T& start, Find&& find) {
  const T* at = &start;
  for (int hop = 0; hop < kMaxHops; ++hop) {
    // The chain ends at the first object that does not refer into the paths, even if it refers to
    // a component. If that is the start itself there is nothing to copy, hence null.
    if (!at->reference || !at->reference->starts_with(kPathsPrefix)) return at == &start ? nullptr : at;
    at = find(document, *at->reference);
    // One dead link discards the whole chain, so the start keeps its own reference rather than
    // taking a copy from halfway.
    if (at == nullptr) return nullptr;
  }
  return nullptr;
}

// A reference "{prefix}{name}" that names no component as written but does once percent-decoded is rewritten so.
template <class Map>
void decode_component_ref(std::optional<std::string>& reference, const Map& components, std::string_view prefix) {
  if (!reference || reference->find('%') == std::string::npos) return;
  const std::optional<std::string_view> name = rest_after_prefix(*reference, prefix);
  // The literal spelling wins: with a component really named "a%20b", the reference stays as it is
  // even if "a b" exists too.
  if (!name || components.get(*name) != nullptr) return;
  std::optional<std::string> decoded = json::percent_decoded_fragment(*reference);
  if (!decoded) return;
  const std::optional<std::string_view> decoded_name = rest_after_prefix(*decoded, prefix);
  if (decoded_name && components.get(*decoded_name) != nullptr) reference = std::move(decoded);
}

}  // namespace

void inline_path_place_refs(OpenApi& document) {
  // Each entry pairs the place to overwrite with its finished copy. The addresses hold because
  // nothing is added to or removed from the document's lists until both loops at the end have run.
  std::vector<std::pair<Response*, Response>> responses;
  std::vector<std::pair<Parameter*, Parameter>> parameters;
  auto take_parameter = [&](Parameter& parameter) {
    if (const Parameter* target = followed(document, parameter, named_parameter)) {
      Parameter copy = *target;
      // An argument name given beside the reference names this use of the parameter, as beside a component's.
      if (parameter.parameter_name.tolvane) copy.parameter_name.tolvane = parameter.parameter_name.tolvane;
      parameters.emplace_back(&parameter, std::move(copy));
    }
  };
  for (auto& [path, item] : document.paths) {
    for (Parameter& parameter : item.parameters) take_parameter(parameter);
    for (auto& [method, operation] : path_item_operations(item)) {
      for (Parameter& parameter : operation->parameters) take_parameter(parameter);
      for (auto& [status, response] : operation->responses) {
        if (const Response* target = followed(document, response, named_response)) {
          responses.emplace_back(&response, *target);
        }
      }
    }
  }
  // Writing waits until every chain has been followed, so the result does not depend on the order
  // of the paths: if A refers to B and B to C, both receive C's content.
  for (auto& [place, copy] : responses) *place = std::move(copy);
  for (auto& [place, copy] : parameters) *place = std::move(copy);
}

// This has to come before resolve_parameter_ref is applied, since that looks up the rest of a
// reference undecoded and would miss an encoded name.
void decode_percent_encoded_refs(OpenApi& document) {
  Components& components = document.components;
  const SchemaEntries& schemas = components.schemas;
  auto decode_schema_ref = [&](Schema& schema) {
    if (!schema.reference || schema.reference->find('%') == std::string::npos) return;
    const std::optional<std::string_view> name = component_schema_ref_name(*schema.reference);
    if (!name || find_component_schema(schemas, *name) != nullptr) return;
    std::optional<std::string> decoded = json::percent_decoded_fragment(*schema.reference);
    if (!decoded) return;
    const std::optional<std::string_view> decoded_name = component_schema_ref_name(*decoded);
    // The text changes only when decoding leads to an existing schema; a reference that names
    // nothing either way keeps its spelling.
    if (decoded_name && find_component_schema(schemas, *decoded_name) != nullptr) schema.reference = std::move(decoded);
  };
  for_each_named_schema_place(document, [&](Schema& schema, const std::string&) {
    // The walk goes below each named place, so references nested inside a schema are decoded as
    // well.
    walk_schema_tree(schema, [&](Schema& below, const SchemaEdge&) { decode_schema_ref(below); });
  });
  // Only the reference text of an entry changes here, never a key, so looking names up in the map
  // being looped over stays valid.
  for (auto& [name, scheme] : components.security_schemes) {
    decode_component_ref(scheme.reference, components.security_schemes, kComponentSecuritySchemesPrefix);
  }
  for (auto& [path, item] : document.paths) {
    for (Parameter& parameter : item.parameters) {
      decode_component_ref(parameter.reference, components.parameters, kComponentParametersPrefix);
    }
    for (auto& [method, operation] : path_item_operations(item)) {
      for (Parameter& parameter : operation->parameters) {
        decode_component_ref(parameter.reference, components.parameters, kComponentParametersPrefix);
      }
      for (auto& [status, response] : operation->responses) {
        decode_component_ref(response.reference, components.responses, kComponentResponsesPrefix);
      }
      if (operation->request_body) {
        decode_component_ref(operation->request_body->reference, components.request_bodies,
                             kComponentRequestBodiesPrefix);
      }
    }
  }
}

}  // namespace tolvane::openapi
