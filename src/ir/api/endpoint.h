// One method of the SDK. The flags are facts about the operation that the emitters consult to choose between
// two ways of writing the same thing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/client_variable.h"
#include "ir/api/error_class.h"
#include "ir/api/example_facts.h"
#include "ir/api/pagination_shape.h"
#include "ir/api/parameters.h"
#include "ir/api/request_body_shapes.h"
#include "ir/api/server_url_field.h"
#include "ir/api/stream_mode.h"
#include "ir/types/type_ref.h"
#include "json/value.h"

namespace tolvane::ir {

// How the JSON body's schema stands among the document's allOf inheritance.
enum class BodyInheritance : std::uint8_t {
  None,         // it extends no referenced base
  ExtendsBase,  // it (or the component it refers to) is an allOf with a referenced member
  // It extends a base, and the component it refers to is itself a referenced member of another component's allOf.
  ExtendsBaseAndIsExtended,
};

// The shape of the first request-body schema given, as the content-type decision tells them apart.
enum class BodySchemaShape : std::uint8_t {
  Other,
  Reference,
  UntitledUnion,  // a oneOf or anyOf without title or discriminator
};

struct Endpoint {
  // Names, path and method.
  std::string group_path;  // "/"-joined module names; empty for the root client
  std::string method_name;
  // No operationId, and a summary that gives no name ('"', or text with no ASCII letter): the method is named from
  // the HTTP method and the path, where Vorn's name is empty.
  bool named_from_path = false;
  std::string path;                 // base path without trailing "/", then the path key
  std::string_view request_method;  // one of the fixed upper-case method names
  std::string place;                // "paths/{path key}/{method}", where warnings about it point

  // Parameters.
  std::vector<PathParameter> path_parameters;
  std::vector<ClientVariable> client_variables;
  std::vector<QueryParameter> query_parameters;
  std::vector<HeaderParameter> header_parameters;
  std::vector<HeaderParameter> idempotency_headers;
  ServerUrlField server_url_field = NoEnvironments{};
  bool retries_disabled = false;
  bool pagination_dropped = false;
  std::vector<ConstantHeader> constant_headers;
  std::vector<std::string> declared_header_names;
  // The Python names of the arguments named apart from an earlier argument of the same name ("max_results_"),
  // which the documentation shows as they are.
  std::vector<std::string> arguments_named_apart;

  // Request body.
  std::optional<EndpointBody> body;
  std::optional<TypeRef> body_type;
  std::optional<std::string> body_description;
  std::optional<std::string> body_schema_description;
  std::optional<std::string> verbatim_content_type;
  std::optional<std::string> content_type;
  std::optional<json::Value> body_example;

  // Response.
  std::optional<TypeRef> response_type;
  std::optional<std::string> response_description;
  std::vector<ErrorClass> errors;  // ascending status order

  // Documentation.
  std::optional<std::string> description;
  std::string description_tail;

  // Variant data of the two halves of an operation split by its stream condition.
  std::optional<std::string> stream_condition_property;
  bool is_stream_variant = false;
  std::optional<std::string> stream_method_name;

  // Pagination and streaming.
  std::optional<EndpointPagination> pagination;
  std::optional<TypeRef> stream_item_type;
  StreamMode stream = NotStreaming{};

  // Flags; the body_ref_* flags are about the component that the chosen body schema refers to.
  bool openapi_31 = false;
  bool body_declared_required = false;  // the request body declares `required: true`
  bool body_name_without_2xx = false;
  bool body_undescribed = false;
  bool body_inlined_from_component = false;
  bool body_media_types_several = false;
  // The lone JSON body (no parameters beside it) has no title to name it by: an undescribed oneOf or anyOf,
  // or a single body referring to a component without title.
  bool json_body_untitled = false;
  bool body_flattened = false;
  bool body_ref_shared = false;
  bool body_ref_undocumented = false;
  bool body_ref_has_example = false;
  bool body_ref_example_has_request_body = false;
  bool body_ref_example_covers_properties = false;
  bool body_ref_described = false;
  bool body_ref_titled = false;
  bool body_ref_mostly_read_only = false;
  bool body_ref_closed = false;
  bool shared_ref_without_key_auth = false;
  bool body_shares_response_ref = false;
  bool response_discarded = false;
  bool response_ref_unconstrained = false;
  bool streaming = false;
  bool response_text = false;
  bool returns_file = false;
  bool synthetic_examples = false;
  bool binary_success_response = false;
  bool supported = false;
  std::string unsupported_reason;  // why an endpoint that is not supported is left out
  BodySchemaShape body_schema_shape = BodySchemaShape::Other;
  BodyInheritance body_inheritance = BodyInheritance::None;
  // The JSON body's schema was an allOf of one reference beside texts, sent as that reference.
  bool body_all_of_unwrapped = false;
  // The JSON body's schema was a referenced object closed to every property, or an untyped schema with `items`,
  // which the reference generator takes no body rule for.
  bool body_shape_recovered = false;

  // What usage examples read from the endpoint.
  EndpointExampleFacts example_facts;

  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

}  // namespace tolvane::ir
