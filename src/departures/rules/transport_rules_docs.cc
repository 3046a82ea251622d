// The transport rules as tolvane's SDK documents them: what it retries, what its timeout bounds and what happens on a
// redirect, in README.md and in the root client's docstring, where the reference documents a retry setting that does
// not exist and a timeout that bounds each read.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// The lines of the reference's Retries and Timeouts sections that tolvane's replace.
constexpr std::array<std::string_view, 14> kReferenceLines = {
    "The SDK is instrumented with automatic retries with exponential backoff. A request will be retried as long",
    "as the request is deemed retryable and the number of retry attempts has not grown larger than the configured",
    "retry limit (default: 2).",
    "Which status codes are retried depends on the `retryStatusCodes` generator configuration:",
    "**`legacy`** (current default): retries on",
    "**`recommended`**: retries on",
    "- [408](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/408) (Timeout)",
    "- [409](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/409) (Conflict)",
    "- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests)",
    "- [502](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/502) (Bad Gateway)",
    "- [503](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/503) (Service Unavailable)",
    "- [504](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/504) (Gateway Timeout)",
    "- [5XX](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status#server_error_responses) (All server errors, including 500)",
    "The SDK defaults to a 60 second timeout. You can configure this with a timeout option at the client or request level.",
};

// tolvane's lines of those sections, of its Redirects section and of its table of contents.
constexpr std::array<std::string_view, 30> kTolvaneLines = {
    "  - [Redirects](#redirects)",
    "The SDK retries a failed request with exponential backoff, up to the retry limit (default: 2), when sending it",
    "again is safe. A request that may have reached the server is sent again only when its method is GET, HEAD, PUT,",
    "DELETE or OPTIONS, its operation is marked idempotent, or it carries an `Idempotency-Key` header (give it with",
    "`additional_headers` in the request options).",
    "**For every request**, retries when the server did not take it:",
    "- a connection that could not be made, or no free connection in time: the request never reached the server",
    "- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests) with a `Retry-After` header",
    "- [503](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/503) (Service Unavailable) with a `Retry-After` header",
    "**When sending it again is safe**, also retries a connection dropped before the answer, and",
    "Each retry waits what the server asks for with `Retry-After` (or a rate-limit reset header) when that is at most",
    "60 seconds, otherwise about 0.5 seconds, doubled for each retry up to 10 seconds. A retry whose wait would end",
    "past the call's timeout is not made: the last answer or error stands. A read timeout is not retried. After the",
    "last retry, an error answer raises `ApiError` and a failed connection raises the `httpx` error. Nothing else is",
    "sent again: a request the server may have processed (a POST or PATCH without an idempotency key, of an",
    "operation not marked idempotent) is sent once, so that one call never makes two orders or two payments on a",
    "connection that drops.",
    "The SDK defaults to a 60 second timeout. The timeout bounds the whole call, from sending the request (and sending",
    "it again, on a retry or a redirect) to its parsed answer, not each read: a server that sends its answer slowly",
    "cannot hold a call past it. For a stream, it bounds the wait for the answer and then the wait for each event.",
    "Past it, the call raises `httpx.ReadTimeout`. With a custom `httpx_client` and no `timeout`, the httpx client's",
    "own timeouts apply, to each read. You can configure this with a timeout option at the client or request level.",
    "### Redirects",
    "The SDK follows redirects when its httpx client does (the default one does), up to the client's `max_redirects`.",
    "Within the origin of the request (its scheme, host and port), and from `http` on port 80 to `https` on port 443 of",
    "the same host, the request goes on as it was, its headers and body with it; a `307` or `308` that would send again",
    "a body read from an iterator, which cannot be sent twice, is not followed. To another origin, or from `https` to",
    "`http`, it goes without the credentials and the other headers the SDK sets, without any header named like a",
    "credential and without the credential query parameters of the call; a `307` or `308` that would send the",
    "request's body there is not followed: the call raises `ApiError` with that status (its `Location` header says where).",
};

