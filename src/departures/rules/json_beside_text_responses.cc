// A success response whose return type comes from a JSON media type listed beside a text one: Vorn returns the
// body's text, tolvane parses the JSON as the type both declare.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "ir/api/endpoint.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kParsedTail = "(response=_response, data=_data)";
constexpr std::string_view kTextTail = "(response=_response, data=_response.text)";

const std::set<std::string>& json_beside_text_methods(const DepartureFacts& facts) {
  return facts.json_beside_text_methods.get([&] {
    std::set<std::string> names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      if (endpoint.response_kind.json_beside_text) names.insert(endpoint.method_name);
    }
    return names;
  });
}

// tolvane's raw client lines with the success branch of each named method written as Vorn writes it: the
// `_data = typing.cast(... parse_obj_as(...))` block and its return become one `return ...(data=_response.text)`,
// and the import of parse_obj_as goes when nothing else calls it. None when no such block was found.
std::optional<std::vector<std::string>> successes_as_text(const std::vector<std::string>& lines,
                                                          const std::set<std::string>& methods) {
  std::vector<std::string> out;
  bool in_method = false;
  bool changed = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (const std::optional<std::string_view> name = def_method_name(line)) {
      in_method = methods.contains(std::string(*name));
    }
    if (in_method && trim_text(line) == "_data = typing.cast(") {
      const std::string_view indent = indentation_of(line);
      std::size_t end = i + 1;
      while (end < lines.size() &&
             !(indentation_of(lines[end]) == indent && rest_of(lines[end]).starts_with("return "))) {
        ++end;
      }
      if (end == lines.size()) return std::nullopt;
      const std::string_view returned = rest_of(lines[end]);
      if (!returned.ends_with(kParsedTail)) return std::nullopt;
      out.push_back(std::string(indent) + std::string(returned.substr(0, returned.size() - kParsedTail.size())) +
                    std::string(kTextTail));
      i = end;
      changed = true;
      continue;
    }
    out.push_back(line);
  }
  if (!changed) return std::nullopt;
  bool parses = false;
  for (const std::string& line : out) parses = parses || line.find("parse_obj_as(") != std::string::npos;
  if (!parses) {
    std::erase_if(out, [](const std::string& line) {
      return line.starts_with("from ") && line.ends_with(".core.pydantic_utilities import parse_obj_as");
    });
  }
  return out;
}

}  // namespace

LocateResult locate_json_beside_text_response(const FileView& view) {
  if (view.path != "raw_client.py" && !view.path.ends_with("/raw_client.py")) return std::monostate{};
  const std::set<std::string>& methods = json_beside_text_methods(view.facts);
  if (methods.empty()) return std::monostate{};
  const std::optional<std::vector<std::string>> theirs = successes_as_text(view.tolvane_lines, methods);
  if (!theirs || *theirs != view.reference_lines) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

}  // namespace tolvane::departures
