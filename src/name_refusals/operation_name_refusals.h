// The operation name refusals: a path that repeats a placeholder, two operations declaring one SDK method,
// request parameters and body properties that end up with one request name, and, at fixed points, the schema
// name and schema member refusals.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "base/departure_options.h"
#include "base/result.h"
#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::name_refusals {

// The first refusal, over the spec file read again (the error is that reading's). A finding of a rule
// `looked_past` is passed over.
[[nodiscard]] base::Result<document_refusals::Refused> check_operation_name_refusals(
    const openapi::OpenApi& document, const ir::LoweredApi& api, const std::filesystem::path& spec,
    const base::DepartureOptions& departures, const document_refusals::ReportedRules* looked_past = nullptr);

// The same over the spec file's raw value tree when the caller has already read it.
[[nodiscard]] document_refusals::Refused check_operation_name_refusals(const json::Value& tree,
                                                                       const openapi::OpenApi& document,
                                                                       const ir::LoweredApi& api,
                                                                       const std::filesystem::path& spec,
                                                                       const base::DepartureOptions& departures);

// What these refusals read of the raw value tree, taken from it beside the loaded document so that the tree need
// not be kept until the API is lowered: the outcome of the schema name refusals, and the names that the raw
// request body of each operation ("{path key}", "{method}") declares for its properties' wire keys (only the
// operations with such names).
struct RawNameFacts {
  document_refusals::Refused schema_names;
  document_refusals::RenamedComponents renamed_components;
  using DeclaredNames = std::map<std::string, std::string, std::less<>>;
  std::map<std::pair<std::string, std::string>, DeclaredNames> declared_body_names;
  base::DepartureOptions departures = base::kVornStrictOptions;
};
[[nodiscard]] RawNameFacts raw_name_facts(const json::Value& tree, const openapi::OpenApi& document,
                                          const std::filesystem::path& spec, const base::DepartureOptions& departures);

// The same over the facts taken from the raw value tree.
[[nodiscard]] document_refusals::Refused check_operation_name_refusals(
    const RawNameFacts& facts, const openapi::OpenApi& document, const ir::LoweredApi& api,
    const document_refusals::ReportedRules* looked_past = nullptr);

}  // namespace tolvane::name_refusals
