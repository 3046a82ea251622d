// Enum members of unions put before the members that would take their values leniently.
#include "ir/api/union_member_order.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ir/api/type_ref_places.h"
#include "ir/types/lax_text_coercion.h"

namespace tolvane::ir {
namespace {

// Arrays and maps nested deeper than this inside a union member are not looked into.
constexpr int kMaxNesting = 16;

using TypePair = std::pair<const TypeRef*, const TypeRef*>;

class EnumTextCapture {
 public:
  explicit EnumTextCapture(const LoweredApi& api) {
    for (const TypeDefinition& definition : api.type_definitions) note(definition);
    for (const NamespacedType& type : api.namespaced_types) note(type.definition);
  }

  // Reorders every union inside the type, innermost first.
  void reorder(TypeRef& type) const {
    std::visit(
        [&](auto& variant) {
          using V = std::decay_t<decltype(variant)>;
          if constexpr (std::is_same_v<V, OptionalType> || std::is_same_v<V, ListType> ||
                        std::is_same_v<V, SetType>) {
            reorder(*variant.inner);
          } else if constexpr (std::is_same_v<V, DictType>) {
            reorder(*variant.value);
          } else if constexpr (std::is_same_v<V, UnionType>) {
            for (TypeRef& member : variant.members) reorder(member);
            reorder_members(variant.members);
          }
        },
        type.value());
  }

 private:
  std::map<std::string, std::vector<const TypeDefinition*>, std::less<>> definitions_;

  void note(const TypeDefinition& definition) { definitions_[type_name_of(definition)].push_back(&definition); }

  void reorder_members(std::vector<TypeRef>& members) const {
    for (std::size_t j = 1; j < members.size(); ++j) {
      std::map<const TypeRef*, bool> only_enum_memo;
      if (!holds_only_enum_texts(members[j], 0, only_enum_memo)) continue;
      for (std::size_t i = 0; i < j; ++i) {
        std::map<TypePair, bool> converts_memo;
        if (!converts_texts_of(members[i], members[j], 0, converts_memo)) continue;
        const auto at = [&](std::size_t k) { return members.begin() + static_cast<std::ptrdiff_t>(k); };
        std::rotate(at(i), at(j), at(j + 1));
        break;
      }
    }
  }

  // The types a value of the type is validated as, one of them: through Optional, Union members and aliases
  // (each alias once).
  void collect_choices(const TypeRef& type, std::vector<const TypeRef*>& out,
                       std::vector<std::string_view>& aliases_seen) const {
    if (const auto* optional = type.get_if<OptionalType>()) return collect_choices(*optional->inner, out, aliases_seen);
    if (const auto* union_type = type.get_if<UnionType>()) {
      for (const TypeRef& member : union_type->members) collect_choices(member, out, aliases_seen);
      return;
    }
    if (const auto* named = type.get_if<NamedType>()) {
      const std::vector<const Alias*> found = aliases(named->name);
      if (!found.empty()) {
        if (std::find(aliases_seen.begin(), aliases_seen.end(), named->name) != aliases_seen.end()) return;
        aliases_seen.push_back(named->name);
        for (const Alias* alias : found) collect_choices(alias->target, out, aliases_seen);
        return;
      }
    }
    out.push_back(&type);
  }

  std::vector<const TypeRef*> choices(const TypeRef& type) const {
    std::vector<const TypeRef*> out;
    std::vector<std::string_view> aliases_seen;
    collect_choices(type, out, aliases_seen);
    return out;
  }

  std::vector<const Alias*> aliases(const std::string& name) const {
    std::vector<const Alias*> found;
    const auto it = definitions_.find(name);
    if (it == definitions_.end()) return found;
    for (const TypeDefinition* definition : it->second) {
      if (const auto* alias = std::get_if<Alias>(definition)) found.push_back(alias);
    }
    return found;
  }

  // The texts of a str enum or a literal; none for another type.
  std::vector<std::string_view> enum_texts(const TypeRef& type) const {
    std::vector<std::string_view> texts;
    if (const auto* literal = type.get_if<LiteralType>()) texts.assign(literal->values.begin(), literal->values.end());
    if (const auto* named = type.get_if<NamedType>()) {
      const auto it = definitions_.find(named->name);
      if (it == definitions_.end()) return texts;
      for (const TypeDefinition* definition : it->second) {
        if (const auto* enum_type = std::get_if<Enum>(definition)) {
          for (const EnumMember& member : enum_type->members) texts.push_back(member.value);
        }
      }
    }
    return texts;
  }

