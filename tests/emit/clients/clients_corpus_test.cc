// Every corpus document, loaded and lowered, emitted and formatted: the modules compile, each root client
// imports, and the client modules pass ruff's checks and mypy under the generated project's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "emit/emit_sdk.h"
#include "ir/api/lowering.h"
#include "openapi/load/load_document.h"
#include "pyfmt/ruff_test_support.h"
#include "support/corpus.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::clients {
namespace {

namespace fs = std::filesystem;

TEST(ClientsCorpus, ModulesCompileAndImport) {
  const fs::path python = testing::venv_bin() / "python";
  if (!testing::venv_has_ruff()) GTEST_SKIP() << "no .venv/bin/ruff; run scripts/setup.sh";
  testing::RuffScratch scratch;
  const fs::path corpus = testing::corpus_dir();
  // Each document's SDK is its own package of one tree, so that one run of each checker sees them all.
  const testing::TempDir dir;
  std::string packages;
  int documents = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const fs::path spec = entry.path();
    if (spec.extension() != ".yaml" && spec.extension() != ".json") continue;
    SCOPED_TRACE(spec.filename().string());
    const std::string package = "corpus" + std::to_string(++documents);
    base::Result<openapi::OpenApi> document = openapi::load_document(spec);
    ASSERT_TRUE(document.ok()) << base::error_message(document.error());
    const base::Result<ir::LoweringOptions> options = ir::build_lowering_options(
        {.spec = spec, .package_name = package, .client_class_name = "AcmeApi"}, document->info.title);
    ASSERT_TRUE(options.ok());
    const ir::LoweredApi api = ir::lower_document(*document, *options);
    base::Result<std::vector<base::GeneratedFile>> files = emit_sdk(api);
    ASSERT_TRUE(files.ok()) << base::error_message(files.error());
    for (const base::GeneratedFile& file : *files) {
      // The packaging files of the first document serve for all (ruff reads its settings from pyproject.toml).
      if (file.path.starts_with("src/") || documents == 1) dir.write(file.path, file.contents);
    }
    packages += "'" + package + "', ";
  }
  std::vector<std::string> command{
      python.string(), "-c",
      "import compileall, glob, importlib, subprocess, sys\n"
      "sys.path.insert(0, 'src')\n"
      "assert compileall.compile_dir('src', quiet=1)\n"
      "for package in [" +
          packages +
          "]:\n"
          "    module = importlib.import_module(package + '.client')\n"
          "    module.AcmeApi, module.AsyncAcmeApi\n"
          "clients = glob.glob('src/*/**/client.py', recursive=True)\n"
          // Two empty lines after the imports are the generated layout; ruff's isort would want one.
          "subprocess.run([sys.argv[1], 'check', '-q', '--extend-ignore', 'I001', *clients], check=True)\n"
          "subprocess.run([sys.executable, '-m', 'mypy', *sys.argv[2:], '--follow-imports=silent', *clients],\n"
          "               check=True)\n",
      (testing::venv_bin() / "ruff").string()};
  std::ranges::copy(testing::mypy_cache_options("silent"), std::back_inserter(command));
  const testing::BinaryRun run = testing::run_program(command, {.directory = dir.path()});
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace tolvane::emit::clients
