// The emission driver end to end: a lowered API built by hand, writers of later modules replaced by stubs that
// name their inputs, the file list in order with the texts of the package files, formatting and its failures.
#include "emit/emit_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "pyfmt/ruff_test_support.h"

namespace tolvane::emit {
namespace {

using testing::RuffScratch;

ir::TypeDefinition model(std::string name, std::string module) {
  ir::Model model;
  model.type_name = std::move(name);
  model.module_name = std::move(module);
  return model;
}

ir::TypeDefinition animal_union() {
  ir::DiscriminatedUnion on;
  on.type_name = "Animal";
  on.module_name = "animal";
  on.discriminant = "kind";
  for (const char* variant : {"AnimalDog", "AnimalCat"}) {
    ir::DiscriminatedVariant v;
    v.class_name = variant;
    on.variants.push_back(v);
  }
  return on;
}

ir::Endpoint endpoint(std::string group_path, bool supported) {
  ir::Endpoint endpoint;
  endpoint.group_path = std::move(group_path);
  endpoint.method_name = "get";
  endpoint.request_method = "GET";
  endpoint.supported = supported;
  return endpoint;
}

// Root types Pet and the union Animal; namespaced Toy (pets), Note (the empty namespace), Tag (misc, a namespace
// with types only); sub-clients pets, pets/toys (its only endpoint unsupported), store/orders (store is a
// namespace-only path); one root endpoint and one error class.
ir::LoweredApi sample_api(settings::Layout layout) {
  ir::LoweredApi api;
  api.options.package_name = "acme";
  api.options.project_name = "acme-sdk";
  api.options.client_class_name = "Acme";
  api.type_definitions = {model("Pet", "pet"), animal_union()};
  api.namespaced_types = {{model("Toy", "toy"), "pets"}, {model("Note", "note"), ""}, {model("Tag", "tag"), "misc"}};
  api.subclient_paths = {"pets", "pets/toys", "store/orders"};
  api.endpoints = {endpoint("", true), endpoint("pets", true), endpoint("pets/toys", false),
                   endpoint("store/orders", true), endpoint("", false)};
  api.errors.emplace_back();
  api.errors.back().class_name = "NotFoundError";
  api.options.layout = layout;
  return api;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

base::GeneratedFile comment_file(std::string path, const std::string& comment) {
  return {std::move(path), "# " + comment + "\n"};
}

// Stubs that write one comment line naming what they were given.
SdkWriters stub_writers() {
  SdkWriters writers;
  writers.type_modules = [](const templating::Environment&, const ir::LoweredApi&,
                            const python::TypeNamespaces& namespaces) -> TypeModuleWriter {
    std::string where;
    for (const auto& [name, path] : namespaces) where += " " + name + "=" + path;
    return [where](const ir::TypeDefinition& definition, const python::ModuleLocation& location) {
      return base::Result<std::string>("# " + ir::type_name_of(definition) + " in '" + location.path() + "';" +
                                       where + "\n");
    };
  };
  writers.core_modules = [](const ir::LoweredApi& api, bool uses_pagination) {
    return std::vector<base::GeneratedFile>{
        {"src/" + api.options.package_name + "/core/__init__.py", uses_pagination ? "# paginates\n" : "\n"}};
  };
  writers.client_wrapper = [](const templating::Environment&, const ir::LoweredApi& api) {
    return base::Result<base::GeneratedFile>(
        comment_file("src/" + api.options.package_name + "/core/client_wrapper.py", "wrapper"));
  };
  writers.environment_module = [](const templating::Environment&, const ir::LoweredApi& api) {
    return base::Result<base::GeneratedFile>(
        comment_file("src/" + api.options.package_name + "/environment.py", "env"));
  };
  writers.raw_client = [](const templating::Environment&, const ir::LoweredApi& api, const std::string& path,
                          std::span<const ir::Endpoint* const> endpoints, const python::TypeNamespaces&) {
    const std::string dir = path.empty() ? "" : path + "/";
    const std::string file = "src/" + api.options.package_name + "/" + dir + "raw_client.py";
    return base::Result<base::GeneratedFile>(comment_file(file, std::to_string(endpoints.size()) + " endpoints"));
  };
  writers.client = [](const templating::Environment&, const ClientContext& context,
                      std::span<const ir::Endpoint* const> endpoints) {
    return base::Result<base::GeneratedFile>(
        comment_file("src/" + context.api->options.package_name + "/" + context.path + "/client.py",
                     std::to_string(endpoints.size()) + " endpoints; children: " + joined(context.children) +
                         "; examples as packaged: " + (context.examples_as_packaged ? "yes" : "no")));
  };
  writers.root_client = [](const templating::Environment&, const RootClientContext& context) {
    return base::Result<base::GeneratedFile>(
        comment_file("src/" + context.api->options.package_name + "/client.py",
                     "children: " + joined(context.root_children) + "; " +
                         std::to_string(context.root_endpoints.size()) + " endpoints"));
  };
  writers.errors = [](const templating::Environment&, const ir::LoweredApi& api, const python::TypeNamespaces&) {
    return base::Result<std::vector<base::GeneratedFile>>(std::vector<base::GeneratedFile>{
        comment_file("src/" + api.options.package_name + "/errors/not_found_error.py", "error")});
  };
  writers.readme = [](const templating::Environment&, const ir::LoweredApi&) {
    return base::Result<std::optional<base::GeneratedFile>>(std::nullopt);
  };
  writers.reference = [](const templating::Environment&, const ir::LoweredApi&,
                         const std::vector<std::string>& order, const python::TypeNamespaces&) {
    return base::Result<base::GeneratedFile>(base::GeneratedFile{"reference.md", joined(order) + "\n"});
  };
  writers.packaging = [](const templating::Environment&, const ir::LoweredApi& api) {
    std::vector<base::GeneratedFile> files;
    if (api.options.layout == settings::Layout::Packaged) files.push_back({"pyproject.toml", "[project]\n"});
    return base::Result<std::vector<base::GeneratedFile>>(std::move(files));
  };
  return writers;
}

const std::string kHead =
    "# This file was auto-generated by tolvane from an OpenAPI document.\n\n\n\nimport typing\n"
    "from importlib import import_module\n\nif typing.TYPE_CHECKING:\n";

const std::string kTail =
    "\n\n\ndef __getattr__(attr_name: str) -> typing.Any:\n"
    "    module_name = _dynamic_imports.get(attr_name)\n"
    "    if module_name is None:\n"
    "        raise AttributeError(f\"No {attr_name} found in _dynamic_imports for module name -> {__name__}\")\n"
    "    try:\n"
    "        module = import_module(module_name, __package__)\n"
    "        if module_name == f\".{attr_name}\":\n"
    "            return module\n"
    "        else:\n"
    "            return getattr(module, attr_name)\n"
    "    except ImportError as e:\n"
    "        raise ImportError(f\"Failed to import {attr_name} from {module_name}: {e}\") from e\n"
    "    except AttributeError as e:\n"
    "        raise AttributeError(f\"Failed to get {attr_name} from {module_name}: {e}\") from e\n"
    "\n\ndef __dir__():\n"
    "    lazy_attrs = list(_dynamic_imports.keys())\n"
    "    return sorted(lazy_attrs)\n\n\n";

// A lazy-import __init__.py as written, before formatting; `entries` are (name, module) in their order.
std::string lazy(const std::string& type_checking, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string dynamic;
  std::string all;
  for (const auto& [name, module] : entries) {
    dynamic += (dynamic.empty() ? "\"" : ", \"") + name + "\": \"" + module + "\"";
    all += (all.empty() ? "\"" : ", \"") + name + "\"";
  }
  return kHead + type_checking + "_dynamic_imports: typing.Dict[str, str] = {" + dynamic + "}" + kTail +
         "__all__ = [" + all + "]\n";
}

std::string root_init(bool packaged) {
  std::vector<std::pair<std::string, std::string>> entries = {
      {"Acme", ".client"},
      {"Animal", ".types"},
      {"AnimalCat", ".types"},
      {"AnimalDog", ".types"},
      {"AsyncAcme", ".client"},
      {"DefaultAioHttpClient", "._default_clients"},
      {"DefaultAsyncHttpxClient", "._default_clients"},
      {"NotFoundError", ".errors"},
      {"Note", ".types"},
      {"Pet", ".types"},
      {"Tag", ".misc"},
      {"Toy", ".pets"}};
  if (packaged) entries.push_back({"__version__", ".version"});
  for (const char* name : {"misc", "pets", "store"}) entries.push_back({name, std::string(".") + name});
  return lazy(std::string("    from .types import Animal, AnimalCat, AnimalDog, Note, Pet\n") +
                  "    from .errors import NotFoundError\n"
                  "    from . import misc, pets, store\n"
                  "    from ._default_clients import DefaultAioHttpClient, DefaultAsyncHttpxClient\n"
                  "    from .client import Acme, AsyncAcme\n"
                  "    from .misc import Tag\n"
                  "    from .pets import Toy\n" +
                  (packaged ? "    from .version import __version__\n" : ""),
              entries);
}

struct Expected {
  std::string path;
  std::string text;  // before formatting
};

std::vector<Expected> expected_packaged() {
  return {
      {"src/acme/version.py",
       "from importlib import metadata\n\n__version__ = metadata.version(\"acme-sdk\")\n"},
      {"src/acme/py.typed", ""},
      {"src/acme/types/pet.py", "# Pet in ''; Note= Tag=misc Toy=pets\n"},
      {"src/acme/types/animal.py", "# Animal in ''; Note= Tag=misc Toy=pets\n"},
      {"src/acme/types/note.py", "# Note in ''; Note= Tag=misc Toy=pets\n"},
      {"src/acme/misc/types/tag.py", "# Tag in 'misc'; Note= Tag=misc Toy=pets\n"},
      {"src/acme/misc/types/__init__.py", lazy("    from .tag import Tag\n", {{"Tag", ".tag"}})},
      {"src/acme/pets/types/toy.py", "# Toy in 'pets'; Note= Tag=misc Toy=pets\n"},
      {"src/acme/pets/types/__init__.py", lazy("    from .toy import Toy\n", {{"Toy", ".toy"}})},
      {"src/acme/core/__init__.py", "\n"},
      {"src/acme/core/client_wrapper.py", "# wrapper\n"},
      {"src/acme/pets/__init__.py",
       lazy("    from .types import Toy\n    from . import toys\n", {{"Toy", ".types"}, {"toys", ".toys"}})},
      {"src/acme/pets/toys/__init__.py", "\n\n\n\n"},
      {"src/acme/store/orders/__init__.py", "\n\n\n\n"},
      {"src/acme/store/__init__.py", lazy("    from . import orders\n", {{"orders", ".orders"}})},
      {"src/acme/misc/__init__.py", lazy("    from .types import Tag\n", {{"Tag", ".types"}})},
      {"src/acme/raw_client.py", "# 1 endpoints\n"},
      {"src/acme/pets/raw_client.py", "# 1 endpoints\n"},
      {"src/acme/pets/client.py", "# 1 endpoints; children: pets/toys; examples as packaged: yes\n"},
      {"src/acme/store/orders/raw_client.py", "# 1 endpoints\n"},
      {"src/acme/store/orders/client.py", "# 1 endpoints; children: ; examples as packaged: yes\n"},
      {"src/acme/store/raw_client.py", "# 0 endpoints\n"},
      {"src/acme/store/client.py", "# 0 endpoints; children: store/orders; examples as packaged: yes\n"},
      {"src/acme/client.py", "# children: pets, store; 1 endpoints\n"},
      {"src/acme/errors/not_found_error.py", "# error\n"},
      {"src/acme/types/__init__.py",
       lazy("    from .animal import Animal, AnimalCat, AnimalDog\n    from .note import Note\n"
            "    from .pet import Pet\n",
            {{"Animal", ".animal"}, {"AnimalCat", ".animal"}, {"AnimalDog", ".animal"}, {"Note", ".note"},
             {"Pet", ".pet"}})},
      {"src/acme/__init__.py", root_init(true)},
      {"README.md", ""},
      {"reference.md", "pets, pets/toys, store/orders\n"},
      {"pyproject.toml", "[project]\n"},
  };
}

// Each expected Python module as ruff formats it alone (run in the scratch working directory).
void expect_files(const std::vector<base::GeneratedFile>& files, const std::vector<Expected>& expected,
                  const std::string& strip_prefix) {
  std::vector<std::string> paths;
  std::vector<std::string> expected_paths;
  for (const base::GeneratedFile& file : files) paths.push_back(file.path);
  for (const Expected& file : expected) {
    expected_paths.push_back(file.path.starts_with(strip_prefix) ? file.path.substr(strip_prefix.size()) : file.path);
  }
  ASSERT_EQ(paths, expected_paths);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& path = expected[i].path;
    const bool formatted = path.ends_with(".py") && expected[i].text.find_first_not_of('\n') != std::string::npos &&
                           !path.starts_with("src/acme/core/__init__");
    const std::string text = formatted ? testing::format_alone(path, expected[i].text) : expected[i].text;
    EXPECT_EQ(files[i].contents, text) << path;
  }
}

TEST(EmitSdk, PackagedLayoutFileOrderAndPackageFiles) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  auto files = emit_sdk_with(sample_api(settings::Layout::Packaged), stub_writers());
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  expect_files(files.value(), expected_packaged(), "");
}

TEST(EmitSdk, FlatLayoutDropsVersionTypingMarkerAndPrefix) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  auto files = emit_sdk_with(sample_api(settings::Layout::Flat), stub_writers());
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  std::vector<Expected> expected;
  for (Expected& file : expected_packaged()) {
    if (file.path == "src/acme/version.py" || file.path == "src/acme/py.typed" || file.path == "README.md" ||
        file.path == "pyproject.toml") {
      continue;
    }
    if (file.path.ends_with("client.py")) {
      const std::size_t yes = file.text.find("packaged: yes");
      if (yes != std::string::npos) file.text.replace(yes, 13, "packaged: no");
    }
    if (file.path == "src/acme/__init__.py") file.text = root_init(false);
    expected.push_back(std::move(file));
  }
  expect_files(files.value(), expected, "src/acme/");
}

