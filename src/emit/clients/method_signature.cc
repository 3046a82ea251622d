// The `def` line of an endpoint method.
#include "emit/clients/method_signature.h"

#include "emit/python/annotation.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::clients {

// The result holds pointers into the lists of `signature`, not copies, so the signature must
// outlive the result and keep its lists unchanged meanwhile.
std::vector<const SignatureParameter*> partition_parameters(const EndpointSignature& signature) {
  std::vector<const SignatureParameter*> required;
  std::vector<const SignatureParameter*> defaulted;
  for (const auto* list : {&signature.query, &signature.headers, &signature.body}) {
    for (const SignatureParameter& parameter : *list) {
      (parameter.default_value ? defaulted : required).push_back(&parameter);
    }
  }
  // With a query parameter a without a default, a query parameter b with one and a body parameter
  // c without one, `required` is a, c and `defaulted` is b, giving a, c, b.
  required.insert(required.end(), defaulted.begin(), defaulted.end());
  return required;
}

std::string render_method_signature(const ir::Endpoint& endpoint, const EndpointSignature& signature,
                                    std::string_view return_annotation, bool is_async,
                                    std::string_view request_options_type) {
  std::vector<python::TypeExpr> parts;
  parts.push_back(python::TypeExpr::text("self"));
  for (const PositionalParameter& parameter : signature.positional) {
    parts.push_back(python::TypeExpr::text(parameter.name + ": " + parameter.annotation));
  }
  // request_options is always keyword-only, so the marker stands even without other keyword parameters.
  parts.push_back(python::TypeExpr::text("*"));
  for (const SignatureParameter* parameter : partition_parameters(signature)) {
    std::string part = parameter->name + ": " + parameter->annotation;
    // The default is Python source pasted as it stands: limit, typing.Optional[int] and None give
    // "limit: typing.Optional[int] = None".
    if (parameter->default_value) part += " = " + *parameter->default_value;
    parts.push_back(python::TypeExpr::text(std::move(part)));
  }
  parts.push_back(python::TypeExpr::text("request_options: typing.Optional[" + std::string(request_options_type) +
                                         "] = None"));
  const std::string head = std::string(is_async ? "async " : "") + "def " + endpoint.method_name + "(";
  // The return annotation and the colon are joined on after the group is rendered, so they have no
  // part in how the parameters are laid out.
  return python::render_type_expr(python::TypeExpr::group(head, std::move(parts), ")")) + " -> " +
         std::string(return_annotation) + ":";
}

}  // namespace tolvane::emit::clients
