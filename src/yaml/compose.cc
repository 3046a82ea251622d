// Composes a YAML text into a node tree: libyaml's events in, an arena of nodes out, limits checked per event.
#include "yaml/compose.h"

#include <yaml.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "yaml/key_set.h"
#include "yaml/merge.h"
#include "yaml/piece_events.h"
#include "yaml/piece_plan.h"

namespace tolvane::yaml {

namespace {

constexpr std::uint32_t kMaxDepthCap = 255;  // heights are kept in one byte
constexpr NodeId kInProgress = std::numeric_limits<NodeId>::max();
constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

Mark to_mark(const yaml_mark_t& mark) {
  auto clamp = [](std::size_t n) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(n + 1, std::numeric_limits<std::uint32_t>::max()));
  };
  return Mark{clamp(mark.line), clamp(mark.column)};
}

std::string_view as_view(const yaml_char_t* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

ScalarStyle to_style(yaml_scalar_style_t style) {
  switch (style) {
    case YAML_SINGLE_QUOTED_SCALAR_STYLE: return ScalarStyle::SingleQuoted;
    case YAML_DOUBLE_QUOTED_SCALAR_STYLE: return ScalarStyle::DoubleQuoted;
    case YAML_LITERAL_SCALAR_STYLE: return ScalarStyle::Literal;
    case YAML_FOLDED_SCALAR_STYLE: return ScalarStyle::Folded;
    case YAML_ANY_SCALAR_STYLE:
    case YAML_PLAIN_SCALAR_STYLE: return ScalarStyle::Plain;
  }
  return ScalarStyle::Plain;
}

// The line and column of a byte offset, for the parser's encoding errors, which carry only an offset.
Mark mark_of_offset(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80 && c != '\r') {
      ++column;
    }
  }
  return Mark{line, column};
}

// Lets the anchor table be searched with the parser's text, without a temporary string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

class ParserHandle {
 public:
  ParserHandle() { ok_ = yaml_parser_initialize(&parser_) != 0; }
  ~ParserHandle() {
    if (ok_) yaml_parser_delete(&parser_);
  }
  ParserHandle(const ParserHandle&) = delete;
  ParserHandle& operator=(const ParserHandle&) = delete;
  bool ok() const { return ok_; }
  yaml_parser_t* get() { return &parser_; }

 private:
  yaml_parser_t parser_{};
  bool ok_ = false;
};

class EventHandle {
 public:
  EventHandle() = default;
  ~EventHandle() { yaml_event_delete(&event_); }
  EventHandle(const EventHandle&) = delete;
  EventHandle& operator=(const EventHandle&) = delete;
  yaml_event_t* get() { return &event_; }
  const yaml_event_t& operator*() const { return event_; }

 private:
  yaml_event_t event_{};
};

}  // namespace

// Builds the arena from events. One instance composes one text.
class Composer {
 public:
  Composer(std::string_view text, const ComposeOptions& options)
      : text_(text),
        max_depth_(std::min(options.max_depth, kMaxDepthCap)),
        max_alias_nodes_(options.max_alias_nodes),
        max_alias_bytes_(options.max_alias_bytes),
        storage_(std::make_unique<detail::DocumentStorage>()) {
    storage_->tags.emplace_back();
    storage_->anchors.emplace_back();
    storage_->decorations.emplace_back();
    anchored_sizes_.push_back({});
  }

  Result<Document> run();
  // The document from the events of a text read in pieces; none when the pieces do not join or the events are
  // refused (the text read whole then gives the error, as it would have).
  std::optional<Document> run_from(detail::PieceEvents& pieces);

 private:
  void reserve();
  struct Frame {
    NodeId node = 0;
    std::size_t first = 0;      // index into pending_ of the first child
    std::uint64_t expanded = 0;  // nodes below, aliases expanded
    std::uint64_t expanded_bytes = 0;  // scalar text below, aliases expanded
    std::uint8_t height = 0;     // tallest child
    bool mapping = false;
    bool awaiting_merge_value = false;
    detail::KeySet keys;
  };

  Result<void> handle(const yaml_event_t& event);
  Result<void> open(NodeKind kind, const yaml_event_t& event, const yaml_char_t* tag,
                    const yaml_char_t* anchor);
  Result<void> close();
  Result<void> scalar(const yaml_event_t& event);
  Result<void> alias(const yaml_event_t& event);
  // What a node brings in with it, aliases expanded.
  struct Extent {
    std::uint64_t nodes = 0;
    std::uint64_t bytes = 0;
  };
  Result<void> attach(NodeId id, Mark at, Extent extent);

