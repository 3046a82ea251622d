// The component keys that share a type name, and which of their groups part once what they refer to is named apart.
#include "ir/api/component_key_groups.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string_view>
#include <utility>

#include "base/text_display.h"
#include "ir/api/grouped_types.h"
#include "naming/identifiers.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_type_words.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {
namespace {

// The key a reference names when it names a whole component schema, as written.
std::optional<std::string_view> whole_component_key(const std::string& reference) {
  const std::optional<std::string_view> key = openapi::component_schema_ref_name(reference);
  if (!key || reference != openapi::component_schema_ref(*key)) return std::nullopt;
  return key;
}

// A model of properties alone: a reference to it is written as its name, whatever it refers to.
bool plain_model(const openapi::Schema& schema) {
  return openapi::has_properties(schema) && !schema.all_of && !schema.one_of && !schema.any_of &&
         !schema.enum_values && !schema.reference;
}

// Calls f(reference, written) for each reference below `schema`, a component's own: `written` when the component's
// own definition writes the referred type's name, as one of its properties or a list of them (no type formed inline
// on the way, whose definition would hold the name instead).
template <class F>
void for_each_reference(const openapi::Schema& schema, bool written, bool root, F&& f) {
  if (schema.reference) f(*schema.reference, written && !root);
  openapi::for_each_subschema(schema, [&](const openapi::Schema& child, const openapi::SchemaEdge& edge) {
    const bool below_written = (edge.kind == openapi::SchemaEdgeKind::Items && written) ||
                               (edge.kind == openapi::SchemaEdgeKind::Property && root);
    for_each_reference(child, below_written, false, f);
  });
}

// Whether a schema below `schema` forms a type of its own, whose name would follow a new key.
bool forms_types_below(const openapi::Schema& schema) {
  bool forms = false;
  openapi::walk_schema_tree(schema, [&](const openapi::Schema& below, const openapi::SchemaEdge& edge) {
    if (edge.kind == openapi::SchemaEdgeKind::Root || below.reference) return;
    if (openapi::has_properties(below) || below.all_of || below.one_of || below.any_of || below.enum_values) {
      forms = true;
    }
  });
  return forms;
}

}  // namespace

ComponentKeyGroups::ComponentKeyGroups(const openapi::OpenApi& document, const KeysApartFacts& facts) {
  const auto& schemas = document.components.schemas;
  components_.reserve(schemas.size());
  for (const auto& [key, schema] : schemas) {
    at_.emplace(key, components_.size());
    components_.push_back({key, openapi::component_key_type_name(key), &schema, {}, false});
  }
  written_at_ = at_;
  for (std::size_t i = 0; i < components_.size(); ++i) groups_[components_[i].type].push_back(i);
  for (const auto& [type, members] : groups_) {
    if (const auto module = facts.module_of.find(type); module != facts.module_of.end()) {
      ++types_of_module_[module->second];
    }
  }
  openapi::walk_every_schema(document, [&](const openapi::Schema& schema, const openapi::SchemaEdge&) {
    if (schema.discriminator) untold_ = true;
  });
  if (untold_) return;
  std::vector<std::vector<std::size_t>> refers_to(components_.size());
  for (std::size_t i = 0; i < components_.size(); ++i) {
    bool names_only = true;
    for_each_reference(*components_[i].schema, true, true, [&](const std::string& reference, bool written) {
      const std::optional<std::string_view> referred = whole_component_key(reference);
      const auto found = referred ? at_.find(std::string(*referred)) : at_.end();
      if (found == at_.end()) {
        names_only = false;
        return;
      }
      refers_to[i].push_back(found->second);
      components_[found->second].referred_by.push_back(i);
      if (!written || !plain_model(*components_[found->second].schema)) names_only = false;
    });
    components_[i].names_only = names_only;
  }
  // What a key of a shared type reads beyond names may change with any key it reaches.
  read_beyond_names_.assign(components_.size(), false);
  std::deque<std::size_t> reached;
  for (const auto& [type, members] : groups_) {
    if (members.size() < 2) continue;
    for (const std::size_t member : members) {
      if (!components_[member].names_only && !read_beyond_names_[member]) {
        read_beyond_names_[member] = true;
        reached.push_back(member);
      }
    }
  }
  for (; !reached.empty(); reached.pop_front()) {
    for (const std::size_t next : refers_to[reached.front()]) {
      if (!read_beyond_names_[next]) {
        read_beyond_names_[next] = true;
        reached.push_back(next);
      }
    }
  }
}

