// The parser's events of a large text, read in pieces beside each other: the chunks a plan cut out, each as a
// document of its own, and the rest of the text with them left out. Joined, the pieces give the events of the
// whole text, each mark where it stands in the whole, unless the parser refuses one or they show that a cut
// did not hold: then the text is to be read whole.
#pragma once

#include <yaml.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/piece_plan.h"

namespace tolvane::yaml::detail {

class PieceEvents {
 public:
  PieceEvents(std::string_view text, const PiecePlan& plan);
  ~PieceEvents();
  PieceEvents(const PieceEvents&) = delete;
  PieceEvents& operator=(const PieceEvents&) = delete;

  enum class Replay { Done, Stopped, Mismatch, Refused };
  // Parses the pieces beside each other, then hands `handle`, on the calling thread, the events of the whole
  // text in order. Stopped when `handle` returns false; Mismatch when the pieces do
  // not join into the events the whole text has; Refused when the parser refuses a piece (the whole text then
  // gives the error, which a piece alone might place or word otherwise). Once only.
  Replay replay(const std::function<bool(const yaml_event_t&)>& handle);

 private:
  // An event kept compact once its piece is parsed (libyaml's own events, each with its texts allocated apart,
  // are let go at once): its texts are in the piece's pool.
  struct StoredMark {
    std::uint32_t line = 0;
    std::uint32_t column = 0;
  };
  struct StoredEvent {
    yaml_event_type_t type = YAML_NO_EVENT;
    StoredMark start_mark;
    StoredMark end_mark;
    std::uint32_t value = 0;   // a scalar's text: offset in the pool
    std::uint32_t length = 0;
    std::uint32_t anchor = 0;  // 1 + the offset in the pool of a text ended by NUL; 0 for none
    std::uint32_t tag = 0;
    std::uint8_t style = 0;    // the scalar's, mapping's or sequence's
    std::uint8_t implicit = 0;  // scalar: plain (1) and quoted (2) implicit; collection or document start: 1
    bool directives = false;    // a document start with a version or tag directive
  };
  struct Piece {
    std::vector<StoredEvent> events;
    std::string pool;
  };

  struct Segment {
    std::size_t rest_line;  // first line in the rest of the text
    std::size_t line;       // that line in the whole text
  };
  class Joiner;

  static bool parse_all(std::string_view text, Piece& piece);

  std::string_view text_;
  const PiecePlan& plan_;
  std::string rest_;                // the text with every cut's lines left out
  std::vector<Segment> segments_;   // by rest_line
  std::vector<std::size_t> cut_rest_lines_;  // per cut: the line of the rest where its lines were
  std::vector<std::string_view> piece_texts_;  // [0] the rest, then every chunk of every cut in order
  std::vector<std::size_t> first_chunk_;       // per cut: its first chunk's index in piece_texts_
  std::vector<Piece> parsed_;
  std::vector<char> refused_;  // per piece: whether the parser refused it
};

}  // namespace tolvane::yaml::detail
