// The root client module and the sub-client client modules of small hand-built APIs, with their endpoint methods
// in both forms: compared with reviewed expected files, parsed by Python, and, for a root client without
// endpoints, imported beside the runtime's core modules and constructed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "emit/clients/client_module.h"
#include "emit/clients/client_wrapper_module.h"
#include "emit/clients/environment_module.h"
#include "emit/clients/raw_client_module.h"
#include "emit/clients/root_client_class.h"
#include "emit/clients/root_client_module.h"
#include "emit/hand_built_api.h"
#include "emit/package/core_modules.h"
#include "emit/templating/template_environment.h"
#include "ir/api/endpoint.h"
#include "support/expected_file.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::clients {
namespace {

namespace fs = std::filesystem;
using ir::HeaderPresence;
using ir::HeaderScalar;
using ir::PrimitiveKind;
using ir::TypeRef;
using hand_built::endpoint;
using hand_built::str;

// Expected files sit below this directory, one subdirectory per case name. The root module of the
// bare case, src/acme/client.py, is compared with bare/client.py in it.
constexpr std::string_view kExpectedRoot = "tests/emit/fixtures/clients";

// The first text is the name on the wire and the second the Python parameter. The defaults give a
// plain string header without default value or credential, so the short call needs three
// arguments.
ir::ClientHeader header(std::string name, std::string parameter, HeaderPresence presence,
                        HeaderScalar scalar = HeaderScalar::PlainStr,
                        std::optional<std::string> default_value = std::nullopt,
                        std::optional<ir::AuthParam> credential = std::nullopt) {
  // The fields are filled by position, and the credential comes third here although it is the last
  // argument. The final field stays empty for every header built in these tests.
  return ir::ClientHeader{std::move(name),         std::move(parameter), std::move(credential), presence,
                          std::move(default_value), scalar, std::nullopt};
}

// One text serves as both the wire name and the Python name, so this helper suits only parameters
// whose name is already a valid Python identifier.
ir::QueryParameter query(std::string name, TypeRef type, bool required, std::optional<std::string> description) {
  ir::QueryParameter q;
  // The first assignment copies and the second moves. Swapping them would read the name after it
  // was moved from.
  q.name = name;
  q.python_name = std::move(name);
  q.type_ref = std::move(type);
  q.required = required;
  q.description = std::move(description);
  return q;
}

// As in query(), one name serves both sides. The flag here is the reverse of query()'s: true means
// the property may be left out.
ir::BodyProperty property(std::string name, TypeRef type, bool optional, std::optional<std::string> description) {
  ir::BodyProperty p;
  p.wire_name = name;
  p.python_name = std::move(name);
  p.type_ref = std::move(type);
  p.is_optional = optional;
  p.description = std::move(description);
  return p;
}

// Both names are passed because they differ in use: the URL has "petId" where the method takes
// pet_id.
ir::PathParameter path_parameter(std::string name, std::string python_name, std::optional<std::string> description) {
  ir::PathParameter p;
  p.name = std::move(name);
  p.python_name = std::move(python_name);
  p.description = std::move(description);
  return p;
}

// The root endpoints of the full API: every method form.
std::vector<ir::Endpoint> root_endpoints() {
  std::vector<ir::Endpoint> all;
  // The empty group path places an endpoint on the root client, and endpoints_of(api, "") selects
  // by it.
  ir::Endpoint get = endpoint("", "get_status", "GET");
  // After C++ unescaping the text holds three quotes and a single backslash before the d. Copied
  // raw into a docstring, the quotes would close it, and \d is an invalid escape that Python warns
  // about.
  get.path_parameters.push_back(path_parameter("statusId", "status_id", "The status \"\"\" id, with a \\d backslash."));
  get.query_parameters.push_back(query("verbose", TypeRef::primitive(PrimitiveKind::Bool), false, "Say more."));
  ir::HeaderParameter trace;
  trace.name = "X-Trace";
  trace.python_name = "trace";
  trace.required = true;
  get.header_parameters.push_back(std::move(trace));
  get.response_type = TypeRef::named("Status");
  // This covers a blank line between paragraphs, three quotes, a real tab and \N{no}. Python reads
  // \N{...} as a named character, and an unknown name there is a syntax error, so the backslash
  // has to be escaped.
  get.description = "Gets a status.\n\nEnds \"\"\"early?\t\\N{no}";
  get.response_description = "The status.";
  all.push_back(std::move(get));

  ir::Endpoint create = endpoint("", "create_status", "POST");
  // The note's description is empty while that of dry_run below is absent, so both ways of having
  // no text are rendered.
  create.body = ir::InlineBody{{property("name", str(), false, "The name."), property("note", str(), true, "")}};
  create.query_parameters.push_back(query("dry_run", TypeRef::primitive(PrimitiveKind::Bool), false, std::nullopt));
  create.response_type = TypeRef::named("Status");
  all.push_back(std::move(create));

  ir::Endpoint list = endpoint("", "list_items", "GET");
  list.query_parameters.push_back(query("cursor", str(), false, std::nullopt));
  // Items come from "data" and the path to the next cursor ends in "next". The third value names
  // the query parameter added just above.
  list.pagination = ir::EndpointPagination{"data", ir::NextCursorPath{{}, "next"}, "cursor", TypeRef::named("Item")};
  list.response_type = TypeRef::named("ItemPage");
  list.response_description = "One page.";
  all.push_back(std::move(list));

  ir::Endpoint stream = endpoint("", "stream_events", "POST");
  ir::SingleBody request;
  request.type_ref = TypeRef::named("EventRequest");
  request.required = true;
  stream.body = std::move(request);
  // A streaming endpoint is described in three places that have to agree: the response kind, the
  // wire format and the type of one item.
  stream.response_kind.streaming = true;
  stream.stream = ir::SseStream{};
  stream.stream_item_type = TypeRef::named("Event");
  stream.response_type = TypeRef::named("Event");
  // The response description is present but empty, unlike the endpoints that leave it unset.
  stream.response_description = "";
  all.push_back(std::move(stream));

  ir::Endpoint download = endpoint("", "download", "GET");
  // Both flags are set here, while the download in served_endpoints() sets the file flag alone.
  download.response_kind.file = true;
  download.response_kind.binary_success = true;
  download.response_description = "The file.";
  all.push_back(std::move(download));

  ir::Endpoint head = endpoint("", "check_status", "HEAD");
  head.response_description = "Not shown without a response type.";
  all.push_back(std::move(head));
  return all;
}

// Sub-client endpoints: a regular method, pages of primitives, a JSON-lines stream without item type, a HEAD with
// a response type, a body.
std::vector<ir::Endpoint> sub_client_endpoints() {
  std::vector<ir::Endpoint> all;
  // The groups used here are "pets" and "accounts". The full case also lists "pets/toys", which
  // gets no endpoint, so a client module without methods is rendered too.
  ir::Endpoint get = endpoint("pets", "get", "GET");
  get.path_parameters.push_back(path_parameter("petId", "pet_id", std::nullopt));
  get.response_type = TypeRef::named("Pet");
  get.openapi_31 = true;
  all.push_back(std::move(get));

  ir::Endpoint adopt = endpoint("pets", "adopt", "POST");
  ir::SingleBody request;
  request.type_ref = TypeRef::named("Adoption");
  // The required flag keeps its default here, where stream_events at the root sets it.
  adopt.body = std::move(request);
  all.push_back(std::move(adopt));

  ir::Endpoint names = endpoint("pets", "list_names", "GET");
  names.query_parameters.push_back(query("page", TypeRef::primitive(PrimitiveKind::Int), false, std::nullopt));
  // There is no path to a next cursor, and the parameter named is the integer "page" from the line
  // above. The item type is a plain string, so no model class is involved.
  names.pagination = ir::EndpointPagination{"names", std::nullopt, "page", str()};
  names.response_type = TypeRef::named("NamePage");
  all.push_back(std::move(names));

  ir::Endpoint lines = endpoint("pets", "watch", "GET");
  lines.response_kind.streaming = true;
  lines.stream = ir::JsonStream{};
  all.push_back(std::move(lines));

  ir::Endpoint head = endpoint("pets", "probe", "HEAD");
  head.response_type = TypeRef::named("Pet");
  all.push_back(std::move(head));

  ir::Endpoint raw = endpoint("accounts", "upload", "PUT");
  raw.body = ir::RawBytesBody{"application/octet-stream"};
  all.push_back(std::move(raw));

  ir::Endpoint paged_union = endpoint("accounts", "search", "GET");
  // The items are a union of two named types, so the item type of the page has to be composed from
  // both instead of naming a single class.
  paged_union.pagination = ir::EndpointPagination{
      "results", std::nullopt, "offset", TypeRef::union_of({TypeRef::named("Account"), TypeRef::named("Team")})};
  paged_union.response_type = TypeRef::named("SearchPage");
  paged_union.response_description = "Matches.";
  all.push_back(std::move(paged_union));
  return all;
}

// One API together with its client tree. The name also selects the directory of expected files and
// labels failures. The tree is spelled out by hand because write_case() takes children and
// sub-clients from these lists and not from api.subclient_paths, so a new sub-client has to be
// entered in both.
struct Case {
  std::string name;
  ir::LoweredApi api;
  std::vector<std::string> root_children = {};
  // Sub-client paths with their children in tree order.
  std::vector<std::pair<std::string, std::vector<std::string>>> sub_clients = {};
};

// The package name fixes the "src/acme/" prefix that MatchExpectedFiles strips and the "acme" that
// the Python scripts import, so changing it here breaks both.
ir::LoweredApi base_api(std::string client_class_name) {
  ir::LoweredApi api;
  api.options.package_name = "acme";
  api.options.project_name = "acme";
  api.options.client_class_name = std::move(client_class_name);
  return api;
}

// The order matters at the end: HostileRootClientConstructs takes the last element, so a new case
// belongs before the hostile one.
std::vector<Case> cases() {
  std::vector<Case> all;

  Case full{.name = "full", .api = base_api("AcmeApi")};
  // The final true makes the credential mandatory. With false the token parameter becomes
  // optional, as the RootClientClass tests below show.
  full.api.auth = ir::BearerAuth{{"token", std::string("ACME_TOKEN")}, true};
  // The list covers all the header presences used in this file, a date scalar and a header with
  // its own credential and environment variable. The first and last entries, X-Tenant and
  // X-Tenant-Id, share the parameter "tenant" but differ in presence, which covers two headers fed
  // by one parameter name.
  full.api.client_headers = {
      header("X-Tenant", "tenant", HeaderPresence::Required),
      header("X-Since", "since", HeaderPresence::Optional, HeaderScalar::DateStr),
      header("X-Channel", "channel", HeaderPresence::OptionalDefaulted, HeaderScalar::PlainStr, "stable"),
      header("X-Region", "region", HeaderPresence::Defaulted, HeaderScalar::PlainStr, "eu"),
      header("X-Api-Key", "api_key", HeaderPresence::Required, HeaderScalar::PlainStr, std::nullopt,
             ir::AuthParam{"api_key", std::string("ACME_API_KEY")}),
      header("X-Tenant-Id", "tenant", HeaderPresence::Optional),
  };
  // One variable has no default and the other defaults to "en", so both kinds of parameter appear.
  full.api.client_variables = {{"version", "version", std::nullopt}, {"locale", "locale", std::string("en")}};
  ir::Environments environments;
  environments.class_name = "AcmeApiEnvironment";
  environments.default_environment = {"PRODUCTION", "https://{region}.acme.test/{apiVersion}"};
  environments.other_environments = {{"STAGING", "https://staging.acme.test"}};
  environments.url_template = "https://{region}.acme.test/{apiVersion}";
  environments.url_variables = {{"region", "server_url_region", "eu"}, {"apiVersion", "api_version", "v1"}};
  full.api.environments = environments;
  full.api.endpoints = root_endpoints();
  // The temporary vector lives until the loop ends, so moving out of its elements is valid. The
  // root endpoints come first and the relative order of each group is kept.
  for (ir::Endpoint& e : sub_client_endpoints()) full.api.endpoints.push_back(std::move(e));
  // This list and the two after it describe the same tree and have to agree: the flat list of
  // paths, the direct children of the root, and the children of each path. "pets/toys" is
  // therefore a child of "pets" and not of the root.
  full.api.subclient_paths = {"pets", "accounts", "pets/toys"};
  full.root_children = {"pets", "accounts"};
  full.sub_clients = {{"pets", {"pets/toys"}}, {"accounts", {}}, {"pets/toys", {}}};
  all.push_back(std::move(full));

  // No credentials, headers, variables, environments, root endpoints or children: base_url is required and the
  // example passes it.
  Case bare{.name = "bare", .api = base_api("Bare")};
  // This is the only option the case sets beyond the names that base_api() fills in.
  bare.api.options.default_max_retries = 5;
  all.push_back(std::move(bare));

  // Child client classes that clash with the root client's names, a child whose import needs parentheses in the
  // asynchronous class only, HTTP basic credentials of which a header takes one, environments with several URLs,
  // and a root method of an OpenAPI 3.1 document.
  Case clashes{.name = "clashes", .api = base_api("UsersClient")};
  // The username has no environment variable and the password has one. The X-User header below
  // takes its value from the username because it uses the same parameter name.
  clashes.api.auth = ir::BasicAuth{{"username", std::nullopt}, {"password", std::string("ACME_PASSWORD")}, true};
  clashes.api.client_headers = {header("X-User", "username", HeaderPresence::Required)};
  ir::Environments several;
  several.class_name = "UsersClientEnvironment";
  several.default_environment = {"PRODUCTION", "https://api.acme.test"};
  several.url_template = "https://api.acme.test";
  // The extra named URL beside the default one is what gives this environment several URLs.
  several.url_fields = {{"uploads", "https://uploads.acme.test"}};
  clashes.api.environments = several;
  ir::Endpoint ping = endpoint("", "ping", "GET");
  ping.openapi_31 = true;
  ping.description = "Pings.\n\nTwice.";
  ping.query_parameters.push_back(query("echo", str(), true, "First line.\n\nThird line."));
  clashes.api.endpoints.push_back(std::move(ping));
  // The length of the second name matters: the Async prefix adds five letters to the class name,
  // and only then does the import line need parentheses. A shorter name would lose that case. The
  // sub_clients list stays empty, so write_case() renders the root module alone.
  clashes.root_children = {"users", "warehouse_inventoryreconciliations"};
  all.push_back(std::move(clashes));

  // Document text that would end a string or the docstring, open a format field or name a keyword argument that
  // Python cannot spell.
  Case hostile{.name = "hostile", .api = base_api("AcmeApi")};
  // The environment variable's name contains a quote and ends in a backslash. Unescaped, the first
  // would end a Python string early and the second would swallow the closing quote.
  hostile.api.auth = ir::HeaderKeyAuth{"X-Key", std::nullopt, {"api_key", std::string("ACME\"KEY\\")}, true};
  hostile.api.client_headers = {
      header("X-Channel", "channel", HeaderPresence::OptionalDefaulted, HeaderScalar::PlainStr, "st\"\"\"able\\"),
  };
  // The default holds three quotes and then \N without a brace, which is a malformed escape in an
  // ordinary Python string.
  hostile.api.client_variables = {{"locale", "locale", std::string("en\"\"\"\\N")}};
  ir::Environments braces;
  braces.class_name = "AcmeApiEnvironment";
  // Python's str.format() could not fill this URL: "api-version" and "class" cannot be written as
  // keyword arguments, {x} has no variable, and the trailing "}{" is unbalanced. The last two have
  // to survive into the base URL as literal text.
  braces.default_environment = {"PRODUCTION", "https://{region}.acme.test/{api-version}/{class}/{x}}{"};
  braces.url_template = "https://{region}.acme.test/{api-version}/{class}/{x}}{";
  // The placeholders keep the document's spelling while the parameters are valid Python:
  // api-version becomes api_version and class becomes class_. The region default adds a real tab,
  // three quotes and \x, which is an incomplete hex escape.
  braces.url_variables = {{"region", "region", "eu\t\"\"\"\\x"}, {"api-version", "api_version", "v1"},
                          {"class", "class_", "c"}};
  hostile.api.environments = braces;
  ir::Endpoint search = endpoint("", "search", "GET");
  search.description = "Finds \"\"\"things\"\"\" \\N{x}.";
  ir::QueryParameter q = query("q", str(), true, "Ends \"\"\"");
  q.example = ir::ExampleLiteral::of_python(json::Value::text("say \"\"\"hi \\N"), false);
  search.query_parameters.push_back(std::move(q));
  // The entry carries the same wire name as the parameter and marks its example usable.
  // HostileRootClientConstructs expects the example text in the method's docstring.
  search.example_facts.query_parameters.push_back({.wire_name = "q", .example_usable = true});
  hostile.api.endpoints.push_back(std::move(search));
  all.push_back(std::move(hostile));
  return all;
}

std::vector<const ir::Endpoint*> endpoints_of(const ir::LoweredApi& api, const std::string& path) {
  std::vector<const ir::Endpoint*> out;
  for (const ir::Endpoint& e : api.endpoints) {
    if (e.group_path == path) out.push_back(&e);
  }
  return out;
}

// The case's client modules: the sub-clients' in order, then the root client's.
std::vector<base::GeneratedFile> write_case(const Case& c, const python::TypeNamespaces& namespaces) {
  const templating::Environment environment = templating::build_template_environment();
  std::vector<base::GeneratedFile> files;
  for (const auto& [path, children] : c.sub_clients) {
    // The context points to the case and to the namespaces, so both have to outlive the call. They
    // do, because the caller holds them until write_case() returns.
    const ClientContext context{.api = &c.api,
                                .path = path,
                                .children = children,
                                .type_namespaces = &namespaces,
                                .has_environments = c.api.environments.has_value()};
    auto file = write_client(environment, context, endpoints_of(c.api, path));
    // A failed module is reported and left out while the rest are still rendered. EXPECT is needed
    // because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(file.ok()) << c.name << " " << path;
    if (file.ok()) files.push_back(std::move(file).value());
  }
  const RootClientContext root{.api = &c.api,
                               .root_children = c.root_children,
                               .root_endpoints = endpoints_of(c.api, ""),
                               .type_namespaces = &namespaces};
  auto file = write_root_client(environment, root);
  EXPECT_TRUE(file.ok()) << c.name;
  if (file.ok()) files.push_back(std::move(file).value());
  return files;
}

// The static map outlives each caller, so returning a reference is sound. NamePage, the response
// type of list_names, is the only type placed in a namespace; the other named types have no entry.
const python::TypeNamespaces& namespaces() {
  static const python::TypeNamespaces map{{"NamePage", "pets"}};
  return map;
}

TEST(Clients, MatchExpectedFiles) {
  for (const Case& c : cases()) {
    for (const base::GeneratedFile& file : write_case(c, namespaces())) {
      // The prefix is nine characters long, which is the 9 passed to substr() below. The assertion
      // stops the test before a path of another shape is cut in the wrong place.
      ASSERT_TRUE(file.path.starts_with("src/acme/")) << file.path;
      const std::string relative = std::string(kExpectedRoot) + "/" + c.name + "/" + file.path.substr(9);
      testing::expect_expected_file(file.contents, relative);
    }
  }
}

// Every module is Python, and the docstrings hold the document's text whole: nothing ends them early.
TEST(Clients, ModulesParse) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  for (const Case& c : cases()) {
    // The cases write the same paths, such as src/acme/client.py, so each needs a directory of its
    // own.
    const testing::TempDir dir;
    std::string paths;
    for (const base::GeneratedFile& file : write_case(c, namespaces())) {
      dir.write(file.path, file.contents);
      // The paths become the elements of a Python list literal, where a trailing comma is allowed.
      // This relies on paths without quotes or backslashes. They are relative and resolve against
      // the directory the program runs in.
      paths += "'" + file.path + "', ";
    }
    // Turning warnings into errors matters because an unescaped \d in a docstring only warns when
    // parsed, and the run would still exit with zero. ast.walk() also reaches methods nested in
    // classes, so each docstring found is read.
    const testing::BinaryRun run = testing::run_program(
        {testing::venv_python().string(), "-c",
         "import ast, sys, warnings\n"
         "warnings.simplefilter('error')\n"
         "for path in [" +
             paths +
             "]:\n"
             "    with open(path, encoding='utf-8') as f:\n"
             "        tree = ast.parse(f.read(), path)\n"
             "    for node in ast.walk(tree):\n"
             "        if isinstance(node, (ast.ClassDef, ast.FunctionDef, ast.AsyncFunctionDef)):\n"
             "            ast.get_docstring(node)\n"},
        {.directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0) << c.name << ":\n" << run.out << run.err;
  }
}

// The root client of the hostile case, without endpoints or children, imports beside the runtime's core modules:
// its docstring keeps the document's texts, and the server variables fill the base URL.
TEST(Clients, HostileRootClientConstructs) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  // The copy is needed because cases() returns a temporary, and a reference to its last element
  // would dangle after this line.
  const Case hostile = cases().back();
  // This catches a case appended after the hostile one, which would otherwise be tested here in
  // its place.
  ASSERT_EQ(hostile.name, "hostile");
  const testing::TempDir dir;
  // An empty initializer makes acme importable without re-exporting names from modules that are
  // not written here.
  dir.write("acme/__init__.py", "");
  for (const base::GeneratedFile& file : package::core_module_files("acme", settings::EnumType::PythonEnums, false)) {
    // Dropping "src" turns src/acme/client.py into acme/client.py. Python started with -c looks
    // for modules in its working directory, so the package has to sit directly in the temporary
    // directory.
    dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  }
  // write_case() renders only client modules, so the wrapper, the environments and the raw client
  // are rendered separately before the import.
  auto wrapper = write_client_wrapper(templating::build_template_environment(), hostile.api);
  ASSERT_TRUE(wrapper.ok());
  dir.write(fs::path(wrapper.value().path).lexically_relative("src"), wrapper.value().contents);
  auto environment_module =
      write_environment_module(templating::build_template_environment(), "acme", *hostile.api.environments);
  ASSERT_TRUE(environment_module.ok());
  dir.write(fs::path(environment_module.value().path).lexically_relative("src"), environment_module.value().contents);
  for (const base::GeneratedFile& file : write_case(hostile, namespaces())) {
    dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  }
  // The empty path and the endpoints of "" belong together: this is the raw client of the root.
  auto raw = write_raw_client(templating::build_template_environment(), "acme", "AcmeApi", {}, "",
                              endpoints_of(hostile.api, ""), namespaces());
  ASSERT_TRUE(raw.ok());
  dir.write(fs::path(raw.value().path).lexically_relative("src"), raw.value().contents);
  // The variable is removed before the import because the key's os.getenv() default is evaluated
  // when the method is defined. Without server variables the base URL stays the raw template. One
  // given variable fills the others with their defaults: api_version='v3' yields region eu, tab,
  // quotes, \x and class c, while "{x}}{" stays literal. The tab is four spaces in the docstring
  // but a real tab in the URL.
  const testing::BinaryRun run = testing::run_program(
      {testing::venv_python().string(), "-c",
       "import os\n"
       "os.environ.pop('ACME\"KEY\\\\', None)\n"
       "from acme.client import AcmeApi, AsyncAcmeApi\n"
       "doc = AcmeApi.__doc__\n"
       "assert \"Server URL variable for 'region'. Defaults to 'eu    \" + '\"\"\"' + \"\\\\x'.\" in doc, doc\n"
       "assert 'locale=\"en\\\\\"\\\\\"\\\\\"\\\\\\\\N\"' in doc, doc\n"
       "doc = AcmeApi.search.__doc__\n"
       "assert 'Finds ' + '\"' * 3 + 'things' + '\"' * 3 + ' \\\\N{x}.' in doc, doc\n"
       "assert '    Ends ' + '\"' * 3 + '\\n' in doc, doc\n"
       "assert 'q=\\'say ' + '\"' * 3 + 'hi \\\\\\\\N\\'' in doc, doc\n"
       "c = AcmeApi(api_key='k')\n"
       "assert c._client_wrapper.get_base_url() == 'https://{region}.acme.test/{api-version}/{class}/{x}}{'\n"
       "c = AcmeApi(api_key='k', region='us', api_version='v2', class_='k')\n"
       "assert c._client_wrapper.get_base_url() == 'https://us.acme.test/v2/k/{x}}{'\n"
       "c = AsyncAcmeApi(api_key='k', api_version='v3')\n"
       "assert c._client_wrapper.get_base_url() == 'https://eu\\t\"\"\"\\\\x.acme.test/v3/c/{x}}{'\n"
       "assert AcmeApi(api_key='k', locale=None)._client_wrapper._locale is None\n"
       "try:\n"
       "    AcmeApi()\n"
       "except Exception as e:\n"
       "    assert 'setting ACME\"KEY\\\\' in str(e.body), e.body\n"
       "else:\n"
       "    raise AssertionError('no error without the key')\n"},
      {.directory = dir.path()});
  // A failed Python assertion ends the script with a nonzero status, and its traceback arrives in
  // the error output shown here.
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
}

