// The composed YAML document: an arena of nodes (scalars, sequences, mappings) and light handles into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/error.h"

namespace tolvane::yaml {

enum class NodeKind : std::uint8_t { Scalar, Sequence, Mapping };

// How a scalar was written. Plain is unquoted and not a block scalar.
enum class ScalarStyle : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

const char* kind_name(NodeKind kind);  // "scalar", "sequence", "mapping"

using NodeId = std::uint32_t;

namespace detail {

struct NodeData {
  Mark mark;                  // where the node starts (for an alias: where its anchored node starts)
  std::uint32_t begin = 0;    // scalar: offset of its text; collection: first index into children
  std::uint32_t count = 0;    // scalar: text length; sequence: items; mapping: entries
  std::uint32_t decoration = 0;  // index into decorations; 0 for a node with neither tag nor anchor
  NodeKind kind = NodeKind::Scalar;
  ScalarStyle style = ScalarStyle::Plain;
  std::uint8_t flags = 0;     // kHasMerge
  std::uint8_t height = 0;    // 0 for a scalar, else 1 + the tallest child (aliases as expanded)
};

inline constexpr std::uint8_t kHasMerge = 1;

// The tag and anchor of a node that has either (most nodes have neither, and share entry 0).
struct Decoration {
  std::uint32_t tag = 0;     // index into tags; 0 is no tag
  std::uint32_t anchor = 0;  // index into anchors; 0 is no anchor
};

struct DocumentStorage {
  std::vector<NodeData> nodes;     // in document order of their start
  std::vector<NodeId> children;    // sequence items; mapping keys and values, alternating
  std::string text;                // every scalar's text, back to back
  std::vector<std::string> tags;   // [0] is the empty "no tag"
  std::vector<std::string> anchors;  // [0] is the empty "no anchor"
  std::vector<Decoration> decorations;  // [0] is neither tag nor anchor
  NodeId root = 0;
  std::uint64_t alias_nodes = 0;   // nodes brought in through aliases, each counted as often as used
  bool in_pieces = false;          // parsed in pieces beside each other
};

}  // namespace detail

class Node;

// One mapping entry.
struct Entry;

// A handle to one node of a Document; cheap to copy, valid as long as the Document lives (moving the
// Document keeps handles valid). An alias is not a node of its own: it is a second handle to the node its
// anchor marks, so aliased nodes are shared and report the anchored node's position.
class Node {
 public:
  Node() = default;  // a handle to nothing; only valid() may be asked

  bool valid() const { return storage_ != nullptr; }
  NodeId id() const { return id_; }  // identity within its document; an alias has its anchored node's id

  NodeKind kind() const { return data().kind; }
  bool is_scalar() const { return kind() == NodeKind::Scalar; }
  bool is_sequence() const { return kind() == NodeKind::Sequence; }
  bool is_mapping() const { return kind() == NodeKind::Mapping; }

  Mark mark() const { return data().mark; }

  // The tag as the parser resolved it through the tag directives: "" when none was written, "!" for the
  // non-specific tag, "tag:yaml.org,2002:str" for !!str, "!foo" for a local tag.
  std::string_view tag() const { return storage_->tags[decoration().tag]; }
  bool has_tag() const { return decoration().tag != 0; }
  // The anchor name written on this node ("" when none).
  std::string_view anchor() const { return storage_->anchors[decoration().anchor]; }

  // Scalars only.
  ScalarStyle style() const { return data().style; }
  bool is_plain() const { return is_scalar() && data().style == ScalarStyle::Plain; }
  // The scalar's value after escapes, folding and indentation are processed.
  std::string_view text() const {
    const detail::NodeData& d = data();
    return is_scalar() ? std::string_view(storage_->text).substr(d.begin, d.count) : std::string_view();
  }

  // Sequences: number of items; mappings: number of entries as written (merge keys included);
  // scalars: 0.
  std::size_t size() const { return is_scalar() ? 0 : data().count; }
  Node item(std::size_t i) const { return child(i); }            // sequences
  Node key(std::size_t i) const { return child(2 * i); }         // mappings
  Node value(std::size_t i) const { return child(2 * i + 1); }   // mappings
  inline Entry entry(std::size_t i) const;                       // mappings
  // Whether a mapping holds a merge key (<<); see effective_entries in yaml/merge.h.
  bool has_merge() const { return (data().flags & detail::kHasMerge) != 0; }
  // 0 for a scalar, else the nesting depth of collections below and including this one.
  std::uint32_t height() const { return data().height; }

  // Iteration: for (Node item : node.items()) and for (Entry e : node.entries()).
  template <class T, T (Node::*At)(std::size_t) const, bool (Node::*Holds)() const>
  class IndexRange;
  using Items = IndexRange<Node, &Node::item, &Node::is_sequence>;
  using Entries = IndexRange<Entry, &Node::entry, &Node::is_mapping>;
  inline Items items() const;
  inline Entries entries() const;

  // Whether two handles name one node (an alias and its anchored node do).
  friend bool same_node(Node a, Node b) { return a.storage_ == b.storage_ && a.id_ == b.id_; }

 private:
  friend class Document;
  friend class EntryList;
  friend class Composer;
  Node(const detail::DocumentStorage* storage, NodeId id) : storage_(storage), id_(id) {}
  const detail::NodeData& data() const { return storage_->nodes[id_]; }
  const detail::Decoration& decoration() const { return storage_->decorations[data().decoration]; }
  Node child(std::size_t i) const { return Node(storage_, storage_->children[data().begin + i]); }

  const detail::DocumentStorage* storage_ = nullptr;
  NodeId id_ = 0;
};

struct Entry {
  Node key;
  Node value;
};

Entry Node::entry(std::size_t i) const { return Entry{key(i), value(i)}; }

// The children of a node by index, for range-for: items of a sequence or entries of a mapping.
template <class T, T (Node::*At)(std::size_t) const, bool (Node::*Holds)() const>
class Node::IndexRange {
 public:
  class iterator {
   public:
    iterator(Node node, std::size_t i) : node_(node), i_(i) {}
    T operator*() const { return (node_.*At)(i_); }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return i_ != other.i_; }

   private:
    Node node_;
    std::size_t i_;
  };
  explicit IndexRange(Node node) : node_(node) {}
  iterator begin() const { return iterator(node_, 0); }
  iterator end() const { return iterator(node_, (node_.*Holds)() ? node_.size() : 0); }

 private:
  Node node_;
};

Node::Items Node::items() const { return Items(*this); }
Node::Entries Node::entries() const { return Entries(*this); }

// A composed document: owns every node.
class Document {
 public:
  Document() = default;
  explicit Document(std::unique_ptr<detail::DocumentStorage> storage) : storage_(std::move(storage)) {}

  // The root node. An empty stream (no bytes, or only comments) has an empty plain scalar as root, which
  // readers take as null.
  Node root() const { return Node(storage_.get(), storage_->root); }
  // Nodes brought in through aliases, counted once per use (the alias-expansion budget's measure).
  std::uint64_t alias_nodes() const { return storage_->alias_nodes; }
  // Whether the text was parsed in pieces beside each other (the tree is the same either way).
  bool parsed_in_pieces() const { return storage_->in_pieces; }

 private:
  std::unique_ptr<detail::DocumentStorage> storage_;
};

}  // namespace tolvane::yaml
