// Result<T>: a value or the Error that prevented it; failures travel up as values, never as exceptions.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/error.h"
#include "platform/invariant.h"

namespace tolvane::cli {

template <class T, class E = Error>
class [[nodiscard]] Result {
  // With equal types the two constructors below would have the same signature, and the class could
  // not be declared.
  static_assert(!std::is_same_v<std::remove_cvref_t<T>, std::remove_cvref_t<E>>,
                "a Result needs distinct value and error types");

 public:
  // The alternative is chosen by position, not by type, so a value lands at index 0 and an error
  // at index 1 even where one type converts to the other; ok() relies on this.
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : value_(std::in_place_index<1>, std::move(error)) {}
  // Lets a variant stand for its error: `return errors::ConfigNotFound{path};`.
  template <class U>
    requires(std::is_constructible_v<E, U &&> && !std::is_constructible_v<T, U &&> &&
             !std::is_same_v<std::remove_cvref_t<U>, E> && !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& error) : value_(std::in_place_index<1>, E(std::forward<U>(error))) {}

  bool ok() const { return value_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    TOLVANE_INVARIANT(ok(), "value() of a failed Result");
    return std::get<0>(value_);
  }
  const T& value() const& {
    TOLVANE_INVARIANT(ok(), "value() of a failed Result");
    return std::get<0>(value_);
  }
  // Hands out the value by reference without changing the index, so ok() stays true after a caller
  // has moved the value out; take it once.
  T&& value() && {
    TOLVANE_INVARIANT(ok(), "value() of a failed Result");
    return std::get<0>(std::move(value_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  // Inside the method *this is an lvalue even in the && overload; without std::move the & overload
  // of value() would be picked, and its T& does not bind to T&&.
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const& {
    TOLVANE_INVARIANT(!ok(), "error() of a successful Result");
    return std::get<1>(value_);
  }
  E&& error() && {
    TOLVANE_INVARIANT(!ok(), "error() of a successful Result");
    return std::get<1>(std::move(value_));
  }

 private:
  std::variant<T, E> value_;
};

// Success without a value, or an error.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  // No stored error means success, so a default-constructed Result, as in `return {};`, is ok.
  Result() = default;
  Result(E error) : error_(std::move(error)) {}
  template <class U>
    requires(std::is_constructible_v<E, U &&> && !std::is_same_v<std::remove_cvref_t<U>, E> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& error) : error_(E(std::forward<U>(error))) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  const E& error() const& {
    TOLVANE_INVARIANT(!ok(), "error() of a successful Result");
    return *error_;
  }
  E&& error() && {
    TOLVANE_INVARIANT(!ok(), "error() of a successful Result");
    return std::move(*error_);
  }

 private:
  std::optional<E> error_;
};

using Status = Result<void>;

}  // namespace tolvane::cli

// Returns the error of a failed Result from the enclosing function, which returns a Result with the
// same error type.
#define TOLVANE_TRY(expr)                                             \
  do {                                                                \
    auto&& tolvane_try_result_ = (expr);                              \
    if (!tolvane_try_result_.ok()) {                                  \
      return std::move(tolvane_try_result_).error();                  \
    }                                                                 \
  } while (false)

#define TOLVANE_RESULT_CONCAT_INNER(a, b) a##b
#define TOLVANE_RESULT_CONCAT(a, b) TOLVANE_RESULT_CONCAT_INNER(a, b)

// `TOLVANE_ASSIGN_OR_RETURN(auto text, read_text(path));` declares `text` from the value, or returns the error.
#define TOLVANE_ASSIGN_OR_RETURN(decl, expr) \
  TOLVANE_ASSIGN_OR_RETURN_IMPL(TOLVANE_RESULT_CONCAT(tolvane_result_, __LINE__), decl, expr)
// Left as bare statements, not wrapped in a do block, so that what `decl` declares stays visible
// to the code after it. It therefore cannot be the sole body of an unbraced `if`.
#define TOLVANE_ASSIGN_OR_RETURN_IMPL(tmp, decl, expr) \
  auto tmp = (expr);                                   \
  if (!tmp.ok()) return std::move(tmp).error();        \
  decl = std::move(tmp).value()
