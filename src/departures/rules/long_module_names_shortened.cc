// A type module whose name would pass the file name limit: the reference writes the long name, which the file
// system refuses; tolvane writes the start of the name and a digest of the whole. The module's file, and the
// imports that name it, differ.
#include <cstddef>
#include <string_view>

#include "departures/rules/rule_hooks.h"
#include "naming/module_name_limit.h"

namespace tolvane::departures {

namespace {

constexpr std::size_t kDigestLength = 17;  // "_" and sixteen hex digits

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether the text, from `at`, is a shortened module name: the longest a module name may be, ending in the digest.
bool shortened_at(std::string_view text, std::size_t at) {
  if (text.size() < at + naming::kLongestModuleName) return false;
  const std::string_view name = text.substr(at, naming::kLongestModuleName);
  const std::string_view digest = name.substr(name.size() - kDigestLength);
  if (digest.front() != '_') return false;
  for (const char c : digest.substr(1)) {
    if (!is_hex(c)) return false;
  }
  const std::size_t end = at + naming::kLongestModuleName;
  return end == text.size() || !(text[end] == '_' || (text[end] >= 'a' && text[end] <= 'z') ||
                                 (text[end] >= '0' && text[end] <= '9'));
}

bool accept_shortened_module_file(const DepartureFacts&, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || !path.ends_with(".py")) return false;
  const std::size_t slash = path.rfind('/');
  const std::string_view file = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  return file.size() == naming::kLongestModuleName + 3 && shortened_at(file.substr(0, file.size() - 3), 0);
}

// The two lines agree but where tolvane's names the shortened module and the reference's the long name it stands
// for, which starts as the shortened one does before its digest.
bool accept_shortened_module_name(const FileView&, std::string_view reference_line, std::string_view tolvane_line) {
  std::size_t at = 0;
  while (at < tolvane_line.size() && at < reference_line.size() && tolvane_line[at] == reference_line[at]) ++at;
  // Back to the start of the name the lines part in.
  while (at > 0 && tolvane_line[at - 1] != '.' && tolvane_line[at - 1] != ' ' && tolvane_line[at - 1] != '/') --at;
  if (!shortened_at(tolvane_line, at)) return false;
  const std::size_t kept = naming::kLongestModuleName - kDigestLength;
  const std::string_view tail = tolvane_line.substr(at + naming::kLongestModuleName);
  if (reference_line.size() <= at + naming::kLongestModuleName || !reference_line.ends_with(tail)) return false;
  const std::string_view long_name = reference_line.substr(at, reference_line.size() - tail.size() - at);
  std::string_view start = tolvane_line.substr(at, kept);
  while (!start.empty() && start.back() == '_') start.remove_suffix(1);
  return long_name.size() > naming::kLongestModuleName && long_name.starts_with(start) &&
         reference_line.substr(0, at) == tolvane_line.substr(0, at);
}

}  // namespace

const DepartureRule kLongModuleNamesShortenedRule{.accept_hunk = accept_shortened_module_name,
                                                  .accept_unpaired_file = accept_shortened_module_file};

}  // namespace tolvane::departures