TEST(EmitSdk, SmallApisAndTheVornPackageInTheFlatLayout) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  ir::LoweredApi api;
  api.options.package_name = "vorn";
  api.options.project_name = "vorn";
  api.options.client_class_name = "Vorn";
  api.subclient_paths = {"a/b"};
  api.endpoints = {endpoint("a/b", true)};
  api.environments.emplace();
  api.environments->class_name = "VornEnvironment";
  api.options.layout = settings::Layout::Flat;
  auto files = emit_sdk_with(api, stub_writers());
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : files.value()) {
    paths.push_back(file.path);
    if (file.path.ends_with("/client.py")) {
      EXPECT_NE(file.contents.find("examples as packaged: yes"), std::string::npos) << file.path;
    }
  }
  // No root endpoints: no root raw_client.py; no types: no types/__init__.py; no README in the flat layout.
  EXPECT_EQ(paths, (std::vector<std::string>{"core/__init__.py", "core/client_wrapper.py", "environment.py",
                                             "a/b/__init__.py", "a/__init__.py", "a/b/raw_client.py",
                                             "a/b/client.py", "a/raw_client.py", "a/client.py", "client.py",
                                             "__init__.py", "reference.md"}));
  EXPECT_NE(files.value()[10].contents.find("from .environment import VornEnvironment"), std::string::npos);

  // Types of the empty namespace alone make the root types package.
  api.namespaced_types = {{model("Note", "note"), ""}};
  files = emit_sdk_with(api, stub_writers());
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  paths.clear();
  for (const base::GeneratedFile& file : files.value()) paths.push_back(file.path);
  EXPECT_EQ(paths[0], "types/note.py");
  EXPECT_EQ(paths[paths.size() - 3], "types/__init__.py");
}

