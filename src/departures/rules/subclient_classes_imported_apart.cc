// Sub-client classes that a client module imports under an alias (`AsyncMessagesClient as
// messages_client_AsyncMessagesClient`) where two children export one class name (tags "Messages" and "Async
// Messages"), or a child exports one of the module's own: the reference imports both under the one name, and the
// later import hides the earlier. Each aliased import is written on a line of its own.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

bool is_client_module(std::string_view path) { return path == "client.py" || path.ends_with("/client.py"); }

bool is_word(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The line with each alias `{attr}_client_{Name}` read as `Name`, and then `Name as Name` as `Name`.
std::string without_aliases(std::string_view line) {
  constexpr std::string_view kInfix = "_client_";
  std::string out;
  std::size_t at = 0;
  while (at < line.size()) {
    if (!is_word(line[at])) {
      out += line[at++];
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && is_word(line[end])) ++end;
    std::string_view word = line.substr(at, end - at);
    const std::size_t infix = word.rfind(kInfix);
    if (infix != std::string_view::npos && infix > 0 && infix + kInfix.size() < word.size() &&
        std::isupper(static_cast<unsigned char>(word[infix + kInfix.size()])) != 0) {
      word = word.substr(infix + kInfix.size());
    }
    out += word;
    at = end;
  }
  for (std::size_t as = out.find(" as "); as != std::string::npos; as = out.find(" as ", as + 1)) {
    std::size_t start = as;
    while (start > 0 && is_word(out[start - 1])) --start;
    const std::string name = out.substr(start, as - start);
    if (!name.empty() && std::string_view(out).substr(as + 4).starts_with(name) &&
        (as + 4 + name.size() == out.size() || !is_word(out[as + 4 + name.size()]))) {
      out.erase(as, 4 + name.size());
    }
  }
  return out;
}

// "from .{attr}.client import " and what it imports, or none.
std::optional<std::pair<std::string_view, std::string_view>> client_import(std::string_view line) {
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos) return std::nullopt;
  line.remove_prefix(indent);
  constexpr std::string_view kImport = ".client import ";
  const std::size_t import = line.find(kImport);
  if (!line.starts_with("from .") || import == std::string_view::npos) return std::nullopt;
  return std::make_pair(line.substr(0, import + kImport.size()), line.substr(import + kImport.size()));
}

}  // namespace

bool accept_subclient_class_imported_apart(const FileView& view, std::string_view reference_line,
                                           std::string_view tolvane_line) {
  if (!is_client_module(view.path) || tolvane_line.find("_client_") == std::string_view::npos) return false;
  const std::string tolvane = without_aliases(tolvane_line);
  if (tolvane == reference_line) return true;
  // One of the names of the reference's import line, the others on lines of their own.
  const auto reference_import = client_import(reference_line);
  const auto tolvane_import = client_import(tolvane);
  if (!reference_import || !tolvane_import || reference_import->first != tolvane_import->first) return false;
  const std::string_view names = reference_import->second;
  const std::string_view name = tolvane_import->second;
  for (std::size_t at = names.find(name); at != std::string_view::npos; at = names.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    const bool starts = at == 0 || names.substr(0, at).ends_with(", ");
    if (starts && (end == names.size() || names.substr(end).starts_with(","))) return true;
  }
  return false;
}

// The other names of a split import line: `from .{attr}.client import Name` or `... Name as {attr}_client_Name`.
bool accept_subclient_class_import_line(const FileView& view, std::string_view tolvane_line) {
  if (!is_client_module(view.path)) return false;
  const auto import = client_import(tolvane_line);
  if (!import) return false;
  const std::string_view names = import->second;
  for (const char c : names) {
    if (!is_word(c) && c != ' ') return false;
  }
  const std::size_t as = names.find(" as ");
  if (as == std::string_view::npos) return names.find(' ') == std::string_view::npos;
  return names.substr(as + 4).ends_with("_client_" + std::string(names.substr(0, as)));
}

const DepartureRule kSubclientClassesImportedApartRule{.accept_hunk = accept_subclient_class_imported_apart,
                                                        .accept_line = accept_subclient_class_import_line};

}  // namespace tolvane::departures
