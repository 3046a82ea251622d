// Which endpoints can be shown with a usage example, and the type helpers beneath that decision.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ir/api/endpoint_fwd.h"
#include "ir/api/lowered_api.h"
#include "ir/api/parameters.h"

namespace tolvane::emit::examples {

enum class ValueShape { Scalar, Sequence, Mapping, Complex };

// Whether the endpoint gets a usage snippet at all.
bool usage_snippet_allowed(const ir::Endpoint& endpoint);

// Whether every path parameter that names a model has only scalar, sequence or mapping required fields.
bool path_models_exemplifiable(const std::vector<ir::PathParameter>& parameters, const ir::LoweredApi& api);

// The model the type stands for, through Optional and aliases; null for anything else.
const ir::Model* resolve_model(const ir::TypeRef& type, const ir::LoweredApi& api);

// The required fields of the model as (Python name, type), inherited ones first, deepest bases first.
std::vector<std::pair<std::string, ir::TypeRef>> required_model_fields(const ir::Model& model,
                                                                       const ir::LoweredApi& api);

ValueShape value_shape(const ir::TypeRef& type, const ir::LoweredApi& api);

}  // namespace tolvane::emit::examples
