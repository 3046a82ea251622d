// A component schema lowered apart from the components before it, on a thread of its own: its state holds only what
// its own lowering makes, and what it would have read of theirs (the last definition of a name, the property a type
// leaves out) is asked here, and noted, so that each answer can be checked once they are all lowered.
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

// While it lives, the thread lowers one component into `state`, and what the state lacks is asked of the earlier
// components: `earlier` holds their definitions (none while they are unknown) and `left_out` the properties their
// types leave out. `reads`, where given, notes each question.
class LoweringApart {
 public:
  LoweringApart(const LoweringState& state, const EarlierDefinitions* earlier,
                const std::map<std::string, std::string>& left_out, EarlierReads* reads);
  ~LoweringApart();
  LoweringApart(const LoweringApart&) = delete;
  LoweringApart& operator=(const LoweringApart&) = delete;

 private:
  friend const TypeDefinition* earlier_definition_named(std::span<const TypeDefinition>, std::string_view, bool);
  friend const std::string* left_out_property(const LoweringState&, const std::string&);

  const LoweringState* state_;
  const EarlierDefinitions* earlier_;
  const std::map<std::string, std::string>* left_out_;
  EarlierReads* reads_;
  LoweringApart* previous_;
};

// Where `searched` holds the definitions of a component lowered apart, the last definition of the name (of a model
// only when asked) that the earlier components made; none otherwise. A search of the definitions that found nothing
// asks this after them.
const TypeDefinition* earlier_definition_named(std::span<const TypeDefinition> searched, std::string_view name,
                                               bool models_only);

// The property that the model of the type leaves out, none when it keeps every one.
const std::string* left_out_property(const LoweringState& state, const std::string& type_name);

}  // namespace tolvane::ir
