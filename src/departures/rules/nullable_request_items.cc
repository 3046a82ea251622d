// The rule of a request body that is an array of inline objects admitting null: tolvane's annotation takes None
// for an item, the reference's does not.
#include <set>
#include <string>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

const std::set<std::string>& nullable_request_items(const DepartureFacts& facts) {
  return facts.nullable_request_items.get([&] {
    std::set<std::string> names;
    if (!facts.document) return names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    const ir::LoweredApi& api = *lowered;
    for (const ir::Endpoint& endpoint : api.endpoints) {
      const auto* body = endpoint.body ? std::get_if<ir::SingleBody>(&*endpoint.body) : nullptr;
      const auto* list = body == nullptr ? nullptr : body->type_ref.get_if<ir::ListType>();
      const auto* item = list == nullptr ? nullptr : list->inner->get_if<ir::OptionalType>();
      const auto* named = item == nullptr ? nullptr : item->inner->get_if<ir::NamedType>();
      if (named != nullptr) names.insert(named->name);
    }
    return names;
  });
}

// The lines without white space, with the trailing commas that a line break adds dropped.
std::string compact(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c != ' ' && c != '\t') text += c;
    }
  }
  for (std::string_view closing : {",)", ",]", ",}"}) {
    std::size_t at = 0;
    while ((at = text.find(closing, at)) != std::string::npos) text.erase(at, 1);
  }
  if (text.ends_with(',')) text.pop_back();
  return text;
}

}  // namespace

LocateResult locate_nullable_request_items(const FileView& view) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const std::set<std::string>& names = nullable_request_items(view.facts);
  if (names.empty()) return std::monostate{};
  const auto slice = [](const std::vector<std::string>& lines, std::size_t start, std::size_t end) {
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(start),
                                    lines.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const std::string theirs = compact(slice(view.reference_lines, window->reference_start, window->reference_end));
  std::string ours = compact(slice(view.tolvane_lines, window->tolvane_start, window->tolvane_end));
  bool replaced = false;
  for (const std::string& name : names) {
    // Only the item of a sequence or list: the element type of the annotation.
    for (const std::string& outer : {std::string("Sequence["), std::string("List[")}) {
      const std::string optional = outer + "typing.Optional[" + name + "]]";
      const std::string plain = outer + name + "]";
      std::size_t at = 0;
      while ((at = ours.find(optional, at)) != std::string::npos) {
        ours.replace(at, optional.size(), plain);
        at += plain.size();
        replaced = true;
      }
    }
  }
  if (!replaced || ours != theirs) return std::monostate{};
  return *window;
}

const DepartureRule kNullableRequestItemsAnnotationRule{.locate = locate_nullable_request_items};

}  // namespace tolvane::departures
