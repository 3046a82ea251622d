// The last step of a README or reference snippet: short lists, one-entry dicts, date-times and whole floats
// reshaped for reading.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emit/examples/example_value.h"
#include "ir/api/request_body_shapes.h"

namespace tolvane::emit::examples {

struct ReworkInput {
  bool reference = false;
  const ir::EndpointBody* body = nullptr;
};

// Takes the context's constructor keywords typed Any (it is left with none).
std::vector<std::string> rework_markdown_snippet(std::vector<std::string> lines, const ReworkInput& input,
                                                 ExampleContext& ctx);

}  // namespace tolvane::emit::examples
