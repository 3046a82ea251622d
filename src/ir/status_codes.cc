// HTTP status keys of responses and the error class name of each error status.
#include "ir/status_codes.h"

#include <array>
#include <utility>

#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// Reads status numbers out of response keys and maps error statuses to class names. The two
// functions share no state: one parses digits, the other scans this table for an exact code, so a
// status without a row, such as 200 or 430, yields none. The array size must match the rows,
// because a larger size would add entries with code 0 and an empty name, which status 0 would then
// match.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 43> kErrorClasses = {{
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

std::optional<std::uint16_t> parse_status_code(std::string_view key) {
  // Only the leading side is trimmed; trimming both ends cannot change the digits that are read.
  std::string_view rest = platform::trim_white_space(key);
  if (rest.empty()) return std::nullopt;
  if (rest.front() == '-') return std::nullopt;
  // Only one plus sign is removed, so "+200" reads as 200 while "++200" has no digits at the front
  // and gives none.
  if (rest.front() == '+') rest.remove_prefix(1);
  std::uint32_t value = 0;
  std::size_t digits = 0;
  // Stops at the first character that is not a digit, so "404 x" reads as 404.
  for (; digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9'; ++digits) {
    value = value * 10 + static_cast<std::uint32_t>(rest[digits] - '0');
    // Checking after each digit keeps the value small enough that the next multiplication cannot
    // overflow 32 bits, however long the run is. It also makes the final narrowing lossless: 65535
    // passes, 65536 gives none.
    if (value > 65535) return std::nullopt;
  }
  // Tells a key without leading digits, such as "default", from a real "0", since the value is 0
  // in both cases.
  if (digits == 0) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::optional<std::string_view> status_error_class_name(std::uint16_t status) {
  for (const auto& [code, name] : kErrorClasses) {
    if (code == status) return name;
  }
  return std::nullopt;
}

}  // namespace tolvane::ir
