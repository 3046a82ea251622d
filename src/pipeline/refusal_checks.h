// Every refusal check of a generation, in one table: the step of the pipeline at which it runs, the refusals
// it may give, and its function.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "base/departure_options.h"
#include "base/result.h"
#include "base/warning.h"
#include "document_refusals/raw/spec_text.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowering.h"
#include "ir/api/type_graph.h"
#include "json/value.h"
#include "name_refusals/operation_name_refusals.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/model/open_api.h"

namespace tolvane::pipeline {

// The points of a generation at which refusal checks run, in pipeline order.
enum class RefusalStage {
  VersionProbe,    // only the `openapi` value of the document text, before any other check
  RawDocument,     // the document as a value tree, before the typed load
  FailedLoad,      // after a failed typed load: a finding takes the place of the load error
  LoadedDocument,  // the loaded document, pruned and filtered by audience
  LoweredApi,      // the lowered API
};

// What a check reads. Each stage sets what it has; the rest stays null.
struct RefusalInputs {
  const std::filesystem::path& spec;
  base::DepartureOptions departures;
  // RawDocument, FailedLoad; VersionProbe when the file was read raw
  const json::Value* tree = nullptr;
  const openapi::OpenApi* document = nullptr;    // FailedLoad (the partial document), LoadedDocument, LoweredApi
  const ir::LoweredApi* api = nullptr;           // LoweredApi
  // LoweredApi, when an operation of the document carries an `x-tolvane-` naming extension: the document
  // lowered without them (LoweredApis::without_naming_extensions).
  const ir::LoweredApi* api_without_naming_extensions = nullptr;
  // LoweredApi: the graph of `api`'s type definitions, which emission uses again; the check builds its own when
  // it is null.
  const ir::TypeDefinitionGraph* type_graph = nullptr;
  // LoweredApi: what the name refusals read of the raw value tree, when the file was read raw; without it they
  // read the file again.
  const name_refusals::RawNameFacts* raw_names = nullptr;
  // VersionProbe: the document's text, read once for the probe and the raw value tree (the probe takes the
  // version from the tree when it can); the probe reads the file itself when it is null. RawDocument: the text
  // the tree was read from, where a refusal finds the line and column of the value it names (none when null).
  document_refusals::SpecText* text = nullptr;
  // RawDocument: what the reader of the tree noted while it read it.
  const openapi::json_text::RawReadNotes* tree_notes = nullptr;
  // RawDocument: where what a check lets pass with a word goes (examples that disagree with their schemas);
  // nothing is said when it is null.
  base::Warnings* warnings = nullptr;
  // A check of several rules run again after a finding (RefusalCheck::several_rules): the rules it has reported,
  // whose findings it looks past. Null on its first run.
  const document_refusals::ReportedRules* reported = nullptr;
};

// How the runner finishes a check's finding into a message (document_refusals::RefusalFamily).
enum class RefusalKind {
  Document,  // a document refusal: the document refusal's strict suffix
  Name,      // a name refusal: line breaks escaped, the name refusal's strict suffix
  Plain,     // a check without an id; vorn-strict changes nothing
  Added,     // a check of our own for an SDK that would not work, without an id: it is answered after every
             // other check of its stage, so that a document those refuse keeps their refusal first
};

// What a check gives: the first refusal it finds, if any, or the error that kept it from looking (reading the
// spec file again).
using RefusalCheckOutcome = base::Result<document_refusals::Refused>;
using RefusalCheckFunction = RefusalCheckOutcome (*)(const RefusalInputs&);

struct RefusalCheck {
  std::string_view name;  // the name of its function
  RefusalStage stage;
  RefusalKind kind;
  std::string_view refuses;  // the ids it may give, or what it checks when it has no id
  RefusalCheckFunction run;
  // A second look: the check judges again, as the SDK would bind them, names and types that checks answered
  // before it judge, so that its finding is most often one of theirs in other words and with another fix. It is
  // answered only where no check before it refuses: reported beside them it would ask for a second edit of one
  // place, or one that undoes theirs.
  bool second_look = false;
  // The check covers several rules and looks past those given in RefusalInputs::reported: after a finding it is
  // run again for each other rule it finds, so that each rule the document breaks is reported in one run.
  bool several_rules = false;
};

// Every check, in the order in which a generation runs them.
std::span<const RefusalCheck> refusal_checks();

// Runs every check of the stage in order; the first refusal is returned as the document's InvalidSpec error,
// its message finished as the check's kind words it, and each other rule a check of several rules finds, then
// each later check that refuses, adds its message as a further rule broken, but for a second look after a
// refusal. A stage that refuses ends the generation: the
// later stages read what it refused.
[[nodiscard]] base::Status run_refusal_checks(RefusalStage stage, const RefusalInputs& inputs);

}  // namespace tolvane::pipeline
