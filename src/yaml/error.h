// The YAML reader's error value (message and position) and the result type of YAML reading functions.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/invariant.h"

namespace tolvane::yaml {

// A position in the text: 1-based line and column; the column counts characters, not bytes.
struct Mark {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  friend bool operator==(const Mark&, const Mark&) = default;
};

// A reading failure: the message without position, and the position of the offending node or character.
struct Error {
  std::string message;
  Mark mark;
  friend bool operator==(const Error&, const Error&) = default;
};

// The text users see: the message, then " at line {} column {}".
std::string describe(const Error& error);

// A value or the error that stopped its reading.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    TOLVANE_INVARIANT(ok(), "value() of a failed YAML result");
    return std::get<0>(state_);
  }
  const T& value() const& {
    TOLVANE_INVARIANT(ok(), "value() of a failed YAML result");
    return std::get<0>(state_);
  }
  T&& value() && {
    TOLVANE_INVARIANT(ok(), "value() of a failed YAML result");
    return std::get<0>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const {
    TOLVANE_INVARIANT(!ok(), "error() of a successful YAML result");
    return std::get<1>(state_);
  }
  Error&& take_error() && {
    TOLVANE_INVARIANT(!ok(), "error() of a successful YAML result");
    return std::get<1>(std::move(state_));
  }

 private:
  std::variant<T, Error> state_;
};

// Success, or the error that stopped the work.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit by design

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const {
    TOLVANE_INVARIANT(!ok(), "error() of a successful YAML result");
    return error_;
  }
  Error&& take_error() && {
    TOLVANE_INVARIANT(!ok(), "error() of a successful YAML result");
    return std::move(error_);
  }

 private:
  Error error_;
  bool failed_ = false;
};

}  // namespace tolvane::yaml
