// An extension pair: the values of the `x-tolvane-` key and of its `x-vorn-` twin, kept apart, with the
// rules by which every consumer picks one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tolvane::openapi {

// True for a text that is empty or holds only white space.
bool is_blank(std::string_view text);

// T is the field's type, an optional value (std::optional<X>, or Box<X>).
template <class T>
struct ExtensionPair {
  T tolvane{};
  T vorn{};

  // The `x-tolvane-` value when present, else the `x-vorn-` value (so an explicit false in the first
  // beats a true in the second).
  const T& pick() const { return tolvane ? tolvane : vorn; }
  bool present() const { return tolvane || vorn; }

  // For flags: the picked value, false when neither is present.
  bool flag() const
    requires std::is_same_v<T, std::optional<bool>>
  {
    return pick().value_or(false);
  }

  // For names: as pick(), but a blank `x-tolvane-` name also falls back to the `x-vorn-` value.
  const T& pick_name() const
    requires std::is_same_v<std::remove_cvref_t<decltype(*std::declval<const T&>())>, std::string>
  {
    return tolvane && !is_blank(*tolvane) ? tolvane : vorn;
  }

  friend bool operator==(const ExtensionPair&, const ExtensionPair&) = default;
};

}  // namespace tolvane::openapi
