// String enums as Enum definitions.
#include "ir/types/enum_members.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "base/departure.h"
#include "ir/types/docstrings.h"
#include "ir/types/lowering_state.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/spelled_enum_names.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"
#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

// The longest run of whole characters that every varname starts with; empty for fewer than two.
std::size_t common_prefix_bytes(const std::vector<std::string>& varnames) {
  if (varnames.size() < 2) return 0;
  const std::u32string first = platform::decode_utf8(varnames.front());
  std::size_t common = first.size();
  for (std::size_t i = 1; i < varnames.size() && common > 0; ++i) {
    const std::u32string other = platform::decode_utf8(varnames[i]);
    std::size_t same = 0;
    while (same < common && same < other.size() && other[same] == first[same]) ++same;
    common = same;
  }
  return platform::encode_utf8(first.substr(0, common)).size();
}

const openapi::EnumValueNames* picked_enum_names(const openapi::Schema& schema) {
  const auto& picked = schema.enum_names.pick();
  return picked ? picked.get() : nullptr;
}

bool is_ascii_identifier(std::string_view name) {
  if (name.empty() || !(naming::is_letter(name.front()) || name.front() == '_')) return false;
  return std::ranges::all_of(name, [](char c) { return naming::is_letter_or_digit(c) || c == '_'; });
}

// The member name that `x-tolvane-enum` gives a value, written as given: a Python identifier that starts with a
// letter (the enum class takes no member whose name starts with "_"), with "_" behind a keyword and behind the
// names that the enum class reads or binds besides its members. None when the value has no such name, and the
// name is then formed from the value or the name as `x-vorn-enum` and `x-enum-varnames` names are.
std::optional<std::string> name_kept_as_given(const openapi::Schema& schema, const std::string& value) {
  if (!schema.enum_names.tolvane) return std::nullopt;
  const openapi::EnumValueName* entry = schema.enum_names.tolvane->get(value);
  if (entry == nullptr || !entry->name) return std::nullopt;
  const std::string_view name = platform::trim_white_space(*entry->name);
  if (!is_ascii_identifier(name) || name.front() == '_') return std::nullopt;
  constexpr std::string_view kClassNames[] = {"mro", "visit", "typing", "T_Result"};
  const bool escaped = naming::is_python_keyword(name) || std::ranges::find(kClassNames, name) != std::end(kClassNames);
  return std::string(name) + (escaped ? "_" : "");
}

}  // namespace

VarnameMap enum_varname_map(const openapi::Schema& schema) {
  VarnameMap map;
  if (schema.enum_varnames && schema.enum_values) {
    const std::vector<std::string>& varnames = *schema.enum_varnames;
    const std::size_t prefix = common_prefix_bytes(varnames);
    const std::vector<json::Value>& values = *schema.enum_values;
    for (std::size_t i = 0; i < values.size() && i < varnames.size(); ++i) {
      if (!values[i].is_text()) continue;
      const std::string_view rest = platform::trim_white_space(std::string_view(varnames[i]).substr(prefix));
      if (!rest.empty()) map.insert_or_assign(values[i].as_text(), std::string(rest));
    }
  }
  if (const openapi::EnumValueNames* names = picked_enum_names(schema)) {
    for (const auto& [value, entry] : *names) {
      if (!entry.name) continue;
      const std::string_view name = platform::trim_white_space(*entry.name);
      if (!name.empty()) map.insert_or_assign(value, std::string(name));
    }
  }
  return map;
}

std::string member_key(std::string_view value) {
  if (value.empty()) return {};
  bool identifier = naming::is_letter(value.front());
  for (const char c : value) identifier = identifier && (naming::is_letter_or_digit(c) || c == '_');
  if (identifier) return std::string(value);
  std::string folded;
  for (const char c : value) {
    if (naming::is_letter_or_digit(c)) folded += naming::to_lower(c);
  }
  if (!folded.empty() && !naming::is_digit(value.front())) return folded;
  return std::string(value);
}

