// The type name refusals: generated types whose names would clash, and module files whose names would be too
// long for a file system.
#pragma once


#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::name_refusals {

// generated-file-name-too-long or type-name-collision for the first finding. In vorn-strict mode a request type
// has the name Vorn gives it, which an inline body's declared type name does not change. A rule `reported`
// already is not looked for.
[[nodiscard]] document_refusals::Refused check_type_name_refusals(
    const openapi::OpenApi& document, const ir::LoweredApi& api, const base::DepartureOptions& departures,
    const document_refusals::ReportedRules* reported = nullptr);

}  // namespace tolvane::name_refusals
