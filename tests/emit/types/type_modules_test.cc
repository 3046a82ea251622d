// Type modules end to end: hand-built type definitions through the cycle analysis and the module writers, compared
// with reviewed expected files, then written into a package with the core modules and imported by Python.
#include "emit/types/type_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "emit/package/core_modules.h"
#include "emit/package/package_init.h"
#include "emit/package/packaging_files.h"
#include "emit/templating/template_environment.h"
#include "ir/api/type_cycles.h"
#include "ir/api/type_graph.h"
#include "support/expected_file.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::types {
namespace {

namespace fs = std::filesystem;
using ir::PrimitiveKind;
using ir::TypeRef;

// Builds small API type definitions by hand, writes their Python modules and tests the result in
// stages. `cases()` holds the definitions, `write_case` runs the cycle analysis and the writer on
// them, and `write_package` puts the modules into an importable package with the core modules. The
// same cases are then compared with expected files, imported, validated with sample data, and
// passed to ruff and mypy. The later stages need the project's virtual environment and are skipped
// without it.
constexpr std::string_view kExpectedRoot = "tests/emit/fixtures/type_modules";

// The wire name is the key in the JSON data and the Python name the attribute on the model, as
// with `createdAt` and `created_at`. Fields are required and undescribed unless a case says
// otherwise.
ir::ModelField field(std::string wire, std::string python, TypeRef type, bool optional = false,
                     std::optional<std::string> description = std::nullopt) {
  ir::ModelField f;
  f.wire_name = std::move(wire);
  f.python_name = std::move(python);
  f.type_ref = std::move(type);
  f.optional = optional;
  f.description = std::move(description);
  return f;
}

ir::Model model(std::string name, std::string module, std::vector<ir::ModelField> fields,
                std::optional<std::string> docstring = std::nullopt) {
  ir::Model m;
  m.type_name = std::move(name);
  m.module_name = std::move(module);
  m.fields = std::move(fields);
  m.docstring = std::move(docstring);
  return m;
}

// A reference holds just a type's name, so definitions can point at each other, or at themselves,
// in any order of creation.
TypeRef named(std::string name) { return TypeRef::named(std::move(name)); }
TypeRef primitive(PrimitiveKind kind) { return TypeRef::primitive(kind); }

// The second member's value, `on hold`, contains a space, so it cannot serve as a Python name and
// must stay apart from the member name `ON_HOLD`.
ir::Enum status_enum() {
  return ir::Enum{std::nullopt,
                  {{"ACTIVE", "active", "active", std::nullopt}, {"ON_HOLD", "on hold", "on_hold", std::nullopt}},
                  "Status",
                  "status",
                  std::nullopt};
}

ir::DiscriminatedUnion pet_union() {
  // `Dog` and `Cat` are named but not defined in the case, so the union's module must import
  // without them; the variants carry the fields they need themselves.
  ir::DiscriminatedUnion pet;
  pet.type_name = "Pet";
  pet.module_name = "pet";
  pet.discriminant = "type";
  pet.variant_models = {"Dog", "Cat"};
  // A base field belongs to each variant: the validation script gives `name` to both the dog and
  // the count.
  pet.base_fields = {field("name", "name", primitive(PrimitiveKind::Str))};
  ir::DiscriminatedVariant dog;
  dog.class_name = "Pet_Dog";
  dog.value = "dog";
  dog.referenced_type = "Dog";
  dog.fields = {field("goodBoy", "good_boy", primitive(PrimitiveKind::Bool), true)};
  ir::DiscriminatedVariant count;
  count.class_name = "Pet_Count";
  count.value = "count";
  // A wrapped variant holds a plain value instead of a model. The data keeps it under `value`
  // beside the discriminant, as in `{'type': 'count', 'name': 'n', 'value': 3}`.
  count.value_wrapper = true;
  count.fields = {field("value", "value", primitive(PrimitiveKind::Int))};
  pet.variants = {dog, count};
  return pet;
}

// The name serves as the folder of expected files, the key of the validation script and a part of
// a Python package name, so it must be unique and made of characters an identifier allows.
struct Case {
  std::string name;
  std::vector<ir::TypeDefinition> definitions;
  settings::EnumType enum_type = settings::EnumType::PythonEnums;
  settings::ExtraFields extra_fields = settings::ExtraFields::Allow;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  // The fields mix required and optional, with and without a description, and two have wire names
  // that differ from the Python ones. Extra data is ignored here, which the script checks with the
  // key `other`.
  all.push_back({"fields",
                 {model("User", "user",
                        {field("id", "id", primitive(PrimitiveKind::Int)),
                         field("name", "name", primitive(PrimitiveKind::Str), true),
                         field("createdAt", "created_at", primitive(PrimitiveKind::DateTime), true),
                         field("nickname", "nickname", primitive(PrimitiveKind::Str), false, "What friends say."),
                         field("homePage", "home_page", primitive(PrimitiveKind::Str), true, "Where to find them.")},
                        "A person who signs in.")},
                 settings::EnumType::PythonEnums,
                 settings::ExtraFields::Ignore});
  // The shortest cycle, one module that refers to itself. The list ends the nesting, since
  // `children` may be empty.
  all.push_back({"self_reference",
                 {model("Node", "node", {field("children", "children", TypeRef::list(named("Node")))})}});
  // Each module needs the next and the last needs the first, so plain imports at the top would run
  // in a circle. The fields are optional so that a value can end somewhere: `{'owner': {}}` is an
  // author without a book.
  all.push_back({"three_module_cycle",
                 {model("Author", "author", {field("book", "book", named("Book"), true)}),
                  model("Book", "book", {field("shelf", "shelf", named("Shelf"), true)}),
                  model("Shelf", "shelf", {field("owner", "owner", named("Author"), true)})}});
  // One enum is written under both settings, so the two expected folders show only what the
  // setting changes.
  all.push_back({"python_enums", {status_enum()}});
  all.push_back({"literal_enums", {status_enum()}, settings::EnumType::Literals});
  // The aliases have no docstring, an empty one and a real one, since absent and empty are
  // different inputs. `Tags` also refers to `Name`, so one alias has to find another.
  all.push_back({"aliases",
                 {ir::Alias{"Name", "name", std::nullopt, primitive(PrimitiveKind::Str)},
                  ir::Alias{"Blank", "blank", std::string(), primitive(PrimitiveKind::Int)},
                  ir::Alias{"Tags", "tags", std::string("Labels of a thing."), TypeRef::list(named("Name"))}}});
  all.push_back({"discriminated_union", {pet_union()}, settings::EnumType::PythonEnums,
                 settings::ExtraFields::Forbid});

