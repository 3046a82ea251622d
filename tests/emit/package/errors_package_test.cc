// The errors package: class modules and their __init__.py compared with reviewed expected files, a body type that
// brings a second ApiError, and the package imported beside the runtime's core modules and raised.
#include "emit/package/errors_package.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emit/package/core_modules.h"
#include "emit/python/import_aliases.h"
#include "emit/templating/template_environment.h"
#include "support/expected_file.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::package {
namespace {

namespace fs = std::filesystem;
using ir::PrimitiveKind;
using ir::TypeRef;

constexpr std::string_view kExpectedRoot = "tests/emit/fixtures/errors";

// A body that is the document's own ApiError model, an untyped body, and a type of a sub-client namespace.
std::vector<ir::ErrorClass> error_classes() {
  // ApiError as a body type shares its name with the runtime's base class, so the module for
  // status 400 has to bring in two different classes of one name.
  return {
      {"BadRequestError", TypeRef::named("ApiError"), 400},
      {"NotFoundError", TypeRef::optional(TypeRef::primitive(PrimitiveKind::Any)), 404},
      {"UnprocessableEntityError", TypeRef::list(TypeRef::named("ValidationError")), 422},
  };
}

// ValidationError is the one type placed in a namespace, so its module is
// acme.users.types.validation_error. ApiError has no entry and belongs to the root types package.
const python::TypeNamespaces kNamespaces{{"ValidationError", "users"}};

// Gives both tests the same generated files. The ASSERT macros cannot be used in a function that
// returns a value, so a failure is recorded with EXPECT_TRUE and the caller goes on with an empty
// list.
std::vector<base::GeneratedFile> write_all() {
  auto files = write_errors(templating::build_template_environment(), "acme", error_classes(), kNamespaces);
  EXPECT_TRUE(files.ok()) << (files.ok() ? std::string() : base::error_message(files.error()));
  return files.ok() ? files.value() : std::vector<base::GeneratedFile>{};
}

TEST(ErrorsPackage, MatchesExpectedFiles) {
  std::vector<std::string> paths;
  for (const base::GeneratedFile& file : write_all()) {
    paths.push_back(file.path);
    // The lookup uses the file name without its directories: src/acme/errors/__init__.py is
    // compared with tests/emit/fixtures/errors/__init__.py. Two generated files of the same name
    // would therefore share one expected file.
    const std::string relative = std::string(kExpectedRoot) + "/" + fs::path(file.path).filename().string();
    testing::expect_expected_file(file.contents, relative);
  }
  // The class modules come in the order of error_classes(), and __init__.py comes after them.
  EXPECT_EQ(paths, (std::vector<std::string>{"src/acme/errors/bad_request_error.py",
                                             "src/acme/errors/not_found_error.py",
                                             "src/acme/errors/unprocessable_entity_error.py",
                                             "src/acme/errors/__init__.py"}));
}

// Without classes the package is left out as a whole; not even an __init__.py is written.
TEST(ErrorsPackage, NoErrorClassesNoFiles) {
  auto files = write_errors(templating::build_template_environment(), "acme", {}, {});
  ASSERT_TRUE(files.ok());
  EXPECT_TRUE(files.value().empty());
}

TEST(ImportAliases, OnlyNamesImportedFromSeveralModules) {
  // RequestOptions comes from three modules, and each of the three gets an alias; none keeps the
  // plain name. The alias is the module path without its leading dots, the other dots turned into
  // underscores, then the name: "..users.types.request_options" gives
  // "users_types_request_options_RequestOptions". ApiError and Other share a module but are
  // different names, so neither is listed.
  python::ImportSet imports(python::ModuleLocation::errors());
  imports.import_from("..core.request_options", "RequestOptions");
  imports.import_from("..types.request_options", "RequestOptions");
  imports.import_from("..users.types.request_options", "RequestOptions");
  imports.import_from("..core.api_error", "ApiError");
  imports.import_from("..core.api_error", "Other");
  EXPECT_EQ(python::assign_import_aliases(imports),
            (std::map<std::pair<std::string, std::string>, std::string>{
                {{"..core.request_options", "RequestOptions"}, "core_request_options_RequestOptions"},
                {{"..types.request_options", "RequestOptions"}, "types_request_options_RequestOptions"},
                {{"..users.types.request_options", "RequestOptions"}, "users_types_request_options_RequestOptions"},
            }));
}

// The modules compile and import with the runtime's core modules; each class is an ApiError with its status.
TEST(ErrorsPackage, ImportsAndRaises) {
  // The check needs the interpreter of the virtual environment, so a checkout without one skips
  // the test instead of failing it.
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const testing::TempDir dir;
  dir.write("acme/__init__.py", "");
  for (const base::GeneratedFile& file : core_module_files("acme", settings::EnumType::PythonEnums, false)) {
    // Dropping the leading "src" turns src/acme/core/x.py into acme/core/x.py, which puts the
    // package directly under the temporary directory, where Python can import it.
    dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  }
  dir.write("acme/core/client_wrapper.py",
            testing::source_file("tests/runtime/fixture_sdk/acme/core/client_wrapper.py"));
  dir.write("acme/types/__init__.py", "");
  dir.write("acme/types/api_error.py", "import typing\n\nApiError = typing.Dict[str, typing.Any]\n");
  dir.write("acme/users/__init__.py", "");
  dir.write("acme/users/types/__init__.py", "");
  dir.write("acme/users/types/validation_error.py", "ValidationError = str\n");
  for (const base::GeneratedFile& file : write_all()) {
    dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  }
  // Python started with -c searches its working directory for imports, so running in the temporary
  // directory makes acme importable. A compile failure exits through sys.exit with a message, and
  // a failed assert ends in an uncaught exception; both give a nonzero exit status.
  const testing::BinaryRun run = testing::run_program(
      {testing::venv_python().string(), "-c",
       "import compileall, sys\n"
       "if not compileall.compile_dir('acme/errors', quiet=1): sys.exit('compile failed')\n"
       "from acme.core.api_error import ApiError\n"
       "from acme.errors import BadRequestError, NotFoundError, UnprocessableEntityError\n"
       "import acme.errors\n"
       "assert acme.errors.__all__ == ['BadRequestError', 'NotFoundError', 'UnprocessableEntityError']\n"
       "try:\n"
       "    raise NotFoundError(body={'a': 1}, headers={'x': 'y'})\n"
       "except ApiError as e:\n"
       "    assert e.status_code == 404 and e.body == {'a': 1} and e.headers == {'x': 'y'}\n"
       "assert BadRequestError(body={}).status_code == 400\n"
       "assert issubclass(UnprocessableEntityError, ApiError)\n"
       "assert UnprocessableEntityError(body=[]).status_code == 422\n"},
      {.directory = dir.path()});
  // Both output streams are added to the message, since the Python traceback is what tells which
  // step failed.
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
}

}  // namespace
}  // namespace tolvane::emit::package
