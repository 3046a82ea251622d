// An insertion-ordered map: entries kept in a vector in the order keys were first inserted, with a hash index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tolvane::json {

namespace detail {

// Text keys hash through string_view, so lookups by string_view or literal need no temporary string.
template <class K>
struct OrderedMapHash {
  template <class Q>
  std::size_t operator()(const Q& key) const {
    if constexpr (std::is_convertible_v<const Q&, std::string_view>) {
      return std::hash<std::string_view>{}(std::string_view(key));
    } else {
      return std::hash<K>{}(key);
    }
  }
};

// The slots of a large map's index, with their count, in one allocation: one pointer rather than a vector keeps
// the many small maps of a document (and the values that hold them) a third smaller. Empty, it holds nothing and
// counts no slots.
class SlotTable {
 public:
  SlotTable() = default;
  explicit SlotTable(std::size_t count) : data_(new std::uint32_t[count + 1]()) {
    data_[0] = static_cast<std::uint32_t>(count);
  }
  SlotTable(const SlotTable& other) : data_(nullptr) {
    if (other.data_ == nullptr) return;
    data_ = new std::uint32_t[other.data_[0] + 1];
    std::copy(other.data_, other.data_ + other.data_[0] + 1, data_);
  }
  SlotTable(SlotTable&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  SlotTable& operator=(SlotTable other) noexcept {
    std::swap(data_, other.data_);
    return *this;
  }
  ~SlotTable() { delete[] data_; }

  bool empty() const { return data_ == nullptr; }
  std::size_t count() const { return data_ == nullptr ? 0 : data_[0]; }
  std::uint32_t* slots() { return data_ + 1; }
  const std::uint32_t* slots() const { return data_ + 1; }

 private:
  std::uint32_t* data_ = nullptr;
};

}  // namespace detail

// Keys keep the place of their first insertion; inserting a present key again replaces its value in that
// place. Equality ignores order: two maps are equal when they hold the same keys with equal values.
//
// Small maps (the common case in documents) are searched linearly; from kIndexThreshold entries on, an
// open-addressing index of entry positions is kept. Keys must not be changed through iterators.
template <class K, class V, class Hash = detail::OrderedMapHash<K>, class KeyEqual = std::equal_to<>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
  }

  std::size_t size() const { return entries_.size(); }
  std::size_t capacity() const { return entries_.capacity(); }
  bool empty() const { return entries_.empty(); }
  // Room for n entries, the index included, so that adding up to n entries moves nothing and rehashes nothing.
  void reserve(std::size_t n) {
    entries_.reserve(n);
    if (n >= kIndexThreshold && index_.count() < n * 2) rebuild_index(n);
  }
  // Moves the entries, and their index, into a map with room for just them. This map is left empty but keeps
  // its room, so a map used to gather entries again and again grows once rather than for every batch.
  OrderedMap take_exactly() {
    OrderedMap taken;
    taken.entries_.reserve(entries_.size());
    taken.entries_.insert(taken.entries_.end(), std::make_move_iterator(entries_.begin()),
                          std::make_move_iterator(entries_.end()));
    taken.index_ = std::move(index_);
    clear();
    return taken;
  }
  void clear() {
    entries_.clear();
    index_ = detail::SlotTable();
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The i-th entry in insertion order.
  value_type& entry(std::size_t i) { return entries_[i]; }
  const value_type& entry(std::size_t i) const { return entries_[i]; }

  template <class Q>
  iterator find(const Q& key) {
    std::size_t i = position(key);
    return i == kNone ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
  }
  template <class Q>
  const_iterator find(const Q& key) const {
    std::size_t i = position(key);
    return i == kNone ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
  }
  template <class Q>
  bool contains(const Q& key) const {
    return position(key) != kNone;
  }
  // The value under key, or null when absent.
  template <class Q>
  V* get(const Q& key) {
    std::size_t i = position(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }
  template <class Q>
  const V* get(const Q& key) const {
    std::size_t i = position(key);
    return i == kNone ? nullptr : &entries_[i].second;
  }

  // Inserts at the end, or replaces the value of a present key in its first place. The bool is true when
  // the key was new.
  template <class KK, class VV>
  std::pair<iterator, bool> insert_or_assign(KK&& key, VV&& value) {
    std::size_t i = position(key);
    if (i != kNone) {
      entries_[i].second = std::forward<VV>(value);
      return {entries_.begin() + static_cast<std::ptrdiff_t>(i), false};
    }
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<KK>(key)),
                          std::forward_as_tuple(std::forward<VV>(value)));
    note_appended();
    return {entries_.end() - 1, true};
  }

  // The value under key, default-constructed at the end when absent.
  template <class KK>
  V& operator[](KK&& key) {
    return try_emplace(std::forward<KK>(key)).first->second;
  }

  // The entry of key, with a value-initialised value at the end when absent; the bool is true when the key
  // was new. Lets a value be built in its place instead of being moved in.
  template <class KK>
  std::pair<iterator, bool> try_emplace(KK&& key) {
    std::size_t i = position(key);
    if (i != kNone) return {entries_.begin() + static_cast<std::ptrdiff_t>(i), false};
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<KK>(key)),
                          std::forward_as_tuple());
    note_appended();
    return {entries_.end() - 1, true};
  }

  // Removes key, keeping the order of the others; returns whether it was present.
  template <class Q>
  bool erase(const Q& key) {
    std::size_t i = position(key);
    if (i == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    rebuild_index();
    return true;
  }

  // Removes every entry for which pred(key, value) holds, keeping the order of the others.
  template <class Pred>
  std::size_t erase_if(Pred pred) {
    auto last = std::remove_if(entries_.begin(), entries_.end(),
                               [&](value_type& entry) { return pred(entry.first, entry.second); });
    std::size_t removed = static_cast<std::size_t>(entries_.end() - last);
    if (removed == 0) return 0;
    entries_.erase(last, entries_.end());
    rebuild_index();
    return removed;
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
    if (a.size() != b.size()) return false;
    for (const value_type& entry : a.entries_) {
      const V* other = b.get(entry.first);
      if (other == nullptr || !(*other == entry.second)) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::size_t kIndexThreshold = 12;

  // Small maps are searched here, inline: the walks over documents ask them for members all the time. The
  // indexed search of large ones is a call.
  template <class Q>
  [[gnu::always_inline]] std::size_t position(const Q& key) const {
    if (index_.empty()) {
      if constexpr (std::is_same_v<K, std::string> && std::is_same_v<KeyEqual, std::equal_to<>> &&
                    std::is_convertible_v<const Q&, std::string_view>) {
        // Keys of a schema are short and often of one length ("type", "enum", "$ref"): the first byte tells
        // most apart without a call to compare the rest.
        const std::string_view wanted(key);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
          const std::string& present = entries_[i].first;
          if (present.size() == wanted.size() && (wanted.empty() || present.front() == wanted.front()) &&
              std::string_view(present) == wanted) {
            return i;
          }
        }
      } else {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
          if (KeyEqual{}(entries_[i].first, key)) return i;
        }
      }
      return kNone;
    }
    return indexed_position(key);
  }

  template <class Q>
  [[gnu::noinline]] std::size_t indexed_position(const Q& key) const {
    std::size_t mask = index_.count() - 1;
    const std::uint32_t* slots = index_.slots();
    for (std::size_t slot = Hash{}(key) & mask;; slot = (slot + 1) & mask) {
      std::uint32_t at = slots[slot];
      if (at == 0) return kNone;
      if (KeyEqual{}(entries_[at - 1].first, key)) return at - 1;
    }
  }

  void note_appended() {
    if (index_.empty()) {
      if (entries_.size() >= kIndexThreshold) rebuild_index();
      return;
    }
    if (entries_.size() * 2 > index_.count()) {
      rebuild_index();
      return;
    }
    place(entries_.size() - 1);
  }

  void place(std::size_t i) {
    std::size_t mask = index_.count() - 1;
    std::uint32_t* slots = index_.slots();
    std::size_t slot = Hash{}(entries_[i].first) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(i + 1);
  }

  // An index for at least `room` entries (and at least those present), or none while the map is small.
  void rebuild_index(std::size_t room = 0) {
    index_ = detail::SlotTable();
    std::size_t needed = std::max(room, entries_.size());
    if (needed < kIndexThreshold) return;
    std::size_t capacity = 16;
    while (capacity < needed * 4) capacity *= 2;
    index_ = detail::SlotTable(capacity);
    for (std::size_t i = 0; i < entries_.size(); ++i) place(i);
  }

  std::vector<value_type> entries_;
  // A slot holds entry position + 1; 0 is an empty slot. None while the map is small.
  detail::SlotTable index_;
};

}  // namespace tolvane::json