TEST(EmitSdk, EveryWriterIsFilled) {
  const SdkWriters writers = sdk_writers();
  EXPECT_TRUE(writers.type_modules && writers.core_modules && writers.client_wrapper && writers.environment_module &&
              writers.raw_client && writers.client && writers.root_client && writers.errors && writers.readme &&
              writers.reference && writers.packaging);
}

TEST(EmitSdk, CallsOnlyTheWritersTheApiNeeds) {
  RuffScratch scratch;
  RuffScratch::set_path(scratch.tools().string());  // were anything formatted, ruff would be missing
  ir::LoweredApi api = sample_api(settings::Layout::Packaged);
  SdkWriters writers = stub_writers();
  // Writers an API does not need may be missing.
  writers.errors = nullptr;
  writers.environment_module = nullptr;
  writers.client = nullptr;
  api.errors.clear();
  api.subclient_paths.clear();
  api.endpoints = {endpoint("", true)};
  auto format_error = emit_sdk_with(api, writers);
  ASSERT_FALSE(format_error.ok());
  EXPECT_TRUE(
      base::error_message(format_error.error()).starts_with("formatting src/acme/version.py with ruff failed"));
}

TEST(EmitSdk, FirstWriterErrorEndsEmissionBeforeFormatting) {
  RuffScratch scratch;
  RuffScratch::set_path(scratch.tools().string());
  SdkWriters writers = stub_writers();
  writers.client = [](const templating::Environment&, const ClientContext& context,
                      std::span<const ir::Endpoint* const>) -> base::Result<base::GeneratedFile> {
    return base::errors::Render{context.path, "boom"};
  };
  auto files = emit_sdk_with(sample_api(settings::Layout::Packaged), writers);
  ASSERT_FALSE(files.ok());
  EXPECT_EQ(base::error_message(files.error()), "template rendering failed for pets: boom");
}

