// Test-support program: dump-document [--raw] SPEC prints the canonical dump of the document model after
// loading and normalisation (with --raw, as read, before any normalisation step), or the error text and exit
// status 1.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/error.h"
#include "openapi/load/load_document.h"
#include "openapi/load/normalisation_steps.h"
#include "openapi/model/canonical_dump.h"

namespace {

void write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int usage() {
  write(stderr, "usage: dump-document [--raw] SPEC\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool raw = false;
  const char* spec = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--raw" && !raw) {
      raw = true;
    } else if (spec == nullptr && !arg.starts_with("--")) {
      spec = argv[i];
    } else {
      return usage();
    }
  }
  if (spec == nullptr) return usage();

  namespace openapi = tolvane::openapi;
  tolvane::cli::Result<openapi::OpenApi> document =
      raw ? openapi::read_document_file(spec) : openapi::load_document(spec);
  if (!document) {
    write(stderr, tolvane::cli::error_message(document.error()) + "\n");
    return 1;
  }
  if (!raw && openapi::missing_normalisation_steps() > 0) {
    write(stderr, "dump-document: " + std::to_string(openapi::missing_normalisation_steps()) +
                      " normalisation steps are not built yet; the document is shown as read\n");
  }
  write(stdout, openapi::canonical_dump(*document));
  return 0;
}
