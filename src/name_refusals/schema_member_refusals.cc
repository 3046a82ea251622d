// The schema member refusals.
#include "name_refusals/schema_member_refusals.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure.h"
#include "base/join.h"
#include "base/text_display.h"
#include "document_refusals/shared/refusal_helpers.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/types/discriminated_unions.h"
#include "ir/types/enum_members.h"
#include "ir/types/lowering_state.h"
#include "naming/ascii.h"
#include "naming/spelled_enum_names.h"
#include "openapi/model/extension_pair.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

using openapi::Schema;

// Where a subschema sits: the place the check began at, then a step for each level below it. Made into text
// only for a message, since nearly every schema passes.
struct Place {
  std::initializer_list<std::string_view> start = {};  // the pieces of the place the check began at, outermost
  const Place* parent = nullptr;
  std::string_view step = {};             // "/properties/", "/items", "/allOf", ...
  std::string_view key = {};              // the property's key after "/properties/"
  std::optional<std::size_t> index = {};  // the member's index in a list, written after a "/"

  std::string text() const {
    if (parent == nullptr) {
      std::string out;
      for (const std::string_view piece : start) out.append(piece);
      return out;
    }
    std::string out = parent->text();
    out.append(step).append(key);
    if (index) out.append("/").append(std::to_string(*index));
    return out;
  }
};

// A plain identifier here starts with an ASCII letter.
bool is_plain_identifier(std::string_view text) {
  return !text.empty() && naming::is_letter(text.front()) && !document_refusals::is_not_plain_identifier(text);
}

bool refers_to_read_only(const Schema& schema, const ir::ComponentSchemas& components) {
  const Schema* target = openapi::referenced_component(schema, components);
  return target != nullptr && target->read_only == true;
}

void collect_schema_property_names(const Schema& schema, const ir::ComponentSchemas& components,
                                   std::set<std::string>& visited, std::vector<std::string>& names,
                                   bool without_read_only) {
  if (const Schema* target = openapi::referenced_component(schema, components)) {
    if (visited.insert(schema.reference->substr(openapi::kComponentSchemasPrefix.size())).second) {
      collect_schema_property_names(*target, components, visited, names, without_read_only);
    }
  }
  for (const auto& [key, property] : schema.properties.values) {
    if (without_read_only && (property.read_only == true || refers_to_read_only(property, components))) continue;
    names.push_back(key);
  }
  for (const Schema& member : openapi::members_of(schema.all_of)) {
    collect_schema_property_names(member, components, visited, names, without_read_only);
  }
}

Refused check_nullable_parent(const Schema& schema, const Place& location,
                              const ir::ComponentSchemas& components) {
  for (const Schema& member : openapi::members_of(schema.all_of)) {
    const Schema* parent = openapi::referenced_component(member, components);
    if (parent == nullptr || parent->nullable != true) continue;
    std::set<std::string> visited;
    std::vector<std::string> names;
    collect_schema_property_names(schema, components, visited, names, false);
    std::set<std::string> seen;
    for (const std::string& name : names) {
      if (seen.insert(name).second) continue;
      return RefusalFinding(NameRefusal::kObjectPropertyNameCollision,
                            location.text() + " property " + base::quoted_form(name) +
                                " redeclares a nullable inherited property",
                            "give the declarations distinct names");
    }
    break;
  }
  return std::nullopt;
}

std::optional<std::string> declared_discriminant(const openapi::Discriminator& discriminator) {
  const std::optional<std::string>& extension =
      discriminator.property_name_tolvane ? discriminator.property_name_tolvane : discriminator.property_name_vorn;
  if (extension) {
    std::string_view trimmed = *extension;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t' || trimmed.front() == '\n' ||
                                trimmed.front() == '\r')) {
      trimmed.remove_prefix(1);
    }
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t' || trimmed.back() == '\n' ||
                                trimmed.back() == '\r')) {
      trimmed.remove_suffix(1);
    }
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return discriminator.property_name;
}

bool takes_declared_discriminant(const Schema& schema) {
  const bool object_typed = openapi::first_type_is(schema, "object");
  if (schema.enum_values) return schema.ty.has_value() && object_typed;
  if (schema.ty) return object_typed;
  return !(schema.any_of && !schema.one_of);
}

Refused check_discriminant(const Schema& schema, const Place& location,
                           const ir::ComponentSchemas& components) {
  std::optional<std::string> name;
  if (schema.discriminator && takes_declared_discriminant(schema)) {
    name = declared_discriminant(*schema.discriminator);
  } else {
    name = ir::infer_discriminant_property(schema, &components, false);
    if (!name) return std::nullopt;
  }
  if (is_plain_identifier(*name)) return std::nullopt;
  return RefusalFinding(NameRefusal::kDiscriminantValueUnsuitable,
                        location.text() + " discriminant " + base::quoted_form(*name),
                        "use a letter-led identifier containing letters, numbers and underscores");
}

bool is_string_enum(const Schema& schema) {
  const std::vector<json::Value>& values = *schema.enum_values;
  if (!schema.ty) {
    for (const json::Value& value : values) {
      if (!value.is_text()) return false;
    }
    return true;
  }
  if (!openapi::first_type_is(schema, "string")) return false;
  for (const json::Value& value : values) {
    if (!value.is_text() && !value.is_null()) return false;
  }
  return true;
}

