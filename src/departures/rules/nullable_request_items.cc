// The rule of a request body that is an array whose items admit null: tolvane's annotation takes None for an item
// (the item wrapped in Optional, or a union's last member), the reference's does not.
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kOptionalOpener = "typing.Optional[";

// The optional part of a list body's item: the item itself, or the last member of an item union.
const ir::OptionalType* optional_body_item(const ir::TypeRef& body_type) {
  const auto* list = body_type.get_if<ir::ListType>();
  if (list == nullptr) return nullptr;
  if (const auto* optional = list->inner->get_if<ir::OptionalType>()) return optional;
  const auto* item_union = list->inner->get_if<ir::UnionType>();
  if (item_union == nullptr || item_union->members.empty()) return nullptr;
  return item_union->members.back().get_if<ir::OptionalType>();
}

const std::set<std::string>& nullable_request_items(const DepartureFacts& facts) {
  return facts.nullable_request_items.get([&] {
    std::set<std::string> names;
    if (!facts.document) return names;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return names;
    for (const ir::Endpoint& endpoint : lowered->endpoints) {
      const auto* body = endpoint.body ? std::get_if<ir::SingleBody>(&*endpoint.body) : nullptr;
      const ir::OptionalType* item = body == nullptr ? nullptr : optional_body_item(body->type_ref);
      if (item == nullptr) continue;
      const auto* named = item->inner->get_if<ir::NamedType>();
      names.insert(named != nullptr ? named->name : std::string());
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

// The position of the bracket that closes the one at `open`, or npos.
std::size_t closing_bracket(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size(); ++at) {
    if (text[at] == '[') ++depth;
    if (text[at] == ']' && --depth == 0) return at;
  }
  return std::string::npos;
}

// The position of the innermost bracket still open at `at`, or npos.
std::size_t innermost_open(std::string_view text, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i-- > 0;) {
    if (text[i] == ']') ++depth;
    if (text[i] == '[' && depth-- == 0) return i;
  }
  return std::string_view::npos;
}

// The dotted name written before the bracket at `open` ("typing.Sequence" for "typing.Sequence[").
std::string_view name_before(std::string_view text, std::size_t open) {
  std::size_t start = open;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) != 0 || text[start - 1] == '_' ||
                       text[start - 1] == '.')) {
    --start;
  }
  return text.substr(start, open - start);
}

bool opens_a_sequence(std::string_view text, std::size_t open) {
  if (open == std::string_view::npos) return false;
  const std::string_view name = name_before(text, open);
  return name.ends_with("Sequence") || name.ends_with("List");
}

// Whether the Optional at `at` (closed at `close`) is a sequence's item, or the last member of an item union.
bool wraps_an_item(std::string_view text, std::size_t at, std::size_t close) {
  const std::size_t open = innermost_open(text, at);
  if (opens_a_sequence(text, open)) return true;
  if (open == std::string_view::npos || !name_before(text, open).ends_with("Union")) return false;
  if (close + 1 >= text.size() || text[close + 1] != ']') return false;
  return opens_a_sequence(text, innermost_open(text, open - name_before(text, open).size()));
}

// Whether the item type written inside the Optional is one the document's bodies make optional: a model by its
// name, any other type when some body's item is no model.
bool known_item(const std::set<std::string>& names, const std::string& inner) {
  const bool model_name = !inner.empty() && std::isupper(static_cast<unsigned char>(inner.front())) != 0 &&
                          inner.find_first_of(".[") == std::string::npos;
  return names.contains(model_name ? inner : std::string());
}

// Takes out of `ours`, where it first differs from `theirs`, each Optional that wraps a request item; true when
// that leaves `theirs`.
bool optional_items_taken_out(std::string ours, const std::string& theirs, const std::set<std::string>& names) {
  bool taken = false;
  while (true) {
    std::size_t differs = 0;
    while (differs < ours.size() && differs < theirs.size() && ours[differs] == theirs[differs]) ++differs;
    if (differs == ours.size() && differs == theirs.size()) return taken;
    // The common start may run into the Optional's own text ("typing." before "typing.List[int]").
    const std::size_t at = ours.rfind(kOptionalOpener, differs);
    if (at == std::string::npos || at + kOptionalOpener.size() <= differs) return false;
    const std::size_t close = closing_bracket(ours, at + kOptionalOpener.size() - 1);
    if (close == std::string::npos || !wraps_an_item(ours, at, close)) return false;
    const std::size_t inner_start = at + kOptionalOpener.size();
    if (!known_item(names, ours.substr(inner_start, close - inner_start))) return false;
    ours.erase(close, 1);
    ours.erase(at, kOptionalOpener.size());
    taken = true;
  }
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
  const std::string ours = compact(slice(view.tolvane_lines, window->tolvane_start, window->tolvane_end));
  if (!optional_items_taken_out(ours, theirs, names)) return std::monostate{};
  return *window;
}

const DepartureRule kNullableRequestItemsAnnotationRule{.locate = locate_nullable_request_items};

}  // namespace tolvane::departures
