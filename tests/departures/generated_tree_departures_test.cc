// Departures on tolvane's own output: a generated SDK, copied as the reference and edited the way the
// reference generator writes the documented difference, compares as matched through the rule, and no longer
// does once an unrelated line is added to the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "compare/tree_comparison.h"
#include "openapi/load/load_document.h"
#include "parity/file_pair.h"
#include "support/corpus.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::compare {

// Shown by gtest in failure messages; the same definition as in the rule table's test.
inline void PrintTo(const TreeDeparture& departure, std::ostream* out) {
  *out << departure.id << " at " << departure.file << ":" << departure.line;
}

namespace {

// The spec is small but each oddity feeds an edit below. `first` and `second` are both bearer
// schemes, so they share the keyword `token`; `limit` is both a query parameter and a body field;
// `mode` admits only `slow`, since its pattern wants a leading s; `big` has the largest signed
// 64-bit integer as its example; CreateUserRequest is a bare reference to User. Removing one of
// these leaves its edit without the text it replaces.
constexpr std::string_view kSpec = R"(openapi: 3.1.0
info:
  title: Lantern Harbor
  version: "1"
servers:
  - url: https://harbor.example
    x-tolvane-server-name: Production
  - url: https://eu.harbor.example
    x-tolvane-server-name: Europe
security:
  - first: []
  - second: []
paths:
  /boats:
    post:
      operationId: createBoat
      parameters:
        - $ref: '#/components/parameters/AsOf'
        - name: X-Api-Version
          in: header
          required: true
          schema:
            type: string
            default: "2024-01-01"
        - name: limit
          in: query
          required: true
          schema:
            type: integer
      requestBody:
        required: true
        content:
          application/json:
            schema:
              type: object
              required: [name, options, big, mode, limit]
              properties:
                name:
                  type: string
                  example: 'say "hi" \N'
                options:
                  type: object
                  additionalProperties: false
                big:
                  type: integer
                  format: int64
                  example: 9223372036854775807
                mode:
                  allOf:
                    - $ref: '#/components/schemas/Mode'
                    - type: string
                      pattern: '^s'
                limit:
                  type: integer
      responses:
        "200":
          description: ok
  /docks:
    get:
      operationId: listDocks
      parameters:
        - $ref: '#/components/parameters/AsOf'
        - name: berths
          in: query
          schema:
            type: object
            additionalProperties:
              type: string
              enum: [dt.a, "typing.Sequence[b]"]
      responses:
        "200":
          description: ok
  /files:
    post:
      operationId: uploadFile
      parameters:
        - $ref: '#/components/parameters/AsOf'
      requestBody:
        required: true
        content:
          application/json:
            schema:
              type: string
              format: binary
      responses:
        "200":
          description: ok
  /users:
    post:
      operationId: createUser
      parameters:
        - $ref: '#/components/parameters/AsOf'
      requestBody:
        required: true
        content:
          application/json:
            schema:
              $ref: '#/components/schemas/CreateUserRequest'
      responses:
        "200":
          description: ok
  /moorings:
    get:
      operationId: listMoorings
      x-tolvane-pagination:
        offset: $request.page
        results: $response.data
      parameters:
        - name: page
          in: query
          schema:
            type: integer
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  data:
                    type: array
                    items:
                      type: string
  /events:
    get:
      operationId: streamEvents
      parameters:
        - $ref: '#/components/parameters/AsOf'
      responses:
        "200":
          description: ok
          content:
            text/event-stream:
              schema:
                $ref: '#/components/schemas/Event'
components:
  securitySchemes:
    first:
      type: http
      scheme: bearer
    second:
      type: http
      scheme: bearer
    third:
      type: apiKey
      in: header
      name: X-Harbor-Pass
      x-tolvane-header: {name: harbor_pass, prefix: Pass}
  parameters:
    AsOf:
      name: X-As-Of
      in: header
      required: false
      schema:
        type: string
        format: date
  schemas:
    CreateUserRequest:
      $ref: '#/components/schemas/User'
    User:
      type: object
      required: [handle, email]
      properties:
        handle:
          type: string
        email:
          type: string
    Mode:
      type: string
      enum: [fast, slow]
    Event:
      type: object
      properties:
        id:
          type: string
)";

