// Rooms in which the entries of containers being read gather, one room per nesting depth, before each container
// moves into one of just its size.
#pragma once

#include <cstddef>
#include <deque>
#include <iterator>

namespace tolvane::json {

// A reader that cannot tell how many entries a container holds before it has read them would grow the container
// in its place: reallocated at each doubling, and keeping up to half its room spare for as long as the tree
// lives. Its entries gather here instead, in the room of its depth, and move once into a container of their
// size. The room is then kept, empty, for the next container at that depth, so that a room grows once for the
// whole read; one that grew large is let go, so that one large container does not keep its room for the rest of
// the run.
//
// Containers open and close innermost first. A room never moves while others are added (a deque), and a
// container opened inside another's entry gathers in the next room, so an entry being read keeps its place.
template <class Container>
class GatheringRooms {
 public:
  // The empty room of a container that opens now, inside those open already.
  Container& open() {
    if (open_ == rooms_.size()) rooms_.emplace_back();
    return rooms_[open_++];
  }
  // The innermost open container's room.
  Container& innermost() { return rooms_[open_ - 1]; }
  // Closes the innermost open container: its entries, in a container of just their size.
  Container close() {
    Container& room = rooms_[--open_];
    Container taken = take_exactly(room);
    if (room.capacity() > kKeptCapacity) room = Container();
    return taken;
  }

 private:
  static constexpr std::size_t kKeptCapacity = 64;

  // Leaves `room` empty, with its room.
  static Container take_exactly(Container& room) {
    if constexpr (requires { room.take_exactly(); }) {
      return room.take_exactly();
    } else {
      Container taken(std::make_move_iterator(room.begin()), std::make_move_iterator(room.end()));
      room.clear();
      return taken;
    }
  }

  std::deque<Container> rooms_;
  std::size_t open_ = 0;
};

}  // namespace tolvane::json
