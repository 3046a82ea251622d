// The templates that emission renders, compiled in from src/emit/runtime/templates/: one each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::emit::templating {

struct EmbeddedTemplate {
  std::string_view name;
  std::string_view text;
  // The context keys the template may read ("fields.decl": the attribute `decl` of the items of `fields`).
  std::vector<std::string> keys;
};

// Every compiled-in template once, in the order in which the environment adds them.
const std::vector<EmbeddedTemplate>& embedded_templates();

}  // namespace tolvane::emit::templating
