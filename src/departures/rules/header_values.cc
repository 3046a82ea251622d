// Header values written into the request headers of raw clients.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

// One entry of a `params={` or `headers={` argument: its lines, the formatter's continuation lines with it, and its
// text on one line.
struct DictEntry {
  std::size_t start;
  std::size_t end;
  std::string text;
};

std::size_t indentation(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string_view::npos ? line.size() : at;
}

std::string one_line(const std::vector<std::string>& lines, std::size_t start, std::size_t end) {
  std::string text;
  for (std::size_t i = start; i < end; ++i) {
    if (!text.empty()) text += ' ';
    text += std::string_view(lines[i]).substr(indentation(lines[i]));
  }
  for (const auto& [from, to] : {std::pair{"( ", "("}, std::pair{" )", ")"}, std::pair{",)", ")"}}) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, 2, to);
  }
  return text;
}

std::vector<DictEntry> dict_entries(const std::vector<std::string>& lines) {
  std::vector<DictEntry> entries;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.ends_with(" params={") && !line.ends_with(" headers={")) continue;
    const std::size_t inner = indentation(line) + 4;
    std::size_t j = i + 1;
    while (j < lines.size() && indentation(lines[j]) >= inner && !lines[j].empty()) {
      std::size_t k = j + 1;
      while (k < lines.size() && !lines[k].empty() &&
             (indentation(lines[k]) > inner ||
              (indentation(lines[k]) == inner && (lines[k].substr(inner).starts_with("if ") ||
                                                   lines[k].substr(inner).starts_with("else ") ||
                                                   lines[k].substr(inner).starts_with(")"))))) {
        ++k;
      }
      entries.push_back({j, k, one_line(lines, j, k)});
      j = k;
    }
    i = j;
  }
  return entries;
}

std::string between(std::string_view text, std::string_view open, std::string_view close) {
  const std::size_t start = text.find(open);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(start + open.size(), end - start - open.size()));
}

std::string replaced_once(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string_view::npos) return {};
  std::string out(text);
  out.replace(at, from.size(), to);
  return out;
}

// Whether tolvane's entry writes the reference's value as the style says: a header's `str(<name>)` as booleans,
// date-times or a joined list; a comma-joined query value's join as the runtime's `join_form_items(<name>)`, or its
// `map(str, <name>)` for boolean or date-time items.
bool is_value_text_pair(std::string_view theirs, std::string_view ours) {
  const std::string query_name = between(theirs, ".join(map(str, ", "))");
  if (!query_name.empty() && theirs.find(" if isinstance(" + query_name + ", ") != std::string_view::npos) {
    // The whole join handed to the runtime, which joins the items apart from the commas inside them.
    const std::string join = "\",\".join(map(str, " + query_name + ")) if isinstance(" + query_name +
                             ", (list, tuple, set)) else " + query_name;
    if (replaced_once(theirs, join, "join_form_items(" + query_name + ")") == ours) return true;
    const std::string from = "map(str, " + query_name + ")";
    for (const std::string& to : {"str(item).lower() for item in " + query_name,
                                  "item.isoformat() for item in " + query_name}) {
      if (replaced_once(theirs, from, to) == ours) return true;
    }
    return false;
  }
  const std::string header_name = between(theirs, ": str(", ")");
  if (header_name.empty() || !theirs.ends_with(" if " + header_name + " is not None else None,")) return false;
  const std::string from = "str(" + header_name + ")";
  for (const std::string& to :
       {"str(" + header_name + ").lower()", header_name + ".isoformat()", "\",\".join(map(str, " + header_name + "))",
        "\",\".join(str(item).lower() for item in " + header_name + ")",
        "\",\".join(item.isoformat() for item in " + header_name + ")"}) {
    if (replaced_once(theirs, from, to) == ours) return true;
  }
  return false;
}

}  // namespace

// Every pair of entries of the raw client's `params={` and `headers={` arguments that differs must be the reference's
// str() text against the style's text; the lines between are equal.
LocateResult locate_parameter_value_text(const FileView& view) {
  if (!is_raw_client_module(view.path)) return std::monostate{};
  const std::vector<DictEntry> theirs = dict_entries(view.reference_lines);
  const std::vector<DictEntry> ours = dict_entries(view.tolvane_lines);
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  std::vector<std::size_t> differing;
  for (std::size_t k = 0; k < theirs.size(); ++k) {
    if (theirs[k].text == ours[k].text) continue;
    if (!is_value_text_pair(theirs[k].text, ours[k].text)) return std::monostate{};
    differing.push_back(k);
  }
  if (differing.empty()) return std::monostate{};
  std::vector<std::string> replaced;
  std::size_t at = ours[differing.front()].start;
  for (std::size_t k : differing) {
    replaced.insert(replaced.end(), view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(at),
                    view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours[k].start));
    replaced.insert(replaced.end(), view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs[k].start),
                    view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs[k].end));
    at = ours[k].end;
  }
  const std::size_t reference_start = theirs[differing.front()].start;
  const std::size_t reference_end = theirs[differing.back()].end;
  const std::vector<std::string> expected(view.reference_lines.begin() + static_cast<std::ptrdiff_t>(reference_start),
                                          view.reference_lines.begin() + static_cast<std::ptrdiff_t>(reference_end));
  if (replaced != expected) return std::monostate{};
  return LineWindow{reference_start, reference_end, ours[differing.front()].start, ours[differing.back()].end};
}

