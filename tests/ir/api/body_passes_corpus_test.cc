// The body passes over every corpus document, as the driver runs them after the endpoints: no crash, the same
// result twice, and no type that an endpoint names loses its definition.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ir/api/body_flattening.h"
#include "ir/api/error_body_reconciliation.h"
#include "ir/api/error_body_types.h"
#include "ir/api/lowered_dump.h"
#include "ir/api/type_ref_names.h"
#include "ir/support/lowering_work.h"
#include "json/json_writer.h"
#include "openapi/load/load_document.h"

namespace tolvane::ir {
namespace {

namespace fs = std::filesystem;

// Joins the shared definitions with those moved to a sub-client, so that a type which merely
// changed place still counts as defined.
std::set<std::string> defined_names(const LoweringWork& work) {
  std::set<std::string> names;
  for (const TypeDefinition& definition : work.types.definitions) names.insert(type_name_of(definition));
  for (const NamespacedType& pair : work.namespaced) names.insert(type_name_of(pair.definition));
  return names;
}

// The names an endpoint's response, parameters and body mention.
std::set<std::string> endpoint_names(const LoweringWork& work) {
  std::set<std::string> names;
  // Gathers every name inside a type, nested ones included, into the one set shared by all
  // endpoints.
  const auto add = [&](const TypeRef& type) { collect_type_ref_names(type, names); };
  for (const Endpoint& endpoint : work.endpoints) {
    if (endpoint.response_type) add(*endpoint.response_type);
    for (const QueryParameter& parameter : endpoint.query_parameters) add(parameter.type_ref);
    // An endpoint without a body has already given its response and parameters. Below, at most one
    // branch applies, since the body holds one kind at a time.
    if (!endpoint.body) continue;
    if (const auto* single = std::get_if<SingleBody>(&*endpoint.body)) add(single->type_ref);
    if (const auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) {
      for (const BodyProperty& property : inline_body->properties) add(property.type_ref);
    }
    if (const auto* form = std::get_if<FormBody>(&*endpoint.body)) {
      for (const BodyProperty& property : form->properties) add(property.type_ref);
    }
  }
  return names;
}

// Lowers the document afresh on each call, so a second run does not start from bodies that the
// first has already changed. Names that lost their definition are added to lost.
std::string passes_result(const openapi::OpenApi& document, std::set<std::string>& lost) {
  LoweringWork work = testing::lowered_work(document);
  const std::set<std::string> defined_before = defined_names(work);
  reconcile_error_bodies(document, work.endpoints);
  flatten_request_bodies(document, work);
  lower_error_bodies(document, work.types);
  const std::set<std::string> defined_after = defined_names(work);
  // The endpoints are read after the passes, as these may change the types they name. A name that
  // had no definition to begin with is not counted as lost.
  for (const std::string& name : endpoint_names(work)) {
    if (defined_before.contains(name) && !defined_after.contains(name)) lost.insert(name);
  }
  std::string text;
  for (const TypeDefinition& definition : work.types.definitions) {
    text += json::write_pretty(dump_type_definition(definition));
  }
  for (const NamespacedType& pair : work.namespaced) {
    // The group path goes into the text too, so a type that lands in another group changes the
    // result even if its definition is the same.
    text += pair.group_path + json::write_pretty(dump_type_definition(pair.definition));
  }
  for (const Endpoint& endpoint : work.endpoints) text += json::write_pretty(dump_endpoint(endpoint));
  return text;
}

TEST(BodyPasses, EveryCorpusDocument) {
  const fs::path corpus = fs::path(TOLVANE_SOURCE_DIR) / "../shared/corpus";
  // Without the corpus directory the test is skipped rather than failed.
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    const std::string extension = entry.path().extension().string();
    // Other files in the directory are passed over. The comparison is case-sensitive, and
    // subdirectories are not searched.
    if (extension != ".yaml" && extension != ".yml" && extension != ".json") continue;
    base::Result<openapi::OpenApi> loaded = openapi::load_document(entry.path());
    // A document that fails to load ends the whole test here, because the code below dereferences
    // the result.
    ASSERT_TRUE(loaded) << entry.path();
    std::set<std::string> lost;
    const std::string first = passes_result(*loaded, lost);
    std::set<std::string> lost_again;
    EXPECT_EQ(first, passes_result(*loaded, lost_again)) << entry.path();
    // The message is evaluated only when the check fails, so begin() is not dereferenced on an
    // empty set.
    EXPECT_TRUE(lost.empty()) << entry.path() << ": " << *lost.begin();
  }
}

}  // namespace
}  // namespace tolvane::ir
