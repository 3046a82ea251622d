// A component schema lowered apart from the components before it, on a thread of its own: its state holds only what
// its own lowering makes, and what it would have read of theirs (the last definition of a name, the property a type
// leaves out) is asked of the state's `apart`, and noted, so that each answer can be checked once they are all
// lowered.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ir/types/type_definition.h"

namespace tolvane::ir {

struct LoweringState;

// The definitions that the earlier components made, in order, with the last of each name (and of each model's name)
// indexed.
class EarlierDefinitions {
 public:
  explicit EarlierDefinitions(const std::vector<TypeDefinition>& definitions) : definitions_(&definitions) {}

  // Indexes the definitions appended since the last call.
  void index_appended();
  // The place of the last definition of the name, of a model only when asked; none when no earlier one has it.
  std::optional<std::size_t> last_named(std::string_view name, bool models_only) const;
  const TypeDefinition& at(std::size_t place) const { return (*definitions_)[place]; }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Places = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

  const std::vector<TypeDefinition>* definitions_;
  std::size_t indexed_ = 0;
  Places last_;
  Places last_model_;
};

// What one component's lowering asked of the earlier components while they were unknown.
struct EarlierReads {
  // The names (of a model only, where the second is true) whose last definition it looked for and did not make.
  std::vector<std::pair<std::string, bool>> definitions;
  // The type names whose left-out property it read without having set it.
  std::vector<std::string> left_out;
};

// The definitions a search by name reads: a list, and after it, where the list is the definitions of a state that
// lowers one component apart, the definitions of the components before it.
struct SearchedDefinitions {
  SearchedDefinitions() = default;
  SearchedDefinitions(std::span<const TypeDefinition> definitions) : list(definitions) {}
  SearchedDefinitions(const std::vector<TypeDefinition>& definitions) : list(definitions) {}
  SearchedDefinitions(const LoweringState& lowering);

  std::span<const TypeDefinition> list;
  // The state whose definitions the list is, where it was made from one.
  const LoweringState* owner = nullptr;
};

// What a state that lowers one component apart asks of the earlier components when it lacks it: `earlier` holds
// their definitions (none while they are unknown) and `left_out` the properties their types leave out. `reads`, where
// given, notes each question. It answers for `state` alone (set as its `apart`), never for a state made inside it.
class LoweringApart {
 public:
  LoweringApart(const LoweringState& state, const EarlierDefinitions* earlier,
                const std::map<std::string, std::string>& left_out, EarlierReads* reads)
      : state_(&state), earlier_(earlier), left_out_(&left_out), reads_(reads) {}
  LoweringApart(const LoweringApart&) = delete;
  LoweringApart& operator=(const LoweringApart&) = delete;

 private:
  friend const TypeDefinition* earlier_definition_named(const SearchedDefinitions&, std::string_view, bool);
  friend const std::string* left_out_property(const LoweringState&, const std::string&);

  const LoweringState* state_;
  const EarlierDefinitions* earlier_;
  const std::map<std::string, std::string>* left_out_;
  EarlierReads* reads_;
};

// Where `searched` is the definitions of a state lowering a component apart, the last definition of the name (of a
// model only when asked) that the earlier components made; none otherwise. A search of the list that found nothing
// asks this after it.
const TypeDefinition* earlier_definition_named(const SearchedDefinitions& searched, std::string_view name,
                                               bool models_only);

// The property that the model of the type leaves out, none when it keeps every one.
const std::string* left_out_property(const LoweringState& state, const std::string& type_name);

}  // namespace tolvane::ir
