// Parameters and URL-encoded form properties whose style the SDK does not send as written.
#include "ir/api/style_loss_warnings.h"

#include <optional>
#include <string>

#include "ir/api/parameter_styles.h"
#include "ir/api/written_operations.h"

namespace tolvane::ir {

base::Warnings style_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    for (const openapi::Parameter& parameter : operation->parameters) {
      if (std::optional<std::string> why = parameter_style_loss(parameter)) {
        warnings.push_back({place, std::move(*why), base::WarningKind::StyleNotSent});
      }
    }
    if (!operation->request_body) continue;
    // A multipart entry is the body sent when there is one.
    const auto& content = operation->request_body->content;
    const auto* form = content.get("application/x-www-form-urlencoded");
    if (form == nullptr || content.get("multipart/form-data") != nullptr) continue;
    for (const auto& [property, encoding] : form->encoding) {
      if (std::optional<std::string> why = form_style_loss(property, encoding)) {
        warnings.push_back({place, std::move(*why), base::WarningKind::StyleNotSent});
      }
    }
  }
  return warnings;
}

}  // namespace tolvane::ir