// Two types of one package in one module would lose the first file; the pipeline refuses such a document, so
// emission meeting one is a broken assumption.
TEST(EmitSdkDeathTest, WritesEveryPathOnce) {
  ir::LoweredApi api = sample_api(settings::Layout::Packaged);
  api.type_definitions.push_back(model("PetAgain", "pet"));
  EXPECT_DEATH((void)render_sdk_files(api, stub_writers()), "emission writes every path once");
}

TEST(EmitSdk, FormatterFailuresNameTheFirstPythonModule) {
  RuffScratch scratch;
  RuffScratch::set_path(scratch.tools().string());
  auto missing = emit_sdk_with(sample_api(settings::Layout::Packaged), stub_writers());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(base::error_message(missing.error()),
            "formatting src/acme/version.py with ruff failed: `ruff` was not found on PATH; install it (e.g. `pip "
            "install ruff` or see https://docs.astral.sh/ruff/installation/) \xE2\x80\x94 tolvane defers Python "
            "formatting to ruff");
  // In the flat layout the formatter still sees the packaged paths.
  missing = emit_sdk_with(sample_api(settings::Layout::Flat), stub_writers());
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(base::error_message(missing.error())
                  .starts_with("formatting src/acme/types/pet.py with ruff failed: `ruff` was not found on PATH"));

  testing::write_text(scratch.tools() / "ruff", "#!/bin/sh\n/bin/cat >/dev/null\necho '  bad input  ' >&2\nexit 3\n",
                      true);
  auto failed = emit_sdk_with(sample_api(settings::Layout::Packaged), stub_writers());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(base::error_message(failed.error()),
            "formatting src/acme/version.py with ruff failed: ruff exited with exit status: 3: bad input");
}

