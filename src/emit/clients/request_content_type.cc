// The content type of a request body. The decision mirrors the reference generator's, which keys off the
// facts about the body schema that lowering records; each labelled step below is one node of that decision.
#include "emit/clients/request_content_type.h"

#include <algorithm>
#include <span>

#include "base/departure.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::clients {
namespace {

using Properties = std::span<const ir::BodyProperty>;
using Shape = ir::BodySchemaShape;

bool any_optional(Properties properties) {
  return std::any_of(properties.begin(), properties.end(), [](const ir::BodyProperty& p) { return p.is_optional; });
}

bool any_listed_required(Properties properties) {
  return std::any_of(properties.begin(), properties.end(), [](const ir::BodyProperty& p) { return p.is_required; });
}

std::size_t count_listed_required(Properties properties) {
  return static_cast<std::size_t>(
      std::count_if(properties.begin(), properties.end(), [](const ir::BodyProperty& p) { return p.is_required; }));
}

class Decision {
 public:
  Decision(const ir::Endpoint& endpoint, bool is_object, Properties properties)
      : e_(endpoint),
        declared_(endpoint.body_declaration),
        ref_(endpoint.body_ref),
        is_object_(is_object),
        properties_(properties),
        shape_(endpoint.body_schema.shape) {}

  std::optional<std::string> decide() const {
    if (e_.body_schema.untitled) return std::nullopt;
    if (e_.body_example && is_object_ && shape_ != Shape::Reference && !ref_.same_as_response) return json();
    if (!e_.header_parameters.empty() || !e_.query_parameters.empty() || !e_.path_parameters.empty()) return json();
    if (!is_object_) {
      if (!single().described) return std::nullopt;
      if (ref_.shared && !declared_.required && declared_.undescribed) {
        return unless_component_undescribed();
      }
      return unless_body_unnamed();
    }
    if (!ref_.shared || declared_.required) return unless_body_unnamed();
    if (!properties_.empty() && !any_optional(properties_)) return unless_body_unnamed();
    if (declared_.undescribed) return unless_component_undescribed();
    if (any_listed_required(properties_)) return std::nullopt;
    return unless_body_unnamed();
  }

 private:
  const ir::SingleBody& single() const { return std::get<ir::SingleBody>(*e_.body); }

  std::string json() const { return e_.content_type.value_or("application/json"); }

  // One property listed as required, in a described component whose properties are mostly read-only.
  bool lone_required_read_only() const {
    return is_object_ && ref_.described && ref_.mostly_read_only && count_listed_required(properties_) == 1;
  }

  // Nothing unless the referred component is described and the body can be named; else by the component's facts.
  std::optional<std::string> unless_component_undescribed() const {
    if (!ref_.described || shape_ == Shape::UntitledUnion || declared_.named_without_2xx) return std::nullopt;
    return by_component_facts();
  }

  // Nothing for an untitled union or a body named without a 2xx response; else by the component's facts.
  std::optional<std::string> unless_body_unnamed() const {
    if (shape_ == Shape::UntitledUnion || declared_.named_without_2xx) return std::nullopt;
    return by_component_facts();
  }

  // Weighs the referred component: inlined, titled, several media types, a stream condition, a lone required property.
  std::optional<std::string> by_component_facts() const {
    if (shape_ == Shape::Reference && declared_.inlined_from_component) return std::nullopt;
    const bool stream_variant = e_.stream_condition_property.has_value();
    if (!is_object_) {
      if (stream_variant) return for_stream_variant();
      if (ref_.described && ref_.has_example && !ref_.example_has_request_body) {
        return std::nullopt;
      }
      return json();
    }
    const bool lone_required = lone_required_read_only();
    if (shape_ == Shape::Reference && !stream_variant && !lone_required) {
      if (declared_.several_media_types || !ref_.titled) return std::nullopt;
    }
    if (!lone_required && !ref_.titled && ref_.same_as_response_without_key_auth) return std::nullopt;
    if (stream_variant) return for_stream_variant();
    if (shape_ == Shape::Reference) return for_referenced_body();
    return by_component_example();
  }

