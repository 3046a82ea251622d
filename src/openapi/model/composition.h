// The composition keys `oneOf`, `anyOf` and `allOf`: a list of schemas, written as a sequence or as a
// mapping whose keys number the positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/read/field_kinds.h"

namespace tolvane::openapi {

struct Schema;

// The position a numbered-mapping key stands for: one optional "+", then one or more ASCII digits and
// nothing else, at most 18446744073709551615; leading zeros are allowed. None for any other key.
std::optional<std::uint64_t> composition_key_number(std::string_view key);
// "composition map key {key} is not a non-negative integer", the key as written.
std::string composition_key_error(std::string_view key);

// Reads a composition from buffered content. Null gives none. Otherwise the two forms are tried in order:
// a sequence of schemas (each a mapping by keys or a sequence by position), else a mapping from texts to
// schemas; when neither reads, "data did not match any variant of untagged enum Composition" (the failure
// inside is dropped). A numbered mapping is then ordered by its key numbers with a stable sort, gaps kept;
// the first key that is no number fails with composition_key_error, which is not replaced.
ReadStatus read_composition_from_content(const BufferedNode& node, std::optional<std::vector<Schema>>& out);
// The same for a node that is not null.
ReadStatus read_composition_forms(const BufferedNode& node, std::vector<Schema>& out);

// The field kind of the three keys. Null is handled by Opt<> before this is reached.
struct CompositionKind {
  using value_type = std::vector<Schema>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::vector<Schema>& out) {
    SourceDependent<Src, Captured> captured;
    TOLVANE_READ_TRY(src.capture(value, captured));
    if (ReadStatus status = read_composition_forms(*captured.node, out); status.failed())
      return src.fail(value, std::move(status.error().message));
    return {};
  }
  static json::Value dump(const std::vector<Schema>& schemas);
};

}  // namespace tolvane::openapi
