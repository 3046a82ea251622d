// Two values of one enum that give the same member name: an enum class declaring a member twice fails when
// its module is imported, so such a document is refused when enums are written as classes.
#pragma once

#include <filesystem>

#include "base/result.h"
#include "ir/api/lowered_api.h"

namespace tolvane::name_refusals {

// enum-name-unsuitable naming the enum and both values, for the first enum (root types, then namespaced
// types) with two members of one name; nothing when enums are written as literals. Not yet passed through
// finish_name_refusal.
[[nodiscard]] base::Status check_enum_member_clash(const ir::LoweredApi& api, const std::filesystem::path& spec);

}  // namespace tolvane::name_refusals
