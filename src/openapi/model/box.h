// Box: a value held in its own allocation, for the records that contain themselves (a schema's `items`) and
// for large parts of records that are mostly absent (a path item's operations, a media type's schemas).
#pragma once

#include <optional>
#include <utility>

namespace tolvane::openapi {

// An owned value on the heap with value semantics: copying copies the value deeply, equality compares the
// values. A Box may be empty, which stands for an absent value; an empty Box equals only an empty Box. It
// reads like the std::optional it replaces (bool test, `*`, `->`, value_or, emplace, reset, `= std::nullopt`), so an
// absent value costs one pointer instead of the whole value.
template <class T>
class Box {
 public:
  Box() = default;
  Box(std::nullopt_t) {}  // NOLINT: implicit, as std::optional's
  explicit Box(T value) : ptr_(new T(std::move(value))) {}
  Box(const Box& other) : ptr_(other.ptr_ ? new T(*other.ptr_) : nullptr) {}
  Box(Box&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  Box& operator=(const Box& other) {
    if (this == &other) return *this;
    if (ptr_ && other.ptr_) *ptr_ = *other.ptr_;
    else replace(other.ptr_ ? new T(*other.ptr_) : nullptr);
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    if (this != &other) replace(std::exchange(other.ptr_, nullptr));
    return *this;
  }
  Box& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  // Replaces the value (in place when there is one).
  Box& operator=(T value) {
    if (ptr_) *ptr_ = std::move(value);
    else ptr_ = new T(std::move(value));
    return *this;
  }
  ~Box() { delete ptr_; }

  bool has_value() const { return ptr_ != nullptr; }
  explicit operator bool() const { return has_value(); }

  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_; }
  const T* operator->() const { return ptr_; }
  T* get() { return ptr_; }
  const T* get() const { return ptr_; }

  template <class U>
  T value_or(U&& fallback) const {
    return ptr_ ? *ptr_ : static_cast<T>(std::forward<U>(fallback));
  }

  template <class... Args>
  T& emplace(Args&&... args) {
    replace(new T(std::forward<Args>(args)...));
    return *ptr_;
  }
  void reset() { replace(nullptr); }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }
  // As std::optional: a value equals a Box only when the Box holds an equal value.
  friend bool operator==(const Box& a, const T& b) { return a.ptr_ && *a.ptr_ == b; }

 private:
  // Takes `fresh` (which may be null) and destroys the value held before, after the swap, as unique_ptr does.
  void replace(T* fresh) {
    T* old = std::exchange(ptr_, fresh);
    delete old;
  }

  // Owned; a plain pointer rather than std::unique_ptr keeps <memory> out of every model header.
  T* ptr_ = nullptr;
};

}  // namespace tolvane::openapi
