// Resolution of `$ref`s into other files and URLs: makes a loaded document self-contained by inlining
// referenced schemas as components or copying them in place.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "base/result.h"
#include "base/warning.h"
#include "json/ordered_map.h"
#include "openapi/model/open_api.h"
#include "openapi/refs/document_key.h"
#include "openapi/refs/referenced_documents.h"

namespace tolvane::openapi::refs {

// Hostile documents are bounded: chains of references nest at most `max_depth` deep, the schemas that
// the resolution copies out of referenced documents hold at most `max_copied_schemas` schema objects in all,
// the referenced documents read or fetched hold at most `max_document_bytes` in all, and their fetches end
// within `fetch_budget`. Beyond any of them the load ends with an error instead of exhausting the stack,
// memory or the user's patience.
struct ResolutionLimits {
  std::size_t max_depth = 64;
  std::size_t max_copied_schemas = 250'000;
  std::size_t max_document_bytes = kMaxReferencedBytes;
  std::chrono::seconds fetch_budget = kFetchBudget;
};

// The state of one resolution.
struct RefResolver {
  RefResolver(const std::filesystem::path& spec_path, std::unique_ptr<RemoteFetcher> fetcher,
              ResolutionLimits resolution_limits = {})
      : documents(spec_path, std::move(fetcher), resolution_limits.max_document_bytes), limits(resolution_limits) {}

  // Cuts cycles of replacement in place.
  std::vector<std::string> references_in_progress;
  // Schemas inlined from other documents that are not yet components.
  json::OrderedMap<std::string, openapi::Schema> pending;
  ReferencedDocuments documents;
  // (document key text, name) pairs being inlined; cuts cycles of inlining.
  std::set<std::pair<std::string, std::string>> inlines_in_progress;
  // The component schema names when the resolution starts.
  std::set<std::string> root_component_names;
  // Per name inlined as a component, the document it came from (its key text) and the node copied: a schema of
  // another document that differs is another type, and is never read as this one.
  std::map<std::string, std::pair<std::string, const json::Value*>> inline_origins;

  ResolutionLimits limits;
  std::size_t depth = 0;
  // What the resolution read as empty: path items and schemas for want of a file, operations written as a
  // `$ref` in a path item of another file.
  base::Warnings warnings;
  // Where the schema being walked ends up, named as warnings name places ("components/schemas/Pet/items").
  std::string place;
  // The error that ends the resolution names the place of the innermost reference that failed, once.
  bool error_placed = false;
  std::size_t copied_schemas = 0;
  // Whether a pointer written in a referenced file names that file's node, and responses, request bodies and
  // examples are read out of other files (departure split-tree-refs-followed); what that brought, by name.
  bool follows_split_tree = true;
  std::set<std::string> split_tree_names;
  // The (document identity, pointer) pairs that a pointer written `#/...` in a referenced file was read as.
  std::set<std::pair<std::string, std::string>> file_local_pointers;
};

// Resolves every external `$ref` of the document in place and returns the names of the component schemas
// whose own `$ref` pointed into another document (as they were settled). Fails with a RemoteRef error.
// What it reads as empty (RefResolver::warnings) is added to `warnings` when given.
[[nodiscard]] base::Result<std::set<std::string>> resolve_external_refs(
    openapi::OpenApi& document, const std::filesystem::path& spec_path, ResolutionLimits limits = {},
    base::Warnings* warnings = nullptr, const base::DepartureOptions& departures = {});

// The schema walk: resolves the external references of the schema and of the schemas below it; `base` is
// the document in which the schema was written.
[[nodiscard]] base::Status inline_schema_refs(RefResolver& resolver, openapi::Schema& schema, const DocumentKey& base);

// Copies the node at `pointer` of the document into the pending schemas under `name` (with the entries of
// the same document that it needs first); nothing when the pointer leads nowhere. `document_name` is given
// for a whole-document inline only; `reference` is what failures report.
[[nodiscard]] base::Result<std::optional<std::string>> inline_external_schema(
    RefResolver& resolver, const DocumentKey& key, const std::string& name, const std::string& pointer,
    const std::optional<std::string>& document_name, std::string_view reference);

// Rewrites the local references of a schema being inlined and lists the further entries of the same
// document (name, pointer) that it needs; the local references that it leaves as they are go to `left_local`
// when given.
void collect_nested_refs(openapi::Schema& schema, const std::optional<std::string>& document_name,
                         std::string_view pointer, std::vector<std::pair<std::string, std::string>>& worklist,
                         std::vector<std::string*>* left_local = nullptr);

// The referenced schema, copied, with its own references resolved against its document.
[[nodiscard]] base::Result<openapi::Schema> resolve_external_schema(RefResolver& resolver, const std::string& reference,
                                                                    const DocumentKey& base);

// Replaces a parameter whose `$ref` is external by the parameter it names.
[[nodiscard]] base::Status resolve_external_parameter(RefResolver& resolver, openapi::Parameter& parameter,
                                                      const DocumentKey& base);

// Renames the component named by each "#/components/schemas/{old}" reference (the rest of the pointer kept)
// in the schema and below it; the first pair whose old name matches wins.
void rename_component_refs(openapi::Schema& schema, const std::vector<std::pair<std::string, std::string>>& renames);

// Follows a component security scheme's `$ref` through other documents; replaces the scheme with the first
// one that has no `$ref`. Gives up silently (leaving the scheme as it is) on any failure, a URL or a cycle.
void resolve_security_scheme_chain(RefResolver& resolver, openapi::SecurityScheme& scheme);

}  // namespace tolvane::openapi::refs
