// Composes a YAML text into a node tree over libyaml's event parser, with nesting and alias limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "yaml/error.h"
#include "yaml/node.h"

namespace tolvane::yaml {

struct ComposeOptions {
  // Sequences and mappings nested in one another, the outermost counting 1. An alias counts as the node it
  // stands for, at the depth where it stands. The limit is enforced as the parser's events arrive, so a
  // deeply nested text is refused before the parser reads further.
  std::uint32_t max_depth = 64;
  // Nodes brought in through aliases, each alias counting every node of its anchored node (aliases inside
  // it counted as expanded). Bounds the work of every later walk over the tree; a "billion laughs" text of
  // a few hundred bytes is refused at once.
  std::uint64_t max_alias_nodes = 1'000'000;
  // Bytes of scalar text brought in through aliases, counted the same way. Every reader copies the text of
  // an alias where it stands, so a long scalar aliased many times would cost its length at every use.
  std::uint64_t max_alias_bytes = std::uint64_t{64} << 20;
  // A text of at least this many bytes is parsed in pieces beside each other where its lines show runs of
  // mapping entries to cut out, in chunks of about apart_piece_bytes (0: a sixteenth of the text, at least
  // 32 KiB). The tree, and any error, are those of the text parsed whole.
  std::size_t apart_min_bytes = std::size_t{256} << 10;
  std::size_t apart_piece_bytes = 0;
};

// Composes exactly one document from UTF-8 text (a leading byte-order mark is skipped). An empty stream
// gives an empty plain scalar as root. Refused, with the position of the fault:
//   - malformed YAML and text that is not UTF-8 (the parser's message);
//   - a key repeated in one mapping, in any mapping of the document:
//     "duplicate mapping key: {key}" for a scalar key, "duplicate mapping key" for a collection key,
//     at the second occurrence;
//   - an alias whose anchor was not defined before it, or that stands inside its own anchored node;
//   - a merge key whose value is not a mapping or a sequence of mappings;
//   - a second document in the stream;
//   - nesting deeper than max_depth, and alias expansion beyond max_alias_nodes or max_alias_bytes.
Result<Document> compose(std::string_view text, const ComposeOptions& options = {});

}  // namespace tolvane::yaml
