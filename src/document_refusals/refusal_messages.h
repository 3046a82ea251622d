// The refusal ids and the messages built from them: every refusal is an InvalidSpec error whose message starts
// with its id, and vorn-strict mode only adds a suffix, worded here and nowhere else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace tolvane::document_refusals {

// The documents Vorn refuses, in their fixed order.
enum class DocumentRefusal : std::uint8_t {
#define TOLVANE_DOCUMENT_REFUSAL(name, id) name,
#include "document_refusals/refusal_ids.def"
};

// The names that cannot be formed or would clash, in alphabetical order of their ids.
enum class NameRefusal : std::uint8_t {
#define TOLVANE_NAME_REFUSAL(name, id) name,
#include "document_refusals/refusal_ids.def"
};

// The id as messages show it, e.g. "path-without-leading-slash".
std::string_view refusal_id(DocumentRefusal refusal);
std::string_view refusal_id(NameRefusal refusal);

// "{id}: {evidence}", followed by " (vorn-strict refusal)" in vorn-strict mode.
base::Error document_refusal(const std::filesystem::path& spec, bool vorn_strict, DocumentRefusal refusal,
                             std::string_view evidence);

// "{id}: {message}"; the strict suffix of a name refusal is added by finish_name_refusal.
base::Error name_refusal(const std::filesystem::path& spec, NameRefusal refusal, std::string_view message);

// The last step of every name-refusal check: an InvalidSpec message has its line feeds written as \n and
// its carriage returns as \r, and in vorn-strict mode is followed by " (vorn-strict: Vorn refuses this
// document)". Success and other errors pass unchanged.
[[nodiscard]] base::Status finish_name_refusal(base::Status result, bool vorn_strict);

}  // namespace tolvane::document_refusals
