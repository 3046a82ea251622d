// Module locations, import sets and their rendered import blocks.
#include "emit/python/import_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::emit::python {
namespace {

TEST(ModuleLocation, RelativePrefix) {
  // The first dot means the module's own package and each directory below the root adds one: a
  // module in a/b needs three dots, and one in a/b/types needs four.
  EXPECT_EQ(relative_prefix(ModuleLocation::root()), ".");
  EXPECT_EQ(relative_prefix(ModuleLocation::root_types()), "..");
  EXPECT_EQ(relative_prefix(ModuleLocation::errors()), "..");
  // An empty sub-package path counts as the root and adds no level.
  EXPECT_EQ(relative_prefix(ModuleLocation::sub_package("")), ".");
  EXPECT_EQ(relative_prefix(ModuleLocation::sub_package_types("")), "..");
  EXPECT_EQ(relative_prefix(ModuleLocation::sub_package("a/b")), "...");
  EXPECT_EQ(relative_prefix(ModuleLocation::sub_package_types("a/b")), "....");
  EXPECT_EQ(relative_prefix(ModuleLocation::sub_package("users/roles/admins")), "....");
  // The empty part between the two slashes counts as a level, so this path is as deep as one with
  // three names.
  EXPECT_EQ(relative_prefix(ModuleLocation::sub_package("a//b")), "....");
}

TEST(ImportSet, TypeModulePaths) {
  // A type without an entry belongs to the root types package, and an entry with an empty
  // namespace means the same.
  const TypeNamespaces namespaces = {{"NsRole", "users/roles"}, {"Empty", ""}};
  struct Case {
    ModuleLocation location;
    std::string type;
    std::string expected;
  };
  // The type name in snake case is the module name, and the path before it depends on where the
  // import is written. NsRole is .types.ns_role from its own sub-package, but from billing the
  // path climbs to the root first: ..users.roles.types.ns_role.
  const std::vector<Case> cases = {
      {ModuleLocation::root(), "UserRole", ".types.user_role"},
      {ModuleLocation::root_types(), "UserRole", ".user_role"},
      {ModuleLocation::sub_package("users"), "UserRole", "..types.user_role"},
      {ModuleLocation::errors(), "UserRole", "..types.user_role"},
      {ModuleLocation::root_types(), "Empty", ".empty"},
      {ModuleLocation::root(), "NsRole", ".users.roles.types.ns_role"},
      {ModuleLocation::sub_package_types("users/roles"), "NsRole", ".ns_role"},
      {ModuleLocation::sub_package("users/roles"), "NsRole", ".types.ns_role"},
      {ModuleLocation::sub_package("billing"), "NsRole", "..users.roles.types.ns_role"},
      {ModuleLocation::sub_package_types("billing"), "NsRole", "...users.roles.types.ns_role"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportSet(c.location, namespaces).type_module_path(c.type), c.expected) << c.expected;
  }
}

TEST(ImportSet, RendersTheModelExample) {
  ImportSet set(ModuleLocation::root_types());
  set.import_module_as("datetime", "dt");
  set.import_module("typing");
  set.import_module("pydantic");
  // The path to the core package is worked out from the set's location, here "..core". The two
  // names share one line and are sorted, so the one added second comes first.
  set.import_from_core("pydantic_utilities", "UniversalBaseModel");
  set.import_from_core("pydantic_utilities", "IS_PYDANTIC_V2");
  EXPECT_EQ(set.import_type("Pet"), "Pet");
  // One empty line separates the standard modules from everything else; pydantic and the package's
  // relative imports share the second block.
  EXPECT_EQ(set.render(),
            "import datetime as dt\nimport typing\n\nimport pydantic\n"
            "from ..core.pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel\nfrom .pet import Pet");
}

TEST(ImportSet, Rendering) {
  EXPECT_EQ(ImportSet(ModuleLocation::root()).render(), "");

  // Within a block plain imports precede from-imports, and a block that stands alone has no empty
  // line around it.
  ImportSet standard_only(ModuleLocation::root());
  standard_only.import_module("typing");
  standard_only.import_from("collections.abc", "Mapping");
  EXPECT_EQ(standard_only.render(), "import typing\nfrom collections.abc import Mapping");

  ImportSet json_twice(ModuleLocation::root());
  json_twice.import_module("json");
  // Code that relies on _json needs that exact name, so its line is added beside the plain import
  // of json. If the alias is already there, as in the next set, nothing is repeated.
  json_twice.use_json();
  EXPECT_EQ(json_twice.render(), "import json\nimport json as _json");
  ImportSet json_once(ModuleLocation::root());
  json_once.import_module_as("json", "_json");
  json_once.use_json();
  EXPECT_EQ(json_once.render(), "import json as _json");

  // For datetime the alias replaces the plain import, whichever of the two was requested first.
  ImportSet alias_after(ModuleLocation::root());
  alias_after.import_module("datetime");
  alias_after.import_module_as("datetime", "dt");
  ImportSet alias_before(ModuleLocation::root());
  alias_before.import_module_as("datetime", "dt");
  alias_before.import_module("datetime");
  EXPECT_EQ(alias_after.render(), "import datetime as dt");
  EXPECT_EQ(alias_before.render(), "import datetime as dt");

  // Numbers inside module names compare by value, so api2 comes before api10, which plain text
  // order would reverse. typing_extensions shares their block because it is not a standard module.
  ImportSet natural(ModuleLocation::root());
  natural.import_module("api10");
  natural.import_module("api2");
  natural.import_from("api10", "X");
  natural.import_from("api2", "Y");
  natural.import_module("typing_extensions");
  EXPECT_EQ(natural.render(),
            "import api2\nimport api10\nimport typing_extensions\nfrom api2 import Y\nfrom api10 import X");
}

TEST(ImportSet, AliasesAndDeferredTypes) {
  ImportSet set(ModuleLocation::errors());
  // An alias belongs to a pair of module and name, so the ApiError of the core module keeps its
  // plain name while the one from types is renamed. The aliased import gets a line of its own
  // after the module's plain names.
  set.set_alias("..types.api_error", "ApiError", "types_api_error_ApiError");
  set.import_from("..core.api_error", "ApiError");
  EXPECT_EQ(set.import_type("ApiError"), "types_api_error_ApiError");
  set.import_from("..types.api_error", "Other");
  EXPECT_EQ(set.imported_name("..core.api_error", "ApiError"), "ApiError");
  EXPECT_EQ(set.render(),
            "from ..core.api_error import ApiError\nfrom ..types.api_error import Other\n"
            "from ..types.api_error import ApiError as types_api_error_ApiError");

  ImportSet model(ModuleLocation::root_types());
  // The set is told that it serves the module node, so the deferred type Node, which lives there,
  // is returned by name and gets no import line.
  model.set_own_module("node");
  model.set_deferred_types({"Node", "Tree", "Leaf"});
  // Deferral takes precedence over an alias: Tree keeps its own name both in the result and in the
  // deferred line.
  model.set_alias(".tree", "Tree", "ignored_for_deferred");
  EXPECT_EQ(model.import_type("Node"), "Node");
  EXPECT_EQ(model.import_type("Tree"), "Tree");
  EXPECT_EQ(model.import_type("Leaf"), "Leaf");
  EXPECT_EQ(model.import_type("Tree"), "Tree");
  // The lines follow the order of first use, and the second request for Tree adds nothing.
  EXPECT_EQ(model.deferred_lines(), (std::vector<std::string>{"from .tree import Tree", "from .leaf import Leaf"}));
  // This collection has its own order: Leaf stands first although Tree was requested before it.
  EXPECT_EQ(model.deferred_seen().begin()->line, "from .leaf import Leaf");
  EXPECT_EQ(model.deferred_seen().begin()->name, "Leaf");
  EXPECT_EQ(model.render(), "");
  // A type that is not deferred is imported even in its own module.
  EXPECT_EQ(model.import_type("Other"), "Other");
  EXPECT_EQ(model.render(), "from .other import Other");
}

TEST(ImportSet, StandardModules) {
  EXPECT_TRUE(is_stdlib_module("typing"));
  EXPECT_TRUE(is_stdlib_module("collections.abc"));
  EXPECT_FALSE(is_stdlib_module("typing_extensions"));
  EXPECT_FALSE(is_stdlib_module("pydantic"));
  EXPECT_FALSE(is_stdlib_module("urllib"));
  // A leading dot marks a relative path, so ".typing" is a module of the package and not the
  // standard one.
  EXPECT_FALSE(is_stdlib_module(".typing"));
}

}  // namespace
}  // namespace tolvane::emit::python
