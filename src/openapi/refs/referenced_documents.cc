// Referenced documents: each read from disk or fetched once per resolution, parsed into a JSON value, kept
// in a cache, and the nodes that references select read into records of the document model.
#include "openapi/refs/referenced_documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "base/regular_file.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/query/load_failure_hints.h"
#include "openapi/read/operation_value_readers.h"
#include "openapi/read/schema_value_readers.h"
#include "openapi/read/security_value_readers.h"
#include "openapi/read/yaml_source.h"
#include "platform/utf8.h"
#include "yaml/compose.h"

namespace tolvane::openapi::refs {

namespace {

// Turns document keys into parsed JSON values, and selected nodes into model records. A load looks
// for the key's text in the cache, then, for a file, for its device and inode; failing both, it
// reads or fetches the bytes, charges them to a running total and parses them as YAML, with JSON
// as the fallback. The values sit in one deque, and both lookup maps point into it. The node
// functions work apart from the cache: each hands its reader and a noun to one template, which
// turns a failed read into a RemoteRef error.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// JSON text that the YAML reader refuses (a raw DEL or C1 control in a string, which JSON allows and YAML does
// not) is read by the JSON reader, as the root document is; nothing when the text is no JSON document either.
std::optional<json::Value> parse_json_text(std::string_view text) {
  // JSON's grammar has no byte order mark, so it is cut off before the text reaches the reader.
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  if (!platform::is_valid_utf8(text)) return std::nullopt;
  json_text::JsonTextReader reader(text);
  json_text::JsonTextResult<json::Value> value = json_text::read_raw_value(reader);
  if (!value || !reader.finish().ok()) return std::nullopt;
  return std::move(value).value();
}

base::Result<json::Value, openapi::ReadError> parse_referenced_text(std::string_view text) {
  yaml::Result<yaml::Document> document = yaml::compose(text);
  if (!document) {
    // When both readers refuse the text, the YAML error is the one reported, since the JSON
    // attempt returns no reason of its own.
    if (std::optional<json::Value> json = parse_json_text(text)) return std::move(*json);
    return openapi::from_yaml_error(document.error());
  }
  json::Value value;
  openapi::YamlSource source;
  // The JSON fallback covers a failed compose only; a document that composes but does not read as
  // a raw value fails with this status.
  openapi::ReadStatus status = source.read_raw(document->root(), value);
  if (status.failed()) return status.take_error();
  return value;
}

// Here `kind` must be an article, a space and a noun, such as "a schema": messages use it whole,
// and one of them cuts it at the first space.
template <class R>
base::Result<R> record_from_node(const std::filesystem::path& spec_path, const json::Value& node,
                                 std::string_view reference, std::string_view kind,
                                 openapi::ReadStatus (*read)(const json::Value&, R&)) {
  if (!node.is_object()) {
    return remote_ref_error(spec_path, reference, "not " + std::string(kind) + ": expected an object");
  }
  R record{};
  openapi::ReadStatus status = read(node, record);
  if (status.failed()) {
    const std::string error = status.error().text();
    std::string message = "not " + std::string(kind) + ": " + error;
    // The hint about an unquoted null type goes first and is appended to the message. The
    // empty-entry hint is tried only when that one finds nothing and the error text mentions null.
    if (std::optional<std::string> hint = openapi::unquoted_null_type_hint(node, "")) {
      message += *hint;
    } else if (error.find("null") != std::string::npos) {
      // An entry left without a value is what the reader met, not a node of another kind.
      if (std::optional<std::string> empty = openapi::null_entry_hint(node, "")) {
        // This replaces the "not a ..." message instead of extending it. For "a request body" the
        // space is at 1, so substr(2) leaves "request body" and the text starts "the request body
        // it names does not read".
        message = "the " + std::string(kind.substr(kind.find(' ') + 1)) + " it names does not read (" + error + ")" +
                  *empty;
      }
    }
    return remote_ref_error(spec_path, reference, std::move(message));
  }
  return record;
}

}  // namespace

base::Error remote_ref_error(const std::filesystem::path& spec_path, std::string_view reference, std::string message) {
  return base::errors::RemoteRef{spec_path, std::string(reference), std::move(message)};
}

bool file_is_missing(const std::filesystem::path& path) {
  // The overload with an error_code reports a failure instead of throwing. A path that runs
  // through a plain file gives the not-a-directory code, so the answer there is false.
  std::error_code error;
  (void)std::filesystem::status(path, error);
  return error == std::errc::no_such_file_or_directory;
}

// The returned pointer stays good for the life of this object, because values are added to the
// deque and never removed. After a failure neither map has an entry for the key, so the next call
// with it tries again.
base::Result<const json::Value*> ReferencedDocuments::load(const DocumentKey& key, std::string_view reference) {
  const std::string text = document_key_text(key);
  if (auto found = by_key_text_.find(text); found != by_key_text_.end()) return found->second;

  std::optional<FileIdentity> identity;
  std::string bytes;
  if (key.is_file()) {
    // The NUL test must come before stat, which takes a C string: a path "a\0b" would otherwise be
    // identified as the file "a". When stat fails, `identity` stays empty and the read below
    // decides the outcome.
    if (struct stat info {}; key.path.native().find('\0') == std::string::npos && ::stat(key.path.c_str(), &info) == 0) {
      identity = FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
      if (auto found = by_file_.find(*identity); found != by_file_.end()) {
        // Remembers this spelling as well, so its next load ends at the first lookup without a
        // stat.
        by_key_text_.emplace(text, found->second);
        return found->second;
      }
    }
    base::Result<std::string, base::IoError> read = base::read_regular_file(key.path);
    if (!read) return remote_ref_error(spec_path_, reference, "could not read " + text + ": " + read.error().display());
    bytes = std::move(read).value();
    // Listed as soon as the read succeeds, so a file that then fails the size check or the parse
    // is still among the files read.
    files_read_.push_back(key.path);
  } else {
    FetchResult fetched = fetcher_->fetch(key.url);
    if (!fetched) return remote_ref_error(spec_path_, reference, std::move(fetched).error().message);
    bytes = std::move(fetched).value();
  }
  // Comparing with the room left avoids the overflow that adding the two sizes could cause, and
  // min keeps the subtraction from wrapping. With a limit of 100 and 70 loaded, 30 more bytes pass
  // and 31 fail.
  if (bytes.size() > max_bytes_ - std::min(loaded_bytes_, max_bytes_)) {
    return remote_ref_error(spec_path_, reference,
                            "the referenced documents hold more than " + std::to_string(max_bytes_) +
                                " bytes in all");
  }
  // Charged before the parse, so a document that does not parse still uses up its share; cache
  // hits return earlier and cost nothing.
  loaded_bytes_ += bytes.size();
  base::Result<json::Value, openapi::ReadError> parsed = parse_referenced_text(bytes);
  if (!parsed) return remote_ref_error(spec_path_, reference, "could not parse it: " + parsed.error().text());
  const json::Value* value = &values_.emplace_back(std::move(parsed).value());
  by_key_text_.emplace(text, value);
  // Fetched documents have no identity and are found again by key text alone.
  if (identity) by_file_.emplace(*identity, value);
  return value;
}

base::Result<openapi::Schema> schema_from_node(const std::filesystem::path& spec_path, const json::Value& node,
                                               std::string_view reference) {
  return record_from_node<openapi::Schema>(spec_path, node, reference, "a schema", &openapi::read_schema_from_value);
}

base::Result<openapi::Parameter> parameter_from_node(const std::filesystem::path& spec_path, const json::Value& node,
                                                     std::string_view reference) {
  return record_from_node<openapi::Parameter>(spec_path, node, reference, "a parameter",
                                              &openapi::read_parameter_from_value);
}

base::Result<openapi::Response> response_from_node(const std::filesystem::path& spec_path, const json::Value& node,
                                                  std::string_view reference) {
  return record_from_node<openapi::Response>(spec_path, node, reference, "a response",
                                             &openapi::read_response_from_value);
}

base::Result<openapi::RequestBody> request_body_from_node(const std::filesystem::path& spec_path,
                                                         const json::Value& node, std::string_view reference) {
  return record_from_node<openapi::RequestBody>(spec_path, node, reference, "a request body",
                                                &openapi::read_request_body_from_value);
}

base::Result<openapi::PathItem> path_item_from_node(const std::filesystem::path& spec_path, const json::Value& node,
                                                    std::string_view reference) {
  return record_from_node<openapi::PathItem>(spec_path, node, reference, "a Path Item",
                                             &openapi::read_path_item_from_value);
}

// Chain resolution calls this for each node it reaches, and goes on only if the record comes back
// with its `reference` set.
base::Result<openapi::SecurityScheme> security_scheme_from_node(const std::filesystem::path& spec_path,
                                                                const json::Value& node, std::string_view reference) {
  return record_from_node<openapi::SecurityScheme>(spec_path, node, reference, "a security scheme",
                                                   &openapi::read_security_scheme_from_value);
}

}  // namespace tolvane::openapi::refs
