// README.md of hand-built lowered APIs compared with reviewed expected files: its sections present and absent, the
// example endpoint it chooses, and every Python code block parsing.
#include "emit/documentation/readme_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

const hand_built::SdkNames kNames{"acme_pets", "acme-pets", "AcmePets"};

ir::BodyProperty property(std::string name, TypeRef type) {
  ir::BodyProperty out;
  out.wire_name = name;
  out.python_name = std::move(name);
  out.type_ref = std::move(type);
  out.is_required = true;
  return out;
}

std::string readme_of(const ir::LoweredApi& api) {
  const auto written = write_readme(templating::build_template_environment(), api);
  EXPECT_TRUE(written.ok());
  const std::optional<base::GeneratedFile> file = written.ok() ? written.value() : std::nullopt;
  EXPECT_TRUE(file.has_value());
  if (!file) return {};
  EXPECT_EQ(file->path, "README.md");
  return file->contents;
}

// A bearer-token API without servers: a POST with a flattened body in the sub-client pets (the example), a
// paginated root GET and a streaming GET. Every optional section but Environments is present.
TEST(ReadmeDocument, SectionsOfAnApiWithoutServers) {
  ir::Endpoint create = endpoint("pets", "create", "POST");
  create.body = ir::InlineBody{{property("name", str())}};
  ir::Endpoint list = endpoint("", "list_pets");
  list.pagination = ir::EndpointPagination{"data", std::nullopt, "offset", str()};
  ir::Endpoint stream = endpoint("pets", "stream_updates");
  stream.response_kind.streaming = true;
  stream.stream = ir::SseStream{};
  ir::LoweredApi api = api_with(kNames, {list, create, stream}, {"pets"});
  api.auth = ir::BearerAuth{{"token", std::nullopt}, true};
  const std::string text = readme_of(api);
  testing::expect_expected_file(text, "tests/emit/fixtures/documentation/readme_sections.md");
  EXPECT_TRUE(text.starts_with("# AcmePets Python Library\n"));
  EXPECT_EQ(text.find("Environments"), std::string::npos);
  expect_code_blocks_parse(text);
}

// An API with environments and a client variable: the Environments section and its table-of-contents line; no
// streaming or pagination, so the exception-handling block is followed by an empty line and "## Advanced". A
// variable default that spells a placeholder stays as written.
TEST(ReadmeDocument, EnvironmentsAndNoOptionalSections) {
  ir::Endpoint get = endpoint("", "get_status");
  ir::LoweredApi api = api_with(kNames, {get});
  api.options.layout = settings::Layout::Flat;
  api.environments = ir::Environments{"AcmePetsEnvironment", {"PRODUCTION", "https://api.acme.test"}, {}, "", {}, {}};
  api.client_variables.push_back({"region", "region", "@@USAGE@@ \"eu\""});
  const std::string text = readme_of(api);
  testing::expect_expected_file(text, "tests/emit/fixtures/documentation/readme_environments.md");
  EXPECT_NE(text.find("?utm_source=AcmePets%2FPython)\n"), std::string::npos);
  EXPECT_NE(text.find("- [Usage](#usage)\n- [Environments](#environments)\n- [Async Client](#async-client)\n"),
            std::string::npos);
  EXPECT_NE(text.find("    region=\"@@USAGE@@ \\\"eu\\\"\",\n    environment=AcmePetsEnvironment.PRODUCTION,\n"),
            std::string::npos);
  EXPECT_NE(text.find("    print(e.body)\n```\n\nThe error's text"), std::string::npos);
  EXPECT_NE(text.find("hold them\nwhole.\n\n## Advanced\n"), std::string::npos);
  expect_code_blocks_parse(text);
}

// Which endpoint the README shows, seen through its exception-handling call.
TEST(ReadmeDocument, ExampleEndpointChoice) {
  struct Case {
    const char* what;
    std::vector<ir::Endpoint> endpoints;
    std::vector<std::string> paths;
    std::string call;
  };
  ir::Endpoint nested_post = endpoint("admin/users", "create", "POST");
  ir::Endpoint root_post = endpoint("", "create", "POST");
  ir::Endpoint pets_post = endpoint("pets", "add", "POST");
  ir::Endpoint users_get = endpoint("users", "list");
  ir::Endpoint hidden_post = endpoint("", "hidden", "POST");
  hidden_post.supported = false;
  ir::Endpoint keyword = endpoint("x", "import_");
  ir::Endpoint underscored = endpoint("x", "y_");
  const std::vector<Case> cases = {
      {"a POST anywhere beats every GET", {users_get, nested_post}, {"users", "admin", "admin/users"},
       "client.admin.users.create()"},
      {"root endpoints are the last candidates", {root_post, pets_post}, {"pets"}, "client.pets.add()"},
      {"depth one first", {nested_post, root_post}, {"admin/users"}, "client.create()"},
      {"an undocumented POST is passed over", {hidden_post, users_get}, {"users"}, "client.users.list()"},
      {"a keyword method keeps its underscore", {keyword}, {"x"}, "client.x.import_()"},
      {"other trailing underscores go", {underscored}, {"x"}, "client.x.y()"},
  };
  for (const Case& c : cases) {
    const std::string text = readme_of(api_with(kNames, c.endpoints, c.paths));
    EXPECT_NE(text.find("try:\n    " + c.call + "\nexcept ApiError as e:\n"), std::string::npos) << c.what;
    EXPECT_NE(text.find(c.call.substr(0, c.call.size() - 1) + "request_options={\n    \"max_retries\": 1\n})"),
              std::string::npos)
        << c.what;
  }
}

// A paginated example walks a pager in the raw-response block.
TEST(ReadmeDocument, RawBlockOfPaginatedExample) {
  ir::Endpoint list = endpoint("pets", "list");
  list.query_parameters.push_back({});
  list.query_parameters.back().name = "page";
  list.query_parameters.back().python_name = "page";
  list.query_parameters.back().type_ref = TypeRef::primitive(PrimitiveKind::Int);
  list.pagination = ir::EndpointPagination{"data", std::nullopt, "page", str()};
  const std::string text = readme_of(api_with(kNames, {list}, {"pets"}));
  EXPECT_NE(text.find("from acme_pets import AcmePets\n\n"
                      "client = AcmePets(\n    ...,\n)\n"
                      "pager = client.pets.list(...)\n"
                      "print(pager.response)  # access the typed response for the first page\n"
                      "for item in pager:\n"
                      "    print(item)  # access the underlying object(s)\n"
                      "for page in pager.iter_pages():\n"
                      "    print(page.response)  # access the typed response for each page\n"
                      "    for item in page:\n"
                      "        print(item)  # access the underlying object(s)\n"
                      "```\n"),
            std::string::npos);
  EXPECT_NE(text.find("hold them\nwhole.\n\n## Pagination\n"), std::string::npos);
  expect_code_blocks_parse(text);
}

// No endpoint can serve as the example: none documented, or only a raw byte upload.
TEST(ReadmeDocument, NoExampleNoReadme) {
  ir::Endpoint hidden = endpoint("", "hidden");
  hidden.supported = false;
  ir::Endpoint upload = endpoint("", "upload", "POST");
  upload.body = ir::RawBytesBody{"application/octet-stream"};
  EXPECT_FALSE(
      write_readme(templating::build_template_environment(), api_with(kNames, {hidden, upload})).value().has_value());
  EXPECT_FALSE(write_readme(templating::build_template_environment(), api_with(kNames, {})).value().has_value());
}

}  // namespace
}  // namespace tolvane::emit::documentation
