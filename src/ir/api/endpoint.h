// One method of the SDK. Its facts about the operation, grouped by what they describe (the request body's
// declaration, schema and referenced component, the kind of response), are what the emitters consult to choose
// between two ways of writing the same thing.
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
#include "ir/api/request_body_facts.h"
#include "ir/api/request_body_shapes.h"
#include "ir/api/response_kind.h"
#include "ir/api/server_url_field.h"
#include "ir/api/stream_mode.h"
#include "ir/types/type_ref.h"
#include "json/value.h"

namespace tolvane::ir {

// A 2xx status and the type its body is read as.
struct StatusBody {
  std::uint16_t status_code = 0;
  TypeRef type = TypeRef::primitive(PrimitiveKind::Any);
  friend bool operator==(const StatusBody&, const StatusBody&) = default;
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
  // The header parameters the method takes no argument for because its body is raw bytes, as written, in
  // document order: the reference leaves them out, and a warning names each.
  std::vector<std::string> headers_left_out_with_raw_body;
  std::vector<HeaderParameter> idempotency_headers;
  ServerUrlField server_url_field = NoEnvironments{};
  bool retries_disabled = false;
  // Marked idempotent (x-tolvane-idempotent: true) where the method alone does not make it so (POST, PATCH):
  // the runtime may send it again after a failure that the server may have seen.
  bool marked_idempotent = false;
  bool pagination_dropped = false;
  std::vector<ConstantHeader> constant_headers;
  // The operation's security requirements, each the scheme names it needs together, when one names a credential
  // that the client does not send by default (a token or basic credentials of a scheme not its own): the first one
  // the client holds is sent. Empty otherwise.
  std::vector<std::vector<std::string>> security_alternatives;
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
  RequestBodyDeclaration body_declaration;
  BodySchemaFacts body_schema;
  BodyReferenceFacts body_ref;

  // Response.
  std::optional<TypeRef> response_type;
  // Where other 2xx statuses declare bodies of other types: the type the success response's own status is read
  // as (response_type is then the union of it and those), and each other status with its type, in document order.
  std::optional<TypeRef> first_success_type;
  std::vector<StatusBody> other_success_bodies;
  std::optional<std::string> response_description;
  std::vector<ErrorClass> errors;  // ascending status order
  ResponseKind response_kind;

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

  // The document and the generation.
  bool openapi_31 = false;          // the document's `openapi` version is 3.1
  bool synthetic_examples = false;  // its examples are made from placeholders, not from the document's own
  bool supported = false;           // the SDK writes its method
  std::string unsupported_reason;   // why an endpoint that is not supported is left out

  // What usage examples read from the endpoint.
  EndpointExampleFacts example_facts;

  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

}  // namespace tolvane::ir
