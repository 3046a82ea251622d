// Two values of one enum that give the same member name: an enum class declaring a member twice fails when
// its module is imported, so such a document is refused when enums are written as classes.
#pragma once


#include "document_refusals/refusal_messages.h"
#include "ir/api/lowered_api.h"

namespace tolvane::name_refusals {

// enum-name-unsuitable naming the enum and both values, for the first enum (root types, then namespaced
// types) with two members of one name; nothing when enums are written as literals.
[[nodiscard]] document_refusals::Refused check_enum_member_clash(const ir::LoweredApi& api);

}  // namespace tolvane::name_refusals
