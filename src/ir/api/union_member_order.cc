// Enum members of unions put before the members that would take their values leniently.
#include "ir/api/union_member_order.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ir/api/endpoint.h"
#include "naming/ascii.h"

namespace tolvane::ir {
namespace {

using EnumValues = std::unordered_map<std::string, std::vector<std::string>>;

using naming::is_digit;

// The texts pydantic (1 and 2) reads as a bool.
bool bool_text(std::string_view value) {
  static constexpr std::array<std::string_view, 12> kWords = {"0", "1",  "f",   "t",  "n",    "y",
                                                              "no", "yes", "on", "off", "true", "false"};
  const std::string lowered = naming::ascii_lower(value);
  return std::find(kWords.begin(), kWords.end(), lowered) != kWords.end();
}

// A text that reads as a number: surrounding white space, a sign, digits with a point, an exponent or
// underscores, or infinity and nan. Taken broadly: a text it admits that no parser reads only keeps its enum first.
bool number_text(std::string_view value) {
  const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!value.empty() && space(value.front())) value.remove_prefix(1);
  while (!value.empty() && space(value.back())) value.remove_suffix(1);
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
  const std::string lowered = naming::ascii_lower(value);
  if (lowered == "inf" || lowered == "infinity" || lowered == "nan") return true;
  if (value.empty() || !(is_digit(value.front()) || value.front() == '.')) return false;
  bool digit = false;
  for (const char c : value) {
    if (is_digit(c)) {
      digit = true;
    } else if (c != '.' && c != '_' && c != 'e' && c != 'E' && c != '+' && c != '-') {
      return false;
    }
  }
  return digit;
}

// A text that starts like an ISO date, YYYY-MM-DD.
bool date_text(std::string_view value) {
  if (value.size() < 10 || value[4] != '-' || value[7] != '-') return false;
  for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!is_digit(value[at])) return false;
  }
  return true;
}

bool takes_leniently(PrimitiveKind kind, std::string_view value) {
  switch (kind) {
    case PrimitiveKind::Bool: return bool_text(value);
    case PrimitiveKind::Int:
    case PrimitiveKind::Int64:
    case PrimitiveKind::Float: return number_text(value);
    case PrimitiveKind::Date:
    case PrimitiveKind::DateTime: return number_text(value) || date_text(value);
    default: return false;
  }
}

const TypeRef& without_optional(const TypeRef& type) {
  const TypeRef* inner = &type;
  while (const auto* optional = inner->get_if<OptionalType>()) inner = &*optional->inner;
  return *inner;
}

const std::vector<std::string>* enum_values_of(const TypeRef& member, const EnumValues& enums) {
  const auto* named = without_optional(member).get_if<NamedType>();
  if (named == nullptr) return nullptr;
  const auto found = enums.find(named->name);
  return found == enums.end() ? nullptr : &found->second;
}

bool takes_a_value_leniently(const TypeRef& member, const std::vector<std::string>& values) {
  const auto* primitive = without_optional(member).get_if<PrimitiveType>();
  return primitive != nullptr && std::ranges::any_of(values, [&](const std::string& value) {
           return takes_leniently(primitive->kind, value);
         });
}

void order_members(std::vector<TypeRef>& members, const EnumValues& enums) {
  for (std::size_t at = 0; at < members.size(); ++at) {
    const std::vector<std::string>* values = enum_values_of(members[at], enums);
    if (values == nullptr) continue;
    const auto first = std::find_if(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(at),
                                    [&](const TypeRef& member) { return takes_a_value_leniently(member, *values); });
    std::rotate(first, members.begin() + static_cast<std::ptrdiff_t>(at),
                members.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  }
}

void order_type(TypeRef& type, const EnumValues& enums) {
  if (auto* optional = type.get_if<OptionalType>()) return order_type(*optional->inner, enums);
  if (auto* list = type.get_if<ListType>()) return order_type(*list->inner, enums);
  if (auto* set = type.get_if<SetType>()) return order_type(*set->inner, enums);
  if (auto* dict = type.get_if<DictType>()) return order_type(*dict->value, enums);
  if (auto* union_type = type.get_if<UnionType>()) {
    for (TypeRef& member : union_type->members) order_type(member, enums);
    order_members(union_type->members, enums);
  }
}

void order_fields(std::vector<ModelField>& fields, const EnumValues& enums) {
  for (ModelField& field : fields) order_type(field.type_ref, enums);
}

void order_definition(TypeDefinition& definition, const EnumValues& enums) {
  if (auto* model = std::get_if<Model>(&definition)) order_fields(model->fields, enums);
  if (auto* alias = std::get_if<Alias>(&definition)) order_type(alias->target, enums);
  if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    order_fields(union_type->base_fields, enums);
    for (DiscriminatedVariant& variant : union_type->variants) order_fields(variant.fields, enums);
  }
}

}  // namespace

void order_enums_before_lenient_members(LoweredApi& api) {
  EnumValues enums;
  const auto note = [&](const TypeDefinition& definition) {
    const auto* found = std::get_if<Enum>(&definition);
    if (found == nullptr) return;
    std::vector<std::string>& values = enums[found->type_name];
    for (const EnumMember& member : found->members) values.push_back(member.value);
  };
  for (const TypeDefinition& definition : api.type_definitions) note(definition);
  for (const NamespacedType& type : api.namespaced_types) note(type.definition);
  if (enums.empty()) return;
  for (TypeDefinition& definition : api.type_definitions) order_definition(definition, enums);
  for (NamespacedType& type : api.namespaced_types) order_definition(type.definition, enums);
  for (Endpoint& endpoint : api.endpoints) {
    for (auto* type : {&endpoint.response_type, &endpoint.stream_item_type}) {
      if (*type) order_type(**type, enums);
    }
  }
  for (ErrorClass& error : api.errors) order_type(error.body_type, enums);
}

}  // namespace tolvane::ir
