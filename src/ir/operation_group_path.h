// The sub-client group of an operation: the module names of its nested client packages, joined with "/";
// empty for the root client.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "openapi/model/operation.h"

namespace tolvane::ir {

// From the group extension with a method extension, else from the operation id and the first tag.
std::string operation_group_path(const openapi::Operation& operation, std::string_view path);

// The group extension's segments (the `x-tolvane-` value when present, else the `x-vorn-` one), trimmed,
// blank ones dropped; none when nothing remains.
std::optional<std::vector<std::string>> sdk_group_segments(const openapi::Operation& operation);

// The first tag that is not blank, trimmed.
std::optional<std::string> first_nonblank_tag(const std::vector<std::string>& tags);

// Same length, equal ignoring ASCII case, and (unless b holds a capital) the same snake case.
bool names_match(std::string_view a, std::string_view b);

// A module name from free text: apostrophes dropped, other punctuation as spaces, snake case without "_"
// beside digits, an identifier, "_" after a reserved name.
std::string module_segment_name(std::string_view text);

// The module name of a tag met with a dotted operation id.
std::string dotted_tag_module_name(std::string_view tag);

}  // namespace tolvane::ir
