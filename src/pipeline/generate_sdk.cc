// One whole generation for one generator: from its resolved settings to the SDK tree written on disk.
#include "pipeline/generate_sdk.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/loaded/security_refusals.h"
#include "document_refusals/lowered/names_taken_by_sdk.h"
#include "document_refusals/lowered/type_module_refusals.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "emit/emit_sdk.h"
#include "emit/left_out_warnings.h"
#include "ir/api/body_loss_warnings.h"
#include "ir/api/component_keys_apart_rounds.h"
#include "ir/api/deferred_annotation_fields.h"
#include "ir/api/discriminators_leading_nowhere.h"
#include "ir/api/long_module_names.h"
#include "ir/api/union_base_field_cycles.h"
#include "ir/api/lowering.h"
#include "ir/api/method_names_apart.h"
#include "ir/api/optional_client_header_warnings.h"
#include "ir/api/unsent_scheme_warnings.h"
#include "ir/api/pagination_loss_warnings.h"
#include "ir/api/unread_answer_warnings.h"
#include "ir/api/server_warnings.h"
#include "ir/api/style_loss_warnings.h"
#include "ir/api/subclient_names_apart.h"
#include "ir/api/type_graph.h"
#include "ir/api/alias_cycles_read_as_any.h"
#include "ir/api/operation_types_after_methods.h"
#include "ir/api/type_twins.h"
#include "ir/api/undeclared_required_warnings.h"
#include "ir/api/unsent_api_key_warnings.h"
#include "ir/api/unused_server_variable_warnings.h"
#include "name_refusals/operation_name_refusals.h"
#include "naming/remembered.h"
#include "openapi/load/ignored_items.h"
#include "openapi/load/load_document.h"
#include "openapi/load/spec_extension.h"
#include "openapi/passes/path_pointer_refs.h"
#include "openapi/query/load_failure_hints.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/unfollowed_ref_warnings.h"
#include "openapi/query/unread_extension_warnings.h"
#include "openapi/query/unread_operation_warnings.h"
#include "openapi/query/unread_schema_ref_warnings.h"
#include "openapi/read/operation_value_readers.h"
#include "pipeline/checks_beside.h"
#include "pipeline/output_tree.h"
#include "pipeline/references_in_text.h"
#include "pipeline/refusal_checks.h"
#include "platform/background_removal.h"
#include "platform/freed_memory.h"
#include "platform/parallel_for.h"
#include "platform/stack_size.h"
#include "platform/release_beside.h"
#include "platform/work_beside.h"
#include "pyfmt/format_python_files.h"
#include "pyfmt/ruff_version.h"