  // A model body declares an inner class `Config`, and here a model has that very name. The
  // annotation in `Settings` must still mean the model, and the script proves it by reading
  // `debug` through it.
  all.push_back({"config_alias",
                 {model("Settings", "settings", {field("config", "config", named("Config"))}),
                  model("Config", "config", {field("debug", "debug", primitive(PrimitiveKind::Bool), true)})}});

  // A union whose variant holds a list of groups, and a group that holds the union again.
  ir::DiscriminatedUnion shape;
  shape.type_name = "Shape";
  shape.module_name = "shape";
  shape.discriminant = "kind";
  shape.variant_models = {"Group", "Dot"};
  ir::DiscriminatedVariant group_variant;
  group_variant.class_name = "Shape_Group";
  group_variant.value = "group";
  group_variant.referenced_type = "Group";
  group_variant.fields = {field("members", "members", TypeRef::list(named("Shape")))};
  ir::DiscriminatedVariant dot_variant;
  dot_variant.class_name = "Shape_Dot";
  dot_variant.value = "dot";
  dot_variant.referenced_type = "Dot";
  dot_variant.fields = {field("x", "x", primitive(PrimitiveKind::Float))};
  shape.variants = {group_variant, dot_variant};
  // `Drawing` uses the union but is not part of the cycle, so it tests a module that enters the
  // cycle from outside.
  all.push_back({"union_cycle",
                 {shape, model("Group", "group", {field("members", "members", TypeRef::list(named("Shape")))}),
                  model("Dot", "dot", {field("x", "x", primitive(PrimitiveKind::Float))}),
                  model("Drawing", "drawing", {field("shape", "shape", named("Shape"))})}});

