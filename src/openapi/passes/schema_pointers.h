// Schemas recorded under their JSON pointers, and references under a prefix replaced by copies of them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/error.h"
#include "json/ordered_map.h"
#include "openapi/model/open_api.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

// Pointer text to a copy of the schema found there. Only exact lookups are made; its order is never seen.
using SchemaPointerMap = std::unordered_map<std::string, Schema>;
// The reference texts whose copies are being walked, along the current chain of copies.
using ReferencesInProgress = std::unordered_set<std::string>;

// The reference texts under a prefix that some schema asks for; only these pointers need copies.
using WantedPointers = std::unordered_set<std::string>;

// Adds every reference text in and below `schema` that begins with `prefix` to `wanted`, and its
// percent-decoded text when that differs.
void collect_wanted_pointers(const Schema& schema, std::string_view prefix, WantedPointers& wanted);

// Records a copy of `schema` under `pointer`, and of each subschema under the pointer the subschema walk
// leads to ("{}/properties/{token}", "{}/items", "{}/additionalProperties", "{}/oneOf/{index}", ...), when
// that pointer is wanted. A pointer recorded twice keeps the later copy. Copying every subschema would cost
// the square of the nesting depth, and almost none of them is ever referred to.
void collect_schema_pointers(const Schema& schema, const std::string& pointer, const WantedPointers& wanted,
                             SchemaPointerMap& map);

// How many schemas the copies of one pass may hold in all. The in-progress set cuts cycles, but references
// that fan out level by level multiply the copies (a few kilobytes of document can ask for billions), so
// a pass that reaches the limit stops copying and the load is refused instead of running out of memory.
inline constexpr std::size_t kMaxCopiedSchemas = 100'000;

class CopyBudget {
 public:
  // Takes room for a copy of `count` schemas; false, and exhausted from then on, when there is none left.
  bool take(std::size_t count);
  bool exhausted() const { return exhausted_; }

 private:
  std::size_t remaining_ = kMaxCopiedSchemas;
  bool exhausted_ = false;
};

// Replaces every reference in and below `schema` that begins with `prefix` and names a key of the map by a
// copy of the mapped schema (nothing of the old schema stays), and walks the copy in turn. A reference names
// the key it equals, else, as a member of allOf, oneOf or anyOf, the key its percent-decoded text equals (a URI
// fragment holds its pointer so: "~1a~1%7Bid%7D" for the path key "/a/{id}"); each reference text read so is
// added to `decoded`, when given. Elsewhere a percent-encoded pointer stays a reference (a value of any type).
// A target met again while its own copy is walked stays a reference, which cuts every cycle. Below a schema
// that carries a reference under the prefix nothing else is walked. Once the budget is exhausted, references
// are left as they are.
void replace_pointer_refs(Schema& schema, std::string_view prefix, const SchemaPointerMap& map,
                          ReferencesInProgress& in_progress, CopyBudget& budget,
                          std::set<std::string>* decoded = nullptr);

// Adds the references read percent-decoded to the document's record of them (kept for the comparison with the
// reference SDK, which copies only pointers written as recorded); no record is made when there are none.
void note_decoded_pointer_refs(OpenApi& document, std::set<std::string> decoded);

// The load error of a pass whose copies would exceed kMaxCopiedSchemas; `what` names the references.
base::Error copy_limit_error(const std::filesystem::path& spec, std::string_view what);

}  // namespace tolvane::openapi

#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

}  // namespace tolvane::openapi
