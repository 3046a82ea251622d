// Client header and credential annotations, and the headers that take a constructor parameter.
#include "emit/clients/client_parameters.h"

#include <set>
#include <variant>

#include "emit/python/string_text.h"

namespace tolvane::emit::clients {

bool is_defaulted_header(const ir::ClientHeader& header) {
  return header.presence == ir::HeaderPresence::Defaulted;
}

// Keyed on the presence alone: a header that is merely optional is not constant, whatever default
// it carries.
bool is_constant_header(const ir::ClientHeader& header) {
  return header.presence == ir::HeaderPresence::OptionalDefaulted;
}

// Presence is decided before the scalar, so a defaulted header declared as an integer is still
// annotated "str". A constant header without a default value gets a Literal of the empty text.
std::string scalar_annotation(const ir::ClientHeader& header) {
  if (is_defaulted_header(header)) return "str";
  if (is_constant_header(header)) {
    return "typing.Literal[" + python::verbatim_string_literal(header.default_value.value_or("")) + "]";
  }
  switch (header.scalar) {
    case ir::HeaderScalar::StrList: return "typing.List[str]";
    case ir::HeaderScalar::IntList: return "typing.List[int]";
    case ir::HeaderScalar::FloatList: return "typing.List[float]";
    case ir::HeaderScalar::BoolList: return "typing.List[bool]";
    case ir::HeaderScalar::PlainStr: return "str";
    case ir::HeaderScalar::DateStr: return "dt.date";
    case ir::HeaderScalar::PlainInt: return "int";
    case ir::HeaderScalar::PlainFloat: return "float";
    case ir::HeaderScalar::PlainBool: return "bool";
  }
  // Reached only if the scalar holds none of the values listed above.
  return "str";
}

// An API key in a header is the one scheme limited to plain text.
std::string_view credential_parameter_type(const ir::ClientAuth& auth) {
  if (std::holds_alternative<ir::HeaderKeyAuth>(auth)) return "str";
  return "typing.Union[str, typing.Callable[[], str]]";
}

// The first header with a given parameter name wins: the parameters a, b, a give the first two
// headers. The result points at the caller's headers, which must outlive it.
std::vector<const ir::ClientHeader*> distinct_client_headers(std::span<const ir::ClientHeader* const> headers) {
  std::vector<const ir::ClientHeader*> distinct;
  std::set<std::string> seen;
  for (const ir::ClientHeader* header : headers) {
    if (seen.insert(header->parameter).second) distinct.push_back(header);
  }
  return distinct;
}

}  // namespace tolvane::emit::clients