  // Document text that would end a string or docstring early and run code on import.
  ir::Enum hostile_enum{std::nullopt,
                        {{"X_Y", "x\"y\\", "x_y", std::string("ends \"\"\" here")},
                         {"RUN", "\"); import os; os.system(\"id\"); (\"", "run", std::nullopt}},
                        "Hostile",
                        "hostile",
                        std::string("three \"\"\" quotes")};
  ir::DiscriminatedUnion hostile_union;
  hostile_union.type_name = "Tagged";
  hostile_union.module_name = "tagged";
  // The quote must survive in the data key while the attribute needs a valid Python name; the
  // script reads `k"ind` back as `k_ind`.
  hostile_union.discriminant = "k\"ind";
  hostile_union.variant_models = {"One", "Two"};
  ir::DiscriminatedVariant one;
  one.class_name = "Tagged_One";
  one.value = "o\"ne";
  ir::DiscriminatedVariant two;
  two.class_name = "Tagged_Two";
  two.value = "t\\\"wo";
  hostile_union.variants = {one, two};
  // The texts stand in each place that reaches Python source: wire names, literal values,
  // docstrings and descriptions. The alias tests backslashes alone: in an ordinary Python string
  // `\U` starts an escape that needs eight hexadecimal digits, so an unescaped `C:\Users` would
  // not even compile.
  all.push_back(
      {"injection",
       {model("Quoted", "quoted",
              {field("a\"b", "a_b", primitive(PrimitiveKind::Str), true, "says \"\"\" and \\ too"),
               field("kind", "kind", TypeRef::literal({"x\"y\\", "\"); import os; (\""}), true)},
              "Closes \"\"\" early"),
        hostile_enum, hostile_union,
        ir::Alias{"Path", "path", std::string("C:\\Users\\name"), primitive(PrimitiveKind::Str)}}});
  // The enum is repeated with literals because its values and docstrings then take a different way
  // into the source.
  all.push_back({"injection_literals", {hostile_enum}, settings::EnumType::Literals});
  return all;
}

// The type modules of a case as the driver writes them, "types/{module}.py" to text.
std::map<std::string, std::string> write_case(const Case& c) {
  const templating::Environment environment = templating::build_template_environment();
  std::vector<const ir::TypeDefinition*> definitions;
  // The pointers refer into the case's own vector, so the case must outlive them and its
  // definitions must not move during this function.
  for (const ir::TypeDefinition& definition : c.definitions) definitions.push_back(&definition);
  // Both analyses use this one graph over the whole case, since a cycle cannot be seen from a
  // single definition.
  ir::TypeReferenceGraph graph(definitions);
  const ir::CyclicReferences cyclic = ir::compute_cyclic_references(definitions, graph);
  const ir::CycleInfos infos = ir::analyze_type_cycles(definitions, graph);
  std::map<std::string, std::string> files;
  for (const ir::TypeDefinition* definition : definitions) {
    const std::string& name = ir::type_name_of(*definition);
    const auto references = cyclic.find(name);
    const auto info = infos.find(name);
    // A type that the analyses did not list gets an empty set or a null pointer. The pointer
    // otherwise refers into `infos`, which stays unchanged until the loop is done.
    auto text = write_type_module(environment, *definition, python::ModuleLocation::root_types(), {}, c.enum_type,
                                  c.extra_fields, references == cyclic.end() ? ir::TypeNameSet{} : references->second,
                                  info == infos.end() ? nullptr : &info->second);
    // A failed module is reported without ending the loop, so the other modules are still written.
    // The error text is read only when there is an error.
    EXPECT_TRUE(text.ok()) << c.name << ": " << (text.ok() ? std::string() : base::error_message(text.error()));
    if (text.ok()) files["types/" + ir::module_name_of(*definition) + ".py"] = text.value();
  }
  return files;
}

TEST(TypeModules, MatchExpectedFiles) {
  for (const Case& c : cases()) {
    for (const auto& [path, text] : write_case(c)) {
      const std::string relative = std::string(kExpectedRoot) + "/" + c.name + "/" + path;
      testing::expect_expected_file(text, relative);
    }
  }
}

// Writes the case as a package (acme unless named): its type modules, the types package, and the core modules.
void write_package(const Case& c, const testing::TempDir& dir, const std::string& package = "acme") {
  // The empty file makes the folder an ordinary Python package; the type modules import their
  // neighbours from inside it.
  dir.write(package + "/__init__.py", "");
  for (const auto& [path, text] : write_case(c)) dir.write(package + "/" + path, text);
  std::vector<package::ExportedType> exported;
  for (const ir::TypeDefinition& definition : c.definitions) {
    package::ExportedType type{{ir::type_name_of(definition)}, ir::module_name_of(definition)};
    // A union's module defines a class for each variant beside the union itself, and the types
    // package has to export these too, or `from acme.types import Pet_Dog` would fail.
    if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
      for (const auto& variant : union_type->variants) type.names.push_back(variant.class_name);
    }
    exported.push_back(std::move(type));
  }
  auto init = package::render_root_types_init(templating::build_template_environment(), exported);
  // A fatal assertion leaves only this helper; the calling test goes on and reports its own
  // failures as well.
  ASSERT_TRUE(init.ok());
  dir.write(package + "/types/__init__.py", init.value());
  for (const base::GeneratedFile& file : package::core_module_files(package, c.enum_type, false)) {
    // Core files are listed by their place in a packaged project. Removing `src` turns
    // `src/acme/core/enum.py` into `acme/core/enum.py`, next to the types.
    dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  }
  // The client wrapper is written per document elsewhere; the core package only needs it to exist.
  dir.write(package + "/core/client_wrapper.py",
            testing::source_file("tests/runtime/fixture_sdk/acme/core/client_wrapper.py"));
}

