// raw_client.py of the root client and of a sub-client, built from hand-made endpoints of every kind (path,
// query and header parameters, JSON, form, multipart and raw bodies, streams, pagination, errors): compared with
// reviewed expected files, compiled, and run against a local HTTP server beside the runtime's core modules.
#include "emit/clients/raw_client_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
using ir::PrimitiveKind;
using ir::TypeRef;

// The expected files lie below this directory by package path, without the leading src of the
// generated path.
constexpr std::string_view kExpectedRoot = "tests/emit/fixtures/raw_client";

const TypeRef kStr = TypeRef::primitive(PrimitiveKind::Str);
const TypeRef kInt = TypeRef::primitive(PrimitiveKind::Int);
const TypeRef kAny = TypeRef::primitive(PrimitiveKind::Any);

// Sets the name, verb and path and marks the endpoint as supported. Callers add parameters, body,
// response and errors only where their case needs them.
ir::Endpoint endpoint(std::string method_name, std::string_view request_method, std::string path) {
  ir::Endpoint out;
  out.method_name = std::move(method_name);
  out.request_method = request_method;
  out.path = std::move(path);
  out.supported = true;
  return out;
}

ir::PathParameter path_parameter(std::string name, std::string python_name) {
  ir::PathParameter out;
  out.name = std::move(name);
  out.python_name = std::move(python_name);
  return out;
}

// The type and the required flag are set independently, so callers wrap the type of an optional
// parameter in TypeRef::optional themselves.
ir::QueryParameter query(std::string name, std::string python_name, TypeRef type, bool required) {
  ir::QueryParameter out;
  out.name = std::move(name);
  out.python_name = std::move(python_name);
  out.type_ref = std::move(type);
  out.required = required;
  return out;
}

ir::HeaderParameter header(std::string name, std::string python_name, bool required) {
  ir::HeaderParameter out;
  out.name = std::move(name);
  out.python_name = std::move(python_name);
  out.required = required;
  return out;
}

// Unlike with query, callers pass the plain type of an optional property and the flag alone says
// that it may be left out. is_required is kept as its exact opposite, so the two cannot disagree.
ir::BodyProperty property(std::string wire_name, std::string python_name, TypeRef type, bool optional) {
  ir::BodyProperty out;
  out.wire_name = std::move(wire_name);
  out.python_name = std::move(python_name);
  out.type_ref = std::move(type);
  out.is_optional = optional;
  out.is_required = !optional;
  return out;
}

const ir::ErrorClass kNotFound{"NotFoundError", kAny, 404};

