// The part of reading a map apart that every source shares: the entries found, their values are read beside each
// other and put in the map in the entries' order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "json/ordered_map.h"
#include "openapi/read/read_error.h"
#include "platform/parallel_for.h"
#include "platform/stack_size.h"

namespace tolvane::openapi {

// Reads the values of `count` entries beside each other, `read_one(i, item)` saying whether entry i read into
// `item`, then puts them in `out` in order under `take_key(i)`: a repeated key keeps its first place and takes the
// later value. Any failure is only said to be one (a read in one pass gives the real error).
template <class Item, class ReadOne, class TakeKey>
ReadStatus entries_read_apart(std::size_t count, const ReadOne& read_one, const TakeKey& take_key,
                              json::OrderedMap<std::string, Item>& out) {
  // Fewer entries than this on one thread are not worth a thread of their own.
  constexpr std::size_t kEntriesPerThread = 64;
  std::vector<Item> items(count);
  std::vector<char> read(count, 0);
  platform::parallel_for(
      count, [&](std::size_t i) { read[i] = read_one(i, items[i]) ? 1 : 0; }, kEntriesPerThread, 0,
      platform::kDeepStackBytes);
  for (const char entry_read : read) {
    if (entry_read == 0) return ReadError{"a map entry read apart failed"};
  }
  out.reserve(out.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    auto place = out.try_emplace(take_key(i)).first;
    place->second = std::move(items[i]);
  }
  return {};
}

}  // namespace tolvane::openapi
