// The departure catalog: read from its compiled-in text once, validated against the rule table.
#include "departures/departure_catalog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/departure.h"
#include "departures/catalog_text.h"
#include "departures/departure_rules.h"
#include "platform/trim.h"
#include "yaml/compose.h"

namespace tolvane::departures {

namespace {

// The order matters beyond messages: read_entries stores each value at its key's index here, then
// fills CatalogEntry by position, with index 1 going through kind_of. Moving a key means changing
// those indices too.
constexpr std::array<std::string_view, 7> kKeys = {"id", "kind", "trigger", "vorn", "tolvane", "reason", "evidence"};
constexpr std::string_view kEvidenceDir = "docs/departures/evidence/";
// The words by which an entry says which part of its departure --vorn-strict refuses.
constexpr std::string_view kPartRefusedWords = "Refused under --vorn-strict";

// Matches the exact lower-case word; any other spelling gives nullopt, which read_entries reports
// as an unknown kind and stops reading.
std::optional<DepartureKind> kind_of(std::string_view word) {
  if (word == "vorn-defect") return DepartureKind::VornDefect;
  if (word == "branding") return DepartureKind::Branding;
  if (word == "packaging") return DepartureKind::Packaging;
  if (word == "provenance") return DepartureKind::Provenance;
  if (word == "ordering") return DepartureKind::Ordering;
  return std::nullopt;
}

// Begins with a space so that it can be appended straight to a message.
std::string at_line(const yaml::Node& node) { return " at line " + std::to_string(node.mark().line); }

// The entries as written, or the reader's complaint.
std::variant<std::vector<CatalogEntry>, std::string> read_entries(std::string_view text) {
  // Reading stops at the first problem, unlike validate, which gathers its faults: an entry of the
  // wrong shape leaves no fields to check.
  yaml::Result<yaml::Document> document = yaml::compose(text);
  if (!document.ok()) return yaml::describe(document.error());
  yaml::Node root = document->root();
  if (!root.is_sequence()) return std::string("the catalog is not a sequence");
  std::vector<CatalogEntry> entries;
  for (yaml::Node item : root.items()) {
    if (!item.is_mapping()) return "an entry is not a mapping" + at_line(item);
    // An unset slot means the key was never written, while a key written with empty text is set.
    // The empty text passes here and is left to validate.
    std::array<std::optional<std::string>, kKeys.size()> values;
    for (yaml::Entry entry : item.entries()) {
      if (!entry.key.is_scalar()) return "a key is not a text" + at_line(entry.key);
      auto key = std::find(kKeys.begin(), kKeys.end(), entry.key.text());
      if (key == kKeys.end()) return "unknown key `" + std::string(entry.key.text()) + "`" + at_line(entry.key);
      if (!entry.value.is_scalar()) return "`" + std::string(*key) + "` is not a text" + at_line(entry.value);
      values[static_cast<std::size_t>(key - kKeys.begin())] = std::string(entry.value.text());
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (!values[i]) return "missing key `" + std::string(kKeys[i]) + "`" + at_line(item);
    }
    // The loop above has returned if any slot was unset, so each dereference from here on finds a
    // value.
    std::optional<DepartureKind> kind = kind_of(*values[1]);
    if (!kind) return "unknown kind `" + *values[1] + "`" + at_line(item);
    entries.push_back(CatalogEntry{*values[0], *kind, *values[2], *values[3], *values[4], *values[5], *values[6]});
  }
  return entries;
}

// Accepts `a-b2`, for example, and rejects the empty id, `-a`, `a-`, `a--b` and `A`. The emptiness
// test comes first because front() and back() need a character.
bool is_kebab_slug(std::string_view id) {
  if (id.empty() || id.front() == '-' || id.back() == '-' || id.find("--") != std::string_view::npos) return false;
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Judges the path by its text alone and does not look for the file. Going segment by segment
// rejects `docs/departures/evidence/../x.md`, which the prefix and suffix tests at the end would
// let through.
bool is_evidence_note(std::string_view evidence) {
  if (evidence.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = evidence.find('/', start);
    // Without a further slash the count is npos, so substr takes the rest of the text as the last
    // segment.
    std::string_view segment = evidence.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    // After a trailing slash, start equals the length; substr then gives an empty segment, which
    // the next round rejects.
    start = slash + 1;
  }
  return evidence.starts_with(kEvidenceDir) && evidence.ends_with(".md");
}

std::string backticked(std::string_view text) { return "`" + std::string(text) + "`"; }

std::vector<std::string> validate(const std::vector<CatalogEntry>& entries) {
  std::vector<std::string> faults;
  // Comparing neighbours is enough, since equal ids in a sorted list are adjacent. For `b`, `a`,
  // `b` the fault reported is that `a` follows `b`. Writing the bound as i + 1 keeps an empty
  // catalog from wrapping size() - 1 around.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const std::string& earlier = entries[i].id;
    const std::string& later = entries[i + 1].id;
    if (earlier == later) {
      faults.push_back("departure " + backticked(later) + ": the id appears twice; ids are unique");
    } else if (earlier > later) {
      faults.push_back("departure " + backticked(later) + ": follows " + backticked(earlier) +
                       "; entries are sorted by id");
    }
  }
  for (const CatalogEntry& entry : entries) {
    const std::string id = backticked(entry.id);
    if (!is_kebab_slug(entry.id)) faults.push_back("departure " + id + ": the id is not a lower-kebab slug");
    const std::array<std::pair<std::string_view, const std::string*>, 4> prose = {
        {{"trigger", &entry.trigger}, {"vorn", &entry.vorn}, {"tolvane", &entry.tolvane}, {"reason", &entry.reason}}};
    for (const auto& [key, value] : prose) {
      // Trimming first makes a value of nothing but white space count as empty.
      if (platform::trim_white_space(*value).empty()) {
        faults.push_back("departure " + id + ": " + backticked(key) + " is empty");
      }
    }
    if (!is_evidence_note(entry.evidence)) {
      faults.push_back("departure " + id + ": `evidence` " + backticked(entry.evidence) + " is not a note under " +
                       std::string(kEvidenceDir));
    }
    // Checks from entry to row; the loop over departure_rule_ids below checks from row to entry,
    // so the two sets of ids must agree.
    if (!lookup_departure_rule(entry.id)) {
      faults.push_back("departure " + id +
                       ": no row of that id in the departure table (src/base/departure_ids.def); every entry is applied "
                       "through its row's rule");
    }
  }
  // The row index is also cast to base::Departure below, so departure_rule_ids must keep the order
  // of that enum's values.
  for (std::size_t row = 0; row < departure_rule_ids.size(); ++row) {
    const std::string_view rule_id = departure_rule_ids[row];
    auto found = std::find_if(entries.begin(), entries.end(), [&](const CatalogEntry& d) { return d.id == rule_id; });
    if (found == entries.end()) {
      faults.push_back("departure table row " + backticked(rule_id) +
                       " has no catalog entry; a rule is applied only as an entry's");
      // Here found is the end iterator, and the checks below dereference it.
      continue;
    }
    // A row that --vorn-strict refuses in part says so where the entry tells what tolvane writes, naming the part;
    // a row it keeps whole does not.
    const bool partly = base::under_vorn_strict(static_cast<base::Departure>(row)) == base::UnderVornStrict::PartlyRefused;
    const bool says_refused = found->tolvane.find(std::string(kPartRefusedWords)) != std::string::npos;
    // PartlyRefused demands the words and Kept forbids them; a row with any other value is held to
    // neither.
    if (partly && !says_refused) {
      faults.push_back("departure " + backticked(rule_id) +
                       ": its row is PartlyRefused, so `tolvane` says which part is \"" + std::string(kPartRefusedWords) +
                       "\"");
    } else if (!partly && says_refused &&
               base::under_vorn_strict(static_cast<base::Departure>(row)) == base::UnderVornStrict::Kept) {
      faults.push_back("departure " + backticked(rule_id) + ": `tolvane` says \"" + std::string(kPartRefusedWords) +
                       "\", but its row is Kept; mark the row PartlyRefused");
    }
  }
  return faults;
}

}  // namespace

// A text that cannot be read yields a single message that also lists the expected keys. One that
// can be read yields either the full list of validation faults or the entries, so a fault list is
// not empty.
CatalogLoad load_departure_catalog(std::string_view text) {
  std::variant<std::vector<CatalogEntry>, std::string> read = read_entries(text);
  if (const std::string* problem = std::get_if<std::string>(&read)) {
    std::string keys;
    for (std::string_view key : kKeys) keys += (keys.empty() ? "" : ", ") + std::string(key);
    return std::vector<std::string>{"the departure catalog is a list of entries holding exactly the keys " + keys +
                                    ": " + *problem};
  }
  std::vector<CatalogEntry> entries = std::get<std::vector<CatalogEntry>>(std::move(read));
  std::vector<std::string> faults = validate(entries);
  if (!faults.empty()) return faults;
  return entries;
}

std::vector<CatalogEntry> catalog_or_stop(std::string_view text) {
  CatalogLoad load = load_departure_catalog(text);
  if (const auto* faults = std::get_if<std::vector<std::string>>(&load)) {
    // A broken catalog is a defect of the build, not of any input: no command can go on.
    std::string message = "the compiled departure catalog is invalid:";
    for (const std::string& fault : *faults) message += "\n" + fault;
    message += "\n";
    // Written by length in one call, then flushed, because abort need not flush open streams.
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
    std::abort();
  }
  return std::get<std::vector<CatalogEntry>>(std::move(load));
}

const std::vector<CatalogEntry>& departure_catalog() {
  // A function-local static is initialised once; other threads wait for it.
  static const std::vector<CatalogEntry> catalog = catalog_or_stop(departure_catalog_text());
  // The reference stays valid until static objects are destroyed at exit, and callers share the
  // one vector.
  return catalog;
}

// The first use may load the catalog, so this too can stop the process. An unknown id simply gives
// false.
bool catalog_has_entry(std::string_view id) {
  const std::vector<CatalogEntry>& catalog = departure_catalog();
  return std::any_of(catalog.begin(), catalog.end(), [&](const CatalogEntry& d) { return d.id == id; });
}

}  // namespace tolvane::departures
