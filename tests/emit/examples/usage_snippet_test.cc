// Usage snippets of small hand-built endpoints in the three forms, and the client arguments and eligibility
// rules behind them. Every snippet must also parse as Python.
#include "emit/examples/usage_snippet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emit/examples/client_example_args.h"
#include "emit/examples/example_eligibility.h"
#include "emit/examples/example_fixture.h"
#include "emit/examples/markdown_rework.h"
#include "platform/process.h"

namespace tolvane::emit::examples {
namespace {

using namespace fixture;  // NOLINT: the fixture's small type builders
using ir::PrimitiveKind;
using ir::TypeRef;

enum class Form { Docstring, Readme, Reference };

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::optional<std::string> snippet(const ir::LoweredApi& api, const ir::Endpoint& endpoint, Form form,
                                   bool is_async = false, const json::Value* example = nullptr) {
  ExampleContext ctx(api);
  SnippetOptions options;
  options.is_async = is_async;
  options.group_path = endpoint.group_path;
  options.package = "acme";
  options.client_class = "Acme";
  options.markdown = form != Form::Docstring;
  options.reference = form == Form::Reference;
  options.endpoint_example = example;
  if (form == Form::Reference && api.environments) options.environments = &*api.environments;
  const std::optional<std::vector<std::string>> lines = usage_snippet(endpoint, ctx, options);
  if (!lines) return std::nullopt;
  return joined(*lines);
}

ir::Endpoint endpoint(std::string method, std::string_view http = "GET", std::string group = "") {
  ir::Endpoint out;
  out.method_name = std::move(method);
  out.request_method = http;
  out.group_path = std::move(group);
  return out;
}

[[maybe_unused]] ir::QueryParameter query(std::string name, TypeRef type, bool required) {
  ir::QueryParameter out;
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
  out.is_optional = !required;
  return out;
}

// Fills the example facts the way endpoint lowering would for these hand-built parameters.
[[maybe_unused]] void note_query_facts(ir::Endpoint& e) {
  e.example_facts.query_parameters.clear();
  for (const ir::QueryParameter& q : e.query_parameters) {
    e.example_facts.query_parameters.push_back({q.name, false, false, q.example.has_value()});
  }
}

ir::Endpoint paginated_list() {
  ir::Endpoint e = endpoint("list", "GET", "pets");
  ir::QueryParameter limit = query("limit", prim(PrimitiveKind::Int), true);
  limit.example = "10";
  e.query_parameters = {limit};
  note_query_facts(e);
  e.pagination = ir::EndpointPagination{"items", std::nullopt, "offset", str()};
  return e;
}

ir::Endpoint streamed_chat(std::string method) {
  ir::Endpoint e = endpoint(std::move(method), "POST", "chat");
  e.body = ir::InlineBody{{property("prompt", str(), true), property("stream", prim(PrimitiveKind::Bool), true)}};
  e.stream_condition_property = "stream";
  e.streaming = true;
  return e;
}

ir::Endpoint tagged_search() {
  ir::Endpoint e = endpoint("search", "GET", "pets");
  e.query_parameters = {query("tags", TypeRef::list(str()), true)};
  note_query_facts(e);
  return e;
}

ir::Endpoint adopt_with_owner() {
  ir::Endpoint e = endpoint("adopt", "POST", "pets");
  ir::PathParameter id;
  id.name = "petId";
  id.python_name = "pet_id";
  id.type_ref = prim(PrimitiveKind::Any);
  e.path_parameters = {id};
  ir::BodyProperty owner = property("owner", named("Owner"), true);
  ir::BodyProperty note = property("note", str(), true);
  note.example = "\"a\u00a0b\ufe0f e\u0301\"";
  e.body = ir::InlineBody{{owner, note}};
  return e;
}

ir::Endpoint events_since() {
  ir::Endpoint e = endpoint("events");
  ir::QueryParameter since = query("since", prim(PrimitiveKind::DateTime), true);
  since.example = "\"2024-01-15T10:30:00.123+02:00\"";
  e.query_parameters = {since};
  note_query_facts(e);
  return e;
}

const char* const kClient =
    "client = Acme(\n"
    "    base_url=\"https://api.example.com/path/to/api\",\n"
    ")\n";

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

struct SnippetCase {
  const char* name;
  ir::Endpoint endpoint;
  Form form;
  bool is_async;
  std::string expected;
};

TEST(UsageSnippet, Forms) {
  const ir::LoweredApi api = example_api();
  const std::string root = "from acme import Acme\n\n";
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
           "    yield item\n"
           "# alternatively, you can paginate page-by-page\n"
           "for page in response.iter_pages():\n"
           "    yield page\n"},
      {"paginated, async docstring: a blank line before the comment", paginated_list(), Form::Docstring, true,
       std::string(kAsyncHead) +
           "    response = await client.pets.list(\n"
           "        limit=10,\n"
           "    )\n"
           "    async for item in response:\n"
           "        yield item\n"
           "\n"
           "    # alternatively, you can paginate page-by-page\n"
           "    async for page in response.iter_pages():\n"
           "        yield page\n"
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
           "    yield chunk\n"},
      {"streamed, async docstring", streamed_chat("create"), Form::Docstring, true,
       std::string(kAsyncHead) +
           "    response = await client.chat.create(\n"
           "        prompt=\"prompt\",\n"
           "    )\n"
           "    async for chunk in response:\n"
           "        yield chunk\n"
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
  };
  for (const SnippetCase& c : cases) {
    EXPECT_EQ(snippet(api, c.endpoint, c.form, c.is_async), c.expected) << c.name;
  }
}

// Every form of every endpoint above is Python: docstring snippets hold `yield` outside a function, so each
// snippet is parsed inside one. The note's no-break space, variation selector and combining mark must survive.
TEST(UsageSnippet, EverySnippetParsesAsPython) {
  const ir::LoweredApi api = example_api();
  std::string program = "import ast\nsnippets = [\n";
  const std::vector<ir::Endpoint> endpoints = {endpoint("ping"),   paginated_list(),   streamed_chat("create"),
                                               tagged_search(),    adopt_with_owner(), events_since()};
  for (const ir::Endpoint& e : endpoints) {
    for (Form form : {Form::Docstring, Form::Readme, Form::Reference}) {
      for (bool is_async : {false, true}) {
        const std::optional<std::string> text = snippet(api, e, form, is_async);
        ASSERT_TRUE(text) << e.method_name;
        program += "    bytes.fromhex('";
        for (const char c : *text) {
          static constexpr char kDigits[] = "0123456789abcdef";
          program += kDigits[static_cast<unsigned char>(c) >> 4];
          program += kDigits[static_cast<unsigned char>(c) & 0xF];
        }
        program += "').decode(),\n";
      }
    }
  }
  program +=
      "]\n"
      "for s in snippets:\n"
      "    body = ''.join('    ' + line + '\\n' for line in s.splitlines())\n"
      "    ast.parse('async def wrapper():\\n' + body if 'yield' in s else s)\n"
      "    if 'note=' in s:\n"
      "        assert '\\u00a0b\\ufe0f e\\u0301' in s\n"
      "print('ok')\n";
  const auto run = platform::run_process({.argv = {"python3", "-"}, .stdin_bytes = program});
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.output().stdout_bytes, "ok\n") << run.output().stderr_bytes;
}

}  // namespace
}  // namespace tolvane::emit::examples
