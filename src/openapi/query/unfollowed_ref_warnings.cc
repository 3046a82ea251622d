// Parameters, responses and request bodies written as a `$ref` that loading does not follow.
#include "openapi/query/unfollowed_ref_warnings.h"

#include <optional>
#include <string>
#include <string_view>

#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

// What a kind of object is called in a warning, what bundling inlines, and what becomes of one not followed.
struct Kind {
  std::string_view one;
  std::string_view many;
  std::string_view lost;
};

constexpr Kind kParameter{"parameter", "parameters", "the parameter is left out"};
constexpr Kind kResponse{"response", "responses", "the response is read without content"};
constexpr Kind kRequestBody{"request body", "request bodies", "the request body is read without content"};

std::string bundle_advice(const Kind& kind) {
  return "bundle the document first (inline the referenced " + std::string(kind.many) + ")";
}

// A `$ref` that is not a pointer into this document names another file or URL.
std::string into_another_file(const std::string& reference, const Kind& kind) {
  return "its $ref `" + reference + "` leads into another file, where " + std::string(kind.many) +
         " are not followed, so " + std::string(kind.lost) + "; " + bundle_advice(kind);
}

// `subject` says what led to the component ("its $ref `#/components/responses/NotFound`").
std::string to_a_reference(const std::string& subject, const std::string& inner, const Kind& kind) {
  return subject + " names a " + std::string(kind.one) + " that is itself a $ref `" + inner +
         "`, which is not followed, so " + std::string(kind.lost) + "; " + bundle_advice(kind);
}

// The component that a local `$ref` under `prefix` names, when there is one.
template <class Components>
const auto* component_of(const Components& components, const std::string& reference, std::string_view prefix) {
  const std::optional<std::string_view> name = rest_after_prefix(reference, prefix);
  return name ? components.get(*name) : nullptr;
}

// A response keeps its `$ref` text; when that named a component, the component's content was copied.
std::optional<std::string> response_warning(const OpenApi& document, const Response& response) {
  if (!response.reference || !response.content.empty()) return std::nullopt;
  const std::string& reference = *response.reference;
  if (const Response* component =
          component_of(document.components.responses, reference, kComponentResponsesPrefix)) {
    if (!component->reference) return std::nullopt;
    return to_a_reference("its $ref `" + reference + "`", *component->reference, kResponse);
  }
  // One that names another operation's response was copied into place, unless the references go round.
  if (reference.starts_with(kPathsPrefix)) {
    return "its $ref `" + reference + "` leads round through other operations' responses and reaches none, so " +
           std::string(kResponse.lost) + "; point one of them at a response written in place or a component";
  }
  if (reference.starts_with('#')) return std::nullopt;
  return into_another_file(reference, kResponse);
}

// A request body that named a component was replaced by a copy of it, the component's own `$ref` included.
std::optional<std::string> request_body_warning(const RequestBody& body) {
  if (!body.reference || !body.content.empty()) return std::nullopt;
  if (body.from_component) return to_a_reference("its $ref", *body.reference, kRequestBody);
  if (body.reference->starts_with('#')) return std::nullopt;
  return into_another_file(*body.reference, kRequestBody);
}

// A parameter that named a component was replaced by a copy of it, the component's own `$ref` included, and
// one read out of another file keeps its own `$ref`; without a location the parameter is not sent.
std::optional<std::string> parameter_warning(const Parameter& parameter) {
  if (!parameter.reference || parameter.location) return std::nullopt;
  if (parameter.reference->starts_with(kPathsPrefix)) {
    return "its parameter $ref `" + *parameter.reference +
           "` leads round through other operations' parameters and reaches none, so " + std::string(kParameter.lost) +
           "; point one of them at a parameter written in place or a component";
  }
  return to_a_reference("a parameter $ref", *parameter.reference, kParameter);
}

}  // namespace

base::Warnings unfollowed_ref_warnings(const OpenApi& document) {
  base::Warnings warnings;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      const std::string place = operation_place(path_key, method);
      for (const Parameter& parameter : operation->parameters) {
        if (std::optional<std::string> what = parameter_warning(parameter)) {
          warnings.push_back({place, std::move(*what), base::WarningKind::ParameterLeftOut});
        }
      }
      if (operation->request_body) {
        if (std::optional<std::string> what = request_body_warning(*operation->request_body)) {
          warnings.push_back(
              {place + "/requestBody", std::move(*what), base::WarningKind::RequestBodyWithoutContent});
        }
      }
      for (const auto& [status, response] : operation->responses) {
        if (std::optional<std::string> what = response_warning(document, response)) {
          warnings.push_back(
              {place + "/responses/" + status, std::move(*what), base::WarningKind::ResponseWithoutContent});
        }
      }
    }
  }
  return warnings;
}

}  // namespace tolvane::openapi
