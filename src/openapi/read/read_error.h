// The error of every document reader: one message, and the line and column where the source knows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tolvane::openapi {

struct ReadError {
  std::string message;
  // 1-based; 0 while the error has no position (buffered content and value trees never give one).
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  bool has_position() const { return line != 0; }
  // The message, followed by " at line {} column {}" when the error has a position.
  std::string text() const;
};

// Success, or one error. Pointer-sized so that the success path of the readers stays cheap.
class [[nodiscard]] ReadStatus {
 public:
  ReadStatus() = default;
  ReadStatus(ReadError error) : error_(new ReadError(std::move(error))) {}  // NOLINT: implicit on purpose
  ReadStatus(ReadStatus&& other) noexcept : error_(std::exchange(other.error_, nullptr)) {}
  ReadStatus& operator=(ReadStatus&& other) noexcept {
    if (this != &other) delete std::exchange(error_, std::exchange(other.error_, nullptr));
    return *this;
  }
  ReadStatus(const ReadStatus&) = delete;
  ReadStatus& operator=(const ReadStatus&) = delete;
  ~ReadStatus() { delete error_; }

  static ReadStatus ok() { return {}; }
  bool failed() const { return error_ != nullptr; }
  explicit operator bool() const { return error_ == nullptr; }

  ReadError& error() { return *error_; }
  const ReadError& error() const { return *error_; }
  ReadError take_error() { return std::move(*error_); }

 private:
  // Owned; a plain pointer rather than std::unique_ptr keeps <memory> out of every model header.
  ReadError* error_ = nullptr;
};

// Returns the status from the enclosing function when it failed. (Each use gets its own variable, so that a
// use inside a lambda inside another use does not shadow.)
#define TOLVANE_READ_TRY(expr) TOLVANE_READ_TRY_IMPL(expr, TOLVANE_READ_CONCAT(tolvane_status_, __COUNTER__))
#define TOLVANE_READ_CONCAT_INNER(a, b) a##b
#define TOLVANE_READ_CONCAT(a, b) TOLVANE_READ_CONCAT_INNER(a, b)
#define TOLVANE_READ_TRY_IMPL(expr, var)            \
  do {                                              \
    if (auto var = (expr); var.failed()) return var; \
  } while (false)

// The message forms shared by every reader family.
namespace messages {

std::string invalid_type(std::string_view shown, std::string_view expected);
std::string invalid_value(std::string_view shown, std::string_view expected);
std::string invalid_length(std::size_t count, std::string_view expected);
// "{} elements in sequence", or "1 element in sequence".
std::string elements_in_sequence(std::size_t fields);
std::string duplicate_field(std::string_view key);
std::string missing_field(std::string_view key);
std::string unknown_variant(std::string_view word, std::string_view expected);
std::string untagged_mismatch(std::string_view form);
// The YAML reader's "expected {}" form, e.g. "expected mapping start".
std::string expected(std::string_view what);
// The list of names of a closed choice: "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string variant_list(const std::string_view* names, std::size_t count);

}  // namespace messages
}  // namespace tolvane::openapi
