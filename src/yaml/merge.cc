// Mapping keys: key identity and hashing, merge keys and the effective entries of a mapping.
#include "yaml/merge.h"

#include <functional>
#include <string_view>

#include "yaml/key_set.h"

namespace tolvane::yaml {

namespace {

constexpr std::string_view kMergeTag = "tag:yaml.org,2002:merge";

// The result depends on the order of the calls, so [a, b] and [b, a] generally hash apart,
// matching same_key, which compares children by position.
std::size_t mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Goes back through effective_entries, so the source's own merge keys are resolved first; sharing
// seen across calls makes the earliest source win.
void append_merged(Node source, std::vector<Entry>& out, detail::KeySet& seen) {
  for (Entry entry : effective_entries(source)) {
    if (seen.insert(entry.key)) out.push_back(entry);
  }
}

}  // namespace

bool same_key(Node a, Node b) {
  if (same_node(a, b)) return true;
  // size() is 0 for every scalar, so it tells only collections apart; scalar text is compared
  // below.
  if (a.kind() != b.kind() || a.tag() != b.tag() || a.size() != b.size()) return false;
  switch (a.kind()) {
    case NodeKind::Scalar:
      return a.text() == b.text();
    case NodeKind::Sequence:
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_key(a.item(i), b.item(i))) return false;
      }
      return true;
    case NodeKind::Mapping:
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_key(a.key(i), b.key(i)) || !same_key(a.value(i), b.value(i))) return false;
      }
      return true;
  }
  return false;
}

std::size_t key_hash(Node key) {
  // Most keys have no tag: their hash starts from 0 instead of the hash of the empty text.
  std::size_t hash = key.tag().empty() ? 0 : std::hash<std::string_view>{}(key.tag());
  switch (key.kind()) {
    case NodeKind::Scalar:
      return mix(hash, std::hash<std::string_view>{}(key.text()));
    case NodeKind::Sequence:
      // A different constant per kind keeps an empty sequence and an empty mapping with equal tags
      // from hashing alike.
      hash = mix(hash, 0x51);
      for (Node item : key.items()) hash = mix(hash, key_hash(item));
      return hash;
    case NodeKind::Mapping:
      hash = mix(hash, 0x4d);
      for (Entry entry : key.entries()) hash = mix(mix(hash, key_hash(entry.key)), key_hash(entry.value));
      return hash;
  }
  return hash;
}

bool is_merge_key(Node key) {
  if (!key.is_scalar() || key.text() != "<<") return false;
  // An untagged quoted "<<" is an ordinary key, while with the merge tag the style is not looked
  // at.
  return key.has_tag() ? key.tag() == kMergeTag : key.style() == ScalarStyle::Plain;
}

EntryList effective_entries(Node mapping) {
  EntryList list;
  if (!mapping.valid() || !mapping.is_mapping()) return list;
  if (!mapping.has_merge()) {
    list.view_ = mapping;
    list.view_count_ = mapping.size();
    return list;
  }
  // Own keys go in before any merge, so they win even when written after it: {<<: {x: 2, y: 3}, x:
  // 1} gives x: 1, y: 3.
  detail::KeySet seen;
  for (Entry entry : mapping.entries()) {
    if (is_merge_key(entry.key)) continue;
    seen.insert(entry.key);  // the composer refused repeated keys, so every own key is new
    list.owned_.push_back(entry);
  }
  for (Entry entry : mapping.entries()) {
    if (!is_merge_key(entry.key)) continue;
    if (entry.value.is_mapping()) {
      append_merged(entry.value, list.owned_, seen);
    } else {
      for (Node source : entry.value.items()) append_merged(source, list.owned_, seen);
    }
  }
  // For {<<: {}} owned_ stays empty, and view_count_, still 0, makes the list empty.
  return list;
}

}  // namespace tolvane::yaml
