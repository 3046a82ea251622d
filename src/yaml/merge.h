// Mapping keys: when two keys are the same key, and the effective entries of a mapping with merge keys.
#pragma once

#include <cstddef>
#include <vector>

#include "yaml/node.h"

namespace tolvane::yaml {

// Whether two key nodes are the same key: scalars with the same text and the same tag, whatever their
// quoting style (plain 200 and "200" are the same key; !!str 200 is another); collections of the same kind
// and tag whose items (sequences) or entries in order (mappings) are the same keys.
bool same_key(Node a, Node b);

// A hash consistent with same_key.
std::size_t key_hash(Node key);

// Whether a key is a merge key: a plain untagged "<<", or "<<" tagged !!merge.
bool is_merge_key(Node key);

// The entries a reader sees for one mapping: its own entries in document order, without merge entries,
// then the entries the merge keys bring in, in the order the merge keys and their sequences list the
// merged mappings. A merged key the mapping already holds, or an earlier merged mapping already brought, is
// skipped, so an explicit key always wins and the first merged mapping wins over later ones. A merged
// mapping's own merge keys apply to it first. The composer has checked every merge value, so this cannot
// fail.
class EntryList {
 public:
  std::size_t size() const { return owned_.empty() ? view_count_ : owned_.size(); }
  bool empty() const { return size() == 0; }
  Entry operator[](std::size_t i) const { return owned_.empty() ? view_.entry(i) : owned_[i]; }

  class iterator {
   public:
    iterator(const EntryList* list, std::size_t i) : list_(list), i_(i) {}
    Entry operator*() const { return (*list_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return i_ != other.i_; }

   private:
    const EntryList* list_;
    std::size_t i_;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, size()); }

 private:
  friend EntryList effective_entries(Node mapping);
  Node view_;                 // the mapping itself when it has no merge key
  std::size_t view_count_ = 0;
  std::vector<Entry> owned_;  // the merged entries otherwise
};

// The effective entries of a mapping (see EntryList). Without merge keys this copies nothing.
EntryList effective_entries(Node mapping);

}  // namespace tolvane::yaml
