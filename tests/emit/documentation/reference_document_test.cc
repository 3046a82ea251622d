// reference.md of hand-built lowered APIs compared with reviewed expected files, and the order of body
// parameters.
#include "emit/documentation/reference_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emit/clients/client_tree.h"
#include "emit/documentation/markdown_code_blocks.h"
#include "emit/hand_built_api.h"
#include "emit/templating/template_environment.h"
#include "ir/api/endpoint.h"
#include "support/expected_file.h"
#include "support/golden.h"

namespace tolvane::emit::documentation {
namespace {

using ir::PrimitiveKind;
using ir::TypeRef;
using hand_built::api_with;
using hand_built::endpoint;
using testing_support::expect_code_blocks_parse;
using hand_built::str;

const hand_built::SdkNames kNames{"acme", "acme", "Acme"};

std::string reference_of(const ir::LoweredApi& api) {
  auto file = write_reference(templating::build_template_environment(), api, clients::reference_order(api), {});
  EXPECT_TRUE(file.ok()) << (file.ok() ? std::string() : base::error_message(file.error()));
  if (!file.ok()) return {};
  EXPECT_EQ(file.value().path, "reference.md");
  return file.value().contents;
}

TEST(ReferenceDocument, ParameterlessRootGet) {
  const std::string text = reference_of(api_with(kNames, {endpoint("", "get_status")}));
  testing::expect_expected_file(text, "tests/emit/fixtures/documentation/reference_root_get.md");
  EXPECT_TRUE(text.starts_with("# Reference\n<details><summary><code>client.<a href=\"src/acme/client.py\">"
                               "get_status</a>() -> typing.Any</code></summary>\n"));
  EXPECT_TRUE(text.ends_with("</dl>\n</details>\n\n"));
  expect_code_blocks_parse(text);
}

TEST(ReferenceDocument, NoDocumentedEndpoints) {
  ir::Endpoint hidden = endpoint("", "hidden");
  hidden.supported = false;
  EXPECT_EQ(reference_of(api_with(kNames, {hidden})), "# Reference\n");
}

// Headings of a and b come before those of a/x and b/y; a group whose only endpoint is undocumented keeps its
// heading, directly followed by the next one.
TEST(ReferenceDocument, GroupHeadingsInWalkOrder) {
  ir::Endpoint hidden = endpoint("a", "hidden");
  hidden.supported = false;
  const std::string text =
      reference_of(api_with(kNames,
                            {endpoint("b/y", "list_items"), hidden, endpoint("a/x", "get_x"), endpoint("b", "get_b")},
                            {"a", "b/y", "a/x", "b"}));
  std::vector<std::string> headings;
  std::size_t at = 0;
  while ((at = text.find("\n## ", at)) != std::string::npos) {
    const std::size_t end = text.find('\n', at + 1);
    headings.push_back(text.substr(at + 1, end - at - 1));
    at = end;
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"## A", "## B", "## AX", "## BY"}));
  EXPECT_NE(text.find("# Reference\n## A\n## B\n<details>"), std::string::npos);
  EXPECT_NE(text.find("href=\"src/acme/a/x/client.py\">get_x</a>"), std::string::npos);
  EXPECT_NE(text.find("<code>client.b.y.<a href=\"src/acme/b/y/client.py\">list_items</a>()"), std::string::npos);
}

// One endpoint that shows the parameter rewrites: names without trailing underscores, "[]" wire names, lists for
// sequences except allow-multiple query parameters, descriptions in their three forms, idempotency headers left
// out, body rows in body order with the stream condition last, and a digit-led wire name.
ir::Endpoint rich_endpoint() {
  ir::Endpoint e = endpoint("users/admin", "import_", "POST");
  e.description = "Imports users.";
  e.description_tail = "\n";
  e.path_parameters.push_back({"from", "from_", "Only one line", std::nullopt, str()});
  ir::QueryParameter tags;
  tags.name = "tags[]";
  tags.python_name = "tags";
  tags.type_ref = TypeRef::optional(TypeRef::list(str()));
  ir::QueryParameter ids = tags;
  ids.name = "ids";
  ids.python_name = "ids";
  ids.description = "First line\nSecond line";
  e.query_parameters = {tags, ids};
  e.example_facts.query_parameters = {{"tags[]", false, false, false}, {"ids", true, false, false}};
  e.header_parameters.push_back({"X-Trace", "x_trace", "Ends with a line feed\n", std::nullopt,
                                 TypeRef::list(str()), true});
  e.idempotency_headers.push_back({"Idempotency-Key", "idempotency_key", std::nullopt, std::nullopt, str()});
  ir::InlineBody body;
  ir::BodyProperty name;
  name.wire_name = "name";
  name.python_name = "name";
  name.description = "The name";
  name.type_ref = str();
  name.order_a = 2;
  ir::BodyProperty second_factor = name;
  second_factor.wire_name = "2fa";
  second_factor.python_name = "_2fa";
  second_factor.description = std::nullopt;
  second_factor.type_ref = TypeRef::optional(TypeRef::optional(TypeRef::primitive(PrimitiveKind::DateTime)));
  second_factor.order_a = 1;
  ir::BodyProperty stream = name;
  stream.wire_name = "stream";
  stream.python_name = "stream";
  stream.description = "Whether to stream";
  stream.order_a = 0;
  body.properties = {name, second_factor, stream};
  e.body = body;
  e.stream_condition_property = "stream";
  e.body_type = TypeRef::named("ImportRequest");
  e.response_kind.streaming = true;
  e.stream_item_type = TypeRef::primitive(PrimitiveKind::DateTime);
  return e;
}

