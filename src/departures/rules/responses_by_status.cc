// Responses read by their status as the document declares them: another 2xx status with a body of its own type is
// read as that type and the method returns the union; an error body declared as text is kept as the body's text,
// and one that may be null is typed optional. Vorn reads every 2xx as the first success type, parses every error
// body as JSON and types a nullable one as its bare component.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/endpoint.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kUnion = "typing.Union[";
constexpr std::string_view kOptional = "typing.Optional[";

// What tolvane's lowering of the document reads otherwise than Vorn.
struct ReadByStatus {
  std::set<std::string> widened_methods;  // methods that return the union of their success types
  std::set<std::string> optional_methods;  // methods whose data is optional only since another status may be null
  std::set<std::string> optional_bodies;  // NAME of error bodies typed typing.Optional[NAME]
  bool text_bodies = false;               // some error body is kept as text
  std::set<std::string> body_types;       // the named types other statuses' bodies are read as
  bool any() const { return !widened_methods.empty() || !optional_methods.empty() || !optional_bodies.empty() || text_bodies; }
};

void collect_named_types(const ir::TypeRef& type, std::set<std::string>& names) {
  std::visit(
      [&](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, ir::NamedType>) {
          names.insert(held.name);
        } else if constexpr (std::is_same_v<T, ir::OptionalType> || std::is_same_v<T, ir::ListType> ||
                             std::is_same_v<T, ir::SetType>) {
          collect_named_types(*held.inner, names);
        } else if constexpr (std::is_same_v<T, ir::DictType>) {
          collect_named_types(*held.value, names);
        } else if constexpr (std::is_same_v<T, ir::UnionType>) {
          for (const ir::TypeRef& member : held.members) collect_named_types(member, names);
        }
      },
      type.value());
}

ReadByStatus read_by_status(const DepartureFacts& facts) {
  ReadByStatus found;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return found;
  for (const ir::Endpoint& endpoint : lowered->endpoints) {
    if (!endpoint.other_success_bodies.empty() && endpoint.first_success_type && endpoint.response_type) {
      const ir::TypeRef& first = *endpoint.first_success_type;
      const ir::TypeRef& returned = *endpoint.response_type;
      // Made optional alone: the first success type with null admitted (a union's last member optional).
      if (!first.is<ir::OptionalType>() && returned == ir::make_optional(first)) {
        found.optional_methods.insert(endpoint.method_name);
      } else if (!(returned == first)) {
        found.widened_methods.insert(endpoint.method_name);
      }
    }
    for (const ir::StatusBody& other : endpoint.other_success_bodies) collect_named_types(other.type, found.body_types);
    for (const ir::ErrorClass& error : endpoint.errors) {
      found.text_bodies = found.text_bodies || error.body_read_as_text || error.other_media_as_text || error.no_json_as_text;
      if (const auto* optional = error.body_type.get_if<ir::OptionalType>()) {
        if (const auto* named = optional->inner->get_if<ir::NamedType>()) found.optional_bodies.insert(named->name);
      }
    }
  }
  return found;
}

bool is_client_module(std::string_view path) {
  return path == "client.py" || path == "raw_client.py" || path.ends_with("/client.py") ||
         path.ends_with("/raw_client.py");
}

bool is_error_module(std::string_view path) {
  return path.ends_with("_error.py") && (path.starts_with("errors/") || path.find("/errors/") != std::string::npos);
}

std::size_t indentation(std::string_view line) { return line.size() - trim_text(line).size(); }

// Whether lines[i] opens the block that reads an error's JSON apart, raising the error with its text when it is
// no JSON: `try:`, the read into `_response_json`, and its `except ...JSONDecodeError:`.
bool opens_error_json_read(const std::vector<std::string>& lines, std::size_t i) {
  return i + 2 < lines.size() && trim_text(lines[i]) == "try:" &&
         trim_text(lines[i + 1]) == "_response_json = _response.json()" &&
         trim_text(lines[i + 2]).starts_with("except ") && trim_text(lines[i + 2]).ends_with("JSONDecodeError:");
}