testing::BinaryRun run_python(const testing::TempDir& dir, const std::string& script) {
  // With `-c`, Python searches the working directory for modules, so running in the temporary
  // folder is what makes the package importable.
  return testing::run_program({testing::venv_python().string(), "-c", script}, {.directory = dir.path()});
}

// Every case's package compiles, imports, and executes nothing of the document's text.
TEST(TypeModules, PackagesImport) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  for (const Case& c : cases()) {
    // Each case gets a fresh folder, since they share the package name `acme` and modules of an
    // earlier case must not be found.
    const testing::TempDir dir;
    write_package(c, dir);
    // The order in the script matters: all files are compiled first, then `os.system` is replaced,
    // and only then is the package imported, so injected text that runs on import ends the script
    // with a failure. Reading each name in `__all__` finds exports that cannot be resolved.
    const testing::BinaryRun run = run_python(
        dir,
        "import compileall, sys\n"
        "if not compileall.compile_dir('acme', quiet=1): sys.exit('compile failed')\n"
        "import os\n"
        "os.system = lambda *a: sys.exit('document text ran')\n"
        "from acme.types import *\n"
        "import acme.types as t\n"
        "for name in t.__all__: getattr(t, name)\n");
    EXPECT_EQ(run.exit_status, 0) << c.name << ":\n" << run.out << run.err;
  }
}

TEST(TypeModules, ModelsValidate) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  // The keys are case names, and a case without a script is passed over below. A failed Python
  // assertion gives a nonzero exit status, which is all the test looks at; the output is added to
  // the message.
  const std::map<std::string, std::string> scripts = {
      {"self_reference",
       "from acme.types import Node\n"
       "n = Node.model_validate({'children': [{'children': []}]})\n"
       "assert isinstance(n.children[0], Node)\n"},
      {"three_module_cycle",
       "from acme.types import Author\n"
       "a = Author.model_validate({'book': {'shelf': {'owner': {}}}})\n"
       "assert a.book.shelf.owner.book is None\n"},
      {"fields",
       "from acme.types import User\n"
       "u = User.model_validate({'id': 1, 'createdAt': '2024-01-02T03:04:05Z', 'nickname': 'n', 'other': 1})\n"
       "assert u.created_at.year == 2024 and u.name is None\n"
       "assert not hasattr(u, 'other')\n"},
      {"discriminated_union",
       "import pydantic\n"
       "from acme.types import Pet, Pet_Dog, Pet_Count\n"
       "adapter = pydantic.TypeAdapter(Pet)\n"
       "assert isinstance(adapter.validate_python({'type': 'dog', 'name': 'Rex', 'goodBoy': True}), Pet_Dog)\n"
       "assert adapter.validate_python({'type': 'count', 'name': 'n', 'value': 3}).value == 3\n"},
      {"config_alias",
       "from acme.types import Settings\n"
       "assert Settings.model_validate({'config': {'debug': True}}).config.debug is True\n"},
      {"union_cycle",
       "from acme.types import Drawing, Shape_Group, Shape_Dot\n"
       "d = Drawing.model_validate({'shape': {'kind': 'group', 'members': [{'kind': 'dot', 'x': 1},"
       " {'kind': 'group', 'members': []}]}})\n"
       "assert isinstance(d.shape, Shape_Group) and isinstance(d.shape.members[0], Shape_Dot)\n"
       "assert isinstance(d.shape.members[1], Shape_Group)\n"},
      {"injection",
       "from acme.types import Quoted, Tagged_One, Hostile\n"
       "q = Quoted.model_validate({'a\"b': 'v', 'kind': 'x\"y\\\\'})\n"
       "assert q.a_b == 'v' and q.kind == 'x\"y\\\\'\n"
       "assert Tagged_One.model_validate({'k\"ind': 'o\"ne'}).k_ind == 'o\"ne'\n"
       "assert Hostile.X_Y.value == 'x\"y\\\\'\n"},
  };
  for (const Case& c : cases()) {
    const auto script = scripts.find(c.name);
    if (script == scripts.end()) continue;
    const testing::TempDir dir;
    write_package(c, dir);
    const testing::BinaryRun run = run_python(dir, script->second);
    EXPECT_EQ(run.exit_status, 0) << c.name << ":\n" << run.out << run.err;
  }
}

