// core/client_wrapper.py for each form of authentication, client headers and variables, environments and hostile
// document text: compared with reviewed expected files, then imported beside the runtime's core modules and asked
// for its headers.
#include "emit/clients/client_wrapper_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "emit/clients/environment_module.h"
#include "emit/package/core_modules.h"
#include "emit/package/packaging_files.h"
#include "emit/templating/template_environment.h"
#include "support/expected_file.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::clients {
namespace {

namespace fs = std::filesystem;
using ir::HeaderPresence;
using ir::HeaderScalar;

// One table of cases drives most of the tests: each case holds the generator's inputs together
// with the Python arguments and assertions that fit them. write_case turns a case into the
// module's text, and write_package places that text in an importable package. The text is then
// compared, executed, linted and type-checked by separate tests, so a new case needs an expected
// file named after it as well as working Python. The tests that start Python or ruff skip
// themselves when the virtual environment is absent.
constexpr std::string_view kExpectedRoot = "tests/emit/fixtures/client_wrapper";

// Shortens the header lists below; the two fields passed as nullopt stay unset in every case. The
// defaults give a plain string header with no default value.
ir::ClientHeader header(std::string name, std::string parameter, HeaderPresence presence,
                        HeaderScalar scalar = HeaderScalar::PlainStr,
                        std::optional<std::string> default_value = std::nullopt) {
  return ir::ClientHeader{std::move(name), std::move(parameter), std::nullopt, presence, std::move(default_value),
                          scalar, std::nullopt};
}

// The defaults let a case name just the fields in which it differs. Designated initializers must
// follow the declaration order, so moving a field here means reordering the cases that set it.
struct Case {
  std::string name;
  ir::ClientAuth auth = ir::NoAuth{};
  std::vector<ir::ClientHeader> headers = {};
  std::vector<ir::ClientVariable> variables = {};
  // Becomes the X-Tolvane-SDK-Name header; nullopt leaves that header out, as the none_flat case
  // asserts.
  std::optional<std::string> project = "acme-sdk";
  std::uint32_t max_retries = 2;
  std::optional<ir::Environments> environments = std::nullopt;
  // Python run with `w`, a SyncClientWrapper built from these keyword arguments, and `h`, its headers.
  std::string arguments;
  // Pasted into a script directly before one more statement, so the text must end with a line
  // break.
  std::string checks;
};

// Names must be unique and usable inside a Python package name, since they become both the
// expected file's name and a package suffix. The order matters too: the fixture comparison picks
// the bearer case by its index, 2.
std::vector<Case> cases() {
  std::vector<Case> all;
  all.push_back({.name = "none",
                 .arguments = "base_url='http://x'",
                 .checks = "assert 'Authorization' not in h and h['X-Tolvane-SDK-Name'] == 'acme-sdk'\n"
                           "assert h['X-Tolvane-SDK-Version'] == '0.0.0' and h['X-Tolvane-Language'] == 'Python'\n"});
  // Without a project there is no SDK name header, while the caller's own headers are still merged
  // into the result. Zero retries checks that 0 is kept as a value and not replaced by the usual
  // 2.
  all.push_back({.name = "none_flat",
                 .project = std::nullopt,
                 .max_retries = 0,
                 .arguments = "base_url='http://x', headers={'X-Extra': 'e'}",
                 .checks = "assert 'X-Tolvane-SDK-Name' not in h and h['X-Extra'] == 'e'\n"
                           "assert w.get_max_retries() == 0\n"});
  // The token is passed as a function, so the wrapper has to call it to get the text 't' for the
  // header.
  all.push_back({.name = "bearer",
                 .auth = ir::BearerAuth{{"token", std::nullopt}, false},
                 .arguments = "base_url='http://x', token=lambda: 't'",
                 .checks = "assert h['Authorization'] == 'Bearer t'\n"});
  // The same header from a plain string, under a parameter name other than token.
  all.push_back({.name = "bearer_required",
                 .auth = ir::BearerAuth{{"access_token", std::string("ACME_TOKEN")}, true},
                 .arguments = "base_url='http://x', access_token='t'",
                 .checks = "assert h['Authorization'] == 'Bearer t'\n"});
  // Covers the four presences at once. The int 3 is sent as '3' and the date as '2024-01-02'.
  // Channel and region are not passed, so their defaults 'stable' and 'eu' are sent, whereas the
  // optional trace and tags have no default and are left out. The variable version was not passed
  // either, and the wrapper keeps None for it although its default is v1.
  all.push_back(
      {.name = "header_key",
       .auth = ir::HeaderKeyAuth{"X-API-Key", std::string("Token"), {"api_key", std::nullopt}, true},
       .headers = {header("X-Request-Count", "request_count", HeaderPresence::Required, HeaderScalar::PlainInt),
                   header("X-Trace", "trace", HeaderPresence::Optional),
                   header("X-Channel", "channel", HeaderPresence::OptionalDefaulted, HeaderScalar::PlainStr, "stable"),
                   header("X-Region", "region", HeaderPresence::Defaulted, HeaderScalar::PlainInt, "eu"),
                   header("X-Since", "since", HeaderPresence::Required, HeaderScalar::DateStr),
                   header("X-Tags", "tags", HeaderPresence::Optional, HeaderScalar::StrList)},
       .variables = {{"tenant", "tenant", std::nullopt}, {"version", "version", std::string("v1")}},
       .max_retries = 0,
       .arguments = "base_url='http://x', api_key='k', request_count=3, since=datetime.date(2024, 1, 2), tenant='t'",
       .checks = "assert h['X-API-Key'] == 'Token k' and h['X-Request-Count'] == '3'\n"
                 "assert h['X-Since'] == '2024-01-02' and h['X-Region'] == 'eu'\n"
                 "assert 'X-Trace' not in h and 'X-Tags' not in h and h['X-Channel'] == 'stable'\n"
                 "assert w._tenant == 't' and w._version is None and w.get_max_retries() == 0\n"});
  // With no key the header is absent. The assertion then builds a second wrapper with a key, and
  // since this case has no prefix the header holds the bare 'k', not something like 'Token k'.
  all.push_back(
      {.name = "header_key_optional",
       .auth = ir::HeaderKeyAuth{"X-Key", std::nullopt, {"key", std::nullopt}, false},
       .arguments = "base_url='http://x'",
       .checks = "assert 'X-Key' not in h\n"
                 "assert SyncClientWrapper(base_url='u', key='k', httpx_client=httpx.Client()).get_headers()"
                 "['X-Key'] == 'k'\n"});
  // A header takes the user name's parameter; two headers share one parameter.
  all.push_back({.name = "basic",
                 .auth = ir::BasicAuth{{"username", std::nullopt}, {"password", std::nullopt}, false},
                 .headers = {header("X-User", "username", HeaderPresence::Required),
                             header("X-Trace", "trace", HeaderPresence::Optional),
                             header("X-Trace-Id", "trace", HeaderPresence::Optional)},
                 .arguments = "base_url='http://x', username='u', password='p', trace='z'",
                 .checks = "assert h['Authorization'] == 'Basic dTpw' and h['X-User'] == 'u'\n"
                           "assert h['X-Trace'] == 'z' and h['X-Trace-Id'] == 'z'\n"});
  // dTpw is the Base64 form of u:p. The user comes from a function and the secret from a plain
  // string, and both must be resolved before they are joined and encoded.
  all.push_back({.name = "basic_required",
                 .auth = ir::BasicAuth{{"user", std::nullopt}, {"secret", std::nullopt}, true},
                 .arguments = "base_url='http://x', user=lambda: 'u', secret='p'",
                 .checks = "assert h['Authorization'] == 'Basic dTpw'\n"});
  // Shared by the next two cases. Each push_back copies it, so changing it afterwards leaves the
  // earlier case as it was.
  ir::Environments environments;
  environments.class_name = "AcmeEnvironment";
  environments.default_environment = {"PRODUCTION", "https://api.example.com"};
  environments.url_fields = {{"uploads", "https://uploads.example.com"}};
  // The address is chosen through an environment member here; no base_url is passed.
  all.push_back({.name = "environments",
                 .auth = ir::BearerAuth{{"token", std::nullopt}, true},
                 .environments = environments,
                 .arguments = "environment=AcmeEnvironment.PRODUCTION, token='t'",
                 .checks = "assert w.get_environment() is AcmeEnvironment.PRODUCTION\n"
                           "assert h['Authorization'] == 'Bearer t'\n"});
  // Without extra URL fields the environment has a single address, which is the variant the next
  // case needs.
  environments.url_fields.clear();
  // A base_url given by the caller must be returned unchanged even though the package has
  // environments.
  all.push_back({.name = "environments_enum",
                 .environments = environments,
                 .arguments = "base_url='http://x'",
                 .checks = "assert w.get_base_url() == 'http://x'\n"});
  // Document text that would end a string, open an f-string field or run code.
  const std::string payload = "\"\"\"x\"); open('PWNED', 'w'); (\"\\";
  // The values are escaped twice, once for C++ and once for Python: the four backslashes in the
  // channel argument are two in the script and one in the value. The payload is the default of the
  // quoted header, which is not passed, so it must survive being written into the generated
  // source. The assertions demand each text back character for character, including the line break
  // in the project name.
  all.push_back({.name = "injection",
                 .auth = ir::HeaderKeyAuth{"X-\"Key\\ {}", std::string("Tok\"en {__import__('os')}\\"),
                                           {"api_key", std::nullopt}, true},
                 .headers = {header("X-\"Q\\", "quoted", HeaderPresence::Defaulted, HeaderScalar::PlainStr, payload),
                             header("X-C\"", "channel", HeaderPresence::OptionalDefaulted, HeaderScalar::PlainStr,
                                    "st\"able\\")},
                 .project = "acme\"sdk\\\n",
                 .arguments = "base_url='http://x', api_key='k', channel='st\"able\\\\'",
                 .checks = "assert h['X-\"Key\\\\ {}'] == 'Tok\"en {__import__(\\'os\\')}\\\\ k'\n"
                           "assert h['X-\"Q\\\\'] == '\"\"\"x\"); open(\\'PWNED\\', \\'w\\'); (\"\\\\'\n"
                           "assert h['X-C\"'] == 'st\"able\\\\'\n"
                           "assert h['X-Tolvane-SDK-Name'] == 'acme\"sdk\\\\\\n'\n"});
  return all;
}

// The wrapper of a case, written into the package `package`.
base::GeneratedFile write_case(const Case& c, const std::string& package = "acme") {
  auto file = write_client_wrapper(templating::build_template_environment(), ClientWrapperInputs{
      .package = package,
      .project = c.project,
      .auth = c.auth,
      .headers = c.headers,
      .variables = c.variables,
      .max_retries = c.max_retries,
      .environments = c.environments,
      .departures = {},
  });
  // A fatal assertion cannot be used in a function that returns a value. After a failure the
  // caller goes on with an empty file.
  EXPECT_TRUE(file.ok()) << c.name;
  return file.ok() ? std::move(file).value() : base::GeneratedFile{};
}

TEST(ClientWrapper, MatchesExpectedFiles) {
  for (const Case& c : cases()) {
    const base::GeneratedFile file = write_case(c);
    EXPECT_EQ(file.path, "src/acme/core/client_wrapper.py");
    const std::string relative = std::string(kExpectedRoot) + "/" + c.name + ".py";
    testing::expect_expected_file(file.contents, relative);
  }
}

// The runtime's fixture SDK was written by hand for an optional bearer token: once formatted, the generated text
// is the same.
TEST(ClientWrapper, MatchesTheRuntimeFixtureOnceFormatted) {
  const fs::path ruff = testing::venv_bin() / "ruff";
  if (!fs::exists(ruff)) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  // A copy, because the vector returned by cases() is gone at the end of this statement. The
  // assertion on the name catches a reordered table before the text is compared.
  const Case bearer = cases()[2];
  ASSERT_EQ(bearer.name, "bearer");
  const testing::TempDir dir;
  dir.write("client_wrapper.py", write_case(bearer).contents);
  // Ruff rewrites the file in place, so it is read back below. The isolated flag makes it ignore
  // configuration files, which leaves the line length given here as the one that counts.
  const testing::BinaryRun run = testing::run_program(
      {ruff.string(), "format", "-q", "--isolated", "--line-length", "120", "client_wrapper.py"},
      {.directory = dir.path()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(dir.read("client_wrapper.py"),
            testing::source_file("tests/runtime/fixture_sdk/acme/core/client_wrapper.py"));
}

// Uses the overload that takes a whole lowered API. Only the layout changes between the two calls:
// the project name stays set, yet the flat layout must not send it.
TEST(ClientWrapper, TakesTheProjectOnlyInThePackagedLayout) {
  ir::LoweredApi api;
  api.options.package_name = "acme";
  api.options.project_name = "acme-sdk";
  const auto environment = templating::build_template_environment();
  auto packaged = write_client_wrapper(environment, api);
  ASSERT_TRUE(packaged.ok());
  EXPECT_NE(packaged.value().contents.find("\"X-Tolvane-SDK-Name\": \"acme-sdk\""), std::string::npos);
  api.options.layout = settings::Layout::Flat;
  auto flat = write_client_wrapper(environment, api);
  ASSERT_TRUE(flat.ok());
  EXPECT_EQ(flat.value().contents.find("X-Tolvane-SDK-Name"), std::string::npos);
}

// Writes the case as the package `package`: the runtime's core modules, the wrapper and, with environments,
// environment.py.
void write_package(const Case& c, const testing::TempDir& dir, const std::string& package = "acme") {
  dir.write(package + "/__init__.py", "");
  for (const base::GeneratedFile& file : package::core_module_files(package, settings::EnumType::PythonEnums, false)) {
    // Generated paths begin with src, which is dropped here: src/acme/core/x.py is written as
    // acme/core/x.py. The package then sits directly in the directory where Python is started, and
    // so can be imported without any path setup.
    dir.write(fs::path(file.path).lexically_relative("src"), file.contents);
  }
  const base::GeneratedFile wrapper = write_case(c, package);
  dir.write(fs::path(wrapper.path).lexically_relative("src"), wrapper.contents);
  if (c.environments) {
    auto module = write_environment_module(templating::build_template_environment(), package, *c.environments);
    // On failure this leaves write_package only; the calling test carries on without
    // environment.py.
    ASSERT_TRUE(module.ok());
    dir.write(fs::path(module.value().path).lexically_relative("src"), module.value().contents);
  }
}

// Each wrapper compiles, imports with the runtime's core modules, and sends the headers its arguments ask for;
// no document text runs.
TEST(ClientWrapper, ImportsAndBuildsHeaders) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  for (const Case& c : cases()) {
    // A fresh directory for each case, so that a PWNED file or a module left by one case cannot
    // affect the next.
    const testing::TempDir dir;
    write_package(c, dir);
    const std::string imports = c.environments ? "from acme.environment import AcmeEnvironment\n" : "";
    // Any Python exception or failed assertion ends the script with a nonzero status. os.system is
    // replaced before the wrapper is imported, and calling it would exit with a message, which
    // also counts as failure. The async wrapper is only constructed, to show that it accepts the
    // same arguments.
    const testing::BinaryRun run = testing::run_program(
        {testing::venv_python().string(), "-c",
         "import py_compile, sys\n"
         "py_compile.compile('acme/core/client_wrapper.py', doraise=True)\n"
         "import datetime, httpx, os\n"
         "os.system = lambda *a: sys.exit('document text ran')\n" +
             imports +
             "from acme.core.client_wrapper import AsyncClientWrapper, SyncClientWrapper\n"
             "w = SyncClientWrapper(" +
             c.arguments +
             ", httpx_client=httpx.Client())\n"
             "AsyncClientWrapper(" +
             c.arguments +
             ", httpx_client=httpx.AsyncClient())\n"
             "h = w.get_headers()\n" +
             c.checks + "assert not os.path.exists('PWNED')\n"},
        {.directory = dir.path()});
    // Not fatal, so the remaining cases still run and one pass reports every broken wrapper.
    EXPECT_EQ(run.exit_status, 0) << c.name << ":\n" << run.out << run.err;
  }
}

// Formatted as the SDK's modules are, every wrapper passes ruff's checks and mypy under the project's settings.
TEST(ClientWrapper, LintAndTypeCheck) {
  const fs::path ruff = testing::venv_bin() / "ruff";
  if (!fs::exists(ruff) || !fs::exists(testing::venv_bin() / "mypy")) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const testing::TempDir dir;
  const auto packaging =
      package::write_packaging_files(templating::build_template_environment(), "acme", "acme",
                                     settings::Layout::Packaged, base::DepartureOptions{});
  // Ruff and mypy look for their settings in the working directory, so the first packaging file is
  // stored there as pyproject.toml. For that reason the format command below does not use the
  // isolated flag.
  dir.write("pyproject.toml", packaging.value()[0].contents);
  std::vector<std::string> format{ruff.string(), "format", "-q", "--line-length", "120"};
  std::vector<std::string> check{ruff.string(), "check", "-q"};
  std::vector<std::string> mypy{testing::venv_python().string(), "-m", "mypy"};
  std::ranges::copy(testing::mypy_cache_options("sdk"), std::back_inserter(mypy));
  for (const Case& c : cases()) {
    // A package name of its own, such as acme_header_key, lets all cases share one directory and
    // each tool check them in a single run.
    const std::string package = "acme_" + c.name;
    write_package(c, dir, package);
    // Ruff is given file paths, while mypy is given dotted module names, which it resolves from
    // the working directory.
    for (auto* command : {&format, &check}) command->push_back(package + "/core/client_wrapper.py");
    mypy.insert(mypy.end(), {"-m", package + ".core.client_wrapper"});
  }
  // The order matters: formatting rewrites the files first, so that the check and mypy see them as
  // formatted.
  for (const auto* command : {&format, &check, &mypy}) {
    const testing::BinaryRun run = testing::run_program(*command, {.directory = dir.path()});
    // The second word of the command labels a failure: format, check, or -m for the mypy run.
    EXPECT_EQ(run.exit_status, 0) << (*command)[1] << ":\n" << run.out << run.err;
  }
}

}  // namespace
}  // namespace tolvane::emit::clients