// The root client's endpoints. They use only the types and the error class of the runtime's fixture SDK, so
// the module also runs there.
std::vector<ir::Endpoint> root_endpoints() {
  std::vector<ir::Endpoint> all;

  ir::Endpoint get_pet = endpoint("get_pet", "GET", "/pets/{petId}");
  // The triple quotes and the backslash must be escaped in the docstring, and the empty middle
  // line shows how a blank line in a description is printed.
  get_pet.description = "Fetches one pet.\n\nWith \"\"\"quotes\"\"\" and a \\ backslash.";
  get_pet.path_parameters = {path_parameter("petId", "pet_id")};
  get_pet.path_parameters[0].description = "The pet's id.";
  ir::QueryParameter fields = query("fields", "fields", TypeRef::optional(TypeRef::list(kStr)), false);
  fields.comma_separated = true;
  ir::QueryParameter since = query("since", "since", TypeRef::optional(TypeRef::primitive(PrimitiveKind::Date)), false);
  // The one required query parameter comes last on purpose: the signature has to move it in front
  // of fields and since, which have defaults.
  ir::QueryParameter after = query("after", "after", TypeRef::primitive(PrimitiveKind::DateTime), true);
  get_pet.query_parameters = {fields, since, after};
  get_pet.header_parameters = {header("X-Trace", "x_trace", false)};
  // The value holds a quote and ends in a backslash; unescaped, either would break the Python
  // string literal it is printed in.
  get_pet.constant_headers = {{"X-Const", "v\"1\\"}};
  // This list sets the order in which the headers are printed, across parameters and constants
  // alike.
  get_pet.declared_header_names = {"X-Trace", "X-Const"};
  get_pet.response_type = TypeRef::named("Pet");
  get_pet.response_description = "The pet.";
  get_pet.errors = {kNotFound};
  all.push_back(get_pet);

  ir::Endpoint create_pet = endpoint("create_pet", "POST", "/pets");
  // Each property becomes an argument of its own, whereas update_pet below hands over a whole Pet.
  create_pet.body = ir::InlineBody{{property("name", "name", kStr, false), property("tag", "tag", kStr, true)}};
  create_pet.idempotency_headers = {header("Idempotency-Key", "idempotency_key", false)};
  create_pet.response_type = TypeRef::optional(TypeRef::named("Pet"));
  create_pet.retries_disabled = true;
  create_pet.errors = {kNotFound};
  all.push_back(create_pet);

  ir::Endpoint update_pet = endpoint("update_pet", "PUT", "/pets/{petId}");
  update_pet.path_parameters = {path_parameter("petId", "pet_id")};
  update_pet.body = ir::SingleBody{std::nullopt, std::nullopt, TypeRef::named("Pet"), true, true, true};
  update_pet.response_type = TypeRef::named("Pet");
  all.push_back(update_pet);

  ir::Endpoint upload = endpoint("upload_photo", "POST", "/pets/{petId}/photo");
  upload.path_parameters = {path_parameter("petId", "pet_id")};
  // The parts cover the combinations that are printed differently: files with and without a
  // content type, required and optional, a JSON part, a plain field with a content type, and
  // ordinary data fields such as caption and tags.
  ir::BodyProperty file = property("file", "file", kAny, false);
  file.is_file = true;
  ir::BodyProperty extra_file = property("extra", "extra", kAny, true);
  extra_file.is_file = true;
  ir::BodyProperty metadata = property("metadata", "metadata", TypeRef::dict(kStr, kAny), true);
  metadata.is_json_part = true;
  metadata.content_type = "application/json";
  ir::BodyProperty thumbnail = property("thumbnail", "thumbnail", kAny, true);
  thumbnail.is_file = true;
  thumbnail.content_type = "image/png";
  // A content type does not make a part a file: is_file stays unset here, so this is a text field
  // that still needs its type sent along.
  ir::BodyProperty note = property("note", "note", kStr, false);
  note.content_type = "text/plain";
  ir::BodyProperty tags = property("tags", "tags", TypeRef::list(kStr), true);
  // The closing true makes the form multipart; place_order passes false for a URL-encoded one.
  upload.body = ir::FormBody{{file, extra_file, property("caption", "caption", kStr, true), metadata, thumbnail,
                              note, tags},
                             true};
  all.push_back(upload);

  ir::Endpoint put_blob = endpoint("put_blob", "PUT", "/blobs/{name}");
  put_blob.path_parameters = {path_parameter("name", "name")};
  put_blob.body = ir::RawBytesBody{"application/octet-stream"};
  all.push_back(put_blob);

  ir::Endpoint search = endpoint("search_pets", "POST", "/pets/search");
  search.query_parameters = {query("page", "page", TypeRef::optional(kInt), false)};
  search.header_parameters = {header("X-Trace", "x_trace", false)};
  search.declared_header_names = {"X-Trace"};
  search.body = ir::InlineBody{{property("query", "query", kStr, false)}};
  search.response_type = TypeRef::named("PetPage");
  // Without a path to a next cursor, paging goes by the page parameter, and the items of each
  // response are read from data. The endpoint also has a body and a header, which the request for
  // a further page has to carry again.
  search.pagination = ir::EndpointPagination{"data", std::nullopt, "page", TypeRef::named("Pet")};
  all.push_back(search);

  ir::Endpoint cursor = endpoint("list_pets_cursor", "GET", "/pets/cursor");
  cursor.query_parameters = {query("cursor", "cursor", TypeRef::optional(kStr), false)};
  cursor.response_type = TypeRef::named("PetPage");
  // The empty list means that next_cursor sits at the top level of the response; order_history
  // below has the nested form. The value found there goes into the cursor parameter of the next
  // request.
  cursor.pagination = ir::EndpointPagination{"data", ir::NextCursorPath{{}, "next_cursor"}, "cursor",
                                             TypeRef::named("Pet")};
  all.push_back(cursor);

  ir::Endpoint events = endpoint("stream_events", "POST", "/events");
  events.response_kind.streaming = true;
  // No event names are mapped here, so the items have the one type Event, and the text [DONE]
  // marks the end of the stream.
  events.stream = ir::SseStream{{}, "[DONE]"};
  events.stream_item_type = TypeRef::named("Event");
  events.body = ir::InlineBody{{property("topic", "topic", kStr, false)}};
  events.errors = {kNotFound};
  all.push_back(events);

  ir::Endpoint typed = endpoint("stream_typed_events", "GET", "/typed-events");
  typed.response_kind.streaming = true;
  // Maps event names to types and has no end marker. The second name would end the Python process
  // with status 7 if it were evaluated inside an f-string, and its closing quote tests the
  // escaping of a plain literal.
  typed.stream = ir::SseStream{{{"message", "EventMessage"}, {"x{__import__('os')._exit(7)}\"", "EventDone"}},
                               std::nullopt};
  typed.stream_item_type = TypeRef::named("Event");
  all.push_back(typed);

  ir::Endpoint lines = endpoint("stream_pets", "GET", "/pets/lines");
  lines.response_kind.streaming = true;
  // The same streaming flag as the two endpoints before, but the items come as JSON without event
  // framing.
  lines.stream = ir::JsonStream{};
  lines.stream_item_type = TypeRef::named("Pet");
  all.push_back(lines);

  ir::Endpoint download = endpoint("download", "GET", "/download");
  // The response kind alone says that bytes come back; no response type is set, and the
  // description still goes into the docstring.
  download.response_kind.file = true;
  download.response_description = "The bytes.";
  download.errors = {kNotFound};
  all.push_back(download);

  ir::Endpoint text = endpoint("get_text", "GET", "/text");
  text.response_type = kStr;
  text.response_kind.text = true;
  all.push_back(text);

  ir::Endpoint ping = endpoint("ping", "GET", "/");
  ping.openapi_31 = true;  // a root method of a 3.1 document: no docstring line is empty
  ping.description = "Checks the service.\n\nTwice.";
  all.push_back(ping);

  // Only {petId} names a parameter. {x} and the loose braces and quote after it are literal path
  // text, so they have to be escaped rather than read as placeholders.
  ir::Endpoint odd = endpoint("odd_path", "DELETE", "/odd/{petId}/{x}}\"{");
  odd.path_parameters = {path_parameter("petId", "pet_id")};
  all.push_back(odd);
  return all;
}

