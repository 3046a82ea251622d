// Multipart fields of a declared type sent as fields: where the reference passes a scalar part with an encoding
// contentType to `core.with_content_type(file=f, default_content_type="text/plain")`, which sends a string as a
// file named "upload", and an array of scalars as one part holding the list
// (`(None, jsonable_encoder(tags), "text/plain")`, which raises), tolvane writes
// `core.with_content_type(file=f, default_content_type="text/plain", field=True)` for both.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kCall = "core.with_content_type(file=";
constexpr std::string_view kField = ",field=True)";

// Whether the reference's call is tolvane's with each field part written the reference's way: the same call
// without `field=True`, or the items' tuple `(None,jsonable_encoder(V),T)`, the guard of the part kept. At least
// one field part must differ.
bool field_parts_departing(const std::string& reference, const std::string& ours) {
  std::size_t at = 0;      // in ours
  std::size_t theirs = 0;  // in the reference, where the text so far reads the same
  bool departing = false;
  while (true) {
    const std::size_t call = ours.find(kCall, at);
    if (call == std::string::npos) break;
    const std::size_t comma = ours.find(",default_content_type=", call);
    const std::size_t end = comma == std::string::npos ? comma : ours.find(kField, comma);
    if (end == std::string::npos) break;
    // Up to the call, both read the same.
    const std::string_view before = std::string_view(ours).substr(at, call - at);
    if (std::string_view(reference).substr(theirs, before.size()) != before) return false;
    theirs += before.size();
    const std::string variable = ours.substr(call + kCall.size(), comma - call - kCall.size());
    const std::string type = ours.substr(comma + std::string_view(",default_content_type=").size(),
                                         end - comma - std::string_view(",default_content_type=").size());
    const std::string plain = std::string(kCall) + variable + ",default_content_type=" + type + ")";
    const std::string items = "(None,jsonable_encoder(" + variable + ")," + type + ")";
    if (reference.compare(theirs, plain.size(), plain) == 0) {
      theirs += plain.size();
    } else if (reference.compare(theirs, items.size(), items) == 0) {
      theirs += items.size();
    } else {
      return false;
    }
    departing = true;
    at = end + kField.size();
  }
  return departing && std::string_view(reference).substr(theirs) == std::string_view(ours).substr(at);
}

LocateResult locate_multipart_field_parts(const FileView& view) {
  if (!is_raw_client_module(view.path)) return std::monostate{};
  const std::vector<RequestCallLines> theirs = request_calls(view.reference_lines);
  const std::vector<RequestCallLines> ours = request_calls(view.tolvane_lines);
  if (theirs.empty() || theirs.size() != ours.size()) return std::monostate{};
  std::optional<std::size_t> first;
  std::size_t last = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    const std::string reference = squeezed_call(view.reference_lines, theirs[k]);
    const std::string our_call = squeezed_call(view.tolvane_lines, ours[k]);
    if (reference == our_call) continue;
    if (!field_parts_departing(reference, our_call)) {
      if (first) return std::monostate{};
      continue;
    }
    if (!first) first = k;
    last = k;
  }
  if (!first) return std::monostate{};
  return LineWindow{theirs[*first].start, theirs[last].end, ours[*first].start, ours[last].end};
}

// The module of such a call imports `core` where the reference's, sending the items as a tuple, did not need it.
bool accept_core_import(const FileView& view, std::string_view tolvane_line) {
  if (!is_raw_client_module(view.path) || !tolvane_line.starts_with("from .") || !tolvane_line.ends_with(" import core")) {
    return false;
  }
  for (const std::string& line : view.tolvane_lines) {
    if (line.find("field=True") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

const DepartureRule kMultipartFieldPartsByTypeRule{.locate = locate_multipart_field_parts,
                                                   .accept_line = accept_core_import};

}  // namespace tolvane::departures
