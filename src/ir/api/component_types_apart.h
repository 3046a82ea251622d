// The component schemas of a large document lowered on several threads, into the same definitions as one after
// another in document order.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ir/types/lowering_state.h"

namespace tolvane::ir {

// Lowers every component schema into the state, whose left-out properties are set and which holds no definition
// yet, and gives for each component the place of its own definition (the last one its lowering makes, none when its
// model is still being built). Each component is first lowered on its own beside the others; one whose lowering
// read a definition or a left-out property that an earlier component turns out to make is lowered again, once
// those are all in. False, with the state as it was, for a document of fewer than `least` components, or where the
// lowering of one component leaves the next one something to read.
bool lower_component_types_apart(LoweringState& state, std::vector<std::optional<std::size_t>>& own,
                                 std::size_t least);

}  // namespace tolvane::ir
