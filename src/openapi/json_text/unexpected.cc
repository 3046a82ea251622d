// Wording of unexpected values for type errors.
#include "openapi/json_text/unexpected.h"

#include "platform/debug_quote.h"

namespace tolvane::openapi::json_text {

std::string describe_boolean(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

std::string describe_string(std::string_view text) { return "string " + quote_text(text); }

std::string quote_text(std::string_view text) { return platform::debug_quoted(text); }

}  // namespace tolvane::openapi::json_text
