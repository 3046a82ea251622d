// A property declared again by a later inline part of an allOf, whose inline types would meet the earlier ones'.
#include "ir/types/redeclared_inline_fields.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace tolvane::ir {
namespace {

// A half-open range of indexes into the definitions: `begin` is included, `end` is not. A field
// that added no definitions has equal bounds and so clashes with nothing.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Two declarations' definitions give one name to different definitions.
bool clash(const std::vector<TypeDefinition>& definitions, Span a, Span b) {
  for (std::size_t i = a.begin; i < a.end; ++i) {
    const std::string& name = type_name_of(definitions[i]);
    for (std::size_t j = b.begin; j < b.end; ++j) {
      if (type_name_of(definitions[j]) == name && differ_beyond_documentation(definitions[i], definitions[j])) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void keep_later_redeclared_fields(std::vector<TypeDefinition>& definitions, std::vector<ModelField>& fields,
                                  const std::vector<std::size_t>& starts, std::size_t end) {
  // Spans pair `starts` with `fields` by index, so lists of different lengths are left untouched.
  if (fields.size() < 2 || starts.size() != fields.size()) return;
  std::vector<Span> spans(fields.size());
  // With starts {0, 2, 2} and end 5 the spans are [0, 2), [2, 2) and [2, 5).
  for (std::size_t i = 0; i < fields.size(); ++i) spans[i] = {starts[i], i + 1 < fields.size() ? starts[i + 1] : end};
  std::unordered_map<std::string, std::vector<std::size_t>> declared;
  for (std::size_t i = 0; i < fields.size(); ++i) declared[fields[i].wire_name].push_back(i);
  std::vector<bool> dropped_field(fields.size(), false);
  std::vector<bool> dropped_definition(definitions.size(), false);
  bool any = false;
  for (std::size_t first = 0; first < fields.size(); ++first) {
    const std::vector<std::size_t>& at = declared[fields[first].wire_name];
    // Handles each redeclared wire name once, at its first declaration.
    if (at.size() < 2 || at.front() != first) continue;
    bool clashing = false;
    // One clashing pair is enough, even if the last declaration is not part of it.
    for (std::size_t a = 0; a < at.size() && !clashing; ++a) {
      for (std::size_t b = a + 1; b < at.size() && !clashing; ++b) {
        clashing = clash(definitions, spans[at[a]], spans[at[b]]);
      }
    }
    if (!clashing) continue;
    any = true;
    // For declarations at fields 1, 4 and 6, the definitions of 1 and 4 are marked, and so are
    // fields 4 and 6. Field 1 is not marked, because its slot takes over field 6, whose
    // definitions stay.
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
      for (std::size_t i = spans[at[k]].begin; i < spans[at[k]].end; ++i) dropped_definition[i] = true;
      if (k > 0) dropped_field[at[k]] = true;
    }
    dropped_field[at.back()] = true;
    // The first place keeps the field, now the last declaration's.
    fields[first] = fields[at.back()];
  }
  if (!any) return;
  // Marks and spans use the original indexes, so nothing is moved until every name is handled.
  // Survivors keep their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (dropped_field[i]) continue;
    // Skips moving an element onto itself.
    if (kept != i) fields[kept] = std::move(fields[i]);
    ++kept;
  }
  fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(kept), fields.end());
  kept = 0;
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    if (dropped_definition[i]) continue;
    if (kept != i) definitions[kept] = std::move(definitions[i]);
    ++kept;
  }
  definitions.erase(definitions.begin() + static_cast<std::ptrdiff_t>(kept), definitions.end());
}

}  // namespace tolvane::ir