// The lines without the branches that read another 2xx status as its own type (`if _response.status_code == 2..:`
// followed by a parse, through the return of its data), nor those that raise an error of XML, text or HTML, or an
// error that is no JSON, with its text (the answer's media type read, then an `if` that raises; the JSON read
// apart, whose `except` raises), before the error of JSON.
std::vector<std::string> without_status_branches(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view trimmed = trim_text(lines[i]);
    if (trimmed.starts_with("_media_type = _response.headers.get(\"content-type\"") && i + 1 < lines.size() &&
        trim_text(lines[i + 1]).starts_with("if _media_type and _media_type != \"application/json\"")) {
      std::size_t end = i + 2;
      while (end < lines.size() && indentation(lines[end]) > indentation(lines[i])) ++end;
      i = end - 1;
      continue;
    }
    if (opens_error_json_read(lines, i)) {
      std::size_t end = i + 3;
      while (end < lines.size() && indentation(lines[end]) > indentation(lines[i + 2])) ++end;
      i = end - 1;
      continue;
    }
    if (trimmed.starts_with("if _response.status_code == 2") && trimmed.ends_with(":") && i + 1 < lines.size() &&
        trim_text(lines[i + 1]).starts_with("_data_") && trim_text(lines[i + 1]).ends_with(" = typing.cast(")) {
      std::size_t end = i + 1;
      while (end < lines.size() && !trim_text(lines[end]).starts_with("return ")) ++end;
      if (end < lines.size()) {
        i = end;
        continue;
      }
    }
    out.push_back(lines[i]);
  }
  return out;
}

// One past the bracket that closes the one opened just before `from`; npos when it does not close.
std::size_t past_closing(std::string_view text, std::size_t from) {
  int depth = 1;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// The first `typing.Union[...]` at or after `from` written as its first member; false when there is none.
bool union_as_first_member(std::string& text, std::size_t from) {
  const std::size_t open = text.find(kUnion, from);
  if (open == std::string::npos) return false;
  const std::size_t inner = open + kUnion.size();
  const std::size_t end = past_closing(text, inner);
  if (end == std::string::npos) return false;
  int depth = 0;
  std::size_t first_end = end - 1;
  for (std::size_t i = inner; i < end - 1; ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']') --depth;
    if (text[i] == ',' && depth == 0) {
      first_end = i;
      break;
    }
  }
  text.replace(open, end - open, std::string(trim_text(std::string_view(text).substr(inner, first_end - inner))));
  return true;
}

// The first `typing.Optional[...]` at or after `from` written as its inner type; false when there is none.
bool optional_as_inner(std::string& text, std::size_t from) {
  const std::size_t open = text.find(kOptional, from);
  if (open == std::string::npos) return false;
  const std::size_t inner = open + kOptional.size();
  const std::size_t end = past_closing(text, inner);
  if (end == std::string::npos) return false;
  text.replace(open, end - open, text.substr(inner, end - 1 - inner));
  return true;
}