  // A body of an operation split by its stream condition.
  std::optional<std::string> for_stream_variant() const {
    if (ref_.described && ref_.has_example && !ref_.example_has_request_body) {
      return json_if_object_all_required();
    }
    if (!is_object_ || !ref_.example_has_request_body) return json();
    return by_example_coverage();
  }

  // A body that is a reference: nothing for an undocumented or mostly read-only component that leaves
  // additionalProperties undeclared.
  std::optional<std::string> for_referenced_body() const {
    const bool extras_undeclared = ref_.additional_properties_undeclared;
    if (ref_.undocumented && extras_undeclared && !ref_.same_as_response) return std::nullopt;
    if (ref_.mostly_read_only && extras_undeclared && declared_.undescribed && !ref_.described &&
        !properties_.empty() && count_listed_required(properties_) == 1) {
      return std::nullopt;
    }
    return by_component_example();
  }

  // By the component's example and whether it carries a request body.
  std::optional<std::string> by_component_example() const {
    if (ref_.described && ref_.has_example && !ref_.example_has_request_body) {
      return json_if_all_required();
    }
    if (!ref_.example_has_request_body) return json();
    return by_example_coverage();
  }

  // The example carries a request body: JSON unless it covers two or more optional properties, one complex.
  std::optional<std::string> by_example_coverage() const {
    if (properties_.size() < 2) return json();
    if (!std::all_of(properties_.begin(), properties_.end(), [](const ir::BodyProperty& p) { return p.is_optional; })) {
      return json();
    }
    if (!ref_.example_covers_properties) return json();
    if (std::any_of(properties_.begin(), properties_.end(), [](const ir::BodyProperty& p) { return p.is_complex; })) {
      return json_if_object_all_required();
    }
    return json();
  }

  // Nothing for a single (non-object) body; else as json_if_all_required.
  std::optional<std::string> json_if_object_all_required() const {
    if (!is_object_) return std::nullopt;
    return json_if_all_required();
  }

  // JSON when the object has properties and none is optional; else nothing.
  std::optional<std::string> json_if_all_required() const {
    if (properties_.empty()) return std::nullopt;
    if (!any_optional(properties_)) return json();
    return std::nullopt;
  }

  const ir::Endpoint& e_;
  const ir::RequestBodyDeclaration& declared_;
  const ir::BodyReferenceFacts& ref_;
  bool is_object_;
  Properties properties_;
  ir::BodySchemaShape shape_;
};

}  // namespace

std::optional<std::string> request_content_type(const ir::Endpoint& endpoint,
                                                const base::DepartureOptions& departures) {
  if (!endpoint.body) return std::nullopt;
  if (endpoint.verbatim_content_type) return endpoint.verbatim_content_type;
  if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) {
    if (form->multipart) return std::nullopt;
    // A URL-encoded form with a file goes as multipart once a file is given: the boundary only httpx's own
    // content type carries, so none is written over it (without a file httpx labels the form URL-encoded itself).
    if (departs(departures, base::Departure::kUrlEncodedFileFormContentType) &&
        std::ranges::any_of(form->properties, [](const ir::BodyProperty& property) { return property.is_file; })) {
      return std::nullopt;
    }
    return "application/x-www-form-urlencoded";
  }
  if (const auto* bytes = std::get_if<ir::RawBytesBody>(&*endpoint.body)) return bytes->content_type;
  if (const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body)) {
    if (single->content_type) {
      if (*single->content_type == "*/*") return std::nullopt;
      return single->content_type;
    }
    return Decision(endpoint, false, {}).decide();
  }
  return Decision(endpoint, true, std::get<ir::InlineBody>(*endpoint.body).properties).decide();
}

}  // namespace tolvane::emit::clients
