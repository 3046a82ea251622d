// Fetching documents named by HTTP(S) URLs: the fetcher interface and its one implementation over `curl`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tolvane::refs {

// Why a fetch failed: a message that the caller reports unchanged.
struct FetchError {
  std::string message;
  bool operator==(const FetchError&) const = default;
};

// The text of a fetched document, or why there is none.
using FetchResult = cli::Result<std::string, FetchError>;

class RemoteFetcher {
 public:
  virtual ~RemoteFetcher() = default;
  // The URL begins with "http://" or "https://" and carries no fragment.
  virtual FetchResult fetch(std::string_view url) = 0;
};

// `curl`'s output beyond this many bytes stops the fetch: curl's own size limit does not hold for chunked
// replies, and a document is read whole into memory.
inline constexpr std::size_t kMaxFetchedBytes = std::size_t{256} << 20;

// Runs `curl --silent --show-error --fail --location --max-time 60 -- URL` from PATH and returns its output.
FetchResult fetch_with_curl(std::string_view url, std::size_t max_bytes = kMaxFetchedBytes);

class CurlFetcher final : public RemoteFetcher {
 public:
  FetchResult fetch(std::string_view url) override { return fetch_with_curl(url); }
};

}  // namespace tolvane::refs
