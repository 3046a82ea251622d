// The parser's events of a large text, read in pieces beside each other: the chunks a plan cut out, each as a
// document of its own, and the rest of the text with them left out. Replayed while the others are still read,
// the pieces give the events of the whole text, each mark where it stands in the whole, unless the parser
// refuses one or they show that a cut did not hold: then the text is to be read whole.
#pragma once

#include <yaml.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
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
  // Parses the pieces beside each other and hands `handle`, on the calling thread, the events of the whole
  // text in order as their pieces are ready. Stopped when `handle` returns false; Mismatch when the pieces do
  // not join into the events the whole text has; Refused when the parser refuses a piece (the whole text then
  // gives the error, which a piece alone might place or word otherwise). Once only.
  Replay replay(const std::function<bool(const yaml_event_t&)>& handle);

 private:
  struct Segment {
    std::size_t rest_line;  // first line in the rest of the text
    std::size_t line;       // that line in the whole text
  };
  class Joiner;

  // Parses a piece unless another thread has taken it; on the replaying thread, waits for one that has been
  // taken. Whether the parser took it.
  bool parse_piece(std::size_t piece, bool wait);

  std::string_view text_;
  const PiecePlan& plan_;
  std::string rest_;                // the text with every cut's lines left out
  std::vector<Segment> segments_;   // by rest_line
  std::vector<std::size_t> cut_rest_lines_;  // per cut: the line of the rest where its lines were
  std::vector<std::string_view> piece_texts_;  // [0] the rest, then every chunk of every cut in order
  std::vector<std::size_t> first_chunk_;       // per cut: its first chunk's index in piece_texts_
  std::vector<std::vector<yaml_event_t>> events_;
  std::unique_ptr<std::atomic<int>[]> states_;  // per piece: a PieceState
  std::atomic<bool> abandoned_{false};          // the replay is over: pieces not yet taken need no parsing
};

}  // namespace tolvane::yaml::detail
