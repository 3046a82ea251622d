// An allOf that adds properties to a union of objects declaring no type, which the reference refuses and tolvane
// writes as the union of the members, each extended by the added properties (or, where that is not done, as a
// model of the properties added that keeps the members' properties as extra keys): the name stands for a union
// alias, or a class extending the SDK's base model, where it would have been a class extending the union.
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

// "Name = typing.Union[" or "Name = typing_extensions.Annotated[typing.Union[" at the start: Name, or empty.
std::string_view union_alias_name(std::string_view line) {
  const std::size_t equals = line.find(" = ");
  if (equals == std::string_view::npos) return {};
  const std::string_view value = line.substr(equals + 3);
  if (!value.starts_with("typing.Union[") && !value.starts_with("typing_extensions.Annotated[typing.Union[")) return {};
  return line.substr(0, equals);
}

bool accept_model_in_place_of_union_base(const FileView& view, std::string_view reference_line,
                                         std::string_view tolvane_line) {
  if (!view.path.ends_with(".py")) return false;
  const auto [their_name, their_base] = union_base_class_line(reference_line);
  if (their_name.empty() || their_base.empty()) return false;
  if (union_alias_name(tolvane_line) == their_name) return true;
  const auto [our_name, our_base] = union_base_class_line(tolvane_line);
  return our_name == their_name && our_base == "UniversalBaseModel" && their_base != our_base;
}

}  // namespace

const DepartureRule kAllOfUnionBaseExtendedRule{.accept_hunk = accept_model_in_place_of_union_base};

}  // namespace tolvane::departures
