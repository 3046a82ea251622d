// Reads the pieces of a cut text beside each other and joins their events. A join is trusted only where the
// events prove the cut clean: the entry before each cut ends before the cut's lines (no quoted scalar or flow
// collection runs on past them, and no empty value takes its place from the text after them), every chunk is
// one block mapping whose first key stands where the plan put it, and no node of a chunk takes its place from
// the end of the chunk's text.
#include "yaml/piece_events.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/parallel_for.h"

namespace tolvane::yaml::detail {

namespace {

bool is_end(yaml_event_type_t type) { return type == YAML_MAPPING_END_EVENT || type == YAML_SEQUENCE_END_EVENT; }

bool is_start(yaml_event_type_t type) {
  return type == YAML_MAPPING_START_EVENT || type == YAML_SEQUENCE_START_EVENT;
}

bool is_node(yaml_event_type_t type) {
  return is_start(type) || type == YAML_SCALAR_EVENT || type == YAML_ALIAS_EVENT;
}

bool before(const yaml_mark_t& mark, std::size_t line, std::size_t column) {
  return mark.line < line || (mark.line == line && mark.column < column);
}

bool at_or_before(const yaml_mark_t& mark, std::size_t line, std::size_t column) {
  return mark.line < line || (mark.line == line && mark.column <= column);
}

bool has_directives(const yaml_event_t& event) {
  return event.data.document_start.version_directive != nullptr ||
         event.data.document_start.tag_directives.start != event.data.document_start.tag_directives.end;
}

// Every event of one text; false when the parser refuses it.
bool parse_all(std::string_view text, std::vector<yaml_event_t>& events) {
  yaml_parser_t parser{};
  if (yaml_parser_initialize(&parser) == 0) return false;
  std::unique_ptr<yaml_parser_t, void (*)(yaml_parser_t*)> owned(&parser, yaml_parser_delete);
  yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  events.reserve(text.size() / 12 + 8);
  while (true) {
    yaml_event_t event{};
    if (yaml_parser_parse(&parser, &event) == 0) return false;
    events.push_back(event);
    if (event.type == YAML_STREAM_END_EVENT) return true;
  }
}

}  // namespace

PieceEvents::PieceEvents(std::string_view text, const PiecePlan& plan) : text_(text), plan_(plan) {
  const std::vector<std::size_t>& starts = plan.line_starts;
  const std::size_t lines = starts.size() - 1;
  std::vector<std::size_t> by_begin(plan.cuts.size());
  for (std::size_t i = 0; i < by_begin.size(); ++i) by_begin[i] = i;
  std::sort(by_begin.begin(), by_begin.end(),
            [&plan](std::size_t a, std::size_t b) { return plan.cuts[a].begin_line < plan.cuts[b].begin_line; });
  cut_rest_lines_.resize(plan.cuts.size());
  std::size_t kept_from = 0;
  std::size_t rest_lines = 0;
  auto keep = [&](std::size_t until) {
    segments_.push_back({rest_lines, kept_from});
    rest_.append(text.substr(starts[kept_from], starts[until] - starts[kept_from]));
    rest_lines += until - kept_from;
  };
  for (std::size_t index : by_begin) {
    const Cut& cut = plan.cuts[index];
    keep(cut.begin_line);
    cut_rest_lines_[index] = rest_lines;
    kept_from = cut.end_line;
  }
  keep(lines);

  piece_texts_.push_back(rest_);
  for (const Cut& cut : plan.cuts) {
    first_chunk_.push_back(piece_texts_.size());
    for (std::size_t i = 0; i < cut.chunk_lines.size(); ++i) {
      const std::size_t end = i + 1 < cut.chunk_lines.size() ? cut.chunk_lines[i + 1] : cut.end_line;
      piece_texts_.push_back(text.substr(starts[cut.chunk_lines[i]], starts[end] - starts[cut.chunk_lines[i]]));
    }
  }
}

PieceEvents::~PieceEvents() {
  platform::parallel_for(
      events_.size(),
      [this](std::size_t piece) {
        for (yaml_event_t& event : events_[piece]) yaml_event_delete(&event);
      },
      1);
}

namespace {

enum PieceState : int { kUntaken, kTaken, kParsed, kRefused };

}  // namespace

bool PieceEvents::parse_piece(std::size_t piece, bool wait) {
  std::atomic<int>& state = states_[piece];
  int untaken = kUntaken;
  if (state.compare_exchange_strong(untaken, kTaken, std::memory_order_acq_rel)) {
    const bool parsed = parse_all(piece_texts_[piece], events_[piece]);
    state.store(parsed ? kParsed : kRefused, std::memory_order_release);
    state.notify_all();
    return parsed;
  }
  if (!wait) return true;
  for (int now = state.load(std::memory_order_acquire); now == kTaken; now = state.load(std::memory_order_acquire)) {
    state.wait(kTaken, std::memory_order_acquire);
  }
  return state.load(std::memory_order_acquire) == kParsed;
}

// Walks the rest's events, placing each cut's chunks where its run of entries stood.
class PieceEvents::Joiner {
 public:
  Joiner(PieceEvents& pieces, const std::function<bool(const yaml_event_t&)>& handle)
      : pieces_(pieces), plan_(pieces.plan_), handle_(handle) {}