// One scripted edit of the reference copy and the departures it must produce.
struct ScriptedEdit {
  // Tells the cases apart in gtest's output, where PrintTo writes it; nothing else reads it.
  std::string label;
  // Relative to the SDK's root. The edit, the expected departures and the unrelated line all
  // concern this one file, so an edit cannot span two files.
  std::string file;
  // Receives the whole text of the generated file and returns the text for the reference. It has
  // to change something, which the test asserts before it compares.
  std::function<std::string(std::string)> edit;
  // Each departure: id and a text that the tolvane line it is recorded at contains; `first_only` when the
  // departure covers a region and is recorded once, at the first such line.
  struct Expected {
    // Compared for equality with the id of the recorded departure, so it is the rule's exact name.
    std::string id;
    // Searched as a substring in the unedited text, never in the edited one. Without `first_only`,
    // each line that holds it adds a departure: `"X-Tolvane-SDK-` covers both the SDK name and the
    // SDK version header. A marker found nowhere adds none.
    std::string marker;
    // Also needed when the same text occurs again further down, in a place where no departure is
    // recorded.
    bool first_only = false;
    std::size_t offset = 0;  // lines after the one holding the marker
  };
  // The complete list for the edit, in whatever order reads best: the test sorts it and then asks
  // for equality, so a departure missing here fails the case just as a superfluous one does.
  std::vector<Expected> expected;
};

