// Reading security schemes: the type and HTTP scheme words, the key location, the credential extensions and
// the OAuth flows with their scopes.
#include <gtest/gtest.h>

#include "openapi/model/open_api.h"
#include "openapi/model/read_test_support.h"

namespace tolvane::openapi {
namespace {

using model_testing::expect_reads;

// Checks how security schemes are read from YAML, from single words up to nested OAuth flows. Most
// cases are rows passed to `expect_reads`: a YAML text, a dotted path into the record's JSON form
// (empty for the whole record), and the expected JSON or an expected error. The rules that recur
// are that unknown words become `Other`, unknown keys are skipped, and a value of the wrong shape
// fails the read. Order of scopes is checked on the record itself at the end.
TEST(SecuritySchemeTypeWords, MatchExactly) {
  EXPECT_EQ(security_scheme_type_from_name("apiKey"), SecuritySchemeType::apiKey);
  EXPECT_EQ(security_scheme_type_from_name("http"), SecuritySchemeType::http);
  EXPECT_EQ(security_scheme_type_from_name("oauth2"), SecuritySchemeType::oauth2);
  EXPECT_EQ(security_scheme_type_from_name("openIdConnect"), SecuritySchemeType::openIdConnect);
  EXPECT_EQ(security_scheme_type_from_name("mutualTLS"), SecuritySchemeType::mutualTLS);
  // Neither case nor surrounding spaces are forgiven, and the empty string is handled like any
  // unknown word.
  for (const char* other : {"ApiKey", "APIKEY", "mutualTls", "", "Other", " http", "http "})
    EXPECT_EQ(security_scheme_type_from_name(other), SecuritySchemeType::Other) << other;
}

// The two words follow different rules. `type` is case-sensitive and falls back to `Other` even
// when missing or null, while `scheme` ignores case and stays null when missing or null. So
// `ApiKey` gives `Other`, but `bAsIc` gives `Basic`.
TEST(SecuritySchemeReader, TypeAndScheme) {
  // A `type` may also be a mapping with exactly one entry, whose key is the word and whose value
  // must be null: `{http: ~}` reads as `http`, while `{http: 1}`, `{}` and two entries fail. A
  // repeated `type` key fails even though the first value is null. A `scheme` has no mapping form,
  // and `'bearer '` with its trailing space gives `Other`, because folding case does not include
  // trimming.
  expect_reads<SecurityScheme>({
      {"type: apiKey", "ty", R"("apiKey")"},
      {"type: ApiKey", "ty", R"("Other")"},
      {"type: APIKEY", "ty", R"("Other")"},
      {"type: mutualTLS", "ty", R"("mutualTLS")"},
      {"type: mutualTls", "ty", R"("Other")"},
      {"type: 'openIdConnect'", "ty", R"("openIdConnect")"},
      {"type:", "ty", R"("Other")"},
      {"type: ~", "ty", R"("Other")"},
      {"type: null", "ty", R"("Other")"},
      {"type: 5", "ty", R"("Other")"},
      {"name: a", "ty", R"("Other")"},
      {"type: {http: ~}", "ty", R"("http")"},
      {"type: {whatever: }", "ty", R"("Other")"},
      {"type: {http: 1}", "", "error:*"},
      {"type: {http: ~, apiKey: ~}", "", "error:*"},
      {"type: {}", "", "error:*"},
      {"type: [http]", "", "error:*"},
      {"type: ~\ntype: http", "", "error:*"},
      {"scheme: bearer", "scheme", R"("Bearer")"},
      {"scheme: Bearer", "scheme", R"("Bearer")"},
      {"scheme: BEARER", "scheme", R"("Bearer")"},
      {"scheme: bAsIc", "scheme", R"("Basic")"},
      {"scheme: digest", "scheme", R"("Other")"},
      {"scheme: ''", "scheme", R"("Other")"},
      {"scheme: 'bearer '", "scheme", R"("Other")"},
      {"scheme: ~", "scheme", "null"},
      {"scheme: null", "scheme", "null"},
      {"scheme:", "scheme", "null"},
      {"type: apiKey", "scheme", "null"},
      {"scheme: [bearer]", "", "error: expected string scalar"},
      {"scheme: {bearer: ~}", "", "error: expected string scalar"},
  });
}

// Covers the remaining members, with the vendor extensions kept as the JSON they were written as
// and the two vendors' values held apart.
TEST(SecuritySchemeReader, FieldsAsWritten) {
  // Adjacent raw strings join into one JSON text. Of the 14 members just `ty` is not null, because
  // its absent value is `Other`.
  constexpr const char* kEmpty =
      R"({"reference":null,"ty":"Other","scheme":null,"name":null,"location":null,"flows":null,)"
      R"("header_tolvane":null,"header_vorn":null,"bearer_tolvane":null,"bearer_vorn":null,)"
      R"("basic_tolvane":null,"basic_vorn":null,"token_variable_name_tolvane":null,)"
      R"("token_variable_name_vorn":null})";
  // A null document and an empty mapping both give the empty record, but a list or a bare word at
  // the root fails. `X-Tolvane-Bearer` is skipped, since keys are matched with their case.
  // Siblings of `$ref` are still read, and a null `x-tolvane-bearer` stays null without borrowing
  // the `x-vorn-bearer` value. For `in`, an unknown word gives `Other` while null stays null.
  expect_reads<SecurityScheme>({
      {"~", "", kEmpty},
      {"{}", "", kEmpty},
      {"description: d\nX-Tolvane-Bearer: {name: t}\nx-tolvane-unknown: 1", "", kEmpty},
      {"type: apiKey\nin: header\nname: X-Api-Key", "", R"({"reference":null,"ty":"apiKey","scheme":null,)"
       R"("name":"X-Api-Key","location":"Header","flows":null,"header_tolvane":null,"header_vorn":null,)"
       R"("bearer_tolvane":null,"bearer_vorn":null,"basic_tolvane":null,"basic_vorn":null,)"
       R"("token_variable_name_tolvane":null,"token_variable_name_vorn":null})"},
      {"type: apiKey\nin: query", "name", "null"},
      {"in: body", "location", R"("Other")"},
      {"in: ~", "location", "null"},
      {"$ref: '#/components/securitySchemes/other'", "reference", R"("#/components/securitySchemes/other")"},
      {"$ref: '#/x'", "ty", R"("Other")"},
      {"$ref: '#/x'\ntype: http\nscheme: basic", "scheme", R"("Basic")"},
      {"x-tolvane-bearer: ~\nx-vorn-bearer: {name: token}", "bearer_tolvane", "null"},
      {"x-tolvane-bearer: ~\nx-vorn-bearer: {name: token}", "bearer_vorn", R"({"name":"token"})"},
      {"x-tolvane-bearer: {name: token, env: TOKEN}\nx-vorn-bearer: {name: t2}", "bearer_tolvane",
       R"({"name":"token","env":"TOKEN"})"},
      {"x-tolvane-bearer: {name: token, env: TOKEN}\nx-vorn-bearer: {name: t2}", "bearer_vorn", R"({"name":"t2"})"},
      {"x-vorn-token-variable-name: 5", "token_variable_name_vorn", "5"},
      {"x-tolvane-header: [a, b]", "header_tolvane", R"(["a","b"])"},
      {"x-tolvane-basic: {username: {name: u}, password: {name: p}}", "basic_tolvane",
       R"({"username":{"name":"u"},"password":{"name":"p"}})"},
      {"name: [a]", "", "error: expected string scalar"},
      {"$ref: {a: b}", "", "error: expected string scalar"},
      {"[apiKey]", "", "error: expected mapping start"},
      {"apiKey", "", "error: expected mapping start"},
  });
}

// Absence is kept at each level: no flows, flows without a given flow, and a flow without scopes
// are three different results.
TEST(OAuthFlowsReader, FlowsStayApartAndScopesKeepOrder) {
  // The result of a `flows` mapping that names no known flow; it differs from null, which means
  // that `flows` itself was absent or null.
  constexpr const char* kNoFlows =
      R"({"authorizationCode":null,"clientCredentials":null,"implicit":null,"password":null})";
  // A flow that is present gets an empty scope map when its scopes are missing or null, and its
  // URLs are not kept. Scope descriptions are taken as text: 1 becomes `"1"`, spaces survive and
  // an empty quoted string is valid, but a description left blank is null and fails. `Implicit`
  // with a capital is an unknown key, so its scopes are skipped.
  expect_reads<SecurityScheme>({
      {"type: oauth2", "flows", "null"},
      {"flows: ~", "flows", "null"},
      {"flows:", "flows", "null"},
      {"flows: {}", "flows", kNoFlows},
      {"flows: {x-a: [1], tokenUrl: u, Implicit: {scopes: {a: b}}}", "flows", kNoFlows},
      {"flows: {implicit: ~}", "flows.implicit", "null"},
      {"flows: {implicit: {}}", "flows.implicit", R"({"scopes":{}})"},
      {"flows: {implicit: {authorizationUrl: u, refreshUrl: r}}", "flows.implicit", R"({"scopes":{}})"},
      {"flows: {password: {scopes: ~}}", "flows.password", R"({"scopes":{}})"},
      {"flows: {password: {scopes: {}}}", "flows.password", R"({"scopes":{}})"},
      {"flows: {clientCredentials: {scopes: {write: ' Write all ', read: Read}}}", "flows.clientCredentials",
       R"({"scopes":{"write":" Write all ","read":"Read"}})"},
      {"flows: {authorizationCode: {}, implicit: {scopes: {a: b}}}", "flows.authorizationCode",
       R"({"scopes":{}})"},
      {"flows: {implicit: {scopes: {read: ''}}}", "flows.implicit.scopes.read", R"("")"},
      {"flows: {implicit: {scopes: {read: 1}}}", "flows.implicit.scopes.read", R"("1")"},
      {"flows: []", "", "error: expected mapping start"},
      {"flows: {implicit: text}", "", "error: expected mapping start"},
      {"flows: {implicit: [a]}", "", "error: expected mapping start"},
      {"flows: {implicit: {scopes: [read, write]}}", "", "error: expected mapping start"},
      {"flows: {implicit: {scopes: {read: }}}", "", "error:*"},
      {"flows: {implicit: {scopes: {read: [a]}}}", "", "error: expected string scalar"},
  });
}

// Reads the record directly so that entries can be fetched by position. `write` comes before
// `read` in the text, the reverse of alphabetical order, so a sorted map would fail here.
TEST(OAuthFlowsReader, ScopeOrderIsDocumentOrder) {
  yaml::Result<yaml::Document> document = yaml::compose("flows: {implicit: {scopes: {write: w, read: r}}}");
  ASSERT_TRUE(document.ok());
  SecurityScheme scheme;
  ASSERT_FALSE(read_record_from_yaml(document->root(), scheme).failed());
  // Both optionals must hold a value before the next line reaches through them.
  ASSERT_TRUE(scheme.flows && scheme.flows->implicit);
  const auto& scopes = scheme.flows->implicit->scopes;
  // Stops the test on a wrong count, before the two lookups by position.
  ASSERT_EQ(scopes.size(), 2u);
  EXPECT_EQ(scopes.entry(0).first, "write");
  EXPECT_EQ(scopes.entry(1).first, "read");
}

}  // namespace
}  // namespace tolvane::openapi