namespace tolvane::pipeline {

namespace fs = std::filesystem;

namespace {

// Whether every "$ref" of the tree points into the document itself ("#..."). Only then does its typed load read
// no other file and fetch nothing, and can run beside the raw tree's checks without doing work, or reaching
// the network, for a document those checks refuse.
bool refers_only_within(const json::Value& tree) {
  return !document_refusals::any_object_in(tree, [](const json::Value& object) {
    const json::Value* reference = object.as_object().get(std::string_view("$ref"));
    return reference != nullptr && !(reference->is_text() && reference->as_text().starts_with('#'));
  });
}

// The version probe, then the refusals on the raw value tree. The tree is read only for a .yml, .yaml or
// .json path whose file reads as UTF-8 and parses with the YAML reader; otherwise its checks are skipped
// without a message and the typed load reports what is wrong. The probe takes the version from the tree when
// the JSON reader read it, so that the text is read once for both. The tree read is kept in `tree` for the
// warnings and the name facts taken from it after the load.
//
// The reading and the checks only read the text, so when the typed load reads nothing more they run beside it:
// the load reads any document and never touches the tree. When the text shows that every reference points
// within (`text_refers_only_within`), the tree is read beside the load too; else it is read here and looked at
// (`refers_only_within`). A document with a reference out has its checks here, first, as the only refusals that
// can spare the load its reading and fetching.
base::Status check_raw_stage(document_refusals::SpecText& text, const base::DepartureOptions& departures,
                             std::optional<json::Value>& tree, base::Warnings& warnings, ChecksBeside& checks,
                             StageTimes::Duration* time) {
  const fs::path& spec = text.spec();
  auto probe = [&text, spec, departures, &tree] {
    return run_refusal_checks(RefusalStage::VersionProbe, {.spec = spec,
                                                           .departures = departures,
                                                           .tree = tree ? &*tree : nullptr,
                                                           .text = &text});
  };
  const std::optional<openapi::SpecFormat> format = openapi::spec_format(spec);
  if (!format) return probe();
  auto raw_checks = [&text, spec, departures, &tree, &warnings] {
    const std::optional<openapi::json_text::RawReadNotes>& notes = text.tree_notes();
    return run_refusal_checks(RefusalStage::RawDocument, {.spec = spec,
                                                          .departures = departures,
                                                          .tree = &*tree,
                                                          .text = &text,
                                                          .tree_notes = notes ? &*notes : nullptr,
                                                          .warnings = &warnings});
  };
  const base::Result<std::string, base::IoError>& bytes = text.bytes();
  if (bytes && text_refers_only_within(*bytes)) {
    // What the reading may compose is composed here first, so the two threads only read the text.
    if (*format == openapi::SpecFormat::Yaml) text.composed();
    checks.start(
        [&text, &tree, probe, raw_checks]() -> base::Status {
          base::Result<json::Value> read = document_refusals::read_document_value(text);
          if (read) tree = std::move(read).value();
          TOLVANE_TRY(probe());
          if (!tree) return {};
          return raw_checks();
        },
        time);
    return {};
  }
  base::Result<json::Value> read = document_refusals::read_document_value(text);
  if (read) tree = std::move(read).value();
  TOLVANE_TRY(probe());
  if (!tree) return {};
  if (refers_only_within(*tree)) {
    checks.start(raw_checks, time);
  } else {
    checks.run_here(raw_checks);
  }
  return {};
}

// The typed load over the text read for the refusal checks, with the YAML composition they made; a file that
// could not be read is left to the load to report.
base::Result<openapi::OpenApi> load_from_text(document_refusals::SpecText& text,
                                              const base::DepartureOptions& departures, base::Warnings* warnings) {
  const fs::path& spec = text.spec();
  const base::Result<std::string, base::IoError>& bytes = text.bytes();
  if (!bytes) return openapi::load_document(spec, warnings);
  const bool yaml = openapi::spec_format(spec) == openapi::SpecFormat::Yaml;
  return openapi::load_document(spec, {.bytes = *bytes, .composed = yaml ? text.composed() : nullptr}, departures,
                                warnings);
}

// The object of a path item reduced to what the name refusals need of a document that does not load: each
// member whose value is an object keeps only its own members named "x-..." (at least two characters).
json::Value reduced_path_item(const json::Value& item) {
  json::Object reduced;
  if (!item.is_object()) return json::Value::object(std::move(reduced));
  for (const auto& [key, value] : item.as_object()) {
    if (!value.is_object()) continue;
    json::Object extensions;
    for (const auto& [name, extension] : value.as_object()) {
      if (name.size() >= 2 && name.starts_with("x-")) extensions.insert_or_assign(name, extension);
    }
    reduced.insert_or_assign(key, json::Value::object(std::move(extensions)));
  }
  return json::Value::object(std::move(reduced));
}

// A document of nothing but the paths whose reduced items read; the others are left out.
openapi::OpenApi partial_document(const json::Value& tree) {
  openapi::OpenApi partial;
  if (!tree.is_object()) return partial;
  const json::Value* paths = tree.as_object().get(std::string("paths"));
  if (paths == nullptr || !paths->is_object()) return partial;
  for (const auto& [key, item] : paths->as_object()) {
    openapi::PathItem read;
    if (!openapi::read_path_item_from_value(reduced_path_item(item), read).failed())
      partial.paths.insert_or_assign(key, std::move(read));
  }
  return partial;
}

// A reader's message that names neither the place nor the fix of two shapes it refuses gets them said after it.
void add_shape_hints(const json::Value& tree, base::Error& load_error) {
  const base::errors::ParseSpec* parse = load_error.get_if<base::errors::ParseSpec>();
  if (parse == nullptr) return;
  base::errors::ParseSpec hinted = *parse;
  if (std::optional<std::string> hint = openapi::components_map_ref_hint(tree)) hinted.message += *hint;
  if (std::optional<std::string> hint = openapi::unquoted_null_type_hint(tree, "")) hinted.message += *hint;
  load_error = std::move(hinted);
}

// When the typed load fails, a name refusal found on a reduced form of the document takes the place of the
// load error: it names the cause that Vorn reports. Without one the load error stands.
base::Error after_failed_load(const settings::ResolvedSettings& settings, base::Error load_error) {
  base::Result<json::Value> tree = document_refusals::read_document_value(settings.spec);
  if (!tree) return load_error;
  add_shape_hints(*tree, load_error);
  openapi::OpenApi partial = partial_document(*tree);
  openapi::prune_ignored(partial);
  openapi::filter_by_audience(partial, settings.audiences, settings.audience_strict);
  base::Status found = run_refusal_checks(
      RefusalStage::FailedLoad,
      {.spec = settings.spec,
       .departures = tolvane::settings::departure_options(settings),
       .tree = &*tree,
       .document = &partial});
  if (!found.ok()) return std::move(found).error();
  return load_error;
}

// Adds the time from its making to its stop (or its end) to one stage's total; without a total it does nothing.
class StageClock {
 public:
  explicit StageClock(StageTimes::Duration* total)
      : total_(total), start_(total != nullptr ? std::chrono::steady_clock::now() : Start{}) {}
  ~StageClock() { stop(); }
  StageClock(const StageClock&) = delete;
  StageClock& operator=(const StageClock&) = delete;

