// File-pair parity: whether two texts at one path differ only by catalogued departures, and where.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "departures/departure_facts.h"

namespace tolvane::parity {

struct AppliedDeparture {
  std::size_t line = 0;  // from 1, in tolvane's normalised text
  std::string id;
  bool operator==(const AppliedDeparture&) const = default;
};

// The two texts that still differ once every departure is applied.
struct Residual {
  std::string reference;
  std::string explained;
  bool operator==(const Residual&) const = default;
};

struct ParityOutcome {
  std::vector<AppliedDeparture> applied;  // by line, then id
  std::optional<Residual> residual;
  // The texts differ by more than the line diff follows within its bounds on work: they differ, and neither
  // departures nor a residual are given.
  bool past_bound = false;
  bool operator==(const ParityOutcome&) const = default;
};

// Explaining a hunk asks the departure hooks about pairs of its lines, and a hook reads both lines whole.
// Each pair asked counts the length of both lines and kPairingCost; past kMaxPairingWork in one file the
// hunks left are not paired, so their lines stay differences (two huge files differing everywhere would
// otherwise cost hours, and long stretches of differing lines are differences whatever their pairs).
inline constexpr std::size_t kPairingCost = 64;
inline constexpr std::size_t kMaxPairingWork = std::size_t{1} << 25;

// Compares tolvane's text with the reference text (both UTF-8) at `path`. Fails with the message of a
// failing `locate` hook.
base::Result<ParityOutcome, std::string> compare_file_pair(const departures::DepartureFacts& facts,
                                                           const std::string& path, std::string_view tolvane_text,
                                                           std::string_view reference_text);

// For "__init__.py" files, the text without its leading blank lines; other texts unchanged.
std::string_view skip_leading_blank_lines(std::string_view path, std::string_view text);

// The text split at every "\n" (a final "\n" gives a last, empty line).
std::vector<std::string> split_lines(std::string_view text);

}  // namespace tolvane::parity
