// The refusals on the lowered API, on hand-built lowered APIs beside small documents.
#include "document_refusals/lowered/lowered_api_refusals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "ir/api/endpoint.h"
#include "ir/support/documents.h"

namespace tolvane::document_refusals {
namespace {

// Hand-builds small lowered APIs, runs check_lowered_api_refusals on them through check(), and
// compares the whole "id: evidence" text, where the empty text stands for no refusal. endpoint()
// and header() fill in the fields that the cases vary or the evidence prints, so the "GET /pets"
// in the expected texts comes from endpoint()'s defaults. The table test gives each case a fresh
// API and leaves vorn_strict off. The later tests change one API step by step, and run it a second
// time with vorn_strict on where that flag changes the answer.
ir::Endpoint endpoint(std::string group, std::string method_name, std::string path = "/pets") {
  ir::Endpoint out;
  out.group_path = std::move(group);
  out.method_name = std::move(method_name);
  out.path = std::move(path);
  out.request_method = "GET";
  out.supported = true;
  return out;
}

ir::HeaderParameter header(std::string name, std::string python_name) {
  ir::HeaderParameter out;
  out.name = std::move(name);
  out.python_name = std::move(python_name);
  return out;
}

// The id and the evidence, which are Vorn's; the fix that follows them is checked where it is applied to a
// document (tests/docs/test_refusal_fixes.py).
std::string check(const ir::LoweredApi& api, std::string_view yaml = "openapi: 3.0.0\npaths: {}\n",
                  bool vorn_strict = false) {
  // The API is not lowered from this document; the two are separate inputs. A test whose check
  // reads both has to make them agree itself, as the X-Tags test does by declaring the header in
  // the YAML and in client_headers.
  const openapi::OpenApi document = ir::testing::document(yaml);
  const Refused found = check_lowered_api_refusals(document, api, nullptr, {.vorn_strict = vorn_strict});
  // A refusal always yields at least the ": " separator, so an empty result can only mean that
  // nothing was found.
  return found ? std::string(found->id) + ": " + found->evidence : "";
}

struct Case {
  const char* name;
  // Edits a default-constructed API in place, so a case spells out only what departs from an empty
  // one.
  std::function<void(ir::LoweredApi&)> change;
  std::string evidence;  // after "generator-lint-failure: "; empty: no refusal
};

// Every refusal in this table has the same id, which is why the cases hold the evidence alone and
// the loop puts the id in front.
TEST(LoweredApiRefusals, GeneratorLintFailures) {
  const std::vector<Case> cases = {
      {"nothing", [](ir::LoweredApi& api) { api.endpoints.push_back(endpoint("", "list")); }, ""},
      {"root method named like a sub-client",
       [](ir::LoweredApi& api) {
         // The empty group puts the method users on the root client, where the top-level
         // sub-client users also sits. The evidence says "root method" here, while the next case,
         // inside a group, says "method admins".
         api.subclient_paths = {"users", "users/admins"};
         api.endpoints.push_back(endpoint("", "users"));
       },
       "GET /pets root method and sub-client users"},
      // A child client of a group replaces that group's method of the same name as well.
      {"method of a group named like its child client",
       [](ir::LoweredApi& api) {
         // Group users and method admins join to users/admins, which is a listed sub-client path.
         api.subclient_paths = {"users", "users/admins"};
         api.endpoints.push_back(endpoint("users", "admins"));
       },
       "GET /pets method admins and sub-client users/admins"},
      {"method of a group named like another group's child",
       [](ir::LoweredApi& api) {
         // The method would stand at users/members, and only teams/members is listed. The last
         // segment alone matches, so this case fails if the comparison ever drops the parent
         // group.
         api.subclient_paths = {"users", "users/admins", "teams", "teams/members"};
         api.endpoints.push_back(endpoint("users", "members"));
       },
       ""},
      {"endpoint not documented",
       [](ir::LoweredApi& api) {
         api.subclient_paths = {"users"};
         api.endpoints.push_back(endpoint("", "users"));
         // The same clash as in the root method case, but with the endpoint marked unsupported no
         // refusal is expected.
         api.endpoints.back().supported = false;
       },
       ""},
      {"empty method name beside another of its group",
       [](ir::LoweredApi& api) {
         // The empty name is reported for itself, not as a clash: its neighbour list in the same
         // group is in order and does not appear in the evidence.
         api.endpoints.push_back(endpoint("g", ""));
         api.endpoints.push_back(endpoint("g", "list"));
       },
       "GET /pets method name is empty"},
      {"idempotency header named like the request options",
       [](ir::LoweredApi& api) {
         api.endpoints.push_back(endpoint("", "create"));
         // The wire name and the argument differ in spelling, and it is the argument that clashes.
         // The evidence therefore prints both, so that the header can be found in the document.
         api.endpoints.back().idempotency_headers.push_back(header("Request-Options", "request_options"));
       },
       "GET /pets idempotency header \"Request-Options\" argument \"request_options\""},
      {"two idempotency headers of one name",
       [](ir::LoweredApi& api) {
         api.endpoints.push_back(endpoint("", "create"));
         api.endpoints.back().idempotency_headers.push_back(header("Idempotency-Key", "idempotency_key"));
         // The wire names differ only in letter case and share one argument. The evidence names
         // the second header, the one that repeats the argument, and not the first.
         api.endpoints.back().idempotency_headers.push_back(header("IDEMPOTENCY-KEY", "idempotency_key"));
       },
       "GET /pets idempotency header \"IDEMPOTENCY-KEY\" argument \"idempotency_key\""},
      {"server placeholder without a variable",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         // No url_variables entry backs {region}, so that placeholder is reported. The template
         // also ends in a brace that never closes, which must not keep the check from reaching a
         // result.
         api.environments->url_template = "https://{region}.example.com/{";
       },
       "server https://{region}.example.com/{ placeholder \"region\""},
      {"server variable that is a keyword",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         api.environments->url_template = "https://{class}.example.com";
         // The placeholder does have its variable here, so the finding moves from the placeholder
         // to the variable, whose name and parameter are both the Python keyword class.
         api.environments->url_variables.push_back({.name = "class", .parameter = "class", .value = "a"});
       },
       "server https://{class}.example.com variable \"class\""},
      {"server variable led by a digit",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         api.environments->url_template = "https://x";
         // The template holds no placeholder at all, which shows that a variable's name is checked
         // even when the URL does not use it.
         api.environments->url_variables.push_back({.name = "1st", .parameter = "1st", .value = "a"});
       },
       "server https://x variable \"1st\""},
      {"server variable in another script",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         api.environments->url_template = "https://{région}";
         // Python allows letters such as é in identifiers, and the parameter is plain ASCII, so
         // neither of the two names gives a refusal.
         api.environments->url_variables.push_back({.name = "région", .parameter = "region", .value = "a"});
       },
       ""},
  };
  for (const Case& c : cases) {
    ir::LoweredApi api;
    c.change(api);
    // The id is added only to non-empty evidence; otherwise a case without a refusal would be
    // compared with a bare prefix and fail.
    EXPECT_EQ(check(api), c.evidence.empty() ? "" : "generator-lint-failure: " + c.evidence) << c.name;
  }
}

