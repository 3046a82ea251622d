// Which document a `$ref` names: external references split into document and pointer, the identity of a
// referenced document, and where a relative reference leads from the document that holds it.
#include "openapi/refs/document_key.h"

#include <vector>

#include "base/text_pieces.h"
#include "platform/utf8.h"

namespace tolvane::openapi::refs {

namespace {

ExternalRef split_at_hash(std::string_view text) {
  const std::size_t hash = text.find('#');
  if (hash == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, hash)), std::string(text.substr(hash + 1))};
}

// The directory of a file document: its path without the last component; "." when there is none to drop
// (the empty path, a root).
std::filesystem::path parent_directory(const std::filesystem::path& file) {
  if (file.empty() || file.relative_path().empty()) return ".";
  return file.parent_path();
}

std::string resolve_against_url(std::string_view base, std::string_view part) {
  const std::size_t scheme_end = base.find("://");
  const std::string_view scheme = base.substr(0, scheme_end);
  const std::string_view rest = scheme_end == std::string_view::npos ? std::string_view() : base.substr(scheme_end + 3);
  const std::size_t slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  const std::string_view base_path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);

  std::vector<std::string_view> kept = base::split_slashes(base_path);
  kept.pop_back();  // the base document's own name
  for (std::string_view segment : base::split_slashes(part)) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(segment);
  }
  std::string url = std::string(scheme) + "://" + std::string(authority) + "/";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) url += '/';
    url += kept[i];
  }
  return url;
}

}  // namespace

bool is_http_url(std::string_view text) { return text.starts_with("http://") || text.starts_with("https://"); }

std::optional<ExternalRef> classify_ref(std::string_view text) {
  ExternalRef parts = split_at_hash(text);
  if (is_http_url(text)) return parts;
  if (parts.document.empty() || parts.document.find(':') != std::string::npos) return std::nullopt;
  return parts;
}

std::string document_key_text(const DocumentKey& key) {
  return key.is_url() ? key.url : platform::utf8_lossy(key.path.native());
}

std::string document_identity(const DocumentKey& key) {
  return key.is_url() ? key.url : platform::utf8_lossy(key.path.lexically_normal().native());
}

DocumentKey target_document_key(std::string_view text, const DocumentKey& base) {
  const std::string document = split_at_hash(text).document;
  if (is_http_url(text)) return DocumentKey::of_url(document);
  if (base.is_file()) return DocumentKey::of_file(parent_directory(base.path) / document);
  return DocumentKey::of_url(resolve_against_url(base.url, document));
}

}  // namespace tolvane::openapi::refs
