// The room, on the calling thread, in which the entries of a map being read gather before they move into a map of
// just their size.
#pragma once

#include "json/gathering_rooms.h"

namespace tolvane::openapi {

// A source that cannot tell how many entries a map holds before they are read (a JSON text read as it goes) would
// have the map grow in its place. The readers recurse through a map's entries rather than keep a reading state of
// their own, so the rooms (json/gathering_rooms.h) are the calling thread's, one set for each container type; a
// room is open for as long as this lives.
template <class Container>
class GatheringRoom {
 public:
  GatheringRoom() : room_(rooms().open()) {}
  ~GatheringRoom() {
    if (open_) rooms().close();
  }
  GatheringRoom(const GatheringRoom&) = delete;
  GatheringRoom& operator=(const GatheringRoom&) = delete;

  Container& get() { return room_; }
  // The entries, in a container of just their size; the room closes.
  Container take() {
    open_ = false;
    return rooms().close();
  }

 private:
  static json::GatheringRooms<Container>& rooms() {
    thread_local json::GatheringRooms<Container> all;
    return all;
  }

  Container& room_;
  bool open_ = true;
};

}  // namespace tolvane::openapi
