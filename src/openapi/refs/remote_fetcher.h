// Fetching documents named by HTTP(S) URLs: the fetcher interface and its one implementation over `curl`.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tolvane::openapi::refs {

// Why a fetch failed: a message that the caller reports unchanged.
struct FetchError {
  std::string message;
  bool operator==(const FetchError&) const = default;
};

// The text of a fetched document, or why there is none.
using FetchResult = base::Result<std::string, FetchError>;

class RemoteFetcher {
 public:
  virtual ~RemoteFetcher() = default;
  // The URL begins with "http://" or "https://" and carries no fragment.
  virtual FetchResult fetch(std::string_view url) = 0;
};

// `curl`'s output beyond this many bytes stops the fetch: curl's own size limit does not hold for chunked
// replies, and a document is read whole into memory.
inline constexpr std::size_t kMaxFetchedBytes = std::size_t{256} << 20;

// All fetches of one load end by this much time after the first one began.
inline constexpr std::chrono::seconds kFetchBudget{120};

// Runs `curl -q --silent --show-error --fail --location --globoff --max-time 60 -- URL` from PATH and returns its
// output. A `curl` still running at the deadline is killed, and the message names `budget`.
FetchResult fetch_with_curl(std::string_view url, std::size_t max_bytes = kMaxFetchedBytes,
                            std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt,
                            std::chrono::seconds budget = kFetchBudget);

// Fetches with `curl`, within one budget of time for all its fetches, counted from the first.
class CurlFetcher final : public RemoteFetcher {
 public:
  explicit CurlFetcher(std::chrono::seconds budget = kFetchBudget) : budget_(budget) {}
  FetchResult fetch(std::string_view url) override {
    if (!deadline_) deadline_ = std::chrono::steady_clock::now() + budget_;
    return fetch_with_curl(url, kMaxFetchedBytes, deadline_, budget_);
  }

 private:
  std::chrono::seconds budget_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace tolvane::openapi::refs
