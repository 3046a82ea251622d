// The checks without an id on the lowered API: each finding's exact text, and the root client constructor's
// parameters that would repeat each other or one of the constructor's own.
#include "document_refusals/lowered/lowered_name_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ir/api/endpoint.h"

namespace tolvane::document_refusals {
namespace {

// The whole message of a finding, which these checks give without an id; empty for none.
std::string finding_text(const Refused& finding) { return finding ? finding->text() : std::string(); }

// The clash cases use required, optional and defaulted headers in turn, so a header's presence
// does not excuse it from the name checks. Only cases that need something other than Required pass
// the last argument.
ir::ClientHeader header(std::string name, std::string parameter,
                        ir::HeaderPresence presence = ir::HeaderPresence::Required) {
  ir::ClientHeader out;
  out.header = std::move(name);
  out.parameter = std::move(parameter);
  out.presence = presence;
  return out;
}

// One text serves as both the document's name and the constructor parameter, which is why the
// expected messages for variables show the same word twice.
ir::ClientVariable variable(std::string name) {
  ir::ClientVariable out;
  // The copy has to come before the move in the next statement; in the other order the parameter
  // would be read from a moved-from string.
  out.parameter = name;
  out.name = std::move(name);
  return out;
}

// The token's parameter is the one field these cases vary. An empty text stands for an extension
// name that had separators only and so left no parameter name.
ir::BearerAuth bearer(std::string parameter) {
  ir::BearerAuth auth;
  auth.token.parameter = std::move(parameter);
  return auth;
}

struct Case {
  const char* name;
  std::function<void(ir::LoweredApi&)> change;
  // Holds the full message, not a fragment, so any change in the wording of a finding has to be
  // repeated here.
  std::string finding;  // empty: none
};

// The cases break one rule each, apart from the first and the last, which expect no finding.
// Fields that a case does not test are given valid names where an empty one could lead to another
// finding.
TEST(LoweredNameChecks, FindingsInTheirOrder) {
  const std::vector<Case> cases = {
      {"nothing to find", [](ir::LoweredApi&) {}, ""},
      {"idempotency header that is no token",
       [](ir::LoweredApi& api) {
         ir::Endpoint endpoint;
         ir::HeaderParameter idempotency;
         // Neither a space nor a line break may stand in an HTTP header name. The expected message
         // shows the line break as a backslash and an n, so the message itself stays on one line.
         idempotency.name = "Idem Key\n";
         idempotency.python_name = "idem_key";
         endpoint.idempotency_headers.push_back(idempotency);
         api.endpoints.push_back(endpoint);
       },
       "the document's `x-vorn-idempotency-headers` (or `x-tolvane-idempotency-headers`) names `Idem Key\\n`, "
       "which is no HTTP header name; declare a header name of letters, digits and `!#$%&'*+-.^_`|~` only"},
      {"header prefix with braces",
       [](ir::LoweredApi& api) {
         ir::HeaderKeyAuth key;
         key.prefix = "Bearer {token}";
         // The credential gets a usable name because an empty one is a finding of its own, as a
         // later case shows, and this case is about the prefix.
         key.credential.parameter = "api_key";
         api.auth = key;
       },
       "a security scheme's header prefix `Bearer {token}` carries `{` or `}`, which the client's f-string would "
       "read as interpolation; declare the prefix without braces"},
      {"environment member led by a digit",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         // The default member is valid, so the finding has to come from the list of other
         // environments.
         api.environments->default_environment.name = "PRODUCTION";
         api.environments->other_environments.push_back({.name = "2ND", .url = "u"});
       },
       "a server's `x-vorn-server-name` (or `x-tolvane-server-name`) makes the environment member `2ND`, which "
       "starts with a digit and is no Python identifier; give that server a name starting with a letter"},
      {"environment member that is not ASCII",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         // The name is wrong in the default environment this time, so both places a member can
         // come from are covered. Python would accept the letter Ö in an identifier, hence the
         // wording "no ASCII Python identifier".
         api.environments->default_environment.name = "PRÖD";
       },
       "a server's `x-vorn-server-name` (or `x-tolvane-server-name`) makes the environment member `PRÖD`, which "
       "is no ASCII Python identifier; give that server a name of ASCII letters, digits and separators"},
      {"operation server field named base",
       [](ir::LoweredApi& api) {
         api.environments = ir::Environments{};
         api.environments->default_environment.name = "PRODUCTION";
         // The field name base is already taken by the document's own server URL, so an operation
         // server may not use it, although it is a valid identifier.
         api.environments->url_fields.push_back({.name = "base", .url = "u"});
       },
       "an operation server's `x-vorn-server-name` (or `x-tolvane-server-name`) names the environment field "
       "`base`, which holds the document's own server URL; give that server another name"},
      {"basic names that are equal",
       [](ir::LoweredApi& api) {
         ir::BasicAuth basic;
         basic.username.parameter = "user";
         // The name user is no constructor parameter of its own, so only the equality of the two
         // names can cause the finding.
         basic.password.parameter = "user";
         api.auth = basic;
       },
       "the basic scheme's `x-vorn-basic` (or `x-tolvane-basic`) names both its username and its password "
       "`user`; give them distinct names"},
      {"bearer credential named like a constructor parameter",
       [](ir::LoweredApi& api) { api.auth = bearer("timeout"); },
       "a security scheme names its credential `timeout`, which is the client constructor's own `timeout` "
       "parameter; name it otherwise with the scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension"},
      {"credential of separators only",
       [](ir::LoweredApi& api) { api.auth = bearer(""); },
       "a security scheme's `x-tolvane-*` (or `x-vorn-*`) naming extension names its credential with separators "
       "only, which leaves no Python parameter name; name it with a letter or digit"},
      // The constructor's parameters beyond the credentials.
      {"client variable named like a constructor parameter",
       [](ir::LoweredApi& api) { api.client_variables.push_back(variable("timeout")); },
       "the client variable `timeout` makes the constructor parameter `timeout`, which is the client "
       "constructor's own `timeout` parameter; give it another name"},
      {"promoted header named like a constructor parameter",
       [](ir::LoweredApi& api) { api.client_headers.push_back(header("X-Timeout", "timeout")); },
       "the client header `X-Timeout` makes the constructor parameter `timeout`, which is the client "
       "constructor's own `timeout` parameter; give it another name"},
      {"global header named headers",
       [](ir::LoweredApi& api) {
         // An optional header still becomes a constructor parameter, so it collides with headers
         // just as a required one would.
         api.client_headers.push_back(header("X-Trace", "headers", ir::HeaderPresence::Optional));
       },
       "the client header `X-Trace` makes the constructor parameter `headers`, which is the client constructor's "
       "own `headers` parameter; give it another name"},
      {"client variable beside a bearer token of its name",
       [](ir::LoweredApi& api) {
         api.auth = bearer("token");
         // The variable is named as the offender and the credential as the one that "already
         // makes" the parameter: credentials count as taken before client variables are looked at.
         api.client_variables.push_back(variable("token"));
       },
       "the client variable `token` makes the constructor parameter `token`, which a security scheme's "
       "credential already makes; give them distinct names"},
      {"defaulted header beside a header of its parameter",
       [](ir::LoweredApi& api) {
         api.client_headers.push_back(header("X-Version", "version"));
         // Of two headers with one parameter, the later in the list is reported and the earlier is
         // quoted as the holder. Here that is Version against X-Version, so swapping the two lines
         // would swap the names in the message.
         api.client_headers.push_back(header("Version", "version", ir::HeaderPresence::Defaulted));
       },
       "the client header `Version` makes the constructor parameter `version`, which the client header "
       "`X-Version` already makes; give them distinct names"},
      {"credential passed through the header of its parameter",
       [](ir::LoweredApi& api) {
         ir::HeaderKeyAuth key;
         key.header = "X-Api-Key";
         key.credential.parameter = "api_key";
         api.auth = key;
         ir::ClientHeader carrier = header("X-Api-Key", "api_key", ir::HeaderPresence::Optional);
         // Setting the credential marks this header as the carrier of the scheme's own key. Both
         // then mean the one parameter api_key, which is no repetition, unlike the client variable
         // beside the bearer token above.
         carrier.credential = key.credential;
         api.client_headers.push_back(carrier);
         // A further header of the same parameter, with no credential set on it, is expected to
         // pass in this setting too.
         api.client_headers.push_back(header("X-Api-Key-2", "api_key", ir::HeaderPresence::Optional));
       },
       ""},
  };
  for (const Case& c : cases) {
    // A fresh API for each case keeps the clashes of one from showing up in the next.
    ir::LoweredApi api;
    c.change(api);
    // The checks of our own run after the others, as the pipeline runs them.
    Refused finding = check_lowered_names(api);
    // The second group of checks runs only when the first found nothing, so a finding of
    // check_lowered_names wins over one of check_added_lowered_names.
    if (!finding) finding = check_added_lowered_names(api);
    EXPECT_EQ(finding_text(finding), c.finding) << c.name;
    // The finding is empty in the cases that expect none, so its id may be read only behind this
    // test.
    if (finding) {
      EXPECT_EQ(finding->id, "") << c.name;
    }
  }
}

// An API that breaks two rules at once shows which check comes first, something the table's cases
// of one fault each cannot do.
TEST(LoweredNameChecks, BasicNamesComeBeforeReservedCredentials) {
  ir::LoweredApi api;
  ir::BasicAuth basic;
  // With self for both names, the scheme has equal names and also a reserved one. The message
  // about equal names must win.
  basic.username.parameter = "self";
  basic.password.parameter = "self";
  api.auth = basic;
  // Only the opening words are compared, since they are enough to tell the two findings apart.
  EXPECT_TRUE(finding_text(check_lowered_names(api)).starts_with("the basic scheme's"));
  // Changing the password alone ends the equality and leaves the username self, so the reserved
  // name is now what gets reported.
  std::get<ir::BasicAuth>(api.auth).password.parameter = "password";
  EXPECT_TRUE(finding_text(check_lowered_names(api)).starts_with("a security scheme names its credential `self`"));
}

}  // namespace
}  // namespace tolvane::document_refusals
