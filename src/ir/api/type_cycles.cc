// Per model and union, what its module must import late and resolve because its references touch a cycle.
#include "ir/api/type_cycles.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "ir/api/type_reference_graph.h"
#include "naming/ordering.h"
#include "platform/parallel_for.h"

namespace tolvane::ir {
namespace {

// Below this many models and unions the analysis runs as one part; above, in this many parts.
constexpr std::size_t kTypesPerPart = 1000;
constexpr std::size_t kParts = 4;

class CycleAnalysis {
 public:
  CycleAnalysis(std::span<const TypeDefinition* const> definitions, TypeReferenceGraph& graph) : graph_(graph) {
    for (const TypeDefinition* definition : definitions) {
      const auto* alias = std::get_if<Alias>(definition);
      if (alias == nullptr) continue;
      alias_names_.insert(alias->type_name);
      if (!is_union_alias(*alias) && graph_.cyclic(*graph_.find(alias->type_name))) {
        cyclic_aliases_.try_emplace(alias->type_name, alias);
      }
    }
  }

  std::optional<CycleInfo> analyze(const TypeDefinition& definition) {
    const std::string& type_name = type_name_of(definition);
    const NodeId self = *graph_.find(type_name);
    const std::vector<NodeId>& references = graph_.references(self);
    if (!touches_cycle(references)) return std::nullopt;

    CycleInfo info;
    if (const auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
      union_cycle_names(*union_type, info);
    } else {
      for (const NodeId node : closure_with_reached_alias_cycles(graph_.field_references(self))) {
        info.cycle_names.insert(graph_.name(node));
      }
      info.cycle_names.erase(type_name);
    }
    if (const auto* model = std::get_if<Model>(&definition)) info.import_order = import_order(*model, self);
    for (const NodeId node : references) {
      if (graph_.cyclic(node) || graph_.reaches_cyclic(node)) info.cycle_reaching_references.insert(graph_.name(node));
    }
    info.fields_touch_cycle = touches_cycle(ids_of(fields_or_references(definition)));
    for (const std::string& name : info.cycle_names) {
      if (cyclic_aliases_.contains(name)) info.alias_values.emplace(name, alias_value(name));
    }
    // Aliases last, each group in natural order.
    std::vector<std::string> aliases;
    for (const std::string& name : info.cycle_names) {
      (alias_names_.contains(name) ? aliases : info.cycle_names_sorted).push_back(name);
    }
    sort_natural(info.cycle_names_sorted);
    sort_natural(aliases);
    info.cycle_names_sorted.insert(info.cycle_names_sorted.end(), aliases.begin(), aliases.end());
    return info;
  }

 private:
  // A name on a cycle, or one that leads to a model on a cycle.
  bool touches_cycle(const std::vector<NodeId>& names) const {
    for (const NodeId node : names) {
      if (graph_.cyclic(node)) return true;
    }
    for (const NodeId node : names) {
      if (graph_.reaches_cyclic_model(node)) return true;
    }
    return false;
  }

  // The union of the member closures of the cyclic start names.
  std::vector<NodeId> closure(const std::vector<NodeId>& starts) {
    std::unordered_set<NodeId> seen;
    std::vector<NodeId> result;
    for (const NodeId start : starts) {
      for (const NodeId node : graph_.member_closure(start)) {
        if (seen.insert(node).second) result.push_back(node);
      }
    }
    return result;
  }

  // As closure, and also the cyclic aliases that a start name off every cycle leads to through aliases alone: such
  // an alias names the cycle's other types in quotes, and with no model between to resolve them, only the
  // update_forward_refs of the model that reaches them gives those names their values.
  std::vector<NodeId> closure_with_reached_alias_cycles(const std::vector<NodeId>& starts) {
    std::vector<NodeId> entries = starts;
    std::unordered_set<NodeId> seen;
    std::vector<NodeId> stack;
    for (const NodeId start : starts) {
      if (!graph_.cyclic(start)) stack.push_back(start);
    }
    while (!stack.empty()) {
      const NodeId node = stack.back();
      stack.pop_back();
      if (!graph_.is_alias(node) || !graph_.reaches_cyclic(node) || !seen.insert(node).second) continue;
      if (graph_.cyclic(node)) {
        entries.push_back(node);
        continue;
      }
      for (const NodeId next : graph_.references(node)) stack.push_back(next);
    }
    return closure(entries);
  }