// `<indent>headers["<header>"] = str(self._<name>)` of the client wrapper against the style's text of the value.
bool accept_client_header_value_text(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line) {
  if (view.path != "core/client_wrapper.py" && !view.path.ends_with("/core/client_wrapper.py")) return false;
  const std::size_t indent = reference_line.find_first_not_of(' ');
  if (indent == std::string_view::npos || !reference_line.substr(indent).starts_with("headers[")) return false;
  const std::size_t assign = reference_line.find("] = str(self._");
  if (assign == std::string_view::npos || !reference_line.ends_with(")")) return false;
  constexpr std::size_t kOpen = std::string_view("] = str(").size();
  const std::string_view field = reference_line.substr(assign + kOpen, reference_line.size() - assign - kOpen - 1);
  if (field.find_first_of(" ()") != std::string_view::npos) return false;
  const std::string head(reference_line.substr(0, assign + 4));
  const std::string name(field);
  for (const std::string& value : {"str(" + name + ").lower()", "\",\".join(map(str, " + name + "))",
                                   "\",\".join(str(item).lower() for item in " + name + ")"}) {
    if (tolvane_line == head + value) return true;
  }
  return false;
}

// `<indent>"<header>": <name>.value if <name> is not None else None,` (or its first line alone, where the formatter
// wrapped the entry) against the same line with `str(<name>)` in place of `<name>.value`.
bool accept_enum_header_value_text(const FileView& view, std::string_view reference_line,
                                   std::string_view tolvane_line) {
  if (!is_raw_client_module(view.path)) return false;
  const std::size_t indent = reference_line.find_first_not_of(' ');
  if (indent == std::string_view::npos || reference_line[indent] != '"') return false;
  const std::size_t separator = reference_line.find("\": ", indent + 1);
  if (separator == std::string_view::npos) return false;
  const std::size_t name_start = separator + 3;
  constexpr std::string_view kValue = ".value";
  const std::size_t name_end = reference_line.find(kValue, name_start);
  if (name_end == std::string_view::npos || name_end == name_start) return false;
  const std::string_view name = reference_line.substr(name_start, name_end - name_start);
  if (name.find_first_of(" .()\"") != std::string_view::npos) return false;
  const std::string_view rest = reference_line.substr(name_end + kValue.size());
  if (!rest.empty() && rest != " if " + std::string(name) + " is not None else None,") return false;
  std::string expected(reference_line.substr(0, name_start));
  expected.append("str(").append(name).append(")").append(rest);
  return tolvane_line == expected;
}

// `<indent>self._<name> = <name>` of the client wrapper's constructor against
// `<indent>self._<name> = <name> if <name> is not None else "<value>"`: a header with one allowed value kept as it.
bool accept_constant_header_default_sent(const FileView& view, std::string_view reference_line,
                                         std::string_view tolvane_line) {
  if (view.path != "core/client_wrapper.py" && !view.path.ends_with("/core/client_wrapper.py")) return false;
  const std::size_t indent = reference_line.find_first_not_of(' ');
  constexpr std::string_view kSelf = "self._";
  if (indent == std::string_view::npos || !reference_line.substr(indent).starts_with(kSelf)) return false;
  const std::size_t assign = reference_line.find(" = ", indent);
  if (assign == std::string_view::npos) return false;
  const std::string_view name = reference_line.substr(assign + 3);
  if (name.empty() || reference_line.substr(indent + kSelf.size(), assign - indent - kSelf.size()) != name ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
          std::string_view::npos) {
    return false;
  }
  const std::string head = std::string(reference_line) + " if " + std::string(name) + " is not None else \"";
  if (tolvane_line.size() <= head.size() || !tolvane_line.starts_with(head) || !tolvane_line.ends_with('"')) {
    return false;
  }
  // The value is one string literal: no quote inside it that is not escaped.
  const std::string_view value = tolvane_line.substr(head.size(), tolvane_line.size() - head.size() - 1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') ++i;
    else if (value[i] == '"') return false;
  }
  return !value.empty() && value.back() != '\\';
}

const DepartureRule kConstantHeaderDefaultSentRule{.accept_hunk = accept_constant_header_default_sent};
const DepartureRule kEnumHeaderValueTextRule{.accept_hunk = accept_enum_header_value_text};
const DepartureRule kParameterValueTextRule{
    .locate = locate_parameter_value_text,
    .accept_hunk = accept_client_header_value_text};

}  // namespace tolvane::departures