  bool is_enum(const TypeRef& type) const {
    if (type.is<LiteralType>()) return true;
    const auto* named = type.get_if<NamedType>();
    if (named == nullptr) return false;
    const auto it = definitions_.find(named->name);
    return it != definitions_.end() &&
           std::all_of(it->second.begin(), it->second.end(),
                       [](const TypeDefinition* definition) { return std::holds_alternative<Enum>(*definition); });
  }

  // Whether every value the type takes from a str is that str: a member that takes nothing else may go first.
  bool holds_only_enum_texts(const TypeRef& type, int nesting, std::map<const TypeRef*, bool>& memo) const {
    if (nesting > kMaxNesting) return false;
    if (const auto known = memo.find(&type); known != memo.end()) return known->second;
    memo[&type] = false;  // on a cycle: not known to hold only texts
    const std::vector<const TypeRef*> found = choices(type);
    const bool only = !found.empty() && std::all_of(found.begin(), found.end(), [&](const TypeRef* choice) {
      if (const auto* list = choice->get_if<ListType>()) return holds_only_enum_texts(*list->inner, nesting + 1, memo);
      if (const auto* dict = choice->get_if<DictType>()) return holds_only_enum_texts(*dict->value, nesting + 1, memo);
      return is_enum(*choice);
    });
    memo[&type] = only;
    return only;
  }

  // Whether a value of `taker`, tried outside strict mode, converts an enum text that `holder` holds.
  bool converts_texts_of(const TypeRef& taker, const TypeRef& holder, int nesting,
                         std::map<TypePair, bool>& memo) const {
    if (nesting > kMaxNesting) return false;
    const TypePair key{&taker, &holder};
    if (const auto known = memo.find(key); known != memo.end()) return known->second;
    memo[key] = false;
    const std::vector<const TypeRef*> holders = choices(holder);
    bool converts = false;
    for (const TypeRef* take : choices(taker)) {
      for (const TypeRef* hold : holders) {
        converts = converts || choice_converts(*take, *hold, nesting, memo);
      }
    }
    memo[key] = converts;
    return converts;
  }

  bool choice_converts(const TypeRef& take, const TypeRef& hold, int nesting, std::map<TypePair, bool>& memo) const {
    if (const auto* primitive = take.get_if<PrimitiveType>()) {
      const std::vector<std::string_view> texts = enum_texts(hold);
      return std::any_of(texts.begin(), texts.end(),
                         [&](std::string_view text) { return lax_mode_converts_text(primitive->kind, text); });
    }
    const auto* take_list = take.get_if<ListType>();
    const auto* hold_list = hold.get_if<ListType>();
    if (take_list != nullptr && hold_list != nullptr) {
      return converts_texts_of(*take_list->inner, *hold_list->inner, nesting + 1, memo);
    }
    const auto* take_dict = take.get_if<DictType>();
    const auto* hold_dict = hold.get_if<DictType>();
    if (take_dict != nullptr && hold_dict != nullptr) {
      return converts_texts_of(*take_dict->value, *hold_dict->value, nesting + 1, memo);
    }
    return false;
  }
};

// The places whose types the SDK parses: the definitions, and the responses, stream items, page items and error
// bodies of the endpoints.
bool is_parsed(TypeRefPlaceKind kind) {
  switch (kind) {
    case TypeRefPlaceKind::Property:
    case TypeRefPlaceKind::Alias:
    case TypeRefPlaceKind::ErrorClassBody:
    case TypeRefPlaceKind::Response:
    case TypeRefPlaceKind::StreamItem:
    case TypeRefPlaceKind::PageItem:
    case TypeRefPlaceKind::ErrorBody:
      return true;
    default:
      return false;
  }
}

}  // namespace

void order_enums_before_lenient_members(LoweredApi& api) {
  // The definitions are read while their unions are reordered: a new order changes no member's set of values,
  // so no answer depends on it.
  const EnumTextCapture capture(api);
  for_each_type_ref(api, [&](TypeRef& type, const TypeRefPlace& place) {
    if (is_parsed(place.kind)) capture.reorder(type);
  });
}

}  // namespace tolvane::ir
