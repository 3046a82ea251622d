// HTTP status keys of an operation's responses and the error class name of each error status.
#include "naming/status_codes.h"

#include <array>

#include "platform/trim.h"

namespace tolvane::naming {

namespace {

// One function reads the number at the front of a response key and the other finds a number's row
// in a constant table; they share no changing state. Neither checks that a number is a real
// status: "4XX" parses to 4, for which the lookup then finds no class. Both answer nullopt when
// they have no result.
struct StatusClass {
  std::uint16_t status;
  // Views a string literal, so a name handed out by the lookup stays valid for the whole run.
  std::string_view class_name;
};

// Every error status that has a class; the SDK's error classes and their names come from this one table.
constexpr std::array<StatusClass, 43> kStatusClasses = {{
    {400, "BadRequestError"},
    {401, "UnauthorizedError"},
    {402, "PaymentRequiredError"},
    {403, "ForbiddenError"},
    {404, "NotFoundError"},
    {405, "MethodNotAllowedError"},
    {406, "NotAcceptableError"},
    {407, "ProxyAuthenticationRequiredError"},
    {408, "RequestTimeoutError"},
    {409, "ConflictError"},
    {410, "GoneError"},
    {411, "LengthRequiredError"},
    {412, "PreconditionFailedError"},
    {413, "ContentTooLargeError"},
    {414, "UriTooLongError"},
    {415, "UnsupportedMediaTypeError"},
    {416, "RangeNotSatisfiableError"},
    {417, "ExpectationFailedError"},
    {418, "ImATeapotError"},
    {421, "MisdirectedRequestError"},
    {422, "UnprocessableEntityError"},
    {423, "LockedError"},
    {424, "FailedDependencyError"},
    {425, "TooEarlyError"},
    {426, "UpgradeRequiredError"},
    {428, "PreconditionError"},
    {429, "TooManyRequestsError"},
    {431, "RequestHeaderFieldsTooLargeError"},
    {451, "UnavailableForLegalReasonsError"},
    {498, "InvalidTokenError"},
    {499, "ClientClosedRequestError"},
    {500, "InternalServerError"},
    {501, "NotImplementedError"},
    {502, "BadGatewayError"},
    {503, "ServiceUnavailableError"},
    {504, "GatewayTimeoutError"},
    {505, "HttpVersionNotSupportedError"},
    {506, "VariantAlsoNegotiatesError"},
    {507, "InsufficientStorageError"},
    {508, "LoopDetectedError"},
    {509, "BandwidthLimitExceededError"},
    {510, "NotExtendedError"},
    {511, "NetworkAuthenticationRequiredError"},
}};

}  // namespace

// Returns at the first matching row, so a repeated status would never reach its second. An array
// size larger than its rows would leave zeroed ones, and status 0 would then give an empty name
// instead of none.
std::optional<std::string_view> status_error_class_name(std::uint16_t status) {
  for (const StatusClass& entry : kStatusClasses) {
    if (entry.status == status) return entry.class_name;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> parse_status_code(std::string_view key) {
  std::string_view text = platform::trim_start_white_space(key);
  if (text.empty()) return std::nullopt;
  if (text.front() == '-') return std::nullopt;
  // Only one sign goes: "++4" still starts with "+", has no leading digit and gives none.
  if (text.front() == '+') text.remove_prefix(1);
  std::uint32_t value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(text[digits] - '0');
    // Tested after each digit, so value is at most 65535 before the next multiplication and cannot
    // wrap, however long the run; "65536" gives none, "0404" gives 404.
    if (value > 65535) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace tolvane::naming