// The built writers, with stubs in the seams still empty.
SdkWriters built_and_stub_writers() {
  SdkWriters writers = sdk_writers();
  const SdkWriters stubs = stub_writers();
  if (!writers.type_modules) writers.type_modules = stubs.type_modules;
  if (!writers.core_modules) writers.core_modules = stubs.core_modules;
  if (!writers.client_wrapper) writers.client_wrapper = stubs.client_wrapper;
  if (!writers.environment_module) writers.environment_module = stubs.environment_module;
  if (!writers.raw_client) writers.raw_client = stubs.raw_client;
  if (!writers.client) writers.client = stubs.client;
  if (!writers.root_client) writers.root_client = stubs.root_client;
  if (!writers.errors) writers.errors = stubs.errors;
  if (!writers.readme) writers.readme = stubs.readme;
  if (!writers.reference) writers.reference = stubs.reference;
  if (!writers.packaging) writers.packaging = stubs.packaging;
  return writers;
}

std::vector<std::string> paths_of(const std::vector<base::GeneratedFile>& files) {
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : files) paths.push_back(file.path);
  return paths;
}

bool has(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(EmitSdk, BuiltWritersInBothLayouts) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  auto packaged = emit_sdk_with(sample_api(settings::Layout::Packaged), built_and_stub_writers());
  ASSERT_TRUE(packaged.ok()) << base::error_message(packaged.error());
  const std::vector<std::string> paths = paths_of(packaged.value());
  for (const char* path : {"src/acme/version.py", "src/acme/py.typed", "src/acme/core/pydantic_utilities.py",
                           "pyproject.toml", "src/acme/types/pet.py", "src/acme/pets/types/toy.py"}) {
    EXPECT_TRUE(has(paths, path)) << path;
  }
  auto flat = emit_sdk_with(sample_api(settings::Layout::Flat), built_and_stub_writers());
  ASSERT_TRUE(flat.ok()) << base::error_message(flat.error());
  const std::vector<std::string> flat_paths = paths_of(flat.value());
  for (const std::string& path : flat_paths) {
    EXPECT_FALSE(path.starts_with("src/")) << path;
    EXPECT_NE(path, "version.py");
    EXPECT_NE(path, "py.typed");
    EXPECT_NE(path, "pyproject.toml");
  }
  EXPECT_TRUE(has(flat_paths, "core/pydantic_utilities.py"));
  EXPECT_TRUE(has(flat_paths, "types/pet.py"));
}

