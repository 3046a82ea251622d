// Component security schemes given as a `$ref` into another document take the scheme the chain ends at.
#include <set>
#include <utility>

#include "json/json_pointer.h"
#include "openapi/refs/ref_resolver.h"

namespace tolvane::openapi::refs {

// Replaces a scheme that is a reference with the scheme its chain ends at, loading documents
// through the resolver's cache. Each turn finds the target document, selects the node and reads
// it; if that is a reference too, the walk goes on from there. The scheme must hold a reference on
// entry, and every early return leaves it unchanged.
void resolve_security_scheme_chain(RefResolver& resolver, openapi::SecurityScheme& scheme) {
  DocumentKey current = DocumentKey::of_file(resolver.documents.spec_path());
  std::set<std::pair<std::string, std::string>> visited;
  std::string text = *scheme.reference;
  while (true) {
    DocumentKey key = current;
    if (!text.starts_with('#')) {
      if (is_http_url(text) || !classify_ref(text)) return;
      key = target_document_key(text, current);
    }
    // Meeting the same document and text again means a cycle, which would otherwise loop forever.
    if (!visited.emplace(document_identity(key), text).second) return;
    base::Result<const json::Value*> document = resolver.documents.load(key, text);
    if (!document) return;
    const std::size_t hash = text.find('#');
    const std::string_view pointer =
        hash == std::string::npos ? std::string_view() : std::string_view(text).substr(hash + 1);
    const json::Value* node = json::follow_fragment_pointer(**document, pointer, json::PointerForm::Lenient);
    if (node == nullptr) return;
    base::Result<openapi::SecurityScheme> read = security_scheme_from_node(resolver.documents.spec_path(), *node, text);
    if (!read) return;
    if (!read->reference) {
      scheme = std::move(read).value();
      return;
    }
    // The next relative reference is resolved against the document that holds it, not the root.
    current = std::move(key);
    text = *read->reference;
  }
}

}  // namespace tolvane::openapi::refs
