// What pydantic makes of the texts of str enums and literals that union members hold, where members are tried
// leniently in their order: which members hold only such texts, which take another member's texts as values of
// their own kind, and which take values that another member keeps. The SDK validates Python objects, where a str
// enum (and, for pydantic 1, a literal) is never a strict match for a str.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

class EnumTextCapture {
 public:
  // Reads the API's definitions; the API must outlive the capture. Reordering union members changes no answer.
  explicit EnumTextCapture(const LoweredApi& api);

  // Whether every value the type takes from a str is that str (through Optional, Union members, aliases, List
  // items and Dict values).
  bool holds_only_enum_texts(const TypeRef& type) const;
  // Whether a value of `taker`, tried outside strict mode, converts an enum text that `holder` holds.
  bool converts_texts_of(const TypeRef& taker, const TypeRef& holder) const;
  // Whether `taker`, other than through its enums and literals, may take leniently a value that `keeper` keeps
  // as it is: a member that does may not go before the other.
  bool takes_values_kept_by(const TypeRef& taker, const TypeRef& keeper) const;
  // An enum or literal text of the member at `index` that, tried against the members before it in order (as
  // pydantic 1 does), is first taken by one that converts it; none when every such text is kept. A text standing
  // alone is kept by a str member anywhere in the union, which takes it strictly.
  std::optional<std::string> converted_enum_text(const std::vector<TypeRef>& members, std::size_t index) const;
  // The first such text of any member.
  std::optional<std::string> converted_enum_text(const std::vector<TypeRef>& members) const;

 private:
  enum class Container { List, Dict };
  struct Probe {
    std::string_view text;
    std::vector<Container> path;  // outermost first
  };
  enum class Take { Rejects, Keeps, Converts };
  using TypePair = std::pair<const TypeRef*, const TypeRef*>;

  std::vector<const TypeRef*> choices(const TypeRef& type) const;
  void collect_choices(const TypeRef& type, std::vector<const TypeRef*>& out,
                       std::unordered_set<std::string_view>& aliases_seen) const;
  const std::vector<const Alias*>& aliases(std::string_view name) const;
  std::vector<std::string_view> enum_texts(const TypeRef& type) const;
  bool is_enum(const TypeRef& type) const;
  bool is_object(const TypeRef& type) const;
  bool holds_only_enum_texts(const TypeRef& type, int nesting, std::map<const TypeRef*, bool>& memo) const;
  bool converts_texts_of(const TypeRef& taker, const TypeRef& holder, int nesting,
                         std::map<TypePair, bool>& memo) const;
  bool choice_converts(const TypeRef& take, const TypeRef& hold, int nesting, std::map<TypePair, bool>& memo) const;
  bool takes_values_kept_by(const TypeRef& taker, const TypeRef& keeper, int nesting,
                            std::map<TypePair, bool>& memo) const;
  bool choice_takes_kept(const TypeRef& take, const TypeRef& keep, int nesting, std::map<TypePair, bool>& memo) const;
  using ProbesSeen = std::set<std::pair<const TypeRef*, std::vector<Container>>>;
  void collect_probes(const TypeRef& type, std::vector<Container>& path, std::vector<Probe>& out,
                      ProbesSeen& seen) const;
  using TakeMemo = std::map<std::pair<const TypeRef*, std::size_t>, Take>;
  Take take(const TypeRef& type, const Probe& probe, std::size_t at, TakeMemo& memo) const;
  Take choice_take(const TypeRef& choice, const Probe& probe, std::size_t at, TakeMemo& memo) const;
  std::vector<Probe> probes(const TypeRef& type) const;

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Named {
    std::vector<const TypeDefinition*> definitions;
    std::vector<const Alias*> aliases;  // those of the definitions that are aliases
  };
  // The longest chain of aliases that a walk of a union's choices follows, one alias naming the next.
  std::size_t deepest_alias_chain() const;
  // Past a chain this deep every walk is long and every union on the chain walks it again: the answers are then
  // the ones that leave unions as they are. Such a chain of type modules is refused anyway, as Python cannot
  // import it.
  static constexpr std::size_t kDeepestAliasChain = 1000;
  bool chain_too_deep_ = false;

  // Looked up for every alias on every walk of a union's choices: hashed, with the aliases picked out once.
  std::unordered_map<std::string, Named, TextHash, std::equal_to<>> definitions_;
};

}  // namespace tolvane::ir
