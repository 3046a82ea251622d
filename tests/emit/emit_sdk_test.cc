// The emission driver end to end: a lowered API built by hand, the file list in order with the texts of the
// package files that the driver writes itself, formatting and its failures.
#include "emit/emit_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emit/lazy_init_text.h"
#include "ir/api/endpoint.h"
#include "platform/process.h"
#include "pyfmt/ruff_test_support.h"

namespace tolvane::emit {
namespace {

using lazy_init_text::lazy;
using testing::RuffScratch;

// Builds small lowered APIs by hand, runs them through the emission driver and checks which files
// come out, in what order and with what text. sample_api is the shared input; expected_packaged
// lists its files for the packaged layout, root_init supplies the root package's text, and
// expect_files walks the written and expected lists together. The flat layout's expectations are
// derived from the packaged ones. Further tests cover a formatter that is absent or fails, a path
// written twice, and document text that would run as Python if it were not escaped.
ir::TypeDefinition model(std::string name, std::string module) {
  ir::Model model;
  model.type_name = std::move(name);
  model.module_name = std::move(module);
  return model;
}

// One module that exports three names: the union and its two variant classes. The variants are
// given as Dog, then Cat, while the expected package texts list AnimalCat first, so the union also
// shows that exported names are sorted.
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

// A GET without parameters, body or response type. With supported false it stands for an endpoint
// that is left out of the written clients, though its group still exists.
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
  // Given out of namespace order on purpose of the listing: the expected files come as the empty
  // namespace, misc, then pets. Note's empty namespace puts it in the root types package beside
  // Pet and Animal.
  api.namespaced_types = {{model("Toy", "toy"), "pets"}, {model("Note", "note"), ""}, {model("Tag", "tag"), "misc"}};
  api.subclient_paths = {"pets", "pets/toys", "store/orders"};
  // The root group has one supported and one unsupported endpoint, so the root clients are still
  // written. pets/toys has only an unsupported one: its package file is expected, but no client
  // module is listed for it.
  api.endpoints = {endpoint("", true), endpoint("pets", true), endpoint("pets/toys", false),
                   endpoint("store/orders", true), endpoint("", false)};
  api.errors.emplace_back();
  // The module name is derived from the class name: NotFoundError goes to
  // errors/not_found_error.py.
  api.errors.back().class_name = "NotFoundError";
  api.options.layout = layout;
  return api;
}

// Text of the root __init__.py before formatting. Names of root types come from .types, while Tag
// and Toy come from their namespace packages .misc and .pets. Only the packaged layout has a
// version module to export from.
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
  // The entries are in byte order, where an underscore sorts after capitals and before small
  // letters. So __version__ belongs after Toy and before misc, and appending it here, ahead of the
  // packages, keeps the order.
  if (packaged) entries.push_back({"__version__", ".version"});
  for (const char* name : {"misc", "pets", "store"}) entries.push_back({name, std::string(".") + name});
  // The import lines are grouped by module, unlike the entries, which are ordered by name. A
  // change to the exported names has to be made in both.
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
  // Path in the packaged layout, also when the flat layout is tested; expect_files strips the
  // prefix for the comparison.
  std::string path;
  std::optional<std::string> text;  // before formatting; none for a module that a writer of its own makes
};

std::vector<Expected> expected_packaged() {
  return {
      {"src/acme/version.py",
       "from importlib import metadata\n\n__version__ = metadata.version(\"acme-sdk\")\n"},
      {"src/acme/py.typed", ""},
      {"src/acme/types/pet.py", std::nullopt},
      {"src/acme/types/animal.py", std::nullopt},
      {"src/acme/types/note.py", std::nullopt},
      {"src/acme/misc/types/tag.py", std::nullopt},
      {"src/acme/misc/types/__init__.py", lazy("    from .tag import Tag\n", {{"Tag", ".tag"}})},
      {"src/acme/pets/types/toy.py", std::nullopt},
      {"src/acme/pets/types/__init__.py", lazy("    from .toy import Toy\n", {{"Toy", ".toy"}})},
      {"src/acme/core/__init__.py", std::nullopt},
      {"src/acme/core/client_wrapper.py", std::nullopt},
      {"src/acme/pets/__init__.py",
       lazy("    from .types import Toy\n    from . import toys\n", {{"Toy", ".types"}, {"toys", ".toys"}})},
      {"src/acme/pets/toys/__init__.py", "\n\n\n\n"},
      {"src/acme/store/orders/__init__.py", "\n\n\n\n"},
      {"src/acme/store/__init__.py", lazy("    from . import orders\n", {{"orders", ".orders"}})},
      {"src/acme/misc/__init__.py", lazy("    from .types import Tag\n", {{"Tag", ".types"}})},
      {"src/acme/raw_client.py", std::nullopt},
      {"src/acme/pets/raw_client.py", std::nullopt},
      {"src/acme/pets/client.py", std::nullopt},
      {"src/acme/store/orders/raw_client.py", std::nullopt},
      {"src/acme/store/orders/client.py", std::nullopt},
      {"src/acme/store/raw_client.py", std::nullopt},
      {"src/acme/store/client.py", std::nullopt},
      {"src/acme/client.py", std::nullopt},
      {"src/acme/errors/not_found_error.py", std::nullopt},
      {"src/acme/types/__init__.py",
       lazy("    from .animal import Animal, AnimalCat, AnimalDog\n    from .note import Note\n"
            "    from .pet import Pet\n",
            {{"Animal", ".animal"}, {"AnimalCat", ".animal"}, {"AnimalDog", ".animal"}, {"Note", ".note"},
             {"Pet", ".pet"}})},
      {"src/acme/__init__.py", root_init(true)},
      {"README.md", std::nullopt},
      {"reference.md", std::nullopt},
      {"pyproject.toml", std::nullopt},
  };
}

