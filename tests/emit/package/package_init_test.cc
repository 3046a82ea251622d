// Package __init__.py files: the lazy-import shape and the names of the root, types and sub-packages.
#include "emit/package/package_init.h"

#include <gtest/gtest.h>

#include "emit/lazy_init_text.h"
#include "emit/templating/template_environment.h"
#include "platform/process.h"

namespace tolvane::emit::package {
namespace {

using lazy_init_text::lazy;

TEST(PackageInit, LazyInitShapeAndOrder) {
  const auto environment = templating::build_template_environment();
  // The name A is given with two modules and out of order. The expected entries are sorted by name
  // and then by module, and both entries for A stay: A from .a, A from .z, B from .b.
  auto text = render_lazy_init(environment, "    from .b import B\n",
                               {{"B", ".b"}, {"A", ".z"}, {"A", ".a"}}, {"B", "A", "A"});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), lazy("    from .b import B\n", {{"A", ".a"}, {"A", ".z"}, {"B", ".b"}}));
  // Names sort by character code, so the capital B comes before a and b.
  EXPECT_EQ(type_checking_line(".x", {"b", "B", "a"}), "    from .x import B, a, b\n");
  // Without names there is no line at all, because Python does not accept an import statement that
  // lists nothing.
  EXPECT_EQ(type_checking_line(".x", {}), "");
}

TEST(PackageInit, RootTypesGroupNeighboursOfOneModule) {
  const auto environment = templating::build_template_environment();
  // Names are sorted across all modules first, and only then do neighbours from one module share a
  // line. AnimalBat falls between Animal and AnimalCat, so .animal gets two lines, one for Animal
  // and one for AnimalCat and AnimalDog.
  auto text = render_root_types_init(environment, {{{"Animal", "AnimalCat", "AnimalDog"}, "animal"},
                                                   {{"Bird"}, "bird"},
                                                   {{"AnimalBat"}, "bat"}});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(),
            lazy("    from .animal import Animal\n    from .bat import AnimalBat\n"
                 "    from .animal import AnimalCat, AnimalDog\n    from .bird import Bird\n",
                 {{"Animal", ".animal"},
                  {"AnimalBat", ".bat"},
                  {"AnimalCat", ".animal"},
                  {"AnimalDog", ".animal"},
                  {"Bird", ".bird"}}));
}

TEST(PackageInit, NamespaceTypesOneLinePerName) {
  const auto environment = templating::build_template_environment();
  // Role and RoleAdmin are neighbours from the same module but still get a line each, unlike in
  // the root types package.
  auto text = render_namespace_types_init(environment, {{{"Role", "RoleAdmin"}, "role"}, {{"Id"}, "id"}});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), lazy("    from .id import Id\n    from .role import Role\n    from .role import RoleAdmin\n",
                               {{"Id", ".id"}, {"Role", ".role"}, {"RoleAdmin", ".role"}}));
}

TEST(PackageInit, SubPackages) {
  const auto environment = templating::build_template_environment();
  // A sub-package with no types, no children and no child types gets four line feeds and none of
  // the lazy-import code.
  auto leaf = render_sub_package_init(environment, {}, {}, {});
  ASSERT_TRUE(leaf.ok());
  EXPECT_EQ(leaf.value(), "\n\n\n\n");
  // The import lines run from the package's own types to its sub-packages and then to the names of
  // those sub-packages, each group sorted. The lookup entries are sorted as one list with capitals
  // first, so Ball, Own and Toy precede admin and toys, and a sub-package maps to the module of
  // its own name.
  auto text = render_sub_package_init(environment, {"Own"}, {"toys", "admin"}, {{"toys", {"Toy", "Ball"}}});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(),
            lazy("    from .types import Own\n    from . import admin, toys\n    from .toys import Ball, Toy\n",
                 {{"Ball", ".toys"}, {"Own", ".types"}, {"Toy", ".toys"}, {"admin", ".admin"}, {"toys", ".toys"}}));
}

TEST(PackageInit, RootPackage) {
  const auto environment = templating::build_template_environment();
  RootInitInputs inputs;
  // The class name yields two exports, since the asynchronous client is the same name with "Async"
  // in front: Acme and AsyncAcme.
  inputs.client_class_name = "Acme";
  auto minimal = render_root_init(environment, inputs);
  ASSERT_TRUE(minimal.ok());
  EXPECT_EQ(minimal.value(),
            lazy("    from ._default_clients import DefaultAioHttpClient, DefaultAsyncHttpxClient\n"
                 "    from .client import Acme, AsyncAcme\n    from .version import __version__\n",
                 {{"Acme", ".client"},
                  {"AsyncAcme", ".client"},
                  {"DefaultAioHttpClient", "._default_clients"},
                  {"DefaultAsyncHttpxClient", "._default_clients"},
                  {"__version__", ".version"}}));

  // The same inputs object is extended, so the second rendering keeps the Acme clients and adds
  // every optional group around them.
  inputs.root_type_names = {"Pet"};
  inputs.error_class_names = {"NotFoundError"};
  inputs.top_level_names = {"pets", "billing"};
  inputs.environment_class_name = "AcmeEnvironment";
  inputs.namespace_types = {{"users", {"User"}}, {"billing", {"Invoice"}}};
  // Turning this off removes the version import that the minimal rendering had, which the search
  // for __version__ below confirms.
  inputs.packaged = false;
  auto full = render_root_init(environment, inputs);
  ASSERT_TRUE(full.ok());
  const std::string& text = full.value();
  // The searched text runs from the TYPE_CHECKING line to _dynamic_imports without a gap, so an
  // extra or misplaced import between them fails the test. Billing comes before users although the
  // inputs name users first.
  EXPECT_NE(text.find("if typing.TYPE_CHECKING:\n    from .types import Pet\n    from .errors import NotFoundError\n"
                      "    from . import billing, pets\n    from ._default_clients import DefaultAioHttpClient, "
                      "DefaultAsyncHttpxClient\n    from .client import Acme, AsyncAcme\n"
                      "    from .environment import AcmeEnvironment\n    from .billing import Invoice\n"
                      "    from .users import User\n_dynamic_imports"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("__version__"), std::string::npos);
  EXPECT_NE(text.find("\"Invoice\": \".billing\""), std::string::npos);
  EXPECT_NE(text.find("\"pets\": \".pets\""), std::string::npos);

  // Compiling checks the syntax without running the module, so the relative imports need no real
  // package behind them. The source goes in through standard input and needs no quoting on the
  // command line.
  const auto compiled = platform::run_process(
      {.argv = {"python3", "-c", "import sys; compile(sys.stdin.read(), '__init__.py', 'exec')"}, .stdin_bytes = text});
  ASSERT_TRUE(compiled.ok());
  EXPECT_TRUE(compiled.output().status.success()) << compiled.output().stderr_bytes;
}

}  // namespace
}  // namespace tolvane::emit::package
