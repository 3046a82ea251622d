/*
 * Finds unions that mix date-time and date members by walking type references recursively. One
 * walk gathers what a member stands for into a pair of flags; the other descends through
 * containers, changing the reading as it goes, and uses those flags at each union it meets. Both
 * resolve names through an alias table built once from the API, which must therefore outlive the
 * finder, and both remember their answers per alias.
 */
#include "ir/api/date_union_members.h"

#include <algorithm>

namespace tolvane::ir {

DateUnionFinder::DateUnionFinder(const LoweredApi& api) {
  for_each_type_ref(api, [&](const TypeRef& type, const TypeRefPlace& place) {
    if (place.kind == TypeRefPlaceKind::Alias) aliases_.emplace(std::string(place.type_name), &type);
  });
}

DateMembers DateUnionFinder::of(const TypeRef& member) {
  DateMembers holds;
  note(member, holds);
  return holds;
}

bool DateUnionFinder::holds(const TypeRef& type, DateUnionReading reading) {
  using enum DateUnionReading;
  if (const auto* union_type = type.get_if<UnionType>()) {
    DateMembers both;
    for (const TypeRef& member : union_type->members) note(member, both);
    if (both.date_time && both.date && reading == Lost) return true;
    // A mixed union directly inside a chosen one does not count, but a list below it does: in
    // Union[str, list[Union[datetime, date]]] read as Chosen, the list is read as UnionMember and
    // its inner union as Lost.
    const DateUnionReading members = reading == Lost ? Lost : UnionMember;
    return std::ranges::any_of(union_type->members, [&](const TypeRef& member) { return holds(member, members); });
  }
  if (const auto* named = type.get_if<NamedType>()) {
    const auto alias = aliases_.find(named->name);
    if (alias == aliases_.end()) return false;
    // The reading is part of the key because one alias can hold a lost union under one reading and
    // none under another. The false stored first is what a cycle reads.
    const auto [answer, first] = holds_.try_emplace({named->name, reading}, false);
    // Map entries stay where they are while the walk adds others.
    if (first) answer->second = holds(*alias->second, reading);
    return answer->second;
  }
  const DateUnionReading inside = reading == Chosen ? Chosen : Lost;
  if (const auto* optional = type.get_if<OptionalType>()) return holds(*optional->inner, reading);
  if (const auto* list = type.get_if<ListType>()) return holds(*list->inner, inside);
  if (const auto* set = type.get_if<SetType>()) return holds(*set->inner, Lost);
  if (const auto* dict = type.get_if<DictType>()) return holds(*dict->value, inside);
  return false;
}

void DateUnionFinder::note(const TypeRef& member, DateMembers& holds) {
  if (member.is_primitive(PrimitiveKind::DateTime)) holds.date_time = true;
  if (member.is_primitive(PrimitiveKind::Date)) holds.date = true;
  if (const auto* optional = member.get_if<OptionalType>()) note(*optional->inner, holds);
  if (const auto* nested = member.get_if<UnionType>()) {
    for (const TypeRef& inner : nested->members) note(inner, holds);
  }
  if (const auto* named = member.get_if<NamedType>()) {
    const auto alias = aliases_.find(named->name);
    if (alias == aliases_.end()) return;
    const auto [answer, first] = stands_for_.try_emplace(named->name);
    if (first) {
      // Collected apart from the caller's flags, which may already carry what sibling members hold
      // and would otherwise be remembered as the alias's own.
      DateMembers own;
      note(*alias->second, own);
      answer->second = own;
    }
    holds.date_time = holds.date_time || answer->second.date_time;
    holds.date = holds.date || answer->second.date;
  }
}

std::optional<TypeRefPlace> parsed_date_union_place(const LoweredApi& api, DateUnionFinder& finder,
                                                    DateUnionReading reading) {
  for (const auto& [type, place] : parsed_places_in_naming_order(api)) {
    if (place.kind != TypeRefPlaceKind::Alias && finder.holds(*type, reading)) return place;
  }
  return std::nullopt;
}

}  // namespace tolvane::ir
