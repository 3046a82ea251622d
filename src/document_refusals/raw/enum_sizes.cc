#include "document_refusals/raw/enum_sizes.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::document_refusals {

namespace {

// Members whose values are data, not schemas: an enum there is a value of the document's payloads.
bool holds_data(std::string_view key) {
  return key == "example" || key == "examples" || key == "default" || key == "const" || key == "enum" ||
         key.starts_with("x-");
}

std::string pointer_segment(std::string_view key) {
  std::string out;
  for (const char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

}  // namespace

Refused check_enum_sizes(const json::Value& document) {
  // Depth first in document order, without recursion (a document may nest deeply); each object or array seen
  // keeps how it was reached, so that only the place of a finding is ever spelled out.
  struct Node {
    const json::Value* value;
    std::size_t parent;  // the index of the node that holds it; none for the root
    std::string_view key;
    std::size_t index;  // in an array parent
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<Node> nodes;
  std::vector<std::size_t> pending;
  const auto visit = [&](const json::Value* value, std::size_t parent, std::string_view key, std::size_t index) {
    nodes.push_back({value, parent, key, index});
    pending.push_back(nodes.size() - 1);
  };
  visit(&document, kNone, {}, 0);
  while (!pending.empty()) {
    const std::size_t at = pending.back();
    pending.pop_back();
    const json::Value& value = *nodes[at].value;
    if (value.is_object()) {
      const json::Object& object = value.as_object();
      if (const json::Value* values = object.get(std::string_view("enum"));
          values != nullptr && values->is_array() && values->as_array().size() > kMostEnumValues) {
        std::vector<std::string> segments;
        for (std::size_t node = at; nodes[node].parent != kNone; node = nodes[node].parent) {
          const json::Value& parent = *nodes[nodes[node].parent].value;
          segments.push_back(parent.is_array() ? std::to_string(nodes[node].index) : pointer_segment(nodes[node].key));
        }
        std::string place;
        for (auto it = segments.rbegin(); it != segments.rend(); ++it) place += (place.empty() ? "" : "/") + *it;
        return RefusalFinding("the schema at " + (place.empty() ? std::string("the document's root") : place) +
                              " has " + std::to_string(values->as_array().size()) + " enum values, more than the " +
                              std::to_string(kMostEnumValues) +
                              " that tolvane writes into one module (about 130 bytes of Python each, which ruff "
                              "formats in memory); declare it a string without `enum`, or split the enum");
      }
      const std::size_t first = pending.size();
      for (const auto& [key, child] : object) {
        if (!holds_data(key) && (child.is_object() || child.is_array())) visit(&child, at, key, 0);
      }
      std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    } else if (value.is_array()) {
      const json::Array& items = value.as_array();
      for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].is_object() || items[i].is_array()) visit(&items[i], at, {}, i);
      }
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
