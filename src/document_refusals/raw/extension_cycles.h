// The extension cycle check of the raw document: the value of an extension key that reaches, through local
// references, a reference still being followed.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// One walk over a whole document: the references now followed, those followed to their end without a
// cycle, and the nodes visited so far, which a document may not push past a fixed budget.
struct ReferenceWalkState {
  std::set<std::string> in_progress;
  std::set<std::string> done;
  std::size_t visited = 0;
  // Each target is followed once, but nested targets share their subtrees; beyond this many visited nodes the
  // document is refused instead of being walked for minutes.
  std::size_t budget = std::size_t{1} << 24;
  bool exhausted = false;
  std::string exhausted_at;  // the location path of the document's extension key whose walk ran out
  // False: only the extensions the generator reads are searched; a cycle through any other extension (a
  // vendor's own annotations) reaches nothing that is generated.
  bool every_extension = true;
};

ReferenceWalkState new_reference_walk_state();

// The location path of the first extension key whose value reaches a cycle, or none. When the walk runs out
// of its budget it stops with none and sets `exhausted`.
std::optional<std::string> find_extension_reference_cycle(const json::Value& node, const json::Value& tree,
                                                          std::string_view location, ReferenceWalkState& state,
                                                          bool in_property_schema);

// True for an extension key whose value the generator reads.
bool is_read_extension_key(std::string_view key);

// extension-reference-cycle for the first such key of the document; heap-exhausted, at the extension key
// being walked, for a document whose references make the walk too large. With `every_extension` false only
// the extensions the generator reads are searched.
[[nodiscard]] Refused check_extension_reference_cycles(const json::Value& tree, bool every_extension = true);

}  // namespace tolvane::document_refusals