// Endpoints of the fixture SDK's types, served by a local server: each method form at the root and in a sub-client.
std::vector<ir::Endpoint> served_endpoints() {
  std::vector<ir::Endpoint> all;
  // This replaces the path set by the hand-built helper, because a real server has to route the
  // request. A placeholder such as {petId} has to match the name of the path parameter.
  auto at = [](std::string group, std::string method_name, std::string_view request_method, std::string path) {
    ir::Endpoint e = endpoint(std::move(group), std::move(method_name), request_method);
    e.path = std::move(path);
    return e;
  };
  ir::Endpoint get = at("", "get_pet", "GET", "/pets/{petId}");
  get.path_parameters.push_back(path_parameter("petId", "pet_id", std::nullopt));
  get.response_type = TypeRef::named("Pet");
  all.push_back(std::move(get));

  ir::Endpoint list = at("", "list_pets", "GET", "/pets");
  // The type is itself optional and the parameter is not required either, so both reasons for an
  // optional annotation meet in one parameter.
  list.query_parameters.push_back(query("page", TypeRef::optional(TypeRef::primitive(PrimitiveKind::Int)), false,
                                        std::nullopt));
  list.response_type = TypeRef::named("PetPage");
  list.pagination = ir::EndpointPagination{"data", std::nullopt, "page", TypeRef::named("Pet")};
  all.push_back(std::move(list));

  ir::Endpoint lines = at("", "stream_pets", "GET", "/pets/lines");
  lines.response_kind.streaming = true;
  lines.stream = ir::JsonStream{};
  lines.stream_item_type = TypeRef::named("Pet");
  all.push_back(std::move(lines));

  ir::Endpoint download = at("", "download", "GET", "/download");
  download.response_kind.file = true;
  all.push_back(std::move(download));

  // This shares its path with list_pets, so only the request method tells the two apart.
  all.push_back(at("", "head_pets", "HEAD", "/pets"));

  ir::Endpoint create = at("store", "create_pet", "POST", "/store/pets");
  create.body = ir::InlineBody{{property("name", str(), false, std::nullopt)}};
  create.response_type = TypeRef::named("Pet");
  all.push_back(std::move(create));

  ir::Endpoint events = at("store", "stream_events", "POST", "/events");
  events.response_kind.streaming = true;
  // The second value, "[DONE]", is left out of the stream in root_endpoints(), so this is the only
  // event stream in these tests that carries it.
  events.stream = ir::SseStream{{}, "[DONE]"};
  events.stream_item_type = TypeRef::named("Event");
  events.body = ir::InlineBody{{property("topic", str(), false, std::nullopt)}};
  all.push_back(std::move(events));
  return all;
}

