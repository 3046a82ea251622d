// The refusal checks on the lowered API run on documents loaded and lowered as a generation does: the faults
// that would give an SDK that cannot be imported, and the name refusals in their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "base/error.h"
#include "ir/api/lowering.h"
#include "openapi/load/ignored_items.h"
#include "openapi/load/load_document.h"
#include "pipeline/refusal_checks.h"
#include "support/corpus.h"
#include "support/temp_dir.h"

namespace tolvane::pipeline {
namespace {

constexpr std::string_view kHead = "openapi: 3.0.3\ninfo: {title: Pets, version: '1'}\n";
constexpr std::string_view kOk = "responses: {'200': {description: ok}}";

// The refusals of the checks after lowering, one line each, without the "invalid OpenAPI document {spec}: " prefix.
std::string refusal(const std::string& body, settings::EnumType enum_type = settings::EnumType::PythonEnums,
                    bool vorn_strict = false) {
  testing::TempDir dir;
  const std::filesystem::path spec = dir.write("api.yaml", std::string(kHead) + body);
  base::Result<openapi::OpenApi> document = openapi::load_document(spec);
  if (!document) return "load: " + base::error_message(document.error());
  const base::Result<ir::LoweringOptions> options =
      ir::build_lowering_options(
          {.spec = spec, .package_name = "pets", .vorn_strict = vorn_strict, .enum_type = enum_type}, "");
  if (!options) return "options: " + base::error_message(options.error());
  const ir::LoweredApis lowered = ir::lower_document_both_ways(*document, *options);
  const std::optional<ir::LoweredApi>& plain = lowered.without_naming_extensions;
  const base::Status status = run_refusal_checks(RefusalStage::LoweredApi,
                                                 {.spec = spec,
                                                  .departures = options->departures,
                                                  .document = &*document,
                                                  .api = &lowered.api,
                                                  .api_without_naming_extensions = plain ? &*plain : nullptr});
  if (status.ok()) return "";
  std::string found;
  for (const std::string& message : base::error_messages(status.error())) {
    if (!found.empty()) found += "\n";
    found += message.substr(message.find(": ", message.find(spec.string())) + 2);
  }
  return found;
}

std::string operation(std::string_view extra = "") {
  return "{" + std::string(extra) + std::string(kOk) + "}";
}

TEST(LoweredStageRefusals, ConstructorParametersThatRepeatOrShadow) {
  EXPECT_EQ(refusal("x-vorn-global-headers: [{header: X-Trace, name: headers}]\npaths:\n  /a:\n    get: " +
                    operation() + "\n"),
            "the client header `X-Trace` makes the constructor parameter `headers`, which is the client constructor's "
            "own `headers` parameter; give it another name");
}

// Under --vorn-strict, the lint judges the names Vorn gives, which the `x-tolvane-` naming extensions do not
// change; otherwise the method is named apart from the sub-client and nothing is refused.
TEST(LoweredStageRefusals, MethodNamedLikeAChildClientOfItsGroup) {
  const std::string clash =
      "generator-lint-failure: GET /users/admins method admins and sub-client users/admins; name the method apart "
      "from the sub-client with another x-vorn-sdk-method-name on the operation (vorn-strict refusal)";
  const std::string child = "\n  /users/admins/all:\n    get: ";
  struct Case {
    std::string first;
    std::string second;
    std::string refusal;
  };
  const Case cases[] = {
      {"x-vorn-sdk-group-name: [users], x-vorn-sdk-method-name: admins, ",
       "x-vorn-sdk-group-name: [users, admins], x-vorn-sdk-method-name: list, ", clash},
      // Our own names make the clash, Vorn's names do not.
      {"x-tolvane-sdk-group-name: [users], x-tolvane-sdk-method-name: admins, ",
       "x-tolvane-sdk-group-name: [users, admins], x-tolvane-sdk-method-name: list, ", ""},
      // Our own names move the method away from the clash that Vorn's names make.
      {"x-vorn-sdk-group-name: [users], x-vorn-sdk-method-name: admins, x-tolvane-sdk-method-name: get_admins, ",
       "x-vorn-sdk-group-name: [users, admins], x-vorn-sdk-method-name: list, ", clash},
      {"x-vorn-sdk-group-name: [users], x-vorn-sdk-method-name: admins, x-tolvane-sdk-group-name: [people], ",
       "x-vorn-sdk-group-name: [users, admins], x-vorn-sdk-method-name: list, ", clash},
  };
  for (const Case& c : cases) {
    const std::string body =
        "paths:\n  /users/admins:\n    get: " + operation(c.first) + child + operation(c.second) + "\n";
    EXPECT_EQ(refusal(body, settings::EnumType::PythonEnums, true), c.refusal) << c.first;
    EXPECT_EQ(refusal(body), "") << c.first;
  }
}

TEST(LoweredStageRefusals, NameRefusalsInTheirOrder) {
  // The repeated path parameter (operation names) is answered before the two components of one type (type
  // names), and both are reported.
  const std::string repeated = "  /a/{id}/b/{id}:\n    get: " + operation() + "\n";
  const std::string components = "components: {schemas: {pet: {type: object}, Pet: {type: object}}}\n";
  const std::string collision =
      "type-name-collision: component schemas \"pet\" and \"Pet\" both declare type Pet; give them distinct "
      "names: an `x-tolvane-type-name` on one of them (vorn-strict: Vorn refuses this document)";
  // Only Vorn refuses a repeated path parameter.
  EXPECT_EQ(refusal("paths:\n" + repeated + components, settings::EnumType::PythonEnums, true),
            "duplicate-path-parameter: route /a/{id}/b/{id} repeats path parameter \"id\"; give each path position "
            "a distinct name (vorn-strict: Vorn refuses this document)\n" +
                collision);
  // Only Vorn refuses the two keys of one type too: otherwise they are named apart once lowered.
  EXPECT_EQ(refusal("paths: {}\n" + components, settings::EnumType::PythonEnums, true), collision);
  EXPECT_EQ(refusal("paths: {}\n" + components), "");
}

TEST(LoweredStageRefusals, ReferencedBodyPropertiesCarriedByTheEndpoint) {
  const std::string body =
      "paths:\n  /a/{id}:\n    post:\n"
      "      parameters: [{name: id, in: path, required: true, schema: {type: string}}]\n"
      "      requestBody: {content: {application/json: {schema: {$ref: '#/components/schemas/Body'}}}}\n"
      "      " + std::string(kOk) + "\n"
      "components: {schemas: {Body: {type: object, properties: {ident: {type: string, "
      "x-tolvane-property-name: id}}}}}\n";
  // Only Vorn refuses it: otherwise the path's argument is named apart.
  EXPECT_EQ(refusal(body), "");
  EXPECT_EQ(refusal(body, settings::EnumType::PythonEnums, true),
            "request-property-name-collision: POST /a/{id} body property \"id\" collides with another "
            "request property, the path parameter of that name; rename the method's argument of one of "
            "the two: `x-tolvane-parameter-name` on the parameter, or `x-tolvane-property-name` on the "
            "body property's schema (the names sent stay) (vorn-strict: Vorn refuses this document)");
}

// Names that the document keeps apart but the SDK would bind twice in one client, method or class: the later
// would silently win, or the module would not parse.
// A response that inherits, through an allOf of another response's schema, a property it declares again with
// items of `type`.
std::string twice(std::string_view type) {
  return "paths:\n  /a:\n    get: {operationId: getA, responses: {'200': {description: ok, content: "
         "{application/json: {schema: {type: object, properties: {n: {type: array, items: {type: string}}}}}}}}}\n"
         "  /b:\n    get: {operationId: getB, responses: {'200': {description: ok, content: {application/json: "
         "{schema: {allOf: [{$ref: '#/paths/~1a/get/responses/200/content/application~1json/schema'}, "
         "{type: object, properties: {n: {type: array, items: {type: " + std::string(type) + "}}}}]}}}}}}\n";
}

TEST(LoweredStageRefusals, PythonNamesBoundTwiceInOneScope) {
  const std::string ok(kOk);
  struct Case {
    std::string body;
    std::string refusal;
  };
  const Case cases[] = {
      {"paths:\n  /pets/{id}:\n    get: {operationId: getPet, parameters: [{name: id, in: path, required: true, "
       "schema: {type: string}}], " + ok + "}\n  /pet:\n    get: {operationId: get_pet, " + ok + "}\n",
       "sdk-method-collision: GET /pets/{id} and GET /pet both give the method get_pet; give one of them another "
       "name with x-tolvane-sdk-method-name"},
      {"paths:\n  /a:\n    get: {operationId: list, tags: [things], " + ok +
           "}\n  /b:\n    put: {x-tolvane-sdk-method-name: list, tags: [things], " + ok + "}\n",
       "sdk-method-collision: GET /a and PUT /b both give the method things.list; give one of them another name "
       "with x-tolvane-sdk-method-name"},
      // Arguments that one Python name would bind twice: the later is named apart (`start_time_`).
      {"paths:\n  /a:\n    get:\n      parameters: [{name: StartTime, in: query}, {name: StartTime<, in: query}]\n"
       "      " + ok + "\n", ""},
      {"paths:\n  /a:\n    get:\n      parameters: [{name: X-Trace-Id, in: header}, {name: Trace-Id, in: header}]\n"
       "      " + ok + "\n  /b:\n    get: " + operation() + "\n", ""},
      {"paths:\n  /a:\n    get:\n      parameters: [{name: X-Trace, in: header}, {name: Trace<, in: query}]\n"
       "      " + ok + "\n  /b:\n    get: " + operation() + "\n", ""},
      // A parameter named like an argument the method takes itself is escaped to `self_` and is no clash.
      {"paths:\n  /a:\n    get:\n      parameters: [{name: self, in: query}]\n      " + ok + "\n", ""},
      // Fields that one Python name would bind twice: the later is named apart (`f_1_`, `kind_`) under its alias.
      {"paths: {}\ncomponents: {schemas: {Votes: {type: object, properties: {'+1': {type: integer}, "
       "'-1': {type: integer}}}}}\n", ""},
      {"paths: {}\ncomponents:\n  schemas:\n"
       "    Pet: {oneOf: [{$ref: '#/components/schemas/Cat'}], discriminator: {propertyName: kind}}\n"
       "    Cat: {type: object, required: [kind], properties: {kind: {type: string, enum: [cat]}, "
       "Kind: {type: string}}}\n",
       ""},
      // One property declared twice: one field where both declarations have one type, else refused.
      {twice("string"), ""},
      {twice("integer"),
       "object-property-name-collision: type GetBResponse declares property \"n\" twice with different schemas (in "
       "two parts of an allOf); declare it once, or give both declarations one schema"},
      // A clash that the document's names show already is named apart too; only Vorn refuses it.
      {"paths:\n  /a:\n    get:\n      parameters: [{name: StartTime, in: query}, {name: start_time, in: query}]\n"
       "      " + ok + "\n", ""},
  };
  // Two operations that give one method are named apart; only --vorn-strict refuses them, as Vorn does.
  for (const Case& c : cases) {
    const bool apart = c.refusal.starts_with("sdk-method-collision");
    EXPECT_EQ(refusal(c.body), apart ? "" : c.refusal) << c.body;
  }
  EXPECT_EQ(refusal(cases[0].body, settings::EnumType::PythonEnums, true),
            cases[0].refusal + " (vorn-strict: Vorn refuses this document)");
  EXPECT_EQ(refusal(cases[1].body, settings::EnumType::PythonEnums, true),
            cases[1].refusal + " (vorn-strict: Vorn refuses this document)");
  EXPECT_EQ(refusal(cases[std::size(cases) - 1].body, settings::EnumType::PythonEnums, true),
            "request-property-camelcase-collision: GET /a parameters \"StartTime\" and \"start_time\" normalize to the "
            "same identifier; give \"start_time\" another argument name with "
            "`x-tolvane-parameter-name` on the parameter (also beside its `$ref`; the name "
            "sent stays) (vorn-strict: Vorn refuses this document)");
}

// Every check after the typed load passes on the public documents; the one the raw checks refuse is left out.
TEST(LoweredStageRefusals, TheCorpusPassesTheChecksAfterTheLoad) {
  const std::filesystem::path corpus = testing::corpus_dir();
  const std::set<std::string> refused_before = {"link-example.yaml"};
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::filesystem::path spec = entry.path();
    if (spec.extension() != ".yaml" && spec.extension() != ".json") continue;
    if (refused_before.contains(spec.filename().string())) continue;
    base::Result<openapi::OpenApi> document = openapi::load_document(spec);
    ASSERT_TRUE(document.ok()) << spec;
    openapi::prune_ignored(*document);
    const base::Result<ir::LoweringOptions> options =
        ir::build_lowering_options({.spec = spec, .package_name = "client"}, "");
    ASSERT_TRUE(options.ok()) << spec;
    const ir::LoweredApis apis = ir::lower_document_both_ways(*document, *options);
    const std::optional<ir::LoweredApi>& plain = apis.without_naming_extensions;
    const RefusalInputs inputs{.spec = spec,
                               .departures = options->departures,
                               .document = &*document,
                               .api = &apis.api,
                               .api_without_naming_extensions = plain ? &*plain : nullptr};
    const base::Status loaded = run_refusal_checks(RefusalStage::LoadedDocument, inputs);
    EXPECT_TRUE(loaded.ok()) << base::error_message(loaded.error());
    const base::Status lowered = run_refusal_checks(RefusalStage::LoweredApi, inputs);
    EXPECT_TRUE(lowered.ok()) << base::error_message(lowered.error());
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

}  // namespace
}  // namespace tolvane::pipeline
