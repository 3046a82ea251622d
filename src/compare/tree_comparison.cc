// Comparing two generated trees file by file through the departures, and the diff file of a mismatch.
#include "compare/tree_comparison.h"

#include <set>

#include "departures/departure_catalog.h"
#include "departures/departure_facts.h"
#include "departures/departure_rules.h"
#include "departures/tree_reader.h"
#include "emit/package/packaging_files.h"
#include "parity/file_pair.h"
#include "parity/unified_diff.h"
#include "platform/utf8.h"

namespace tolvane::compare {

namespace fs = std::filesystem;

namespace {

// The whole file as bytes, or why it was not read (not a regular file, too large, the system's reason).
base::Result<std::string, TreeFailure> read_bytes(const fs::path& path) {
  // Callers put the reason into a CouldNotCompare message, so only the displayed text of the I/O
  // error is carried on.
  base::Result<std::string, base::IoError> bytes = departures::read_tree_file(path);
  if (!bytes.ok()) return TreeFailure{bytes.error().display()};
  return std::move(bytes).value();
}

// The first rule, in table order, that explains a file present in one tree only.
std::optional<std::string_view> unpaired_file_departure(const departures::DepartureFacts& facts,
                                                        const std::string& path, bool only_in_tolvane) {
  for (std::string_view id : departures::departure_rule_ids) {
    if (!departures::catalog_has_entry(id)) continue;
    std::optional<departures::DepartureRule> rule = departures::lookup_departure_rule(id);
    // A rule may leave accept_unpaired_file unset; testing it first keeps an empty callback from
    // being called.
    if (rule && rule->accept_unpaired_file && rule->accept_unpaired_file(facts, path, only_in_tolvane)) return id;
  }
  return std::nullopt;
}

// The shift divides by 1,048,576 and drops the remainder, so the bound 256 << 20 prints as "256
// MiB".
std::string mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// What one comparison has spent of its bounds so far.
struct Spent {
  // One Spent serves a whole compare_trees call; its totals grow only for reference files that
  // were read and diffs that were kept.
  std::uint64_t reference_bytes = 0;
  std::uint64_t diff_bytes = 0;
};

// Returns nothing when the pair counts as matching, whether byte for byte, after normalising or
// through departures. Counters and applied departures go straight into `comparison`, so they are
// recorded even when no difference is returned.
std::optional<FileDifference> compare_pair(const departures::DepartureFacts& facts, const std::string& path,
                                           bool want_diff_text, TreeComparison& comparison, Spent& spent) {
  std::error_code error;
  const fs::path reference_path = facts.reference_root / path;
  // symlink_status does not follow links, so a link is not sized here. It falls through to
  // read_bytes, as does a file whose status fails, and that call supplies the reason.
  if (const fs::file_status status = fs::symlink_status(reference_path, error); !error && fs::is_regular_file(status)) {
    const std::uintmax_t size = fs::file_size(reference_path, error);
    // A file past the bound of one file is reported as such when it is read.
    if (!error && size <= departures::kMaxTreeFileBytes && spent.reference_bytes + size > kMaxReferenceBytesRead) {
      // The skipped file is not added to `spent`, so a smaller one later may still fit: with 250
      // MiB read, a 10 MiB file is left out, but a following 6 MiB file brings the total to
      // exactly 256 MiB and is read.
      ++comparison.files_not_read;
      return FileDifference{path, CouldNotCompare{"not read: with it the reference files compared would total more "
                                                  "than " + mebibytes(kMaxReferenceBytesRead) +
                                                  ", the most that compare reads of one reference tree"}};
    }
  }
  base::Result<std::string, TreeFailure> reference = read_bytes(reference_path);
  if (!reference.ok()) {
    return FileDifference{path, CouldNotCompare{"could not read the reference file: " + reference.error().message}};
  }
  // Counts the bytes really read, not the size asked for earlier, and does so before tolvane's
  // file is opened, so a failure there still uses up the budget.
  spent.reference_bytes += reference->size();
  base::Result<std::string, TreeFailure> tolvane = read_bytes(facts.tolvane_root / path);
  if (!tolvane.ok()) {
    return FileDifference{path, CouldNotCompare{"could not read tolvane's file: " + tolvane.error().message}};
  }
  // Equal bytes settle the pair before any text work, which also lets identical binary files
  // match.
  if (*reference == *tolvane) return std::nullopt;
  if (!platform::is_valid_utf8(*reference) || !platform::is_valid_utf8(*tolvane)) {
    return FileDifference{path, BinaryDiff{reference->size(), tolvane->size()}};
  }
  // Tolvane's text comes before the reference here, while unified_diff below takes the reference
  // first. Both are plain strings, so a swap would still compile.
  base::Result<parity::ParityOutcome, std::string> outcome =
      parity::compare_file_pair(facts, path, *tolvane, *reference);
  if (!outcome.ok()) return FileDifference{path, CouldNotCompare{outcome.error()}};
  // Tested before the loop over `applied`, so a file given up on adds no departures to the result.
  if (outcome->past_bound) return FileDifference{path, UnlistedTextDiff{}};
  // Departures are recorded even if a residual remains, so one file can appear both here and among
  // the differences.
  for (const parity::AppliedDeparture& applied : outcome->applied) {
    comparison.departures.push_back(TreeDeparture{applied.id, path, applied.line});
  }
  if (!outcome->residual) {
    if (outcome->applied.empty()) ++comparison.matched_after_normalising;
    return std::nullopt;
  }
  TextDiff text;
  // Without this request `diff` stays empty as an optional and the diff budget is untouched.
  if (want_diff_text) {
    auto listing = parity::unified_diff(outcome->residual->reference, outcome->residual->explained);
    if (!listing.ok()) return FileDifference{path, UnlistedTextDiff{}};
    std::string diff = listing->value_or(std::string());
    // The first diff is listed whole: the bound of one file bounds it.
    if (spent.diff_bytes > 0 && spent.diff_bytes + diff.size() > kMaxDiffTextBytes) {
      // As with the read bound, a diff left out costs nothing: after 100 MiB, one of 40 MiB is
      // dropped and a later one of 20 MiB is kept. If the first diff alone is over the bound,
      // every later one is left out.
      ++comparison.diffs_left_out;
      return FileDifference{path, UnlistedTextDiff{"diff left out: the diffs listed would total more than " +
                                                   mebibytes(kMaxDiffTextBytes) + ", the most a diff file holds"}};
    }
    spent.diff_bytes += diff.size();
    text.diff = std::move(diff);
  }
  return FileDifference{path, std::move(text)};
}

}  // namespace

base::Result<TreeComparison, TreeFailure> compare_trees(const fs::path& reference_root, const fs::path& tolvane_root,
                                                        bool want_diff_text, std::optional<openapi::OpenApi> document) {
  auto reference_listing = departures::list_tree_files(reference_root);
  if (!reference_listing.ok()) return TreeFailure{reference_listing.error()};
  const std::set<std::string> reference_paths(reference_listing->begin(), reference_listing->end());
  // An empty reference would leave nothing to check against, so it is an error. An empty tolvane
  // tree is not: its missing files go through the unpaired branch below.
  if (reference_paths.empty()) {
    return TreeFailure{"no reference files under " + platform::utf8_lossy(reference_root.native()) +
                       " \u2014 the tree walk is broken"};
  }
  auto tolvane_listing = departures::list_tree_files(tolvane_root);
  if (!tolvane_listing.ok()) return TreeFailure{tolvane_listing.error()};
  const std::set<std::string> tolvane_paths(tolvane_listing->begin(), tolvane_listing->end());

  departures::DepartureFacts facts;
  facts.document = std::move(document);
  facts.reference_root = reference_root;
  facts.tolvane_root = tolvane_root;
  facts.tolvane_metadata_text = emit::package::metadata_text();
  std::set<std::string> all_paths = reference_paths;
  all_paths.insert(tolvane_paths.begin(), tolvane_paths.end());

  TreeComparison result;
  Spent spent;
  // The sorted set fixes the order in which the budgets are spent, so the same two trees leave out
  // the same files on each run.
  for (const std::string& path : all_paths) {
    const bool in_reference = reference_paths.contains(path);
    const bool in_tolvane = tolvane_paths.contains(path);
    if (in_reference && in_tolvane) {
      if (auto difference = compare_pair(facts, path, want_diff_text, result, spent)) {
        result.differences.push_back(std::move(*difference));
      }
      continue;
    }
    // Paths in both trees have already continued, so in_tolvane being true now means the file is
    // only in tolvane's tree, and false only in the reference.
    if (auto id = unpaired_file_departure(facts, path, in_tolvane)) {
      result.departures.push_back(TreeDeparture{std::string(*id), path, 0});
    } else if (in_tolvane) {
      result.differences.push_back(FileDifference{path, OnlyInTolvane{}});
    } else {
      result.differences.push_back(FileDifference{path, OnlyInReference{}});
    }
  }
  return result;
}

std::uint64_t count_compared_files(const fs::path& reference_root, const fs::path& tolvane_root) {
  // The set merges paths found in both trees: {a, b} and {b, c} count as 3.
  std::set<std::string> paths;
  for (const fs::path& root : {reference_root, tolvane_root}) {
    auto listing = departures::list_tree_files(root);
    if (listing.ok()) paths.insert(listing->begin(), listing->end());
  }
  return paths.size();
}

// Number 7, label "api/v1.yml" and generator "python" give "007-api_v1.yml-python.diff". Labels
// such as "a/b" and "a_b" sanitise alike, so only the number tells their files apart.
std::string diff_file_name(std::uint64_t number, std::string_view config_label, std::string_view generator) {
  const std::string joined = std::string(config_label) + "-" + std::string(generator);
  std::string sanitised;
  // The body advances `i` by a whole character, and by at least 1, so the loop ends even if the
  // sequence length comes back as 0.
  for (std::size_t i = 0; i < joined.size();) {
    const char c = joined[i];
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
    sanitised += kept ? c : '_';
    // A multi-byte character is one "_".
    i += kept ? 1 : std::max<std::size_t>(1, platform::utf8_sequence_length(joined, i));
  }
  std::string digits = std::to_string(number);
  // The size test also keeps the unsigned 3 - digits.size() from wrapping; 1000 and above keep all
  // their digits.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits + "-" + sanitised + ".diff";
}

std::string render_diff_file(std::string_view config_label, std::string_view generator,
                             const std::vector<FileDifference>& differences) {
  std::string text = std::string(kDiffFileHeading) + std::string(config_label) + " " + std::string(generator) + "\n";
  text += "# normalized diff: `-` reference, `+` tolvane\n";
  for (const FileDifference& difference : differences) {
    const std::string& path = difference.path;
    // The final else takes whatever alternative is not named above it, today CouldNotCompare. A
    // new kind without a `message` member fails to compile there until it gets its own branch.
    std::visit(
        [&](const auto& kind) {
          using Kind = std::decay_t<decltype(kind)>;
          if constexpr (std::is_same_v<Kind, OnlyInReference>) {
            text += "\nOnly in reference: " + path + "\n";
          } else if constexpr (std::is_same_v<Kind, OnlyInTolvane>) {
            text += "\nOnly in tolvane: " + path + "\n";
          } else if constexpr (std::is_same_v<Kind, TextDiff>) {
            // A TextDiff made without diff text still gets its two header lines, followed by
            // nothing.
            text += "\n--- reference/" + path + "\n+++ tolvane/" + path + "\n" + kind.diff.value_or(std::string());
          } else if constexpr (std::is_same_v<Kind, UnlistedTextDiff>) {
            text += "\nFiles differ: " + path + " (" + kind.reason + ")\n";
          } else if constexpr (std::is_same_v<Kind, BinaryDiff>) {
            text += "\nBinary files differ: " + path + " (reference " + std::to_string(kind.reference_size) +
                    " bytes, tolvane " + std::to_string(kind.tolvane_size) + " bytes)\n";
          } else {
            text += "\nCould not compare " + path + ": " + kind.message + "\n";
          }
        },
        difference.kind);
  }
  return text;
}

}  // namespace tolvane::compare
