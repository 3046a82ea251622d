/*
 * Looks through a lowered API for a union that can take both a date-time and a date, and returns a
 * refusal that names the first place found, or nothing. The check collects the definitions, maps
 * alias names to their targets and puts its questions to a single finder: first about the fields
 * of models and discriminated unions, then about responses, and last about aliases themselves. The
 * finder descends through containers and aliases to reach unions, and separately works out which
 * dates the members of one union stand for. It remembers its answers per alias across all these
 * passes, and it borrows pointers into the API, which must outlive it.
 */
#include "document_refusals/date_time_date_unions.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/text_display.h"
#include "ir/api/endpoint.h"
#include "ir/types/type_definition.h"

namespace tolvane::document_refusals {

namespace {

using AliasTargets = std::map<std::string, const ir::TypeRef*>;

// Which of the two kinds have been seen among a union's members; the union is refused only when
// both are set.
struct UnionDates {
  bool date_time = false;
  bool date = false;
};

// Answers each alias once, so that aliases that share members are walked in linear time; an alias met again
// while it is being answered (a cycle) counts as holding nothing.
class DateUnionFinder {
 public:
  explicit DateUnionFinder(AliasTargets aliases) : aliases_(std::move(aliases)) {}

  // Whether the type holds, at any depth and through aliases, a union with both a date-time and a date member.
  bool holds(const ir::TypeRef& type) {
    // The members are first judged together, then each is searched for a union deeper inside. In a
    // union of str and a list of (date-time or date), the first step finds no date and the second
    // finds the inner union.
    if (const auto* union_type = type.get_if<ir::UnionType>()) {
      UnionDates dates;
      for (const ir::TypeRef& member : union_type->members) note_member(member, dates);
      if (dates.date_time && dates.date) return true;
      return std::ranges::any_of(union_type->members, [&](const ir::TypeRef& member) { return holds(member); });
    }
    if (const auto* named = type.get_if<ir::NamedType>()) {
      const auto alias = aliases_.find(named->name);
      // A name that is not an alias, such as a model, ends the search here; the fields of models
      // are checked where the models are defined, so nested models need no descent.
      if (alias == aliases_.end()) return false;
      const auto [answer, first] = holds_.try_emplace(named->name, false);
      // Map entries stay where they are while the walk adds others.
      if (first) answer->second = holds(*alias->second);
      return answer->second;
    }
    if (const auto* optional = type.get_if<ir::OptionalType>()) return holds(*optional->inner);
    if (const auto* list = type.get_if<ir::ListType>()) return holds(*list->inner);
    if (const auto* set = type.get_if<ir::SetType>()) return holds(*set->inner);
    if (const auto* dict = type.get_if<ir::DictType>()) return holds(*dict->value);
    return false;
  }

 private:
  // What a union member stands for once Optional, nested unions and aliases are seen through.
  void note_member(const ir::TypeRef& member, UnionDates& dates) {
    // Lists, sets and dicts are deliberately not seen through, since a list of dates is not itself
    // a date: date-time with an optional date sets both flags, date-time with a list of dates only
    // the first.
    if (member.is_primitive(ir::PrimitiveKind::DateTime)) dates.date_time = true;
    if (member.is_primitive(ir::PrimitiveKind::Date)) dates.date = true;
    if (const auto* optional = member.get_if<ir::OptionalType>()) note_member(*optional->inner, dates);
    if (const auto* nested = member.get_if<ir::UnionType>()) {
      for (const ir::TypeRef& inner : nested->members) note_member(inner, dates);
    }
    if (const auto* named = member.get_if<ir::NamedType>()) {
      const auto alias = aliases_.find(named->name);
      if (alias == aliases_.end()) return;
      // The entry starts with both flags false and is stored before the target is walked, so an
      // alias that leads back to itself adds nothing and the recursion ends.
      const auto [answer, first] = stands_for_.try_emplace(named->name);
      if (first) {
        // Collected apart from dates, which may already carry flags from earlier members; storing
        // those would give the alias a wrong answer in the next union that uses it. For a union of
        // date-time and an alias of date, own holds only the date and the merge below sets both.
        UnionDates own;
        note_member(*alias->second, own);
        answer->second = own;
      }
      const UnionDates& own = answer->second;
      dates.date_time = dates.date_time || own.date_time;
      dates.date = dates.date || own.date;
    }
  }

