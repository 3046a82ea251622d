// The options of one lowering: the package name given, else made from the title, else "client".
#include "ir/api/lowering.h"

#include <gtest/gtest.h>

namespace tolvane::ir {
namespace {

using Name = std::optional<std::string>;

// Shorthand for the tests that vary just the three names and the title: the other settings keep
// their defaults, and no warnings list is passed.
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
  // `Api` is appended even to a name that ends in it, so `Pet Store API` gives `PetStoreApiApi`. A
  // title with no usable characters, such as `'!`, gives the same names as an empty one. For `2048
  // Game` the package and class get a leading underscore, while the project name may start with a
  // digit and stays `2048game`.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "Pet Store API", "pet_store_api", "pet_store_api", "PetStoreApiApi"},
      {std::nullopt, std::nullopt, "", "client", "client", "ClientApi"},
      {std::nullopt, std::nullopt, "'!", "client", "client", "ClientApi"},
      // Names made from the title that could not work are replaced, those given kept; the class keeps the
      // title's name when the package is replaced.
      {std::nullopt, std::nullopt, "2048 Game", "_2048game", "2048game", "GameApi", "GameApi"},
      {std::nullopt, "game", "2048 Game", "_2048game", "game", "_2048GameApi"},
      {std::nullopt, std::nullopt, "2048 Game", "_2048game", "2048game", "_2048GameApi"},
      {std::nullopt, std::nullopt, "Import", "import_api", "import_api", "ImportApi"},
      {std::nullopt, std::nullopt, "Profile", "profile_api", "profile_api", "ProfileApi"},
      {std::nullopt, std::nullopt, "Certifi", "certifi_api", "certifi_api", "CertifiApi"},
      {std::nullopt, "sdk", "Profile", "profile_api", "sdk", "ProfileApi"},
      {std::nullopt, "sdk", "Pet Store", "pet_store", "sdk", "PetStoreApi"},
      {"MyApi", std::nullopt, "ignored", "MyApi", "MyApi", "MyApiApi"},
  };
  for (const Case& c : cases) {
    // The settings besides the names are the same for each row and must come back unchanged,
    // whatever happens to the names.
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
    // The whole value is compared, so `departures`, `own_naming_extensions` and `spread`, which
    // the call does not set, are pinned to what the builder leaves there.
    const LoweringOptions expected{.package_name = c.expected_package,
                                   .project_name = c.expected_project,
                                   .client_class_name = c.expected_client_class,
                                   .default_max_retries = 5,
                                   .enum_type = settings::EnumType::Literals,
                                   .layout = settings::Layout::Flat,
                                   .extra_fields = settings::ExtraFields::Forbid,
                                   .departures = {},
                                   .own_naming_extensions = openapi::OwnNamingExtensions::Read,
                                   .spread = {}};
    EXPECT_EQ(*options, expected) << c.title;
  }
}

TEST(BuildLoweringOptions, APackageNameMustBeOnePlainPathComponent) {
  // The empty string is a name that was given, unlike `std::nullopt`: it is refused instead of
  // being replaced by one made from the title.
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
  // These are single path components, so they pass the check above and fail on the identifier
  // rule, with an error of its own. A given name is refused with a suggestion, not rewritten:
  // `class` suggests `class_`, whereas the title `Class` is turned into `class_api`. The rule is
  // narrower than Python's, which would accept the accented letter in the last name.
  for (const Case& c : {Case{"my-api", "my_api"}, Case{"2fa", "_2fa"}, Case{"my api", "my_api"},
                        Case{"class", "class_"}, Case{"caf\u00e9", "caf_"}}) {
    const base::Result<LoweringOptions> options = options_of(std::string(c.name), std::nullopt, std::nullopt, "");
    ASSERT_FALSE(options) << c.name;
    EXPECT_EQ(options.error(), base::Error(base::errors::PackageNameNotIdentifier{c.name, c.suggestion}));
  }
}

// The warnings that say a name made from the title was replaced; none when a name was given or nothing replaced.
TEST(BuildLoweringOptions, AReplacedTitleNameIsReportedOnce) {
  struct Case {
    Name package;
    Name client_class;
    const char* title;
    std::vector<std::string> warnings;
    Name project = std::nullopt;
  };
  // `1Forge` makes the package `_1forge`, a valid identifier, so just the project and class names
  // are reported, both in one warning. Giving the class drops its half of the text. Giving the
  // package `forge` leaves nothing to report, because the project and class names then come from
  // it and not from the title.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "1Forge",
       {"info/title: the title \"1Forge\" makes the project name `_1forge`, which no installer accepts (a "
        "distribution name starts with a letter or digit), and the client class name `1ForgeApi`, which starts with "
        "a digit and is no Python class name; the SDK uses `1forge` and `_1ForgeApi` instead (set `project-name` "
        "and `client-class-name`, or pass `--project-name` and `--client-class-name`, to choose others)"}},
      {std::nullopt, std::nullopt, "Profile",
       {"info/title: the title \"Profile\" makes the package name `profile`, a module of Python's standard "
        "library, which the installed SDK would hide; the SDK uses `profile_api` instead (set `package-name`, or "
        "pass `--package-name`, to choose another)"}},
      {std::nullopt, std::nullopt, "Class",
       {"info/title: the title \"Class\" makes the package name `class`, a Python keyword, which no import can "
        "name; the SDK uses `class_api` instead (set `package-name`, or pass `--package-name`, to choose "
        "another)"}},
      {std::nullopt, "Client", "1Forge",
       {"info/title: the title \"1Forge\" makes the project name `_1forge`, which no installer accepts (a "
        "distribution name starts with a letter or digit); the SDK uses `1forge` instead (set `project-name`, or "
        "pass `--project-name`, to choose another)"}},
      {"forge", std::nullopt, "1Forge", {}},
      {std::nullopt, "Client", "1Forge", {}, "forge"},
      {std::nullopt, std::nullopt, "Pet Store", {}},
  };
  for (const Case& c : cases) {
    base::Warnings warnings;
    // A replaced name is a warning and not an error, so the build must succeed in every row while
    // the list is filled through the pointer.
    ASSERT_TRUE(build_lowering_options(
        {.package_name = c.package, .project_name = c.project, .client_class_name = c.client_class}, c.title,
                                       &warnings))
        << c.title;
    std::vector<std::string> lines;
    for (const base::Warning& warning : warnings) {
      EXPECT_EQ(warning.kind, base::WarningKind::NameFromTitleReplaced);
      lines.push_back(warning.place + ": " + warning.what);
    }
    // An exact match, so a second warning for the same title fails too.
    EXPECT_EQ(lines, c.warnings) << c.title;
  }
}

TEST(BuildLoweringOptions, TheClientClassNameMustBeAPythonIdentifier) {
  struct Case {
    std::optional<std::string> package;
    std::optional<std::string> client_class;
    const char* title;
    // The name the error quotes; it differs from `client_class` where that is unset and the name
    // is made from the package.
    const char* rejected;
    const char* suggestion;
  };
  // In the first row the class name comes from the given package `_2048game`: the underscore is
  // lost, and `2048GameApi` is refused for its leading digit, whereas the same name made from a
  // title is replaced. An empty class name counts as given, so it is refused with `Client` as the
  // suggestion.
  const Case cases[] = {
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
  // With a usable package name and no class name, the class is derived: `pet_store` becomes
  // `PetStore` plus `Api`.
  const base::Result<LoweringOptions> good = options_of(std::string("pet_store"), std::nullopt, std::nullopt, "");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->client_class_name, "PetStoreApi");
}

}  // namespace
}  // namespace tolvane::ir