// A sub-client: an enum header, operation servers, a URL-encoded form, a converted form value, nested cursor paging,
// a multipart form without files, and generated types named like two names the module imports from core.
std::vector<ir::Endpoint> store_endpoints() {
  std::vector<ir::Endpoint> all;

  ir::Endpoint order = endpoint("place_order", "POST", "/store/orders");
  // The group path equals the path that all_files passes to write, so these endpoints belong to
  // the module they are written into.
  order.group_path = "store/orders";
  order.openapi_31 = true;
  ir::HeaderParameter mode = header("X-Mode", "mode", true);
  mode.is_enum = true;
  mode.type_ref = TypeRef::named("OrderMode");
  order.header_parameters = {mode};
  // A request can take its base URL from a server named for the operation, as here, or from the
  // document's server, as convert_order does.
  order.server_url_field = ir::OperationServer{"orders"};
  order.body = ir::FormBody{{property("item", "item", kStr, false), property("count", "count", kInt, true)}, false};
  // RequestOptions and ApiError also exist in core, so the module has to import one of each pair
  // under another name. The signature renderer takes the name of the options class as an argument
  // for this.
  order.response_type = TypeRef::named("RequestOptions");
  order.errors = {{"BadRequestError", TypeRef::named("ApiError"), 400}};
  all.push_back(order);

  ir::Endpoint convert = endpoint("convert_order", "PUT", "/store/orders/{id}");
  convert.group_path = "store/orders";
  convert.path_parameters = {path_parameter("id", "id")};
  // A complex value is converted by its annotation before it is encoded into the path, so the type
  // OrderId has to be imported as well.
  convert.path_parameters[0].complex_value = true;
  convert.path_parameters[0].type_ref = TypeRef::named("OrderId");
  convert.server_url_field = ir::DocumentServer{};
  // A single value sent as a URL-encoded form, in contrast to place_order, where each form field
  // is its own argument.
  convert.body = ir::SingleBody{"application/x-www-form-urlencoded", std::nullopt, TypeRef::named("Order"), false,
                                true, false};
  all.push_back(convert);

  ir::Endpoint history = endpoint("order_history", "GET", "/store/orders/history");
  history.group_path = "store/orders";
  history.openapi_31 = true;
  history.description = "Past orders.";
  history.query_parameters = {query("after", "after", TypeRef::optional(kStr), false)};
  history.response_type = TypeRef::named("OrderPage");
  // The next cursor is found by going through meta and paging to next, so for {"meta": {"paging":
  // {"next": "b"}}} the following request sends after=b. The items are under orders instead of
  // data.
  history.pagination = ir::EndpointPagination{"orders", ir::NextCursorPath{{"meta", "paging"}, "next"}, "after",
                                              TypeRef::named("Order")};
  history.retries_disabled = true;
  all.push_back(history);

  // The only part with a content type is not a file: `core` is imported for it all the same.
  ir::Endpoint note = endpoint("send_note", "POST", "/store/notes");
  // The group path, not the URL, decides the client: the URL says notes, yet the method belongs to
  // the orders client.
  note.group_path = "store/orders";
  ir::BodyProperty text = property("note", "note", kStr, false);
  text.content_type = "text/plain";
  note.body = ir::FormBody{{text}, true};
  all.push_back(note);
  return all;
}

