// Component schemas whose discriminator, without oneOf or anyOf, maps a value to a schema that does not exist. No
// union can be built from such a mapping, and reading it anyway would only leave the discriminant out of the
// schema's model, out of the models of the schemas its mapping does name, and out of every model that extends it:
// a value the schema requires could then not be set, or would be dropped. Such a discriminator is not read; the
// schema is lowered as the object it declares.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/warning.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

struct DiscriminatorLeadingNowhere {
  std::string component;  // the component schema's key
  std::string property;   // the discriminant
  std::string reference;  // the first mapping value that names no component schema
};

// In component order.
std::vector<DiscriminatorLeadingNowhere> discriminators_leading_nowhere(const openapi::OpenApi& document);

// One warning for each, naming the component schema and the mapping value that names nothing.
base::Warnings discriminator_leading_nowhere_warnings(const openapi::OpenApi& document);

// While it lives, those component schemas carry no discriminator; at its end each gets its own back. Nothing else
// may add or remove component schemas meanwhile.
class DiscriminatorsSetAside {
 public:
  explicit DiscriminatorsSetAside(openapi::OpenApi& document);
  ~DiscriminatorsSetAside();
  DiscriminatorsSetAside(const DiscriminatorsSetAside&) = delete;
  DiscriminatorsSetAside& operator=(const DiscriminatorsSetAside&) = delete;

 private:
  openapi::OpenApi& document_;
  std::vector<std::pair<std::string, openapi::Discriminator>> taken_;
};

}  // namespace tolvane::ir