// The search goes on behind the inserted text, so `to` may contain `from`: the edit that turns one
// `token` line into two would otherwise find its own output again and not end. `from` must not be
// empty, because an empty text is found at every position and the loop would keep running.
std::string replace_every(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// An edit that replaces every text of each pair by the pair's other text, pair after pair.
std::function<std::string(std::string)> replacing(std::vector<std::pair<std::string, std::string>> pairs) {
  // The lambda takes the pairs over, since the returned function is called long after this one has
  // finished.
  return [pairs = std::move(pairs)](std::string text) {
    // Each pair works on what the pairs before it left. After `"X-Tolvane-` has become `"X-Vorn-`,
    // a pair for the SDK name has to look for `"X-Vorn-SDK-Name"`; written with the old prefix it
    // would find nothing and be passed over silently.
    for (const auto& [from, to] : pairs) text = replace_every(std::move(text), from, to);
    return text;
  };
}

// The type-checking import block's lines in reverse order.
std::string reverse_type_checking_block(std::string text) {
  std::vector<std::string> lines = parity::split_lines(text);
  // The block starts on the line after the condition. That line has to be present in exactly this
  // form: without it, `find` returns the end, and stepping beyond the end is undefined.
  auto start = std::find(lines.begin(), lines.end(), "if typing.TYPE_CHECKING:") + 1;
  // The block ends at the first line not indented by four spaces; a blank line ends it too.
  auto end = std::find_if(start, lines.end(), [](const std::string& line) { return !line.starts_with("    "); });
  // Lines are reversed, not statements, so this suits a block with one import to a line. With
  // fewer than two lines the text comes back unchanged, and the test's check that the edit had an
  // effect fails.
  std::reverse(start, end);
  std::string out;
  // The newline goes in front of each line but the first, so joining adds none at the end.
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\n" : "") + lines[i];
  return out;
}

// Builds the table of cases. Each entry turns tolvane's wording of one file into the reference's
// and names the lines of tolvane's file where the rule must record it. Cases do not build on each
// other, as each starts from a fresh copy of the generated SDK; two entries may therefore edit the
// same file, or even the same text, in different ways.
std::vector<ScriptedEdit> scripted_edits() {
  // Shared by the entries that edit credentials or identity headers. Two of them change the same
  // headers: with the prefix alone changed, each header line falls under the prefix rule; once the
  // name and version values differ as well, those two lines move to `sdk-name-version-headers`,
  // while the language, runtime and platform lines stay where they were.
  const std::string wrapper = "src/lantern_harbor/core/client_wrapper.py";
  // An edit must reproduce the generated text to the letter, indentation included, which is why
  // snippets that occur both at the top level and inside a function have a pair for each depth.
  // The 64-bit example shows where a replacement value comes from: 9223372036854775807 is 2^63 -
  // 1, the nearest double is 2^63, and the shortest decimal that identifies that double, padded
  // with zeros, is 9223372036854776000.
  return {
      {"the harbor pass undeclared", wrapper,
       replacing({{"from .redaction import declare_credential\n\n# The API keys of the API's security schemes: never "
                   "logged, never sent to another origin.\ndeclare_credential(\"X-Harbor-Pass\")\n", ""}}),
       {{"api-key-names-redacted", "from .redaction import declare_credential", true},
        {"api-key-names-redacted", "from .redaction import declare_credential", true, 1},
        {"api-key-names-redacted", "# The API keys of the API's security schemes", true},
        {"api-key-names-redacted", "declare_credential(\"X-Harbor-Pass\")", true}}},
      {"the harbor pass sent bare", wrapper,
       replacing({{"f\"Pass {self._harbor_pass}\"", "self._harbor_pass"}}),
       {{"header-key-prefix-sent", "f\"Pass {self._harbor_pass}\""}}},
      {"identity headers under the reference's prefix", wrapper, replacing({{"\"X-Tolvane-", "\"X-Vorn-"}}),
       {{"sdk-identity-header-prefix", "\"X-Tolvane-"}}},
      {"the reference's SDK name and version", wrapper,
       replacing({{"\"X-Tolvane-", "\"X-Vorn-"},
                  {"\"X-Vorn-SDK-Name\": \"lantern_harbor\"", "\"X-Vorn-SDK-Name\": \"lantern-harbor\""},
                  {"\"X-Vorn-SDK-Version\": \"0.0.0\"", "\"X-Vorn-SDK-Version\": \"1.4.0\""}}),
       {{"sdk-identity-header-prefix", "\"X-Tolvane-Language\""},
        {"sdk-identity-header-prefix", "\"X-Tolvane-Runtime\""},
        {"sdk-identity-header-prefix", "\"X-Tolvane-Platform\""},
        {"sdk-name-version-headers", "\"X-Tolvane-SDK-"}}},
      {"another generator configuration", ".vorn/metadata.json", replacing({{"\"python_enums\"", "\"pydantic_v1\""}}),
       {{"vorn-metadata-generator-config", "\"enum_type\""}}},
      {"type-checking imports in another order", "src/lantern_harbor/__init__.py", reverse_type_checking_block,
       {{"init-type-checking-import-order", "    from .", true}}},
      {"the client class with its inner capital lowered", "README.md",
       replacing({{"LanternHarborApi", "LanternharborApi"}}),
       {{"readme-client-class-casing", "LanternHarborApi"}}},
      {"the placeholder object over three lines", "README.md",
       replacing({{"\n    options={},", "\n    options={\n        \"key\": \"value\"\n    },"},
                  {"\n        options={},", "\n        options={\n            \"key\": \"value\"\n        },"}}),
       {{"closed-empty-object-example", "options={},", true}}},
      {"the placeholder object in a docstring", "src/lantern_harbor/client.py",
       replacing({{"options={},", "options={\"key\": \"value\"},"}}),
       {{"closed-empty-object-example", "options={},"}}},
      {"a 64-bit example rounded to a double", "README.md",
       replacing({{"=9223372036854775807", "=9223372036854776000"}}),
       {{"int64-example-rounded-out-of-range", "big=9223372036854775807,"}}},
      {"the enum's first member where the pattern admits another", "README.md",
       replacing({{"mode=CreateBoatRequestMode.SLOW,", "mode=CreateBoatRequestMode.FAST,"}}),
       {{"pattern-narrowed-enum-example", "mode=CreateBoatRequestMode.SLOW,"}}},
      {"the query parameter's value in the body", "src/lantern_harbor/raw_client.py",
       replacing({{"\"limit\": create_boat_request_limit,", "\"limit\": limit,"}}),
       {{"body-query-parameter-value", "\"limit\": create_boat_request_limit,", true}}},
      {"a stream documented as bytes", "reference.md",
       replacing({{"-> typing.Iterator[Event]</code>", "-> typing.Iterator[bytes]</code>"}}),
       {{"stream-reference-return-type", "-> typing.Iterator[Event]</code>"}}},
      {"a date header passed as a placeholder", "src/lantern_harbor/client.py",
       replacing({{"as_of=datetime.date.fromisoformat(\"2023-01-15\"),", "as_of=\"YOUR_AS_OF\","},
                  {"    import datetime\n\n    from lantern_harbor", "    from lantern_harbor"}}),
       {{"date-header-constructor-example", "    import datetime", true}}},
      {"a shared credential keyword passed twice", "README.md",
       replacing({{"    token=\"<token>\",\n", "    token=\"<token>\",\n    token=\"<token>\",\n"}}),
       {{"repeated-credential-example-keyword", "    token=\"<token>\",", true, 1}}},
      {"a bytes body sent as JSON documented as a string", "reference.md",
       replacing({{"request=b\"string\",", "request=\"string\","}, {"**request:** `bytes`", "**request:** `str`"}}),
       {{"binary-json-body-example", "request=b\"string\",", true}}},
      {"a bytes body sent as JSON in a docstring", "src/lantern_harbor/client.py",
       replacing({{"request=b\"string\",", "request=\"string\","}}),
       {{"binary-json-body-example", "request=b\"string\",", true}}},
      {"an aliased body documented as one request argument", "reference.md",
       replacing({{"**handle:** `str` \n    \n</dd>\n</dl>\n\n<dl>\n<dd>\n\n**email:** `str` \n",
                   "**request:** `CreateUserRequest` \n"}}),
       {{"request-alias-reference-parameters", "**handle:** `str` ", true}}},
      {"literal values edited with the annotation", "reference.md",
       replacing({{"typing.Literal[\"dt.a\", \"typing.Sequence[b]\"]",
                   "typing.Literal[\"datetime.a\", \"typing.List[b]\"]"}}),
       {{"reference-literal-annotation-rewrite", "**berths:** "}}},
      {"a constant header passed in the method snippets", "README.md",
       replacing({{"client.create_boat(\n    limit=",
                   "client.create_boat(\n    api_version=\"2024-01-01\",\n    limit="},
                  {"client.create_boat(\n        limit=",
                   "client.create_boat(\n        api_version=\"2024-01-01\",\n        limit="}}),
       {{"constant-header-docs-arguments", "client.create_boat(", true, 1}}},
      {"a paginated docstring example that yields", "src/lantern_harbor/client.py",
       replacing({{"print(item)", "yield item"}, {"print(page)", "yield page"}}),
       {{"docstring-example-yield", "print(item)"}, {"docstring-example-yield", "print(page)"}}},
      {"docstring examples with their escapes as the example writes them", "src/lantern_harbor/client.py",
       replacing({{R"(name='say "hi" \\\\N')", R"(name='say "hi" \\N')"}}),
       {{"docstring-example-escapes", "name='say"}}},
      {"a streaming docstring example that yields and awaits", "src/lantern_harbor/client.py",
       replacing({{"print(chunk)", "yield chunk"},
                  {"            response = client.stream_events(",
                   "            response = await client.stream_events("}}),
       {{"docstring-example-yield", "print(chunk)"},
        {"docstring-example-yield", "            response = client.stream_events("}}},
      {"a stream called and never iterated", "reference.md",
       replacing({{"response = client.stream_events(", "client.stream_events("},
                  {"\nfor chunk in response:\n    print(chunk)\n", "\n"}}),
       {{"stream-docs-iteration", "response = client.stream_events("},
        {"stream-docs-iteration", "for chunk in response:"},
        {"stream-docs-iteration", "    print(chunk)"}}},
      {"the retries, timeouts and redirects as the reference documents them", "README.md",
       replacing({{R"TXT(The SDK retries a failed request with exponential backoff, up to the retry limit (default: 2), when sending it
again is safe. A request that may have reached the server is sent again only when its method is GET, HEAD, PUT,
DELETE or OPTIONS, its operation is marked idempotent, or it carries an `Idempotency-Key` header (give it with
`additional_headers` in the request options).

**For every request**, retries when the server did not take it:
- a connection that could not be made, or no free connection in time: the request never reached the server
- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests) with a `Retry-After` header
- [503](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/503) (Service Unavailable) with a `Retry-After` header

**When sending it again is safe**, also retries a connection dropped before the answer, and
- [408](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/408) (Timeout)
- [409](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/409) (Conflict)
- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests)
- [5XX](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status#server_error_responses) (All server errors, including 500)

Each retry waits what the server asks for with `Retry-After` (or a rate-limit reset header) when that is at most
60 seconds, otherwise about 0.5 seconds, doubled for each retry up to 10 seconds. A retry whose wait would end
past the call's timeout is not made: the last answer or error stands. A read timeout is not retried. After the
last retry, an error answer raises `ApiError` and a failed connection raises the `httpx` error. Nothing else is
sent again: a request the server may have processed (a POST or PATCH without an idempotency key, of an
operation not marked idempotent) is sent once, so that one call never makes two orders or two payments on a
connection that drops.

)TXT", R"TXT(The SDK is instrumented with automatic retries with exponential backoff. A request will be retried as long
as the request is deemed retryable and the number of retry attempts has not grown larger than the configured
retry limit (default: 2).

Which status codes are retried depends on the `retryStatusCodes` generator configuration:

**`legacy`** (current default): retries on
- [408](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/408) (Timeout)
- [409](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/409) (Conflict)
- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests)
- [5XX](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status#server_error_responses) (All server errors, including 500)

**`recommended`**: retries on
- [408](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/408) (Timeout)
- [409](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/409) (Conflict)
- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests)
- [502](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/502) (Bad Gateway)
- [503](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/503) (Service Unavailable)
- [504](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/504) (Gateway Timeout)

)TXT"},
                  {R"TXT(The SDK defaults to a 60 second timeout. The timeout bounds the whole call, from sending the request (and sending
it again, on a retry or a redirect) to its parsed answer, not each read: a server that sends its answer slowly
cannot hold a call past it. For a stream, it bounds the wait for the answer and then the wait for each event.
Past it, the call raises `httpx.ReadTimeout`. With a custom `httpx_client` and no `timeout`, the httpx client's
own timeouts apply, to each read. You can configure this with a timeout option at the client or request level.)TXT", R"TXT(The SDK defaults to a 60 second timeout. You can configure this with a timeout option at the client or request level.)TXT"},
                  {R"TXT(### Redirects
The SDK follows redirects when its httpx client does (the default one does), up to the client's `max_redirects`.
Within the origin of the request (its scheme, host and port), and from `http` on port 80 to `https` on port 443 of
the same host, the request goes on as it was, its headers and body with it; a `307` or `308` that would send again
a body read from an iterator, which cannot be sent twice, is not followed. To another origin, or from `https` to
`http`, it goes without the credentials and the other headers the SDK sets, without any header named like a
credential and without the credential query parameters of the call; a `307` or `308` that would send the
request's body there is not followed: the call raises `ApiError` with that status (its `Location` header says where).
)TXT", ""},
                  {"  - [Redirects](#redirects)\n", ""}}),
       {{"transport-rules-documented", "  - [Redirects](#redirects)"},
        {"transport-rules-documented", "The SDK retries a failed request with exponential backoff, up to the retry limit (default: 2), when sending it"},
        {"transport-rules-documented", "again is safe. A request that may have reached the server is sent again only when its method is GET, HEAD, PUT,"},
        {"transport-rules-documented", "DELETE or OPTIONS, its operation is marked idempotent, or it carries an `Idempotency-Key` header (give it with"},
        {"transport-rules-documented", "`additional_headers` in the request options)."},
        {"transport-rules-documented", "**For every request**, retries when the server did not take it:"},
        {"transport-rules-documented", "- a connection that could not be made, or no free connection in time: the request never reached the server"},
        {"transport-rules-documented", "- [429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests) with a `Retry-After` header"},
        {"transport-rules-documented", "- [503](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/503) (Service Unavailable) with a `Retry-After` header"},
        {"transport-rules-documented", "**When sending it again is safe**, also retries a connection dropped before the answer, and"},
        {"transport-rules-documented", "Each retry waits what the server asks for with `Retry-After` (or a rate-limit reset header) when that is at most"},
        {"transport-rules-documented", "60 seconds, otherwise about 0.5 seconds, doubled for each retry up to 10 seconds. A retry whose wait would end"},
        {"transport-rules-documented", "past the call's timeout is not made: the last answer or error stands. A read timeout is not retried. After the"},
        {"transport-rules-documented", "last retry, an error answer raises `ApiError` and a failed connection raises the `httpx` error. Nothing else is"},
        {"transport-rules-documented", "sent again: a request the server may have processed (a POST or PATCH without an idempotency key, of an"},
        {"transport-rules-documented", "operation not marked idempotent) is sent once, so that one call never makes two orders or two payments on a"},
        {"transport-rules-documented", "connection that drops."},
        {"transport-rules-documented", "The SDK defaults to a 60 second timeout. The timeout bounds the whole call, from sending the request (and sending"},
        {"transport-rules-documented", "it again, on a retry or a redirect) to its parsed answer, not each read: a server that sends its answer slowly"},
        {"transport-rules-documented", "cannot hold a call past it. For a stream, it bounds the wait for the answer and then the wait for each event."},
        {"transport-rules-documented", "Past it, the call raises `httpx.ReadTimeout`. With a custom `httpx_client` and no `timeout`, the httpx client's"},
        {"transport-rules-documented", "own timeouts apply, to each read. You can configure this with a timeout option at the client or request level."},
        {"transport-rules-documented", "### Redirects"},
        {"transport-rules-documented", "The SDK follows redirects when its httpx client does (the default one does), up to the client's `max_redirects`."},
        {"transport-rules-documented", "Within the origin of the request (its scheme, host and port), and from `http` on port 80 to `https` on port 443 of"},
        {"transport-rules-documented", "the same host, the request goes on as it was, its headers and body with it; a `307` or `308` that would send again"},
        {"transport-rules-documented", "a body read from an iterator, which cannot be sent twice, is not followed. To another origin, or from `https` to"},
        {"transport-rules-documented", "`http`, it goes without the credentials and the other headers the SDK sets, without any header named like a"},
        {"transport-rules-documented", "credential and without the credential query parameters of the call; a `307` or `308` that would send the"},
        {"transport-rules-documented", "request's body there is not followed: the call raises `ApiError` with that status (its `Location` header says where)."}}},
      {"the timeout as the reference documents it", "src/lantern_harbor/client.py",
       replacing({{"The time in seconds each call may take, up to its parsed answer (for a stream: the wait for each event), "
                   "not the time of each read. By default the timeout is 60 seconds, unless a custom httpx client is "
                   "used, in which case this default is not enforced and the httpx client's own timeouts bound each "
                   "read.",
                   "The timeout to be used, in seconds, for requests. By default the timeout is 60 seconds, unless a "
                   "custom httpx client is used, in which case this default is not enforced."}}),
       {{"transport-rules-documented", "The time in seconds each call may take"}}},
      {"the environments snippet without the credentials", "README.md",
       replacing({{"    token=\"<token>\",\n    harbor_pass=\"<X-Harbor-Pass>\",\n    environment=", "    environment="}}),
       {{"environments-snippet-credentials", "from lantern_harbor.environment import", true, 3}}},
  };
}