  bool quoted_by_named_alias(const std::vector<std::string>& names, const std::string& type_name) {
    const std::optional<NodeId> target = graph_.find(type_name);
    if (!target) return false;
    for (const std::string& name : names) {
      const std::optional<NodeId> node = graph_.find(name);
      if (!node || !graph_.is_alias(*node) || !graph_.cyclic(*node)) continue;
      if (std::ranges::find(graph_.references(*node), *target) != graph_.references(*node).end()) return true;
    }
    return false;
  }

  void union_cycle_names(const DiscriminatedUnion& union_type, CycleInfo& info) {
    for (std::size_t i = 0; i < union_type.variants.size(); ++i) {
      const DiscriminatedVariant& variant = union_type.variants[i];
      const std::vector<std::string> names = variant_reference_names(union_type, variant);
      std::optional<std::string> own_name = variant.referenced_type;
      if (!own_name && i < union_type.variant_models.size() && !variant.value_wrapper) {
        own_name = union_type.variant_models[i];
      }
      TypeNameSet variant_names;
      for (const NodeId node : closure_with_reached_alias_cycles(ids_of(names))) variant_names.insert(graph_.name(node));
      // The variant's own type needs no value, unless an alias that its fields name holds it in quotes: an inline
      // copy of a type (a class of another name) reads that name there, and only this update resolves it.
      if (own_name && !quoted_by_named_alias(names, *own_name)) variant_names.erase(*own_name);
      info.variant_cycle_names[variant.class_name] = natural_sorted(variant_names);
      info.cycle_names.insert(variant_names.begin(), variant_names.end());
    }
    for (const std::string& member : union_type.variant_models) {
      if (graph_.cyclic(*graph_.find(member))) info.cycle_names.insert(member);
    }
  }

  std::vector<std::string> import_order(const Model& model, NodeId self) {
    std::vector<std::string> order;
    std::unordered_set<std::string> listed;
    const auto append = [&](const std::string& name) {
      if (listed.insert(name).second) order.push_back(name);
    };
    for (const std::string& base : model.bases) append(base);
    std::vector<std::string> mentioned;
    for (const ModelField& field : model.fields) collect_type_names(field.type_ref, mentioned);
    for (const std::string& reference : mentioned) {
      const NodeId node = *graph_.find(reference);
      if (graph_.cyclic(node)) {
        for (const std::string& partner : natural_names(graph_.component_members(node), self)) append(partner);
      }
      for (const std::string& reached : natural_names(graph_.reached_cyclic_non_unions(node), self)) {
        append(reached);
      }
    }
    for (const std::string& name : mentioned) append(name);
    return order;
  }

  // The alias's target with every cyclic alias in it replaced by its own value. Aliases whose cycles run through
  // aliases only are refused before emission; `expanding` keeps such a cycle from recursing all the same.
  const TypeRef& alias_value(const std::string& name) {
    if (const auto found = alias_values_.find(name); found != alias_values_.end()) return found->second;
    expanding_.insert(name);
    TypeRef value = cyclic_aliases_.at(name)->target;
    replace_cyclic_aliases(value);
    expanding_.erase(name);
    return alias_values_.emplace(name, std::move(value)).first->second;
  }

  void replace_cyclic_aliases(TypeRef& type) {
    if (const auto* named = type.get_if<NamedType>()) {
      if (cyclic_aliases_.contains(named->name) && !expanding_.contains(named->name)) {
        type = alias_value(named->name);
      }
      return;
    }
    std::visit(
        [&](auto& variant) {
          using T = std::decay_t<decltype(variant)>;
          if constexpr (std::is_same_v<T, OptionalType> || std::is_same_v<T, ListType> ||
                        std::is_same_v<T, SetType>) {
            replace_cyclic_aliases(*variant.inner);
          } else if constexpr (std::is_same_v<T, DictType>) {
            replace_cyclic_aliases(*variant.key);
            replace_cyclic_aliases(*variant.value);
          } else if constexpr (std::is_same_v<T, UnionType>) {
            for (TypeRef& member : variant.members) replace_cyclic_aliases(member);
          }
        },
        type.value());
  }

  std::vector<std::string> fields_or_references(const TypeDefinition& definition) const {
    if (const auto* model = std::get_if<Model>(&definition)) {
      std::vector<std::string> names;
      for (const ModelField& field : model->fields) collect_type_names(field.type_ref, names);
      return names;
    }
    return definition_reference_list(definition);
  }

  std::vector<NodeId> ids_of(const std::vector<std::string>& names) const {
    std::vector<NodeId> ids;
    ids.reserve(names.size());
    for (const std::string& name : names) ids.push_back(*graph_.find(name));
    return ids;
  }

