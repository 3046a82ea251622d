// An I/O failure as the operating system reported it, with the system's description of its error number.
#include "base/io_error.h"

#include "base/text_display.h"
#include "platform/os_error.h"

namespace tolvane::cli {

std::string system_error_description(int code) { return platform::os_error_description(code); }

IoError IoError::from_errno(int code) { return IoError(code, system_error_description(code)); }

IoError IoError::from_error_code(const std::error_code& code) {
  // On POSIX both categories number their errors by errno, so the number can be kept. A number
  // from any other category, such as iostream's, has its own meaning, so only the message text is
  // carried over.
  if (code.category() == std::system_category() || code.category() == std::generic_category()) {
    return from_errno(code.value());
  }
  return IoError(std::nullopt, code.message());
}

IoError IoError::other(std::string description) { return IoError(std::nullopt, std::move(description)); }

std::string IoError::display() const {
  // A numbered error is worded from its number alone; `description_` is used here only when there
  // is none.
  if (!os_code_) return description_;
  return platform::os_error_text(*os_code_);
}

std::string IoError::debug() const {
  if (!os_code_) return "Other { message: " + quoted_form(description_) + " }";
  return "Os { code: " + std::to_string(*os_code_) + ", message: " + quoted_form(description_) + " }";
}

}  // namespace tolvane::cli
