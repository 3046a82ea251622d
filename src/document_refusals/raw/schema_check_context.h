// What the per-schema refusals share during one schema check of the raw document.
#pragma once

#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/departure_options.h"
#include "document_refusals/raw/dangling_reference_screen.h"
#include "document_refusals/raw/schema_shapes.h"
#include "document_refusals/shared/place_trail.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// Where a schema under test was reached from; it decides which default checks run.
enum class SchemaCheckMode {
  Nested,          // a component schema, a reference target, items, additionalProperties, a union or allOf member,
                   // a media type's schema
  Property,        // a member of "properties"
  Parameter,       // the schema of a parameter whose "in" is a text other than "query"
  QueryParameter,  // the schema of a parameter whose "in" is "query"
};

// A step of the schema tree walk (check_schema_tree): visit a schema, run its own checks once its reference's
// target is done, or note that reference as walked to the end.
struct SchemaWalkTask {
  enum class Step { Visit, OwnChecks, ReferenceDone };
  Step step;
  const json::Value* node;
  PlaceTrail::Place location;
  SchemaCheckMode mode;
  const std::string* reference = nullptr;  // for ReferenceDone
};

struct SchemaCheckContext {
  const json::Value& document;
  base::DepartureOptions departures{};
  SchemaShapes& shapes;
  TypeNameMap object_types{};
  TypeNameMap model_types{};
  std::set<std::string> global_header_names{};
  // References whose targets were walked to the end without a finding. A finding of a schema walk depends only
  // on the schema and on how it is reached below the reference, so walking them again finds nothing; they are
  // not walked again for another root.
  std::unordered_set<std::string> clean_tree_references{};
  DanglingReferenceScreen& dangling_references;
  // The rules whose findings the walk looks past, when it is run again for the next rule broken.
  const ReportedRules* reported = nullptr;
  // The places of the walk from the current root; a refusal's evidence names one.
  PlaceTrail places{};
  // The tree walk's stack and a node's children, kept from one walk to the next so that the thousands of walks
  // of a large document grow them once.
  std::vector<SchemaWalkTask> walk_tasks{};
  std::vector<SchemaWalkTask> walk_children{};
};

}  // namespace tolvane::document_refusals