// Formatted as the SDK's modules are, the type modules pass ruff's checks and mypy under the project's settings.
TEST(TypeModules, LintAndTypeCheck) {
  // Both tools are needed, so the test is skipped if either is absent.
  const fs::path bin = testing::venv_bin();
  if (!fs::exists(bin / "ruff") || !fs::exists(bin / "mypy")) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const testing::TempDir dir;
  const auto packaging =
      package::write_packaging_files(templating::build_template_environment(), "acme", "acme",
                                     settings::Layout::Packaged, base::DepartureOptions{});
  // The first packaging file is the project file. It goes into the folder where the tools are
  // started, because they take their settings from there.
  dir.write("pyproject.toml", packaging.value()[0].contents);
  std::vector<std::string> packages;
  for (const Case& c : cases()) {
    // Here each case has its own package name, such as `acme_fields`, so all of them fit in one
    // folder and each tool is started once instead of once per case.
    packages.push_back("acme_" + c.name);
    write_package(c, dir, packages.back());
  }
  std::vector<std::string> format{(bin / "ruff").string(), "format", "-q", "--line-length", "120"};
  std::vector<std::string> check{(bin / "ruff").string(), "check", "-q"};
  std::vector<std::string> mypy{testing::venv_python().string(), "-m", "mypy"};
  // The cache options are added before the packages and let mypy keep its results outside this
  // temporary folder's lifetime.
  std::ranges::copy(testing::mypy_cache_options("sdk"), std::back_inserter(mypy));
  for (const std::string& package : packages) {
    // Ruff takes folder paths while mypy, with `-p`, takes dotted package names. Only the `types`
    // packages are named, so the copied core modules are not themselves the subject of the check.
    for (auto* command : {&format, &check}) command->push_back(package + "/types");
    mypy.insert(mypy.end(), {"-p", package + ".types"});
  }
  // Formatting rewrites the files in place, so it has to run before the check and before mypy,
  // which then see the modules in their final form.
  for (const auto* command : {&format, &check, &mypy}) {
    const testing::BinaryRun run = testing::run_program(*command, {.directory = dir.path()});
    EXPECT_EQ(run.exit_status, 0) << command->at(2) << ": " << run.out << run.err;
  }
}

// With literal enums the core package is the one of Python enums without core/enum.py, in the same order.
TEST(TypeModules, LiteralEnumsNeedNoEnumModule) {
  const auto paths_of = [](settings::EnumType enum_type) {
    std::vector<std::string> paths;
    for (const base::GeneratedFile& file : package::core_module_files("acme", enum_type, false)) {
      paths.push_back(file.path);
    }
    return paths;
  };
  std::vector<std::string> expected = paths_of(settings::EnumType::PythonEnums);
  const auto enum_module = std::find(expected.begin(), expected.end(), "src/acme/core/enum.py");
  // Erasing at the end position is undefined, so the module must be found before it is removed
  // from the expected list.
  ASSERT_NE(enum_module, expected.end());
  expected.erase(enum_module);
  EXPECT_EQ(paths_of(settings::EnumType::Literals), expected);
}

}  // namespace
}  // namespace tolvane::emit::types
