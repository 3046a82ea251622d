// Which document a `$ref` names: external references split into document and pointer, the identity of a
// referenced document, and where a relative reference leads from the document that holds it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::openapi::refs {

// An external reference: the text before its first "#" and the text after it (empty when there is none).
struct ExternalRef {
  std::string document;
  std::string pointer;
  bool operator==(const ExternalRef&) const = default;
};

// External when the text begins with "http://" or "https://" (exact bytes), or when its document part is
// not empty and holds no ":" (another scheme, a drive letter); nothing for a local reference.
std::optional<ExternalRef> classify_ref(std::string_view text);

// The identity of a document: a URL without fragment, or a file path. Two keys with the same text are the
// same document; paths are never normalised.
struct DocumentKey {
  enum class Kind { Url, File };
  Kind kind = Kind::File;
  std::string url;             // Url
  std::filesystem::path path;  // File

  static DocumentKey of_url(std::string url) { return {Kind::Url, std::move(url), {}}; }
  static DocumentKey of_file(std::filesystem::path path) { return {Kind::File, {}, std::move(path)}; }
  bool is_url() const { return kind == Kind::Url; }
  bool is_file() const { return kind == Kind::File; }
};

// The URL, or the path with byte sequences that are not UTF-8 replaced by U+FFFD.
std::string document_key_text(const DocumentKey& key);

// What tells documents apart where a chain of references is followed: the key's text, with a file path's "."
// segments and "dir/.." pairs dropped. A file whose schema names itself as `./tree.yaml#/Tree` is reached as
// `sub/./tree.yaml`, then `sub/././tree.yaml`, and is one document all along.
std::string document_identity(const DocumentKey& key);

// The document that a reference (one that classify_ref accepts) written in the base document names: a URL
// as written; against a file, the part joined to the base's directory; against a URL, the part resolved
// against the base URL's directory ("." and empty segments skipped, ".." dropping one).
DocumentKey target_document_key(std::string_view text, const DocumentKey& base);

// True when the text begins with "http://" or "https://".
bool is_http_url(std::string_view text);

}  // namespace tolvane::openapi::refs
