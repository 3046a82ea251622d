#include "document_refusals/lowered/date_time_date_unions.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ir/api/type_ref_places.h"

namespace tolvane::document_refusals {

namespace {

using AliasTargets = std::map<std::string, const ir::TypeRef*>;

struct UnionDates {
  bool date_time = false;
  bool date = false;
};

// Where a union stands for the SDK's runtime, which gives each value read the member whose wire form keeps it: in a
// field, a response or an error body, and through Optional, lists, maps and aliases from there, it chooses
// (`Chosen`); a union that is a member of another one is chosen with it, but the runtime does not look into a list
// or map member of a union, nor into a set (`Lost` below those).
enum class Reading { Chosen, UnionMember, Lost };

// Answers each alias once per reading, so that aliases that share members are walked in linear time; an alias met
// again while it is being answered (a cycle) counts as holding nothing.
class DateUnionFinder {
 public:
  explicit DateUnionFinder(AliasTargets aliases) : aliases_(std::move(aliases)) {}

  // Whether the type holds, at any depth and through aliases, a union with both a date-time and a date member
  // where it is read as `reading` says and that cannot keep its values (a Lost one).
  bool holds(const ir::TypeRef& type, Reading reading) {
    if (const auto* union_type = type.get_if<ir::UnionType>()) {
      UnionDates dates;
      for (const ir::TypeRef& member : union_type->members) note_member(member, dates);
      if (dates.date_time && dates.date && reading == Reading::Lost) return true;
      const Reading members = reading == Reading::Lost ? Reading::Lost : Reading::UnionMember;
      return std::ranges::any_of(union_type->members,
                                 [&](const ir::TypeRef& member) { return holds(member, members); });
    }
    if (const auto* named = type.get_if<ir::NamedType>()) {
      const auto alias = aliases_.find(named->name);
      if (alias == aliases_.end()) return false;
      const auto [answer, first] = holds_.try_emplace({named->name, reading}, false);
      // Map entries stay where they are while the walk adds others.
      if (first) answer->second = holds(*alias->second, reading);
      return answer->second;
    }
    const Reading inside = reading == Reading::Chosen ? Reading::Chosen : Reading::Lost;
    if (const auto* optional = type.get_if<ir::OptionalType>()) return holds(*optional->inner, reading);
    if (const auto* list = type.get_if<ir::ListType>()) return holds(*list->inner, inside);
    if (const auto* set = type.get_if<ir::SetType>()) return holds(*set->inner, Reading::Lost);
    if (const auto* dict = type.get_if<ir::DictType>()) return holds(*dict->value, inside);
    return false;
  }

 private:
  // What a union member stands for once Optional, nested unions and aliases are seen through.
  void note_member(const ir::TypeRef& member, UnionDates& dates) {
    if (member.is_primitive(ir::PrimitiveKind::DateTime)) dates.date_time = true;
    if (member.is_primitive(ir::PrimitiveKind::Date)) dates.date = true;
    if (const auto* optional = member.get_if<ir::OptionalType>()) note_member(*optional->inner, dates);
    if (const auto* nested = member.get_if<ir::UnionType>()) {
      for (const ir::TypeRef& inner : nested->members) note_member(inner, dates);
    }
    if (const auto* named = member.get_if<ir::NamedType>()) {
      const auto alias = aliases_.find(named->name);
      if (alias == aliases_.end()) return;
      const auto [answer, first] = stands_for_.try_emplace(named->name);
      if (first) {
        UnionDates own;
        note_member(*alias->second, own);
        answer->second = own;
      }
      const UnionDates& own = answer->second;
      dates.date_time = dates.date_time || own.date_time;
      dates.date = dates.date || own.date;
    }
  }

  AliasTargets aliases_;
  std::map<std::pair<std::string, Reading>, bool> holds_;
  std::map<std::string, UnionDates> stands_for_;
};

std::string refusal(const std::string& place) {
  return place +
         " is a union of a date-time and a date, and pydantic reads one as the other (a date as a midnight "
         "date-time, or a midnight date-time as a date), so its payloads would not keep their values; declare the "
         "date member without `format: date`";
}

}  // namespace

Refused check_date_time_date_unions(const ir::LoweredApi& api, const base::DepartureOptions& departures) {
  AliasTargets aliases;
  ir::for_each_type_ref(api, [&](const ir::TypeRef& type, const ir::TypeRefPlace& place) {
    if (place.kind == ir::TypeRefPlaceKind::Alias) aliases.emplace(std::string(place.type_name), &type);
  });
  DateUnionFinder finder(std::move(aliases));
  // With the date-time members put first, the runtime keeps every value of a union it chooses in.
  const Reading reading =
      departs(departures, base::Departure::kDateUnionDateTimeFirst) ? Reading::Chosen : Reading::Lost;
  for (const auto& [type, place] : ir::parsed_places_in_naming_order(api)) {
    // An alias alone is never parsed: a payload reaches it only through a property, a response or an error body,
    // which the walk sees through to it (and which come first). One only parameters or request bodies reach is
    // only ever written, from the caller's own values.
    if (place.kind == ir::TypeRefPlaceKind::Alias) continue;
    if (finder.holds(*type, reading)) return RefusalFinding(refusal(ir::describe_type_ref_place(place)));
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