  // The pointers refer to targets inside the LoweredApi; nothing is copied.
  AliasTargets aliases_;
  // The two caches answer different questions and cannot be merged: an alias of a plain date
  // stands for a date but holds no mixed union, while an alias of a list of mixed unions holds one
  // but stands for no date.
  std::map<std::string, bool> holds_;
  std::map<std::string, UnionDates> stands_for_;
};

// The place opens the sentence, so it must be a noun phrase such as "the type" with a quoted name.
std::string refusal(const std::string& place) {
  return place +
         " is a union of a date-time and a date, and pydantic reads one as the other (a date as a midnight "
         "date-time, or a midnight date-time as a date), so its payloads would not keep their values; declare the "
         "date member without `format: date`";
}

// Stops at the first matching field in declaration order, so one refusal names one property even
// when several would qualify.
std::optional<std::string> field_place(const std::vector<ir::ModelField>& fields, const std::string& type_name,
                                       DateUnionFinder& finder) {
  for (const ir::ModelField& field : fields) {
    if (finder.holds(field.type_ref)) {
      return "the property " + base::quoted_form(field.wire_name) + " of the type " + base::quoted_form(type_name);
    }
  }
  return std::nullopt;
}

// Gives nothing for kinds of definition other than these three.
std::optional<std::string> definition_place(const ir::TypeDefinition& definition, DateUnionFinder& finder) {
  if (const auto* model = std::get_if<ir::Model>(&definition)) {
    return field_place(model->fields, model->type_name, finder);
  }
  if (const auto* alias = std::get_if<ir::Alias>(&definition)) {
    if (finder.holds(alias->target)) return "the type " + base::quoted_form(alias->type_name);
    return std::nullopt;
  }
  if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
    if (auto place = field_place(union_type->base_fields, union_type->type_name, finder)) return place;
    // A variant's field is reported under the name of the whole union, as the base fields are.
    for (const ir::DiscriminatedVariant& variant : union_type->variants) {
      if (auto place = field_place(variant.fields, union_type->type_name, finder)) return place;
    }
  }
  return std::nullopt;
}

}  // namespace

Refused check_date_time_date_unions(const ir::LoweredApi& api) {
  std::vector<const ir::TypeDefinition*> definitions;
  for (const ir::TypeDefinition& definition : api.type_definitions) definitions.push_back(&definition);
  for (const ir::NamespacedType& type : api.namespaced_types) definitions.push_back(&type.definition);
  AliasTargets aliases;
  for (const ir::TypeDefinition* definition : definitions) {
    // When two aliases share a type name, emplace keeps the first, and top-level definitions come
    // before namespaced ones.
    if (const auto* alias = std::get_if<ir::Alias>(definition)) aliases.emplace(alias->type_name, &alias->target);
  }
  DateUnionFinder finder(std::move(aliases));
  // Properties and responses first: an inline union becomes an alias of a formed name, and they name the place
  // better; an alias is named only when neither uses it.
  for (const ir::TypeDefinition* definition : definitions) {
    if (std::holds_alternative<ir::Alias>(*definition)) continue;
    if (auto place = definition_place(*definition, finder)) return RefusalFinding(refusal(*place));
  }
  for (const ir::Endpoint& endpoint : api.endpoints) {
    // Pointers to the two optional types avoid copying them; an absent type is skipped, and a
    // stream's item type is reported as the response too.
    for (const std::optional<ir::TypeRef>* type : {&endpoint.response_type, &endpoint.stream_item_type}) {
      if (type->has_value() && finder.holds(**type)) {
        return RefusalFinding(refusal("the response of the operation " + std::string(endpoint.request_method) + " " +
                                      endpoint.path));
      }
    }
  }
  // Reached only when no field or response was refused, so it catches mixed unions that nothing
  // checked above refers to.
  for (const ir::TypeDefinition* definition : definitions) {
    if (!std::holds_alternative<ir::Alias>(*definition)) continue;
    if (auto place = definition_place(*definition, finder)) return RefusalFinding(refusal(*place));
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
