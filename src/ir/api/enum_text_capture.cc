#include "ir/api/enum_text_capture.h"

#include <algorithm>
#include <unordered_set>

#include "ir/types/lax_text_coercion.h"

namespace tolvane::ir {
namespace {

// Arrays and maps nested deeper than this inside a union member are not looked into.
constexpr int kMaxNesting = 16;
// Enum texts are followed into this many nested arrays and maps: deeper ones are not checked for conversion.
constexpr std::size_t kMaxProbeDepth = 2;

bool is_scalar_number_or_bool(PrimitiveKind kind) {
  return kind == PrimitiveKind::Bool || kind == PrimitiveKind::Int || kind == PrimitiveKind::Int64 ||
         kind == PrimitiveKind::Float;
}

bool is_bool_literal(PrimitiveKind kind) {
  return kind == PrimitiveKind::BoolLiteralFalse || kind == PrimitiveKind::BoolLiteralTrue;
}

// Whether a primitive `take`, outside strict mode, takes a value that the primitive `keep` keeps. Numbers and
// bools take each other's values (pydantic 1 reads True as 1 and a float as its whole part, and a str from a
// number); a str, bytes, date or date-time takes texts and numbers alike; only the texts that date and date-time
// keep are out of reach of a number or bool.
bool primitive_takes_kept(PrimitiveKind take, PrimitiveKind keep) {
  if (take == PrimitiveKind::Any || keep == PrimitiveKind::Any) return true;
  const bool keeps_date = keep == PrimitiveKind::Date || keep == PrimitiveKind::DateTime;
  if (is_scalar_number_or_bool(take)) return !keeps_date;
  if (is_bool_literal(take)) return is_scalar_number_or_bool(keep) || is_bool_literal(keep);
  return true;
}

// Answers a pair once per question: `pending` while it is being answered (met again on a cycle), then the answer.
template <typename Answer>
bool answer_once(std::map<std::pair<const TypeRef*, const TypeRef*>, bool>& memo,
                 std::pair<const TypeRef*, const TypeRef*> key, bool pending, const Answer& answer) {
  if (const auto known = memo.find(key); known != memo.end()) return known->second;
  memo[key] = pending;
  const bool answered = answer();
  memo[key] = answered;
  return answered;
}

// Whether the predicate holds for a choice of the first type with a choice of the second, asked in order.
template <typename Predicate>
bool any_pair(const std::vector<const TypeRef*>& firsts, const std::vector<const TypeRef*>& seconds,
              const Predicate& predicate) {
  for (const TypeRef* first : firsts) {
    for (const TypeRef* second : seconds) {
      if (predicate(*first, *second)) return true;
    }
  }
  return false;
}

}  // namespace

EnumTextCapture::EnumTextCapture(const LoweredApi& api) {
  for (const TypeDefinition& definition : api.type_definitions) {
    definitions_[type_name_of(definition)].definitions.push_back(&definition);
  }
  for (const NamespacedType& type : api.namespaced_types) {
    definitions_[type_name_of(type.definition)].definitions.push_back(&type.definition);
  }
  for (auto& [name, named] : definitions_) {
    for (const TypeDefinition* definition : named.definitions) {
      if (const auto* alias = std::get_if<Alias>(definition)) named.aliases.push_back(alias);
    }
  }
  chain_too_deep_ = deepest_alias_chain() > kDeepestAliasChain;
}

std::size_t EnumTextCapture::deepest_alias_chain() const {
  // The aliases that each alias's choices name directly, through Optional and Union.
  std::unordered_map<std::string_view, std::vector<std::string_view>> next;
  for (const auto& [name, named] : definitions_) {
    if (named.aliases.empty()) continue;
    std::vector<std::string_view>& out = next[name];
    std::vector<const TypeRef*> pending;
    for (const Alias* alias : named.aliases) pending.push_back(&alias->target);
    while (!pending.empty()) {
      const TypeRef* type = pending.back();
      pending.pop_back();
      if (const auto* optional = type->get_if<OptionalType>()) {
        pending.push_back(&*optional->inner);
      } else if (const auto* union_type = type->get_if<UnionType>()) {
        for (const TypeRef& member : union_type->members) pending.push_back(&member);
      } else if (const auto* named_type = type->get_if<NamedType>(); named_type != nullptr) {
        if (!aliases(named_type->name).empty()) out.push_back(named_type->name);
      }
    }
  }
  // The longest path, each alias once; an edge back to an alias still being measured (a cycle) adds nothing.
  // Iterative: a chain may be hundreds of thousands of aliases long.
  std::unordered_map<std::string_view, std::size_t> depth;  // 0 while being measured
  std::size_t deepest = 0;
  for (const auto& [start, ignored] : next) {
    if (depth.contains(start)) continue;
    std::vector<std::pair<std::string_view, std::size_t>> stack{{start, 0}};
    depth[start] = 0;
    while (!stack.empty()) {
      auto& [name, edge] = stack.back();
      const std::vector<std::string_view>& successors = next[name];
      if (edge < successors.size()) {
        const std::string_view successor = successors[edge++];
        if (!depth.contains(successor)) {
          depth[successor] = 0;
          stack.emplace_back(successor, 0);
        }
        continue;
      }
      std::size_t own = 1;
      for (const std::string_view successor : successors) own = std::max(own, depth[successor] + 1);
      depth[name] = own;
      deepest = std::max(deepest, own);
      stack.pop_back();
    }
  }
  return deepest;
}

// The types a value of the type is validated as, one of them: through Optional, Union members and aliases (each
// alias once).
void EnumTextCapture::collect_choices(const TypeRef& type, std::vector<const TypeRef*>& out,
                                      std::unordered_set<std::string_view>& aliases_seen) const {
  if (const auto* optional = type.get_if<OptionalType>()) return collect_choices(*optional->inner, out, aliases_seen);
  if (const auto* union_type = type.get_if<UnionType>()) {
    for (const TypeRef& member : union_type->members) collect_choices(member, out, aliases_seen);
    return;
  }
  if (const auto* named = type.get_if<NamedType>()) {
    const std::vector<const Alias*>& found = aliases(named->name);
    if (!found.empty()) {
      if (!aliases_seen.insert(named->name).second) return;
      for (const Alias* alias : found) collect_choices(alias->target, out, aliases_seen);
      return;
    }
  }
  out.push_back(&type);
}

std::vector<const TypeRef*> EnumTextCapture::choices(const TypeRef& type) const {
  std::vector<const TypeRef*> out;
  std::unordered_set<std::string_view> aliases_seen;
  collect_choices(type, out, aliases_seen);
  return out;
}

const std::vector<const Alias*>& EnumTextCapture::aliases(std::string_view name) const {
  static const std::vector<const Alias*> kNone;
  const auto it = definitions_.find(name);
  return it == definitions_.end() ? kNone : it->second.aliases;
}

// The texts of a str enum or a literal; none for another type.
std::vector<std::string_view> EnumTextCapture::enum_texts(const TypeRef& type) const {
  std::vector<std::string_view> texts;
  if (const auto* literal = type.get_if<LiteralType>()) texts.assign(literal->values.begin(), literal->values.end());
  if (const auto* named = type.get_if<NamedType>()) {
    const auto it = definitions_.find(named->name);
    if (it == definitions_.end()) return texts;
    for (const TypeDefinition* definition : it->second.definitions) {
      if (const auto* enum_type = std::get_if<Enum>(definition)) {
        for (const EnumMember& member : enum_type->members) texts.push_back(member.value);
      }
    }
  }
  return texts;
}

bool EnumTextCapture::is_enum(const TypeRef& type) const {
  if (type.is<LiteralType>()) return true;
  const auto* named = type.get_if<NamedType>();
  if (named == nullptr) return false;
  const auto it = definitions_.find(named->name);
  return it != definitions_.end() &&
         std::all_of(it->second.definitions.begin(), it->second.definitions.end(),
                     [](const TypeDefinition* definition) { return std::holds_alternative<Enum>(*definition); });
}

// A choice that takes objects: a dictionary, or a named type that is no enum (aliases are seen through already).
bool EnumTextCapture::is_object(const TypeRef& type) const {
  return type.is<DictType>() || (type.is<NamedType>() && !is_enum(type));
}

bool EnumTextCapture::holds_only_enum_texts(const TypeRef& type) const {
  if (chain_too_deep_) return false;
  std::map<const TypeRef*, bool> memo;
  return holds_only_enum_texts(type, 0, memo);
}

bool EnumTextCapture::holds_only_enum_texts(const TypeRef& type, int nesting,
                                            std::map<const TypeRef*, bool>& memo) const {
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

bool EnumTextCapture::converts_texts_of(const TypeRef& taker, const TypeRef& holder) const {
  if (chain_too_deep_) return false;
  std::map<TypePair, bool> memo;
  return converts_texts_of(taker, holder, 0, memo);
}

bool EnumTextCapture::converts_texts_of(const TypeRef& taker, const TypeRef& holder, int nesting,
                                        std::map<TypePair, bool>& memo) const {
  if (nesting > kMaxNesting) return false;
  return answer_once(memo, {&taker, &holder}, false, [&] {
    return any_pair(choices(taker), choices(holder), [&](const TypeRef& take, const TypeRef& hold) {
      return choice_converts(take, hold, nesting, memo);
    });
  });
}

bool EnumTextCapture::choice_converts(const TypeRef& take, const TypeRef& hold, int nesting,
                                      std::map<TypePair, bool>& memo) const {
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

bool EnumTextCapture::takes_values_kept_by(const TypeRef& taker, const TypeRef& keeper) const {
  if (chain_too_deep_) return true;
  std::map<TypePair, bool> memo;
  return takes_values_kept_by(taker, keeper, 0, memo);
}

bool EnumTextCapture::takes_values_kept_by(const TypeRef& taker, const TypeRef& keeper, int nesting,
                                           std::map<TypePair, bool>& memo) const {
  // Deep or on a cycle: not known not to.
  if (nesting > kMaxNesting) return true;
  return answer_once(memo, {&taker, &keeper}, true, [&] {
    return any_pair(choices(taker), choices(keeper), [&](const TypeRef& take, const TypeRef& keep) {
      // An enum or literal takes only its own texts, and keeps them.
      return !is_enum(take) && choice_takes_kept(take, keep, nesting, memo);
    });
  });
}

bool EnumTextCapture::choice_takes_kept(const TypeRef& take, const TypeRef& keep, int nesting,
                                        std::map<TypePair, bool>& memo) const {
  if (take.is_primitive(PrimitiveKind::Any) || keep.is_primitive(PrimitiveKind::Any)) return true;
  const auto* take_primitive = take.get_if<PrimitiveType>();
  if (take_primitive != nullptr) {
    if (const auto* keep_primitive = keep.get_if<PrimitiveType>()) {
      return primitive_takes_kept(take_primitive->kind, keep_primitive->kind);
    }
    // An enum or literal keeps its texts: a str takes them as they are, a number or date converts some.
    const std::vector<std::string_view> texts = enum_texts(keep);
    return std::any_of(texts.begin(), texts.end(), [&](std::string_view text) {
      return take_primitive->kind == PrimitiveKind::Str || take_primitive->kind == PrimitiveKind::Bytes ||
             lax_mode_converts_text(take_primitive->kind, text);
    });
  }
  const auto inner_of = [](const TypeRef& type) -> const TypeRef* {
    if (const auto* list = type.get_if<ListType>()) return &*list->inner;
    if (const auto* set = type.get_if<SetType>()) return &*set->inner;
    return nullptr;
  };
  const TypeRef* take_items = inner_of(take);
  const TypeRef* keep_items = inner_of(keep);
  if (take_items != nullptr || keep_items != nullptr) {
    return take_items != nullptr && keep_items != nullptr &&
           takes_values_kept_by(*take_items, *keep_items, nesting + 1, memo);
  }
  return is_object(take) && is_object(keep);
}

std::vector<EnumTextCapture::Probe> EnumTextCapture::probes(const TypeRef& type) const {
  std::vector<Container> path;
  std::vector<Probe> out;
  ProbesSeen seen;
  collect_probes(type, path, out, seen);
  return out;
}

// Each enum or literal text the type holds, with the arrays and maps around it; each type once at each path.
void EnumTextCapture::collect_probes(const TypeRef& type, std::vector<Container>& path, std::vector<Probe>& out,
                                     ProbesSeen& seen) const {
  if (!seen.emplace(&type, path).second) return;
  for (const TypeRef* choice : choices(type)) {
    for (const std::string_view text : enum_texts(*choice)) out.push_back(Probe{text, path});
    if (path.size() >= kMaxProbeDepth) continue;
    const TypeRef* inner = nullptr;
    Container container = Container::List;
    if (const auto* list = choice->get_if<ListType>()) inner = &*list->inner;
    if (const auto* set = choice->get_if<SetType>()) inner = &*set->inner;
    if (const auto* dict = choice->get_if<DictType>()) {
      inner = &*dict->value;
      container = Container::Dict;
    }
    if (inner == nullptr) continue;
    path.push_back(container);
    collect_probes(*inner, path, out, seen);
    path.pop_back();
  }
}

// What the type makes of the probe's text inside its containers from `at` on: its first choice, in order, that
// does not reject the value decides.
EnumTextCapture::Take EnumTextCapture::take(const TypeRef& type, const Probe& probe, std::size_t at,
                                            TakeMemo& memo) const {
  const auto [known, first] = memo.try_emplace({&type, at}, Take::Rejects);
  if (!first) return known->second;
  Take taken = Take::Rejects;
  for (const TypeRef* choice : choices(type)) {
    taken = choice_take(*choice, probe, at, memo);
    if (taken != Take::Rejects) break;
  }
  memo[{&type, at}] = taken;
  return taken;
}

EnumTextCapture::Take EnumTextCapture::choice_take(const TypeRef& choice, const Probe& probe, std::size_t at,
                                                   TakeMemo& memo) const {
  if (choice.is_primitive(PrimitiveKind::Any)) return Take::Keeps;
  if (at == probe.path.size()) {
    if (is_enum(choice)) {
      const std::vector<std::string_view> texts = enum_texts(choice);
      return std::find(texts.begin(), texts.end(), probe.text) != texts.end() ? Take::Keeps : Take::Rejects;
    }
    const auto* primitive = choice.get_if<PrimitiveType>();
    if (primitive == nullptr) return Take::Rejects;
    if (primitive->kind == PrimitiveKind::Str || primitive->kind == PrimitiveKind::Bytes) return Take::Keeps;
    return lax_mode_converts_text(primitive->kind, probe.text) ? Take::Converts : Take::Rejects;
  }
  if (probe.path[at] == Container::List) {
    if (const auto* list = choice.get_if<ListType>()) return take(*list->inner, probe, at + 1, memo);
    if (const auto* set = choice.get_if<SetType>()) return take(*set->inner, probe, at + 1, memo);
    return Take::Rejects;
  }
  if (const auto* dict = choice.get_if<DictType>()) return take(*dict->value, probe, at + 1, memo);
  // A model may take the map as it is: not known to convert it.
  return is_object(choice) ? Take::Keeps : Take::Rejects;
}

std::optional<std::string> EnumTextCapture::converted_enum_text(const std::vector<TypeRef>& members,
                                                                std::size_t index) const {
  if (chain_too_deep_) return std::nullopt;
  const std::vector<Probe> found_probes = probes(members[index]);
  // Asked only when a text stands alone: the choices of every member may be long (a chain of aliases).
  std::optional<bool> str_member;
  const auto has_str_member = [&] {
    if (!str_member) {
      str_member = std::any_of(members.begin(), members.end(), [&](const TypeRef& member) {
        const std::vector<const TypeRef*> found = choices(member);
        return std::any_of(found.begin(), found.end(),
                           [](const TypeRef* choice) { return choice->is_primitive(PrimitiveKind::Str); });
      });
    }
    return *str_member;
  };
  for (const Probe& probe : found_probes) {
    if (probe.path.empty() && has_str_member()) continue;
    TakeMemo memo;
    for (std::size_t i = 0; i < index; ++i) {
      const Take taken = take(members[i], probe, 0, memo);
      if (taken == Take::Converts) return std::string(probe.text);
      if (taken == Take::Keeps) break;
    }
  }
  return std::nullopt;
}

std::optional<std::string> EnumTextCapture::converted_enum_text(const std::vector<TypeRef>& members) const {
  for (std::size_t j = 1; j < members.size(); ++j) {
    if (auto text = converted_enum_text(members, j)) return text;
  }
  return std::nullopt;
}

}  // namespace tolvane::ir