  void stop() {
    if (total_ == nullptr) return;
    *total_ += std::chrono::steady_clock::now() - start_;
    total_ = nullptr;
  }

 private:
  using Start = std::chrono::steady_clock::time_point;
  StageTimes::Duration* total_;
  Start start_;
};

StageTimes::Duration* stage(StageTimes* times, StageTimes::Duration StageTimes::*member) {
  return times == nullptr ? nullptr : &(times->*member);
}

// The places "paths/{path key}/{method}" of the document's operations.
std::set<std::string> operation_places(const openapi::OpenApi& document) {
  std::set<std::string> places;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      places.insert(openapi::operation_place(path_key, method));
    }
  }
  return places;
}

// Warnings about operations that the document's own marks or the audiences then removed say nothing the SDK
// lacks because of them.
void forget_removed_operations(base::Warnings& warnings, const std::set<std::string>& before,
                               const openapi::OpenApi& document) {
  std::set<std::string> removed = before;
  for (const std::string& place : operation_places(document)) removed.erase(place);
  if (removed.empty()) return;
  // A place below an operation's is its place, then "/" and more.
  std::erase_if(warnings, [&](const base::Warning& warning) {
    const std::string& place = warning.place;
    if (removed.contains(place)) return true;
    for (std::size_t slash = place.find('/'); slash != std::string::npos; slash = place.find('/', slash + 1)) {
      if (removed.contains(place.substr(0, slash))) return true;
    }
    return false;
  });
}