// The expected files come in their order among the files written (the writers of core modules, errors and
// packaging write more than the one named), each with its text where one is given.
void expect_files(const std::vector<base::GeneratedFile>& files, const std::vector<Expected>& expected,
                  const std::string& strip_prefix) {
  // Position in the written files, shared by all expected entries and never moved back. The
  // expected list therefore has to be a subsequence of the written one: additional files are
  // passed over, but an entry that lies before the position is not found again.
  std::size_t next = 0;
  for (const Expected& file : expected) {
    // With the prefix "src/acme/", "src/acme/client.py" becomes "client.py" and "reference.md"
    // stays as it is. An empty prefix changes nothing.
    const std::string path =
        file.path.starts_with(strip_prefix) ? file.path.substr(strip_prefix.size()) : file.path;
    while (next < files.size() && files[next].path != path) ++next;
    // Ends only this helper, since ASSERT returns from the function it stands in. It also guards
    // the indexing below when the search ran off the end.
    ASSERT_LT(next, files.size()) << path << " missing, or out of order";
    if (file.text) {
      // Only Python with some content is compared in its formatted form. py.typed is not a .py
      // file, and an __init__.py made of line feeds alone is expected unchanged, so both are
      // compared as written.
      const bool formatted = file.path.ends_with(".py") && file.text->find_first_not_of('\n') != std::string::npos;
      // The formatter gets the unstripped path, because emission formats under the packaged paths
      // in the flat layout too.
      EXPECT_EQ(files[next].contents, formatted ? testing::format_alone(file.path, *file.text) : *file.text) << path;
    }
    // Steps past the match, so that one written file cannot satisfy two entries.
    ++next;
  }
}

TEST(EmitSdk, PackagedLayoutFileOrderAndPackageFiles) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // emit_sdk formats its Python through ruff, which is why the test needs it even for entries
  // without an expected text.
  auto files = emit_sdk(sample_api(settings::Layout::Packaged));
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  expect_files(files.value(), expected_packaged(), "");
}

