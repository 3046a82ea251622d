// Date-time members of unions put before their date members.
#include "ir/api/date_time_member_order.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "ir/api/type_ref_places.h"

namespace tolvane::ir {
namespace {

struct DateMembers {
  bool date_time = false;
  bool date = false;
};

// What a union member stands for once Optional, nested unions and aliases are seen through, answered once per
// alias; an alias met again while it is being answered (a cycle) holds nothing more.
class DateMemberFinder {
 public:
  explicit DateMemberFinder(const LoweredApi& api) {
    for_each_type_ref(api, [&](const TypeRef& type, const TypeRefPlace& place) {
      if (place.kind == TypeRefPlaceKind::Alias) aliases_.emplace(std::string(place.type_name), type);
    });
  }

  DateMembers of(const TypeRef& member) {
    DateMembers holds;
    note(member, holds);
    return holds;
  }

  // Whether the type holds, at any depth and through aliases, a union with both a date-time and a date member.
  bool holds_both(const TypeRef& type) {
    if (const auto* union_type = type.get_if<UnionType>()) {
      DateMembers both;
      for (const TypeRef& member : union_type->members) note(member, both);
      if (both.date_time && both.date) return true;
      return std::ranges::any_of(union_type->members, [&](const TypeRef& member) { return holds_both(member); });
    }
    if (const auto* named = type.get_if<NamedType>()) {
      const auto alias = aliases_.find(named->name);
      if (alias == aliases_.end()) return false;
      const auto [answer, first] = holds_both_.try_emplace(named->name, false);
      if (first) answer->second = holds_both(alias->second);
      return answer->second;
    }
    if (const auto* optional = type.get_if<OptionalType>()) return holds_both(*optional->inner);
    if (const auto* list = type.get_if<ListType>()) return holds_both(*list->inner);
    if (const auto* set = type.get_if<SetType>()) return holds_both(*set->inner);
    if (const auto* dict = type.get_if<DictType>()) return holds_both(*dict->value);
    return false;
  }

 private:
  void note(const TypeRef& member, DateMembers& holds) {
    if (member.is_primitive(PrimitiveKind::DateTime)) holds.date_time = true;
    if (member.is_primitive(PrimitiveKind::Date)) holds.date = true;
    if (const auto* optional = member.get_if<OptionalType>()) note(*optional->inner, holds);
    if (const auto* nested = member.get_if<UnionType>()) {
      for (const TypeRef& inner : nested->members) note(inner, holds);
    }
    if (const auto* named = member.get_if<NamedType>()) {
      const auto alias = aliases_.find(named->name);
      if (alias == aliases_.end()) return;
      const auto [answer, first] = answers_.try_emplace(named->name);
      if (first) {
        DateMembers own;
        note(alias->second, own);
        answer->second = own;
      }
      holds.date_time = holds.date_time || answer->second.date_time;
      holds.date = holds.date || answer->second.date;
    }
  }

  // Copies: the answers hold while the pass reorders the targets, which changes no member's values.
  std::map<std::string, TypeRef> aliases_;
  std::map<std::string, DateMembers> answers_;
  std::map<std::string, bool> holds_both_;
};

// Calls `visit` on every union inside the type, innermost first.
template <class Type, class Visit>
void for_each_union(Type& type, const Visit& visit) {
  std::visit(
      [&](auto& variant) {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, OptionalType> || std::is_same_v<V, ListType> || std::is_same_v<V, SetType>) {
          for_each_union(*variant.inner, visit);
        } else if constexpr (std::is_same_v<V, DictType>) {
          for_each_union(*variant.value, visit);
        } else if constexpr (std::is_same_v<V, UnionType>) {
          for (auto& member : variant.members) for_each_union(member, visit);
          visit(variant);
        }
      },
      type.value());
}

// An alias alone is never parsed: a payload reaches it through a property, a response or an error body, which are
// seen through to it. One that only parameters or request bodies reach is only ever written.
bool parses_date_time_date_union(const LoweredApi& api, DateMemberFinder& dates) {
  for (const auto& [type, place] : parsed_places_in_naming_order(api)) {
    if (place.kind != TypeRefPlaceKind::Alias && dates.holds_both(*type)) return true;
  }
  return false;
}

void date_time_first(UnionType& type, DateMemberFinder& dates) {
  std::vector<DateMembers> holds;
  holds.reserve(type.members.size());
  for (const TypeRef& member : type.members) holds.push_back(dates.of(member));
  const auto date_time = std::ranges::find_if(holds, [](const DateMembers& h) { return h.date_time; });
  const auto date = std::ranges::find_if(holds, [](const DateMembers& h) { return h.date; });
  if (date_time == holds.end() || date == holds.end() || date_time <= date) return;
  const auto at = [&](auto found) { return type.members.begin() + (found - holds.begin()); };
  std::rotate(at(date), at(date_time), at(date_time) + 1);
}

}  // namespace

void order_date_times_before_dates(LoweredApi& api) {
  DateMemberFinder dates(api);
  if (!parses_date_time_date_union(api, dates)) return;
  for_each_type_ref(api, [&](TypeRef& type, const TypeRefPlace&) {
    for_each_union(type, [&](UnionType& found) { date_time_first(found, dates); });
  });
}

}  // namespace tolvane::ir
