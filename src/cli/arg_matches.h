// The values that a successful parse collected, per argument identifier, with typed access for filling records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_grammar.h"

namespace tolvane::cli {

class ArgMatches {
 public:
  // Records one occurrence of `arg`; a flag's value is empty.
  void add(const ArgSpec& arg, std::string value);
  std::size_t occurrences(std::string_view id) const;

  bool flag(std::string_view id) const;
  std::optional<std::string> text(std::string_view id) const;
  std::vector<std::string> texts(std::string_view id) const;
  std::optional<std::filesystem::path> path(std::string_view id) const;
  std::vector<std::filesystem::path> paths(std::string_view id) const;
  std::optional<std::uint32_t> number(std::string_view id) const;
  // The position of the given value word among the argument's words.
  std::optional<std::size_t> word_index(std::string_view id) const;

  template <class Enum>
  std::optional<Enum> word(std::string_view id) const {
    std::optional<std::size_t> index = word_index(id);
    if (!index) return std::nullopt;
    return static_cast<Enum>(*index);
  }

 private:
  struct Entry {
    const ArgSpec* arg;
    std::vector<std::string> values;
    std::size_t occurrences = 0;
  };
  const Entry* find(std::string_view id) const;

  std::vector<Entry> entries_;
};

// Reads an unsigned 32-bit decimal the way the command line accepts it: an optional sign, then digits.
// Gives the number, or the reason it is refused.
struct NumberParse {
  std::optional<std::uint32_t> value;
  std::string error;
};
NumberParse parse_u32_argument(std::string_view text);

}  // namespace tolvane::cli