  NodeId new_node(NodeKind kind, const yaml_mark_t& mark, const yaml_char_t* tag, const yaml_char_t* anchor);
  std::uint32_t intern_tag(const yaml_char_t* tag);
  void define_anchor(NodeId id, NodeId value);
  Node node(NodeId id) const { return Node(storage_.get(), id); }
  // The index into storage_->anchors of a node's anchor (0 when it has none).
  std::uint32_t anchor_of(NodeId id) const { return storage_->decorations[storage_->nodes[id].decoration].anchor; }
  Error parser_error(yaml_parser_t* parser) const;

  std::string_view text_;
  std::uint32_t max_depth_;
  std::uint64_t max_alias_nodes_;
  std::uint64_t max_alias_bytes_;
  std::uint64_t alias_bytes_ = 0;
  std::unique_ptr<detail::DocumentStorage> storage_;

  std::vector<Frame> frames_;  // frames_[0, open_) are open; later ones are kept for reuse
  std::size_t open_ = 0;
  std::vector<NodeId> pending_;             // children of the open collections
  // Per anchor (indexed as storage_->anchors): the nodes and scalar bytes in its node, aliases expanded.
  std::vector<Extent> anchored_sizes_;
  std::unordered_map<std::string, std::uint32_t> tag_ids_;
  // kInProgress while the anchored node is open.
  std::unordered_map<std::string, NodeId, TextHash, std::equal_to<>> anchors_;
  int documents_ = 0;
  bool have_root_ = false;
  bool done_ = false;
};

void Composer::reserve() {
  // Room for a node every 8 bytes and for all the text: OpenAPI documents have about one node every 9 bytes,
  // and reserved pages that are never written cost nothing, while growing copies everything written so far.
  storage_->text.reserve(text_.size() + 16);
  storage_->nodes.reserve(text_.size() / 8 + 16);
  storage_->children.reserve(text_.size() / 8 + 16);
}

std::optional<Document> Composer::run_from(detail::PieceEvents& pieces) {
  reserve();
  const detail::PieceEvents::Replay replay =
      pieces.replay([this](const yaml_event_t& event) { return handle(event).ok(); });
  if (replay != detail::PieceEvents::Replay::Done || !done_) return std::nullopt;
  storage_->in_pieces = true;
  return Document(std::move(storage_));
}

Result<Document> Composer::run() {
  // libyaml holds marks and offsets in size_t, but the arena uses 32-bit offsets.
  if (text_.size() > kMaxOffset) return Error{"the YAML text is too large (4 GiB or more)", Mark{1, 1}};
  reserve();

  ParserHandle parser;
  if (!parser.ok()) return Error{"out of memory while preparing the YAML parser", Mark{}};
  yaml_parser_set_encoding(parser.get(), YAML_UTF8_ENCODING);
  yaml_parser_set_input_string(parser.get(), reinterpret_cast<const unsigned char*>(text_.data()),
                               text_.size());
  while (!done_) {
    EventHandle event;
    if (yaml_parser_parse(parser.get(), event.get()) == 0) return parser_error(parser.get());
    Result<void> handled = handle(*event);
    if (!handled) return std::move(handled).take_error();
  }
  return Document(std::move(storage_));
}

Result<void> Composer::handle(const yaml_event_t& event) {
  switch (event.type) {
    case YAML_NO_EVENT:
    case YAML_STREAM_START_EVENT:
    case YAML_DOCUMENT_END_EVENT:
      return {};
    case YAML_DOCUMENT_START_EVENT:
      if (++documents_ > 1) {
        return Error{"the text holds more than one YAML document", to_mark(event.start_mark)};
      }
      return {};
    case YAML_STREAM_END_EVENT:
      if (!have_root_) {
        // No document at all: an empty plain scalar, which readers take as null.
        storage_->root = new_node(NodeKind::Scalar, yaml_mark_t{0, 0, 0}, nullptr, nullptr);
      }
      done_ = true;
      return {};
    case YAML_SEQUENCE_START_EVENT:
      return open(NodeKind::Sequence, event, event.data.sequence_start.tag, event.data.sequence_start.anchor);
    case YAML_MAPPING_START_EVENT:
      return open(NodeKind::Mapping, event, event.data.mapping_start.tag, event.data.mapping_start.anchor);
    case YAML_SEQUENCE_END_EVENT:
    case YAML_MAPPING_END_EVENT:
      return close();
    case YAML_SCALAR_EVENT:
      return scalar(event);
    case YAML_ALIAS_EVENT:
      return alias(event);
  }
  return {};
}

