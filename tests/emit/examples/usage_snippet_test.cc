// Usage snippets of small hand-built endpoints in the three forms, and the client arguments and eligibility
// rules behind them. Every snippet must also parse as Python.
#include "emit/examples/usage_snippet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emit/examples/client_example_args.h"
#include "emit/examples/example_eligibility.h"
#include "emit/examples/example_fixture.h"
#include "ir/api/endpoint.h"
#include "platform/process.h"

namespace tolvane::emit::examples {
namespace {

using namespace fixture;  // NOLINT: the fixture's small type builders
using ir::PrimitiveKind;
using ir::TypeRef;

// Renders small endpoints built in memory through usage_snippet and compares the Python text with
// literals. The snippet helper turns a form into options and renders with a context of its own.
// Tests about arguments go through expect_calls, which cuts off the client construction, while
// others compare the whole text or just the imports. The endpoint builders serve both the tables
// and the last test, which has a Python interpreter parse the results. Query parameters have to be
// complete before note_query_facts records them, so a later change needs another call to it.
enum class Form { Docstring, Readme, Reference };

// Gives the snippet with a closing newline, or nullopt when usage_snippet yields none, so a caller
// can tell a refused endpoint from a wrong text.
std::optional<std::string> snippet(const ir::LoweredApi& api, const ir::Endpoint& endpoint, Form form,
                                   bool is_async = false, const json::Value* example = nullptr) {
  // A new context for each call keeps whatever one rendering collects out of the next, although
  // tests share one api between many calls.
  ExampleContext ctx(api);
  SnippetOptions options;
  options.is_async = is_async;
  options.group_path = endpoint.group_path;
  options.package = "acme";
  options.client_class = "Acme";
  // The two flags encode three forms: a docstring has neither, the README has markdown alone, and
  // the reference has both.
  options.markdown = form != Form::Docstring;
  options.reference = form == Form::Reference;
  options.endpoint_example = example;
  // The option points into the caller's api, which outlives the call. Since the README never gets
  // the pointer, its client construction shows no environment argument even when the api has
  // environments.
  if (form == Form::Reference && api.environments) options.environments = &*api.environments;
  const std::optional<std::string> block = usage_snippet(endpoint, ctx, options);
  if (!block) return std::nullopt;
  return *block + "\n";
}

// An empty group puts the method on the root client, as in client.ping(), while "pets" gives
// client.pets.list(). No parameters, body or example facts are set; callers add them afterwards.
ir::Endpoint endpoint(std::string method, std::string_view http = "GET", std::string group = "") {
  ir::Endpoint out;
  out.method_name = std::move(method);
  out.request_method = http;
  out.group_path = std::move(group);
  return out;
}

[[maybe_unused]] ir::QueryParameter query(std::string name, TypeRef type, bool required) {
  ir::QueryParameter out;
  // Assignment runs from right to left: name takes over the moved string and python_name copies it
  // from there. Both names start out equal, and a test that needs them to differ overwrites one.
  out.python_name = out.name = std::move(name);
  out.type_ref = std::move(type);
  out.required = required;
  return out;
}

[[maybe_unused]] ir::BodyProperty property(std::string name, TypeRef type, bool required) {
  ir::BodyProperty out;
  out.python_name = out.wire_name = std::move(name);
  out.type_ref = std::move(type);
  out.is_required = required;
  // The two flags start as opposites. BodyArguments later sets is_optional on a required property
  // to get the mixed case.
  out.is_optional = !required;
  return out;
}

// Fills the example facts the way endpoint lowering would for these hand-built parameters.
[[maybe_unused]] void note_query_facts(ir::Endpoint& e) {
  // Clearing first lets the function run again on the same endpoint without doubling the entries,
  // which the greetings endpoint of the last test relies on.
  e.example_facts.query_parameters.clear();
  for (const ir::QueryParameter& q : e.query_parameters) {
    // Whether an example exists is recorded as a plain flag at this moment. An example assigned
    // later leaves the flag at false until the facts are noted again.
    e.example_facts.query_parameters.push_back({q.name, false, false, q.example.has_value()});
  }
}

ir::Endpoint paginated_list() {
  ir::Endpoint e = endpoint("list", "GET", "pets");
  ir::QueryParameter limit = query("limit", prim(PrimitiveKind::Int), true);
  // The literal is parsed as a number, so the expected argument is limit=10 without quotes.
  limit.example = literal_of("10");
  e.query_parameters = {limit};
  // The facts are taken from e.query_parameters, so this has to follow the assignment above;
  // before it, the list would be empty.
  note_query_facts(e);
  e.pagination = ir::EndpointPagination{"items", std::nullopt, "offset", str()};
  return e;
}

ir::Endpoint streamed_chat(std::string method) {
  ir::Endpoint e = endpoint(std::move(method), "POST", "chat");
  e.body = ir::InlineBody{{property("prompt", str(), true), property("stream", prim(PrimitiveKind::Bool), true)}};
  // Names the second body property as the stream switch. Although it is required, the expected
  // calls pass prompt alone, in the sync and the async form.
  e.stream_condition_property = "stream";
  e.response_kind.streaming = true;
  return e;
}

ir::Endpoint tagged_search() {
  ir::Endpoint e = endpoint("search", "GET", "pets");
  // With no example on the parameter, its name fills the list, so the docstring shows
  // tags=["tags"].
  e.query_parameters = {query("tags", TypeRef::list(str()), true)};
  note_query_facts(e);
  return e;
}

ir::Endpoint adopt_with_owner() {
  ir::Endpoint e = endpoint("adopt", "POST", "pets");
  ir::PathParameter id;
  // The wire name and the Python name differ on purpose: the expected line pet_id="petId" shows
  // which one becomes the keyword and which one the value.
  id.name = "petId";
  id.python_name = "pet_id";
  id.type_ref = prim(PrimitiveKind::Any);
  e.path_parameters = {id};
  // Owner contains a Pet in the fixture, so one property brings two nested constructor calls and
  // two extra names in the root import.
  ir::BodyProperty owner = property("owner", named("Owner"), true);
  ir::BodyProperty note = property("note", str(), true);
  // The text holds a no-break space, a variation selector and a combining accent. The expected
  // snippet has them unchanged, not as escapes, and the last test checks for them again in Python.
  note.example = literal_of("\"a\u00a0b\ufe0f e\u0301\"");
  e.body = ir::InlineBody{{owner, note}};
  return e;
}

ir::Endpoint events_since() {
  ir::Endpoint e = endpoint("events");
  ir::QueryParameter since = query("since", prim(PrimitiveKind::DateTime), true);
  // Both forms show this moment in UTC without the fraction: 10:30:00.123 at +02:00 becomes
  // 08:30:00+00:00. The docstring puts a space between date and time, the README a T.
  since.example = literal_of("\"2024-01-15T10:30:00.123+02:00\"");
  e.query_parameters = {since};
  note_query_facts(e);
  return e;
}

// A dict body property with a nested declared example too wide for one line.
ir::Endpoint labelled() {
  ir::Endpoint e = endpoint("label", "PUT", "pets");
  ir::BodyProperty labels = property("labels", TypeRef::dict(str(), prim(PrimitiveKind::Any)), true);
  // On one line, with indent and comma, the labels argument would take 94 characters, so it is
  // spread. The owner entry then takes 72 with its indent of eight, which fits in 80, and the
  // inner dict stays whole.
  labels.example = literal_of(R"({"owner":{"name":"Rex the very good dog","city":"Amsterdam"},"size":"large"})");
  ir::BodyProperty weight = property("weight", prim(PrimitiveKind::Float), true);
  // A whole float separates the forms: the docstring keeps 2.0 and the README prints 2.
  weight.example = literal_of("2.0");
  e.body = ir::InlineBody{{labels, weight}};
  return e;
}

// Always a POST on the root client, so the expected calls read client.upload( and the like, with
// no group between.
ir::Endpoint with_body(std::string method, ir::EndpointBody body) {
  ir::Endpoint e = endpoint(std::move(method), "POST");
  e.body = std::move(body);
  return e;
}

// The method name is the letter m repeated, which sets the width of the call exactly: client.chat.
// is 12 characters and the brackets are 2, so a length of 58 gives 72.
ir::Endpoint streamed_without_body(std::size_t method_length) {
  ir::Endpoint e = endpoint(std::string(method_length, 'm'), "GET", "chat");
  e.response_kind.streaming = true;
  return e;
}

// The lines after the client construction (and the blank line that follows it in markdown).
std::string call_part(const std::optional<std::string>& text) {
  // A missing snippet becomes a plain word, so a table can expect a refusal in the same string
  // field as a text. The raw byte body case uses this.
  if (!text) return "NONE";
  // The first bracket alone on a line closes the client construction, because example_api gives
  // the client a base_url argument. It has to be the first match: the call can end the same way,
  // as can a response wrapped in parentheses.
  const std::size_t close = text->find("\n)\n");
  if (close == std::string::npos) return *text;
  // Three characters are skipped: the newline, the bracket and the newline after it.
  std::string rest = text->substr(close + 3);
  // Markdown has one blank line before the call and a docstring has none. Dropping it lets both be
  // written alike in the tables.
  if (rest.starts_with("\n")) rest.erase(0, 1);
  return rest;
}

struct CallCase {
  const char* name;
  ir::Endpoint endpoint;
  Form form;
  std::string expected;  // the lines after the client construction
  // The pointer is not owned. The value it points to has to live until expect_calls returns, so
  // BodyArguments keeps it in a local variable.
  const json::Value* example = nullptr;
};

// Each case is rendered in the sync form against one shared example API. The case name is attached
// to a failure, since the line reported is the same for all cases.
void expect_calls(const std::vector<CallCase>& cases) {
  const ir::LoweredApi api = example_api();
  for (const CallCase& c : cases) {
    EXPECT_EQ(call_part(snippet(api, c.endpoint, c.form, false, c.example)), c.expected) << c.name;
  }
}

TEST(UsageSnippet, BodyArguments) {
  ir::SingleBody bytes;
  bytes.type_ref = prim(PrimitiveKind::Bytes);
  bytes.described = true;
  bytes.required = true;
  // Nothing but the type is set, so the body is not marked as required and the expected call has
  // empty brackets.
  ir::SingleBody any;
  any.type_ref = prim(PrimitiveKind::Any);
  ir::BodyProperty nick = property("nick", str(), true);
  // Now the property is both required and optional. The docstring leaves it out, while the
  // reference shows it as None because the endpoint example holds a null for it.
  nick.is_optional = true;
  ir::BodyProperty digit = property("2fa", str(), true);
  // A Python keyword argument cannot begin with a digit, so the method uses _2fa while the wire
  // name stays 2fa.
  digit.python_name = "_2fa";
  // The docstring case shows this example. The reference case passes an endpoint example without
  // that key, and there the expected value is the wire name "2fa" instead of "123456".
  digit.example = literal_of("\"123456\"");
  const ir::Endpoint people =
      with_body("people", ir::InlineBody{{property("a", str(), false), nick, digit, property("b", str(), true)}});
  ir::BodyProperty name = property("name", str(), true);
  ir::BodyProperty files = property("files", TypeRef::list(prim(PrimitiveKind::Bytes)), true);
  files.is_file = true;
  // Copying files keeps the list type and the file flag, so the two properties differ just in
  // their names and in being required. The docstring leaves avatar out, and the README shows it
  // before name.
  ir::BodyProperty avatar = files;
  avatar.is_required = false;
  avatar.is_optional = true;
  avatar.python_name = avatar.wire_name = "avatar";
  const ir::Endpoint form = with_body("form", ir::FormBody{{name, files, avatar}, true});
  json::Object null_nick;
  // A key with a null value differs from an absent key: nick is present and appears as None,
  // whereas the optional property a is absent and gets no argument.
  null_nick.insert_or_assign("nick", json::Value::null());
  const json::Value example = json::Value::object(null_nick);
  expect_calls({
      {"bytes body", with_body("upload", bytes), Form::Docstring, "client.upload(\n    request=b\"string\",\n)\n"},
      {"optional Any body without example: no argument", with_body("maybe", any), Form::Readme, "client.maybe()\n"},
      {"only required properties without examples; the method's own name for a digit-led one", people,
       Form::Docstring, "client.people(\n    _2fa=\"123456\",\n    b=\"b\",\n)\n"},
      {"reference: a null in the endpoint example shows None; a digit-led property keeps the method's name", people,
       Form::Reference,
       "client.people(\n    nick=None,\n    _2fa=\"2fa\",\n    b=\"b\",\n)\n", &example},
      {"docstring form: required files only, in body order", form, Form::Docstring,
       "client.form(\n    name=\"name\",\n    files=[\"example_files\"],\n)\n"},
      {"README form: every file first, a file list kept on one line", form, Form::Readme,
       "client.form(\n    files=[\"example_files\"],\n    avatar=[\"example_avatar\"],\n    name=\"name\",\n)\n"},
  });
}

// The property order of the example facts: docstrings sort by the second order number, README and reference by
// the third (inheritance order) or by the body's own order (declaration order).
TEST(UsageSnippet, BodyPropertyOrder) {
  std::vector<ir::BodyProperty> properties;
  // The numbers belong to a, b and c in turn. Sorting by 2, 0, 1 gives b, c, a, and sorting by 1,
  // 2, 0 gives c, a, b. Neither matches the body order, so a mix-up of the orders shows in the
  // result.
  const std::uint64_t second[] = {2, 0, 1};
  const std::uint64_t third[] = {1, 2, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    properties.push_back(property(std::string(1, static_cast<char>('a' + i)), str(), true));
    properties.back().order_b = second[i];
    properties.back().order_c = third[i];
  }
  ir::Endpoint inheritance = with_body("order", ir::InlineBody{properties});
  // The facts list the same properties by wire name, in body order; the sort numbers sit on the
  // body properties themselves.
  for (const ir::BodyProperty& p : properties) inheritance.example_facts.properties.push_back({p.wire_name});
  inheritance.example_facts.property_order = ir::ExamplePropertyOrder::Inheritance;
  // The copy differs in property_order alone. The docstring therefore still expects b, c, a, while
  // the README changes from c, a, b to a, b, c.
  ir::Endpoint declaration = inheritance;
  declaration.example_facts.property_order = ir::ExamplePropertyOrder::Declaration;
  // Builds the expected call for three names in the given order. The properties have no examples,
  // so each value repeats its name.
  const auto call = [](const char* first, const char* second_name, const char* third_name) {
    return std::string("client.order(\n") + "    " + first + "=\"" + first + "\",\n    " + second_name + "=\"" +
           second_name + "\",\n    " + third_name + "=\"" + third_name + "\",\n)\n";
  };
  expect_calls({
      {"inheritance order, docstring", inheritance, Form::Docstring, call("b", "c", "a")},
      {"inheritance order, README", inheritance, Form::Readme, call("c", "a", "b")},
      {"declaration order, docstring", declaration, Form::Docstring, call("b", "c", "a")},
      {"declaration order, README", declaration, Form::Readme, call("a", "b", "c")},
  });
}

TEST(UsageSnippet, ParameterArguments) {
  ir::Endpoint headers = endpoint("headers");
  ir::HeaderParameter ids;
  ids.name = "X-Ids";
  ids.python_name = "ids";
  // The list has no example, so its item is the wire name X-Ids. All three forms are expected to
  // show that item twice, unlike the query list in tagged_search, which has one.
  ids.type_ref = TypeRef::list(str());
  ids.required = true;
  headers.header_parameters = {ids};
  headers.query_parameters = {query("q", str(), true)};
  // Both optional parameters carry the same date text. The one typed as a string is left out of
  // all three forms, and the one typed as a date is shown, so the type decides here and not the
  // presence of an example.
  ir::QueryParameter day = query("day", str(), false);
  day.example = literal_of("\"2024-01-01\"");
  ir::QueryParameter date = query("date", prim(PrimitiveKind::Date), false);
  date.example = literal_of("\"2024-01-01\"");
  headers.query_parameters.push_back(day);
  headers.query_parameters.push_back(date);
  // Called once all three query parameters are in place; day and date would otherwise be missing
  // from the facts.
  note_query_facts(headers);
  // Both calls are too wide after "response = ": 11 + 72 is 83 and 11 + 77 is 88, against a width
  // of 80. Wrapped with an indent of four, the first takes 76 and fits. The second would still
  // take 81, so the brackets gain nothing and it stays on one line.
  const std::string long_name(58, 'm');
  const std::string longer_name(63, 'm');
  expect_calls({
      {"docstring: headers first, a one-item header list doubled, a date-like text for a str left out", headers,
       Form::Docstring,
       "client.headers(\n"
       "    ids=[\"X-Ids\", \"X-Ids\"],\n"
       "    q=\"q\",\n"
       "    date=datetime.date.fromisoformat(\n"
       "        \"2024-01-01\",\n"
       "    ),\n"
       ")\n"},
      {"README: required query, required headers, optional query", headers, Form::Readme,
       "client.headers(\n"
       "    q=\"q\",\n"
       "    ids=[\n"
       "        \"X-Ids\",\n"
       "        \"X-Ids\"\n"
       "    ],\n"
       "    date=datetime.date.fromisoformat(\"2024-01-01\"),\n"
       ")\n"},
      {"reference: all query parameters before the headers", headers, Form::Reference,
       "client.headers(\n"
       "    q=\"q\",\n"
       "    date=datetime.date.fromisoformat(\"2024-01-01\"),\n"
       "    ids=[\n"
       "        \"X-Ids\",\n"
       "        \"X-Ids\"\n"
       "    ],\n"
       ")\n"},
      {"streamed call of 72 characters: wrapped in parentheses", streamed_without_body(58), Form::Docstring,
       "response = (\n    client.chat." + long_name + "()\n)\nfor chunk in response:\n    print(chunk)\n"},
      {"streamed call of 77 characters: on the response line", streamed_without_body(63), Form::Docstring,
       "response = client.chat." + longer_name + "()\nfor chunk in response:\n    print(chunk)\n"},
      {"a raw byte body: no snippet", with_body("raw", ir::RawBytesBody{"application/octet-stream"}),
       Form::Readme, "NONE"},
  });
}

// Ends right after the closing bracket, with no blank line, because the docstring call follows
// directly. README cases add the extra newline themselves.
const char* const kClient =
    "client = Acme(\n"
    "    base_url=\"https://api.example.com/path/to/api\",\n"
    ")\n";

// Both async forms share this head, since the call sits inside main and needs no separate blank
// line in markdown. Expected text after it is indented by four more spaces.
const char* const kAsyncHead =
    "import asyncio\n"
    "\n"
    "from acme import AsyncAcme\n"
    "\n"
    "client = AsyncAcme(\n"
    "    base_url=\"https://api.example.com/path/to/api\",\n"
    ")\n"
    "\n"
    "\n"
    "async def main() -> None:\n";

// Here expected is the complete snippet with imports and client, in contrast to CallCase, which
// starts after the client.
struct SnippetCase {
  const char* name;
  ir::Endpoint endpoint;
  Form form;
  bool is_async;
  std::string expected;
};

TEST(UsageSnippet, Forms) {
  const ir::LoweredApi api = example_api();
  // A std::string rather than a literal, so that the char pointer kClient can be appended with a
  // plus. Cases that begin with one of the pointers wrap it in std::string for the same reason.
  const std::string root = "from acme import Acme\n\n";
  // The async cases fix where await belongs: a paginated call is awaited and its result then
  // iterated with async for, while a streamed call is iterated without an await.
  const std::vector<SnippetCase> cases = {
      {"root method, docstring", endpoint("ping"), Form::Docstring, false, root + kClient + "client.ping()\n"},
      {"root method, README: a blank line before the call", endpoint("ping"), Form::Readme, false,
       root + kClient + "\nclient.ping()\n"},
      {"root method, async docstring", endpoint("ping"), Form::Docstring, true,
       std::string(kAsyncHead) + "    await client.ping()\n\n\nasyncio.run(main())\n"},
      {"paginated sub-client method, docstring", paginated_list(), Form::Docstring, false,
       root + kClient +
           "response = client.pets.list(\n"
           "    limit=10,\n"
           ")\n"
           "for item in response:\n"
           "    print(item)\n"
           "# alternatively, you can paginate page-by-page\n"
           "for page in response.iter_pages():\n"
           "    print(page)\n"},
      {"paginated, async docstring: a blank line before the comment", paginated_list(), Form::Docstring, true,
       std::string(kAsyncHead) +
           "    response = await client.pets.list(\n"
           "        limit=10,\n"
           "    )\n"
           "    async for item in response:\n"
           "        print(item)\n"
           "\n"
           "    # alternatively, you can paginate page-by-page\n"
           "    async for page in response.iter_pages():\n"
           "        print(page)\n"
           "\n"
           "\n"
           "asyncio.run(main())\n"},
      {"paginated, README: the call alone", paginated_list(), Form::Readme, false,
       root + kClient + "\nclient.pets.list(\n    limit=10,\n)\n"},
      {"streamed, the condition property left out", streamed_chat("create"), Form::Docstring, false,
       root + kClient +
           "response = client.chat.create(\n"
           "    prompt=\"prompt\",\n"
           ")\n"
           "for chunk in response:\n"
           "    print(chunk)\n"},
      {"streamed, async docstring", streamed_chat("create"), Form::Docstring, true,
       std::string(kAsyncHead) +
           "    response = client.chat.create(\n"
           "        prompt=\"prompt\",\n"
           "    )\n"
           "    async for chunk in response:\n"
           "        print(chunk)\n"
           "\n"
           "\n"
           "asyncio.run(main())\n"},
      {"streamed, README: the result iterated", streamed_chat("create"), Form::Readme, false,
       root + kClient +
           "\nresponse = client.chat.create(\n"
           "    prompt=\"prompt\",\n"
           ")\n"
           "for chunk in response:\n"
           "    print(chunk)\n"},
      {"streamed, async README: iterated, not awaited", streamed_chat("create"), Form::Readme, true,
       std::string(kAsyncHead) +
           "    response = client.chat.create(\n"
           "        prompt=\"prompt\",\n"
           "    )\n"
           "    async for chunk in response:\n"
           "        print(chunk)\n"
           "\n"
           "\n"
           "asyncio.run(main())\n"},
      {"list query parameter, docstring: one line", tagged_search(), Form::Docstring, false,
       root + kClient + "client.pets.search(\n    tags=[\"tags\"],\n)\n"},
      {"list query parameter, README: one item per line", tagged_search(), Form::Readme, false,
       root + kClient + "\nclient.pets.search(\n    tags=[\n        \"tags\"\n    ],\n)\n"},
      {"list query parameter, async README", tagged_search(), Form::Readme, true,
       std::string(kAsyncHead) +
           "    await client.pets.search(\n"
           "        tags=[\n"
           "            \"tags\"\n"
           "        ],\n"
           "    )\n"
           "\n"
           "\n"
           "asyncio.run(main())\n"},
      {"nested models, Any path parameter by its wire name", adopt_with_owner(), Form::Docstring, false,
       "from acme import Acme, Owner, Pet\n\n" + std::string(kClient) +
           "client.pets.adopt(\n"
           "    pet_id=\"petId\",\n"
           "    owner=Owner(\n"
           "        pet=Pet(\n"
           "            name=\"name\",\n"
           "        ),\n"
           "    ),\n"
           "    note=\"a\u00a0b\ufe0f e\u0301\",\n"
           ")\n"},
      {"date-time with an offset, docstring", events_since(), Form::Docstring, false,
       "import datetime\n\n" + root + kClient +
           "client.events(\n"
           "    since=datetime.datetime.fromisoformat(\n"
           "        \"2024-01-15 08:30:00+00:00\",\n"
           "    ),\n"
           ")\n"},
      {"date-time with an offset, README: joined, root import first", events_since(), Form::Readme, false,
       "from acme import Acme\nimport datetime\n\n" + std::string(kClient) +
           "\n"
           "client.events(\n"
           "    since=datetime.datetime.fromisoformat(\"2024-01-15T08:30:00+00:00\"),\n"
           ")\n"},
      {"nested dict at width 80, docstring: a comma after every entry", labelled(), Form::Docstring, false,
       root + kClient +
           "client.pets.label(\n"
           "    labels={\n"
           "        \"owner\": {\"name\": \"Rex the very good dog\", \"city\": \"Amsterdam\"},\n"
           "        \"size\": \"large\",\n"
           "    },\n"
           "    weight=2.0,\n"
           ")\n"},
      {"nested dict at width 80, README: none after the last, a whole float without .0", labelled(), Form::Readme,
       false,
       root + kClient +
           "\n"
           "client.pets.label(\n"
           "    labels={\n"
           "        \"owner\": {\"name\": \"Rex the very good dog\", \"city\": \"Amsterdam\"},\n"
           "        \"size\": \"large\"\n"
           "    },\n"
           "    weight=2,\n"
           ")\n"},
  };
  for (const SnippetCase& c : cases) {
    EXPECT_EQ(snippet(api, c.endpoint, c.form, c.is_async), c.expected) << c.name;
  }
}

TEST(UsageSnippet, ClientConstruction) {
  ir::LoweredApi api = example_api();
  ir::BearerAuth auth;
  auth.token.parameter = "token";
  api.auth = auth;
  ir::ClientHeader tenant;
  tenant.header = "X-Tenant";
  tenant.parameter = "tenant";
  // Starts as a copy of tenant and becomes an optional date header. The docstring shows it as a
  // date and so imports datetime; the README and the reference leave it out, and the import goes
  // with it.
  ir::ClientHeader since = tenant;
  since.header = "X-Since";
  since.parameter = "since";
  since.presence = ir::HeaderPresence::Optional;
  since.scalar = ir::HeaderScalar::DateStr;
  ir::ClientHeader fixed = tenant;
  fixed.parameter = "fixed";
  // A header with a default gets no argument in any of the three forms, so the name fixed appears
  // in none of the expected texts.
  fixed.presence = ir::HeaderPresence::Defaulted;
  api.client_headers = {tenant, since, fixed};
  api.client_variables = {{"region", "region", std::nullopt}};
  ir::Environments environments;
  environments.class_name = "AcmeEnvironment";
  environments.default_environment = {"PRODUCTION", "https://api.acme.test"};
  // With environments set, the base_url argument that example_api otherwise yields is gone from
  // all three forms.
  api.environments = environments;
  // The docstring order is variable, headers, token, with placeholders in the YOUR_ style.
  EXPECT_EQ(snippet(api, endpoint("ping"), Form::Docstring),
            "import datetime\n"
            "\n"
            "from acme import Acme\n"
            "\n"
            "client = Acme(\n"
            "    region=\"YOUR_REGION\",\n"
            "    tenant=\"YOUR_TENANT\",\n"
            "    since=datetime.date.fromisoformat(\"2023-01-15\"),\n"
            "    token=\"YOUR_TOKEN\",\n"
            ")\n"
            "client.ping()\n");
  // The documents put the token before the header and write placeholders in angle brackets; the
  // header's one is its wire name, X-Tenant, not the parameter name.
  EXPECT_EQ(snippet(api, endpoint("ping"), Form::Readme),
            "from acme import Acme\n"
            "\n"
            "client = Acme(\n"
            "    region=\"YOUR_REGION\",\n"
            "    token=\"<token>\",\n"
            "    tenant=\"<X-Tenant>\",\n"
            ")\n"
            "\n"
            "client.ping()\n");
  // The same arguments as in the README, followed by the environment, which also needs an import
  // line of its own.
  EXPECT_EQ(snippet(api, endpoint("ping"), Form::Reference),
            "from acme import Acme\n"
            "from acme.environment import AcmeEnvironment\n"
            "\n"
            "client = Acme(\n"
            "    region=\"YOUR_REGION\",\n"
            "    token=\"<token>\",\n"
            "    tenant=\"<X-Tenant>\",\n"
            "    environment=AcmeEnvironment.PRODUCTION,\n"
            ")\n"
            "\n"
            "client.ping()\n");
  // Without any other argument the environment opens the call.
  ir::LoweredApi bare = example_api();
  bare.environments = environments;
  EXPECT_EQ(snippet(bare, endpoint("ping"), Form::Reference),
            "from acme import Acme\n"
            "from acme.environment import AcmeEnvironment\n"
            "\n"
            "client = Acme(\n"
            "    environment=AcmeEnvironment.PRODUCTION,\n"
            ")\n"
            "\n"
            "client.ping()\n");
  // The environment is not passed for a docstring, so no argument is left and the client is built
  // with empty brackets on one line.
  EXPECT_EQ(snippet(bare, endpoint("ping"), Form::Docstring),
            "from acme import Acme\n\nclient = Acme()\nclient.ping()\n");
}

// A path parameter of a model type: a constructor call in the documents; in a docstring its wire name, and the
// trial call leaves no import behind.
TEST(UsageSnippet, ModelPathParameter) {
  const ir::LoweredApi api = example_api();
  ir::Endpoint get = endpoint("get");
  ir::PathParameter pet;
  pet.name = pet.python_name = "pet";
  pet.type_ref = named("Pet");
  get.path_parameters = {pet};
  // The import names Acme alone: Pet must not appear there, as the final text does not use it.
  EXPECT_EQ(snippet(api, get, Form::Docstring), "from acme import Acme\n\n" + std::string(kClient) +
                                                    "client.get(\n    pet=\"pet\",\n)\n");
  // Here the constructor is part of the text, so Pet is imported too. Its required name is
  // "string", while the nested Pet in the adopt docstring has "name".
  EXPECT_EQ(snippet(api, get, Form::Readme), "from acme import Acme, Pet\n\n" + std::string(kClient) +
                                                 "\nclient.get(\n    pet=Pet(\n        name=\"string\",\n    ),\n)\n");
}

// The root import of a docstring goes over lines from 81 characters; a namespaced type has its own line.
TEST(UsageSnippet, ImportLines) {
  ir::LoweredApi api = example_api();
  // The first letters matter as well as the lengths: Aa sorts before Acme and B after it, so the
  // two names also check the order within the import line.
  const std::string kFits = "A" + std::string(56, 'a');   // "from acme import {}, Acme" is 80 characters
  const std::string kWraps = "B" + std::string(57, 'b');  // "from acme import Acme, {}" is 81
  for (const std::string& name : {kFits, kWraps}) {
    // The types have to be in the api before any snippet is rendered, because the endpoints below
    // refer to them by name.
    api.type_definitions.push_back(model(name, {field("id", str(), true)}));
  }
  ir::Endpoint fits = endpoint("make", "POST");
  fits.body = ir::InlineBody{{property("a", named(kFits), true)}};
  ir::Endpoint wraps = fits;
  wraps.body = ir::InlineBody{{property("b", named(kWraps), true)}};
  ir::Endpoint shape = fits;
  shape.body = ir::InlineBody{{property("shape", named("Shape"), true)}};
  // Returns the imports with the blank line after them. The optional is dereferenced directly, so
  // the endpoint passed in must be one that gets a snippet.
  const auto head = [&](const ir::Endpoint& e, Form form) {
    const std::string text = *snippet(api, e, form);
    return text.substr(0, text.find("client = "));
  };
  EXPECT_EQ(head(fits, Form::Docstring), "from acme import " + kFits + ", Acme\n\n");
  EXPECT_EQ(head(wraps, Form::Docstring),
            "from acme import (\n    Acme,\n    " + kWraps + ",\n)\n\n");
  // The same 81 characters stay on one line in the README; wrapping the root import belongs to the
  // docstring form.
  EXPECT_EQ(head(wraps, Form::Readme), "from acme import Acme, " + kWraps + "\n\n");
  EXPECT_EQ(head(shape, Form::Docstring), "from acme import Acme\nfrom acme.shapes import ShapeCount\n\n");
  EXPECT_EQ(head(shape, Form::Readme), "from acme import Acme\nfrom acme.shapes import ShapeCount\n\n");
  // In the README the root import leads; datetime comes before the namespaced types when a date was met first.
  ir::Endpoint dated = fits;
  const ir::BodyProperty since = property("since", prim(PrimitiveKind::DateTime), true);
  const ir::BodyProperty shaped = property("shape", named("Shape"), true);
  dated.body = ir::InlineBody{{since, shaped}};
  EXPECT_EQ(head(dated, Form::Readme),
            "from acme import Acme\nimport datetime\nfrom acme.shapes import ShapeCount\n\n");
  // The same two properties in the other order swap the last two imports, which shows that they
  // follow the order in which the arguments are met.
  dated.body = ir::InlineBody{{shaped, since}};
  EXPECT_EQ(head(dated, Form::Readme),
            "from acme import Acme\nfrom acme.shapes import ShapeCount\nimport datetime\n\n");
}

// Every form of every endpoint above is Python as it stands, so that it runs as written. The note's no-break
// space, variation selector and combining mark must survive.
TEST(UsageSnippet, EverySnippetParsesAsPython) {
  const ir::LoweredApi api = example_api();
  std::string program = "import ast\nsnippets = [\n";
  ir::Endpoint odd_path = adopt_with_owner();  // a wire name Python would refuse bare inside a string
  // Adds a no-break space, a variation selector, a combining accent, a line separator, a quote and
  // a backslash, so the name needs escapes to stand inside a Python string.
  odd_path.path_parameters.front().name = "pet\u00a0id\ufe0f\u0301\u2028\"\\";
  ir::Endpoint greetings = tagged_search();  // a comma inside a list item must not split the item
  greetings.query_parameters.front().example = literal_of(R"(["Hello, world", "it's \"x, y\""])");
  // tagged_search noted its facts when the parameter had no example, so they are taken again now
  // that it has one.
  note_query_facts(greetings);
  const std::vector<ir::Endpoint> endpoints = {endpoint("ping"),   paginated_list(),   streamed_chat("create"),
                                               tagged_search(),    adopt_with_owner(), events_since(),
                                               labelled(),         odd_path,           greetings};
  for (const ir::Endpoint& e : endpoints) {
    // Nine endpoints in three forms, sync and async, make 54 snippets in one program, so the
    // interpreter starts just once.
    for (Form form : {Form::Docstring, Form::Readme, Form::Reference}) {
      for (bool is_async : {false, true}) {
        const std::optional<std::string> text = snippet(api, e, form, is_async);
        // Stops the test at a missing snippet, because the loop below dereferences the optional.
        ASSERT_TRUE(text) << e.method_name;
        // Hex digits spare the program any quoting: quotes, newlines and bytes outside ASCII in a
        // snippet cannot disturb the Python source around it.
        program += "    bytes.fromhex('";
        for (const char c : *text) {
          static constexpr char kDigits[] = "0123456789abcdef";
          // The cast keeps the index between 0 and 15 where char is signed. The no-break space,
          // bytes C2 A0 in UTF-8, becomes c2a0.
          program += kDigits[static_cast<unsigned char>(c) >> 4];
          program += kDigits[static_cast<unsigned char>(c) & 0xF];
        }
        program += "').decode(),\n";
      }
    }
  }
  // Backslashes pass through C++ and then Python, so four here stand for one in the snippet. The
  // odd path name must appear as escapes in three forms, sync and async, which makes the six; any
  // other count is printed in place of ok. The note is compared with the real characters.
  program +=
      "]\n"
      "escaped = 0\n"
      "for s in snippets:\n"
      "    ast.parse(s)\n"
      "    if 'pet\\\\xa0id' in s:\n"
      "        escaped += 1\n"
      "        assert 'pet_id=\"pet\\\\xa0id\\\\ufe0f\\\\u0301\\\\u2028\\\\\"\\\\\\\\\"' in s, s\n"
      "    if 'note=' in s:\n"
      "        assert '\\u00a0b\\ufe0f e\\u0301' in s\n"
      "print('ok' if escaped == 6 else escaped)\n";
  // The dash makes python3 read the program from standard input, so no temporary file is needed.
  // The test requires a python3 that can be started.
  const auto run = platform::run_process({.argv = {"python3", "-"}, .stdin_bytes = program});
  ASSERT_TRUE(run.ok());
  // A snippet that does not parse, or a failed assert, ends the program before it prints ok. The
  // traceback on standard error is then attached to the failure.
  EXPECT_EQ(run.output().stdout_bytes, "ok\n") << run.output().stderr_bytes;
}

}  // namespace
}  // namespace tolvane::emit::examples