std::optional<EnumMember> derive_enum_member(EnumNamingState& state, const std::string& value) {
  if (!state.seen_values.insert(value).second) return std::nullopt;
  const std::string* varname = state.varnames.empty() ? nullptr : state.varnames.get(value);
  const std::string& source = varname != nullptr ? *varname : value;
  // A value whose key was met before is kept all the same: dropping it would leave a value the schema allows
  // out of the enum. `enum_members` names it apart.
  const bool folded = !state.seen_keys.insert(varname != nullptr ? *varname : member_key(value)).second;

  EnumMember member;
  member.folded = folded;
  std::optional<std::string> given = name_kept_as_given(*state.schema, value);
  // A formed name that starts with "_", or that loses the sign before a number ("-1" and "+1" both give ONE),
  // is spelled with the value's marks instead (MINUS_ONE, PLUS_ONE); a long run of digits is VALUE_ and the digits.
  // A value with no letter or digit but some other character (an emoji) is named by its characters' Unicode
  // names (GAME_DIE); the formed name would be "_" for each, which the enum class takes as private.
  const naming::EnumNameFitness fitness = naming::enum_name_fitness(value);
  const bool by_characters = !given && varname == nullptr && fitness == naming::EnumNameFitness::kUnnameable;
  const bool spelled = by_characters || (!given && varname == nullptr &&
                                         (fitness == naming::EnumNameFitness::kUnsuitable ||
                                          fitness == naming::EnumNameFitness::kDigitsOnly));
  member.name = given           ? std::move(*given)
                : by_characters ? naming::character_named_enum_member_name(value)
                : spelled       ? naming::spelled_enum_member_name(value)
                                : naming::enum_member_name(source);
  member.value = value;
  if (const auto found = state.python_names.find(member.name); found != state.python_names.end()) {
    member.python_name = found->second;
  } else {
    std::string python_name = spelled ? naming::ascii_lower(member.name)
                                      : naming::safe_identifier(naming::enum_value_identifier(source));
    if (python_name == "self") python_name = "self_";
    member.python_name = naming::unique_name(python_name, state.name_counts);
    state.python_names.emplace(member.name, member.python_name);
  }
  if (const openapi::EnumValueNames* names = picked_enum_names(*state.schema); names != nullptr && !names->empty()) {
    if (const openapi::EnumValueName* entry = names->get(value); entry != nullptr && entry->description) {
      member.docstring = docstring_text(entry->description);
    }
  }
  return member;
}

std::vector<std::string> enum_strings(const openapi::Box<std::vector<json::Value>>& values) {
  std::vector<std::string> texts;
  if (!values) return texts;
  for (const json::Value& value : *values) {
    if (value.is_text()) texts.push_back(value.as_text());
  }
  return texts;
}

