// Reading path items and operations: which keys are fields, absent versus empty operations, the responses
// map, and the unset-versus-empty fields of an operation.
#include <gtest/gtest.h>

#include "openapi/model/path_item.h"
#include "openapi/model/read_test_support.h"

namespace tolvane::openapi {
namespace {

using model_testing::expect_reads;

// The tables below read path items and operations from YAML and compare their dumps, mainly to
// hold apart a method that is absent and one that is present but empty. This constant is the dump
// of a path item with nothing set, where methods are null and parameters is an empty list.
// Operations are checked both through a path item's get key and as records of their own. The
// responses map gets its own table because its keys are data, filtered by prefix, rather than
// fixed field names.
constexpr const char* kEmptyPathItem =
    R"({"reference":null,"get":null,"post":null,"put":null,"delete":null,"patch":null,"head":null,)"
    R"("parameters":[]})";

// Keys must match exactly: GET and a get with a leading blank inside quotes are skipped like any
// unknown key, and so are options, trace and servers.
TEST(PathItemReader, FieldsAndSkippedKeys) {
  // With get: {} the operation exists, so get.operation_id resolves to null; with get: ~ the
  // operation itself is null. A reference does not shut out its siblings: $ref beside patch keeps
  // both, and the reference stays plain text. The quoted 'null' is a string, so it fails as a
  // non-mapping instead of meaning absent.
  expect_reads<PathItem>({
      {"~", "", kEmptyPathItem},
      {"{}", "", kEmptyPathItem},
      {"summary: s\ndescription: d\nservers: [{url: /x}]\noptions: {}\ntrace: {}\nGET: {}\n' get': {}", "",
       kEmptyPathItem},
      {"get: {}\npost: {}", "get.operation_id", "null"},
      {"get: {}\npost: {}", "put", "null"},
      {"get: ~\npost: {}", "get", "null"},
      {"delete: {operationId: remove}", "delete.operation_id", R"("remove")"},
      {"head: {}\noptions: {operationId: o}", "head.operation_id", "null"},
      {"$ref: '#/components/pathItems/p'", "", R"({"reference":"#/components/pathItems/p","get":null,)"
       R"("post":null,"put":null,"delete":null,"patch":null,"head":null,"parameters":[]})"},
      {"$ref: other.yaml\npatch: {operationId: p}", "patch.operation_id", R"("p")"},
      {"$ref: other.yaml\npatch: {operationId: p}", "reference", R"("other.yaml")"},
      {"parameters: ~", "parameters", "[]"},
      {"parameters: [~]", "parameters.0.name", R"("")"},
      {"parameters: [{name: a}, {name: b}]", "parameters.1.name", R"("b")"},
      {"parameters: {a: 1}", "", "error: expected sequence start"},
      {"/pets", "", "error: expected mapping start"},
      {"[get]", "", "error: expected mapping start"},
      {"get: {}\nget: {}", "", "error:*"},
      {"get: 'null'", "", "error: expected mapping start"},
      {"get: []", "", "error: expected mapping start"},
  });
}

// A caller can test whether an operation exists only if null never creates one, so the spellings
// of null are tried apart from the empty mapping.
TEST(OperationReader, MethodValuesAbsentOrPresent) {
  // Null is recognised in any mix of case, as nUlL shows, and the last item leaves nothing after
  // the colon.
  for (const char* null_value : {"~", "null", "NULL", "nUlL", ""}) {
    // The std::string is needed because two character pointers cannot be added.
    expect_reads<PathItem>({{std::string("get: ") + null_value, "get", "null"}});
  }
  // Here tags, servers, parameters and responses are empty containers, while audiences and
  // security are null when unset. That difference lets an explicit empty list be told from silence
  // for the latter two.
  constexpr const char* kEmptyOperation =
      R"({"operation_id":null,"tags":[],"audiences_tolvane":null,"audiences_vorn":null,"ignore_tolvane":null,)"
      R"("ignore_vorn":null,"sdk_group_name_tolvane":null,"sdk_group_name_vorn":null,"idempotent_tolvane":null,)"
      R"("idempotent_vorn":null,"servers":[],"webhook_tolvane":null,"webhook_vorn":null,"retries_tolvane":null,)"
      R"("retries_vorn":null,"sdk_method_name_tolvane":null,"sdk_method_name_vorn":null,)"
      R"("streaming_tolvane":null,"streaming_vorn":null,"pagination_tolvane":null,"pagination_vorn":null,)"
      R"("description":null,"summary":null,"parameters":[],"request_body":null,)"
      R"("codegen_request_body_name":null,"responses":{},"security":null})";
  // The whole operation is compared, so an empty mapping must produce a present record with all
  // its defaults.
  expect_reads<PathItem>({{"get: {}", "get", kEmptyOperation}});
  // Unknown keys, a wrongly capitalised OperationId and a summary key with a leading blank must
  // leave the defaults untouched.
  expect_reads<Operation>({
      {"deprecated: true\nx-vorn-examples: [{a: 1}]\nOperationId: x\n' summary': s", "", kEmptyOperation},
  });
}

// The tolvane and vorn variants are filled independently, and neither acts as a fallback for the
// other during the read.
TEST(OperationReader, Fields) {
  // Text fields take a scalar's text, so operationId: 42 gives "42", but a null inside tags is an
  // error. The webhook field keeps the scalar's type, so true and 'true' give different dumps,
  // whereas ignore insists on a boolean.
  expect_reads<Operation>({
      {"operationId: 42", "operation_id", R"("42")"},
      {"operationId: true", "operation_id", R"("true")"},
      {"operationId: [a]", "", "error: expected string scalar"},
      {"tags: ~", "tags", "[]"},
      {"tags: [a, 1, true]", "tags", R"(["a","1","true"])"},
      {"tags: a", "", "error: expected sequence start"},
      {"tags: [a, ~]", "", "error:*"},
      {"security: ~", "security", "null"},
      {"security: []", "security", "[]"},
      {"security: [{api_key: []}]", "security", R"([{"api_key":[]}])"},
      {"x-tolvane-audiences: []", "audiences_tolvane", "[]"},
      {"x-tolvane-audiences: ~", "audiences_tolvane", "null"},
      {"x-vorn-audiences: [public, 2]", "audiences_vorn", R"(["public","2"])"},
      {"x-vorn-audiences: public", "", "error: expected sequence start"},
      {"x-vorn-webhook: true", "webhook_vorn", "true"},
      {"x-vorn-webhook: 'true'", "webhook_vorn", R"("true")"},
      {"x-vorn-webhook: ~", "webhook_vorn", "null"},
      {"x-tolvane-retries: {disabled: [~, 1.5]}", "retries_tolvane", R"({"disabled":[null,1.5]})"},
      {"x-tolvane-idempotent: true", "idempotent_tolvane", "true"},
      {"x-tolvane-ignore: false\nx-vorn-ignore: true", "ignore_tolvane", "false"},
      {"x-tolvane-ignore: false\nx-vorn-ignore: true", "ignore_vorn", "true"},
      {"x-tolvane-ignore: True", "ignore_tolvane", "true"},
      {"x-tolvane-ignore: yes", "", "error: invalid boolean (strict mode expects true/false)"},
      {"x-tolvane-ignore: [true]", "", "error:*"},
      {"servers: ~", "servers", "[]"},
      {"servers: [~]", "servers.0.url", R"("")"},
      {"servers: {url: a}", "", "error: expected sequence start"},
      {"parameters: ~", "parameters", "[]"},
      {"parameters: [~]", "parameters.0.location", "null"},
      {"requestBody: ~", "request_body", "null"},
      {"requestBody: {}", "request_body", R"({"reference":null,"required":null,"description":null,"content":{},)"
       R"("from_component":false,"all_of_unwrapped":false,"shape_admitted":false})"},
      {"requestBody: text", "", "error: expected mapping start"},
      {"x-codegen-request-body-name: body", "codegen_request_body_name", R"("body")"},
      {"description: ''", "description", R"("")"},
      {"summary: ~", "summary", "null"},
  });
}

// Status codes are map keys here, so an integer key 200 and a quoted '200' must land under the
// same text.
TEST(OperationReader, Responses) {
  // A response given as null or {} still makes an entry with this dump.
  constexpr const char* kEmptyResponse = R"({"reference":null,"description":null,"content":{}})";
  // Keys starting with lower-case x- are dropped along with their values, while X-Internal and a
  // bare x stay as responses. Entries keep document order, so 404 comes before 200. The
  // std::string wraps let the literals and the constant be joined with plus.
  expect_reads<Operation>({
      {"responses: {200: {}}", "responses", std::string(R"({"200":)") + kEmptyResponse + "}"},
      {"responses: {x-a: {description: d}, '200': ~}", "responses", std::string(R"({"200":)") + kEmptyResponse + "}"},
      {"responses: {X-Internal: {foo: 1}, x: ~}", "responses",
       std::string(R"({"X-Internal":)") + kEmptyResponse + R"(,"x":)" + kEmptyResponse + "}"},
      {"responses: {404: {description: nf}, 200: {description: ok}, 2XX: {}, default: {}}", "responses",
       R"({"404":{"reference":null,"description":"nf","content":{}},)"
       R"("200":{"reference":null,"description":"ok","content":{}},)"
       R"("2XX":{"reference":null,"description":null,"content":{}},)"
       R"("default":{"reference":null,"description":null,"content":{}}})"},
      {"responses: ~", "responses", "{}"},
      {"responses: [200]", "", "error: expected mapping start"},
      {"responses: {200: OK}", "", "error: expected mapping start"},
      {"responses: {200: [a]}", "", "error: expected mapping start"},
  });
}

}  // namespace
}  // namespace tolvane::openapi