// The pointers refer to the elements of the vector passed in, so it has to outlive them and must
// not be resized meanwhile.
std::vector<const ir::Endpoint*> pointers(const std::vector<ir::Endpoint>& endpoints) {
  std::vector<const ir::Endpoint*> out;
  for (const ir::Endpoint& e : endpoints) out.push_back(&e);
  return out;
}

// Maps a type name to the sub-package it is generated in. A type without an entry, such as
// EventMessage, is imported from the package's own types directory, where the server test below
// puts its stub.
const python::TypeNamespaces kNamespaces{{"Order", "store/orders"}, {"OrderPage", "store/orders"}};

// Temporaries passed as endpoints live until the call ends, which is long enough for the pointer
// list. The function returns a value, so it cannot use ASSERT; a failed write is recorded and an
// empty file returned, and the caller goes on.
base::GeneratedFile write(const std::string& path, const std::vector<ir::Endpoint>& endpoints) {
  const std::vector<const ir::Endpoint*> list = pointers(endpoints);
  auto file = write_raw_client(templating::build_template_environment(), "acme", "AcmeApi", {}, path, list,
                               kNamespaces);
  EXPECT_TRUE(file.ok()) << (file.ok() ? std::string() : base::error_message(file.error()));
  return file.ok() ? file.value() : base::GeneratedFile{};
}

