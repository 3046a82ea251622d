// The options of one lowering: the package name given, else made from the title, else "client".
#include "ir/api/lowering.h"

#include <gtest/gtest.h>

namespace tolvane::ir {
namespace {

TEST(BuildLoweringOptions, PackageAndProjectNames) {
  struct Case {
    std::optional<std::string> package;
    std::optional<std::string> project;
    const char* title;
    const char* expected_package;
    const char* expected_project;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "Pet Store API", "pet_store_api", "pet_store_api"},
      {std::nullopt, std::nullopt, "", "client", "client"},
      {std::nullopt, std::nullopt, "'!", "client", "client"},
      {std::nullopt, std::nullopt, "2048 Game", "_2048game", "_2048game"},
      {std::nullopt, "sdk", "Pet Store", "pet_store", "sdk"},
      {"MyApi", std::nullopt, "ignored", "MyApi", "MyApi"},
  };
  for (const Case& c : cases) {
    const base::Result<LoweringOptions> options =
        build_lowering_options("spec.yaml", "out", c.package, c.project, std::nullopt, settings::ExtraFields::Forbid,
                               c.title);
    ASSERT_TRUE(options) << c.title;
    EXPECT_EQ(options->package_name, c.expected_package) << c.title;
    EXPECT_EQ(options->project_name, c.expected_project) << c.title;
    EXPECT_EQ(options->extra_fields, settings::ExtraFields::Forbid);
    EXPECT_EQ(options->default_max_retries, 2u);
    EXPECT_EQ(options->layout, settings::Layout::Packaged);
    EXPECT_EQ(options->enum_type, settings::EnumType::PythonEnums);
    EXPECT_FALSE(options->client_class_name);
  }
}

TEST(BuildLoweringOptions, APackageNameMustBeOnePlainPathComponent) {
  for (const char* name : {"my/api", "a\\b", ".", "..", ""}) {
    const base::Result<LoweringOptions> options = build_lowering_options(
        "spec.yaml", "out", std::string(name), std::nullopt, std::nullopt, settings::ExtraFields::Allow, "Title");
    ASSERT_FALSE(options) << name;
    EXPECT_EQ(options.error(), base::Error(base::errors::InvalidPackageName{name}));
  }
  EXPECT_TRUE(build_lowering_options("spec.yaml", "out", std::string("my_api"), std::nullopt, std::string("Client"),
                                     settings::ExtraFields::Allow, ""));
}

}  // namespace
}  // namespace tolvane::ir