  // Every list of names is put in natural order many times over; ranking the names once makes each of those
  // sorts compare integers. The ranks are made when the first type that touches a cycle needs them: a document
  // without cycles needs none, and sorting every name of a large document costs more than the rest of the
  // analysis.
  const std::vector<std::size_t>& natural_ranks() {
    if (natural_rank_.size() == graph_.size()) return natural_rank_;
    std::vector<NodeId> by_name(graph_.size());
    for (NodeId node = 0; node < by_name.size(); ++node) by_name[node] = node;
    std::sort(by_name.begin(), by_name.end(), [&](NodeId a, NodeId b) {
      return naming::compare_natural(graph_.name(a), graph_.name(b)) < 0;
    });
    natural_rank_.resize(by_name.size());
    for (std::size_t rank = 0; rank < by_name.size(); ++rank) natural_rank_[by_name[rank]] = rank;
    return natural_rank_;
  }

  // The names of a component's member list or reached list in natural order, without `except`. Each list is
  // sorted once; the graph keeps the lists in place, so their addresses identify them.
  std::vector<std::string> natural_names(const std::vector<NodeId>& nodes, NodeId except) {
    auto [cached, inserted] = sorted_lists_.try_emplace(&nodes);
    if (inserted) {
      std::vector<NodeId>& sorted = cached->second;
      sorted = nodes;
      const std::vector<std::size_t>& rank = natural_ranks();
      std::sort(sorted.begin(), sorted.end(), [&](NodeId a, NodeId b) { return rank[a] < rank[b]; });
    }
    std::vector<std::string> names;
    names.reserve(cached->second.size());
    for (const NodeId node : cached->second) {
      if (node != except) names.push_back(graph_.name(node));
    }
    return names;
  }

  // Names of graph nodes only.
  void sort_natural(std::vector<std::string>& names) {
    std::vector<NodeId> nodes = ids_of(names);
    const std::vector<std::size_t>& rank = natural_ranks();
    std::sort(nodes.begin(), nodes.end(), [&](NodeId a, NodeId b) { return rank[a] < rank[b]; });
    for (std::size_t i = 0; i < nodes.size(); ++i) names[i] = graph_.name(nodes[i]);
  }

  std::vector<std::string> natural_sorted(const TypeNameSet& set) {
    std::vector<std::string> names(set.begin(), set.end());
    sort_natural(names);
    return names;
  }

  TypeReferenceGraph& graph_;
  TypeNameSet alias_names_;
  std::unordered_map<std::string, const Alias*> cyclic_aliases_;
  std::unordered_map<std::string, TypeRef> alias_values_;
  std::unordered_set<std::string> expanding_;
  std::vector<std::size_t> natural_rank_;
  std::unordered_map<const std::vector<NodeId>*, std::vector<NodeId>> sorted_lists_;
};

}  // namespace

CycleInfos analyze_type_cycles(std::span<const TypeDefinition* const> definitions, TypeReferenceGraph& graph) {
  std::vector<const TypeDefinition*> analyzed;
  for (const TypeDefinition* definition : definitions) {
    if (!std::holds_alternative<Alias>(*definition)) analyzed.push_back(definition);
  }
  // Each type's analysis stands on its own; only the answers kept on the way are shared. A large API with cycles
  // has its types analyzed in a few parts side by side, each over a copy of the graph made on its own thread and
  // with answers of its own (the same answers, so the outcome is the same).
  bool any_cycle = false;
  for (NodeId node = 0; node < graph.size() && !any_cycle; ++node) any_cycle = graph.cyclic(node);
  const std::size_t parts = !any_cycle || analyzed.size() < kTypesPerPart ? 1 : kParts;
  std::vector<std::optional<CycleInfo>> infos(analyzed.size());
  if (parts == 1) {
    CycleAnalysis analysis(definitions, graph);
    for (std::size_t i = 0; i < analyzed.size(); ++i) infos[i] = analysis.analyze(*analyzed[i]);
  } else {
    std::vector<std::exception_ptr> thrown(parts);
    platform::parallel_for(
        parts,
        [&](std::size_t part) {
          try {
            TypeReferenceGraph own = graph;
            CycleAnalysis analysis(definitions, own);
            for (std::size_t i = part; i < analyzed.size(); i += parts) infos[i] = analysis.analyze(*analyzed[i]);
          } catch (...) {
            thrown[part] = std::current_exception();
          }
        },
        /*min_per_thread=*/1);
    for (const std::exception_ptr& failure : thrown) {
      if (failure) std::rethrow_exception(failure);
    }
  }
  CycleInfos result;
  for (std::size_t i = 0; i < analyzed.size(); ++i) {
    if (infos[i]) result[type_name_of(*analyzed[i])] = std::move(*infos[i]);
  }
  return result;
}

}  // namespace tolvane::ir
