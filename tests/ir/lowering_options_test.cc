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
    std::optional<std::string> client_class = std::nullopt;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "Pet Store API", "pet_store_api", "pet_store_api"},
      {std::nullopt, std::nullopt, "", "client", "client"},
      {std::nullopt, std::nullopt, "'!", "client", "client"},
      // The default class name of this package would start with a digit.
      {std::nullopt, std::nullopt, "2048 Game", "_2048game", "_2048game", "GameApi"},
      {std::nullopt, "sdk", "Pet Store", "pet_store", "sdk"},
      {"MyApi", std::nullopt, "ignored", "MyApi", "MyApi"},
  };
  for (const Case& c : cases) {
    const base::Result<LoweringOptions> options =
        build_lowering_options("spec.yaml", "out", c.package, c.project, c.client_class, settings::ExtraFields::Forbid,
                               c.title);
    ASSERT_TRUE(options) << c.title;
    EXPECT_EQ(options->package_name, c.expected_package) << c.title;
    EXPECT_EQ(options->project_name, c.expected_project) << c.title;
    EXPECT_EQ(options->extra_fields, settings::ExtraFields::Forbid);
    EXPECT_EQ(options->default_max_retries, 2u);
    EXPECT_EQ(options->layout, settings::Layout::Packaged);
    EXPECT_EQ(options->enum_type, settings::EnumType::PythonEnums);
    EXPECT_EQ(options->client_class_name, c.client_class);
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

TEST(BuildLoweringOptions, APackageNameMustBeAPythonIdentifier) {
  struct Case {
    const char* name;
    const char* suggestion;
  };
  for (const Case& c : {Case{"my-api", "my_api"}, Case{"2fa", "_2fa"}, Case{"my api", "my_api"},
                        Case{"class", "class_"}, Case{"caf\u00e9", "caf_"}}) {
    const base::Result<LoweringOptions> options = build_lowering_options(
        "spec.yaml", "out", std::string(c.name), std::nullopt, std::nullopt, settings::ExtraFields::Allow, "");
    ASSERT_FALSE(options) << c.name;
    EXPECT_EQ(options.error(), base::Error(base::errors::PackageNameNotIdentifier{c.name, c.suggestion}));
  }
  // A title that is a keyword gives a package Python could not import either.
  const base::Result<LoweringOptions> from_title = build_lowering_options(
      "spec.yaml", "out", std::nullopt, std::nullopt, std::nullopt, settings::ExtraFields::Allow, "Import");
  ASSERT_FALSE(from_title);
  EXPECT_EQ(from_title.error(), base::Error(base::errors::PackageNameNotIdentifier{"import", "import_"}));
}

TEST(BuildLoweringOptions, TheClientClassNameMustBeAPythonIdentifier) {
  struct Case {
    std::optional<std::string> package;
    std::optional<std::string> client_class;
    const char* title;
    const char* rejected;
    const char* suggestion;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "2048 Game", "2048GameApi", "_2048GameApi"},
      {"_2048game", std::nullopt, "", "2048GameApi", "_2048GameApi"},
      {"pets", "My Client", "", "My Client", "My_Client"},
      {"pets", "1Client", "", "1Client", "_1Client"},
      {"pets", "None", "", "None", "None_"},
      {"pets", "", "", "", "Client"},
  };
  for (const Case& c : cases) {
    const base::Result<LoweringOptions> options = build_lowering_options(
        "spec.yaml", "out", c.package, std::nullopt, c.client_class, settings::ExtraFields::Allow, c.title);
    ASSERT_FALSE(options) << c.rejected;
    EXPECT_EQ(options.error(), base::Error(base::errors::ClientClassNameNotIdentifier{c.rejected, c.suggestion}))
        << base::error_message(options.error());
  }
  const base::Result<LoweringOptions> good = build_lowering_options(
      "spec.yaml", "out", std::string("pet_store"), std::nullopt, std::nullopt, settings::ExtraFields::Allow, "");
  ASSERT_TRUE(good);
  EXPECT_EQ(client_class_name_of(*good), "PetStoreApi");
}

}  // namespace
}  // namespace tolvane::ir
