// reference.md: every documented endpoint as a collapsible block with its call, description, usage example and
// parameters, root methods first, then one section per sub-client.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/generated_file.h"
#include "base/result.h"
#include "emit/clients/endpoint_signature.h"
#include "emit/python/import_set.h"
#include "emit/templating/template_renderer.h"
#include "ir/api/lowered_api.h"
#include "ir/types/body_property.h"

namespace tolvane::emit::documentation {

// Sorts body parameters stably by the body order of the property of the same Python name; parameters without a
// property go last.
void sort_body_parameters(std::vector<clients::SignatureParameter>& parameters,
                          std::span<const ir::BodyProperty> properties);

// The block of one endpoint, ending with its line feed. Error: Render.
[[nodiscard]] base::Result<std::string> reference_entry(const templating::Environment& environment,
                                                        const ir::LoweredApi& api, const ir::Endpoint& endpoint,
                                                        const python::TypeNamespaces& namespaces);

// reference.md, with the sub-client sections in `reference_order`. Error: Render (the first entry that fails).
[[nodiscard]] base::Result<base::GeneratedFile> write_reference(const templating::Environment& environment,
                                                                const ir::LoweredApi& api,
                                                                const std::vector<std::string>& reference_order,
                                                                const python::TypeNamespaces& namespaces);

}  // namespace tolvane::emit::documentation
