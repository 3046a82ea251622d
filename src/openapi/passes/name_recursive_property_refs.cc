// References into a component's properties that come back to themselves become references to components of
// their own. Copied in place, as other references into a component are, such a cycle would have no end.
#include "openapi/passes/name_recursive_property_refs.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/json_pointer.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

using Segments = std::vector<std::string>;

// The references a walk through properties and items meets, short of following any: those into a component's
// properties, the only ones a cycle of inline copies passes through.
void collect_property_refs(const Schema& schema, std::vector<std::string>& out) {
  if (schema.reference) {
    const std::string& reference = *schema.reference;
    if (reference.starts_with(kComponentSchemasPrefix) && reference.find("/properties/") != std::string::npos) {
      out.push_back(reference);
    }
    return;
  }
  for (const auto& [name, property] : schema.properties.values) collect_property_refs(property, out);
  if (schema.items) collect_property_refs(*schema.items, out);
}

// The graph of references: each one to those its target holds.
class ReferenceGraph {
 public:
  explicit ReferenceGraph(const SchemaEntries& schemas) : schemas_(schemas) {}

  // The node of a reference; its edges are read once every node before it has its own.
  std::size_t node(const std::string& reference) {
    if (const auto found = index_.find(reference); found != index_.end()) return found->second;
    const std::size_t id = references_.size();
    index_.emplace(reference, id);
    references_.push_back(reference);
    targets_.push_back(nullptr);
    edges_.emplace_back();
    return id;
  }

  // The edges of every node, those of the nodes they add included.
  void read_edges() {
    for (std::size_t id = 0; id < references_.size(); ++id) {
      if (const std::optional<Segments> segments = component_pointer_segments(references_[id]);
          segments && segments->size() > 1) {
        if (const Schema* component = schemas_.get((*segments)[0])) {
          targets_[id] = walk_component_path(*component, *segments, 1, true);
        }
      }
      if (targets_[id] == nullptr) continue;
      std::vector<std::string> found;
      collect_property_refs(*targets_[id], found);
      for (const std::string& next : found) {
        const std::size_t to = node(next);
        edges_[id].push_back(to);
      }
    }
  }

  std::size_t size() const { return references_.size(); }
  const std::string& reference(std::size_t id) const { return references_[id]; }
  bool resolves(std::size_t id) const { return targets_[id] != nullptr; }
  const std::vector<std::size_t>& edges(std::size_t id) const { return edges_[id]; }

 private:
  const SchemaEntries& schemas_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::string> references_;
  std::vector<const Schema*> targets_;
  std::vector<std::vector<std::size_t>> edges_;
};

// The nodes that lie on a cycle (a strongly connected group of two or more, or a node with an edge to itself),
// found without recursion so that no chain of references can exhaust the stack.
std::vector<bool> nodes_on_cycles(const ReferenceGraph& graph) {
  const std::size_t n = graph.size();
  constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
  std::vector<std::size_t> order(n, kUnseen);
  std::vector<std::size_t> low(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<bool> cyclic(n, false);
  std::vector<std::size_t> stack;
  std::size_t counter = 0;
  struct Frame {
    std::size_t node;
    std::size_t next_edge;
  };
  for (std::size_t start = 0; start < n; ++start) {
    if (order[start] != kUnseen) continue;
    std::vector<Frame> frames{{start, 0}};
    order[start] = low[start] = counter++;
    stack.push_back(start);
    on_stack[start] = true;
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const std::vector<std::size_t>& edges = graph.edges(frame.node);
      if (frame.next_edge < edges.size()) {
        const std::size_t to = edges[frame.next_edge++];
        if (to == frame.node) cyclic[to] = true;
        if (order[to] == kUnseen) {
          order[to] = low[to] = counter++;
          stack.push_back(to);
          on_stack[to] = true;
          frames.push_back({to, 0});
        } else if (on_stack[to]) {
          low[frame.node] = std::min(low[frame.node], order[to]);
        }
        continue;
      }
      const std::size_t done = frame.node;
      frames.pop_back();
      if (!frames.empty()) low[frames.back().node] = std::min(low[frames.back().node], low[done]);
      if (low[done] != order[done]) continue;
      std::vector<std::size_t> group;
      std::size_t member = kUnseen;
      do {
        member = stack.back();
        stack.pop_back();
        on_stack[member] = false;
        group.push_back(member);
      } while (member != done);
      if (group.size() > 1) {
        for (const std::size_t m : group) cyclic[m] = true;
      }
    }
  }
  return cyclic;
}

// The key of a new component for the place: the component's key and each step's part of an inline type's name.
std::string formed_key(const Segments& segments) {
  std::string key = segments[0];
  for (std::size_t i = 1; i < segments.size(); ++i) {
    const std::string& word = segments[i];
    if (word == "items") {
      key += "Item";
    } else if (word == "additionalProperties") {
      key += "Value";
    } else if (i + 1 < segments.size()) {
      // A property adds its name; a composition member or a definition adds nothing of its own.
      if (word == "properties") key += naming::pascal_case(segments[i + 1]);
      ++i;
    }
  }
  return key;
}

// Every reference of the document to a moved place, or into one, pointed to the new component (the deepest place
// that holds the target); one to a place that is itself a reference, to what that one names.
class ReferenceRewriter {
 public:
  ReferenceRewriter(const std::map<Segments, std::string>& moved, const std::map<Segments, std::string>& forwarded)
      : moved_(moved), forwarded_(forwarded) {}

