// Inline schemas whose formed type name another, different schema also gives: each such inline schema after the
// first is given a name of its own, so that both types are written and both payloads parse.
#pragma once

#include <string>
#include <vector>

#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

struct PartedTwin {
  std::string place;  // the inline schema's place below components/schemas, as refusals name places
  std::string name;   // the type name it is given
};

// Gives the inline schemas below component schemas, and in inline request bodies, whose formed name is one of the
// names that `api` wrote only once (`replaced_type_names`, `replaced_operation_type_names`) a type name of their
// own: the formed name followed by "Inline" (then "Inline2", "Inline3", ... while that is taken). A component
// schema keeps its name; of inline schemas alone, the first in document order keeps it (of one request body there).
// Names that two component keys give are left alone (renaming a component is the author's choice), and so are an
// inline response's: its twins are mostly one property declared in two allOf parts with different schemas, which
// named apart would only become a property declared twice, or the responses of two operations whose method names
// meet, which are named after the method and parted only by another method name. Returns the schemas renamed; the
// document must then be lowered again.
std::vector<PartedTwin> part_type_twins(openapi::OpenApi& document, const LoweredApi& api);

// Gives each inline request body (a schema with properties, no reference) whose request type name is a component
// schema's type name that `api` writes (other than a multipart form that holds that component) a type name of its
// own, as `x-tolvane-type-name` on the body would: the request type name followed by "Body" (then "Body2",
// "Body3", ... while that is taken). The body's inline types, whose names begin with it, then keep out of the
// component's way. Returns the bodies renamed, in document order; the document must then be lowered again.
std::vector<PartedTwin> name_request_bodies_apart(openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
