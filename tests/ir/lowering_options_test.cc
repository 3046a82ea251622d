// The options of one lowering: the package name given, else made from the title, else "client".
#include "ir/api/lowering.h"

#include <gtest/gtest.h>

namespace tolvane::ir {
namespace {

using Name = std::optional<std::string>;

base::Result<LoweringOptions> options_of(Name package, Name project, Name client_class, std::string_view title) {
  return build_lowering_options({.package_name = std::move(package),
                                 .project_name = std::move(project),
                                 .client_class_name = std::move(client_class)},
                                title);
}

TEST(BuildLoweringOptions, NamesAndStyleSettings) {
  struct Case {
    Name package;
    Name project;
    const char* title;
    const char* expected_package;
    const char* expected_project;
    const char* expected_client_class;
    Name client_class = std::nullopt;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "Pet Store API", "pet_store_api", "pet_store_api", "PetStoreApiApi"},
      {std::nullopt, std::nullopt, "", "client", "client", "ClientApi"},
      {std::nullopt, std::nullopt, "'!", "client", "client", "ClientApi"},
      // The default class name of this package would start with a digit.
      {std::nullopt, std::nullopt, "2048 Game", "_2048game", "_2048game", "GameApi", "GameApi"},
      {std::nullopt, "sdk", "Pet Store", "pet_store", "sdk", "PetStoreApi"},
      {"MyApi", std::nullopt, "ignored", "MyApi", "MyApi", "MyApiApi"},
  };
  for (const Case& c : cases) {
    const base::Result<LoweringOptions> options = build_lowering_options(
        {.package_name = c.package,
         .project_name = c.project,
         .client_class_name = c.client_class,
         .extra_fields = settings::ExtraFields::Forbid,
         .enum_type = settings::EnumType::Literals,
         .default_max_retries = 5,
         .layout = settings::Layout::Flat},
        c.title);
    ASSERT_TRUE(options) << c.title;
    const LoweringOptions expected{.package_name = c.expected_package,
                                   .project_name = c.expected_project,
                                   .client_class_name = c.expected_client_class,
                                   .default_max_retries = 5,
                                   .enum_type = settings::EnumType::Literals,
                                   .layout = settings::Layout::Flat,
                                   .extra_fields = settings::ExtraFields::Forbid,
                                   .name_methods_apart = true};
    EXPECT_EQ(*options, expected) << c.title;
  }
}

TEST(BuildLoweringOptions, APackageNameMustBeOnePlainPathComponent) {
  for (const char* name : {"my/api", "a\\b", ".", "..", ""}) {
    const base::Result<LoweringOptions> options = options_of(std::string(name), std::nullopt, std::nullopt, "Title");
    ASSERT_FALSE(options) << name;
    EXPECT_EQ(options.error(), base::Error(base::errors::InvalidPackageName{name}));
  }
  EXPECT_TRUE(options_of(std::string("my_api"), std::nullopt, std::string("Client"), ""));
}

TEST(BuildLoweringOptions, APackageNameMustBeAPythonIdentifier) {
  struct Case {
    const char* name;
    const char* suggestion;
  };
  for (const Case& c : {Case{"my-api", "my_api"}, Case{"2fa", "_2fa"}, Case{"my api", "my_api"},
                        Case{"class", "class_"}, Case{"caf\u00e9", "caf_"}}) {
    const base::Result<LoweringOptions> options = options_of(std::string(c.name), std::nullopt, std::nullopt, "");
    ASSERT_FALSE(options) << c.name;
    EXPECT_EQ(options.error(), base::Error(base::errors::PackageNameNotIdentifier{c.name, c.suggestion}));
  }
  // A title that is a keyword gives a package Python could not import either.
  const base::Result<LoweringOptions> from_title = options_of(std::nullopt, std::nullopt, std::nullopt, "Import");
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
    const base::Result<LoweringOptions> options = options_of(c.package, std::nullopt, c.client_class, c.title);
    ASSERT_FALSE(options) << c.rejected;
    EXPECT_EQ(options.error(), base::Error(base::errors::ClientClassNameNotIdentifier{c.rejected, c.suggestion}))
        << base::error_message(options.error());
  }
  const base::Result<LoweringOptions> good = options_of(std::string("pet_store"), std::nullopt, std::nullopt, "");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->client_class_name, "PetStoreApi");
}

}  // namespace
}  // namespace tolvane::ir
