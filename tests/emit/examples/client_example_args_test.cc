// The keyword arguments with which examples construct the root client.
#include "emit/examples/client_example_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::emit::examples {
namespace {

// Pins the keyword arguments written for a client constructor, in two spellings: placeholders such
// as "<username>" and upper-case values such as "YOUR_TOKEN". The small builders fill in only the
// fields a case needs, and each test passes the result straight to the functions under test. Most
// expectations compare whole argument lists, so the order and the dropping of duplicates are
// checked along with the text.
ir::ClientHeader header(std::string name, std::string parameter, ir::HeaderPresence presence,
                        ir::HeaderScalar scalar = ir::HeaderScalar::PlainStr) {
  ir::ClientHeader out;
  out.header = std::move(name);
  out.parameter = std::move(parameter);
  out.presence = presence;
  out.scalar = scalar;
  return out;
}

ir::ClientAuth basic(std::string username, std::string password) {
  ir::BasicAuth auth;
  auth.username.parameter = std::move(username);
  auth.password.parameter = std::move(password);
  return auth;
}

ir::ClientAuth bearer(std::string token) {
  ir::BearerAuth auth;
  auth.token.parameter = std::move(token);
  return auth;
}

TEST(ClientExampleArgs, Placeholders) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(client_placeholder_args(ir::NoAuth{}, {}, {}), Args{});
  // A variable and a credential of the same name give the variable's argument only.
  EXPECT_EQ(client_placeholder_args(bearer("token"), {}, {{"token", "token", std::nullopt}}),
            (Args{"token=\"YOUR_TOKEN\""}));
  // Both halves of the credential ask for the keyword user. Python rejects a repeated keyword, so
  // the first half alone is written, with its "<username>" text.
  EXPECT_EQ(client_placeholder_args(basic("user", "user"), {}, {}), (Args{"user=\"<username>\""}));
  EXPECT_EQ(client_placeholder_args(basic("username", "password"), {}, {}),
            (Args{"username=\"<username>\"", "password=\"<password>\""}));
  // Only required scalar headers take an argument, the first of two with one parameter name.
  const std::vector<ir::ClientHeader> headers = {
      header("X-Tenant-Id", "tenant_id", ir::HeaderPresence::Required),
      header("X-Tenant", "tenant_id", ir::HeaderPresence::Required),
      header("X-Trace", "trace", ir::HeaderPresence::Optional),
      header("X-Fixed", "fixed", ir::HeaderPresence::Defaulted),
      header("X-Ids", "ids", ir::HeaderPresence::Required, ir::HeaderScalar::StrList)};
  ir::HeaderKeyAuth key;
  key.credential.parameter = "api_key";
  // The order is variables, credential, headers. The variable shows its own text, with quotes and
  // newline escaped, and the header placeholder shows the header's name, not tenant_id.
  EXPECT_EQ(client_placeholder_args(key, headers, {{"region", "region", "eu \"west\"\n"}}),
            (Args{"region=\"eu \\\"west\\\"\\n\"", "api_key=\"<value>\"", "tenant_id=\"<X-Tenant-Id>\""}));
}

TEST(ClientExampleArgs, UpperCaseValues) {
  using Args = std::vector<KeywordArg>;
  // The value loses the trailing underscore of class_, where class is a Python keyword, but keeps
  // that of my_. The argument name stays as given in both.
  EXPECT_EQ(auth_example_args(basic("class_", "my_")),
            (Args{{"class_", "\"YOUR_CLASS\""}, {"my_", "\"YOUR_MY_\""}}));
  EXPECT_EQ(auth_example_args(bearer("from_")), (Args{{"from_", "\"YOUR_FROM\""}}));
  EXPECT_EQ(auth_example_args(bearer("from_")).front().text(), "from_=\"YOUR_FROM\"");
  EXPECT_EQ(auth_example_args(ir::NoAuth{}), Args{});
  EXPECT_EQ(variable_example_arg({"v", "api_version", std::nullopt}), "api_version=\"YOUR_API_VERSION\"");
  // Upper-casing follows Unicode: one sharp s becomes SS, which a byte-wise ASCII conversion would
  // miss.
  EXPECT_EQ(variable_example_arg({"v", "stra\u00dfe", std::nullopt}), "stra\u00dfe=\"YOUR_STRASSE\"");
  const std::vector<ir::ClientHeader> headers = {header("A", "a", ir::HeaderPresence::Required),
                                                 header("B", "a", ir::HeaderPresence::Optional),
                                                 header("C", "c", ir::HeaderPresence::Optional)};
  // Headers count as duplicates by parameter, not by header name, so B falls to A. Being optional
  // does not exclude C.
  const auto distinct = distinct_client_headers(headers);
  ASSERT_EQ(distinct.size(), 2U);
  EXPECT_EQ(distinct[0].get().header, "A");
  EXPECT_EQ(distinct[1].get().header, "C");
}

}  // namespace
}  // namespace tolvane::emit::examples