  Replay run() {
    if (!pieces_.parse_piece(0, true)) return Replay::Refused;
    for (const yaml_event_t& event : pieces_.events_[0]) {
      Replay step = rest_event(event);
      if (step != Replay::Done) return step;
    }
    return Replay::Done;
  }

 private:
  struct Level {
    bool block = false;
    bool mapping = false;
    std::size_t children = 0;
  };
  // A cut whose key entry has been seen and whose chunks wait for that entry's end.
  struct Open {
    std::size_t cut = 0;
    std::size_t depth = 0;              // levels open inside its mapping
    std::size_t children_at_key = 0;
    std::size_t bound_line = 0;         // in the rest: where the cut's lines were
    std::size_t bound_column = 0;       // the indentation of the line after them
  };

  std::size_t whole_line(std::size_t rest_line) const {
    auto after = std::upper_bound(pieces_.segments_.begin(), pieces_.segments_.end(), rest_line,
                                  [](std::size_t line, const Segment& s) { return line < s.rest_line; });
    const Segment& segment = *(after - 1);
    return segment.line + (rest_line - segment.rest_line);
  }

  std::size_t indent_of(std::size_t line) const {
    const std::vector<std::size_t>& starts = plan_.line_starts;
    if (line + 1 >= starts.size()) return 0;
    std::size_t i = starts[line];
    while (i < starts[line + 1] && pieces_.text_[i] == ' ') ++i;
    return i - starts[line];
  }

  void track(const yaml_event_t& event) {
    if (is_start(event.type)) {
      const bool mapping = event.type == YAML_MAPPING_START_EVENT;
      const bool block = mapping ? event.data.mapping_start.style == YAML_BLOCK_MAPPING_STYLE
                                 : event.data.sequence_start.style == YAML_BLOCK_SEQUENCE_STYLE;
      levels_.push_back({block, mapping, 0});
      return;
    }
    if (is_end(event.type)) {
      if (!levels_.empty()) levels_.pop_back();
    } else if (!is_node(event.type)) {
      return;
    }
    if (!levels_.empty()) ++levels_.back().children;
  }

  Replay rest_event(const yaml_event_t& event) {
    const yaml_event_type_t type = event.type;
    if (type == YAML_DOCUMENT_START_EVENT && has_directives(event)) return Replay::Mismatch;
    if (type == YAML_STREAM_END_EVENT && (next_cut_ < plan_.cuts.size() || !open_.empty())) return Replay::Mismatch;

    yaml_event_t placed = event;
    placed.start_mark.line = whole_line(event.start_mark.line);
    placed.end_mark.line = whole_line(event.end_mark.line);

    // The entry before a cut is over when its mapping takes its next child or ends.
    while (!open_.empty()) {
      const Open& open = open_.back();
      if (levels_.size() != open.depth || levels_[open.depth - 1].children != open.children_at_key + 2) break;
      const Cut& cut = plan_.cuts[open.cut];
      if (!is_end(type) && (placed.start_mark.line != cut.end_line || placed.start_mark.column != cut.column)) {
        return Replay::Mismatch;
      }
      Replay chunks = replay_chunks(open.cut);
      if (chunks != Replay::Done) return chunks;
      open_.pop_back();
    }

    if (is_node(type) && next_cut_ < plan_.cuts.size()) {
      const Cut& cut = plan_.cuts[next_cut_];
      if (placed.start_mark.line == cut.key_line && placed.start_mark.column == cut.column && !levels_.empty() &&
          levels_.back().mapping && levels_.back().block && levels_.back().children % 2 == 0) {
        open_.push_back({next_cut_, levels_.size(), levels_.back().children, pieces_.cut_rest_lines_[next_cut_],
                         indent_of(cut.end_line)});
        ++next_cut_;
      }
    }

    // Within the entries before open cuts, a node starts before the cut's place and everything but the end of
    // a block collection (placed where the text goes on) ends by it.
    const bool block_end = is_end(type) && !levels_.empty() && levels_.back().block;
    for (const Open& open : open_) {
      if (is_node(type) && !before(event.start_mark, open.bound_line, open.bound_column)) return Replay::Mismatch;
      if (!block_end && !at_or_before(event.end_mark, open.bound_line, open.bound_column)) return Replay::Mismatch;
    }

    if (!handle_(placed)) return Replay::Stopped;
    track(event);
    return Replay::Done;
  }

