// Bases Python can build each model class on. An allOf may name a type that is no model (a string, an enum, a
// union, or an alias of one), name one model twice (once through an alias), name a model beside one of its own
// bases, or name a model that reaches back to the one being built, whose module would then import it while it
// is half-imported. Each such base is settled here instead of failing when the SDK is imported.
#pragma once

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// In place, for every model of the API: a base that is no model is dropped, and a model left with neither
// fields nor bases becomes an alias of the first such base; a base that names the model of an earlier base
// again, or an ancestor of another base, is dropped; a base that reaches back to the model is flattened into
// it and kept among its cyclic bases.
void settle_model_bases(LoweredApi& api);

}  // namespace tolvane::ir
