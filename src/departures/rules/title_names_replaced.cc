// Names made from the document's title that could not work (a client class starting with a digit, a package
// named like a keyword or a module it would hide), which tolvane replaces and the reference writes as made.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

using Names = TitleNamesReplaced::Names;

// The lines are the same but for tokens that are a replaced name on the reference's side and its replacement on
// tolvane's; whether there was one.
bool differ_by_names(const Names& names, std::string_view reference_line, std::string_view tolvane_line) {
  return differ_only_in_tokens(reference_line, tolvane_line, [&](std::string_view theirs, std::string_view ours) {
    const auto replaced = names.find(theirs);
    return replaced != names.end() && replaced->second == ours;
  });
}

// The texts are the same but for lines that differ by the replaced names.
bool same_but_names(const Names& names, std::string_view reference_text, std::string_view tolvane_text) {
  const std::vector<std::string> theirs = text_lines(reference_text);
  const std::vector<std::string> ours = text_lines(tolvane_text);
  if (theirs.size() != ours.size()) return false;
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    if (theirs[i] != ours[i] && !differ_by_names(names, theirs[i], ours[i])) return false;
  }
  return true;
}

// The names replaced, and the files of the package under tolvane's name, each beside the reference's file under the
// title's name that it matches but for the replaced names.
TitleNamesReplaced compute_title_names_replaced(const DepartureFacts& facts) {
  TitleNamesReplaced replaced;
  if (!facts.document) return replaced;
  const std::vector<ir::TitleNameChange> changes = ir::title_name_changes(facts.document->info.title);
  for (const ir::TitleNameChange& change : changes) {
    replaced.names.emplace(change.made, change.used);
    // The asynchronous client and the environments are named after the client class.
    if (change.setting == "client-class-name") {
      replaced.names.emplace("Async" + change.made, "Async" + change.used);
      replaced.names.emplace(change.made + "Environment", change.used + "Environment");
    }
  }
  const auto moved = std::ranges::find(changes, "package-name", &ir::TitleNameChange::setting);
  if (moved == changes.end()) return replaced;
  auto listed = list_tree_files(facts.tolvane_root);
  if (!listed.ok()) return replaced;
  const std::string reference_prefix = "src/" + moved->made + "/";
  const std::string tolvane_prefix = "src/" + moved->used + "/";
  for (const std::string& path : *listed) {
    if (!path.starts_with(tolvane_prefix)) continue;
    const std::string reference_path = reference_prefix + path.substr(tolvane_prefix.size());
    const std::optional<std::string> ours = read_text_file(facts.tolvane_root / path);
    const std::optional<std::string> theirs = read_text_file(facts.reference_root / reference_path);
    if (!ours || !theirs || !same_but_names(replaced.names, *theirs, *ours)) continue;
    replaced.tolvane_only.insert(path);
    replaced.reference_only.insert(reference_path);
  }
  return replaced;
}

const TitleNamesReplaced& title_names_replaced(const DepartureFacts& facts) {
  return facts.title_names_replaced.get([&] { return compute_title_names_replaced(facts); });
}

}  // namespace

bool accept_title_name_replaced(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  const Names& names = title_names_replaced(view.facts).names;
  return !names.empty() && differ_by_names(names, reference_line, tolvane_line);
}

bool accept_title_package_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  const TitleNamesReplaced& replaced = title_names_replaced(facts);
  return (only_in_tolvane ? replaced.tolvane_only : replaced.reference_only).contains(std::string(path));
}

const DepartureRule kTitleNamesReplacedRule{
    .accept_hunk = accept_title_name_replaced,
    .accept_unpaired_file = accept_title_package_file};

}  // namespace tolvane::departures
