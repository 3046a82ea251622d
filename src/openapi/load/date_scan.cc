// The date-like plain scalars of a YAML text, which usage examples look declared string examples up in.
#include "openapi/load/date_scan.h"

#include <cstring>

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::openapi {

namespace {

constexpr std::size_t kDateLength = 10;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_date_at(std::string_view text, std::size_t i) {
  static constexpr std::string_view kShape = "dddd-dd-dd";
  for (std::size_t k = 0; k < kDateLength; ++k) {
    const char c = text[i + k];
    if (kShape[k] == 'd' ? !is_digit(c) : c != '-') return false;
  }
  if (i == 0) return true;
  const char before = text[i - 1];
  return before != '"' && before != '\'' && !is_letter(before) && !is_digit(before);
}

bool is_terminator(char c) {
  switch (c) {
    case ',': case ']': case '}': case '\n': case '\r': case '"': case '#': case '\'':
      return true;
    default:
      return false;
  }
}

// The scalar without trailing Unicode white space. The scalar begins with ASCII digits, so it is never
// emptied, and a cut falls between whole characters of valid UTF-8.
std::string trim_end_white_space(std::string_view scalar) {
  std::u32string code_points = platform::decode_utf8(scalar);
  while (!code_points.empty() && platform::is_white_space(code_points.back())) code_points.pop_back();
  return platform::encode_utf8(code_points);
}

}  // namespace

std::set<std::string> scan_date_scalars(std::string_view text) {
  // Every date has a '-' four bytes in, so only the places four bytes before each '-' are tried, in order.
  constexpr std::size_t kFirstDash = 4;
  std::set<std::string> dates;
  std::size_t i = 0;  // where the next date may start
  while (i + kDateLength <= text.size()) {
    const void* dash = std::memchr(text.data() + i + kFirstDash, '-', text.size() - i - kFirstDash);
    if (dash == nullptr) break;
    const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(dash) - text.data()) - kFirstDash;
    if (start + kDateLength > text.size()) break;
    if (!is_date_at(text, start)) {
      i = start + 1;
      continue;
    }
    std::size_t end = start + kDateLength;
    while (end < text.size() && !is_terminator(text[end])) ++end;
    dates.insert(trim_end_white_space(text.substr(start, end - start)));
    i = end;
  }
  return dates;
}

}  // namespace tolvane::openapi
