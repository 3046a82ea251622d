// What a command ends with: an exit status, or an error text that the command line prints after "tolvane: ".
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/error.h"
#include "base/result.h"
#include "platform/invariant.h"

namespace tolvane::cli {

using ExitStatus = std::uint8_t;

class [[nodiscard]] CommandOutcome {
 public:
  static CommandOutcome exit_with(ExitStatus status) { return CommandOutcome(status); }
  static CommandOutcome success() { return CommandOutcome(ExitStatus{0}); }
  // A complete message without the "tolvane: " prefix and without a trailing newline.
  static CommandOutcome failure(std::string text) { return CommandOutcome(std::move(text)); }
  // Success (status 0), or the failure text of the error: a refusal that names several rules gives each its
  // own line, which reads as a refusal line of its own.
  static CommandOutcome from(const base::Status& status) {
    if (status.ok()) return success();
    std::vector<std::string> messages = base::error_messages(status.error());
    std::string text = std::move(messages.front());
    for (std::size_t i = 1; i < messages.size(); ++i) text += "\ntolvane: " + messages[i];
    return failure(std::move(text));
  }

  bool is_failure() const { return value_.index() == 1; }
  ExitStatus status() const {
    TOLVANE_INVARIANT(!is_failure(), "status() of a failed command");
    return std::get<0>(value_);
  }
  const std::string& error_text() const {
    TOLVANE_INVARIANT(is_failure(), "error_text() of a command that did not fail");
    return std::get<1>(value_);
  }

  bool operator==(const CommandOutcome&) const = default;

 private:
  explicit CommandOutcome(ExitStatus status) : value_(status) {}
  explicit CommandOutcome(std::string text) : value_(std::move(text)) {}

  std::variant<ExitStatus, std::string> value_;
};

}  // namespace tolvane::cli
