#include "ir/api/discriminators_leading_nowhere.h"

#include <optional>
#include <utility>

#include "base/text_display.h"
#include "naming/words.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::ir {

namespace {

// The first mapping value that names neither the schema itself nor a component schema; none when the schema's
// discriminator makes a mapped union or is not one.
std::optional<std::string> reference_leading_nowhere(const std::string& key, const openapi::Schema& schema,
                                                     const openapi::OpenApi& document) {
  const auto& discriminator = schema.discriminator;
  if (!discriminator || discriminator->property_name.empty() || discriminator->mapping.empty() || schema.one_of ||
      schema.any_of) {
    return std::nullopt;
  }
  const std::string own_name = naming::pascal_case(key);
  for (const auto& [value, reference] : discriminator->mapping) {
    if (openapi::schema_ref_type_name(reference) == own_name) continue;
    if (openapi::component_by_last_segment(&document.components.schemas, reference) == nullptr) return reference;
  }
  return std::nullopt;
}

}  // namespace

std::vector<DiscriminatorLeadingNowhere> discriminators_leading_nowhere(const openapi::OpenApi& document) {
  std::vector<DiscriminatorLeadingNowhere> found;
  for (const auto& [key, schema] : document.components.schemas) {
    if (std::optional<std::string> reference = reference_leading_nowhere(key, schema, document)) {
      found.push_back({key, schema.discriminator->property_name, std::move(*reference)});
    }
  }
  return found;
}

base::Warnings discriminator_leading_nowhere_warnings(const openapi::OpenApi& document) {
  base::Warnings warnings;
  for (const DiscriminatorLeadingNowhere& entry : discriminators_leading_nowhere(document)) {
    warnings.push_back({"components/schemas/" + entry.component,
                        "the discriminator " + base::quoted_form(entry.property) +
                            " has neither oneOf nor anyOf and maps a value to a schema that does not exist (" +
                            base::quoted_form(entry.reference) +
                            " names nothing), so it is not read: the schema is the object it declares, with " +
                            base::quoted_form(entry.property) +
                            " an ordinary property; map every value to a schema that exists",
                        base::WarningKind::DiscriminatorNotRead});
  }
  return warnings;
}

DiscriminatorsSetAside::DiscriminatorsSetAside(openapi::OpenApi& document) : document_(document) {
  for (DiscriminatorLeadingNowhere& entry : discriminators_leading_nowhere(document)) {
    openapi::Schema* schema = document.components.schemas.get(entry.component);
    taken_.emplace_back(std::move(entry.component), std::move(*schema->discriminator));
    schema->discriminator.reset();
  }
}

DiscriminatorsSetAside::~DiscriminatorsSetAside() {
  for (auto& [key, discriminator] : taken_) {
    if (openapi::Schema* schema = document_.components.schemas.get(key)) {
      schema->discriminator.emplace(std::move(discriminator));
    }
  }
}

}  // namespace tolvane::ir
