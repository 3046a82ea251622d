// Referenced documents: each read from disk or fetched once per resolution, parsed into a JSON value, kept
// in a cache, and the nodes that references select read into records of the document model.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/result.h"
#include "json/value.h"
#include "openapi/model/open_api.h"
#include "refs/document_key.h"
#include "refs/remote_fetcher.h"

namespace tolvane::refs {

// The RemoteRef error of a failed resolution. The path is the root document's, whichever document failed.
cli::Error remote_ref_error(const std::filesystem::path& spec_path, std::string_view reference,
                            std::string message);

// True only when the file system reports that nothing exists at the path; any other failure of the test
// counts as existing.
bool file_is_missing(const std::filesystem::path& path);

// The documents of one resolution. Failed loads are not cached; a cached value is never copied.
class ReferencedDocuments {
 public:
  ReferencedDocuments(std::filesystem::path spec_path, std::unique_ptr<RemoteFetcher> fetcher)
      : spec_path_(std::move(spec_path)), fetcher_(std::move(fetcher)) {}

  const std::filesystem::path& spec_path() const { return spec_path_; }

  // The parsed document of the key. `reference` is the `$ref` text that a failure reports.
  [[nodiscard]] cli::Result<const json::Value*> load(const DocumentKey& key, std::string_view reference);

  // How many documents were read or fetched.
  std::size_t loaded_count() const { return cache_.size(); }

 private:
  std::filesystem::path spec_path_;
  std::unique_ptr<RemoteFetcher> fetcher_;
  // Node-based, so the values stay where they are while the map grows.
  std::unordered_map<std::string, json::Value> cache_;
};

// Reading a node that a reference selects (a copy of it) into a record; "not a schema: ..." and the like on
// failure, as a RemoteRef error.
[[nodiscard]] cli::Result<openapi::Schema> schema_from_node(const std::filesystem::path& spec_path,
                                                            const json::Value& node, std::string_view reference);
[[nodiscard]] cli::Result<openapi::Parameter> parameter_from_node(const std::filesystem::path& spec_path,
                                                                  const json::Value& node,
                                                                  std::string_view reference);
[[nodiscard]] cli::Result<openapi::PathItem> path_item_from_node(const std::filesystem::path& spec_path,
                                                                 const json::Value& node,
                                                                 std::string_view reference);
[[nodiscard]] cli::Result<openapi::SecurityScheme> security_scheme_from_node(
    const std::filesystem::path& spec_path, const json::Value& node, std::string_view reference);

}  // namespace tolvane::refs