Result<void> Composer::open(NodeKind kind, const yaml_event_t& event, const yaml_char_t* tag,
                            const yaml_char_t* anchor) {
  if (open_ + 1 > max_depth_) {
    return Error{"nesting limit exceeded: more than " + std::to_string(max_depth_) +
                     " sequences and mappings inside one another",
                 to_mark(event.start_mark)};
  }
  NodeId id = new_node(kind, event.start_mark, tag, anchor);
  if (anchor != nullptr) define_anchor(id, kInProgress);
  if (open_ == frames_.size()) frames_.emplace_back();
  Frame& frame = frames_[open_++];
  frame.node = id;
  frame.first = pending_.size();
  frame.expanded = 0;
  frame.expanded_bytes = 0;
  frame.height = 0;
  frame.mapping = kind == NodeKind::Mapping;
  frame.awaiting_merge_value = false;
  frame.keys.clear();
  return {};
}

Result<void> Composer::close() {
  Frame& frame = frames_[open_ - 1];
  detail::DocumentStorage& storage = *storage_;
  std::size_t children = pending_.size() - frame.first;
  if (storage.children.size() + children > kMaxOffset) {
    return Error{"the YAML text holds too many nodes", storage.nodes[frame.node].mark};
  }
  detail::NodeData& data = storage.nodes[frame.node];
  data.begin = static_cast<std::uint32_t>(storage.children.size());
  data.count = static_cast<std::uint32_t>(frame.mapping ? children / 2 : children);
  data.height = static_cast<std::uint8_t>(frame.height + 1);
  storage.children.insert(storage.children.end(), pending_.begin() + static_cast<std::ptrdiff_t>(frame.first),
                          pending_.end());
  pending_.resize(frame.first);
  const Extent extent{1 + frame.expanded, frame.expanded_bytes};
  NodeId id = frame.node;
  --open_;
  if (std::uint32_t anchor = anchor_of(id); anchor != 0) {
    anchored_sizes_[anchor] = extent;
    define_anchor(id, id);
  }
  return attach(id, data.mark, extent);
}

Result<void> Composer::scalar(const yaml_event_t& event) {
  const auto& s = event.data.scalar;
  std::string& pool = storage_->text;
  if (pool.size() + s.length > kMaxOffset) {
    return Error{"the YAML text holds too much scalar text", to_mark(event.start_mark)};
  }
  NodeId id = new_node(NodeKind::Scalar, event.start_mark, s.tag, s.anchor);
  detail::NodeData& data = storage_->nodes[id];
  data.style = to_style(s.style);
  data.begin = static_cast<std::uint32_t>(pool.size());
  data.count = static_cast<std::uint32_t>(s.length);
  pool.append(reinterpret_cast<const char*>(s.value), s.length);
  const Extent extent{1, s.length};
  if (s.anchor != nullptr) {
    anchored_sizes_[anchor_of(id)] = extent;
    define_anchor(id, id);
  }
  return attach(id, data.mark, extent);
}

Result<void> Composer::alias(const yaml_event_t& event) {
  std::string_view name = as_view(event.data.alias.anchor);
  auto found = anchors_.find(name);
  if (found == anchors_.end()) {
    return Error{"unknown anchor `" + std::string(name) + "` in an alias", to_mark(event.start_mark)};
  }
  if (found->second == kInProgress) {
    return Error{"recursive references require weak recursion types", to_mark(event.start_mark)};
  }
  NodeId target = found->second;
  if (open_ + storage_->nodes[target].height > max_depth_) {
    return Error{"nesting limit exceeded: more than " + std::to_string(max_depth_) +
                     " sequences and mappings inside one another (counting aliases as expanded)",
                 to_mark(event.start_mark)};
  }
  const Extent extent = anchored_sizes_[anchor_of(target)];
  storage_->alias_nodes += extent.nodes;
  if (storage_->alias_nodes > max_alias_nodes_) {
    return Error{"alias expansion limit exceeded: aliases bring in more than " +
                     std::to_string(max_alias_nodes_) + " nodes",
                 to_mark(event.start_mark)};
  }
  alias_bytes_ += extent.bytes;
  if (alias_bytes_ > max_alias_bytes_) {
    return Error{"alias expansion limit exceeded: aliases bring in more than " +
                     std::to_string(max_alias_bytes_) + " bytes of scalar text",
                 to_mark(event.start_mark)};
  }
  return attach(target, to_mark(event.start_mark), extent);
}