// Two values that `x-tolvane-enum` gives one name: the enum would keep the first of them only.
Refused check_given_enum_names(const Schema& schema, const Place& location) {
  if (!schema.enum_names.tolvane) return std::nullopt;
  std::map<std::string, std::string, std::less<>> value_by_name;
  for (const json::Value& value : *schema.enum_values) {
    if (!value.is_text()) continue;
    const openapi::EnumValueName* entry = schema.enum_names.tolvane->get(value.as_text());
    if (entry == nullptr || !entry->name) continue;
    const std::string_view name = platform::trim_white_space(*entry->name);
    if (name.empty()) continue;
    const auto [found, added] = value_by_name.try_emplace(std::string(name), value.as_text());
    if (added || found->second == value.as_text()) continue;
    return RefusalFinding(NameRefusal::kEnumNameUnsuitable,
                          location.text() + " enum values " + base::quoted_form(found->second) + " and " +
                              base::quoted_form(value.as_text()) + " both have the x-tolvane-enum name " +
                              base::quoted_form(name) + ", which would leave the second out of the enum",
                          "give each value a name of its own");
  }
  return std::nullopt;
}

// A value that no name can be told from is refused only by Vorn, whose names formed for such values ("_", "__1", ...)
// are mangled into private names from the second on, which leaves their values out of the enum; its members are named
// by the characters' Unicode names instead. One whose formed name is only unsuitable (it starts with "_", or it drops
// the sign before a number), or a long run of digits, is named with its marks spelled or VALUE_ in front, and refused
// only by Vorn. Every value of the enum refused so is named, so that one edit of the enum names them all.
Refused check_enum_values(const Schema& schema, const Place& location, const base::DepartureOptions& departures,
                          bool members_named) {
  if (!schema.enum_values || !is_string_enum(schema)) return std::nullopt;
  std::set<std::string> declared;
  for (const auto& [value, name] : ir::enum_varname_map(schema)) {
    if (is_plain_identifier(name)) declared.insert(value);
  }
  std::optional<NameRefusal> first;
  std::vector<std::string> refused;
  for (const json::Value& value : *schema.enum_values) {
    if (!value.is_text() || declared.contains(value.as_text())) continue;
    const std::string& text = value.as_text();
    std::optional<NameRefusal> refusal;
    switch (naming::enum_name_fitness(text)) {
      case naming::EnumNameFitness::kUnnameable:
        // Without member names (`--enum-type literals`, an open Literal of the values) nothing is lost; members
        // are named by the characters' Unicode names, which only Vorn refuses.
        if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted) ||
            (members_named && !departs(departures, base::Departure::kEnumValuesNamedByCharacters))) {
          refusal = NameRefusal::kEnumValueUnnameable;
        }
        break;
      case naming::EnumNameFitness::kDigitsOnly:
        if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted)) refusal = NameRefusal::kEnumValueUnnameable;
        break;
      case naming::EnumNameFitness::kUnsuitable:
        if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted)) refusal = NameRefusal::kEnumNameUnsuitable;
        break;
      case naming::EnumNameFitness::kUsable:
        break;
    }
    if (!refusal || (first && *first != *refusal)) continue;
    first = refusal;
    const std::string quoted = base::quoted_form(text);
    if (std::find(refused.begin(), refused.end(), quoted) == refused.end()) refused.push_back(quoted);
  }
  if (first) {
    const bool one = refused.size() == 1;
    return RefusalFinding(*first, location.text() + (one ? " enum value " : " enum values ") +
                                      base::join_listed(refused),
                          std::string("declare a usable name") + (one ? "" : " for each") + " with x-tolvane-enum");
  }
  return check_given_enum_names(schema, location);
}

// Every finding of the schema and, depth first, of its subschemas is added to `found`.
struct MemberCheck {
  const ir::ComponentSchemas& components;
  const base::DepartureOptions& departures;
  bool members_named;
  document_refusals::EveryPlace& found;

  void subschemas(const Schema& schema, const Place& location) const {
    for (const auto& [key, property] : schema.properties.values) {
      members(property, {.parent = &location, .step = "/properties/", .key = key}, true);
    }
    if (schema.items) members(*schema.items, {.parent = &location, .step = "/items"}, true);
    if (const Schema* additional = openapi::additional_schema(schema)) {
      members(*additional, {.parent = &location, .step = "/additionalProperties"}, true);
    }
    const std::pair<std::string_view, const openapi::Box<std::vector<Schema>>*> lists[] = {
        {"/allOf", &schema.all_of}, {"/oneOf", &schema.one_of}, {"/anyOf", &schema.any_of}};
    for (const auto& [step, list] : lists) {
      const std::span<const Schema> listed = openapi::members_of(*list);
      for (std::size_t i = 0; i < listed.size(); ++i) {
        members(listed[i], {.parent = &location, .step = step, .index = i}, true);
      }
    }
  }

  void members(const Schema& schema, const Place& location, bool check_enums) const {
    found.add(check_nullable_parent(schema, location, components));
    // Only Vorn refuses a discriminant that is no plain identifier: the field takes a Python name and keeps the
    // wire name as its alias (one that gives no Python name is refused before this).
    if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted)) found.add(check_discriminant(schema, location, components));
    if (check_enums) found.add(check_enum_values(schema, location, departures, members_named));
    subschemas(schema, location);
  }
};

}  // namespace

void check_schema_member_refusals(const Schema& schema, std::initializer_list<std::string_view> location,
                                  const ir::ComponentSchemas& components, bool check_enums,
                                  const base::DepartureOptions& departures, bool enum_members_named,
                                  document_refusals::EveryPlace& found) {
  MemberCheck{components, departures, enum_members_named, found}.members(schema, {.start = location}, check_enums);
}

}  // namespace tolvane::name_refusals
