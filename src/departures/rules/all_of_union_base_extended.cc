// An allOf that adds properties to a union of objects declaring no type, which the reference refuses and tolvane
// writes as a model of the properties added, keeping the union members' properties as extra keys: the class
// extends the SDK's base model where it would have extended the union.
#include <cstddef>
#include <string_view>
#include <utility>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// "class Name(Base):" as (Name, Base), or empty names.
std::pair<std::string_view, std::string_view> union_base_class_line(std::string_view line) {
  constexpr std::string_view kClass = "class ";
  if (!line.starts_with(kClass) || !line.ends_with("):")) return {};
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos) return {};
  return {line.substr(kClass.size(), open - kClass.size()), line.substr(open + 1, line.size() - open - 3)};
}

bool accept_model_in_place_of_union_base(const FileView& view, std::string_view reference_line,
                                         std::string_view tolvane_line) {
  if (!view.path.ends_with(".py")) return false;
  const auto [their_name, their_base] = union_base_class_line(reference_line);
  const auto [our_name, our_base] = union_base_class_line(tolvane_line);
  return !our_name.empty() && our_name == their_name && our_base == "UniversalBaseModel" &&
         !their_base.empty() && their_base != our_base;
}

}  // namespace

const DepartureRule kAllOfUnionBaseExtendedRule{.accept_hunk = accept_model_in_place_of_union_base};

}  // namespace tolvane::departures
