#include "departures/rules/lowered_document.h"

#include "ir/api/lowering.h"

namespace tolvane::departures {

const ir::LoweredApi* lowered_document(const DepartureFacts& facts) {
  return facts.lowered_document
      .get([&]() -> std::shared_ptr<const ir::LoweredApi> {
        if (!facts.document) return nullptr;
        auto options = ir::build_lowering_options(
            {.package_name = "parity", .project_name = "parity", .client_class_name = "ParityClient"},
            facts.document->info.title);
        if (!options.ok()) return nullptr;
        return std::make_shared<const ir::LoweredApi>(ir::lower_document(*facts.document, *options));
      })
      .get();
}

}  // namespace tolvane::departures
