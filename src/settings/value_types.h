// The word-valued setting types as the configuration reader and the environment see them: type names and words.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_words.h"

namespace tolvane::settings {

// The kind of SDK a generator writes; Python is the only one.
enum class GeneratorType { Python };

inline constexpr std::array<std::string_view, 1> kGeneratorTypeWords = {"python"};

constexpr std::string_view word(GeneratorType value) { return kGeneratorTypeWords[static_cast<std::size_t>(value)]; }

// Per type: its name (which a YAML tag on a value must equal) and its words, indexed by the enumerator's value.
template <typename T>
struct ValueWords;

template <>
struct ValueWords<GeneratorType> {
  static constexpr std::string_view kTypeName = "GeneratorType";
  static constexpr const auto& kWords = kGeneratorTypeWords;
};

template <>
struct ValueWords<ExtraFields> {
  static constexpr std::string_view kTypeName = "ExtraFields";
  static constexpr const auto& kWords = kExtraFieldsWords;
};

template <>
struct ValueWords<EnumType> {
  static constexpr std::string_view kTypeName = "EnumType";
  static constexpr const auto& kWords = kEnumTypeWords;
};

template <>
struct ValueWords<Layout> {
  static constexpr std::string_view kTypeName = "Layout";
  static constexpr const auto& kWords = kLayoutWords;
};

// The value spelt exactly by a word (case-sensitive), or none.
template <typename T>
constexpr std::optional<T> value_from_word(std::string_view text) {
  for (std::size_t i = 0; i < ValueWords<T>::kWords.size(); ++i) {
    if (ValueWords<T>::kWords[i] == text) return static_cast<T>(i);
  }
  return std::nullopt;
}

// The words of a type in declaration order, joined by ", ".
template <typename T>
std::string value_word_list() {
  std::string out;
  for (const std::string_view w : ValueWords<T>::kWords) {
    if (!out.empty()) out += ", ";
    out += w;
  }
  return out;
}

}  // namespace tolvane::settings
