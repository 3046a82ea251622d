// Bytes that Vorn sends as text or not at all. A binary request body declared under */* or application/*: sent as
// raw bytes with that content type, as an image/* body is, where Vorn sends it as a JSON string and documents it
// with a string example. A multipart string whose contentMediaType names a binary media type: a file part (typed
// as bytes, with that media type), one of application/octet-stream that a contentEncoding makes text: a text field,
// and a body of a binary media type without a schema: sent as raw bytes; only
// those methods change, in the client modules, reference.md and a README whose usage shows one of them, and they
// are recognised against the lowering of the document.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/method_sections.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kBinaryUnion = "typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]";
constexpr std::string_view kStringExample = "request=\"string\",";

bool ends_with_file(std::string_view path, std::string_view file) {
  return path == file || path.ends_with("/" + std::string(file));
}

std::string spaces_of(std::string_view line) { return std::string(line.substr(0, line.find_first_not_of(' '))); }

// The content type that tolvane sends such a body with, on its own line of a headers block.
bool is_wildcard_content_type(std::string_view trimmed) {
  return trimmed == "\"content-type\": \"*/*\"," || trimmed == "\"content-type\": \"application/*\",";
}

// Vorn's client or raw client module as tolvane writes it for wildcard binary bodies: the body sent as content
// with its content type (taken from tolvane's lines, in order), the parameter typed as bytes or a stream of them,
// and the docstring examples that pass the string placeholder dropped. Compared without the layout, which the
// longer annotation reflows. None when nothing changes.
std::optional<std::string> client_as_tolvane_writes(const std::vector<std::string>& lines,
                                                    const std::vector<std::string>& tolvane_lines) {
  std::vector<std::string> content_types;
  for (const std::string& line : tolvane_lines) {
    const std::string_view trimmed = trim_text(line);
    if (is_wildcard_content_type(trimmed)) content_types.emplace_back(trimmed);
  }
  std::vector<std::string> out;
  std::size_t sent = 0;
  bool changed = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string_view trimmed = trim_text(line);
    const std::string indent = spaces_of(line);
    if (trimmed == "json=request,") {
      if (sent == content_types.size()) return std::nullopt;
      out.push_back(indent + "content=request,");
      out.push_back(indent + "headers={");
      out.push_back(indent + "    " + content_types[sent++]);
      out.push_back(indent + "},");
      changed = true;
      continue;
    }
    if (trimmed == "request : bytes") {
      out.push_back(indent + "request : " + std::string(kBinaryUnion));
      continue;
    }
    // A docstring's examples, from the blank line before them to the closing quotes.
    if (trimmed.empty() && i + 2 < lines.size() && trim_text(lines[i + 1]) == "Examples" &&
        trim_text(lines[i + 2]) == "--------") {
      std::size_t end = i + 3;
      bool passes_placeholder = false;
      while (end < lines.size() && trim_text(lines[end]) != "\"\"\"") {
        passes_placeholder = passes_placeholder || trim_text(lines[end]) == kStringExample;
        ++end;
      }
      if (passes_placeholder && end < lines.size()) {
        i = end - 1;
        changed = true;
        continue;
      }
    }
    out.push_back(line);
  }
  if (!changed || sent != content_types.size()) return std::nullopt;
  std::string compact = compact_lines(out);
  const std::string from = "request:bytes";
  std::string to = "request:" + std::string(kBinaryUnion);
  std::erase(to, ' ');
  for (std::size_t at = compact.find(from); at != std::string::npos; at = compact.find(from, at + to.size())) {
    const char next = at + from.size() < compact.size() ? compact[at + from.size()] : '\0';
    if (next != ',' && next != ')') continue;
    compact.replace(at, from.size(), to);
  }
  return compact;
}

// A signature reflowed onto several lines gains a trailing comma.
std::string without_trailing_commas(std::string text) {
  for (std::size_t at = text.find(",)"); at != std::string::npos; at = text.find(",)", at)) text.erase(at, 1);
  return text;
}

// Vorn's reference.md as tolvane writes it: a method whose usage snippet passes the string placeholder as its
// request shows the bare call, and its request parameter is typed as bytes or a stream of them.
std::optional<std::vector<std::string>> reference_as_tolvane_writes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  bool changed = false;
  bool in_changed_method = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("<details>")) in_changed_method = false;
    if (line == "```python") {
      std::size_t end = i + 1;
      while (end < lines.size() && lines[end] != "```") ++end;
      // The snippet ends with the call, its one placeholder argument and a blank line.
      if (end < lines.size() && end >= i + 5 && lines[end - 1].empty() && lines[end - 2] == ")" &&
          lines[end - 3] == "    " + std::string(kStringExample) && lines[end - 4].starts_with("client.") &&
          lines[end - 4].ends_with("(")) {
        out.push_back(line);
        out.push_back(lines[end - 4] + "...)");
        out.push_back(lines[end]);
        i = end;
        in_changed_method = true;
        changed = true;
        continue;
      }
    }
    if (in_changed_method && line == "**request:** `str` ") {
      out.push_back("**request:** `" + std::string(kBinaryUnion) + "` ");
      continue;
    }
    out.push_back(line);
  }
  if (!changed) return std::nullopt;
  return out;
}

