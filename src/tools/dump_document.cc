// Test-support program: dump-document [--raw] [--compact] SPEC prints the canonical dump of the document
// model after loading and normalisation (with --raw, as read, before any normalisation step), or the error
// text and exit status 1. --compact leaves out every object member whose dumped value is null, false, [] or
// {} (the absent and empty values), so that small golden dumps show what a document holds.
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/io_error.h"
#include "openapi/load/load_document.h"
#include "openapi/model/canonical_dump.h"
#include "platform/debug_quote.h"

namespace {

void write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int usage() {
  write(stderr, "usage: dump-document [--raw] [--compact] SPEC\n");
  return 2;
}

bool is_absent_or_empty(const tolvane::json::Value& value) {
  switch (value.kind()) {
    case tolvane::json::ValueKind::Null: return true;
    case tolvane::json::ValueKind::Bool: return !value.as_bool();
    case tolvane::json::ValueKind::Array: return value.as_array().empty();
    case tolvane::json::ValueKind::Object: return value.as_object().empty();
    default: return false;
  }
}

// Members are tested as dumped, before their own members are left out, so a record that holds only
// absent values still shows as {} (a property whose schema is empty stays). The one exception is a
// schema's `properties` record (its values and whether the key was given), left out when it shows nothing.
void compact(tolvane::json::Value& value) {
  if (value.is_array()) {
    for (tolvane::json::Value& item : value.as_array()) compact(item);
  } else if (value.is_object()) {
    tolvane::json::Object& members = value.as_object();
    members.erase_if([](const std::string&, const tolvane::json::Value& member) { return is_absent_or_empty(member); });
    for (auto& [key, member] : members) compact(member);
    members.erase_if([](const std::string& key, const tolvane::json::Value& member) {
      return key == "properties" && member.is_object() && member.as_object().empty();
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool raw = false;
  bool compacted = false;
  const char* spec = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--raw" && !raw) {
      raw = true;
    } else if (arg == "--compact" && !compacted) {
      compacted = true;
    } else if (spec == nullptr && !arg.starts_with("--")) {
      spec = argv[i];
    } else {
      return usage();
    }
  }
  if (spec == nullptr) return usage();

  namespace openapi = tolvane::openapi;
  tolvane::base::Result<openapi::OpenApi> document =
      raw ? openapi::read_document_file(spec) : openapi::load_document(spec);
  if (!document) {
    write(stderr, tolvane::platform::escape_controls(tolvane::base::error_message(document.error())) + "\n");
    return 1;
  }
  tolvane::json::Value dump = openapi::canonical_dump_value(*document);
  if (compacted) compact(dump);
  write(stdout, openapi::canonical_dump_text(dump));
  // A dump that did not reach its reader is a failure, as for tolvane itself.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int code = errno;
  if (flushed && !std::ferror(stdout)) return 0;
  std::string message = "dump-document: could not write to standard output";
  if (code != 0) message += ": " + tolvane::base::IoError::from_errno(code).display();
  write(stderr, message + "\n");
  return 1;
}
