// Fetching documents through `curl`: the exact call, its messages, and the byte cap on its output.
#include "openapi/refs/remote_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fake_curl.h"

namespace tolvane::openapi::refs {
namespace {

TEST(FetchWithCurl, RunsCurlWithExactlyItsArgumentsAndReturnsTheBody) {
  testing::FakeCurl curl;
  curl.serve("api/pet.yaml", "type: object\n");
  FetchResult fetched = fetch_with_curl("http://example.test/api/pet.yaml");
  ASSERT_TRUE(fetched.ok()) << fetched.error().message;
  EXPECT_EQ(*fetched, "type: object\n");
  EXPECT_EQ(curl.log(),
            "-q --silent --show-error --fail --location --globoff --max-time 60 -- http://example.test/api/pet.yaml\n");

  // An empty body is an empty text.
  curl.serve("empty.yaml", "");
  EXPECT_EQ(*fetch_with_curl("http://example.test/empty.yaml"), "");
}

TEST(FetchWithCurl, FailuresGiveTheirMessages) {
  testing::FakeCurl curl;
  // A failed transfer: its exit status and its trimmed standard error; what it printed is discarded.
  curl.serve("gone.yaml.sh", "echo partial; echo '  curl: (22) error: 404  ' >&2; exit 22\n");
  EXPECT_EQ(fetch_with_curl("http://example.test/gone.yaml").error().message,
            "curl failed (exit status: 22): curl: (22) error: 404");
  curl.serve("killed.yaml.sh", "kill -9 $$\n");
  EXPECT_EQ(fetch_with_curl("http://example.test/killed.yaml").error().message,
            "curl failed (signal: 9 (SIGKILL)): ");
  curl.serve("image.png", std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(fetch_with_curl("http://example.test/image.png").error().message,
            "not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 0");
  curl.serve("cut.yaml", "a: \xE2\x82");
  EXPECT_EQ(fetch_with_curl("http://example.test/cut.yaml").error().message,
            "not valid UTF-8: incomplete utf-8 byte sequence from index 3");
}

TEST(FetchWithCurl, OutputBeyondTheCapStopsTheFetch) {
  testing::FakeCurl curl;
  // A reply that never ends, as a chunked one can.
  curl.serve("endless.yaml.sh", "exec yes 'a: 1'\n");
  EXPECT_EQ(fetch_with_curl("http://example.test/endless.yaml", 1 << 16).error().message,
            "curl's output is larger than 65536 bytes");
}

// All fetches of one load share one budget of time: a slow `curl` is killed when it is spent, and later
// fetches fail at once.
TEST(FetchWithCurl, OneBudgetOfTimeForAllFetches) {
  testing::FakeCurl curl;
  curl.serve("slow.yaml.sh", "sleep 30\n");
  curl.serve("fast.yaml", "a: 1\n");
  CurlFetcher fetcher(std::chrono::seconds(1));
  EXPECT_EQ(*fetcher.fetch("http://example.test/fast.yaml"), "a: 1\n");
  const auto start = std::chrono::steady_clock::now();
  const std::string spent = "the remote documents of this load took more than 1 seconds to fetch in all";
  EXPECT_EQ(fetcher.fetch("http://example.test/slow.yaml").error().message, spent);
  EXPECT_EQ(fetcher.fetch("http://example.test/fast.yaml").error().message, spent);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
}

TEST(FetchWithCurl, WithoutCurlOnPathTheMessageSaysSo) {
  testing::FakeCurl no_curl(false);
  EXPECT_EQ(fetch_with_curl("https://example.test/a.yaml").error().message,
            "`curl` was not found on PATH; install it \u2014 tolvane fetches documents named by an absolute-URL "
            "`$ref` with curl");
}

}  // namespace
}  // namespace tolvane::openapi::refs