// The return annotation and the documented return type of each widened method written as its first success type:
// the union as its first member, and the optional made so by another status as its inner type.
void returns_as_first_type(std::string& compact, const ReadByStatus& found) {
  std::set<std::string> methods = found.widened_methods;
  methods.insert(found.optional_methods.begin(), found.optional_methods.end());
  for (const std::string& method : methods) {
    const bool widened = found.widened_methods.contains(method);
    const bool optional = found.optional_methods.contains(method);
    const auto rewrite = [&](std::size_t from) {
      if (widened && !union_as_first_member(compact, from)) return false;
      return !optional || optional_as_inner(compact, from);
    };
    const std::string def = "def" + method + "(";
    for (std::size_t at = compact.find(def); at != std::string::npos; at = compact.find(def, at + def.size())) {
      const std::size_t arrow = compact.find(")->", at);
      if (arrow == std::string::npos || !rewrite(arrow)) continue;
      const std::size_t returns = compact.find("Returns", arrow);
      if (returns != std::string::npos) rewrite(returns);
    }
  }
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The members of the union whose opening bracket ends just before `from`, up to `end` (its closing bracket).
std::vector<std::string> top_level_members(std::string_view text, std::size_t from, std::size_t end) {
  std::vector<std::string> members;
  int depth = 0;
  std::size_t start = from;
  for (std::size_t i = from; i < end; ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']') --depth;
    if (text[i] == ',' && depth == 0) {
      members.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  members.emplace_back(text.substr(start, end - start));
  return members;
}

std::string union_text(const std::vector<std::string>& members) {
  if (members.size() == 1) return members.front();
  std::string text(kUnion);
  for (std::size_t i = 0; i < members.size(); ++i) text += (i == 0 ? "" : ",") + members[i];
  return text + "]";
}

// The error classes' bodies as the document declares them: `str` taken beside the declared type (as the last member
// of a union, made optional as the last one when the body may be null) left out again.
void error_bodies_without_text(std::string& compact) {
  const std::string head = "def__init__(self,body:" + std::string(kUnion);
  for (std::size_t at = compact.find(head); at != std::string::npos; at = compact.find(head, at + 1)) {
    const std::size_t inner = at + head.size();
    const std::size_t end = past_closing(compact, inner);
    if (end == std::string::npos) continue;
    std::vector<std::string> members = top_level_members(compact, inner, end - 1);
    if (members.size() < 2) continue;
    const std::string last = members.back();
    if (last != "str" && last != std::string(kOptional) + "str]") continue;
    members.pop_back();
    if (last != "str") members.back() = std::string(kOptional) + members.back() + "]";
    const std::size_t start = at + head.size() - kUnion.size();
    compact.replace(start, end - start, union_text(members));
  }
}

// A compact text in which both trees read alike: no trailing commas before a closing bracket, error bodies of
// text and of optional types written as Vorn writes them.
std::string common_form(std::string compact, const ReadByStatus& found) {
  // The error's JSON read apart is parsed from its variable.
  replace_all(compact, "object_=_response_json", "object_=_response.json()");
  for (std::string_view type : {"str", "typing.Any"}) {
    replace_all(compact,
                "body=typing.cast(" + std::string(type) + ",parse_obj_as(type_=" + std::string(type) +
                    ",object_=_response.json(),),),",
                "body=_response.text,");
  }
  error_bodies_without_text(compact);
  for (const std::string& name : found.optional_bodies) {
    const std::string optional = std::string(kOptional) + name + "]";
    replace_all(compact, "body=typing.cast(" + optional + ",parse_obj_as(type_=" + optional + ",",
                "body=typing.cast(" + name + ",parse_obj_as(type_=" + name + ",");
    replace_all(compact, "body:" + optional + ",", "body:" + name + ",");
  }
  replace_all(compact, ",)", ")");
  replace_all(compact, ",]", "]");
  return compact;
}

// The lines without the imports that the reference does not have: the types only the other statuses read.
std::vector<std::string> without_added_imports(const std::vector<std::string>& lines,
                                               const std::vector<std::string>& reference_lines) {
  const std::set<std::string> theirs(reference_lines.begin(), reference_lines.end());
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.starts_with("from ") && line.find(" import ") != std::string::npos && !theirs.contains(line)) continue;
    out.push_back(line);
  }
  return out;
}

bool written_as_reference(const FileView& view, const ReadByStatus& found) {
  const std::vector<std::string> kept = without_added_imports(view.tolvane_lines, view.reference_lines);
  // Imports alone that differ are another departure's.
  if (compact_lines(kept) == compact_lines(view.reference_lines)) return false;
  std::string ours = compact_lines(without_status_branches(kept));
  returns_as_first_type(ours, found);
  return common_form(std::move(ours), found) == common_form(compact_lines(view.reference_lines), found);
}

}  // namespace

LocateResult locate_responses_read_by_status(const FileView& view) {
  if (!is_client_module(view.path) && !is_error_module(view.path)) return std::monostate{};
  const ReadByStatus found = read_by_status(view.facts);
  if (!found.any() || !written_as_reference(view, found)) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

namespace {

// A type another status's body is read as, defined for that body (an inline object, a composition): its module, and
// those of the types inline in it, are named after it.
bool is_body_type_module(std::string_view path, const ReadByStatus& found) {
  const std::size_t slash = path.rfind('/');
  const std::string_view file = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  if (!file.ends_with(".py") || path.find("types/") == std::string_view::npos) return false;
  for (const std::string& name : found.body_types) {
    if (file.starts_with(naming::snake_name(name))) return true;
  }
  return false;
}

bool accept_body_type_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  return only_in_tolvane && is_body_type_module(path, read_by_status(facts));
}

// A line of a package's `__init__.py` that exports such a type.
bool accept_body_type_export(const FileView& view, std::string_view tolvane_line) {
  if (!view.path.ends_with("__init__.py")) return false;
  const ReadByStatus found = read_by_status(view.facts);
  for (std::string_view token : split_identifier_tokens(tolvane_line)) {
    for (const std::string& name : found.body_types) {
      if (token.starts_with(name) || token.starts_with(naming::snake_name(name))) return true;
    }
  }
  return false;
}

}  // namespace

const DepartureRule kResponsesReadByStatusRule{.locate = locate_responses_read_by_status,
                                               .accept_line = accept_body_type_export,
                                               .accept_unpaired_file = accept_body_type_module};

}  // namespace tolvane::departures