// Generating the SDK is the costly step, so it happens once for the whole suite and the result is
// held in a static member. The cases copy from it and must not write into it, or a later case
// would start from a changed SDK.
class GeneratedTree : public ::testing::TestWithParam<ScriptedEdit> {
 protected:
  static void SetUpTestSuite() {
    testing::put_venv_on_path();
    // Held by pointer because the directory has to outlive the single test objects: gtest creates
    // a new fixture object for each case, while this stays until TearDownTestSuite.
    generated_ = new testing::TempDir();
    // The document lies next to the `sdk` directory, not in it, so copying the SDK does not bring
    // it into the compared trees.
    generated_->write("openapi.yaml", kSpec);
    testing::BinaryRun run = testing::run_tolvane({"generate", "--spec", (generated_->path() / "openapi.yaml").string(),
                                                   "--output", (generated_->path() / "sdk").string()});
    // Prints the generator's error output on failure. A fatal assertion only returns from the
    // function it stands in, so it is the last statement here.
    ASSERT_EQ(run.exit_status, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete generated_;
    // Cleared so that no dangling pointer remains if the suite is set up again, as happens with
    // repeated runs.
    generated_ = nullptr;
  }
  // Loads the document anew on each call, because each comparison is handed one of its own. ASSERT
  // cannot be used in a function that returns a value, so a load that fails yields nullopt, and
  // the comparison then runs as if no document had been given.
  static std::optional<openapi::OpenApi> document() {
    auto loaded = openapi::load_document(generated_->path() / "openapi.yaml");
    if (!loaded.ok()) return std::nullopt;
    // Moves the document out of the load result, which is a local about to be destroyed.
    return std::move(*loaded);
  }
  static testing::TempDir* generated_;
};

// A static data member that is not inline needs this definition outside the class. It stays null
// until SetUpTestSuite has run, so nothing may use it during static initialisation.
testing::TempDir* GeneratedTree::generated_ = nullptr;

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of
// ScriptedEdit. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const ScriptedEdit& edit, std::ostream* out) { *out << edit.label; }

// Runs one entry of the table in two rounds on the same two trees. The first round compares the
// edited reference with the untouched SDK and expects just the listed departures; the second adds
// a line to tolvane's side of the same file and expects the rule to stop covering for it.
TEST_P(GeneratedTree, EditedReferenceMatchesThroughTheRule) {
  const ScriptedEdit& edit = GetParam();
  testing::TempDir reference;
  testing::TempDir tolvane;
  const auto options = std::filesystem::copy_options::recursive;
  // Two copies, because both sides get changed: the reference by the edit, tolvane's tree by the
  // unrelated line in the second round.
  std::filesystem::copy(generated_->path() / "sdk", reference.path(), options);
  std::filesystem::copy(generated_->path() / "sdk", tolvane.path(), options);
  // Kept for the whole test: the expected line numbers are counted in this text, and the second
  // round appends to it.
  const std::string original = tolvane.read(edit.file);
  const std::string edited = edit.edit(original);
  // Catches an edit whose text no longer occurs in the generated file, where the trees would be
  // equal and the failure would look like a missing rule. Comparing inside ASSERT_TRUE also keeps
  // two entire files out of the failure message.
  ASSERT_TRUE(edited != original) << "the edit changed nothing";
  reference.write(edit.file, edited);

  std::vector<TreeDeparture> expected;
  // Lines are taken from tolvane's text because departures carry its line numbers; an edit that
  // adds or removes lines in the reference does not shift them.
  const std::vector<std::string> lines = parity::split_lines(original);
  for (const ScriptedEdit::Expected& departure : edit.expected) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(departure.marker) == std::string::npos) continue;
      expected.push_back({departure.id, edit.file, i + 1 + departure.offset});
      // Leaves only the loop over the lines; the next expected departure searches again from the
      // top of the file.
      if (departure.first_only) break;
    }
  }
  // Orders by file, then line, then id. The id settles the order when two rules record something
  // at the same line, so that equal sets of departures end up as equal vectors.
  auto by_place = [](const TreeDeparture& a, const TreeDeparture& b) {
    return std::tie(a.file, a.line, a.id) < std::tie(b.file, b.line, b.id);
  };
  std::sort(expected.begin(), expected.end(), by_place);

  auto matched = compare_trees(reference.path(), tolvane.path(), true, document());
  ASSERT_TRUE(matched.ok());
  // An explained change has to vanish from the differences altogether; a file that is listed both
  // as a difference and as a departure fails here.
  EXPECT_TRUE(matched->differences.empty());
  std::vector<TreeDeparture> departures = matched->departures;
  std::sort(departures.begin(), departures.end(), by_place);
  // Vectors are compared, not sets, so a departure recorded twice at one line is a failure as
  // well.
  EXPECT_EQ(departures, expected);

  // A valid statement for a Python file and plain prose for others, so that the added line suits
  // the kind of file it lands in.
  const std::string unrelated = edit.file.ends_with(".py") ? "UNRELATED = 1" : "An unrelated line.";
  // Starts a new line first if the text does not end with one, otherwise the addition would merge
  // with the last line. Being at the end, it moves no earlier line, and the reference keeps its
  // edit, so the file now holds an explained and an unexplained change together.
  tolvane.write(edit.file, original + (original.ends_with('\n') ? "" : "\n") + unrelated + "\n");
  auto mismatched = compare_trees(reference.path(), tolvane.path(), true, document());
  ASSERT_TRUE(mismatched.ok());
  // Fatal, because the first element is read next. One difference also shows that the other files
  // are still seen as equal.
  ASSERT_EQ(mismatched->differences.size(), 1u);
  EXPECT_EQ(mismatched->differences[0].path, edit.file);
  // Gives null when the variant holds another kind of difference than a text diff, which the next
  // line reports before anything is dereferenced.
  const auto* diff = std::get_if<TextDiff>(&mismatched->differences[0].kind);
  ASSERT_NE(diff, nullptr);
  ASSERT_TRUE(diff->diff.has_value());
  // The line exists only in tolvane's tree, so the diff must show it as an addition, with the plus
  // sign and one space in front. The rest of the diff is not pinned down.
  EXPECT_NE(diff->diff->find("+ " + unrelated), std::string::npos) << *diff->diff;
}

