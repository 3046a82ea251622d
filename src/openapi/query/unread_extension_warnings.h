// Extension keys named like tolvane's own (`x-tolvane-...`, `x-vorn-...`) at places where tolvane does not read
// them: a misspelt or misplaced extension would otherwise change nothing and say nothing.
#pragma once

#include <string_view>
#include <vector>

#include "base/warning.h"
#include "json/value.h"

namespace tolvane::openapi {

// The name among `names` nearest to `key` by edit distance (the first of equal distances); none when `names` is
// empty.
const std::string_view* nearest_name(std::string_view key, const std::vector<std::string_view>& names);

// One warning per such key of the raw document, in document order, placed at the object that holds it
// ("paths//pets/get"), naming the nearest extension that tolvane reads there. The walk follows the objects
// tolvane reads (the root, servers, path items and operations, parameters, bodies, responses, media types,
// components and schemas as written, never through a `$ref`); other `x-` keys are free.
base::Warnings unread_extension_warnings(const json::Value& tree);

}  // namespace tolvane::openapi
