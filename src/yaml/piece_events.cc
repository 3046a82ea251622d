// Reads the pieces of a cut text beside each other and joins their events. A join is trusted only where the
// events prove the cut clean: the entry before each cut ends before the cut's lines (no quoted scalar or flow
// collection runs on past them, and no empty value takes its place from the text after them), every chunk is
// one block mapping whose first key stands where the plan put it, and no node of a chunk takes its place from
// the end of the chunk's text.
#include "yaml/piece_events.h"

#include <algorithm>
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

bool before(const auto& mark, std::size_t line, std::size_t column) {
  return mark.line < line || (mark.line == line && mark.column < column);
}

bool at_or_before(const auto& mark, std::size_t line, std::size_t column) {
  return mark.line < line || (mark.line == line && mark.column <= column);
}

}  // namespace

// Every event of one text, kept compact; false when the parser refuses it.
bool PieceEvents::parse_all(std::string_view text, Piece& piece) {
  yaml_parser_t parser{};
  if (yaml_parser_initialize(&parser) == 0) return false;
  std::unique_ptr<yaml_parser_t, void (*)(yaml_parser_t*)> owned(&parser, yaml_parser_delete);
  yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  piece.events.reserve(text.size() / 12 + 8);
  piece.pool.reserve(text.size() / 2 + 16);
  auto keep_text = [&piece](const yaml_char_t* name) -> std::uint32_t {
    if (name == nullptr) return 0;
    const std::uint32_t at = static_cast<std::uint32_t>(piece.pool.size()) + 1;
    piece.pool.append(reinterpret_cast<const char*>(name));
    piece.pool.push_back('\0');
    return at;
  };
  while (true) {
    yaml_event_t event{};
    if (yaml_parser_parse(&parser, &event) == 0) return false;
    StoredEvent& kept = piece.events.emplace_back();
    kept.type = event.type;
    kept.start_mark = {static_cast<std::uint32_t>(event.start_mark.line), static_cast<std::uint32_t>(event.start_mark.column)};
    kept.end_mark = {static_cast<std::uint32_t>(event.end_mark.line), static_cast<std::uint32_t>(event.end_mark.column)};
    switch (event.type) {
      case YAML_DOCUMENT_START_EVENT:
        kept.directives = event.data.document_start.version_directive != nullptr ||
                          event.data.document_start.tag_directives.start != event.data.document_start.tag_directives.end;
        kept.implicit = event.data.document_start.implicit != 0 ? 1 : 0;
        break;
      case YAML_SCALAR_EVENT:
        kept.value = static_cast<std::uint32_t>(piece.pool.size());
        kept.length = static_cast<std::uint32_t>(event.data.scalar.length);
        piece.pool.append(reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length);
        kept.anchor = keep_text(event.data.scalar.anchor);
        kept.tag = keep_text(event.data.scalar.tag);
        kept.style = static_cast<std::uint8_t>(event.data.scalar.style);
        kept.implicit = static_cast<std::uint8_t>((event.data.scalar.plain_implicit != 0 ? 1 : 0) |
                                                  (event.data.scalar.quoted_implicit != 0 ? 2 : 0));
        break;
      case YAML_SEQUENCE_START_EVENT:
        kept.anchor = keep_text(event.data.sequence_start.anchor);
        kept.tag = keep_text(event.data.sequence_start.tag);
        kept.style = static_cast<std::uint8_t>(event.data.sequence_start.style);
        kept.implicit = event.data.sequence_start.implicit != 0 ? 1 : 0;
        break;
      case YAML_MAPPING_START_EVENT:
        kept.anchor = keep_text(event.data.mapping_start.anchor);
        kept.tag = keep_text(event.data.mapping_start.tag);
        kept.style = static_cast<std::uint8_t>(event.data.mapping_start.style);
        kept.implicit = event.data.mapping_start.implicit != 0 ? 1 : 0;
        break;
      case YAML_ALIAS_EVENT:
        kept.anchor = keep_text(event.data.alias.anchor);
        break;
      default:
        break;
    }
    yaml_event_delete(&event);
    if (kept.type == YAML_STREAM_END_EVENT) return true;
  }
}