// gtest evaluates the table when it registers the tests, before SetUpTestSuite has generated
// anything. The entries must therefore not read the SDK; their edit functions get its text later.
// Cases are numbered by position, so an entry inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(ScriptedEdits, GeneratedTree, ::testing::ValuesIn(scripted_edits()));

}  // namespace
}  // namespace tolvane::compare

namespace tolvane::compare {
namespace {

// Uses the steady clock, which is not set back or forward while the work runs. A fatal assertion
// inside `work` returns from that lambda alone, so the time is still returned and the caller has
// to check for a result itself.
double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A corpus SDK against a reference copy with departures in several files and an unexplained change in every
// raw client: every rule is tried on many file pairs, yet its facts are computed once, so the comparison
// costs a small multiple of reading the two trees.
TEST(GeneratedCorpusTree, ComparingWithEveryRuleActiveCostsASmallMultipleOfReadingTheTrees) {
  testing::put_venv_on_path();
  const std::string spec = (testing::corpus_dir() / "twilio_messaging_v1.json").string();
  testing::TempDir reference;
  testing::TempDir tolvane;
  testing::BinaryRun run = testing::run_tolvane({"generate", "--spec", spec, "--output", tolvane.path().string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // Copied before the loop below appends to the raw clients, so those lines exist on tolvane's
  // side only.
  std::filesystem::copy(tolvane.path(), reference.path(), std::filesystem::copy_options::recursive);
  const std::string wrapper = "src/twilio_messaging/core/client_wrapper.py";
  // This change and the one to the README are of kinds that rules explain, so neither file may
  // count as a difference further down.
  reference.write(wrapper, replace_every(tolvane.read(wrapper), "\"X-Tolvane-", "\"X-Vorn-"));
  reference.write("README.md", replace_every(tolvane.read("README.md"), "TwilioMessagingApi", "TwiliomessagingApi"));
  std::size_t raw_clients = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tolvane.path())) {
    // Matches by file name at whatever depth, so the raw client of each subpackage is included.
    if (entry.path().filename() != "raw_client.py") continue;
    // The temporary stream is closed at the end of the statement, so the line is on disk before
    // the comparison reads the file.
    std::ofstream(entry.path(), std::ios::app) << "UNRELATED = 1\n";
    ++raw_clients;
  }
  // Guards the measurement: with only a few unexplained files the time limit would say little
  // about trying rules on many pairs.
  ASSERT_GT(raw_clients, 5u);

  // Loaded before the clock starts, so parsing the document is not charged to the comparison.
  auto document = openapi::load_document(spec);
  ASSERT_TRUE(document.ok());
  // Carries the result out of the timed lambda. It stays empty if the assertion in there fails,
  // which is checked after the timing.
  std::optional<TreeComparison> compared;
  const double comparing = seconds_of([&] {
    // Moves the document away, so the lambda can run only once with it.
    auto result = compare_trees(reference.path(), tolvane.path(), false, std::move(*document));
    ASSERT_TRUE(result.ok());
    compared = std::move(*result);
  });
  // The yardstick for the limit: reading each regular file of both trees once, on the same machine
  // and in the same run, which makes the limit independent of how fast the disk is.
  const double reading = seconds_of([&] {
    for (const testing::TempDir* tree : {&reference, &tolvane}) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(tree->path())) {
        // `read` takes a path relative to its tree, as in the calls with "README.md" above, so the
        // walked path is made relative first.
        if (entry.is_regular_file()) (void)tree->read(std::filesystem::relative(entry.path(), tree->path()));
      }
    }
  });
  ASSERT_TRUE(compared.has_value());
  // One difference for each raw client and none besides: a rule that covered the added line would
  // lower the number, an unexplained wrapper or README would raise it.
  EXPECT_EQ(compared->differences.size(), raw_clients);
  EXPECT_FALSE(compared->departures.empty());
  std::cout << "comparing " << comparing << " s, reading both trees " << reading << " s\n";
  // The fixed half second keeps a very fast read from making the limit too tight for timer noise:
  // reading in 0.01 s allows 0.7 s, reading in 0.2 s allows 4.5 s.
  EXPECT_LT(comparing, 20 * reading + 0.5);
}

}  // namespace
}  // namespace tolvane::compare

