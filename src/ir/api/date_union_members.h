// Unions with both a date-time and a date member, seen through Optional, nested unions and aliases.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "ir/api/lowered_api.h"
#include "ir/api/type_ref_places.h"

namespace tolvane::ir {

struct DateMembers {
  bool date_time = false;
  bool date = false;
};

// Where a union stands for the SDK's runtime, which gives each value read the member whose wire form keeps it: in a
// field, a response or an error body, and through Optional, lists, maps and aliases from there, it chooses
// (`Chosen`); a union that is a member of another one is chosen with it, but the runtime does not look into a list
// or map member of a union, nor into a set (`Lost` below those). Read as `Lost` from the top, every such union counts.
enum class DateUnionReading { Chosen, UnionMember, Lost };

// Answers each alias once (per reading), so that aliases that share members are walked in linear time; an alias met
// again while it is being answered (a cycle) counts as holding nothing. It keeps pointers to the API's alias
// targets: reordering members in place changes no answer.
class DateUnionFinder {
 public:
  explicit DateUnionFinder(const LoweredApi& api);

  // What a union member stands for.
  DateMembers of(const TypeRef& member);

  // Whether the type holds, at any depth, a union with both a date-time and a date member where it is read as
  // `reading` says and the runtime cannot keep its values (a Lost one).
  bool holds(const TypeRef& type, DateUnionReading reading);

 private:
  void note(const TypeRef& member, DateMembers& holds);

  std::map<std::string, const TypeRef*> aliases_;
  std::map<std::string, DateMembers> stands_for_;
  std::map<std::pair<std::string, DateUnionReading>, bool> holds_;
};

// The first place, in naming order, where a payload is parsed into a type that holds such a union as `reading`
// says. An alias alone is never parsed: a payload reaches it only through a property, a response or an error body,
// which the walk sees through to it (and which come first); one that only parameters or request bodies reach is only
// ever written, from the caller's own values.
std::optional<TypeRefPlace> parsed_date_union_place(const LoweredApi& api, DateUnionFinder& finder,
                                                    DateUnionReading reading);

}  // namespace tolvane::ir
