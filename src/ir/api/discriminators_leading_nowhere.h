// Schemas whose discriminator, without oneOf or anyOf, maps a value to a schema that does not exist: component
// schemas, and the schemas written inline anywhere in the document (array items, properties, request and response
// bodies, composition members). No union can be built from such a mapping, and reading it anyway would only leave
// the discriminant out of the schema's model, out of the models of the schemas its mapping does name, and out of
// every model that extends it: a value the schema requires could then not be set, or would be dropped. Such a
// discriminator is not read; the schema is lowered as the object it declares.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

struct DiscriminatorLeadingNowhere {
  std::string place;      // where the schema is written: "components/schemas/Action", "…/properties/items/items"
  std::string component;  // the component schema's key when the schema is one itself, else empty
  std::string property;   // the discriminant
  std::string reference;  // the first mapping value that names no component schema
};

// In the order of the document's schema places, each place's schemas before the schemas below them.
std::vector<DiscriminatorLeadingNowhere> discriminators_leading_nowhere(const openapi::OpenApi& document);

// One warning for each, naming the schema's place and the mapping value that names nothing.
base::Warnings discriminator_leading_nowhere_warnings(const openapi::OpenApi& document);

// A copy of the document in which those schemas carry no discriminator.
openapi::OpenApi without_discriminators_leading_nowhere(const openapi::OpenApi& document);

}  // namespace tolvane::ir