std::optional<std::vector<ComponentNamedApart>> ComponentKeyGroups::next_round(
    KeysApartFacts& facts, const std::vector<ComponentNamedApart>& renamed, KeysApartScope scope) {
  const std::optional<std::vector<std::string>> parted = parted_by(facts, renamed);
  if (!parted || !facts.taken) return std::nullopt;
  facts.replaced.insert(parted->begin(), parted->end());
  // As name_component_keys_apart on a new lowering: the keys of a type now replaced, after the first of its module,
  // in document order. Every other key clashed in an earlier round, if ever.
  struct Clash {
    std::size_t at;
    std::size_t holder;
  };
  std::vector<Clash> clashes;
  for (const std::string& type : *parted) {
    const auto module = facts.module_of.find(type);
    if (module == facts.module_of.end()) continue;
    if (types_of_module_[module->second] != 1) return std::nullopt;
    const std::vector<std::size_t>& members = groups_[type];
    const Component& holder = components_[members.front()];
    const bool holder_declares = openapi::declares_own_type(*holder.schema);
    for (std::size_t i = 1; i < members.size(); ++i) {
      const Component& member = components_[members[i]];
      if (!scope.first_character_pairs && holder_declares && openapi::declares_own_type(*member.schema) &&
          differ_in_first_character_only(holder.key, member.key)) {
        continue;
      }
      clashes.push_back({members[i], members.front()});
    }
  }
  std::sort(clashes.begin(), clashes.end(), [](const Clash& a, const Clash& b) { return a.at < b.at; });
  std::vector<ComponentNamedApart> named;
  for (const Clash& clash : clashes) {
    const Component& component = components_[clash.at];
    std::string name = facts.taken->untaken(component.type);
    facts.module_of.try_emplace(name, naming::snake_name(name));
    // The document still writes the key as the last lowering read it.
    renames_to_make_.insert_or_assign(component.key, name);
    named.push_back({component.key, std::move(name), "component schema " + base::quoted_form(components_[clash.holder].key),
                     "components/schemas/" + component.key, component.type, {}});
  }
  return named;
}

std::optional<std::vector<std::string>> ComponentKeyGroups::parted_by(const KeysApartFacts& facts,
                                                                        const std::vector<ComponentNamedApart>& renamed) {
  if (untold_) return std::nullopt;
  std::vector<std::size_t> moved;
  std::unordered_map<std::size_t, std::string> type_before;
  for (const ComponentNamedApart& apart : renamed) {
    // The index follows the renames, unless it was made after them; a key renamed apart has a type of its own.
    if (const auto found = at_.find(apart.key); found != at_.end()) {
      const std::size_t at = found->second;
      Component& component = components_[at];
      std::erase(groups_[component.type], at);
      at_.erase(found);
      component.key = apart.name;
      component.type = apart.name;
      at_.emplace(component.key, at);
      groups_[component.type] = {at};
    }
    const auto found = at_.find(apart.name);
    if (found == at_.end() || components_[found->second].type != apart.name || read_beyond_names_[found->second] ||
        forms_types_below(*components_[found->second].schema) ||
        schema_group_path(*components_[found->second].schema)) {
      return std::nullopt;
    }
    moved.push_back(found->second);
    type_before.emplace(found->second, apart.type);
  }
  std::set<std::string> touched;
  for (const std::size_t target : moved) {
    for (const std::size_t referrer : components_[target].referred_by) {
      const std::string& type = components_[referrer].type;
      if (groups_[type].size() >= 2 && !facts.replaced.contains(type)) touched.insert(type);
    }
  }
  std::vector<std::string> parted;
  for (const std::string& type : touched) {
    const std::optional<bool> apart = lower_apart(groups_[type], type_before);
    if (!apart) return std::nullopt;
    if (*apart) parted.push_back(type);
  }
  return parted;
}

// Whether the keys of one type, lowered alike before the renames, lower apart now; none when their schemas differ
// otherwise than in what they refer to, or refer otherwise than by a model's name.
std::optional<bool> ComponentKeyGroups::lower_apart(
    const std::vector<std::size_t>& members, const std::unordered_map<std::size_t, std::string>& type_before) const {
  std::optional<openapi::Schema> first_shape;
  std::vector<std::string> first_before;
  std::vector<std::string> first_now;
  bool apart = false;
  for (const std::size_t member : members) {
    if (!components_[member].names_only) return std::nullopt;
    // The schema with its references left out, and the type names they give, before the renames and now.
    openapi::Schema shape = *components_[member].schema;
    std::vector<std::string> before;
    std::vector<std::string> now;
    bool whole = true;
    openapi::walk_schema_tree(shape, [&](openapi::Schema& below, const openapi::SchemaEdge&) {
      if (!below.reference) return;
      const std::optional<std::string_view> key = whole_component_key(*below.reference);
      const auto found = key ? written_at_.find(std::string(*key)) : written_at_.end();
      if (found == written_at_.end()) {
        whole = false;
        return;
      }
      now.push_back(components_[found->second].type);
      const auto renamed = type_before.find(found->second);
      before.push_back(renamed != type_before.end() ? renamed->second : now.back());
      below.reference.reset();
    });
    if (!whole) return std::nullopt;
    if (!first_shape) {
      first_shape = std::move(shape);
      first_before = std::move(before);
      first_now = std::move(now);
      continue;
    }
    // Lowered alike, they referred to types of the same names.
    if (!(shape == *first_shape) || before != first_before) return std::nullopt;
    if (now != first_now) apart = true;
  }
  return apart;
}

}  // namespace tolvane::ir
