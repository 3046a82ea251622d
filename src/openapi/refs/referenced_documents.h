// Referenced documents: each read from disk or fetched once per resolution, parsed into a JSON value, kept
// in a cache, and the nodes that references select read into records of the document model.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "json/value.h"
#include "openapi/model/open_api.h"
#include "openapi/refs/document_key.h"
#include "openapi/refs/remote_fetcher.h"

namespace tolvane::openapi::refs {

// The RemoteRef error of a failed resolution. The path is the root document's, whichever document failed.
base::Error remote_ref_error(const std::filesystem::path& spec_path, std::string_view reference, std::string message);

// True only when the file system reports that nothing exists at the path; any other failure of the test
// counts as existing.
bool file_is_missing(const std::filesystem::path& path);

// The referenced documents of one resolution hold at most this many bytes in all, as read or fetched.
inline constexpr std::size_t kMaxReferencedBytes = std::size_t{64} << 20;

// The documents of one resolution. Failed loads are not cached; a cached value is never copied. A file is
// read and kept once however its path is spelled: spellings that name one file (by device and inode) share
// its value.
class ReferencedDocuments {
 public:
  ReferencedDocuments(std::filesystem::path spec_path, std::unique_ptr<RemoteFetcher> fetcher,
                      std::size_t max_bytes = kMaxReferencedBytes)
      : spec_path_(std::move(spec_path)), fetcher_(std::move(fetcher)), max_bytes_(max_bytes) {}

  const std::filesystem::path& spec_path() const { return spec_path_; }

  // The parsed document of the key. `reference` is the `$ref` text that a failure reports.
  [[nodiscard]] base::Result<const json::Value*> load(const DocumentKey& key, std::string_view reference);

  // The files read, each once, as their keys name them, in the order they were read.
  const std::vector<std::filesystem::path>& files_read() const { return files_read_; }

 private:
  struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
  };

  std::filesystem::path spec_path_;
  std::unique_ptr<RemoteFetcher> fetcher_;
  std::size_t max_bytes_;
  std::size_t loaded_bytes_ = 0;
  // A deque keeps the values where they are while it grows.
  std::deque<json::Value> values_;
  std::unordered_map<std::string, const json::Value*> by_key_text_;
  std::map<FileIdentity, const json::Value*> by_file_;
  std::vector<std::filesystem::path> files_read_;
};

// Reading a node that a reference selects (a copy of it) into a record; "not a schema: ..." and the like on
// failure, as a RemoteRef error.
[[nodiscard]] base::Result<openapi::Schema> schema_from_node(const std::filesystem::path& spec_path,
                                                             const json::Value& node, std::string_view reference);
[[nodiscard]] base::Result<openapi::Parameter> parameter_from_node(const std::filesystem::path& spec_path,
                                                                   const json::Value& node, std::string_view reference);
[[nodiscard]] base::Result<openapi::Response> response_from_node(const std::filesystem::path& spec_path,
                                                                const json::Value& node, std::string_view reference);
[[nodiscard]] base::Result<openapi::RequestBody> request_body_from_node(const std::filesystem::path& spec_path,
                                                                       const json::Value& node,
                                                                       std::string_view reference);
[[nodiscard]] base::Result<openapi::PathItem> path_item_from_node(const std::filesystem::path& spec_path,
                                                                  const json::Value& node, std::string_view reference);
[[nodiscard]] base::Result<openapi::SecurityScheme> security_scheme_from_node(const std::filesystem::path& spec_path,
                                                                              const json::Value& node,
                                                                              std::string_view reference);

}  // namespace tolvane::openapi::refs
