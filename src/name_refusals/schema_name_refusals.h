// The schema name refusals: schemas that would give type names Vorn cannot form or that would clash, and an
// inline property reference whose generated file name would grow without bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"
#include "openapi/model/open_api.h"

namespace tolvane::name_refusals {

// type-name-collision, type-name-not-letter-led or generated-file-name-too-long for the first finding over
// the component schemas, the root operations' inline declarations, and the inline references of operations
// and webhooks (the list of which the typed document gives; every schema is read from the raw tree).
[[nodiscard]] document_refusals::Refused check_schema_name_refusals(const json::Value& tree,
                                                                    const openapi::OpenApi& document,
                                                                    const std::filesystem::path& spec,
                                                                    const base::DepartureOptions& departures);

// The same with the walk's budget given: beyond it the document is refused with heap-exhausted.
[[nodiscard]] document_refusals::Refused check_schema_name_refusals(const json::Value& tree,
                                                                    const openapi::OpenApi& document,
                                                                    const std::filesystem::path& spec,
                                                                    std::size_t walk_budget,
                                                                    const base::DepartureOptions& departures);

// True when the value's extension members, read together as a schema, mark it ignored.
bool is_schema_marked_ignored(const json::Value& value);

// The walk behind a recursive inline property reference: references into a component's properties being
// followed, those followed to their end without finding one, and the steps taken against a fixed budget.
struct PropertyReferenceWalk {
  std::set<std::string> in_progress;
  std::set<std::string> done;
  std::size_t steps = 0;
  std::size_t budget = std::size_t{1} << 24;  // each reference is followed to its end once; this stops only
                                              // documents of absurd size
  bool exhausted = false;
  std::string recurring;  // the reference met again, once one is
  std::set<std::string> cycle;  // the references being followed then: the cycle, and those that led to it
};

// True when a reference into a component's properties ("#/components/schemas/.../properties/...") reaches
// itself again through properties and items. A walk that runs out of budget answers false and is marked.
bool has_recursive_property_reference(const json::Value& tree, const json::Value& schema,
                                      PropertyReferenceWalk& walk);

}  // namespace tolvane::name_refusals