// The generated clients replace the runtime fixture SDK's hand-written ones and are driven, sync and async, against
// a local HTTP server by tests/emit/clients/clients_checks.py.
TEST(Clients, RunAgainstALocalServer) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  Case served{.name = "served", .api = base_api("AcmeApi")};
  // The credential is optional and has no environment variable, so a client can be built without a
  // token. The API also has no environments, so the base URL has to be passed in, which lets the
  // script point it at the local server.
  served.api.auth = ir::BearerAuth{{"token", std::nullopt}, false};
  served.api.endpoints = served_endpoints();
  served.api.subclient_paths = {"store"};
  served.root_children = {"store"};
  served.sub_clients = {{"store", {}}};

  const testing::TempDir dir;
  const std::string root = TOLVANE_SOURCE_DIR;
  // The fixture SDK has to be built first. The generated files are written over it afterwards, and
  // the reverse order would leave the hand-written clients in place.
  const testing::BinaryRun build = testing::run_program(
      {testing::venv_python().string(), "-c",
       "import pathlib, sys\nsys.path.insert(0, sys.argv[1])\nimport sdk_tree\n"
       "sdk_tree.build_sdk(pathlib.Path(sys.argv[2]))\n",
       root + "/tests/runtime", dir.path().string()});
  ASSERT_EQ(build.exit_status, 0) << build.err;
  // The empty map is a temporary that lives until the end of this statement, which is long enough
  // because write_case() uses its address only during the call.
  std::vector<base::GeneratedFile> files = write_case(served, {});
  auto wrapper = write_client_wrapper(templating::build_template_environment(), served.api);
  ASSERT_TRUE(wrapper.ok());
  files.push_back(std::move(wrapper).value());
  // Each client needs a raw client from the same endpoints, so the root and the "store" sub-client
  // are both rendered with the path that selects their endpoints.
  for (const std::string path : {"", "store"}) {
    auto raw = write_raw_client(templating::build_template_environment(), "acme", "AcmeApi", {}, path,
                                endpoints_of(served.api, path), {});
    ASSERT_TRUE(raw.ok());
    files.push_back(std::move(raw).value());
  }
  // The sub-client's directory gets an empty initializer, so importing the package runs no code of
  // its own.
  files.push_back({"src/acme/store/__init__.py", ""});
  for (const base::GeneratedFile& file : files) dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  const testing::BinaryRun run = testing::run_program(
      {testing::venv_python().string(), root + "/tests/emit/clients/clients_checks.py", dir.path().string(),
       root + "/tests/runtime"});
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  // The exact output is checked besides the status, so a script that stops early with status zero
  // still fails.
  EXPECT_EQ(run.out, "ok\n");
}

}  // namespace
}  // namespace tolvane::emit::clients

