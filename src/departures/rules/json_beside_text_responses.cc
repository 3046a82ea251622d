// A success response whose return type comes from a JSON media type listed beside a text one: Vorn returns the
// body's text, tolvane parses the JSON as the type both declare, and admits an empty body where a bodiless 2xx
// stands beside it.
#include <cstddef>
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

constexpr std::string_view kOptional = "typing.Optional[";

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

bool is_named_method(std::string_view line, const std::set<std::string>& methods) {
  const std::optional<std::string_view> name = def_method_name(line);
  return name && methods.contains(std::string(*name));
}

// One past the last line of the signature that opens at `def_line`: the line at the method's indent that ends it.
std::size_t signature_end(const std::vector<std::string>& lines, std::size_t def_line) {
  if (lines[def_line].ends_with(":")) return def_line + 1;
  for (std::size_t i = def_line + 1; i < lines.size(); ++i) {
    if (indentation_of(lines[i]) == "    " && lines[i].ends_with(":")) return i + 1;
  }
  return lines.size();
}

// The text with the first `typing.Optional[` at or after `from` and its closing bracket taken out; none when there
// is no such wrapper.
std::optional<std::string> first_optional_unwrapped(std::string_view text, std::size_t from) {
  const std::size_t open = text.find(kOptional, from);
  if (open == std::string_view::npos) return std::nullopt;
  int depth = 1;
  for (std::size_t i = open + kOptional.size(); i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && --depth == 0) {
      return std::string(text.substr(0, open)) + std::string(text.substr(open + kOptional.size(), i - open - kOptional.size())) +
             std::string(text.substr(i + 1));
    }
  }
  return std::nullopt;
}

// Each signature of the named methods written as one line without white space or the trailing commas of a
// broken signature, so that the two trees compare whatever line breaks the formatter chose for them. With
// `unwrapped`, a return annotation loses its `typing.Optional[...]`.
std::vector<std::string> signatures_joined(const std::vector<std::string>& lines,
                                                         const std::set<std::string>& methods, bool unwrapped) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_named_method(lines[i], methods)) {
      out.push_back(lines[i]);
      continue;
    }
    const std::size_t end = signature_end(lines, i);
    std::string joined = compact_lines(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                                                lines.begin() + static_cast<std::ptrdiff_t>(end)));
    for (std::string_view closing : {",)", ",]"}) {
      for (std::size_t at = joined.find(closing); at != std::string::npos; at = joined.find(closing, at)) {
        joined.erase(at, 1);
      }
    }
    const std::size_t arrow = joined.rfind(")->");
    if (unwrapped && arrow != std::string::npos) {
      if (std::optional<std::string> bare = first_optional_unwrapped(joined, arrow)) joined = std::move(*bare);
    }
    out.push_back(std::move(joined));
    i = end - 1;
  }
  return out;
}

// tolvane's lines with what an optional result adds to the named methods taken back: the `typing.Optional[...]`
// of the documented return type, and, with `guard_dropped`, the empty-body return before the parsed success. The
// signatures are left for `signatures_joined`.
std::vector<std::string> optional_results_taken_back(const std::vector<std::string>& lines,
                                                                   const std::set<std::string>& methods,
                                                                   bool guard_dropped) {
  std::vector<std::string> out;
  bool marked = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (def_method_name(line)) marked = is_named_method(line, methods);
    if (marked && i >= 2 && trim_text(lines[i - 2]) == "Returns" && trim_text(lines[i - 1]) == "-------") {
      std::optional<std::string> bare = first_optional_unwrapped(line, 0);
      out.push_back(bare ? std::move(*bare) : line);
      continue;
    }
    if (marked && guard_dropped && trim_text(line) == kEmptyBodyGuard && i + 2 < lines.size() &&
        rest_of(lines[i + 1]).ends_with("(response=_response, data=None)") &&
        trim_text(lines[i + 2]) == "_data = typing.cast(") {
      ++i;
      continue;
    }
    out.push_back(line);
  }
  return out;
}

// tolvane's lines with the success branch of each named method written as Vorn writes it: one
// `return ...(data=_response.text)`. The lines unchanged when no such block was found.
std::vector<std::string> successes_as_text(const std::vector<std::string>& lines,
                                           const std::set<std::string>& methods) {
  std::optional<std::vector<std::string>> folded = parsed_successes_folded(
      lines,
      [&](std::string_view line, bool marked) {
        const std::optional<std::string_view> name = def_method_name(line);
        return name ? methods.contains(std::string(*name)) : marked;
      },
      "(response=_response, data=_response.text)");
  return folded ? std::move(*folded) : lines;
}

// Whether tolvane's lines are the reference's once the named methods are written as Vorn writes them: the body's
// text returned, and, where tolvane admits an empty body that Vorn's type does not, the type without
// `typing.Optional` and, unless Vorn checks for an empty body too, without that check.
bool written_as_reference(const std::vector<std::string>& reference_lines, const std::vector<std::string>& tolvane_lines,
                          const std::set<std::string>& methods) {
  if (successes_as_text(tolvane_lines, methods) == reference_lines) return true;
  const std::vector<std::string> theirs = signatures_joined(reference_lines, methods, false);
  for (bool guard_dropped : {true, false}) {
    const std::vector<std::string> taken_back = optional_results_taken_back(tolvane_lines, methods, guard_dropped);
    if (signatures_joined(successes_as_text(taken_back, methods), methods, true) == theirs) return true;
  }
  return false;
}

}  // namespace

LocateResult locate_json_beside_text_response(const FileView& view) {
  const bool client_module = view.path == "client.py" || view.path == "raw_client.py" ||
                             view.path.ends_with("/client.py") || view.path.ends_with("/raw_client.py");
  if (!client_module) {
    return std::monostate{};
  }
  const std::set<std::string>& methods = json_beside_text_methods(view.facts);
  if (methods.empty() || !written_as_reference(view.reference_lines, view.tolvane_lines, methods)) {
    return std::monostate{};
  }
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kJsonBesideTextResponseRule{.locate = locate_json_beside_text_response};

}  // namespace tolvane::departures
