// The body passes in the whole lowering of a small document, and over every corpus document as the driver runs
// them after the endpoints: no crash, the same result twice, and no type that an endpoint names loses its
// definition.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ir/api/body_flattening.h"
#include "ir/api/error_body_reconciliation.h"
#include "ir/api/error_body_types.h"
#include "ir/api/error_union.h"
#include "ir/api/lowered_dump.h"
#include "ir/api/lowering.h"
#include "ir/api/type_ref_names.h"
#include "ir/support/documents.h"
#include "ir/support/lowering_work.h"
#include "json/json_writer.h"
#include "openapi/load/load_document.h"
#include "support/corpus.h"

namespace tolvane::ir {
namespace {

namespace fs = std::filesystem;

// Looks in both places where a definition can live, the shared list and the sub-client list, so a
// move between them is not taken for a loss.
std::set<std::string> defined_names(const LoweringWork& work) {
  std::set<std::string> names;
  for (const TypeDefinition& definition : work.types.definitions) names.insert(type_name_of(definition));
  for (const NamespacedType& pair : work.namespaced) names.insert(type_name_of(pair.definition));
  return names;
}

// The names an endpoint's response, parameters and body mention.
std::set<std::string> endpoint_names(const LoweringWork& work) {
  // A set, as many endpoints can mention the same type and one entry per name is enough for the
  // comparison with the definitions.
  std::set<std::string> names;
  const auto add = [&](const TypeRef& type) { collect_type_ref_names(type, names); };
  for (const Endpoint& endpoint : work.endpoints) {
    if (endpoint.response_type) add(*endpoint.response_type);
    for (const QueryParameter& parameter : endpoint.query_parameters) add(parameter.type_ref);
    if (!endpoint.body) continue;
    // The three kinds of body exclude each other: a single body gives one type, while inline and
    // form bodies give one per property.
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

// Takes the document as const and builds its own work, so two calls start from equal input and any
// difference in the text comes from the lowering or the passes.
std::string passes_result(const openapi::OpenApi& document, std::set<std::string>& lost) {
  LoweringWork work = testing::lowered_work(document);
  // Must be taken before the first pass. It is the baseline that separates a definition removed by
  // a pass from a name that was never defined.
  const std::set<std::string> defined_before = defined_names(work);
  reconcile_error_bodies(document, work.endpoints);
  flatten_request_bodies(document, work, openapi::OwnNamingExtensions::Read);
  // The error union is built from the endpoints after reconcile_error_bodies has worked on them,
  // so a change to this order can change the error types.
  lower_error_bodies(document, error_union(work.endpoints), work.types);
  const std::set<std::string> defined_after = defined_names(work);
  for (const std::string& name : endpoint_names(work)) {
    if (defined_before.contains(name) && !defined_after.contains(name)) lost.insert(name);
  }
  // Everything is written in list order, so two runs that give the same types in a different order
  // also count as different.
  std::string text;
  for (const TypeDefinition& definition : work.types.definitions) {
    text += json::write_pretty(dump_type_definition(definition));
  }
  for (const NamespacedType& pair : work.namespaced) {
    text += pair.group_path + json::write_pretty(dump_type_definition(pair.definition));
  }
  for (const Endpoint& endpoint : work.endpoints) text += json::write_pretty(dump_endpoint(endpoint));
  return text;
}

// Renders each property as wire name and type, such as "name:Str". std::get throws for an endpoint
// whose body is not an InlineBody.
std::vector<std::string> body_texts(const Endpoint& endpoint) {
  std::vector<std::string> texts;
  for (const BodyProperty& property : std::get<InlineBody>(*endpoint.body).properties) {
    texts.push_back(property.wire_name + ":" + debug_text(property.type_ref));
  }
  return texts;
}

// Three components each sent once as a JSON body are flattened; the enums only they need go to the types package
// of the first operation's sub-client. The two inline 404 bodies combine into one model, but the class raised
// by two differently shaped responses takes Any; the one 409 body keeps its model.
TEST(BodyPasses, TheWholeLowering) {
  // Stops in the middle of the quoted reference on purpose of reuse: each operation appends a
  // component name and the closing quote and brace, as in "CreatePet'}".
  const std::string body_ref = "      requestBody:\n        content:\n          application/json:\n"
                               "            schema: {$ref: '#/components/schemas/";
  // Writes one response entry with an inline object schema. The status is quoted to keep the YAML
  // key a string, and the indent places it directly under responses.
  const auto error_body = [](const char* status, const char* properties) {
    return std::string("        '") + status + "':\n          description: e\n          content:\n" +
           "            application/json:\n              schema: {type: object, properties: " + properties + "}\n";
  };
  // pets_create and pets_update both answer 404 but with different properties, message and reason,
  // while toys_create alone answers 409. Pet is used by no operation, and id in CreatePet is
  // read-only.
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.3\ninfo: {title: Pets, version: '1'}\npaths:\n"
      "  /pets:\n    post:\n      operationId: pets_create\n      tags: [pets]\n" + body_ref + "CreatePet'}\n" +
      "      responses:\n        '201': {description: created}\n" + error_body("404", "{message: {type: string}}") +
      "  /pets/{id}:\n    put:\n      operationId: pets_update\n      tags: [pets]\n"
      "      parameters: [{name: id, in: path, required: true, schema: {type: string}}]\n" + body_ref +
      "UpdatePet'}\n      responses:\n        '200': {description: ok}\n" +
      error_body("404", "{reason: {type: string}}") +
      "  /toys:\n    post:\n      operationId: toys_create\n      tags: [toys]\n" + body_ref + "CreateToy'}\n" +
      "      responses:\n        '201': {description: created}\n" + error_body("409", "{state: {type: string}}") +
      "components:\n  schemas:\n    Pet: {type: object, properties: {name: {type: string}}}\n"
      "    CreatePet:\n      type: object\n      properties:\n        id: {type: string, readOnly: true}\n"
      "        name: {type: string}\n        size: {type: string, enum: [small, large]}\n"
      "    UpdatePet: {type: object, properties: {name: {type: string}}}\n"
      "    CreateToy: {type: object, properties: {kind: {type: string, enum: [ball, rope]}}}\n");
  const base::Result<LoweringOptions> options = build_lowering_options({.package_name = "pets"}, "");
  ASSERT_TRUE(options);
  const LoweredApi api = lower_document(document, *options);

  // The three request components are gone, while Pet stays although nothing refers to it. The
  // error body models follow the components.
  EXPECT_EQ(testing::definition_names(api.type_definitions),
            (std::vector<std::string>{"Pet", "NotFoundErrorBody", "ConflictErrorBody"}));
  std::vector<std::string> namespaced;
  for (const NamespacedType& pair : api.namespaced_types) {
    namespaced.push_back(pair.group_path + ":" + type_name_of(pair.definition));
  }
  // The order is part of the check: the type from the later /toys operation comes first.
  EXPECT_EQ(namespaced, (std::vector<std::string>{"toys:CreateToyKind", "pets:CreatePetSize"}));

  // An assertion, not an expectation, since the checks below index into this list.
  ASSERT_EQ(api.endpoints.size(), 3u);
  for (const Endpoint& endpoint : api.endpoints) EXPECT_TRUE(endpoint.body_schema.flattened) << endpoint.method_name;
  // id is missing because it is read-only. The size property still refers to its enum by the plain
  // type name, without the group it moved to.
  EXPECT_EQ(body_texts(api.endpoints[0]), (std::vector<std::string>{"name:Str", "size:Named(CreatePetSize)"}));
  EXPECT_EQ(body_texts(api.endpoints[2]), (std::vector<std::string>{"kind:Named(CreateToyKind)"}));
  std::vector<std::string> errors;
  for (const ErrorClass& error : api.errors) errors.push_back(error.class_name + "=" + debug_text(error.body_type));
  // The class and the model are separate results: NotFoundErrorBody exists among the definitions,
  // yet NotFoundError itself is typed Any. ConflictError is listed first although the document
  // mentions 404 before 409.
  EXPECT_EQ(errors, (std::vector<std::string>{"ConflictError=Named(ConflictErrorBody)", "NotFoundError=Any"}));
  // Index 1 is NotFoundErrorBody in the list checked above, and std::get throws if that entry is
  // not a Model.
  const auto& not_found = std::get<Model>(api.type_definitions[1]);
  // One field comes from each 404 response: message from the POST on /pets, then reason from the
  // PUT on /pets/{id}. The count is asserted first because both entries are indexed.
  ASSERT_EQ(not_found.fields.size(), 2u);
  EXPECT_EQ(not_found.fields[0].wire_name, "message");
  EXPECT_EQ(not_found.fields[1].wire_name, "reason");
}

TEST(BodyPasses, EveryCorpusDocument) {
  const fs::path corpus = ::tolvane::testing::corpus_dir();
  // Each document is checked on its own, so the order in which the directory is listed, which the
  // standard leaves open, does not matter.
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".yaml" && extension != ".yml" && extension != ".json") continue;
    base::Result<openapi::OpenApi> loaded = openapi::load_document(entry.path());
    // Stops at the first document that cannot be loaded, and the ones after it are then not
    // checked.
    ASSERT_TRUE(loaded) << entry.path();
    std::set<std::string> lost;
    const std::string first = passes_result(*loaded, lost);
    // The second run needs a set to fill, but its content is not looked at: the check below uses
    // the names lost in the first run.
    std::set<std::string> lost_again;
    EXPECT_EQ(first, passes_result(*loaded, lost_again)) << entry.path();
    // One lost name is printed as a sample. The stream is evaluated only on failure, when the set
    // has at least one entry.
    EXPECT_TRUE(lost.empty()) << entry.path() << ": " << *lost.begin();
  }
}

}  // namespace
}  // namespace tolvane::ir
