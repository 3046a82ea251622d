// The stable sort behind every fixed order of the output: insertion up to 20 elements, merging beyond.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tolvane::naming {

inline constexpr std::size_t kInsertionSortLimit = 20;

// Sorts stably by `goes_before(a, b)`. Safe for any comparison, also one that is not a strict
// weak order: no index ever leaves the range, so a comparison that contradicts itself gives some
// permutation of the elements, never undefined behaviour.
template <typename T, typename GoesBefore>
void stable_sort_by(std::vector<T>& items, GoesBefore goes_before);

namespace detail {

// Each element moves left past the earlier elements it goes before, stopping at the first it
// does not go before.
template <typename T, typename GoesBefore>
void insertion_sort(std::vector<T>& items, std::size_t begin, std::size_t end, GoesBefore& goes_before) {
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (!goes_before(items[i], items[i - 1])) continue;
    T moving = std::move(items[i]);
    std::size_t j = i;
    do {
      items[j] = std::move(items[j - 1]);
      --j;
    } while (j > begin && goes_before(moving, items[j - 1]));
    items[j] = std::move(moving);
  }
}

template <typename T, typename GoesBefore>
void merge_sort(std::vector<T>& items, std::size_t begin, std::size_t end, std::vector<T>& buffer,
                GoesBefore& goes_before) {
  if (end - begin <= kInsertionSortLimit) {
    insertion_sort(items, begin, end, goes_before);
    return;
  }
  const std::size_t middle = begin + (end - begin) / 2;
  merge_sort(items, begin, middle, buffer, goes_before);
  merge_sort(items, middle, end, buffer, goes_before);
  // An element of the right half is taken first only when it goes before the left one: ties keep
  // their order.
  buffer.clear();
  std::size_t left = begin;
  std::size_t right = middle;
  while (left < middle && right < end) {
    if (goes_before(items[right], items[left])) {
      buffer.push_back(std::move(items[right++]));
    } else {
      buffer.push_back(std::move(items[left++]));
    }
  }
  while (left < middle) buffer.push_back(std::move(items[left++]));
  while (right < end) buffer.push_back(std::move(items[right++]));
  for (std::size_t k = 0; k < buffer.size(); ++k) items[begin + k] = std::move(buffer[k]);
}

}  // namespace detail

template <typename T, typename GoesBefore>
void stable_sort_by(std::vector<T>& items, GoesBefore goes_before) {
  if (items.size() <= kInsertionSortLimit) {
    detail::insertion_sort(items, 0, items.size(), goes_before);
    return;
  }
  std::vector<T> buffer;
  buffer.reserve(items.size());
  detail::merge_sort(items, 0, items.size(), buffer, goes_before);
}

}  // namespace tolvane::naming