namespace {

// The event as the parser gave it, its texts in `pool`, its lines moved by `lines`. Documents never carry
// their directives: those never pass a join.
yaml_event_t expand(const auto& kept, const std::string& pool, std::size_t lines_before) {
  auto text = [&pool](std::uint32_t at) -> yaml_char_t* {
    return at == 0 ? nullptr : reinterpret_cast<yaml_char_t*>(const_cast<char*>(pool.data() + at - 1));
  };
  yaml_event_t event{};
  event.type = kept.type;
  event.start_mark.line = kept.start_mark.line + lines_before;
  event.start_mark.column = kept.start_mark.column;
  event.end_mark.line = kept.end_mark.line + lines_before;
  event.end_mark.column = kept.end_mark.column;
  switch (kept.type) {
    case YAML_DOCUMENT_START_EVENT:
      event.data.document_start.implicit = kept.implicit;
      break;
    case YAML_SCALAR_EVENT:
      event.data.scalar.value = reinterpret_cast<yaml_char_t*>(const_cast<char*>(pool.data() + kept.value));
      event.data.scalar.length = kept.length;
      event.data.scalar.anchor = text(kept.anchor);
      event.data.scalar.tag = text(kept.tag);
      event.data.scalar.style = static_cast<yaml_scalar_style_t>(kept.style);
      event.data.scalar.plain_implicit = kept.implicit & 1;
      event.data.scalar.quoted_implicit = (kept.implicit >> 1) & 1;
      break;
    case YAML_SEQUENCE_START_EVENT:
      event.data.sequence_start.anchor = text(kept.anchor);
      event.data.sequence_start.tag = text(kept.tag);
      event.data.sequence_start.style = static_cast<yaml_sequence_style_t>(kept.style);
      event.data.sequence_start.implicit = kept.implicit;
      break;
    case YAML_MAPPING_START_EVENT:
      event.data.mapping_start.anchor = text(kept.anchor);
      event.data.mapping_start.tag = text(kept.tag);
      event.data.mapping_start.style = static_cast<yaml_mapping_style_t>(kept.style);
      event.data.mapping_start.implicit = kept.implicit;
      break;
    case YAML_ALIAS_EVENT:
      event.data.alias.anchor = text(kept.anchor);
      break;
    default:
      break;
  }
  return event;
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

PieceEvents::~PieceEvents() = default;

// Walks the rest's events, placing each cut's chunks where its run of entries stood.
class PieceEvents::Joiner {
 public:
  Joiner(PieceEvents& pieces, const std::function<bool(const yaml_event_t&)>& handle)
      : pieces_(pieces), plan_(pieces.plan_), handle_(handle) {}

  Replay run() {
    if (pieces_.refused_[0] != 0) return Replay::Refused;
    for (const StoredEvent& event : pieces_.parsed_[0].events) {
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

  void track(const StoredEvent& event) {
    if (is_start(event.type)) {
      const bool mapping = event.type == YAML_MAPPING_START_EVENT;
      const bool block = mapping ? event.style == YAML_BLOCK_MAPPING_STYLE : event.style == YAML_BLOCK_SEQUENCE_STYLE;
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

  Replay rest_event(const StoredEvent& event) {
    const yaml_event_type_t type = event.type;
    if (type == YAML_DOCUMENT_START_EVENT && event.directives) return Replay::Mismatch;
    if (type == YAML_STREAM_END_EVENT && (next_cut_ < plan_.cuts.size() || !open_.empty())) return Replay::Mismatch;

    yaml_event_t placed = expand(event, pieces_.parsed_[0].pool, 0);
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
    if (pieces_.refused_[piece] != 0) return Replay::Refused;
    const std::vector<StoredEvent>& events = pieces_.parsed_[piece].events;
    const std::string& pool = pieces_.parsed_[piece].pool;
    const std::size_t n = events.size();
    if (n < 8 || events[0].type != YAML_STREAM_START_EVENT || events[1].type != YAML_DOCUMENT_START_EVENT ||
        events[1].directives || events[2].type != YAML_MAPPING_START_EVENT ||
        events[2].style != YAML_BLOCK_MAPPING_STYLE || events[2].anchor != 0 || events[2].tag != 0 ||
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
      const StoredEvent& event = events[i];
      if (is_node(event.type) && ends_in_break && event.start_mark.line >= lines) return Replay::Mismatch;
      const yaml_event_t placed = expand(event, pool, first_line);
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
  parsed_.resize(pieces);
  refused_.assign(pieces, 0);
  // Every piece is parsed before the join begins: a join that took pieces as they came would, on a busy
  // machine, run ahead of threads not yet running and parse their pieces itself.
  platform::parallel_for(
      pieces, [this](std::size_t piece) { refused_[piece] = parse_all(piece_texts_[piece], parsed_[piece]) ? 0 : 1; },
      1);
  const Replay replay = Joiner(*this, handle).run();
  return replay;
}

}  // namespace tolvane::yaml::detail