// Adds a finished node (or an alias target) to the open collection, or makes it the root. `at` is where
// it occurs: for an alias, the alias itself, so errors point at the second occurrence. `extent` counts the
// nodes and scalar bytes it brings in, aliases expanded.
Result<void> Composer::attach(NodeId id, Mark at, Extent extent) {
  if (open_ == 0) {
    storage_->root = id;
    have_root_ = true;
    return {};
  }
  Frame& frame = frames_[open_ - 1];
  frame.expanded += extent.nodes;
  frame.expanded_bytes += extent.bytes;
  frame.height = std::max(frame.height, storage_->nodes[id].height);
  pending_.push_back(id);
  if (!frame.mapping) return {};

  bool is_key = (pending_.size() - frame.first) % 2 == 1;
  Node child = node(id);
  if (is_key) {
    if (!frame.keys.insert(child)) {
      std::string message = "duplicate mapping key";
      if (child.is_scalar()) message += ": " + std::string(child.text());
      return Error{std::move(message), at};
    }
    if (is_merge_key(child)) {
      frame.awaiting_merge_value = true;
      storage_->nodes[frame.node].flags |= detail::kHasMerge;
    }
    return {};
  }
  if (frame.awaiting_merge_value) {
    frame.awaiting_merge_value = false;
    bool valid = child.is_mapping();
    if (child.is_sequence()) {
      valid = true;
      for (Node source : child.items()) valid = valid && source.is_mapping();
    }
    if (!valid) {
      return Error{"a merge key `<<` needs a mapping or a sequence of mappings as its value", at};
    }
  }
  return {};
}

NodeId Composer::new_node(NodeKind kind, const yaml_mark_t& mark, const yaml_char_t* tag,
                          const yaml_char_t* anchor) {
  detail::DocumentStorage& storage = *storage_;
  NodeId id = static_cast<NodeId>(storage.nodes.size());
  detail::NodeData& data = storage.nodes.emplace_back();
  data.kind = kind;
  data.mark = to_mark(mark);
  if (tag == nullptr && anchor == nullptr) return id;
  detail::Decoration decoration;
  decoration.tag = intern_tag(tag);
  if (anchor != nullptr) {
    decoration.anchor = static_cast<std::uint32_t>(storage.anchors.size());
    storage.anchors.emplace_back(as_view(anchor));
    anchored_sizes_.push_back({});
  }
  data.decoration = static_cast<std::uint32_t>(storage.decorations.size());
  storage.decorations.push_back(decoration);
  return id;
}

std::uint32_t Composer::intern_tag(const yaml_char_t* tag) {
  if (tag == nullptr) return 0;
  std::string text(as_view(tag));
  auto [it, added] = tag_ids_.try_emplace(text, static_cast<std::uint32_t>(storage_->tags.size()));
  if (added) storage_->tags.push_back(std::move(text));
  return it->second;
}

void Composer::define_anchor(NodeId id, NodeId value) {
  const std::string& name = storage_->anchors[anchor_of(id)];
  auto found = anchors_.find(std::string_view(name));
  if (found != anchors_.end()) {
    found->second = value;
  } else {
    anchors_.emplace(name, value);
  }
}

Error Composer::parser_error(yaml_parser_t* parser) const {
  std::string problem = parser->problem != nullptr ? parser->problem : "malformed YAML";
  switch (parser->error) {
    case YAML_MEMORY_ERROR:
      return Error{"out of memory while parsing YAML", Mark{}};
    case YAML_READER_ERROR: {
      if (parser->problem_value != -1) {
        char value[16];
        std::snprintf(value, sizeof value, " (#x%02X)", static_cast<unsigned>(parser->problem_value));
        problem += value;
      }
      return Error{problem, mark_of_offset(text_, parser->problem_offset)};
    }
    default:
      break;
  }
  Mark mark = to_mark(parser->problem_mark);
  if (parser->context != nullptr) {
    Mark at = to_mark(parser->context_mark);
    problem = std::string(parser->context) + " at line " + std::to_string(at.line) + " column " +
              std::to_string(at.column) + ", " + problem;
  }
  return Error{std::move(problem), mark};
}

Result<Document> compose(std::string_view text, const ComposeOptions& options) {
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  // A large text is parsed in pieces beside each other where its lines allow; the composer takes their
  // events in the text's order, so the tree is the one the whole text gives.
  if (text.size() >= options.apart_min_bytes && text.size() <= kMaxOffset) {
    const std::size_t piece_bytes =
        options.apart_piece_bytes != 0 ? options.apart_piece_bytes : std::max<std::size_t>(text.size() / 16, 32 << 10);
    if (std::optional<detail::PiecePlan> plan = detail::plan_pieces(text, piece_bytes)) {
      detail::PieceEvents pieces(text, *plan);
      if (std::optional<Document> document = Composer(text, options).run_from(pieces)) return std::move(*document);
    }
  }
  return Composer(text, options).run();
}

}  // namespace tolvane::yaml
