// What the SDK's errors and logs show of a call, as tolvane's README documents it: the error's text with credential
// headers hidden and its body cut, and a Logging section saying what is logged and what is hidden; the reference
// says neither.
#include <algorithm>
#include <array>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kLoggingHeading = "### Logging";

// tolvane's lines: the table of contents' entry, the sentence after the error handling example, the section.
constexpr std::array<std::string_view, 12> kLoggingAndErrorsLines = {
    "  - [Logging](#logging)",
    "The error's text (`str(e)`) shows the status code, the headers with the values of credentials replaced by",
    "`[REDACTED]`, as the log shows them, and the first 2000 characters of the body; `e.headers` and `e.body` hold them",
    "whole.",
    "### Logging",
    "The SDK logs nothing unless asked: `logging={\"level\": \"debug\", \"silent\": False}` on the client logs each request",
    "and each successful answer (`debug`), each retry (`warn`) and each call that ends in an error answer or a failed",
    "request (`error`), to standard error or through the `logger` given. The values of credentials are replaced by",
    "`[REDACTED]`: this API's keys, in a header or the query, whatever their names; any header whose name holds `auth`,",
    "`cookie`, `key`, `token`, `secret`, `password`, `session`, `signature` or `credential`; any query parameter whose",
    "name holds one of these but `cookie` and `session`; and the user information of the URL. The messages of httpx's own",
    "`httpx` logger are not the SDK's: they show the URL as sent.",
};

bool accept_errors_and_logging_line(const FileView& view, std::string_view tolvane_line) {
  if (view.path != "README.md") return false;
  const auto& lines = kLoggingAndErrorsLines;
  if (std::find(lines.begin(), lines.end(), tolvane_line) != lines.end()) return true;
  // The blank lines around the added paragraphs, in a README that has the section.
  return tolvane_line.empty() &&
         std::find(view.tolvane_lines.begin(), view.tolvane_lines.end(), kLoggingHeading) != view.tolvane_lines.end();
}

}  // namespace

const DepartureRule kLoggingAndErrorsDocumentedRule{.accept_line = accept_errors_and_logging_line};

}  // namespace tolvane::departures
