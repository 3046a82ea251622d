// The passes of API lowering after the component types, as one table: each row names its pass and the rows it
// needs before it, so that the order is written down once and a test can hold it to what each pass reads.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ir/api/endpoint_variants.h"
#include "ir/api/lowered_api.h"
#include "ir/api/lowering_options.h"
#include "ir/api/lowering_work.h"
#include "ir/api/webhook_payloads.h"
#include "ir/types/lowering_state.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// What the passes share: the document and options they read, the working lists up to `assemble_api`, which moves
// them into the API, and the API they fill.
struct ApiLowering {
  ApiLowering(const openapi::OpenApi& document, const LoweringOptions& options, LoweringState component_types,
              SharedEndpoints* shared);

  const openapi::OpenApi& document;
  const LoweringOptions& options;
  SharedEndpoints* shared;  // what this lowering and another of the same document lower alike; may be null
  LoweringWork work;
  std::vector<PayloadNamespace> payloads;  // the webhook payloads that belong to a sub-client
  LoweredApi api;
  bool assembled = false;  // whether `work`'s lists have moved into `api`
};

struct LoweringPass {
  std::string_view name;
  // The names of the rows that must have run before this one, separated by spaces: those whose results it reads,
  // or whose order of definitions or names it keeps.
  std::string_view needs;
  void (*run)(ApiLowering&);
};

// Every pass, in the order lowering runs them.
std::span<const LoweringPass> lowering_passes();

// Runs the passes in order, through the one named `last` (every one when empty; a name of no pass runs every
// one), and gives the API as it then stands.
LoweredApi run_lowering_passes(ApiLowering& lowering, std::string_view last = {});

}  // namespace tolvane::ir