// A server variable whose name is no Python name but whose parameter is ("ip-address", ip_address) is written;
// Vorn refuses it, and so does --vorn-strict.
TEST(LoweredApiRefusals, ServerVariableNamedByItsParameter) {
  ir::LoweredApi api;
  api.environments = ir::Environments{};
  api.environments->url_template = "http://{ip-address}:8990/";
  // A hyphen cannot stand in a Python identifier, but the parameter ip_address is one. The plain
  // run accepts the variable for its parameter, and the strict run refuses it for its name.
  api.environments->url_variables.push_back({.name = "ip-address", .parameter = "ip_address", .value = "10.0.0.1"});
  EXPECT_EQ(check(api), "");
  EXPECT_EQ(check(api, "openapi: 3.0.0\npaths: {}\n", true),
            "generator-lint-failure: server http://{ip-address}:8990/ variable \"ip-address\"");
}

TEST(LoweredApiRefusals, TypesAndGlobalHeaders) {
  ir::LoweredApi api;
  ir::DiscriminatedUnion shape;
  shape.type_name = "Shape";
  // Two different wire values are given the same class name by hand, so the evidence can list both
  // values beside the one class they would share.
  for (const char* value : {"a-b", "a_b"}) {
    ir::DiscriminatedVariant variant;
    variant.class_name = "Shape_AB";
    variant.value = value;
    shape.variants.push_back(variant);
  }
  api.type_definitions.emplace_back(shape);
  // Its discriminant, left empty here, gives no Python name either: both are named at once.
  EXPECT_EQ(check(api),
            "generator-lint-failure: type Shape variants \"a-b\" and \"a_b\" are both Shape_AB; so do: type Shape "
            "discriminant \"\"");

  ir::Model model;
  model.type_name = "Pet";
  ir::ModelField field;
  // The mark "-" holds no letter or digit, and python_name is left unset, so the field has no name
  // to be written under.
  field.wire_name = "-";
  model.fields.push_back(field);
  // Assigning the whole list drops Shape, whose findings would otherwise still be part of the
  // result.
  api.type_definitions = {model};
  EXPECT_EQ(check(api), "generator-lint-failure: type Pet property \"-\"");
  // Named with its marks spelled ("minus"), the field is written; Vorn refuses it, and so does --vorn-strict.
  api.type_definitions = {model};
  // The list holds its own copy of model, so the change is made through the list. std::get throws
  // if the first definition is not a Model, which the assignment just above rules out.
  std::get<ir::Model>(api.type_definitions[0]).fields[0].python_name = "minus";
  std::get<ir::Model>(api.type_definitions[0]).fields[0].named_from_marks = true;
  EXPECT_EQ(check(api), "");
  EXPECT_EQ(check(api, "openapi: 3.0.0\npaths: {}\n", true), "generator-lint-failure: type Pet property \"-\"");

  // The API is empty here, so this finding can only come from the x-vorn-global-headers extension
  // in the document itself.
  EXPECT_EQ(check(ir::LoweredApi{}, "openapi: 3.0.0\npaths: {}\nx-vorn-global-headers: [{header: X-Key, name: '-'}]\n"),
            "generator-lint-failure: global header \"X-Key\" constructor name \"-\"");
}

TEST(LoweredApiRefusals, OptionalListHeaderIsAnExampleTypeMismatch) {
  ir::LoweredApi api;
  ir::ClientHeader tags;
  tags.header = "X-Tags";
  tags.parameter = "tags";
  tags.presence = ir::HeaderPresence::Optional;
  // Both the optional presence and the list scalar are needed for the refusal; the end of this
  // test changes the presence alone and the refusal goes away.
  tags.scalar = ir::HeaderScalar::StrList;
  api.client_headers.push_back(tags);
  // The API has no endpoints, so the "GET /a" of the evidence has to come from this document,
  // whose operation declares the same X-Tags header.
  const std::string yaml =
      "openapi: 3.0.0\npaths:\n  /a:\n    get:\n      parameters: [{name: X-Tags, in: header}]\n"
      "      responses: {'200': {description: ok}}\n";
  EXPECT_EQ(check(api, yaml), "example-type-mismatch: GET /a header X-Tags");
  api.client_headers.back().presence = ir::HeaderPresence::Required;
  EXPECT_EQ(check(api, yaml), "");
}

}  // namespace
}  // namespace tolvane::document_refusals
