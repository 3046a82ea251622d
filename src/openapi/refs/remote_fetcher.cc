// Fetching documents named by HTTP(S) URLs: the fetcher interface and its one implementation over `curl`.
#include "openapi/refs/remote_fetcher.h"

#include "platform/process.h"
#include "platform/trim.h"
#include "platform/utf8.h"

namespace tolvane::openapi::refs {

namespace {

std::string describe_utf8_error(const platform::Utf8Error& error) {
  if (!error.error_len) return "incomplete utf-8 byte sequence from index " + std::to_string(error.valid_up_to);
  return "invalid utf-8 sequence of " + std::to_string(*error.error_len) + " bytes from index " +
         std::to_string(error.valid_up_to);
}

FetchError budget_spent(std::chrono::seconds budget) {
  return FetchError{"the remote documents of this load took more than " + std::to_string(budget.count()) +
                    " seconds to fetch in all"};
}

}  // namespace

FetchResult fetch_with_curl(std::string_view url, std::size_t max_bytes,
                            std::optional<std::chrono::steady_clock::time_point> deadline, std::chrono::seconds budget) {
  if (deadline && std::chrono::steady_clock::now() >= *deadline) return budget_spent(budget);
  platform::Command command;
  // -q (first) keeps the user's ~/.curlrc out: an `output` line there would empty every fetch. --globoff
  // keeps braces and brackets in a URL literal, so one reference cannot become many requests.
  command.argv = {"curl", "-q", "--silent", "--show-error", "--fail", "--location", "--globoff", "--max-time", "60",
                  "--", std::string(url)};
  command.stdin_bytes = std::string();
  command.stdout_limit = max_bytes;
  command.deadline = deadline;
  platform::RunResult run = platform::run_process(command);
  if (!run.ok()) {
    if (run.error().kind == platform::ProcessErrorKind::ProgramNotFound) {
      return FetchError{
          "`curl` was not found on PATH; install it \u2014 tolvane fetches documents named by an absolute-URL "
          "`$ref` with curl"};
    }
    return FetchError{"could not run `curl`: " + run.error().message()};
  }
  const platform::ProcessOutput output = std::move(run).output();
  if (output.deadline_exceeded) return budget_spent(budget);
  if (output.stdout_limit_exceeded) {
    return FetchError{"curl's output is larger than " + std::to_string(max_bytes) + " bytes"};
  }
  if (!output.status.success()) {
    return FetchError{"curl failed (" + output.status.describe() + "): " +
                      std::string(platform::trim_white_space(platform::utf8_lossy(output.stderr_bytes)))};
  }
  if (std::optional<platform::Utf8Error> error = platform::validate_utf8(output.stdout_bytes)) {
    return FetchError{"not valid UTF-8: " + describe_utf8_error(*error)};
  }
  return output.stdout_bytes;
}

}  // namespace tolvane::openapi::refs
