// The canonical dump: the end-to-end document read into the model and compared with its reviewed dump, and
// the text form of the values the dump holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "openapi/model/canonical_dump.h"
#include "openapi/read/document_reader.h"
#include "support/golden.h"

namespace tolvane::openapi {
namespace {

// The call inside needs its full qualification, since a plain read_file would find this function
// again and recurse. An empty file counts as unreadable; the failure is recorded and the empty
// text is still returned.
std::string read_file(const std::string& path) {
  std::string text = tolvane::testing::read_file(path);
  EXPECT_FALSE(text.empty()) << "cannot read " << path;
  return text;
}

// A failed read becomes text beginning with "error: ", so a comparison with an expected dump fails
// and shows the reason.
std::string dump_of(const std::string& yaml) {
  OpenApi document;
  ReadStatus status = read_document_from_yaml_text(yaml, document);
  if (status.failed()) return "error: " + status.error().text();
  return canonical_dump(document);
}

// The first line where two texts differ, for a readable failure.
std::string first_difference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string line_a, line_e;
  for (int line = 1;; ++line) {
    bool more_a = static_cast<bool>(std::getline(a, line_a));
    bool more_e = static_cast<bool>(std::getline(e, line_e));
    if (!more_a && !more_e) return "";
    if (!more_a || !more_e || line_a != line_e)
      return "line " + std::to_string(line) + ": got `" + (more_a ? line_a : "<end>") + "`, expected `" +
             (more_e ? line_e : "<end>") + "`";
  }
}

TEST(CanonicalDump, EndToEndDocumentMatchesItsReviewedDump) {
  const std::string dir = std::string(TOLVANE_SOURCE_DIR) + "/tests/openapi/fixtures/model/";
  const std::string actual = dump_of(read_file(dir + "document.yaml"));
  const std::string expected = read_file(dir + "document.dump.json");
  // Comparing the first difference with an empty string keeps a failure down to one line instead
  // of printing two whole dumps.
  EXPECT_EQ(first_difference(actual, expected), "")
      << "The dump differs from tests/openapi/fixtures/model/document.dump.json. After a deliberate change, "
         "write it anew with `build/dump-document --raw tests/openapi/fixtures/model/document.yaml` and review every "
         "changed line before committing it.";
  // Reading is deterministic.
  EXPECT_EQ(dump_of(read_file(dir + "document.yaml")), actual);
}

TEST(CanonicalDump, TextFormOfValues) {
  // Numbers keep their kind: 2.0 does not shrink to 2, -0.0 keeps its sign, and
  // 18446744073709551615, the largest unsigned 64-bit value, stays exact. Large and small values
  // switch to exponents, as 1e21 and 1.5e-7 do, while 0.00001 stays decimal. Control characters
  // are escaped, but é is written as it is. Fields missing from the input are dumped too, as null
  // or empty.
  EXPECT_EQ(dump_of("info: {title: \"a\\\"b\\\\c\\n\\u0001\", version: é}\nx-tolvane-sdk-variables: "
                    "{f: 1.5, w: 2.0, e: 1e21, s: 1.5e-7, d: 0.00001, z0: -0.0, n: -3, u: 18446744073709551615, t: true, z: ~, l: [], m: {}}\n"
                    "tags: [{name: a}]"),
            R"({
  "openapi": "",
  "pagination_tolvane": null,
  "pagination_vorn": null,
  "idempotency_headers_tolvane": null,
  "idempotency_headers_vorn": null,
  "info": {
    "title": "a\"b\\c\n\u0001",
    "version": "é"
  },
  "components": {
    "schemas": {},
    "parameters": {},
    "responses": {},
    "request_bodies": {},
    "examples": {},
    "security_schemes": {}
  },
  "paths": {},
  "webhooks": {},
  "security": null,
  "servers": [],
  "tags": [
    {
      "name": "a"
    }
  ],
  "base_path_tolvane": null,
  "base_path_vorn": null,
  "global_headers_tolvane": null,
  "global_headers_vorn": null,
  "sdk_variables_tolvane": {
    "f": 1.5,
    "w": 2.0,
    "e": 1e21,
    "s": 1.5e-7,
    "d": 0.00001,
    "z0": -0.0,
    "n": -3,
    "u": 18446744073709551615,
    "t": true,
    "z": null,
    "l": [],
    "m": {}
  },
  "sdk_variables_vorn": null,
  "date_scalars": null
}
)");
}

}  // namespace
}  // namespace tolvane::openapi
