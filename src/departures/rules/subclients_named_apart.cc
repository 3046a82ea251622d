// Sub-client packages named like a module the SDK writes itself at their level, written by tolvane with a
// trailing "_" (`errors_/`, `client.errors_`) where the reference writes both into one place.
#include <array>
#include <set>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::array<std::string_view, 8> kOwnNames = {"_default_clients", "client", "core", "environment",
                                                       "errors", "raw_client", "types", "version"};

bool is_own_name(std::string_view name) {
  for (const std::string_view own : kOwnNames) {
    if (name == own) return true;
  }
  return false;
}

// A segment or token of tolvane's that is an own name with the "_" the reference's lacks (also as the private
// attribute `_errors_` beside the reference's `_errors`).
bool named_apart(std::string_view reference, std::string_view tolvane) {
  if (tolvane.size() != reference.size() + 1 || !tolvane.ends_with('_') || !tolvane.starts_with(reference)) {
    return false;
  }
  return is_own_name(reference) || (reference.starts_with('_') && is_own_name(reference.substr(1)));
}

// The path with each segment that is an own name with a trailing "_" written without it; whether there was one.
bool without_suffixes(std::string_view path, std::string& out) {
  bool any = false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    std::string_view segment = path.substr(start, end - start);
    if (slash != std::string_view::npos && segment.ends_with('_') &&
        is_own_name(segment.substr(0, segment.size() - 1))) {
      segment.remove_suffix(1);
      any = true;
    }
    out += segment;
    if (slash == std::string_view::npos) return any;
    out += '/';
    start = slash + 1;
  }
}

std::set<std::string> files_named_apart(const std::filesystem::path& root) {
  std::set<std::string> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    std::string original;
    if (without_suffixes(it->path().lexically_relative(root).generic_string(), original)) files.insert(original);
  }
  return files;
}

}  // namespace

bool accept_subclient_named_apart_line(const FileView& view, std::string_view reference_line,
                                       std::string_view tolvane_line) {
  (void)view;
  return differ_only_in_tokens(reference_line, tolvane_line, named_apart);
}

// tolvane's package of a renamed sub-client is only in its tree; the reference's files of the sub-client under
// the own name are only in the reference's, each with its counterpart in tolvane's renamed package.
bool accept_subclient_named_apart_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!path.ends_with(".py")) return false;
  if (only_in_tolvane) {
    std::string original;
    return without_suffixes(path, original);
  }
  return facts.subclient_files_named_apart.get([&] { return files_named_apart(facts.tolvane_root); })
      .contains(std::string(path));
}

const DepartureRule kSubclientNamedApartRule{
    .accept_hunk = accept_subclient_named_apart_line,
    .accept_unpaired_file = accept_subclient_named_apart_file};

}  // namespace tolvane::departures
