// libFuzzer target for the document lowering: any document that reads and normalises must lower without
// crashing, under both layouts and both enum styles, and the lowered API must keep what the driver promises.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "ir/api/parameters.h"
#include "openapi/load/document_readers.h"
#include "openapi/load/ignored_items.h"
#include "openapi/load/normalisation_steps.h"

namespace {

namespace ir = tolvane::ir;
namespace settings = tolvane::settings;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_lowered(const ir::LoweredApi& api, const ir::LoweringOptions& options) {
  std::set<std::string> paths;
  for (const std::string& path : api.subclient_paths) check(!path.empty() && paths.insert(path).second);
  for (const auto& [group, title] : api.subclient_titles) check(group.empty() || paths.contains(group));
  for (std::size_t i = 1; i < api.errors.size(); ++i) check(api.errors[i - 1].class_name < api.errors[i].class_name);
  std::set<std::pair<std::string, std::string>> identities;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    check(identities.emplace(endpoint.group_path, endpoint.method_name).second);
    if (options.layout == settings::Layout::Flat) check(!endpoint.pagination);
    if (options.enum_type == settings::EnumType::Literals) {
      for (const ir::HeaderParameter& parameter : endpoint.header_parameters) check(!parameter.is_enum);
    }
  }
}

// The external reference resolution reads the files that `$ref`s name and fetches URLs with `curl` from
// PATH. A fuzzer must never reach the network: PATH and the working directory become one fresh, empty
// directory, so no `curl` is found and relative references find nothing.
std::string empty_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  empty_dir = (std::filesystem::temp_directory_path() / "tolvane-fuzz-XXXXXX").string();
  check(::mkdtemp(empty_dir.data()) != nullptr);
  check(::setenv("PATH", empty_dir.c_str(), 1) == 0);
  check(::chdir(empty_dir.c_str()) == 0);
  std::atexit([] { ::rmdir(empty_dir.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = tolvane::openapi::read_openapi_yaml(text);
  if (!read) return 0;
  tolvane::openapi::OpenApi document = std::move(read).value();
  if (!tolvane::openapi::run_normalisation(document, "fuzz.yaml", tolvane::base::DepartureOptions{}).ok()) return 0;
  tolvane::openapi::prune_ignored(document);
  auto built = ir::build_lowering_options({.spec = "fuzz.yaml"}, document.info.title);
  if (!built) return 0;
  ir::LoweringOptions options = std::move(built).value();
  check_lowered(ir::lower_document(document, options), options);
  options.layout = settings::Layout::Flat;
  options.enum_type = settings::EnumType::Literals;
  check_lowered(ir::lower_document(document, options), options);
  return 0;
}
