// References to component schemas that declare null make the referring schema nullable.
#pragma once

#include <set>
#include <string>

#include "base/departure_options.h"
#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// With the departure, references to an allOf of a union admitting null that the allOf's type cannot hold are marked
// too.
void mark_nullable_references(OpenApi& document, const base::DepartureOptions& departures);

// The component keys that only the departure above marks: allOfs of a union with a null member whose type holds no
// None.
std::set<std::string> all_ofs_of_nullable_unions(const OpenApi& document);

}  // namespace tolvane::openapi