  Replay replay_chunks(std::size_t cut_index) {
    const Cut& cut = plan_.cuts[cut_index];
    for (std::size_t i = 0; i < cut.chunk_lines.size(); ++i) {
      const std::size_t end = i + 1 < cut.chunk_lines.size() ? cut.chunk_lines[i + 1] : cut.end_line;
      Replay chunk = replay_chunk(pieces_.first_chunk_[cut_index] + i, cut.chunk_lines[i], end, cut.column);
      if (chunk != Replay::Done) return chunk;
    }
    return Replay::Done;
  }

  // One chunk's entries, its own block mapping and document left out.
  Replay replay_chunk(std::size_t piece, std::size_t first_line, std::size_t end_line, std::uint32_t column) {
    if (!pieces_.parse_piece(piece, true)) return Replay::Refused;
    const std::vector<yaml_event_t>& events = pieces_.events_[piece];
    const std::size_t n = events.size();
    if (n < 8 || events[0].type != YAML_STREAM_START_EVENT || events[1].type != YAML_DOCUMENT_START_EVENT ||
        has_directives(events[1]) || events[2].type != YAML_MAPPING_START_EVENT ||
        events[2].data.mapping_start.style != YAML_BLOCK_MAPPING_STYLE ||
        events[2].data.mapping_start.anchor != nullptr || events[2].data.mapping_start.tag != nullptr ||
        events[3].start_mark.line != 0 || events[3].start_mark.column != column ||
        events[n - 3].type != YAML_MAPPING_END_EVENT || events[n - 2].type != YAML_DOCUMENT_END_EVENT ||
        events[n - 1].type != YAML_STREAM_END_EVENT) {
      return Replay::Mismatch;
    }
    // A chunk ending in a line break ends where the next piece of the text starts: no node may start there, as
    // an empty value placed at the next token would.
    const std::string_view chunk_text = pieces_.piece_texts_[piece];
    const bool ends_in_break = !chunk_text.empty() && chunk_text.back() == '\n';
    const std::size_t lines = end_line - first_line;
    const std::size_t depth = levels_.size();
    for (std::size_t i = 3; i + 3 < n; ++i) {
      const yaml_event_t& event = events[i];
      if (is_node(event.type) && ends_in_break && event.start_mark.line >= lines) return Replay::Mismatch;
      yaml_event_t placed = event;
      placed.start_mark.line += first_line;
      placed.end_mark.line += first_line;
      if (!handle_(placed)) return Replay::Stopped;
      track(event);
      // The chunk's own mapping closes only at its end.
      if (levels_.size() < depth) return Replay::Mismatch;
    }
    if (levels_.size() != depth) return Replay::Mismatch;
    return Replay::Done;
  }

  PieceEvents& pieces_;
  const PiecePlan& plan_;
  const std::function<bool(const yaml_event_t&)>& handle_;
  std::vector<Level> levels_;
  std::vector<Open> open_;
  std::size_t next_cut_ = 0;
};

PieceEvents::Replay PieceEvents::replay(const std::function<bool(const yaml_event_t&)>& handle) {
  const std::size_t pieces = piece_texts_.size();
  events_.resize(pieces);
  states_ = std::make_unique<std::atomic<int>[]>(pieces);
  for (std::size_t i = 0; i < pieces; ++i) states_[i].store(kUntaken, std::memory_order_relaxed);
  Replay replay = Replay::Done;
  // Task 0 replays, parsing itself each piece it reaches that no other thread has taken, so that it never
  // waits for a thread that could not be had; the other tasks parse the pieces in order.
  platform::parallel_for(
      pieces + 1,
      [&](std::size_t task) {
        if (task == 0) {
          replay = Joiner(*this, handle).run();
          abandoned_.store(true, std::memory_order_relaxed);
        } else if (!abandoned_.load(std::memory_order_relaxed)) {
          parse_piece(task - 1, false);
        }
      },
      1);
  return replay;
}

}  // namespace tolvane::yaml::detail
