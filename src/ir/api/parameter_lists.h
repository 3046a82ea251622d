// An operation's parameters as the path, query and header parameters of one SDK method, and the headers
// the method sends with a fixed value. Cookie parameters and unknown locations are in none of the lists.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ir/api/client_variable.h"
#include "ir/api/endpoint_scope.h"
#include "ir/api/parameters.h"

namespace tolvane::ir {

// In parameter order; a parameter named like one of the endpoint's client variables is left out.
std::vector<PathParameter> lower_path_parameters(EndpointScope& scope, const std::vector<ClientVariable>& variables);

std::vector<QueryParameter> lower_query_parameters(EndpointScope& scope);

// Header parameters with a non-empty string default, except client, excluded and authentication headers.
std::vector<ConstantHeader> lower_constant_headers(const EndpointScope& scope,
                                                   const std::set<std::string>& client_header_names);

// The other header parameters, with the same exceptions.
std::vector<HeaderParameter> lower_header_parameters(EndpointScope& scope,
                                                     const std::set<std::string>& client_header_names,
                                                     const std::vector<ConstantHeader>& constants);

// Of a two-member union of an array and its element type, the array member; see the definition.
const openapi::Schema* array_or_scalar_member(const openapi::Schema& schema, bool required);

// Enums, literals, primitives but Any, and unions and aliases of those; cycles count as scalar.
bool is_scalar_type(const TypeRef& type, const OperationLoweringContext& context);

// A date or date-time primitive inside a union, through aliases.
bool union_has_date_member(const TypeRef& type, const OperationLoweringContext& context);

}  // namespace tolvane::ir