// Document and configuration text that lands in Python must neither break nor hijack the module: every emitted
// module compiles, and importing the package runs none of that text.
TEST(EmitSdk, HostileProjectNameCompilesAndRunsNothing) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  ir::LoweredApi api = sample_api(settings::Layout::Packaged);
  api.options.project_name = "x\")\nopen(\"PWNED\", \"w\")\nprint(\"\"\"\\\x01";
  api.options.project_name += std::string(1, '\0');
  auto files = emit_sdk_with(api, stub_writers());
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  const std::filesystem::path out = scratch.work() / "out";
  for (const base::GeneratedFile& file : files.value()) testing::write_text(out / file.path, file.contents);
  auto compiled = platform::run_process(
      {.argv = {"python3", "-c",
                "import pathlib, py_compile, sys\n"
                "for p in sorted(pathlib.Path(sys.argv[1]).rglob('*.py')): py_compile.compile(str(p), doraise=True)\n"
                "import runpy; runpy.run_path(sys.argv[1] + '/src/acme/version.py', run_name='v')\n",
                out.string()},
       .stdin_bytes = ""});
  ASSERT_TRUE(compiled.ok());
  // Importing version.py asks for the distribution's metadata, which is not installed: that error is the only
  // thing it may do.
  EXPECT_NE(compiled.output().stderr_bytes.find("PackageNotFoundError"), std::string::npos)
      << compiled.output().stderr_bytes;
  EXPECT_FALSE(std::filesystem::exists(scratch.work() / "PWNED"));
}


// Document text in type modules: descriptions with """ and a NUL, wire names, enum values, literal values and a
// discriminant value holding quotes and backslashes. Every module compiles, the types import, and none of the
// text runs.
TEST(EmitSdk, HostileDocumentTextInTypeModules) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  const std::string payload = std::string("end \"\"\"\nopen(\"PWNED\", \"w\")\n\"\"\" \\") + '\0' + " tail";
  ir::LoweredApi api;
  api.options.package_name = "acme";
  api.options.project_name = "acme";
  api.options.client_class_name = "Acme";
  ir::Model pet;
  pet.type_name = "Pet";
  pet.module_name = "pet";
  pet.docstring = payload;
  ir::ModelField name;
  name.wire_name = "na\"me\\";
  name.python_name = "name";
  name.description = payload;
  name.type_ref = ir::TypeRef::primitive(ir::PrimitiveKind::Str);
  name.optional = true;
  pet.fields.push_back(name);
  ir::ModelField mode = name;
  mode.wire_name = "mode";
  mode.python_name = "mode";
  mode.type_ref = ir::TypeRef::named("Mode");
  pet.fields.push_back(mode);
  ir::Enum color;
  color.type_name = "Color";
  color.module_name = "color";
  color.docstring = payload;
  color.members.push_back(ir::EnumMember{.name = "QUOTE", .value = payload, .python_name = "quote",
                                         .docstring = payload});
  ir::Alias alias{.type_name = "Mode",
                  .module_name = "mode",
                  .docstring = payload,
                  .target = ir::TypeRef::literal({payload, "\"\"\"", "z\\"})};
  api.type_definitions = {pet, color, alias};
  for (settings::EnumType enum_type : {settings::EnumType::PythonEnums, settings::EnumType::Literals}) {
    api.options.enum_type = enum_type;
    auto files = emit_sdk_with(api, built_and_stub_writers());
    ASSERT_TRUE(files.ok()) << base::error_message(files.error());
    const std::filesystem::path out = scratch.work() / ("out-" + std::string(settings::word(enum_type)));
    for (const base::GeneratedFile& file : files.value()) testing::write_text(out / file.path, file.contents);
    auto run = platform::run_process(
        {.argv = {(testing::venv_bin() / "python").string(), "-c",
                  "import pathlib, py_compile, sys\n"
                  "for p in sorted(pathlib.Path(sys.argv[1]).rglob('*.py')): py_compile.compile(str(p), doraise=True)\n"
                  "sys.path.insert(0, sys.argv[1] + '/src')\n"
                  "from acme.types.pet import Pet\n"
                  "from acme.types.color import Color\n"
                  "from acme.types.mode import Mode\n"
                  "assert '\"\"\"' in Pet.__doc__, Pet.__doc__\n"
                  "print(Pet.model_validate({'na\"me\\\\': 'x'}).name)\n",
                  out.string()},
         .stdin_bytes = ""});
    ASSERT_TRUE(run.ok());
    EXPECT_TRUE(run.output().status.success()) << run.output().stderr_bytes;
    EXPECT_EQ(run.output().stdout_bytes, "x\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.work() / "PWNED"));
  }
}

}  // namespace
}  // namespace tolvane::emit
