/*
 * Searches the types that the SDK parses, in naming order, and turns the first converted enum text
 * into a refusal that names its place. One finder serves the whole search: it first collects the
 * API's aliases, then walks each type down to its unions and asks the text capture about their
 * members. Its alias answers carry over from one place to the next. It keeps pointers into the
 * API, which must outlive it and stay unchanged.
 */
#include "document_refusals/lowered/converted_enum_texts.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "base/text_display.h"
#include "ir/api/enum_text_capture.h"
#include "ir/api/type_ref_places.h"

namespace tolvane::document_refusals {
namespace {

// Finds the first text converted in a union at any depth of a type, through aliases; answers each alias once (an
// alias met again while it is being answered holds nothing more).
class ConvertedTextFinder {
 public:
  explicit ConvertedTextFinder(const ir::LoweredApi& api) : capture_(api) {
    ir::for_each_type_ref(api, [&](const ir::TypeRef& type, const ir::TypeRefPlace& place) {
      if (place.kind == ir::TypeRefPlaceKind::Alias) aliases_.emplace(std::string(place.type_name), &type);
    });
  }

  std::optional<std::string> find(const ir::TypeRef& type) {
    return std::visit(
        [&](const auto& variant) -> std::optional<std::string> {
          using V = std::decay_t<decltype(variant)>;
          if constexpr (std::is_same_v<V, ir::OptionalType> || std::is_same_v<V, ir::ListType> ||
                        std::is_same_v<V, ir::SetType>) {
            return find(*variant.inner);
          } else if constexpr (std::is_same_v<V, ir::DictType>) {
            // Only the values of a map are searched, not its keys.
            return find(*variant.value);
          } else if constexpr (std::is_same_v<V, ir::UnionType>) {
            // Members are searched before the union itself, so a text found in a nested union is
            // reported ahead of one in the outer union.
            for (const ir::TypeRef& member : variant.members) {
              if (auto text = find(member)) return text;
            }
            return capture_.converted_enum_text(variant.members);
          } else if constexpr (std::is_same_v<V, ir::NamedType>) {
            const auto alias = aliases_.find(variant.name);
            // A name that is not an alias ends the walk here; what lies behind it is not entered
            // from this place.
            if (alias == aliases_.end()) return std::nullopt;
            // The empty answer is stored before the walk goes into the alias. An alias that
            // contains itself, such as a list of itself, finds that entry and stops instead of
            // recursing without end.
            const auto [answer, first] = answers_.try_emplace(variant.name);
            // Map entries stay where they are while the walk adds others.
            if (first) answer->second = find(*alias->second);
            return answer->second;
          } else {
            return std::nullopt;
          }
        },
        type.value());
  }

 private:
  ir::EnumTextCapture capture_;
  std::map<std::string, const ir::TypeRef*> aliases_;
  std::map<std::string, std::optional<std::string>> answers_;
};

}  // namespace

Refused check_converted_enum_texts(const ir::LoweredApi& api) {
  ConvertedTextFinder finder(api);
  for (const auto& [type, place] : ir::parsed_places_in_naming_order(api)) {
    if (const auto text = finder.find(*type)) {
      return RefusalFinding(
          ir::describe_type_ref_place(place) + " is a union in which an earlier member takes the enum value " +
          base::quoted_form(*text) +
          " of a later member as a bool, number or date, and the later member cannot go first (it holds other "
          "values too, or its enum is open to any value), so such payloads would not keep their values; make the "
          "enum a member of the union on its own, or, as array items or map values, a component schema that the "
          "member refers to");
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