TEST(ReferenceDocument, ParameterRewrites) {
  const std::string text = reference_of(api_with(kNames, {rich_endpoint()}, {"users", "users/admin"}));
  testing::expect_expected_file(text, "tests/emit/fixtures/documentation/reference_parameters.md");
  expect_code_blocks_parse(text);
}

// A request alias shown as one request parameter, an Optional one when the body is not required; a "*/*" bytes
// body shown as str; a byte-stream response; a 3.0 root endpoint with a binary response, whose example is the call
// path and whose code block has no gap.
TEST(ReferenceDocument, BodiesAndResponses) {
  ir::Endpoint alias = endpoint("", "create", "POST");
  ir::SingleBody single;
  single.type_ref = TypeRef::named("CreateRequest");
  alias.body = single;
  alias.body_type = TypeRef::named("CreateRequest");
  alias.body_schema_description = "The whole request";
  ir::Endpoint upload = endpoint("", "upload", "POST");
  ir::SingleBody bytes;
  bytes.content_type = "*/*";
  bytes.type_ref = TypeRef::primitive(PrimitiveKind::Bytes);
  bytes.required = true;
  upload.body = bytes;
  upload.response_kind.file = true;
  ir::Endpoint binary = endpoint("", "download");
  binary.response_kind.binary_success = true;
  binary.response_kind.file = true;
  const std::string text = reference_of(api_with(kNames, {alias, upload, binary}));
  testing::expect_expected_file(text, "tests/emit/fixtures/documentation/reference_bodies.md");
  expect_code_blocks_parse(text);
}

// The datetime module by name everywhere; a repeated query parameter keeps typing.Sequence; a property that may be
// left out loses one of its three Optionals; the return annotation keeps both of its own; literal values as
// declared.
TEST(ReferenceDocument, AnnotationSpelling) {
  ir::Endpoint e = endpoint("", "search", "POST");
  ir::QueryParameter days;
  days.name = "days";
  days.python_name = "days";
  days.type_ref = TypeRef::list(TypeRef::primitive(PrimitiveKind::Date));
  days.required = true;
  e.query_parameters = {days};
  e.example_facts.query_parameters = {{"days", true, false, false}};
  ir::BodyProperty level;
  level.wire_name = "level";
  level.python_name = "level";
  level.type_ref = TypeRef::optional(TypeRef::optional(TypeRef::literal({"adt.x", "typing.Sequence["})));
  level.is_optional = true;
  ir::InlineBody body;
  body.properties = {level};
  e.body = body;
  e.stream_item_type = TypeRef::optional(TypeRef::optional(
      TypeRef::union_of({TypeRef::primitive(PrimitiveKind::Date), TypeRef::literal({"dt.y"})})));
  const std::string text = reference_of(api_with(kNames, {e}));
  EXPECT_NE(text.find("search</a>(...) -> typing.Optional[typing.Optional[typing.Union[datetime.date, "
                      "typing.Literal[\"dt.y\"]]]]</code>"),
            std::string::npos);
  EXPECT_NE(text.find("**days:** `typing.Sequence[datetime.date]` \n"), std::string::npos);
  EXPECT_NE(text.find("**level:** `typing.Optional[typing.Optional[typing.Literal[\"adt.x\", \"typing.Sequence[\"]]]`"
                      " \n"),
            std::string::npos);
}

TEST(ReferenceDocument, SortBodyParametersKeepsUnmatchedLast) {
  std::vector<clients::SignatureParameter> parameters = {{"extra", "str", {}, {}}, {"b", "str", {}, {}},
                                                          {"other", "str", {}, {}}, {"a", "str", {}, {}}};
  ir::BodyProperty a;
  a.python_name = "a";
  a.order_a = 1;
  ir::BodyProperty b = a;
  b.python_name = "b";
  b.order_a = 1;
  sort_body_parameters(parameters, std::vector<ir::BodyProperty>{a, b});
  std::vector<std::string> names;
  for (const auto& parameter : parameters) names.push_back(parameter.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "extra", "other"}));
}

}  // namespace
}  // namespace tolvane::emit::documentation
