// The sub-clients of the SDK: the group paths of the operations of `paths` in first-seen order, and the
// display title of each group, which the first operation of the group decides.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// Every non-empty group path, once, in first-seen order.
std::vector<std::string> subclient_paths(const openapi::OpenApi& document, openapi::OwnNamingExtensions own);

// The title of every group path, the root client's empty path included when an operation lives there.
std::map<std::string, std::string> subclient_titles(const openapi::OpenApi& document,
                                                    openapi::OwnNamingExtensions own);

// The text itself when it is one of the document's tag names, else its words in PascalCase.
std::string title_class_name(const std::vector<std::string>& tag_names, std::string_view text);

}  // namespace tolvane::ir
