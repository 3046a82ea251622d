// A room in which the entries of a container being read gather before they move into a container of just their
// size.
#pragma once

#include <cstddef>
#include <deque>

namespace tolvane::openapi {

// A source that cannot tell how many entries a map holds before they are read (a JSON text read as it goes) would
// have the map grow in its place: reallocated at each doubling, and keeping up to half its room spare for as long
// as the document lives. The entries gather here instead, and move once into a map of their size.
//
// One room per nesting depth on each thread, reused by every container of the type at that depth: a map read
// inside another's entry gathers in the next room, so a room never grows while an entry of it is being read. A
// room that grew large is let go once its container is done, so that one large map does not keep its room for the
// rest of the run.
template <class Container>
class GatheringRoom {
 public:
  GatheringRoom() : depth_(depth()++) {
    if (depth_ == rooms().size()) rooms().emplace_back();
  }
  ~GatheringRoom() {
    Container& room = rooms()[depth_];
    if (room.capacity() > kKeptCapacity) {
      room = Container();
    } else {
      room.clear();
    }
    --depth();
  }
  GatheringRoom(const GatheringRoom&) = delete;
  GatheringRoom& operator=(const GatheringRoom&) = delete;

  Container& get() { return rooms()[depth_]; }

 private:
  static constexpr std::size_t kKeptCapacity = 64;

  // A deque: adding the room of a new depth moves none of the others.
  static std::deque<Container>& rooms() {
    thread_local std::deque<Container> all;
    return all;
  }
  static std::size_t& depth() {
    thread_local std::size_t open = 0;
    return open;
  }

  std::size_t depth_;
};

}  // namespace tolvane::openapi
