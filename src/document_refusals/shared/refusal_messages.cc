// The refusal ids and the messages built from what the checks find.
#include "document_refusals/shared/refusal_messages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/join.h"

namespace tolvane::document_refusals {

namespace {

// Turns what the checks find into the text of an error. A finding takes its id from the tables
// here, EveryPlace folds the findings of one rule into the first of them, and refusal_error words
// the result for its family. The tables and the enums are made from the same list in the same
// order, so an enumerator's value is its index.
constexpr std::array kDocumentRefusalIds{
#define TOLVANE_DOCUMENT_REFUSAL(name, id) std::string_view(id),
#include "document_refusals/shared/refusal_ids.def"
};

constexpr std::array kNameRefusalIds{
#define TOLVANE_NAME_REFUSAL(name, id) std::string_view(id),
#include "document_refusals/shared/refusal_ids.def"
};

std::string with_line_breaks_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

}  // namespace

std::string_view refusal_id(DocumentRefusal refusal) {
  return kDocumentRefusalIds.at(static_cast<std::size_t>(refusal));
}

std::string_view refusal_id(NameRefusal refusal) { return kNameRefusalIds.at(static_cast<std::size_t>(refusal)); }

// The id is a view of a literal in the table, so it stays valid however the finding is copied or
// moved.
RefusalFinding::RefusalFinding(DocumentRefusal refusal, std::string text, std::string fix_text)
    : id(refusal_id(refusal)), evidence(std::move(text)), fix(std::move(fix_text)) {}

RefusalFinding::RefusalFinding(NameRefusal refusal, std::string text, std::string fix_text)
    : id(refusal_id(refusal)), evidence(std::move(text)), fix(std::move(fix_text)) {}

RefusalFinding::RefusalFinding(std::string text) : evidence(std::move(text)) {}

bool ReportedRules::has(std::string_view id) const {
  for (const std::string_view reported : ids_) {
    if (reported == id) return true;
  }
  return false;
}

std::string RefusalFinding::text() const {
  std::string out;
  if (!id.empty()) out.append(id).append(": ");
  out.append(evidence);
  if (!fix.empty()) out.append("; ").append(fix);
  return out;
}

namespace {

// Where a finding's place ends within its evidence.
std::size_t place_end(const RefusalFinding& found) {
  if (!found.fix.empty()) return found.evidence.size();
  // Without a "; " find returns npos, which min turns into the full length; "a; why" ends its
  // place at 1.
  return std::min(found.evidence.find("; "), found.evidence.size());
}

}  // namespace

void EveryPlace::add(RefusalFinding found) {
  // The first finding taken fixes the rule. Others are dropped before their place is recorded, so
  // they leave no trace in the counts.
  if (first_ && found.id != first_->id) return;
  if (!found.id.empty() && reported(looked_past_, found.id)) return;
  std::string place = found.evidence.substr(0, place_end(found));
  // The first finding's place is recorded too, so meeting it again does not list it beside itself.
  if (!seen_.insert(place).second) return;
  if (!first_) {
    first_ = std::move(found);
  } else if (others_.size() < kNamed) {
    others_.push_back(std::move(place));
  } else {
    ++more_;
  }
}

// Moves the first finding out, so the collector is spent afterwards. With 23 distinct places the
// message has the first, twenty listed and "and 2 more".
Refused EveryPlace::finding() && {
  if (!first_ || others_.empty()) return std::move(first_);
  std::string listed = base::join_listed(others_);
  if (more_ > 0) listed += " and " + std::to_string(more_) + " more";
  // Inserted where the place ends, not at the end of the evidence: "a; why" becomes "a; so do: ",
  // the list, then "; why".
  first_->evidence.insert(place_end(*first_), "; so do: " + listed);
  return std::move(first_);
}

base::Error refusal_error(const std::filesystem::path& spec, const base::DepartureOptions& departures,
                          RefusalFamily family,
                          const RefusalFinding& finding) {
  std::string message = finding.text();
  switch (family) {
    case RefusalFamily::Document:
      if (base::refusal_says_reference_refuses(departures)) message += " (vorn-strict refusal)";
      break;
    case RefusalFamily::Name:
      // Escapes the finished message, so a line break in the evidence or in the fix cannot split
      // it.
      message = with_line_breaks_escaped(message);
      if (base::refusal_says_reference_refuses(departures)) message += " (vorn-strict: Vorn refuses this document)";
      break;
    case RefusalFamily::Plain:
      break;
  }
  return base::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace tolvane::document_refusals
