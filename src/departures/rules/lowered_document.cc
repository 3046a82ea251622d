/*
 * Lowers the compared document, or a changed copy of it, under the same fixed package, project and
 * client names, so that the two results can differ only through the documents themselves.
 */
#include "departures/rules/lowered_document.h"

#include <memory>
#include <utility>

#include "ir/api/lowering.h"

namespace tolvane::departures {
namespace {

// Dereferences `facts.document` unchecked, so both callers test it first. The title comes from
// there even when `document` is a copy: a copy with another title still gets the same options.
std::optional<ir::LoweredApi> lower_as_the_reference(const DepartureFacts& facts, const openapi::OpenApi& document) {
  auto options = ir::build_lowering_options(
      {.package_name = "parity", .project_name = "parity", .client_class_name = "ParityClient"},
      facts.document->info.title);
  if (!options.ok()) return std::nullopt;
  return ir::lower_document(document, *options);
}

}  // namespace

const ir::LoweredApi* lowered_document(const DepartureFacts& facts) {
  return facts.lowered_document
      .get([&]() -> std::shared_ptr<const ir::LoweredApi> {
        if (!facts.document) return nullptr;
        std::optional<ir::LoweredApi> lowered = lower_as_the_reference(facts, *facts.document);
        if (!lowered) return nullptr;
        return std::make_shared<const ir::LoweredApi>(std::move(*lowered));
      })
      .get();
}

std::optional<ir::LoweredApi> lower_like_the_document(const DepartureFacts& facts, const openapi::OpenApi& copy) {
  // Needed although `copy` is what gets lowered, since the options read the title of the original.
  if (!facts.document) return std::nullopt;
  return lower_as_the_reference(facts, copy);
}

}  // namespace tolvane::departures
