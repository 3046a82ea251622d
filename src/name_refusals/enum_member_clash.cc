// Two values of one enum that give the same member name.
#include "name_refusals/enum_member_clash.h"

#include <map>
#include <string>
#include <variant>

#include "base/text_display.h"
#include "document_refusals/refusal_messages.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

// Stops at the first repeat in member order: names A, B, A refuse at the third member and quote
// the first and third values. Only names are compared, so two members with equal values and one
// name are refused too.
Refused check_enum(const ir::Enum& enumeration) {
  // Holds pointers into the enum's own members, which outlive this map, so no value is copied.
  std::map<std::string, const std::string*> values_by_name;
  for (const ir::EnumMember& member : enumeration.members) {
    // When the name is taken, try_emplace leaves the entry as it was, so found still points to the
    // earlier member's value for the message.
    const auto [found, added] = values_by_name.try_emplace(member.name, &member.value);
    if (added) continue;
    return RefusalFinding(NameRefusal::kEnumNameUnsuitable,
                          "enum " + enumeration.type_name + " values " + base::quoted_form(*found->second) + " and " +
                              base::quoted_form(member.value) + " both give the member name " + member.name +
                              "; declare a usable name with x-tolvane-enum");
  }
  return std::nullopt;
}

}  // namespace

Refused check_enum_member_clash(const ir::LoweredApi& api) {
  if (api.options.enum_type != settings::EnumType::PythonEnums) return std::nullopt;
  // Each enum is checked with a map of its own, so two enums may share a member name.
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    if (const auto* enumeration = std::get_if<ir::Enum>(&definition)) TOLVANE_RETURN_REFUSAL(check_enum(*enumeration));
  }
  for (const ir::NamespacedType& namespaced : api.namespaced_types) {
    if (const auto* enumeration = std::get_if<ir::Enum>(&namespaced.definition)) {
      TOLVANE_RETURN_REFUSAL(check_enum(*enumeration));
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::name_refusals
