// A success response offered only as a JSON-lines media type (application/x-ndjson, ...), without a streaming
// extension: Vorn reads the body as one JSON value, tolvane streams its items. The methods of such operations
// differ whole, in the client modules, README.md and reference.md, with the imports and the README's streaming
// section the streams bring; everything else stays as it was.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/endpoint.h"

namespace tolvane::departures {

namespace {

const std::set<std::string>& json_lines_media_methods(const DepartureFacts& facts) {
  return facts.json_lines_media_methods.get([&] {
    std::set<std::string> names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      if (endpoint.response_kind.json_lines_media) names.insert(endpoint.method_name);
    }
    return names;
  });
}

bool is_method_line(std::string_view line, const std::set<std::string>& methods) {
  const std::optional<std::string_view> name = def_method_name(line);
  return name && methods.contains(std::string(*name));
}

// The lines of a client module without its imports, its blank lines and the named methods whole (decorators,
// signature and body).
std::vector<std::string> python_without_methods(const std::vector<std::string>& lines,
                                                const std::set<std::string>& methods) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (trim_text(line).empty() || line.starts_with("import ") || line.starts_with("from ")) continue;
    if (!is_method_line(line, methods)) {
      out.push_back(lines[i]);
      continue;
    }
    while (!out.empty() && indentation_of(out.back()) == "    " && rest_of(out.back()).starts_with("@")) out.pop_back();
    std::size_t end = i + 1;
    if (!line.ends_with(":")) {  // a signature over several lines closes at the method's indent
      while (end < lines.size() && !(indentation_of(lines[end]) == "    " && lines[end].ends_with(":"))) ++end;
      ++end;
    }
    while (end < lines.size() &&
           (trim_text(lines[end]).empty() || indentation_of(lines[end]).size() > std::string_view("    ").size())) {
      ++end;
    }
    i = end - 1;
  }
  return out;
}

bool names_a_method(std::string_view line, const std::set<std::string>& methods) {
  for (const std::string& method : methods) {
    if (line.find(method + "(") != std::string_view::npos || line.find(method + "</a>(") != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// The lines of README.md or reference.md without those that name the methods, the lines that iterate a stream
// in their examples, and the README's streaming section with its entry in the contents.
std::vector<std::string> docs_without_methods(const std::vector<std::string>& lines,
                                              const std::set<std::string>& methods) {
  std::vector<std::string> out;
  bool in_streaming = false;
  for (const std::string& line : lines) {
    if (line.starts_with("## ")) in_streaming = line == "## Streaming";
    const std::string_view text = trim_text(line);
    if (in_streaming || text.empty() || line == "- [Streaming](#streaming)" || names_a_method(line, methods) ||
        text == "for chunk in response:" || text == "async for chunk in response:" || text == "print(chunk)") {
      continue;
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

LocateResult locate_streamed_methods(const FileView& view, const std::set<std::string>& methods) {
  const bool client_module = view.path == "client.py" || view.path == "raw_client.py" ||
                             view.path.ends_with("/client.py") || view.path.ends_with("/raw_client.py");
  const bool documentation = view.path == "README.md" || view.path == "reference.md";
  if (!client_module && !documentation) return std::monostate{};
  if (methods.empty()) return std::monostate{};
  const auto without = client_module ? python_without_methods : docs_without_methods;
  if (without(view.reference_lines, methods) != without(view.tolvane_lines, methods)) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

LocateResult locate_json_lines_media_stream(const FileView& view) {
  return locate_streamed_methods(view, json_lines_media_methods(view.facts));
}

const DepartureRule kJsonLinesMediaTypeStreamRule{.locate = locate_json_lines_media_stream};

}  // namespace tolvane::departures
