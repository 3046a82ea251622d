// The reference graphs over the type definitions, their strongly connected components, and reachability memoised
// per component.
#include "ir/api/type_reference_graph.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <variant>

#include "ir/api/type_graph.h"
#include "ir/types/strongly_connected_groups.h"

namespace tolvane::ir {
namespace {

// The accessors return references, so the empty answer needs an object that outlives the call.
const std::vector<NodeId> kNoNodes;

// Follows the union branch of definition_reference_list without the member types; both must test
// the same flag, or the field graph would hold edges that the reference graph lacks.
std::vector<std::string> variant_field_names(const DiscriminatedUnion& union_type) {
  std::vector<std::string> names;
  if (union_type.base_fields_on_cycles) {
    for (const ModelField& field : union_type.base_fields) collect_type_names(field.type_ref, names);
  }
  for (const DiscriminatedVariant& variant : union_type.variants) {
    for (const ModelField& field : variant.fields) collect_type_names(field.type_ref, names);
  }
  return names;
}

}  // namespace

TypeReferenceGraph::TypeReferenceGraph(std::span<const TypeDefinition* const> definitions) {
  for (const TypeDefinition* definition : definitions) {
    // A name seen before gives the same node back, so flags and edges of same-named definitions
    // add up: a name defined as both a model and an alias has both flags.
    const NodeId node = intern(type_name_of(*definition));
    is_key_[node] = true;
    if (std::holds_alternative<Model>(*definition)) is_model_[node] = true;
    if (const auto* alias = std::get_if<Alias>(definition)) {
      is_alias_[node] = true;
      if (is_union_alias(*alias)) is_union_type_[node] = true;
    }
    if (std::holds_alternative<DiscriminatedUnion>(*definition)) is_union_type_[node] = true;
    // An enum stays a key without adding edges, so unless a same-named definition adds some, it
    // forms a component of its own that is not cyclic.
    if (std::holds_alternative<Enum>(*definition)) continue;
    const auto ids_of = [&](const std::vector<std::string>& names) {
      std::vector<NodeId> ids;
      ids.reserve(names.size());
      for (const std::string& name : names) ids.push_back(intern(name));
      return ids;
    };
    // Interning may grow the tables, so each target list is looked up after the names are interned.
    const auto append = [&](std::vector<std::vector<NodeId>>& graph, const std::vector<NodeId>& ids) {
      graph[node].insert(graph[node].end(), ids.begin(), ids.end());
    };
    const std::vector<NodeId> references = ids_of(definition_reference_list(*definition));
    append(references_, references);
    if (const auto* union_type = std::get_if<DiscriminatedUnion>(definition)) {
      append(field_references_, ids_of(variant_field_names(*union_type)));
      append(member_references_, ids_of(union_type->variant_models));
    } else {
      // Every reference of a model or an alias is a field reference and a member reference too: its names are
      // gathered and interned once for the three.
      append(field_references_, references);
      append(member_references_, references);
    }
  }
  // Runs last because it sizes its tables by the number of names and needs every edge in place.
  find_components();
}

std::optional<NodeId> TypeReferenceGraph::find(std::string_view name) const {
  const auto found = ids_.find(std::string(name));
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

NodeId TypeReferenceGraph::intern(const std::string& name) {
  // The new id is the count of names so far, which is the index that the pushes below fill in each
  // table; all of these tables must grow together.
  const auto [found, inserted] = ids_.emplace(name, names_.size());
  if (inserted) {
    names_.push_back(name);
    for (auto* flags : {&is_key_, &is_model_, &is_alias_, &is_union_type_}) flags->push_back(false);
    for (auto* graph : {&references_, &field_references_, &member_references_}) graph->emplace_back();
  }
  return found->second;
}

// Only the keys take part, searched in the order of their names and each one's references from the last, so
// that the numbering of the components and the order of their members depend only on the names. A component's
// successors have smaller numbers (strongly_connected_groups); the memoised facts below rely on that.
void TypeReferenceGraph::find_components() {
  const std::size_t count = names_.size();
  component_.assign(count, kNoComponent);
  cyclic_.assign(count, false);

  std::vector<NodeId> keys;
  for (NodeId node = 0; node < count; ++node) {
    if (is_key_[node]) keys.push_back(node);
  }
  std::sort(keys.begin(), keys.end(), [&](NodeId a, NodeId b) { return names_[a] < names_[b]; });
  // Maps a node id to its index in `keys`, the numbering that `edges` and the groups use; entries
  // of non-keys are never read.
  std::vector<std::size_t> position(count, kNoComponent);
  for (std::size_t at = 0; at < keys.size(); ++at) position[keys[at]] = at;
  std::vector<std::vector<std::size_t>> edges(keys.size());
  for (std::size_t at = 0; at < keys.size(); ++at) {
    const std::vector<NodeId>& references = references_[keys[at]];
    for (auto next = references.rbegin(); next != references.rend(); ++next) {
      if (is_key_[*next]) edges[at].push_back(position[*next]);
    }
  }
  StronglyConnectedGroups groups = strongly_connected_groups(edges);
  members_of_component_.assign(groups.members.size(), {});
  for (std::size_t number = 0; number < groups.members.size(); ++number) {
    for (const std::size_t at : groups.members[number]) {
      // Groups hold indices into `keys`, so they are translated back to node ids here.
      component_[keys[at]] = number;
      members_of_component_[number].push_back(keys[at]);
    }
  }

  const std::size_t components = members_of_component_.size();
  successors_of_component_.assign(components, {});
  component_reaches_cyclic_.assign(components, false);
  component_reaches_cyclic_model_.assign(components, false);
  reached_of_component_.assign(components, std::nullopt);
  // Ascending order matters: a successor's number is smaller, so its reach flags are final when
  // read. With A and B referring to each other, B to C and D to A, C gets 0, A and B share 1 and D
  // gets 2; C reaches nothing cyclic, while D does without being cyclic itself.
  for (std::size_t number = 0; number < components; ++number) {
    const std::vector<NodeId>& members = members_of_component_[number];
    bool has_cycle = members.size() > 1;
    std::vector<std::size_t>& successors = successors_of_component_[number];
    for (const NodeId member : members) {
      for (const NodeId next : references_[member]) {
        // Tested before the component check, which would skip a self-reference; it is the one way
        // a component with a single member becomes cyclic.
        if (next == member) has_cycle = true;
        if (!is_key_[next] || component_[next] == number) continue;
        successors.push_back(component_[next]);
      }
    }
    std::sort(successors.begin(), successors.end());
    successors.erase(std::unique(successors.begin(), successors.end()), successors.end());
    bool reaches = has_cycle;
    bool reaches_model = false;
    for (const NodeId member : members) {
      cyclic_[member] = has_cycle;
      if (has_cycle && is_model_[member]) reaches_model = true;
    }
    for (const std::size_t successor : successors) {
      reaches = reaches || component_reaches_cyclic_[successor];
      reaches_model = reaches_model || component_reaches_cyclic_model_[successor];
    }
    component_reaches_cyclic_[number] = reaches;
    component_reaches_cyclic_model_[number] = reaches_model;
  }
}

const std::vector<NodeId>& TypeReferenceGraph::component_members(NodeId node) const {
  // A name without a definition has no component, and its marker value would index past the table.
  if (component_[node] == kNoComponent) return kNoNodes;
  return members_of_component_[component_[node]];
}

bool TypeReferenceGraph::reaches_cyclic(NodeId node) const {
  return component_[node] != kNoComponent && component_reaches_cyclic_[component_[node]];
}

bool TypeReferenceGraph::reaches_cyclic_model(NodeId node) const {
  return component_[node] != kNoComponent && component_reaches_cyclic_model_[component_[node]];
}

const std::vector<NodeId>& TypeReferenceGraph::reached_cyclic_non_unions(NodeId node) {
  if (!reaches_cyclic(node)) return kNoNodes;
  // Post-order over the component graph with an explicit stack: a component's set is the union of its own
  // qualifying members and its successors' sets.
  std::vector<std::size_t> stack{component_[node]};
  while (!stack.empty()) {
    const std::size_t number = stack.back();
    // A component can be stacked twice, by two others that refer to it, before it is computed; the
    // later copy is dropped here.
    if (reached_of_component_[number]) {
      stack.pop_back();
      continue;
    }
    bool ready = true;
    for (const std::size_t successor : successors_of_component_[number]) {
      // Successors that reach nothing cyclic are never computed, which is why the merge below must
      // skip them before dereferencing.
      if (component_reaches_cyclic_[successor] && !reached_of_component_[successor]) {
        stack.push_back(successor);
        ready = false;
      }
    }
    // The component stays on the stack beneath its successors and is looked at again once they are
    // done.
    if (!ready) continue;
    stack.pop_back();
    std::vector<NodeId> reached;
    for (const NodeId member : members_of_component_[number]) {
      if (cyclic_[member] && !is_union_type_[member]) reached.push_back(member);
    }
    for (const std::size_t successor : successors_of_component_[number]) {
      if (!component_reaches_cyclic_[successor]) continue;
      const std::vector<NodeId>& more = *reached_of_component_[successor];
      reached.insert(reached.end(), more.begin(), more.end());
    }
    // Two successors can reach the same node, so the merged list may hold it twice; sorting puts
    // the copies side by side for unique.
    std::sort(reached.begin(), reached.end());
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    reached_of_component_[number] = std::move(reached);
  }
  return *reached_of_component_[component_[node]];
}

const std::vector<NodeId>& TypeReferenceGraph::member_closure(NodeId start) {
  if (!cyclic_[start]) return kNoNodes;
  const auto cached = member_closures_.find(start);
  if (cached != member_closures_.end()) return cached->second;
  std::vector<NodeId> closure;
  std::unordered_set<NodeId> visited;
  std::vector<NodeId> stack{start};
  while (!stack.empty()) {
    const NodeId node = stack.back();
    stack.pop_back();
    // Nodes are marked when popped, not when pushed, so one with several referrers can be stacked
    // more than once; this drops the repeats and ends the walk on cycles.
    if (!visited.insert(node).second) continue;
    closure.push_back(node);
    // For a union with member A and a variant field of type C, the walk goes on to A if it shares
    // the component, but enters C only if some member edge leads there.
    for (const NodeId next : member_references_[node]) {
      if (same_component(next, node)) stack.push_back(next);
    }
  }
  // References to the values of an unordered_map survive rehashing, so earlier results stay valid
  // as more starts are cached.
  return member_closures_.emplace(start, std::move(closure)).first->second;
}

}  // namespace tolvane::ir