bool readme_usage_passes_placeholder(const std::vector<std::string>& lines) {
  bool in_usage = false;
  for (const std::string& line : lines) {
    if (line.starts_with("## ")) in_usage = line == "## Usage";
    if (in_usage && line == "    " + std::string(kStringExample)) return true;
  }
  return false;
}

const BinaryMediaMethods& binary_media_methods_of(const DepartureFacts& facts) {
  return facts.binary_media_methods.get([&] {
    BinaryMediaMethods found;
    const ir::LoweredApi* api = lowered_document(facts);
    if (api == nullptr) return found;
    for (const ir::Endpoint& endpoint : api->endpoints) {
      if (!endpoint.body) continue;
      if (const auto* raw = std::get_if<ir::RawBytesBody>(&*endpoint.body); raw != nullptr && raw->undescribed) {
        found.undescribed_bodies.emplace(endpoint.group_path, endpoint.method_name);
      }
      if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) {
        for (const ir::BodyProperty& property : form->properties) {
          if (property.file_by_media_type || property.text_by_encoding) {
            found.file_parts.emplace(endpoint.group_path, endpoint.method_name);
          }
        }
      }
    }
    return found;
  });
}

// Whether the file differs from the reference's only in the methods of both departures, and not only in those of
// `other`: a module may hold methods of both, and each departure names the files its own methods change.
LocateResult locate_changed_methods(const FileView& view, const MethodSet& own, const MethodSet& other) {
  if (own.empty()) return std::monostate{};
  MethodSet methods = own;
  methods.insert(other.begin(), other.end());
  const std::string_view path = view.path;
  bool explained = false;
  if (is_path(path, "client.py") || is_path(path, "raw_client.py")) {
    const std::string group = group_of(path);
    // A raw body's method is the first of its module to use OMIT, which the module then defines.
    const auto without = [&](const std::vector<std::string>& lines, const MethodSet& left_out) {
      std::set<std::string> names;
      for (const auto& [method_group, method] : left_out) {
        if (method_group == group) names.insert(method);
      }
      std::vector<std::string> kept = client_without(lines, names, {});
      std::erase(kept, std::string("OMIT = typing.cast(typing.Any, ...)"));
      return kept;
    };
    explained = without(view.tolvane_lines, methods) == without(view.reference_lines, methods) &&
                without(view.tolvane_lines, other) != without(view.reference_lines, other);
  } else if (path == "reference.md") {
    explained = reference_without(view.tolvane_lines, methods) == reference_without(view.reference_lines, methods) &&
                reference_without(view.tolvane_lines, other) != reference_without(view.reference_lines, other);
  } else if (path == "README.md") {
    // A README whose usage showed a changed method is written empty when no other method has an example; the other
    // way round where the reference's method took a file, which a usage never shows.
    const auto is_empty = [](const std::vector<std::string>& lines) {
      return std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); });
    };
    explained = (is_empty(view.tolvane_lines) && calls_any_method(view.reference_lines, methods)) ||
                (is_empty(view.reference_lines) && calls_any_method(view.tolvane_lines, methods)) ||
                ((calls_any_method(view.tolvane_lines, methods) || calls_any_method(view.reference_lines, methods)) &&
                 readme_prose(view.tolvane_lines) == readme_prose(view.reference_lines));
  }
  if (!explained) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

}  // namespace

LocateResult locate_wildcard_binary_body(const FileView& view) {
  if (ends_with_file(view.path, "client.py") || ends_with_file(view.path, "raw_client.py")) {
    const std::optional<std::string> theirs = client_as_tolvane_writes(view.reference_lines, view.tolvane_lines);
    if (!theirs || without_trailing_commas(*theirs) != without_trailing_commas(compact_lines(view.tolvane_lines))) {
      return std::monostate{};
    }
  } else if (view.path == "reference.md") {
    const std::optional<std::vector<std::string>> theirs = reference_as_tolvane_writes(view.reference_lines);
    if (!theirs || *theirs != view.tolvane_lines) return std::monostate{};
  } else if (view.path == "README.md") {
    // With no method left to show, the README is written empty, as for an image/* body.
    const bool empty = std::all_of(view.tolvane_lines.begin(), view.tolvane_lines.end(),
                                   [](const std::string& line) { return line.empty(); });
    if (!empty || !readme_usage_passes_placeholder(view.reference_lines)) {
      return std::monostate{};
    }
  } else {
    return std::monostate{};
  }
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

const DepartureRule kWildcardBinaryBodyRule{.locate = locate_wildcard_binary_body};

LocateResult locate_binary_media_type_file_part(const FileView& view) {
  const BinaryMediaMethods& found = binary_media_methods_of(view.facts);
  return locate_changed_methods(view, found.file_parts, found.undescribed_bodies);
}

LocateResult locate_schemaless_binary_body(const FileView& view) {
  const BinaryMediaMethods& found = binary_media_methods_of(view.facts);
  return locate_changed_methods(view, found.undescribed_bodies, found.file_parts);
}

const DepartureRule kBinaryMediaTypeFilePartRule{.locate = locate_binary_media_type_file_part};
const DepartureRule kSchemalessBinaryBodyRule{.locate = locate_schemaless_binary_body};

}  // namespace tolvane::departures
