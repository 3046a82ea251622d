// The rework of README and reference snippets: the reshaped argument lines.
#include "emit/examples/markdown_rework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emit/examples/example_fixture.h"

namespace tolvane::emit::examples {
namespace {

using Lines = std::vector<std::string>;

// Runs short Python call snippets through rework_markdown_snippet and compares the argument lines
// that come back with expected ones. The helper puts a three-line client head before the call,
// reworks the whole and drops three lines again, so a case lists its call alone. That works as
// long as the rework leaves the head at three lines. The table runs without an endpoint body; a
// last check passes one of type Any.
Lines rework(const Lines& call, bool reference = false, const ir::EndpointBody* body = nullptr) {
  const ir::LoweredApi api = fixture::example_api();
  ExampleContext ctx(api);
  Lines lines = {"from acme import Acme", "", "client = Acme()"};
  lines.insert(lines.end(), call.begin(), call.end());
  Lines out = rework_markdown_snippet(lines, {reference, body}, ctx);
  return Lines(out.begin() + 3, out.end());  // the call lines
}

TEST(MarkdownRework, ArgumentLines) {
  struct Case {
    const char* name;
    Lines call;
    Lines expected;
    // One case sets this to true: it repeats the one-entry dict of the README case and expects it
    // to stay on one line.
    bool reference = false;
  };
  const std::vector<Case> cases = {
      {"a list of two spread over four lines", {"client.f(", "    tags=[\"a\", \"b\"],", ")"},
       {"client.f(", "    tags=[", "        \"a\",", "        \"b\"", "    ],", ")"}},
      {"a file placeholder list stays", {"client.f(", "    file=[\"example_file\"],", ")"},
       {"client.f(", "    file=[\"example_file\"],", ")"}},
      {"a one-entry dict spread in the README", {"client.f(", "    meta={\"k\": \"v\"},", ")"},
       {"client.f(", "    meta={", "        \"k\": \"v\"", "    },", ")"}},
      {"not in the reference", {"client.f(", "    meta={\"k\": \"v\"},", ")"},
       {"client.f(", "    meta={\"k\": \"v\"},", ")"}, true},
      {"not with two entries", {"client.f(", "    meta={\"k\": \"v\", \"l\": \"w\"},", ")"},
       {"client.f(", "    meta={\"k\": \"v\", \"l\": \"w\"},", ")"}},
      {"a whole float loses .0", {"client.f(", "    weight=1.0,", ")"}, {"client.f(", "    weight=1,", ")"}},
      {"a date-time over three lines joined",
       {"client.f(", "    at=datetime.datetime.fromisoformat(", "        \"2024-01-15T08:30:00+00:00\",", "    ),",
        ")"},
       {"client.f(", "    at=datetime.datetime.fromisoformat(\"2024-01-15T08:30:00+00:00\"),", ")"}},
      {"a comma inside a string does not split it",
       {"client.f(", "    tags=[\"Hello, world\", 'a, \\'b', \"c\"],", ")"},
       {"client.f(", "    tags=[", "        \"Hello, world\",", "        'a, \\'b',", "        \"c\"", "    ],", ")"}},
      {"only the float at the end loses .0", {"client.f(", "    \"k.0, z\": 1.0,", ")"},
       {"client.f(", "    \"k.0, z\": 1,", ")"}},
      {"no comma before a closing bracket", {"client.f(", "    ids=[", "        1,", "    ],", ")"},
       {"client.f(", "    ids=[", "        1", "    ],", ")"}},
  };
  // No body is passed here, so the dict cases show the result for a null body pointer.
  for (const Case& c : cases) EXPECT_EQ(rework(c.call, c.reference), c.expected) << c.name;
  // The helper takes a pointer to an EndpointBody, so the Any body needs a named variant that
  // lives through the call.
  ir::SingleBody any;
  any.type_ref = ir::TypeRef::primitive(ir::PrimitiveKind::Any);
  const ir::EndpointBody body = any;
  // A one-entry dict like the one the table spreads over three lines now stays whole. The argument
  // is named request and the body type is Any.
  EXPECT_EQ(rework({"client.f(", "    request={\"k\": \"v\"},", ")"}, false, &body),
            (Lines{"client.f(", "    request={\"k\": \"v\"},", ")"}));
}

}  // namespace
}  // namespace tolvane::emit::examples
