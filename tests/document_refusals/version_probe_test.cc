// The version probe and the version refusal it applies.
#include "document_refusals/version_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "document_refusals/document_value.h"
#include "document_refusals/version_refusal.h"
#include "support/temp_dir.h"

namespace tolvane::document_refusals {
namespace {

using testing::TempDir;

TEST(CheckOpenapiVersion, Table) {
  struct Case {
    const char* version;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"3.0", true},    {"3.1", true},   {"3.", true},     {"3.2.0", true}, {"3.10.0", true},
      {"3.0.0", false}, {"3.0.", false}, {"3.1.1", false}, {"3", false},    {"2.0", false},
      {"", false},      {"30", false},   {"v3.2", false},
  };
  for (const Case& c : cases) {
    base::Status status = check_openapi_version(c.version, "api.yaml", false);
    EXPECT_EQ(!status.ok(), c.refused) << c.version;
  }
  base::Status plain = check_openapi_version("3.0", "api.yaml", false);
  ASSERT_FALSE(plain.ok());
  EXPECT_EQ(base::error_message(plain.error()),
            "invalid OpenAPI document api.yaml: unsupported-openapi-version: openapi 3.0");
  base::Status strict = check_openapi_version("3.2.0", "api.yaml", true);
  ASSERT_FALSE(strict.ok());
  EXPECT_EQ(base::error_message(strict.error()),
            "invalid OpenAPI document api.yaml: unsupported-openapi-version: openapi 3.2.0 (vorn-strict refusal)");
}

TEST(ProbeOpenapiVersion, Table) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* refused_version;  // null when the probe passes
  };
  const std::vector<Case> cases = {
      {"a.yaml", "openapi: 3.0\n", "3.0"},
      {"a.yaml", "openapi: 3.1\n", "3.1"},
      {"a.yaml", "openapi: '3.'\n", "3."},
      {"a.yaml", "openapi: 3.2.0\n", "3.2.0"},
      {"a.YML", "openapi: 3.2.0\n", "3.2.0"},
      {"a.yaml", "openapi: 3.0.3\n", nullptr},
      {"a.yaml", "openapi: 3.1.0\n", nullptr},
      {"a.yaml", "openapi: '2.0'\n", nullptr},
      {"a.yaml", "info: {title: x}\n", nullptr},
      // Only the version is read: content that the full readers reject does not matter.
      {"a.yaml", "openapi: 3.2.0\ncomponents: 5\ninfo: [1]\n", "3.2.0"},
      // A text that does not parse passes whatever its version; so does a repeated key.
      {"a.yaml", "openapi: 3.2.0\npaths: [\n", nullptr},
      {"a.yaml", "openapi: 3.2.0\nopenapi: 3.2.0\n", nullptr},
      {"a.yaml", "- 3.2.0\n", nullptr},
      {"a.json", R"({"info": {"x": [1, {"y": null}]}, "openapi": "3.2.0"})", "3.2.0"},
      {"a.json", R"(["3.1"])", "3.1"},
      {"a.json", R"({"openapi": "3.0.3"})", nullptr},
      {"a.json", R"({"openapi": "3.2.0"} x)", nullptr},
      {"a.json", R"({"openapi": "3.2.0",})", nullptr},
      {"a.json", R"({"openapi": "3.2.0", "openapi": "3.2.0"})", nullptr},
      {"a.json", R"({"openapi": 3.2})", nullptr},
      {"a.json", R"(["3.2.0", "extra"])", nullptr},
      {"a.json", R"([])", nullptr},
      {"a.json", R"({"info": {}})", nullptr},
      // Keys are compared decoded.
      {"a.json", R"({"open\u0061pi": "3.2.0"})", "3.2.0"},
      {"a.json", R"({"openapi": "3.0.3", "open\u0061pi": "3.2.0"})", nullptr},
      // Other members are only skipped: what the whole-value readers refuse or read otherwise does not matter.
      {"a.json", std::string(R"({"info": )") + std::string(300, '[') + std::string(300, ']') + R"(, "openapi": "3.2.0"})",
       "3.2.0"},
      {"a.json", R"({"info": "\udc00", "openapi": "3.2.0"})", "3.2.0"},
      {"a.json", R"({"info": -0, "openapi": "3.2.0"})", "3.2.0"},
      {"a.json", R"({"info": 1, "info": 2, "openapi": "3.2.0"})", "3.2.0"},
      {"a.json", R"({"openapi": null})", nullptr},
      {"a.json", R"("3.2.0")", nullptr},
      // The extension is looked at before the file is read.
      {"a.txt", "openapi: 3.2.0\n", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::filesystem::path path = dir.write(c.name, c.bytes);
    // Alone, and after the raw value tree's reading, which the probe then reads instead of the text.
    SpecText text(path);
    base::Result<json::Value> tree = read_document_value(text);
    for (base::Status status : {probe_openapi_version(path, false),
                                probe_openapi_version(text, tree ? &*tree : nullptr, false)}) {
      if (c.refused_version == nullptr) {
        EXPECT_TRUE(status.ok()) << c.name << " " << c.bytes;
      } else {
        ASSERT_FALSE(status.ok()) << c.name << " " << c.bytes;
        EXPECT_EQ(base::error_message(status.error()),
                  "invalid OpenAPI document " + path.string() + ": unsupported-openapi-version: openapi " +
                      c.refused_version)
            << c.bytes;
      }
    }
  }
}

TEST(ProbeOpenapiVersion, UnreadableFilePassesAndStrictModeOnlyChangesTheSuffix) {
  TempDir dir;
  EXPECT_TRUE(probe_openapi_version(dir.path() / "missing.yaml", true).ok());
  const std::filesystem::path path = dir.write("a.yaml", "openapi: 3.2.0\n");
  base::Status status = probe_openapi_version(path, true);
  ASSERT_FALSE(status.ok());
  EXPECT_TRUE(base::error_message(status.error()).ends_with("openapi 3.2.0 (vorn-strict refusal)"));
}

}  // namespace
}  // namespace tolvane::document_refusals