void append(base::Warnings& warnings, base::Warnings more) {
  warnings.insert(warnings.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// What one generation carries from stage to stage. Each stage lets go of what no later stage reads. The checks
// beside the load read the text, the raw tree and their warnings, so they are declared after them (and so are
// waited for before those go).
struct Generation {
  Generation(const settings::ResolvedSettings& resolved, StageTimes* stage_times)
      : settings(resolved),
        departures(tolvane::settings::departure_options(resolved)),
        times(stage_times),
        text(std::in_place, resolved.spec) {}

  StageTimes::Duration* clock(StageTimes::Duration StageTimes::*member) const { return stage(times, member); }

  const std::chrono::steady_clock::time_point own_start = std::chrono::steady_clock::now();
  const settings::ResolvedSettings& settings;
  const base::DepartureOptions departures;  // the raw and loaded document's checks read them before lowering
  StageTimes* times;
  Notify notify;
  std::optional<json::Value> raw_tree;
  // The file is read, and a YAML document composed, once for the version probe, the raw value tree and the
  // typed load; both are let go once the load and the raw tree's reading are done.
  std::optional<document_refusals::SpecText> text;
  // What the raw tree's checks let pass with a word; read once they have been waited for.
  base::Warnings raw_check_warnings;
  ChecksBeside raw_checks;
  base::Warnings load_warnings;
  std::set<std::string> loaded_operations;  // before the ignored items and the audiences removed any
  openapi::OpenApi document;
  base::Warnings warnings;
  std::optional<name_refusals::RawNameFacts> raw_names;
  ir::LoweredApi api;
  std::optional<ir::LoweredApi> without_naming_extensions;
  std::shared_ptr<ir::TypeDefinitionGraph> type_graph;
  // What emission no longer reads is let go of beside it.
  platform::ReleaseBeside released{platform::kDeepStackBytes};
};

void read_document_text(Generation& run) {
  // The typed load cannot do without them, so they count as its time; the checks only share them.
  StageClock clock(run.clock(&StageTimes::load));
  if (run.text->bytes() && openapi::spec_format(run.settings.spec) == openapi::SpecFormat::Yaml) run.text->composed();
}

base::Status check_raw_document(Generation& run) {
  StageClock clock(run.clock(&StageTimes::refusals));
  TOLVANE_TRY(check_raw_stage(*run.text, run.departures, run.raw_tree, run.raw_check_warnings,
                              run.raw_checks, run.clock(&StageTimes::refusals)));
  if (!run.raw_checks.running()) TOLVANE_TRY(run.raw_checks.wait());
  return {};
}

base::Status load_and_select(Generation& run) {
  StageClock clock(run.clock(&StageTimes::load));
  base::Result<openapi::OpenApi> loaded = load_from_text(*run.text, run.departures, &run.load_warnings);
  if (!loaded) return run.raw_checks.first(after_failed_load(run.settings, std::move(loaded).error()));
  run.document = std::move(loaded).value();
  // A schema `$ref` into an operation's schema is read as a copy of it, as one into a response's is; the
  // reference writes a type of the pointer's last segment, which no module holds, and refuses nothing.
  if (departs(run.departures, base::Departure::kOperationPointerCopies)) {
    base::Status copied = openapi::inline_operation_pointer_refs(run.document, run.settings.spec);
    if (!copied.ok()) return run.raw_checks.first(std::move(copied).error());
  }
  run.loaded_operations = operation_places(run.document);
  openapi::prune_ignored(run.document);
  openapi::filter_by_audience(run.document, run.settings.audiences, run.settings.audience_strict);
  return {};
}

base::Status check_loaded_document(Generation& run) {
  // The checks after this point and lowering may take for granted what the raw tree's checks refuse.
  StageClock clock(run.clock(&StageTimes::refusals));
  TOLVANE_TRY(run.raw_checks.wait());
  run.text.reset();
  return run_refusal_checks(RefusalStage::LoadedDocument, {.spec = run.settings.spec,
                                                           .departures = run.departures,
                                                           .document = &run.document});
}

// The raw tree's warnings come before the load's, as the document reads.
void warn_about_raw_tree(Generation& run) {
  if (run.raw_tree) {
    const settings::ResolvedSettings& settings = run.settings;
    run.warnings = openapi::unread_operation_warnings(*run.raw_tree, {settings.audiences, settings.audience_strict});
    append(run.warnings, openapi::unread_extension_warnings(*run.raw_tree));
    append(run.warnings, ir::path_server_warnings(*run.raw_tree, run.document));
  }
  append(run.warnings, std::move(run.raw_check_warnings));
}

// What the name refusals after lowering read of the raw tree.
void take_raw_name_facts(Generation& run) {
  run.raw_names =
      name_refusals::raw_name_facts(*run.raw_tree, run.document, run.settings.spec, run.departures);
}

// Once what was taken from the raw tree is in, the tree is let go of.
void let_go_of_the_raw_tree(Generation& run) {
  run.raw_tree.reset();
  // Read on the checks' thread (which has ended), the tree leaves its pages with that thread's memory; they are
  // given back from the thread that let go of it.
  platform::return_abandoned_memory();
}

void warn_about_load(Generation& run) {
  append(run.warnings, std::move(run.load_warnings));
  forget_removed_operations(run.warnings, run.loaded_operations, run.document);
  append(run.warnings, openapi::unfollowed_ref_warnings(run.document));
  append(run.warnings, openapi::unread_schema_ref_warnings(run.document));
}

// The first lowering, with what is taken from the raw tree. The lowering only reads the document, as the raw
// tree's takers do, so they run beside it.
ir::LoweredApis lower_with_raw_tree(Generation& run, const ir::LoweringOptions& options) {
  if (!run.raw_tree) {
    warn_about_raw_tree(run);
    warn_about_load(run);
    StageClock clock(run.clock(&StageTimes::lowering));
    return ir::lower_document_both_ways(run.document, options);
  }
  // Far shorter than the lowering, the two takers run one after the other on one thread, which then lets go of
  // the tree, so that it does not stay beside the lowered API being built.
  StageTimes::Duration taking{};
  platform::WorkBeside beside(
      [&run, &taking] {
        StageClock clock(run.times != nullptr ? &taking : nullptr);
        warn_about_raw_tree(run);
        take_raw_name_facts(run);
        let_go_of_the_raw_tree(run);
      },
      platform::kDeepStackBytes);
  ir::LoweredApis lowered;
  {
    StageClock clock(run.clock(&StageTimes::lowering));
    lowered = ir::lower_document_both_ways(run.document, options);
  }
  beside.wait();
  if (run.times != nullptr) run.times->refusals += taking;
  warn_about_load(run);
  return lowered;
}

// The names made in place of the title's follow the raw tree's and the load's warnings, which the first lowering
// takes beside it.
void lower(Generation& run, const ir::LoweringOptions& options, base::Warnings name_warnings) {
  // The lowering without the naming extensions is only for the checks.
  ir::LoweredApis lowered = lower_with_raw_tree(run, options);
  append(run.warnings, std::move(name_warnings));
  StageClock clock(run.clock(&StageTimes::lowering));
  // Component types that would share a module with an earlier, different one, or take a name that the SDK binds
  // for itself, are written under names of their own first, the twins' names keeping out of their way. The
  // reference writes a broken SDK there and refuses nothing, so --vorn-strict does the same, but for two keys that
  // differ only in their first character, each declaring a type, which it refuses by name. Two keys whose
  // schemas lowered alike differ once what they refer to is named apart (`EventTypeList` and `eventTypeList`,
  // arrays of `EventType` and of `eventType`), so the naming runs again on each new lowering until it names
  // nothing more; every round names at least one key, so the rounds are at most the keys. An inline type named like
  // the SDK's own becomes a component of its own name the same way, once the keys are apart; --vorn-strict keeps
  // refusing that one.
  if (departs(options.departures, base::Departure::kComponentTypesNamedApart)) {
    const bool apart_in_full = departs_in_full(options.departures, base::Departure::kComponentTypesNamedApart);
    ir::name_component_keys_apart_in_rounds(
        run.document, lowered.api,
        {.inline_types = apart_in_full, .first_character_pairs = apart_in_full},
        {.taken_by_sdk = document_refusals::names_taken_by_sdk,
         .lower_again =
             [&](const openapi::OpenApi& document) {
               lowered = ir::lower_document_both_ways(document, options);
               return &lowered.api;
             },
         .named = [&](const std::vector<ir::ComponentNamedApart>& apart) {
           append(run.warnings, ir::component_keys_apart_warnings(apart));
         }});
  }
  // A union alias on a cycle of aliases alone (the JSON value pattern) makes no SDK: the references that close the
  // cycle are read as any value, and the document is lowered again. The reference writes an SDK that does not
  // import there, so --vorn-strict does the same.
  if (departs(options.departures, base::Departure::kAliasCycleReadAsAny)) {
    bool broken = false;
    for (const document_refusals::AliasCycleToBreak& cycle : document_refusals::alias_cycles_to_break(lowered.api)) {
      if (!ir::read_references_as_any(run.document, cycle.closing_key, cycle.alias_key)) continue;
      run.warnings.push_back(ir::cycle_read_as_any_warning(cycle.closing_key, cycle.alias_key, cycle.cycle));
      broken = true;
    }
    if (broken) lowered = ir::lower_document_both_ways(run.document, options);
  }
  // Inline schemas that form another, different schema's type name, and inline request bodies whose request type
  // is named like a component, get names of their own, and the document is lowered again so that both types are
  // written. Under --vorn-strict the refusals stand instead.
  if (departs(options.departures, base::Departure::kInlineTypeTwinNamedApart)) {
    const bool twins = !ir::part_type_twins(run.document, lowered.api).empty();
    const bool bodies = !ir::name_request_bodies_apart(run.document, lowered.api).empty();
    if (twins || bodies) lowered = ir::lower_document_both_ways(run.document, options);
  }
  // An operation whose own types still take the name of another operation's (its method named apart from the
  // other's, or its path forming the same type name) takes its method name as if it were declared, and the document
  // is lowered again with those names so that its types are named after its method; a rename is still reported as
  // one. The refusals read the names given from the lowered API's options.
  if (departs(options.departures, base::Departure::kOperationTypesAfterRenamedMethods)) {
    ir::OperationTypesNamed named = ir::name_operation_types_after_methods(run.document, lowered.api);
    if (!named.method_names.empty()) {
      ir::LoweringOptions given = options;
      given.own_naming_extensions = openapi::OwnNamingExtensions(
          std::make_shared<const openapi::GivenMethodNames>(std::move(named.method_names)));
      lowered = ir::lower_document_both_ways(run.document, given);
      ir::keep_renames(lowered.api, std::move(named.renames));
      append(run.warnings, std::move(named.warnings));
    }
  }
  // A discriminated union whose shared fields lead back to it (a `parent` naming the union) has its module and the
  // modules on that cycle import each other late, as for a variant's own field. The reference imports both at the
  // top, and that SDK does not import, so --vorn-strict does the same.
  if (departs(options.departures, base::Departure::kUnionBaseFieldsOnCycles)) {
    ir::count_union_base_fields_in_cycles(lowered.api);
    if (lowered.without_naming_extensions) ir::count_union_base_fields_in_cycles(*lowered.without_naming_extensions);
  }
  // A type module whose file name would pass the file system's limit is written under its start and a digest of
  // the whole name; the reference's write fails there, so --vorn-strict keeps the refusal.
  if (departs(options.departures, base::Departure::kLongModuleNamesShortened)) {
    ir::shorten_long_module_names(lowered.api);
    if (lowered.without_naming_extensions) ir::shorten_long_module_names(*lowered.without_naming_extensions);
  }
  run.api = std::move(lowered.api);
  run.without_naming_extensions = std::move(lowered.without_naming_extensions);
}

void warn_about_lowering(Generation& run) {
  const openapi::OpenApi& document = run.document;
  const ir::LoweredApi& api = run.api;
  base::Warnings& warnings = run.warnings;
  append(warnings, ir::subclients_named_apart_warnings(api));
  append(warnings, emit::left_out_warnings(api));
  append(warnings, ir::renamed_method_warnings(api));
  append(warnings, ir::discriminator_leading_nowhere_warnings(document));
  append(warnings, ir::body_loss_warnings(document, api));
  append(warnings, ir::style_loss_warnings(document, api));
  append(warnings, ir::undeclared_required_warnings(document, api));
  append(warnings, ir::unused_server_variable_warnings(api));
  append(warnings, ir::replaced_server_warnings(document, api));
  append(warnings, ir::unnamed_operation_server_warnings(document, api.options.departures));
  append(warnings, document_refusals::uncredentialed_operation_warnings(document, run.settings.spec));
  append(warnings, ir::unsent_api_key_warnings(document));
  append(warnings, ir::unsent_scheme_warnings(document, api));
  append(warnings, ir::optional_client_header_warnings(document, api));
  append(warnings, ir::pagination_loss_warnings(document, api));
  append(warnings, ir::unread_answer_warnings(document, api));
  ir::note_pagers_lost_with_schemas(document, api, warnings);
}

// The warnings about the lowered API, and the graph of its type references that the type modules' check and their
// writer share: both only read the API and the document, so they are made side by side.
void warn_and_graph_types(Generation& run) {
  std::exception_ptr thrown[2];
  platform::parallel_for(
      2,
      [&](std::size_t i) {
        try {
          if (i == 0) {
            run.type_graph = std::make_shared<ir::TypeDefinitionGraph>(run.api);
          } else {
            warn_about_lowering(run);
          }
        } catch (...) {
          thrown[i] = std::current_exception();
        }
      },
      /*min_per_thread=*/1, /*max_threads=*/0, platform::kDeepStackBytes);
  for (const std::exception_ptr& error : thrown) {
    if (error) std::rethrow_exception(error);
  }
}

base::Status check_lowered_api(Generation& run) {
  StageClock clock(run.clock(&StageTimes::refusals));
  warn_and_graph_types(run);
  ir::escape_deferred_annotation_fields(run.api, *run.type_graph);
  return run_refusal_checks(
      RefusalStage::LoweredApi,
      {.spec = run.settings.spec,
       .departures = run.departures,
       .document = &run.document,
       .api = &run.api,
       .api_without_naming_extensions = run.without_naming_extensions ? &*run.without_naming_extensions : nullptr,
       .type_graph = run.type_graph.get(),
       .raw_names = run.raw_names ? &*run.raw_names : nullptr});
}

// Nothing after the checks reads the document, what was taken of its raw tree or the other lowering: letting
// them go as emission starts keeps them from adding to the emitted texts' peak. They are let go of beside it,
// where undoing a large document's many parts keeps no other work waiting.
void let_go_of_the_document(Generation& run) {
  struct Unread {
    openapi::OpenApi document;
    std::optional<name_refusals::RawNameFacts> raw_names;
    std::optional<ir::LoweredApi> without_naming_extensions;
  };
  auto unread = std::make_shared<Unread>(Unread{std::move(run.document), std::move(run.raw_names),
                                                std::move(run.without_naming_extensions)});
  run.document = openapi::OpenApi{};
  run.raw_names.reset();
  run.without_naming_extensions.reset();
  run.released.release(std::move(unread));
  naming::forget_remembered_names();
}

// Emission touches nothing on disk, so its failure leaves the previous output as it was.
base::Result<std::vector<base::GeneratedFile>> emit_files(Generation& run) {
  // From here on each stage lets go of the one before it while filling its own, much of it on other threads.
  platform::return_freed_pages_at_once();
  StageClock clock(run.clock(&StageTimes::emission));
  TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> files,
                           emit::render_sdk_files(run.api, run.type_graph.get()));
  run.released.wait();
  clock.stop();
  naming::forget_remembered_names();
  if (run.times != nullptr) run.times->own += std::chrono::steady_clock::now() - run.own_start;
  return files;
}

// Ruff formats copies in memory once the output's checks have passed, before anything is written there, so
// that the output's file system sees each file written once and never rewritten in place (which costs the
// disk far more, and the removal of the tree later too). Each file is staged as soon as its text is final,
// while ruff formats the others; the copies, and the earlier tree once replaced, are removed while the caller
// goes on.
base::Result<GeneratedSdk> format_and_write(Generation& run, std::vector<base::GeneratedFile> files,
                                            const ir::LoweringOptions& options,
                                            const std::vector<fs::path>& config_files) {
  StageTimes* times = run.times;
  StageClock choosing_clock(run.clock(&StageTimes::formatting));
  const pyfmt::PythonModules modules = emit::ready_sdk_files_for_writing(run.api, files);
  // Nothing after this point reads the lowered API: letting it go keeps it from adding to the formatted texts'
  // peak.
  run.api = ir::LoweredApi{};
  choosing_clock.stop();
  OutputRequest request{.layout = options.layout, .package_name = options.package_name, .keep = config_files};
  request.notify = run.notify;
  request.warnings = &run.warnings;
  request.keep.push_back(run.settings.spec);
  auto leftovers = std::make_shared<platform::BackgroundRemoval>();
  request.removal = leftovers.get();
  StageTimes::Duration formatting{};
  request.finish = [&](base::FinishedFiles& staged) {
    StageClock clock(times != nullptr ? &formatting : nullptr);
    return modules.format_in_memory(files, leftovers.get(), &staged);
  };
  const auto writing_start = std::chrono::steady_clock::now();
  TOLVANE_TRY(write_output_tree(run.settings.output, files, request));
  if (times != nullptr) {
    times->formatting += formatting;
    times->writing += std::chrono::steady_clock::now() - writing_start - formatting;
  }
  // Asked only once the SDK is written: a ruff that fails says so through the formatting itself.
  if (std::optional<base::Warning> version = pyfmt::ruff_version_warning()) run.warnings.push_back(std::move(*version));
  // What was written is on disk.
  for (base::GeneratedFile& file : files) std::string().swap(file.contents);
  return GeneratedSdk{std::move(files), std::move(run.warnings), std::move(leftovers)};
}

base::Result<GeneratedSdk> run_generation(settings::ResolvedSettings settings,
                                          const std::vector<fs::path>& config_files, StageTimes* times,
                                          const Notify& notify) {
  // A generation killed while it moved its tree into place left the output half replaced: it is made whole
  // before anything else, even when this generation fails (the document itself may lie in the output).
  TOLVANE_TRY(OutputLock::settle_if_free(settings.output, notify));
  Generation run(settings, times);
  run.notify = notify;
  read_document_text(run);
  TOLVANE_TRY(check_raw_document(run));
  TOLVANE_TRY(load_and_select(run));
  TOLVANE_TRY(check_loaded_document(run));
  // Unusable names are reported here; nothing has been written yet.
  base::Warnings name_warnings;
  TOLVANE_ASSIGN_OR_RETURN(const ir::LoweringOptions options,
                           ir::build_lowering_options(settings, run.document.info.title, &name_warnings));
  lower(run, options, std::move(name_warnings));
  TOLVANE_TRY(check_lowered_api(run));
  let_go_of_the_document(run);
  TOLVANE_ASSIGN_OR_RETURN(std::vector<base::GeneratedFile> files, emit_files(run));
  return format_and_write(run, std::move(files), options, config_files);
}

}  // namespace

base::Result<GeneratedSdk> generate_sdk(settings::ResolvedSettings settings,
                                        const std::vector<fs::path>& config_files, const Notify& notify) {
  return run_generation(std::move(settings), config_files, nullptr, notify);
}

base::Result<GeneratedSdk> generate_sdk_timed(settings::ResolvedSettings settings,
                                              const std::vector<fs::path>& config_files, StageTimes& times) {
  return run_generation(std::move(settings), config_files, &times, nullptr);
}

}  // namespace tolvane::pipeline
