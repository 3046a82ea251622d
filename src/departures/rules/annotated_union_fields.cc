// A required field whose type is a union told apart by pydantic's discriminator: the reference gives it the value
// `pydantic.Field()`, which pydantic 1 refuses beside the union's own annotated Field; tolvane writes the field
// without a value.
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

bool accept_annotated_union_field_without_value(const FileView& view, std::string_view reference_line,
                                                std::string_view tolvane_line) {
  constexpr std::string_view kValue = " = pydantic.Field()";
  if (!view.path.ends_with(".py") || !tolvane_line.starts_with("    ") || tolvane_line.starts_with("     ")) {
    return false;
  }
  if (!reference_line.ends_with(kValue) || tolvane_line.find(": ") == std::string_view::npos) return false;
  return reference_line.substr(0, reference_line.size() - kValue.size()) == tolvane_line;
}

const DepartureRule kAnnotatedUnionFieldWithoutValueRule{.accept_hunk = accept_annotated_union_field_without_value};

}  // namespace tolvane::departures
