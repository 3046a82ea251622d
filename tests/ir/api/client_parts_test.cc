// The client's authentication, headers and variables on the edge cases of their rules.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ir/api/client_auth_rules.h"
#include "ir/api/client_headers.h"
#include "ir/api/client_variables.h"
#include "ir/api/environments_rules.h"
#include "ir/api/lowered_dump.h"
#include "ir/support/documents.h"
#include "ir/types/body_property.h"
#include "json/json_writer.h"

namespace tolvane::ir {
namespace {

// Lowers small YAML documents into the client's authentication, headers, variables and server
// URLs, and compares the results as text. Each result is flattened first: authentication becomes
// JSON without layout, and headers and variables become one line per entry. Because the comparison
// is by exact text, the expected strings also fix the order of JSON members and the order in which
// entries are collected. Each case builds its own input, so no state passes from one to the next.
std::string auth_of(std::string_view yaml) {
  const std::string text = json::write_pretty(dump_client_auth(lower_client_auth(testing::document(yaml))));
  std::string compact;
  for (const char c : text) {
    // Spaces inside string values are dropped too, not just the layout: a value `my key` would
    // have to be expected as `mykey`.
    if (c != '\n' && c != ' ') compact += c;
  }
  return compact;
}

// `required` is derived, not copied. With no security list at all a bearer or header key is still
// required, while basic needs a list before it counts as authentication. The two `security: [{}]`
// cases differ only in the `post` operation: it names no requirement of its own, and that alone
// turns `required` from true to false.
TEST(ClientAuth, TheFirstUsableSchemeDecides) {
  struct Case {
    const char* document;
    // Compact JSON as `auth_of` returns it, so written without spaces; the longer ones are split
    // over adjacent literals that the compiler joins.
    const char* auth;
  };
  const Case cases[] = {
      // An apiKey in query is passed over.
      {"components: {securitySchemes: {q: {type: apiKey, in: query, name: k}, b: {type: http, scheme: bearer}}}",
       R"({"kind":"Bearer","token":{"parameter":"token","env":null},"required":true})"},
      // Basic without any security list is no authentication, and the search stops there.
      {"components: {securitySchemes: {b: {type: http, scheme: basic}, t: {type: http, scheme: bearer}}}",
       R"({"kind":"None"})"},
      // An empty root list puts security in use; an operation without its own requirement is not required.
      {"security: []\ncomponents: {securitySchemes: {b: {type: http, scheme: basic}}}\n"
       "paths: {/a: {get: {responses: {}}}}",
       R"({"kind":"Basic","username":{"parameter":"username","env":null},"password":{"parameter":"password",)"
       R"("env":null},"required":false})"},
      // An apiKey scheme without name keeps an empty header; its extension names the parameter.
      {"components: {securitySchemes: {k: {type: apiKey, in: header, x-tolvane-header: {name: class, prefix: Key}}}}",
       R"({"kind":"HeaderKey","header":"","prefix":"Key","credential":{"parameter":"class_","env":null},)"
       R"("required":true})"},
      // A non-object x-tolvane-header gives the defaults and hides x-vorn-header.
      {"components: {securitySchemes: {k: {type: apiKey, in: header, name: X-Key, x-tolvane-header: 5, "
       "x-vorn-header: {name: other}}}}",
       R"({"kind":"HeaderKey","header":"X-Key","prefix":null,"credential":{"parameter":"api_key","env":null},)"
       R"("required":true})"},
      // A blank bearer name falls back to the token variable name.
      {"components: {securitySchemes: {b: {type: http, scheme: BEARER, x-tolvane-bearer: {name: ' '}, "
       "x-tolvane-token-variable-name: apiToken}}}",
       R"({"kind":"Bearer","token":{"parameter":"api_token","env":null},"required":true})"},
      // Basic member configs.
      {"security: [{b: []}]\ncomponents: {securitySchemes: {b: {type: http, scheme: basic, "
       "x-tolvane-basic: {username: {name: user, env: API_USER}}}}}",
       R"({"kind":"Basic","username":{"parameter":"user","env":"API_USER"},"password":{"parameter":"password",)"
       R"("env":null},"required":true})"},
      // openIdConnect reads no extension.
      {"components: {securitySchemes: {o: {type: openIdConnect, x-tolvane-bearer: {name: x}}}}",
       R"({"kind":"Bearer","token":{"parameter":"token","env":null},"required":true})"},
      // A root list of one empty requirement: HeaderKey's requirement follows the operations.
      {"security: [{}]\ncomponents: {securitySchemes: {k: {type: apiKey, in: header, name: K}}}\n"
       "paths: {/a: {get: {security: [{k: []}], responses: {}}, post: {responses: {}}}}",
       R"({"kind":"HeaderKey","header":"K","prefix":null,"credential":{"parameter":"api_key","env":null},)"
       R"("required":false})"},
      {"security: [{}]\ncomponents: {securitySchemes: {k: {type: apiKey, in: header, name: K}}}\n"
       "paths: {/a: {get: {security: [{k: []}], responses: {}}}}",
       R"({"kind":"HeaderKey","header":"K","prefix":null,"credential":{"parameter":"api_key","env":null},)"
       R"("required":true})"},
      {"openapi: 3.0.0", R"({"kind":"None"})"},
  };
  // The YAML is streamed as the failure message because the cases share one line of code, and
  // `EXPECT_EQ` lets the remaining ones run.
  for (const Case& c : cases) EXPECT_EQ(auth_of(c.document), c.auth) << c.document;
}

// Gives one line per header: name, parameter, presence, scalar, default, and a trailing `
// credential` where the flag is set. A string header with default 1 reads `X-Str str Defaulted
// PlainStr 1`; `-` fills the place of a missing default.
std::vector<std::string> headers_of(std::string_view yaml) {
  std::vector<std::string> out;
  for (const ClientHeader& header : collect_client_headers(testing::document(yaml), {}).headers) {
    out.push_back(header.header + " " + header.parameter + " " + header_presence_name(header.presence) + " " +
                  header_scalar_name(header.scalar) + " " + header.default_value.value_or("-") +
                  (header.credential ? " credential" : ""));
  }
  return out;
}

// Most documents here have a single operation, so a header declared there counts as declared
// everywhere and is promoted. The case that falls short has three: `X-Two` appears in 2 of them,
// and 2 * 4 = 8 stays under 3 * 3 = 9. Reserved names are matched without regard to case, as
// `user-agent` and `AUTHORIZATION` show. The parameter name comes from the header without its
// `X-`, which is why `X-` alone leaves a double space in the expected line.
TEST(ClientHeaders, SchemesPromotionAndGlobalHeaders) {
  // Two apiKey header schemes under HeaderKey: only the second is a client header; User-Agent never is.
  EXPECT_EQ(headers_of("components: {securitySchemes: {a: {type: apiKey, in: header, name: X-A}, "
                       "u: {type: apiKey, in: header, name: user-agent}, b: {type: apiKey, in: header, name: X-B}}}"),
            (std::vector<std::string>{"X-B b Required PlainStr - credential"}));
  // Under bearer both are.
  EXPECT_EQ(headers_of("components: {securitySchemes: {t: {type: http, scheme: bearer}, "
                       "a: {type: apiKey, in: header, name: X-A}, b: {type: apiKey, in: header, name: X-B}}}"),
            (std::vector<std::string>{"X-A a Required PlainStr - credential", "X-B b Required PlainStr - credential"}));
  // Declared everywhere: an integer required everywhere loses its default; a string keeps it.
  EXPECT_EQ(headers_of("paths: {/a: {get: {parameters: [{name: X-Int, in: header, required: true, "
                       "schema: {type: integer, default: '1'}}, {name: X-Str, in: header, required: true, "
                       "schema: {type: string, default: '1'}}, {name: AUTHORIZATION, in: header}, "
                       "{name: Origin, in: header}], responses: {}}}}"),
            (std::vector<std::string>{"X-Int int_ Required PlainInt -", "X-Str str Defaulted PlainStr 1"}));
  // 2 of 3 is not enough (8 < 9); an apiKey scheme's own header is never promoted.
  EXPECT_EQ(headers_of("components: {securitySchemes: {k: {type: apiKey, in: header, name: X-Key}}}\n"
                       "paths: {/a: {get: {parameters: [{name: X-Two, in: header}, {name: X-Key, in: header}], "
                       "responses: {}}, post: {parameters: [{name: X-Two, in: header}, {name: X-Key, in: header}], "
                       "responses: {}}, put: {parameters: [{name: X-Key, in: header}], responses: {}}}}"),
            (std::vector<std::string>{}));
  // Header scalars; "X-" alone names the empty text.
  EXPECT_EQ(headers_of("paths: {/a: {get: {parameters: [{name: X-L, in: header, schema: {type: array, items: "
                       "{type: number}}}, {name: X-R, in: header, schema: {type: array, items: {$ref: '#/x'}}}, "
                       "{name: X-D, in: header, schema: {type: string, format: date}}, "
                       "{name: X-N, in: header, schema: {type: ['null', integer]}}, {name: X-, in: header}], "
                       "responses: {}}}}"),
            (std::vector<std::string>{"X-L l Optional FloatList -", "X-R r Optional PlainStr -",
                                      "X-D d Optional DateStr -", "X-N n Optional PlainInt -",
                                      "X-  Optional PlainStr -"}));
  // x-tolvane-global-headers, even empty, hides x-vorn-global-headers.
  EXPECT_EQ(headers_of("x-tolvane-global-headers: []\nx-vorn-global-headers: [{header: X-V, name: v}]"),
            (std::vector<std::string>{}));
}

// A variable has two sources: the placeholders of the base path, and path parameters whose marker
// names an entry of `x-tolvane-sdk-variables`.
TEST(ClientVariables, BasePathThenMarkedPathParameters) {
  const auto variables_of = [](std::string_view yaml) {
    std::vector<std::string> out;
    for (const ClientVariable& v : collect_client_variables(testing::document(yaml))) {
      // The line holds the name as it stands in the path, the client's parameter, and the default
      // or `-`.
      out.push_back(v.name + " " + v.parameter + " " + v.default_value.value_or("-"));
    }
    return out;
  };
  // Of the four openings only `{a}` counts: its repeat is merged, `{}` has no name, and `{open` is
  // never closed.
  EXPECT_EQ(variables_of("x-tolvane-base-path: /{a}/{a}/x/{}/{open"), (std::vector<std::string>{"a a -"}));
  // `/v1` has no placeholder, so both results come from parameters. `orgId` keeps its path name
  // but takes its parameter from the variable, giving `organization_id`. `t` gets `f_2fa`, since a
  // Python name cannot start with a digit. `q` is left out for being in the query, `u` because
  // `unknown` is not declared.
  EXPECT_EQ(variables_of("x-tolvane-base-path: /v1\nx-tolvane-sdk-variables: {organizationId: {}, 2fa: {}}\n"
                         "paths: {'/o/{orgId}': {get: {parameters: [{name: orgId, in: path, "
                         "x-tolvane-sdk-variable: organizationId}, {name: q, in: query, x-tolvane-sdk-variable: "
                         "2fa}, {name: t, in: path, x-tolvane-sdk-variable: 2fa}, {name: u, in: path, "
                         "x-tolvane-sdk-variable: unknown}], responses: {}}}}"),
            (std::vector<std::string>{"orgId organization_id -", "t f_2fa -"}));
  // The same marked parameter as above, but without a declaration of `organizationId` the marker
  // has no effect.
  EXPECT_EQ(variables_of("paths: {'/o/{orgId}': {get: {parameters: [{name: orgId, in: path, "
                         "x-tolvane-sdk-variable: organizationId}], responses: {}}}}"),
            (std::vector<std::string>{}));
}

// One trailing slash goes from a server URL, so that paths starting with a slash can follow it.
TEST(Environments, ServerUrls) {
  const auto url_of = [](std::string_view url) {
    openapi::Server server;
    server.url = std::string(url);
    return server_url(server, base::DepartureOptions{});
  };
  EXPECT_EQ(url_of("https://x/"), "https://x");
  // The slashes of a bare scheme stay, although a lone `/` becomes empty text.
  EXPECT_EQ(url_of("https://"), "https://");
  EXPECT_EQ(url_of("/"), "");
  // Only one slash is removed, not the whole run.
  EXPECT_EQ(url_of("https://x//"), "https://x/");
  openapi::Server with_default;
  with_default.url = "https://ignored/";
  // The default URL wins over `url`, and its outer spaces and final slash are dropped.
  with_default.default_url.tolvane = json::Value::text("  https://chosen/{v}/  ");
  // The variable's default fills `{v}` percent-encoded: `é` is the two UTF-8 bytes C3 A9, while
  // `~` is an unreserved character and stays.
  with_default.variables.insert_or_assign(std::string("v"), openapi::ServerVariable{"é~"});
  EXPECT_EQ(server_url(with_default, base::DepartureOptions{}), "https://chosen/%C3%A9~");
  // Without servers in the document there are no environments to build, and the result tests
  // false.
  EXPECT_FALSE(build_environments(testing::document("openapi: 3.0.0"), "Api", base::DepartureOptions{}));
}

}  // namespace
}  // namespace tolvane::ir
