// The refusal ids, what a refusal check finds, and the message made of a finding: every refusal is an
// InvalidSpec error whose message starts with its id, and vorn-strict mode only adds a suffix, worded here and
// nowhere else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "base/result.h"

namespace tolvane::document_refusals {

// The documents Vorn refuses, in their fixed order.
enum class DocumentRefusal : std::uint8_t {
#define TOLVANE_DOCUMENT_REFUSAL(name, id) name,
#include "document_refusals/shared/refusal_ids.def"
};

// The names that cannot be formed or would clash, in alphabetical order of their ids.
enum class NameRefusal : std::uint8_t {
#define TOLVANE_NAME_REFUSAL(name, id) name,
#include "document_refusals/shared/refusal_ids.def"
};

// The id as messages show it, e.g. "path-without-leading-slash".
std::string_view refusal_id(DocumentRefusal refusal);
std::string_view refusal_id(NameRefusal refusal);

// What a refusal check finds: the refusal's id, the evidence that shows it and, where the check knows one, what
// the author can change so that the document generates. The document's path and the vorn-strict suffix are not
// part of it: the one runner of the checks adds them (refusal_error).
struct RefusalFinding {
  RefusalFinding(DocumentRefusal refusal, std::string text, std::string fix_text = {});
  RefusalFinding(NameRefusal refusal, std::string text, std::string fix_text = {});
  // A check of our own, which has no id: the text is the whole message.
  explicit RefusalFinding(std::string text);

  // "{id}: {evidence}" (the evidence alone without an id), then "; {fix}" when there is one.
  std::string text() const;

  std::string_view id;  // empty without an id
  std::string evidence;
  std::string fix;  // empty when the evidence says all
};

// The first refusal a check finds, if any.
using Refused = std::optional<RefusalFinding>;

// The rules a check of several rules has reported already: run again, it looks past a finding of any of them
// (as if that place broke nothing), so that its next finding is one of another rule the document breaks.
class ReportedRules {
 public:
  void add(std::string_view id) { ids_.push_back(id); }
  bool has(std::string_view id) const;
  bool has(DocumentRefusal refusal) const { return has(refusal_id(refusal)); }
  bool has(NameRefusal refusal) const { return has(refusal_id(refusal)); }

 private:
  std::vector<std::string_view> ids_;
};

// Whether a finding of the rule is looked past: only in a run that was given rules reported already.
template <class Rule>
bool reported(const ReportedRules* rules, Rule rule) {
  return rules != nullptr && rules->has(rule);
}

// Returns the finding of a check, when it has one, from the function that runs the check.
#define TOLVANE_RETURN_REFUSAL(expr)                                                   \
  do {                                                                                 \
    if (::tolvane::document_refusals::Refused refused_ = (expr)) return refused_;     \
  } while (false)

// One rule's findings over the whole document, so that one message names every place and one pass mends them
// all: the first finding in full, with "; so do: " and each later one's place (the first twenty, then their count)
// before its fix. A finding's place is its evidence when its fix is apart, else the evidence up to its first "; ".
// A place met twice is named once; a finding of another rule than the first's is left for the run after, and
// one of a rule reported already (`looked_past`) is not taken.
class EveryPlace {
 public:
  static constexpr std::size_t kNamed = 20;

  explicit EveryPlace(const ReportedRules* looked_past = nullptr) : looked_past_(looked_past) {}

  void add(RefusalFinding found);
  void add(Refused found) {
    if (found) add(std::move(*found));
  }
  bool empty() const { return !first_.has_value(); }
  // The one finding that names them all; none when nothing was added.
  Refused finding() &&;

 private:
  const ReportedRules* looked_past_;
  std::optional<RefusalFinding> first_;
  std::vector<std::string> others_;
  std::set<std::string, std::less<>> seen_;
  std::size_t more_ = 0;
};

// How a finding's message is finished.
enum class RefusalFamily : std::uint8_t {
  Document,  // a refusal Vorn makes itself: " (vorn-strict refusal)" in vorn-strict mode
  Name,      // tolvane's own that Vorn would make too: line feeds and carriage returns written as \n and \r, and
             // " (vorn-strict: Vorn refuses this document)" in vorn-strict mode
  Plain,     // a check of our own: the message as found, in either mode
};

// The InvalidSpec error of the document for the finding: "{id}: {evidence}" (the evidence alone without an id),
// finished as its family words it.
base::Error refusal_error(const std::filesystem::path& spec, const base::DepartureOptions& departures,
                          RefusalFamily family,
                          const RefusalFinding& finding);

}  // namespace tolvane::document_refusals
