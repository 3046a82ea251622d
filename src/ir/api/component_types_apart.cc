// The component schemas of a large document lowered on several threads.
#include "ir/api/component_types_apart.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ir/types/earlier_components.h"
#include "ir/types/named_schema.h"
#include "ir/types/reference_reach.h"
#include "naming/words.h"
#include "platform/parallel_for.h"
#include "platform/stack_size.h"

namespace tolvane::ir {

namespace {

// Components taken together by one thread: they share its memos.
constexpr std::size_t kComponentsPerTask = 16;

struct Component {
  const std::string* key;
  const openapi::Schema* schema;
};

// One component lowered on its own: its definitions, the left-out properties it set, what it read of the earlier
// components, and whether it left the state as it found it (nothing in progress).
struct LoweredApart {
  std::vector<TypeDefinition> definitions;
  std::map<std::string, std::string> left_out;
  EarlierReads reads;
  bool settled = false;
};

LoweredApart lower_apart(const LoweringState& whole, std::shared_ptr<MergeMemo> memo, const Component& component,
                         const EarlierDefinitions* earlier) {
  LoweringState state(*whole.component_schemas, std::move(memo));
  state.departures = whole.departures;
  // Never empty, so that no other list of definitions can start where these do.
  state.definitions.reserve(4);
  LoweredApart lowered;
  const LoweringApart apart(state, earlier, whole.omitted_properties, &lowered.reads);
  state.apart = &apart;
  lower_named_schema(state, naming::pascal_case(*component.key), *component.schema);
  lowered.settled = state.names_in_progress.empty() && state.built_model_names.empty() &&
                    state.unions_in_progress.empty() && state.property_depth == 0;
  // A left-out property read from the earlier components and then set again would have been read anew.
  for (const std::string& name : lowered.reads.left_out) {
    if (state.omitted_properties.contains(name)) lowered.settled = false;
  }
  lowered.definitions = std::move(state.definitions);
  lowered.left_out = std::move(state.omitted_properties);
  return lowered;
}

const std::string* find(const std::map<std::string, std::string>& properties, const std::string& name) {
  const auto found = properties.find(name);
  return found != properties.end() ? &found->second : nullptr;
}

// Whether a component lowered while the earlier ones were unknown read what they now hold: none of the names it
// looked for is defined there, and no left-out property it read has changed since.
bool still_holds(const EarlierReads& reads, const EarlierDefinitions& earlier,
                 const std::map<std::string, std::string>& left_out, const std::map<std::string, std::string>& first) {
  for (const auto& [name, models_only] : reads.definitions) {
    if (earlier.last_named(name, models_only)) return false;
  }
  for (const std::string& name : reads.left_out) {
    const std::string* now = find(left_out, name);
    const std::string* then = find(first, name);
    if ((now == nullptr) != (then == nullptr) || (now != nullptr && *now != *then)) return false;
  }
  return true;
}

}  // namespace

bool lower_component_types_apart(LoweringState& state, std::vector<std::optional<std::size_t>>& own,
                                 std::size_t least) {
  const ComponentSchemas& schemas = *state.component_schemas;
  if (schemas.size() < least || !state.definitions.empty()) return false;
  std::vector<Component> components;
  components.reserve(schemas.size());
  for (const auto& [key, schema] : schemas) components.push_back({&key, &schema});

  // One reach of the components for every task: built per task, it would cost the components' size once for each
  // sixteen of them, the square of a long allOf chain's length.
  if (!state.merge_memo->reference_reach || !state.merge_memo->reference_reach->built_for(schemas)) {
    state.merge_memo->reference_reach = std::make_shared<const ReferenceReach>(schemas);
  }
  const std::shared_ptr<const ReferenceReach> reach = state.merge_memo->reference_reach;

  std::vector<LoweredApart> lowered(components.size());
  const std::size_t tasks = (components.size() + kComponentsPerTask - 1) / kComponentsPerTask;
  platform::parallel_for(
      tasks,
      [&](std::size_t task) {
        // A component whose lowering threw stays unsettled and is lowered again below, where what it throws
        // reaches the caller.
        try {
          auto memo = std::make_shared<MergeMemo>();
          memo->reference_reach = reach;
          const std::size_t end = std::min(components.size(), (task + 1) * kComponentsPerTask);
          for (std::size_t i = task * kComponentsPerTask; i < end; ++i) {
            try {
              lowered[i] = lower_apart(state, memo, components[i], nullptr);
            } catch (...) {
              lowered[i].settled = false;
            }
          }
        } catch (...) {
        }
      },
      /*min_per_thread=*/1, /*max_threads=*/0, platform::kDeepStackBytes);

  // In document order: each component's definitions follow the earlier ones', and its left-out properties replace
  // theirs, as in a lowering of one after another.
  const std::map<std::string, std::string> first = state.omitted_properties;
  EarlierDefinitions earlier(state.definitions);
  own.clear();
  for (std::size_t i = 0; i < components.size(); ++i) {
    LoweredApart& component = lowered[i];
    if (!component.settled || !still_holds(component.reads, earlier, state.omitted_properties, first)) {
      component = lower_apart(state, state.merge_memo, components[i], &earlier);
    }
    if (!component.settled) {
      state.definitions.clear();
      state.omitted_properties = first;
      own.clear();
      return false;
    }
    for (TypeDefinition& definition : component.definitions) state.definitions.push_back(std::move(definition));
    earlier.index_appended();
    for (auto& [name, property] : component.left_out) state.omitted_properties.insert_or_assign(name, property);
    const std::string type_name = naming::pascal_case(*components[i].key);
    const bool made = !state.definitions.empty() && type_name_of(state.definitions.back()) == type_name;
    own.push_back(made ? std::optional(state.definitions.size() - 1) : std::nullopt);
  }
  return true;
}

}  // namespace tolvane::ir
