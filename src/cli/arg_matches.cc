// The values that a successful parse collected, per argument identifier, with typed access for filling records.
#include "cli/arg_matches.h"

#include <limits>
#include <utility>

#include "platform/invariant.h"

namespace tolvane::cli {

// Collects the values the parser accepted and hands them out by type. Each occurrence is filed
// under its ArgSpec, compared by address, while the readers look entries up by id; text, texts and
// occurrences build on find, and the other readers build on those. Nothing is checked on the way
// in: number and word_index rely on the parser having validated the value before add. Entries keep
// a pointer to the ArgSpec, so it must outlive them. The parser's check and number share
// parse_u32_argument, so both read a text the same way.
void ArgMatches::add(const ArgSpec& arg, std::string value) {
  for (Entry& entry : entries_) {
    if (entry.arg == &arg) {
      ++entry.occurrences;
      // A flag only counts its occurrences, so text finds no value for one.
      if (arg.kind != ValueKind::Flag) entry.values.push_back(std::move(value));
      return;
    }
  }
  Entry entry{&arg, {}, 1};
  if (arg.kind != ValueKind::Flag) entry.values.push_back(std::move(value));
  entries_.push_back(std::move(entry));
}

const ArgMatches::Entry* ArgMatches::find(std::string_view id) const {
  for (const Entry& entry : entries_) {
    if (entry.arg->id == id) return &entry;
  }
  return nullptr;
}

std::size_t ArgMatches::occurrences(std::string_view id) const {
  const Entry* entry = find(id);
  return entry == nullptr ? 0 : entry->occurrences;
}

bool ArgMatches::flag(std::string_view id) const { return occurrences(id) > 0; }

std::optional<std::string> ArgMatches::text(std::string_view id) const {
  const Entry* entry = find(id);
  if (entry == nullptr || entry->values.empty()) return std::nullopt;
  // Repeatable arguments must be read with texts; a second value here would mean that a repeat was
  // let through.
  TOLVANE_INVARIANT(entry->values.size() == 1, "a single-valued argument holds several values");
  return entry->values.front();
}

std::vector<std::string> ArgMatches::texts(std::string_view id) const {
  const Entry* entry = find(id);
  if (entry == nullptr) return {};
  return entry->values;
}

std::optional<std::filesystem::path> ArgMatches::path(std::string_view id) const {
  std::optional<std::string> value = text(id);
  if (!value) return std::nullopt;
  return std::filesystem::path(std::move(*value));
}

std::vector<std::filesystem::path> ArgMatches::paths(std::string_view id) const {
  std::vector<std::filesystem::path> out;
  // texts returns a copy, so moving its strings out leaves the stored entry intact.
  for (std::string& value : texts(id)) out.emplace_back(std::move(value));
  return out;
}

std::optional<std::uint32_t> ArgMatches::number(std::string_view id) const {
  std::optional<std::string> value = text(id);
  if (!value) return std::nullopt;
  NumberParse parsed = parse_u32_argument(*value);
  TOLVANE_INVARIANT(parsed.value.has_value(), "an accepted number argument does not parse");
  return parsed.value;
}

std::optional<std::size_t> ArgMatches::word_index(std::string_view id) const {
  const Entry* entry = find(id);
  std::optional<std::string> value = text(id);
  if (!value) return std::nullopt;
  // entry is not null here, since text found a value under the same id.
  for (std::size_t i = 0; i < entry->arg->words.size(); ++i) {
    if (entry->arg->words[i].word == *value) return i;
  }
  TOLVANE_UNREACHABLE("an accepted value word is not among the argument's words");
}

NumberParse parse_u32_argument(std::string_view text) {
  // Read as a signed 64-bit number first, so that "-1" is refused for its range, not its spelling.
  if (text.empty()) return {std::nullopt, "cannot parse integer from empty string"};
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return {std::nullopt, "invalid digit found in string"};
  // The signed 64-bit range: up to 2^63 - 1 above zero, down to -2^63 below.
  constexpr std::uint64_t kSignedMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const std::uint64_t limit = negative ? kSignedMax + 1 : kSignedMax;
  std::uint64_t magnitude = 0;
  bool out_of_range = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return {std::nullopt, "invalid digit found in string"};
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests magnitude * 10 + digit > limit without overflowing: after 922337203685477580 a further
    // 7 still fits, while an 8 is out of range for a positive number.
    if (out_of_range || magnitude > (limit - digit) / 10) {
      out_of_range = true;  // keep scanning: a bad digit later is reported first
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (out_of_range) {
    return {std::nullopt, negative ? "number too small to fit in target type" : "number too large to fit in target type"};
  }
  // "-0" passes as 0, while "-1" and "4294967296" are refused with their value in the message.
  if ((negative && magnitude != 0) || magnitude > std::numeric_limits<std::uint32_t>::max()) {
    std::string message = negative ? "-" : "";
    message += std::to_string(magnitude);
    message += " is not in 0..=4294967295";
    return {std::nullopt, std::move(message)};
  }
  return {static_cast<std::uint32_t>(magnitude), {}};
}

}  // namespace tolvane::cli
