// Reading a composition from buffered content: the two forms, then the numbering of a mapping.
#include "openapi/read/composition_reading.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <variant>

#include "openapi/model/schema.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/untagged.h"

namespace tolvane::openapi {

// Tries a node as a list of schemas, then as a map of schemas by text key, and keeps the form that
// read. A list is moved out as it stands; a map is first ordered by the numbers its keys spell.
// `out` is written only once the form and all key numbers are known, so a failure leaves it alone.
ReadStatus read_composition_forms(const BufferedNode& node, std::vector<Schema>& out) {
  using SchemaList = List<RecordOf<Schema>>;
  using NumberedMap = Map<RecordOf<Schema>>;
  std::variant<SchemaList::value_type, NumberedMap::value_type> form;
  bool chosen = try_alternatives(
      node, form,
      [](BufferedSource& source, const BufferedNode* n, decltype(form)& candidate) {
        return SchemaList::read(source, n, candidate.emplace<0>());
      },
      [](BufferedSource& source, const BufferedNode* n, decltype(form)& candidate) {
        return NumberedMap::read(source, n, candidate.emplace<1>());
      });
  if (!chosen) return ReadError{messages::untagged_mismatch("Composition")};
  if (form.index() == 0) {
    out = std::move(std::get<0>(form));
    return {};
  }
  // The positions only order the members: a stable sort keeps equal numbers (1, 01, +1) in document order,
  // and gaps are not filled.
  auto& numbered = std::get<1>(form);
  // The pointers lead into `numbered`, which must not gain or lose entries until the last loop has
  // moved the schemas out. Sorting pairs of number and pointer avoids moving whole schemas: 10, 2,
  // 7 becomes 2, 7, 10.
  std::vector<std::pair<std::uint64_t, Schema*>> positions;
  positions.reserve(numbered.size());
  for (auto& [key, schema] : numbered) {
    std::optional<std::uint64_t> number = composition_key_number(key);
    if (!number) return ReadError{composition_key_error(key)};
    positions.emplace_back(*number, &schema);
  }
  std::stable_sort(positions.begin(), positions.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out.clear();
  out.reserve(positions.size());
  for (auto& [number, schema] : positions) out.push_back(std::move(*schema));
  return {};
}

ReadStatus read_composition_from_content(const BufferedNode& node, std::optional<std::vector<Schema>>& out) {
  // Null has to be caught here, because neither form accepts a unit node and it would end as a
  // mismatch.
  if (node.kind == BufferedNode::Kind::Unit) {
    out.reset();
    return {};
  }
  std::vector<Schema> schemas;
  TOLVANE_READ_TRY(read_composition_forms(node, schemas));
  out = std::move(schemas);
  return {};
}

}  // namespace tolvane::openapi