namespace tolvane::emit::clients {
namespace {

// The synchronous root client class of an API with these credentials and headers, without environments.
std::string root_class(const ir::ClientAuth& auth, std::span<const ir::ClientHeader> headers = {}) {
  // This is a named variable so that it stays alive until rendering has returned.
  const std::optional<ir::Environments> none;
  auto text = render_root_client_class(templating::build_template_environment(), RootClientClassInputs{
                                                                         .client_class_name = "Acme",
                                                                         .package = "acme",
                                                                         .children = {},
                                                                         .methods = {},
                                                                         .auth = auth,
                                                                         .headers = headers,
                                                                         .variables = {},
                                                                         .environments = none,
                                                                         .departures = {},
                                                                     });
  EXPECT_TRUE(text.ok());
  // After a failure the empty string lets the caller's searches fail normally instead of reading a
  // value that is not there.
  return text.ok() ? std::move(text).value() : "";
}

// Credential and header texts that the expected modules do not show.
TEST(RootClientClass, CredentialsAndHeaders) {
  // A bearer token may be a string or a function that returns one. The header key below is
  // expected as a plain string.
  const std::string u = "typing.Union[str, typing.Callable[[], str]]";
  const auto contains = [](const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  };
  {
    // A mandatory token without an environment variable has no default, so Python itself rejects a
    // call that omits it. That is why no ApiError is expected in the text.
    const std::string text = root_class(ir::BearerAuth{{"token", std::nullopt}, true});
    EXPECT_TRUE(contains(text, "        token: " + u + ",\n        headers:")) << text;
    EXPECT_TRUE(contains(text, "    token : " + u + "\n    headers :")) << text;
    EXPECT_TRUE(contains(text, "            token=token,\n            headers=headers,")) << text;
    EXPECT_TRUE(contains(text, "        token=\"YOUR_TOKEN\",\n")) << text;
    EXPECT_FALSE(contains(text, "raise ApiError")) << text;
  }
  {
    // Making the same token optional wraps the whole union in Optional and adds the default None.
    const std::string text = root_class(ir::BearerAuth{{"token", std::nullopt}, false});
    EXPECT_TRUE(contains(text, "        token: typing.Optional[" + u + "] = None,\n")) << text;
    EXPECT_TRUE(contains(text, "    token : typing.Optional[" + u + "]\n")) << text;
  }
  {
    // An optional key still takes its default from the environment, but an unset variable is no
    // error. The hostile case has a mandatory key and expects an exception there.
    const std::string text = root_class(
        ir::HeaderKeyAuth{"X-Key", std::nullopt, {"api_key", std::string("ACME_API_KEY")}, false});
    EXPECT_TRUE(contains(text, "        api_key: typing.Optional[str] = os.getenv(\"ACME_API_KEY\"),\n")) << text;
    EXPECT_TRUE(contains(text, "    api_key : typing.Optional[str]\n")) << text;
    EXPECT_FALSE(contains(text, "raise ApiError")) << text;
  }
  {
    // The signature and the parameter docs use the alias dt, while the docstring example has to
    // run by itself and so imports datetime and spells out datetime.date.
    const std::vector<ir::ClientHeader> headers = {
        header("X-Since", "since", HeaderPresence::Required, HeaderScalar::DateStr)};
    const std::string text = root_class(ir::NoAuth{}, headers);
    EXPECT_TRUE(contains(text, "    since : dt.date\n")) << text;
    EXPECT_TRUE(contains(text, "        since: dt.date,\n")) << text;
    EXPECT_TRUE(contains(text, "    import datetime\n\n    from acme import Acme\n")) << text;
    EXPECT_TRUE(contains(text, "        since=datetime.date.fromisoformat(\"2023-01-15\"),\n")) << text;
  }
}

// With environments and nothing else to pass, the example constructs the client without arguments.
TEST(RootClientClass, ExampleWithoutArguments) {
  ir::Environments environments;
  environments.class_name = "AcmeEnvironment";
  environments.default_environment = {"PRODUCTION", "https://api.acme.test"};
  environments.url_template = "https://api.acme.test";
  // As in root_class(), the optional is a named variable that lives through the rendering.
  const std::optional<ir::Environments> present = environments;
  const ir::ClientAuth auth = ir::NoAuth{};
  auto text = render_root_client_class(templating::build_template_environment(), RootClientClassInputs{
                                                                         .client_class_name = "Acme",
                                                                         .package = "acme",
                                                                         .is_async = true,
                                                                         .children = {},
                                                                         .methods = {},
                                                                         .auth = auth,
                                                                         .headers = {},
                                                                         .variables = {},
                                                                         .environments = present,
                                                                         .departures = {},
                                                                     });
  ASSERT_TRUE(text.ok());
  // The closing quotes directly after the call are part of the searched text, so an added argument
  // or a further example line fails the test.
  EXPECT_NE(text.value().find("    from acme import AsyncAcme\n\n    client = AsyncAcme()\n    \"\"\"\n"),
            std::string::npos)
      << text.value();
  // Without children nothing follows the construction of the wrapper, so the class ends with its
  // last argument.
  EXPECT_TRUE(text.value().ends_with("            logging=logging,\n        )\n")) << text.value();
}

}  // namespace
}  // namespace tolvane::emit::clients
