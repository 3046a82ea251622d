// Security schemes given as a `$ref` to another entry of the document's `securitySchemes` map.
#include "openapi/passes/security_scheme_refs.h"

#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

// Gathers the replacements without touching the components, so resolve_security_scheme_refs can
// write to the map only after every target has been read.
std::vector<std::pair<std::string, SecurityScheme>> security_scheme_ref_targets(const Components& components) {
  std::vector<std::pair<std::string, SecurityScheme>> targets;
  for (const auto& [name, scheme] : components.security_schemes) {
    if (!scheme.reference) continue;
    const std::optional<std::string_view> target =
        rest_after_prefix(*scheme.reference, kComponentSecuritySchemesPrefix);
    if (!target) continue;
    const SecurityScheme* found = components.security_schemes.get(*target);
    // With A referring to B, B to C and C written out, B is listed with a copy of C, but A is not
    // listed because its target still holds a reference. A scheme that names itself drops out the
    // same way.
    if (found != nullptr && !found->reference) targets.emplace_back(name, *found);
  }
  return targets;
}

void resolve_security_scheme_refs(OpenApi& document) {
  auto& schemes = document.components.security_schemes;
  // The list is complete and holds its own copies before the first assignment. Each name came from
  // this same map and no entry is added or removed meanwhile, so the lookup finds it.
  for (auto& [name, copy] : security_scheme_ref_targets(document.components)) {
    *schemes.get(name) = std::move(copy);
  }
}

}  // namespace tolvane::openapi
