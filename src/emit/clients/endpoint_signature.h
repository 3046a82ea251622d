// The parameter lists and return annotation of an endpoint's Python method, shared by the client writers and the
// reference document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emit/python/annotation.h"
#include "emit/python/import_set.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::clients {

// A path parameter: positional, never with a default.
struct PositionalParameter {
  std::string name;
  std::string annotation;
  std::optional<std::string> description;
  friend bool operator==(const PositionalParameter&, const PositionalParameter&) = default;
};

// A keyword parameter; without a default it is required.
struct SignatureParameter {
  std::string name;
  std::string annotation;
  std::optional<std::string> default_value;  // the Python expression after "="
  std::optional<std::string> description;
  friend bool operator==(const SignatureParameter&, const SignatureParameter&) = default;
};

struct EndpointSignature {
  std::string return_annotation;
  std::vector<PositionalParameter> positional;
  std::vector<SignatureParameter> query;
  std::vector<SignatureParameter> headers;
  std::vector<SignatureParameter> body;  // the body's parameters, then the idempotency headers
  friend bool operator==(const EndpointSignature&, const EndpointSignature&) = default;
};

// Every annotation is recorded in `imports`, with typing and core for form bodies.
EndpointSignature endpoint_signature(const ir::Endpoint& endpoint, python::ImportSet& imports,
                                     const python::AnnotationSpelling& spelling = python::kCodeSpelling);

// The query list of `endpoint_signature` alone.
std::vector<SignatureParameter> query_signature(const ir::Endpoint& endpoint, python::ImportSet& imports,
                                                const python::AnnotationSpelling& spelling);

}  // namespace tolvane::emit::clients
