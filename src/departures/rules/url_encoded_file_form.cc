// A URL-encoded form with a file property: Vorn writes the URL-encoded content type over the multipart body that a
// given file makes, leaving out its boundary; tolvane writes no content type there, so httpx writes the one the body
// has.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kContentTypeLine = "                \"content-type\": \"application/x-www-form-urlencoded\",";

using Call = RequestCallLines;

// The reference lines that tolvane leaves out of one call: the URL-encoded content type of a call that also sends
// files, with its headers block when that line is all the block holds.
std::vector<std::size_t> left_out_lines(const std::vector<std::string>& lines, Call call) {
  bool files = false;
  for (std::size_t i = call.start; i < call.end; ++i) {
    if (lines[i] == "            files={") files = true;
    if (!files || lines[i] != kContentTypeLine) continue;
    if (lines[i - 1] == "            headers={" && i + 1 < call.end && lines[i + 1] == "            },") {
      return {i - 1, i, i + 1};
    }
    return {i};
  }
  return {};
}

}  // namespace

LocateResult locate_url_encoded_file_form_content_type(const FileView& view) {
  if (view.path != "raw_client.py" && !view.path.ends_with("/raw_client.py")) return std::monostate{};
  const std::vector<Call> theirs = request_calls(view.reference_lines);
  const std::vector<Call> ours = request_calls(view.tolvane_lines);
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  std::set<std::size_t> left_out;
  std::size_t first = theirs.size();
  std::size_t last = 0;
  for (std::size_t k = 0; k < theirs.size(); ++k) {
    const std::vector<std::size_t> lines = left_out_lines(view.reference_lines, theirs[k]);
    if (lines.empty()) continue;
    left_out.insert(lines.begin(), lines.end());
    if (first == theirs.size()) first = k;
    last = k;
  }
  if (left_out.empty()) return std::monostate{};
  // From the first such call to the last, tolvane's lines are the reference's without the lines left out.
  std::vector<std::string> expected;
  for (std::size_t i = theirs[first].start; i < theirs[last].end; ++i) {
    if (!left_out.contains(i)) expected.push_back(view.reference_lines[i]);
  }
  const std::vector<std::string> written(view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours[first].start),
                                         view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours[last].end));
  if (written != expected) return std::monostate{};
  return LineWindow{theirs[first].start, theirs[last].end, ours[first].start, ours[last].end};
}

const DepartureRule kUrlEncodedFileFormContentTypeRule{.locate = locate_url_encoded_file_form_content_type};

}  // namespace tolvane::departures
