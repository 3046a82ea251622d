// The rule of a namespace package that the reference writes at the package root and tolvane one level down.
#include <system_error>

#include "comparison_text/python_text.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"

namespace tolvane::departures {

namespace {

// Gives nullopt when the file cannot be read, which add_stem takes as "no such file" on that side;
// text that is read comes back normalized, so the comparisons below never see raw file contents.
std::optional<std::string> read_normalized_python(const std::filesystem::path& root, const std::string& path) {
  std::optional<std::string> text = read_text_file(root / path);
  if (!text) return std::nullopt;
  return comparison_text::normalize_python_text(*text);
}

// The lines with every docstring "Examples" section left out, up to the docstring's closing quotes.
std::vector<std::string> lines_without_examples(std::string_view text) {
  std::vector<std::string> lines = text_lines(text);
  std::vector<std::string> kept;
  bool skipping = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view trimmed = trim_text(lines[i]);
    if (!skipping) {
      // The heading counts only with the line of eight dashes right below it; a lone "Examples" is
      // ordinary text and is kept.
      if (trimmed == "Examples" && i + 1 < lines.size() && trim_text(lines[i + 1]) == "--------") {
        skipping = true;
      } else {
        kept.push_back(lines[i]);
      }
    } else if (trimmed == "\"\"\"") {
      // The closing quotes are kept because they end the docstring, not the section. If no line
      // holds them alone, the rest of the text is dropped.
      kept.push_back(lines[i]);
      skipping = false;
    }
  }
  return kept;
}

// "\n\nimport x" becomes "import x"; a text of line feeds alone, or an empty one, becomes empty.
// Line feeds further down stay.
std::string without_leading_line_feeds(const std::string& text) {
  std::size_t start = text.find_first_not_of('\n');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// Lines are not trimmed first, so an indented import does not count.
bool has_core_import(const std::string& text) {
  for (const std::string& line : text_lines(text)) {
    if (line.starts_with("from ..core.")) return true;
  }
  return false;
}

// Adds the stem's explained paths, or nothing when one file under it differs.
void add_stem(const std::filesystem::path& reference_root, const std::filesystem::path& tolvane_root,
              const std::vector<std::string>& listing, const std::string& stem, EmptyNamespacePaths& paths) {
  // For the stem `src/foo` this pairs the reference's `src/foo/client.py` with tolvane's
  // `src/foo/_/client.py`; a stem lacking either one is left alone.
  auto reference_client = read_normalized_python(reference_root, stem + "/client.py");
  auto tolvane_client = read_normalized_python(tolvane_root, stem + "/_/client.py");
  if (!reference_client || !tolvane_client) return;
  if (!has_core_import(*reference_client)) return;
  if (lines_without_examples(*reference_client) != lines_without_examples(*tolvane_client)) return;
  // Findings stay in local sets until the whole listing has passed, so that a return from inside
  // the loop leaves `paths` untouched.
  std::set<std::string> reference_only;
  std::set<std::string> tolvane_only;
  const std::string prefix = stem + "/_/";
  for (const std::string& path : listing) {
    if (!path.starts_with(prefix)) continue;
    const std::string rest = path.substr(prefix.size());
    const std::string reference_path = stem + "/" + rest;
    // client.py was compared above without its examples and must not reach the exact comparison
    // below; types/__init__.py is recorded without its text being read.
    if (rest == "client.py" || rest == "types/__init__.py") {
      tolvane_only.insert(path);
    } else if (rest == "__init__.py") {
      auto ours = read_normalized_python(tolvane_root, path);
      auto theirs = read_normalized_python(reference_root, stem + "/__init__.py");
      // Two unreadable files count as equal, a single unreadable one as a difference. Blank lines
      // at the top are ignored here, unlike for the other files.
      bool same = (!ours && !theirs) ||
                  (ours && theirs && without_leading_line_feeds(*ours) == without_leading_line_feeds(*theirs));
      if (!same) return;
      tolvane_only.insert(path);
    } else {
      auto ours = read_normalized_python(tolvane_root, path);
      auto theirs = read_normalized_python(reference_root, reference_path);
      // One file that is missing on a side or differs gives up the whole stem, not just that file.
      if (!ours || !theirs || *ours != *theirs) return;
      tolvane_only.insert(path);
      std::error_code error;
      auto status = std::filesystem::status(tolvane_root / reference_path, error);
      // `src/foo/_/raw_client.py` stands for the reference's `src/foo/raw_client.py`. If tolvane's
      // tree holds that path as well, the file has a partner and must not be listed as the
      // reference's alone.
      if (error || !std::filesystem::exists(status)) reference_only.insert(reference_path);
    }
  }
  paths.reference_only.insert(reference_only.begin(), reference_only.end());
  paths.tolvane_only.insert(tolvane_only.begin(), tolvane_only.end());
  // These two exist under the same path in both trees with different contents, so they are
  // explained as whole files by locate_empty_namespace_package.
  paths.whole_files.insert(stem + "/client.py");
  paths.whole_files.insert(stem + "/__init__.py");
}

EmptyNamespacePaths compute_empty_namespace_paths(const DepartureFacts& facts) {
  EmptyNamespacePaths paths;
  auto listed = list_tree_files(facts.tolvane_root);
  // Without a listing the sets stay empty, and the rule then explains nothing.
  if (!listed.ok()) return paths;
  const std::vector<std::string>& listing = *listed;
  std::set<std::string> stems;
  constexpr std::string_view kSuffix = "/_/client.py";
  for (const std::string& path : listing) {
    if (!path.ends_with(kSuffix)) continue;
    std::string stem = path.substr(0, path.size() - kSuffix.size());
    // The search starts at 4, just past "src/", so only direct children qualify: `src/foo` is
    // taken, `src/foo/bar` is not.
    if (stem.starts_with("src/") && stem.find('/', 4) == std::string::npos) stems.insert(stem);
  }
  for (const std::string& stem : stems) add_stem(facts.reference_root, facts.tolvane_root, listing, stem, paths);
  return paths;
}

// Returned by reference, so the sets must be held by the facts and not by this call; both hooks of
// the rule read them here.
const EmptyNamespacePaths& empty_namespace_paths(const DepartureFacts& facts) {
  return facts.empty_namespace_paths.get([&] { return compute_empty_namespace_paths(facts); });
}

}  // namespace

LocateResult locate_empty_namespace_package(const FileView& view) {
  if (!empty_namespace_paths(view.facts).whole_files.contains(view.path)) return std::monostate{};
  return LineWindow{0, view.reference_lines.size(), 0, view.tolvane_lines.size()};
}

bool accept_empty_namespace_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  const EmptyNamespacePaths& paths = empty_namespace_paths(facts);
  // The flag picks the set of the tree that holds the file, so a path known for one side is not
  // accepted on the other.
  const std::set<std::string>& explained = only_in_tolvane ? paths.tolvane_only : paths.reference_only;
  return explained.contains(std::string(path));
}

const DepartureRule kEmptyNamespacePackageRule{
    .locate = locate_empty_namespace_package,
    .accept_unpaired_file = accept_empty_namespace_file};

}  // namespace tolvane::departures