TEST(EmitSdk, FlatLayoutDropsVersionTypingMarkerAndPrefix) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  auto files = emit_sdk(sample_api(settings::Layout::Flat));
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  std::vector<Expected> expected;
  // The flat expectation is the packaged list with some entries dropped and one text replaced, so
  // a new package file has to be added in only one place.
  for (Expected& file : expected_packaged()) {
    // Dropping an entry only stops the search for it, as expect_files passes over files it was not
    // told of. BuiltWritersInBothLayouts checks that the version module, the typing marker and
    // pyproject.toml are absent.
    if (file.path == "src/acme/version.py" || file.path == "src/acme/py.typed" || file.path == "README.md" ||
        file.path == "pyproject.toml") {
      continue;
    }
    // Without version.py the root package must not export __version__.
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
  // The only sub-client is a/b, so a is a path without endpoints of its own. It still gets a
  // package file and client modules, through which a/b is reached from the root.
  api.subclient_paths = {"a/b"};
  api.endpoints = {endpoint("a/b", true)};
  api.environments.emplace();
  api.environments->class_name = "VornEnvironment";
  api.environments->default_environment = {.name = "PRODUCTION", .url = "https://api.example.com"};
  api.environments->url_template = "https://api.example.com";
  api.options.layout = settings::Layout::Flat;
  auto files = emit_sdk(api);
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : files.value()) {
    // The core package has many modules; client_wrapper.py stands for them, so the list below does
    // not change when another core module is added. The path is collected before the break, which
    // keeps reference.md itself in the list.
    if (!file.path.starts_with("core/") || file.path == "core/client_wrapper.py") paths.push_back(file.path);
    if (file.path == "reference.md") break;  // the packaging files follow
  }
  // No root endpoints: no root raw_client.py; no types: no types/__init__.py.
  EXPECT_EQ(paths, (std::vector<std::string>{"core/client_wrapper.py", "environment.py", "a/b/__init__.py",
                                             "a/__init__.py", "a/b/raw_client.py", "a/b/client.py",
                                             "a/raw_client.py", "a/client.py", "client.py", "__init__.py",
                                             "README.md", "reference.md"}));
  // The environment class has to be exported from the root package, not merely written to
  // environment.py.
  const auto root_init = std::find_if(files->begin(), files->end(),
                                      [](const base::GeneratedFile& file) { return file.path == "__init__.py"; });
  ASSERT_NE(root_init, files->end());
  EXPECT_NE(root_init->contents.find("from .environment import VornEnvironment"), std::string::npos);

  // Types of the empty namespace alone make the root types package.
  api.namespaced_types = {{model("Note", "note"), ""}};
  // The same API is emitted again with one type added, so the differences in the file list come
  // from that type alone.
  files = emit_sdk(api);
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  paths.clear();
  for (const base::GeneratedFile& file : files.value()) paths.push_back(file.path);
  // Type modules are now the first files written, ahead of the core package.
  EXPECT_EQ(paths[0], "types/note.py");
  const auto types_init = std::find(paths.begin(), paths.end(), "types/__init__.py");
  ASSERT_NE(types_init, paths.end());
  // The types package file comes directly before the root package file, the same place it has in
  // the packaged list.
  EXPECT_EQ(*std::next(types_init), "__init__.py");
}

// Two types of one package in one module would lose the first file; the pipeline refuses such a document, so
// emission meeting one is a broken assumption.
TEST(EmitSdkDeathTest, WritesEveryPathOnce) {
  ir::LoweredApi api = sample_api(settings::Layout::Packaged);
  // Another class name but the same module in the root types package, so Pet and PetAgain both map
  // to src/acme/types/pet.py.
  api.type_definitions.push_back(model("PetAgain", "pet"));
  // Calls the rendering step directly instead of emit_sdk, so the check needs no ruff.
  // EXPECT_DEATH runs the statement in a child process and matches the text against its error
  // output.
  EXPECT_DEATH((void)render_sdk_files(api), "emission writes every path once");
}

TEST(EmitSdk, FormatterFailuresNameTheFirstPythonModule) {
  RuffScratch scratch;
  // PATH now names only the scratch tools directory, which holds no ruff until the script below is
  // written. The real ruff is not wanted here, so this test has no skip.
  RuffScratch::set_path(scratch.tools().string());
  // version.py is the first Python file of the packaged layout, so the message names it.
  auto missing = emit_sdk(sample_api(settings::Layout::Packaged));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(base::error_message(missing.error()),
            "formatting src/acme/version.py with ruff failed: `ruff` was not found on PATH; install it (e.g. `pip "
            "install ruff==0.11.5` or see https://docs.astral.sh/ruff/installation/) \xE2\x80\x94 tolvane defers Python "
            "formatting to ruff");
  // In the flat layout the formatter still sees the packaged paths.
  missing = emit_sdk(sample_api(settings::Layout::Flat));
  // The flat layout has no version.py, which makes types/pet.py the first module; the message
  // still gives its path with the src/acme prefix.
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(base::error_message(missing.error())
                  .starts_with("formatting src/acme/types/pet.py with ruff failed: `ruff` was not found on PATH"));

  testing::write_text(scratch.tools() / "ruff", "#!/bin/sh\n/bin/cat >/dev/null\necho '  bad input  ' >&2\nexit 3\n",
                      true);
  auto failed = emit_sdk(sample_api(settings::Layout::Packaged));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(base::error_message(failed.error()),
            "formatting src/acme/version.py with ruff failed: ruff exited with exit status: 3: bad input");
}

std::vector<std::string> paths_of(const std::vector<base::GeneratedFile>& files) {
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : files) paths.push_back(file.path);
  return paths;
}