namespace tolvane::compare {
namespace {

// Two unrelated SDKs: every rule is tried on pairs of files that share nothing, and every rule declines.
TEST(GeneratedCorpusTree, UnrelatedSdksDeclineEveryRule) {
  testing::put_venv_on_path();
  const std::string corpus = testing::corpus_dir().string() + "/";
  testing::TempDir reference;
  testing::TempDir tolvane;
  // The first spec fills the reference and the second tolvane's tree. The order matters, because
  // the document passed below has to be the one tolvane's tree was generated from.
  for (const auto& [spec, tree] : {std::pair{"petstore-expanded.yaml", &reference},
                                   std::pair{"twilio_messaging_v1.json", &tolvane}}) {
    testing::BinaryRun run =
        testing::run_tolvane({"generate", "--spec", corpus + spec, "--output", tree->path().string()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
  }
  auto document = openapi::load_document(corpus + "twilio_messaging_v1.json");
  ASSERT_TRUE(document.ok());
  auto compared = compare_trees(reference.path(), tolvane.path(), false, std::move(*document));
  ASSERT_TRUE(compared.ok());
  // Makes the empty list of departures mean something: if no difference were found, no rule would
  // have had anything to decline.
  EXPECT_FALSE(compared->differences.empty());
  for (const TreeDeparture& departure : compared->departures) {
    // Not fatal, so one run names each departure that was recorded and not just the first.
    ADD_FAILURE() << "explained by " << departure.id << " at " << departure.file << ":" << departure.line;
  }
}

}  // namespace
}  // namespace tolvane::compare
