// File-pair parity: whether two texts at one path differ only by catalogued departures, and where.
#include "parity/file_pair.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/join.h"
#include "comparison_text/python_text.h"
#include "departures/departure_catalog.h"
#include "departures/departure_rules.h"
#include "parity/edit_script.h"
#include "platform/invariant.h"
#include "platform/trim.h"

namespace tolvane::parity {

namespace {

struct WorkingLine {
  std::string text;
  std::optional<std::size_t> origin;  // index of tolvane's line; none for a line a window brought in
};

template <class Hook>
struct NamedHook {
  std::string_view id;
  Hook hook;
};

using LocateHook = decltype(departures::DepartureRule::locate);
using HunkHook = decltype(departures::DepartureRule::accept_hunk);
using LineHook = decltype(departures::DepartureRule::accept_line);

struct Hooks {
  std::vector<NamedHook<LocateHook>> locate;
  std::vector<NamedHook<HunkHook>> accept_hunk;
  std::vector<NamedHook<LineHook>> accept_line;
};

Hooks collect_hooks() {
  Hooks hooks;
  for (std::string_view id : departures::departure_rule_ids) {
    if (!departures::catalog_has_entry(id)) continue;
    std::optional<departures::DepartureRule> rule = departures::lookup_departure_rule(id);
    if (!rule) continue;
    if (rule->locate) hooks.locate.push_back({id, rule->locate});
    if (rule->accept_hunk) hooks.accept_hunk.push_back({id, rule->accept_hunk});
    if (rule->accept_line) hooks.accept_line.push_back({id, rule->accept_line});
  }
  return hooks;
}

template <class Hook, class... Args>
std::optional<std::string_view> first_accepting(const std::vector<NamedHook<Hook>>& hooks, const Args&... args) {
  for (const NamedHook<Hook>& named : hooks) {
    if (named.hook(args...)) return named.id;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string_view skip_leading_blank_lines(std::string_view path, std::string_view text) {
  if (path != "__init__.py" && !path.ends_with("/__init__.py")) return text;
  while (true) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return text;
    if (!platform::trim_white_space(text.substr(0, end)).empty()) return text;
    text.remove_prefix(end + 1);
  }
}

base::Result<ParityOutcome, std::string> compare_file_pair(const departures::DepartureFacts& facts,
                                                           const std::string& path, std::string_view tolvane_text,
                                                           std::string_view reference_text) {
  std::string reference(reference_text);
  std::string tolvane(tolvane_text);
  if (path.size() >= 3 && path.ends_with(".py")) {
    reference = comparison_text::normalize_python_text(reference);
    tolvane = comparison_text::normalize_python_text(tolvane);
  }
  if (skip_leading_blank_lines(path, reference) == skip_leading_blank_lines(path, tolvane)) return ParityOutcome{};

  const std::vector<std::string> reference_lines = split_lines(reference);
  const std::vector<std::string> tolvane_lines = split_lines(tolvane);
  const departures::FileView view{path, reference_lines, tolvane_lines, facts};

  std::vector<WorkingLine> working;
  working.reserve(tolvane_lines.size());
  for (std::size_t i = 0; i < tolvane_lines.size(); ++i) working.push_back({tolvane_lines[i], i});

  const Hooks hooks = collect_hooks();
  std::vector<AppliedDeparture> applied;
  for (const NamedHook<LocateHook>& named : hooks.locate) {
    departures::LocateResult found = named.hook(view);
    if (auto* failure = std::get_if<departures::LocateFailure>(&found)) return failure->message;
    const auto* window = std::get_if<departures::LineWindow>(&found);
    if (!window) continue;
    TOLVANE_INVARIANT(window->reference_start <= window->reference_end &&
                          window->reference_end <= reference_lines.size() &&
                          window->tolvane_start <= window->tolvane_end && window->tolvane_end <= tolvane_lines.size(),
                      "a located window lies inside its file pair");
    std::vector<WorkingLine> brought;
    for (std::size_t i = window->reference_start; i < window->reference_end; ++i) {
      brought.push_back({reference_lines[i], std::nullopt});
    }
    working.erase(working.begin() + static_cast<std::ptrdiff_t>(window->tolvane_start),
                  working.begin() + static_cast<std::ptrdiff_t>(window->tolvane_end));
    working.insert(working.begin() + static_cast<std::ptrdiff_t>(window->tolvane_start), brought.begin(),
                   brought.end());
    applied.push_back({window->tolvane_start + 1, std::string(named.id)});
    break;
  }

  const ParityOutcome past_bound{{}, std::nullopt, true};
  std::optional<std::vector<DiffOp>> script = edit_script(
      reference_lines.size(), working.size(),
      [&](std::size_t r, std::size_t w) { return reference_lines[r] == working[w].text; });
  if (!script) return past_bound;

  auto pair_accepted = [&](std::size_t r, std::size_t w) -> std::optional<std::string_view> {
    if (!working[w].origin) return std::nullopt;
    return first_accepting(hooks.accept_hunk, view, std::string_view(reference_lines[r]),
                           std::string_view(working[w].text));
  };
  std::size_t pairing_work = 0;
  bool pairing_past_bound = false;
  auto pair_accepted_within_bound = [&](std::size_t r, std::size_t w) {
    const std::size_t cost = reference_lines[r].size() + working[w].text.size() + kPairingCost;
    if (pairing_past_bound || cost > kMaxPairingWork - pairing_work) {
      pairing_past_bound = true;
      return false;
    }
    pairing_work += cost;
    return pair_accepted(r, w).has_value();
  };

  std::vector<std::string> explained;
  std::size_t k = 0;
  while (k < script->size()) {
    if ((*script)[k].kind == DiffOp::Kind::Same) {
      explained.push_back(working[(*script)[k].tolvane].text);
      ++k;
      continue;
    }
    std::vector<std::size_t> hunk_reference;
    std::vector<std::size_t> hunk_working;
    for (; k < script->size() && (*script)[k].kind != DiffOp::Kind::Same; ++k) {
      if ((*script)[k].kind == DiffOp::Kind::OnlyReference) {
        hunk_reference.push_back((*script)[k].reference);
      } else {
        hunk_working.push_back((*script)[k].tolvane);
      }
    }
    std::optional<std::vector<DiffOp>> pairing;
    if (!hooks.accept_hunk.empty() && !pairing_past_bound) {
      pairing = edit_script(hunk_reference.size(), hunk_working.size(), [&](std::size_t r, std::size_t u) {
        return pair_accepted_within_bound(hunk_reference[r], hunk_working[u]);
      });
      if (pairing_past_bound) pairing.reset();
    }
    if (!pairing) {
      // Nothing can pair, or asking would cost past the bound: the script every table would give when no pair
      // is accepted, without the table.
      pairing.emplace();
      for (std::size_t r = 0; r < hunk_reference.size(); ++r) pairing->push_back({DiffOp::Kind::OnlyReference, r, 0});
      for (std::size_t u = 0; u < hunk_working.size(); ++u) pairing->push_back({DiffOp::Kind::OnlyTolvane, 0, u});
    }
    for (const DiffOp& step : *pairing) {
      if (step.kind == DiffOp::Kind::Same) {
        const std::size_t w = hunk_working[step.tolvane];
        explained.push_back(reference_lines[hunk_reference[step.reference]]);
        if (working[w].origin) {
          if (auto id = pair_accepted(hunk_reference[step.reference], w)) {
            applied.push_back({*working[w].origin + 1, std::string(*id)});
          }
        }
      } else if (step.kind == DiffOp::Kind::OnlyTolvane) {
        const WorkingLine& line = working[hunk_working[step.tolvane]];
        std::optional<std::string_view> id;
        if (line.origin) id = first_accepting(hooks.accept_line, view, std::string_view(line.text));
        if (id) {
          applied.push_back({*line.origin + 1, std::string(*id)});
        } else {
          explained.push_back(line.text);
        }
      }
    }
  }

  std::sort(applied.begin(), applied.end(),
            [](const AppliedDeparture& x, const AppliedDeparture& y) {
              return std::tie(x.line, x.id) < std::tie(y.line, y.id);
            });
  ParityOutcome outcome{std::move(applied), std::nullopt};
  const std::string explained_text = base::join(explained, "\n");
  const std::string_view reference_rest = skip_leading_blank_lines(path, reference);
  const std::string_view explained_rest = skip_leading_blank_lines(path, explained_text);
  if (reference_rest != explained_rest) {
    outcome.residual = Residual{std::string(reference_rest), std::string(explained_rest)};
  }
  return outcome;
}

}  // namespace tolvane::parity
