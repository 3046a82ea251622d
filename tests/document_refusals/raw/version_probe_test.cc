// The version probe and the version refusal it applies.
#include "document_refusals/raw/version_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "document_refusals/raw/document_value.h"
#include "document_refusals/raw/version_refusal.h"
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
    EXPECT_EQ(check_openapi_version(c.version).has_value(), c.refused) << c.version;
  }
  EXPECT_EQ(check_openapi_version("3.0").value().text(), "unsupported-openapi-version: openapi 3.0");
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
    for (const Refused& found : {probe_openapi_version(path), probe_openapi_version(text, tree ? &*tree : nullptr)}) {
      if (c.refused_version == nullptr) {
        EXPECT_FALSE(found) << c.name << " " << c.bytes;
      } else {
        ASSERT_TRUE(found) << c.name << " " << c.bytes;
        EXPECT_EQ(found->text(), "unsupported-openapi-version: openapi " + std::string(c.refused_version)) << c.bytes;
      }
    }
  }
}

TEST(ProbeOpenapiVersion, UnreadableFilePasses) {
  TempDir dir;
  EXPECT_FALSE(probe_openapi_version(dir.path() / "missing.yaml"));
}

}  // namespace
}  // namespace tolvane::document_refusals