// Compares whole paths, so "types/pet.py" does not match "src/acme/types/pet.py" and the two
// layouts cannot be mistaken for each other.
bool has(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(EmitSdk, BuiltWritersInBothLayouts) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  auto packaged = emit_sdk(sample_api(settings::Layout::Packaged));
  ASSERT_TRUE(packaged.ok()) << base::error_message(packaged.error());
  const std::vector<std::string> paths = paths_of(packaged.value());
  for (const char* path : {"src/acme/version.py", "src/acme/py.typed", "src/acme/core/pydantic_utilities.py",
                           "pyproject.toml", "src/acme/types/pet.py", "src/acme/pets/types/toy.py"}) {
    EXPECT_TRUE(has(paths, path)) << path;
  }
  auto flat = emit_sdk(sample_api(settings::Layout::Flat));
  ASSERT_TRUE(flat.ok()) << base::error_message(flat.error());
  const std::vector<std::string> flat_paths = paths_of(flat.value());
  // Goes over every written path, since a file that must not exist can only be ruled out by
  // looking at the full list.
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
  // Pasted unescaped into metadata.version("..."), the first characters would close the string and
  // the call, and the next line would create the file PWNED. The open triple quote, the backslash
  // and the control character try other ways to break the literal.
  api.options.project_name = "x\")\nopen(\"PWNED\", \"w\")\nprint(\"\"\"\\\x01";
  // Appended separately because a string built from a C literal ends at the first NUL.
  api.options.project_name += std::string(1, '\0');
  auto files = emit_sdk(api);
  ASSERT_TRUE(files.ok()) << base::error_message(files.error());
  const std::filesystem::path out = scratch.work() / "out";
  for (const base::GeneratedFile& file : files.value()) testing::write_text(out / file.path, file.contents);
  // Compiles each module first and runs version.py last. With doraise a module that does not
  // compile raises at once, so version.py would not be reached and the error expected below would
  // not appear. Only standard library modules are needed, so plain python3 is enough.
  auto compiled = platform::run_process(
      {.argv = {"python3", "-c",
                "import pathlib, py_compile, sys\n"
                "for p in sorted(pathlib.Path(sys.argv[1]).rglob('*.py')): py_compile.compile(str(p), doraise=True)\n"
                "import runpy; runpy.run_path(sys.argv[1] + '/src/acme/version.py', run_name='v')\n",
                out.string()},
       .stdin_bytes = ""});
  // Says only that the process could be run. Python itself is expected to end with an error here,
  // so its exit status is not tested.
  ASSERT_TRUE(compiled.ok());
  // Importing version.py asks for the distribution's metadata, which is not installed: that error is the only
  // thing it may do.
  EXPECT_NE(compiled.output().stderr_bytes.find("PackageNotFoundError"), std::string::npos)
      << compiled.output().stderr_bytes;
  // The text opens a relative path, so this check depends on the child process working in
  // scratch.work().
  EXPECT_FALSE(std::filesystem::exists(scratch.work() / "PWNED"));
}


// Document text in type modules: descriptions with """ and a NUL, wire names, enum values, literal values and a
// discriminant value holding quotes and backslashes. Every module compiles, the types import, and none of the
// text runs.
TEST(EmitSdk, HostileDocumentTextInTypeModules) {
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  RuffScratch scratch;
  // In a docstring written without escaping, the first triple quote would end the string, the open
  // call would run as a statement and the second triple quote would start a new string. The NUL is
  // added as a char, so it and the text after it are kept.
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
  // Holds a quote and ends in a backslash, which unescaped would swallow the closing quote of the
  // Python literal.
  name.wire_name = "na\"me\\";
  name.python_name = "name";
  name.description = payload;
  name.type_ref = ir::TypeRef::primitive(ir::PrimitiveKind::Str);
  // Lets the script below validate a Pet from the name alone; mode is copied from this field and
  // is optional as well.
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
  // The enum is written in another form for each setting, so its texts pass through different
  // Python code and both forms are tried.
  for (settings::EnumType enum_type : {settings::EnumType::PythonEnums, settings::EnumType::Literals}) {
    api.options.enum_type = enum_type;
    auto files = emit_sdk(api);
    ASSERT_TRUE(files.ok()) << base::error_message(files.error());
    // A directory for each setting, so modules of the first run can be neither compiled nor
    // imported in the second.
    const std::filesystem::path out = scratch.work() / ("out-" + std::string(settings::word(enum_type)));
    for (const base::GeneratedFile& file : files.value()) testing::write_text(out / file.path, file.contents);
    // Uses the venv's Python because the type modules are really imported and Pet is validated.
    // The assertion shows that the triple quotes survive as docstring text, and the last line
    // feeds a value under the wire name and reads it back through the Python name.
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
    // Unlike the version.py test, the whole script has to succeed: compiling, importing and
    // validating.
    EXPECT_TRUE(run.output().status.success()) << run.output().stderr_bytes;
    // The exact output is the validated name and nothing else, so anything printed during the
    // imports would fail the test too.
    EXPECT_EQ(run.output().stdout_bytes, "x\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.work() / "PWNED"));
  }
}

}  // namespace
}  // namespace tolvane::emit
