// A set of mapping keys under same_key, for the duplicate-key check and for merging; reused across mappings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "yaml/merge.h"
#include "yaml/node.h"

namespace tolvane::yaml::detail {

class KeySet {
 public:
  // Empties the set, keeping its memory.
  void clear() {
    keys_.clear();
    hashes_.clear();
    index_.clear();
  }

  // Adds key unless the set holds the same key; returns whether it was added.
  bool insert(Node key) {
    std::size_t hash = key_hash(key);
    if (find(key, hash)) return false;
    keys_.push_back(key);
    hashes_.push_back(hash);
    if (!index_.empty()) {
      if (keys_.size() * 2 > index_.size()) {
        rebuild();
      } else {
        place(keys_.size() - 1);
      }
    } else if (keys_.size() >= kIndexThreshold) {
      rebuild();
    }
    return true;
  }

  bool contains(Node key) const { return find(key, key_hash(key)); }

 private:
  static constexpr std::size_t kIndexThreshold = 16;

  bool find(Node key, std::size_t hash) const {
    if (index_.empty()) {
      for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (hashes_[i] == hash && same_key(keys_[i], key)) return true;
      }
      return false;
    }
    std::size_t mask = index_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      std::uint32_t at = index_[slot];
      if (at == 0) return false;
      if (hashes_[at - 1] == hash && same_key(keys_[at - 1], key)) return true;
    }
  }

  void place(std::size_t i) {
    std::size_t mask = index_.size() - 1;
    std::size_t slot = hashes_[i] & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<std::uint32_t>(i + 1);
  }

  void rebuild() {
    std::size_t capacity = 64;
    while (capacity < keys_.size() * 4) capacity *= 2;
    index_.assign(capacity, 0);
    for (std::size_t i = 0; i < keys_.size(); ++i) place(i);
  }

  std::vector<Node> keys_;
  std::vector<std::size_t> hashes_;
  std::vector<std::uint32_t> index_;  // key position + 1; 0 is empty; unused while the set is small
};

}  // namespace tolvane::yaml::detail
