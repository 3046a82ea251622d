// The version module, the typing marker and flat-layout paths.
#include "emit/package/package_paths.h"

#include <gtest/gtest.h>

#include "emit/package/package_marker_files.h"
#include "emit/templating/template_environment.h"

namespace tolvane::emit::package {
namespace {

TEST(PackagePaths, VersionModuleAndMarker) {
  const auto environment = templating::build_template_environment();
  // The two names have different uses: "acme", the package, decides the path, and "acme-sdk", the
  // project, is what the metadata lookup asks for.
  auto version = version_module(environment, "acme", "acme-sdk");
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(version.value(), (base::GeneratedFile{"src/acme/version.py",
                                            "from importlib import metadata\n\n"
                                            "__version__ = metadata.version(\"acme-sdk\")\n"}));
  // A quote in the project name cannot end the string.
  auto hostile = version_module(environment, "acme", "x\") ; import os #");
  ASSERT_TRUE(hostile.ok());
  EXPECT_EQ(hostile->contents,
            "from importlib import metadata\n\n__version__ = metadata.version(\"x\\\") ; import os #\")\n");
  EXPECT_EQ(typing_marker("acme"), (base::GeneratedFile{"src/acme/py.typed", ""}));
}

TEST(PackagePaths, FlatPaths) {
  // The leading "src/acme/" is dropped and the rest is kept, directories included. A path that
  // does not start with exactly that prefix comes back unchanged.
  EXPECT_EQ(flat_path("src/acme/core/api_error.py", "acme"), "core/api_error.py");
  EXPECT_EQ(flat_path("src/acme/__init__.py", "acme"), "__init__.py");
  EXPECT_EQ(flat_path("README.md", "acme"), "README.md");
  // The slash after the package name is part of the match, so neither acme2, which merely begins
  // with the same letters, nor the bare directory below is shortened.
  EXPECT_EQ(flat_path("src/acme2/x.py", "acme"), "src/acme2/x.py");
  EXPECT_EQ(flat_path("src/acme", "acme"), "src/acme");
  EXPECT_EQ(flat_path("tests/conftest.py", "acme"), "tests/conftest.py");
}

}  // namespace
}  // namespace tolvane::emit::package
