// libFuzzer target for the normalisation steps: any document that reads must go through every built step,
// the removal of ignored items and the audience filter without crashing, and leave what the steps promise.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "openapi/load/document_readers.h"
#include "openapi/load/ignored_items.h"
#include "openapi/load/normalisation_steps.h"
#include "openapi/query/path_item_operations.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Path-level parameters are merged into the operations, and pagination flags are settled.
void check_settled(const tolvane::openapi::OpenApi& document) {
  for (const auto& [path, item] : document.paths) {
    check(item.parameters.empty());
    for (const auto& [method, operation] : tolvane::openapi::path_item_operations(item)) {
      check(!(operation->pagination.tolvane && operation->pagination.vorn));
      for (const auto* declared : {&operation->pagination.tolvane, &operation->pagination.vorn}) {
        check(!*declared || !std::holds_alternative<bool>(**declared));
      }
    }
  }
}

}  // namespace

// The external reference resolution reads the files that `$ref`s name and fetches URLs with `curl` from
// PATH. A fuzzer must never reach the network: PATH and the working directory become one fresh, empty
// directory, so no `curl` is found and relative references find nothing.
namespace {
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
  check_settled(document);
  tolvane::openapi::OpenApi strict = document;
  tolvane::openapi::prune_ignored(document);
  tolvane::openapi::filter_by_audience(document, {"a"}, false);
  tolvane::openapi::filter_by_audience(strict, {"a"}, true);
  for (const auto& [path, item] : strict.paths) check(!tolvane::openapi::has_no_operations(item));
  return 0;
}
