// Reading a composition (`oneOf`, `anyOf`, `allOf`) from buffered content: the two forms, then the numbering of
// a mapping.
#pragma once

#include <optional>
#include <vector>

#include "openapi/model/composition.h"
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

struct BufferedNode;
struct Schema;

// Reads a composition from buffered content. Null gives none. Otherwise the two forms are tried in order:
// a sequence of schemas (each a mapping by keys or a sequence by position), else a mapping from texts to
// schemas; when neither reads, "data did not match any variant of untagged enum Composition" (the failure
// inside is dropped). A numbered mapping is then ordered by its key numbers with a stable sort, gaps kept;
// the first key that is no number fails with composition_key_error, which is not replaced.
ReadStatus read_composition_from_content(const BufferedNode& node, std::optional<std::vector<Schema>>& out);
// The same for a node that is not null.
ReadStatus read_composition_forms(const BufferedNode& node, std::vector<Schema>& out);

}  // namespace tolvane::openapi
