// A property of a discriminated union's variant, inherited from the union's base, that is an allOf of one
// reference beside a description: Vorn types it by a name of its own whose module it never writes, so the module
// does not import; tolvane types it as the reference, as the base's own model does.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

std::set<std::string> python_files_under(const std::filesystem::path& root) {
  std::set<std::string> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && it->path().extension() == ".py") {
      files.insert(it->path().lexically_relative(root).generic_string());
    }
  }
  return files;
}

}  // namespace

const std::set<std::string>& reference_python_files(const DepartureFacts& facts) {
  return facts.reference_python_files.get([&] { return python_files_under(facts.reference_root); });
}

namespace {

// The modules and names of the reference's sibling imports (`from .module import Name`) whose module the reference
// tree does not hold.
std::set<std::string> unwritten_imports(const FileView& view) {
  std::set<std::string> names;
  const std::set<std::string>& written = reference_python_files(view.facts);
  const std::filesystem::path folder = std::filesystem::path(view.path).parent_path();
  for (const std::string& line : view.reference_lines) {
    if (!line.starts_with("from .") || line.starts_with("from ..")) continue;
    const std::size_t import = line.find(" import ");
    if (import == std::string::npos) continue;
    const std::string module = line.substr(6, import - 6);
    const std::string name = line.substr(import + 8);
    if (!is_identifier(module) || !is_identifier(name)) continue;
    if (written.contains((folder / (module + ".py")).generic_string())) continue;
    names.insert(module);
    names.insert(name);
  }
  return names;
}

// The tokens of the lines without white space, and without the trailing commas that a reflowed annotation gains or
// loses before a closing bracket.
std::vector<std::string_view> code_tokens(const std::vector<std::string>& lines) {
  std::vector<std::string_view> tokens;
  for (const std::string& line : lines) {
    for (std::string_view token : split_identifier_tokens(line)) {
      if (trim_text(token).empty()) continue;
      if ((token == ")" || token == "]") && !tokens.empty() && tokens.back() == ",") tokens.pop_back();
      tokens.push_back(token);
    }
  }
  return tokens;
}

}  // namespace

LocateResult locate_unwritten_variant_property_type(const FileView& view) {
  if (!view.path.ends_with(".py") || view.path.find("/types/") == std::string::npos) return std::monostate{};
  const std::set<std::string> unwritten = unwritten_imports(view);
  if (unwritten.empty()) return std::monostate{};
  const std::vector<std::string_view> their_tokens = code_tokens(view.reference_lines);
  const std::vector<std::string_view> our_tokens = code_tokens(view.tolvane_lines);
  if (their_tokens.size() != our_tokens.size()) return std::monostate{};
  bool differs = false;
  for (std::size_t i = 0; i < their_tokens.size(); ++i) {
    if (their_tokens[i] == our_tokens[i]) continue;
    if (!unwritten.contains(std::string(their_tokens[i])) || !is_identifier(our_tokens[i])) return std::monostate{};
    differs = true;
  }
  if (!differs) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kUnwrittenVariantPropertyTypeRule{.locate = locate_unwritten_variant_property_type};

}  // namespace tolvane::departures