namespace {

// The first of `name`, `name_1`, `name_2`, ... that is not taken.
std::string first_free(const std::string& name, const std::set<std::string>& taken) {
  if (!taken.contains(name)) return name;
  for (std::size_t n = 1;; ++n) {
    std::string numbered = name + "_" + std::to_string(n);
    if (!taken.contains(numbered)) return numbered;
  }
}

// Two members of one name would bind the name twice in the enum class, which then fails to import, and a shared
// callback would make `visit` unable to tell them apart. Each later member of a repeated name is named apart: its
// marks spelled ("-name" MINUS_NAME, "e+" E_PLUS) when that name is free, else the name followed by _1, _2, ...;
// the first keeps its name, and so does every member whose name is formed once.
void name_members_apart(std::vector<EnumMember>& members) {
  std::set<std::string> names;
  std::set<std::string> python_names;
  bool repeated = false;
  for (const EnumMember& member : members) {
    repeated = !names.insert(member.name).second || repeated;
    python_names.insert(member.python_name);
  }
  if (!repeated) return;
  std::set<std::string> assigned;
  for (EnumMember& member : members) {
    if (assigned.insert(member.name).second) continue;
    const std::string spelled = naming::spelled_enum_member_name(member.value);
    member.name = !names.contains(spelled) ? spelled : first_free(member.name, names);
    names.insert(member.name);
    assigned.insert(member.name);
    std::string python_name = naming::ascii_lower(member.name);
    // A name spelled from a value that a varname named (`class` beside another value of its varname) can be a
    // keyword once lower-cased.
    if (python_name == "self" || naming::is_python_keyword(python_name)) python_name += "_";
    member.python_name = first_free(python_name, python_names);
    python_names.insert(member.python_name);
  }
}

std::vector<EnumMember> derived_members(const openapi::Schema& schema, const std::vector<std::string>& values,
                                        bool named_apart) {
  EnumNamingState state(schema);
  std::vector<EnumMember> members;
  for (const std::string& value : values) {
    if (std::optional<EnumMember> member = derive_enum_member(state, value)) members.push_back(std::move(*member));
  }
  if (named_apart) name_members_apart(members);
  return members;
}

// Without `x-enum-varnames` and enum-name extensions an enum's members follow from its values alone.
bool named_by_values_alone(const openapi::Schema& schema) {
  return !schema.enum_varnames && !schema.enum_names.tolvane && !schema.enum_names.vorn;
}

// A large document repeats the same value lists across its operations, and deriving the members builds several sets
// per enum: the members of a value list are derived once per memo. They are named apart.
const std::vector<EnumMember>& remembered_members(MergeMemo& memo, const openapi::Schema& schema,
                                                  const std::vector<std::string>& values) {
  auto& members_by_values = memo.enum_members_by_values;
  if (const auto found = members_by_values.find(values); found != members_by_values.end()) return found->second;
  return members_by_values.emplace(values, derived_members(schema, values, true)).first->second;
}

}  // namespace

Enum enum_members(const openapi::Schema& schema, std::string_view type_name, const std::vector<std::string>& values,
                  std::optional<std::string> docstring, const base::DepartureOptions& departures, MergeMemo* memo) {
  Enum definition;
  const bool named_apart = departs(departures, base::Departure::kEnumMemberNamedApart);
  definition.members = memo != nullptr && named_by_values_alone(schema) && named_apart
                           ? remembered_members(*memo, schema, values)
                           : derived_members(schema, values, named_apart);
  definition.type_name = std::string(type_name);
  definition.module_name = naming::snake_name(type_name);
  definition.docstring = std::move(docstring);
  return definition;
}

std::string inline_type_name(const ComponentSchemas* component_schemas, std::string_view derived_name,
                             const openapi::Schema& schema) {
  const openapi::Box<std::string>* override_text = nullptr;
  for (const auto* candidate : {&schema.type_name.tolvane, &schema.type_name.vorn}) {
    if (*candidate && !platform::trim_white_space(**candidate).empty()) {
      override_text = candidate;
      break;
    }
  }
  if (override_text == nullptr) return std::string(derived_name);
  std::string name = **override_text;
  for (char& c : name) {
    if (c == '/' || c == '~') c = ' ';
  }
  if (component_schemas != nullptr && component_schemas->contains(name)) return std::string(derived_name);
  return name;
}

std::optional<TypeRef> lower_array_of_inline_enum(OperationLoweringContext& context, std::string_view name,
                                                  const openapi::Schema& schema) {
  if (first_non_null_type(schema) != "array" || !schema.items || schema.items->reference) return std::nullopt;
  const openapi::Schema& items = *schema.items;
  std::optional<std::vector<std::string>> values = string_enum_values(items);
  if (!values) return std::nullopt;
  const std::string type_name = inline_type_name(context.component_schemas, std::string(name) + "Item", items);
  context.definitions.emplace_back(enum_members(items, type_name, *values, docstring_text(items.description),
                                                context.departures, &memo_of(context)));
  return TypeRef::list(TypeRef::named(type_name));
}

}  // namespace tolvane::ir