// Compared as a whole line, its eight leading spaces included, so the same words at another
// indentation do not match. The pieces join into one line without a break, which is why the first
// ends in a space.
constexpr std::string_view kReferenceTimeoutDoc =
    "        The timeout to be used, in seconds, for requests. By default the timeout is 60 seconds, unless a custom "
    "httpx client is used, in which case this default is not enforced.";
// Accepted only opposite kReferenceTimeoutDoc. It is not in kTolvaneLines, so this rule does not
// accept it as a line without a counterpart.
constexpr std::string_view kTolvaneTimeoutDoc =
    "        The time in seconds each call may take, up to its parsed answer (for a stream: the wait for each event), "
    "not the time of each read. By default the timeout is 60 seconds, unless a custom httpx client is used, in which "
    "case this default is not enforced and the httpx client's own timeouts bound each read.";

// N is deduced, so one search serves both tables. It must equal the number of entries written in a
// table: a larger size would leave empty views at the end, and blank lines would then count as
// held.
template <std::size_t N>
bool holds(const std::array<std::string_view, N>& lines, std::string_view line) {
  // Equality of the whole line: a prefix, a trailing space or a different wrapping of the same
  // sentence is not found.
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The slash in the suffix keeps out files such as `raw_client.py`, while a `client.py` in any
// directory counts, not only the root one.
bool is_client_module(std::string_view path) { return path == "client.py" || path.ends_with("/client.py"); }

// The line with the retry limit's default, whatever the configuration makes it, written as the default 2.
std::string with_default_retries(std::string_view line) {
  // The trailing space is part of the marker, so its size leads straight to the first digit.
  constexpr std::string_view kOpen = "(default: ";
  // A copy of its own, since the number is replaced in place and the view's text belongs to the
  // caller.
  std::string text(line);
  const std::size_t open = text.find(kOpen);
  // Lines without the marker come back unchanged and are looked up as they stand.
  if (open == std::string::npos) return text;
  const std::size_t digits = open + kOpen.size();
  // Ends up one past the last digit, or still equal to `digits` when no digit follows the marker.
  std::size_t end = digits;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  // Only digits closed at once by a parenthesis count: `(default: )`, `(default: 5 s)` and a line
  // that stops after its digits come back unchanged. The size is tested before `text[end]` is
  // read.
  if (end == digits || end >= text.size() || text[end] != ')') return text;
  // The number may have any length: for `(default: 10)` the two characters after the marker become
  // `2`, and the rest of the line stays, so it equals the table's `(default: 2)` entry.
  return text.replace(digits, end - digits, "2");
}

// The table holds the retry line only with the default 2, so the number is normalised before the
// search. The temporary string lives until the search has returned, and no view of it is kept.
bool holds_tolvane_line(std::string_view line) { return holds(kTolvaneLines, with_default_retries(line)); }

}  // namespace

// Accepts a line of the reference's set against one of tolvane's, for the two places where the
// texts differ: the README and the client docstring.
bool accept_transport_rules_pair(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  // The two sides are looked up independently, so any of the reference's lines may stand beside
  // any of tolvane's: the sections were rewritten and have no line-by-line match. Only the README
  // at the root qualifies, as the path is compared whole.
  if (view.path == "README.md") return holds(kReferenceLines, reference_line) && holds_tolvane_line(tolvane_line);
  // Here one line replaces one line, so both must match their own constant exactly.
  return is_client_module(view.path) && reference_line == kReferenceTimeoutDoc && tolvane_line == kTolvaneTimeoutDoc;
}

// Takes the README lines that have no reference line beside them, which must occur because
// tolvane's sections are longer than those they replace.
bool accept_transport_rules_line(const FileView& view, std::string_view tolvane_line) {
  // The same lookup as for pairs, so a retry limit other than 2 is accepted here too.
  return view.path == "README.md" && holds_tolvane_line(tolvane_line);
}

// The docstring change passes only through `accept_hunk`; README lines can pass through either
// hook. Designated initialisers must keep the order in which DepartureRule declares its fields.
const DepartureRule kTransportRulesDocumentedRule{
    .accept_hunk = accept_transport_rules_pair,
    .accept_line = accept_transport_rules_line};

}  // namespace tolvane::departures
