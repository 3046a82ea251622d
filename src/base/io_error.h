// An I/O failure as the operating system reported it, with the system's description of its error number.
#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace tolvane::cli {

class IoError {
 public:
  // An error that carries an operating-system error number (errno).
  static IoError from_errno(int code);
  // A std::error_code from the standard library; system and generic codes keep their number.
  static IoError from_error_code(const std::error_code& code);
  // An I/O failure without an error number, described by the given text.
  static IoError other(std::string description);

  const std::optional<int>& os_code() const { return os_code_; }
  const std::string& description() const { return description_; }

  // "No such file or directory (os error 2)", or the bare description without an error number.
  std::string display() const;
  // Os { code: 2, message: "No such file or directory" }, or Other { message: "..." }.
  std::string debug() const;

  bool operator==(const IoError&) const = default;

 private:
  IoError(std::optional<int> os_code, std::string description)
      : os_code_(os_code), description_(std::move(description)) {}

  std::optional<int> os_code_;
  std::string description_;
};

// The system's description of an error number, as strerror gives it ("No such file or directory").
std::string system_error_description(int code);

}  // namespace tolvane::cli