std::vector<base::GeneratedFile> all_files() {
  // The expected path list below depends on this order. The third client has no endpoints, to show
  // that a module is written for it all the same.
  return {write("", root_endpoints()), write("store/orders", store_endpoints()), write("empty", {})};
}

TEST(RawClientModule, MatchesExpectedFiles) {
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : all_files()) {
    paths.push_back(file.path);
    const std::string relative =
        std::string(kExpectedRoot) + "/" + fs::path(file.path).lexically_relative("src").string();
    testing::expect_expected_file(file.contents, relative);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"src/acme/raw_client.py", "src/acme/store/orders/raw_client.py",
                                             "src/acme/empty/raw_client.py"}));
}

TEST(RawClientModule, ClassNames) {
  // The root client puts the prefix in front of the whole client class name and adds no suffix. A
  // sub-client uses only the last path segment in Pascal case plus Client, so user leaves no trace
  // in the nested names.
  const RawClientClassNames root = raw_client_class_names("", "AcmeApi");
  EXPECT_EQ(root.sync_name, "RawAcmeApi");
  EXPECT_EQ(root.async_name, "AsyncRawAcmeApi");
  const RawClientClassNames nested = raw_client_class_names("user/profile_settings", "AcmeApi");
  EXPECT_EQ(nested.sync_name, "RawProfileSettingsClient");
  EXPECT_EQ(nested.async_name, "AsyncRawProfileSettingsClient");
}

// Every module compiles; the injection fixtures (an SSE event name, path text, header values, descriptions)
// run nothing when the module is imported.
TEST(RawClientModule, Compiles) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const testing::TempDir dir;
  // Parsing and compiling execute nothing and resolve no imports, so the store module can be
  // checked although no package here defines its types.
  std::vector<std::string> argv{testing::venv_python().string(), "-c",
                                "import ast, sys\n"
                                "for name in sys.argv[1:]:\n"
                                "    ast.parse(open(name).read(), name)\n"
                                "    compile(open(name).read(), name, 'exec')\n"};
  // The generated paths differ from client to client, so one directory holds all modules, and one
  // process checks them.
  for (const base::GeneratedFile& file : all_files()) argv.push_back(dir.write(file.path, file.contents).string());
  const testing::BinaryRun run = testing::run_program(argv);
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
}

// The root module replaces the runtime fixture SDK's raw client and is driven, sync and async, against a local
// HTTP server by tests/emit/clients/raw_client_checks.py.
TEST(RawClientModule, RunsAgainstALocalServer) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const testing::TempDir dir;
  const std::string root = TOLVANE_SOURCE_DIR;
  // With -c the first extra argument is sys.argv[1]: the directory to import sdk_tree from,
  // followed by the directory to build the SDK in.
  const testing::BinaryRun build = testing::run_program(
      {testing::venv_python().string(), "-c",
       "import pathlib, sys\nsys.path.insert(0, sys.argv[1])\nimport sdk_tree\n"
       "sdk_tree.build_sdk(pathlib.Path(sys.argv[2]))\n",
       root + "/tests/runtime", dir.path().string()});
  // The steps below write into the built tree, so the test stops here if the build failed.
  ASSERT_EQ(build.exit_status, 0) << build.err;
  // Has to follow the build, since it replaces the raw client that the build put there. The tree
  // has no src level, hence the path written out instead of the generated one.
  dir.write("acme/raw_client.py", write("", root_endpoints()).contents);
  // The generated module imports each event type from a module of its own, while the fixture SDK
  // defines both in event.py; these two files pass them on.
  dir.write("acme/types/event_message.py", "from .event import EventMessage\n");
  dir.write("acme/types/event_done.py", "from .event import EventDone\n");
  // The checks script gets the SDK tree first and the runtime test directory second.
  const testing::BinaryRun run = testing::run_program(
      {testing::venv_python().string(), root + "/tests/emit/clients/raw_client_checks.py", dir.path().string(),
       root + "/tests/runtime"});
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
}

}  // namespace
}  // namespace tolvane::emit::clients