  void rewrite(Schema& schema) const {
    if (schema.reference) rewrite_reference(*schema.reference);
    if (schema.defs) {
      for (auto& [name, definition] : *schema.defs) rewrite(definition);
    }
    if (schema.definitions) {
      for (auto& [name, definition] : *schema.definitions) rewrite(definition);
    }
    for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { rewrite(child); });
  }

 private:
  void rewrite_reference(std::string& reference) const {
    // Each step forwards to another place on the cycle; more steps than places means the references only name
    // each other, and the last one stays as it is.
    for (std::size_t step = 0; step <= forwarded_.size(); ++step) {
      const std::optional<Segments> segments = component_pointer_segments(reference);
      if (!segments || segments->size() < 2) return;
      if (const auto forward = forwarded_.find(*segments); forward != forwarded_.end()) {
        reference = forward->second;
        continue;
      }
      for (std::size_t length = segments->size(); length > 1; --length) {
        const Segments prefix(segments->begin(), segments->begin() + static_cast<std::ptrdiff_t>(length));
        const auto found = moved_.find(prefix);
        if (found == moved_.end()) continue;
        std::string rewritten = std::string(kComponentSchemasPrefix) + json::pointer_token(found->second);
        for (std::size_t i = length; i < segments->size(); ++i) rewritten += "/" + json::pointer_token((*segments)[i]);
        reference = std::move(rewritten);
        return;
      }
      return;
    }
  }

  const std::map<Segments, std::string>& moved_;
  const std::map<Segments, std::string>& forwarded_;
};

// The places below a component, through properties, items and map values, to the first reference on each way.
void find_places_named_apart(const SchemaEntries& schemas, const Schema& schema, Segments& place,
                             std::set<std::string>& found) {
  if (schema.reference) {
    const std::optional<Segments> segments = component_pointer_segments(*schema.reference);
    if (!segments || segments->size() != 1 || place.size() < 2 || schemas.get((*segments)[0]) == nullptr) return;
    const std::string& key = (*segments)[0];
    const std::string base = formed_key(place);
    if (key.starts_with(base) &&
        std::all_of(key.begin() + static_cast<std::ptrdiff_t>(base.size()), key.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
      found.insert(key);
    }
    return;
  }
  for (const auto& [name, property] : schema.properties.values) {
    place.push_back("properties");
    place.push_back(name);
    find_places_named_apart(schemas, property, place, found);
    place.resize(place.size() - 2);
  }
  if (schema.items) {
    place.push_back("items");
    find_places_named_apart(schemas, *schema.items, place, found);
    place.pop_back();
  }
}

}  // namespace

std::set<std::string> components_named_after_places(const OpenApi& document) {
  std::set<std::string> found;
  for (const auto& [name, schema] : document.components.schemas) {
    Segments place{name};
    find_places_named_apart(document.components.schemas, schema, place, found);
  }
  return found;
}

void name_recursive_property_refs(OpenApi& document) {
  SchemaEntries& schemas = document.components.schemas;
  ReferenceGraph graph(schemas);
  for (const auto& [name, schema] : schemas) {
    std::vector<std::string> roots;
    collect_property_refs(schema, roots);
    for (const std::string& reference : roots) graph.node(reference);
  }
  graph.read_edges();
  const std::vector<bool> cyclic = nodes_on_cycles(graph);
  std::vector<Segments> places;
  for (std::size_t id = 0; id < graph.size(); ++id) {
    if (!cyclic[id] || !graph.resolves(id)) continue;
    if (std::optional<Segments> segments = component_pointer_segments(graph.reference(id))) {
      places.push_back(std::move(*segments));
    }
  }
  if (places.empty()) return;
  // Deepest first, so that the path to every place still to be moved is as it was; then by their steps, the
  // same order on every run.
  std::sort(places.begin(), places.end(), [](const Segments& a, const Segments& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  places.erase(std::unique(places.begin(), places.end()), places.end());

  // A place that only refers on stays where it is, and references to it name what it refers to: moved, it
  // would be a type alias on the cycle.
  std::map<Segments, std::string> forwarded;
  std::erase_if(places, [&](const Segments& place) {
    const Schema* component = schemas.get(place[0]);
    const Schema* at = component == nullptr ? nullptr : walk_component_path(*component, place, 1, true);
    if (at == nullptr || !at->reference) return false;
    forwarded.emplace(place, *at->reference);
    return true;
  });

  std::set<std::string> taken;
  for (const auto& [name, schema] : schemas) {
    taken.insert(name);
    taken.insert(schema_ref_type_name(component_schema_ref(name)));
  }
  std::map<Segments, std::string> moved;
  std::vector<std::pair<std::string, Schema>> added;
  for (const Segments& place : places) {
    Schema* component = schemas.get(place[0]);
    if (component == nullptr) continue;
    // The walk reads only; the place it finds lies in the component, which is ours to change.
    Schema* at = const_cast<Schema*>(walk_component_path(*component, place, 1, true));
    if (at == nullptr) continue;
    const std::string base = formed_key(place);
    std::string key = base;
    for (std::size_t n = 2; taken.contains(key) || taken.contains(schema_ref_type_name(component_schema_ref(key)));
         ++n) {
      key = base + std::to_string(n);
    }
    taken.insert(key);
    taken.insert(schema_ref_type_name(component_schema_ref(key)));
    Schema hoisted = std::move(*at);
    *at = Schema{};
    at->reference = std::string(kComponentSchemasPrefix) + json::pointer_token(key);
    added.emplace_back(key, std::move(hoisted));
    moved.emplace(place, key);
  }
  // Outermost first, as the places lie in the document.
  std::reverse(added.begin(), added.end());
  for (auto& [key, schema] : added) schemas.insert_or_assign(key, std::move(schema));
  const ReferenceRewriter rewriter(moved, forwarded);
  for_each_schema_place(document, [&](Schema& schema) { rewriter.rewrite(schema); });
}

}  // namespace tolvane::openapi
