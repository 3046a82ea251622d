// The raw client modules of every public document of the corpus, lowered as a generation lowers them: each
// module compiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "emit/clients/raw_client_module.h"
#include "emit/emission_plan.h"
#include "emit/templating/template_environment.h"
#include "ir/api/lowering.h"
#include "openapi/load/load_document.h"
#include "support/corpus.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::emit::clients {
namespace {

namespace fs = std::filesystem;

// Takes each document from loading through lowering and planning to the written modules, gathers
// the files in one temporary directory, and lets a single Python process compile them all at the
// end.
TEST(RawClientCorpus, EveryModuleCompiles) {
  if (!fs::exists(testing::venv_python())) GTEST_SKIP() << "no .venv; run scripts/setup.sh";
  const fs::path corpus = testing::corpus_dir();
  const templating::Environment environment = templating::build_template_environment();
  const testing::TempDir dir;
  // compile in exec mode parses and checks a module without running it, so its imports need not
  // resolve. The file names are appended to this argument list as they are written.
  std::vector<std::string> argv{testing::venv_python().string(), "-c",
                                "import sys\n"
                                "for name in sys.argv[1:]:\n"
                                "    compile(open(name).read(), name, 'exec')\n"};
  std::size_t modules = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    const fs::path& spec = entry.path();
    if (spec.extension() != ".yaml" && spec.extension() != ".json") continue;
    base::Result<openapi::OpenApi> document = openapi::load_document(spec);
    ASSERT_TRUE(document.ok()) << spec;
    const base::Result<ir::LoweringOptions> options =
        ir::build_lowering_options({.spec = spec, .package_name = "acme"}, "");
    ASSERT_TRUE(options.ok()) << spec;
    const ir::LoweredApi api = ir::lower_document(document.value(), options.value());
    const EmissionPlan plan = plan_emission(api);
    // The root client has the empty path and is written for each document, even if it has no root
    // endpoints.
    std::vector<std::pair<std::string, std::vector<const ir::Endpoint*>>> clients{{"", plan.root_endpoints}};
    for (const std::string& path : plan.written_subclient_paths) clients.emplace_back(path, endpoints_of(api, path));
    for (const auto& [path, endpoints] : clients) {
      auto file = write_raw_client(environment, api.options.package_name, api.options.client_class_name,
                                   api.options.departures, path, endpoints, plan.type_namespaces);
      ASSERT_TRUE(file.ok()) << spec;
      // Each document is lowered under the package name acme, so the modules would overwrite one
      // another without a directory named after the document: pets.yaml puts its root module at
      // pets/src/acme/raw_client.py.
      argv.push_back(dir.write(spec.stem() / file.value().path, file.value().contents).string());
      ++modules;
    }
  }
  // With an empty corpus the Python loop would have no names to compile and would still exit with
  // 0, so the count is checked first.
  EXPECT_GT(modules, 5u);
  const testing::BinaryRun run = testing::run_program(argv);
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
}

}  // namespace
}  // namespace tolvane::emit::clients
