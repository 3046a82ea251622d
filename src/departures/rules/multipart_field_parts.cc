// Multipart fields of a declared type sent as fields: where the reference passes a scalar part with an encoding
// contentType to `core.with_content_type(file=f, default_content_type="text/plain")`, which sends a string as a
// file named "upload", and an array of scalars as one part holding the list
// (`(None, jsonable_encoder(tags), "text/plain")`, which raises), tolvane writes
// `core.with_content_type(file=f, default_content_type="text/plain", field=True)` for both. A scalar that admits
// null, which the reference sends as JSON text (`(None, json.dumps(jsonable_encoder(f)), "text/plain")`, sent
// while not OMIT), goes the same way, sent while neither None nor OMIT.
#include <cctype>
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

// The length of the part `(None,J.dumps(jsonable_encoder(V)),T)` at `at` of the reference, J a module name; 0 when
// there is none.
std::size_t json_text_part(const std::string& reference, std::size_t at, const std::string& variable,
                           const std::string& type) {
  constexpr std::string_view kOpen = "(None,";
  if (reference.compare(at, kOpen.size(), kOpen) != 0) return 0;
  std::size_t module_end = at + kOpen.size();
  while (module_end < reference.size() &&
         (std::isalnum(static_cast<unsigned char>(reference[module_end])) != 0 || reference[module_end] == '_')) {
    ++module_end;
  }
  if (module_end == at + kOpen.size()) return 0;
  const std::string rest = ".dumps(jsonable_encoder(" + variable + "))," + type + ")";
  if (reference.compare(module_end, rest.size(), rest) != 0) return 0;
  return module_end + rest.size() - at;
}

// Whether the reference's call is tolvane's with each field part written the reference's way: the same call
// without `field=True`, the items' tuple `(None,jsonable_encoder(V),T)`, the guard of the part kept, or the JSON
// text part of a scalar admitting null, whose guard lacks None. At least one field part must differ.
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
    at = end + kField.size();
    if (reference.compare(theirs, plain.size(), plain) == 0) {
      theirs += plain.size();
    } else if (reference.compare(theirs, items.size(), items) == 0) {
      theirs += items.size();
    } else if (const std::size_t dumped = json_text_part(reference, theirs, variable, type)) {
      // A guard gains None, which the reference sent as the text null.
      theirs += dumped;
      const std::string their_guard = "}if" + variable + "isnotOMITelse{})";
      const std::string our_guard = "}if" + variable + "isnotNoneand" + variable + "isnotOMITelse{})";
      if (reference.compare(theirs, their_guard.size(), their_guard) == 0) {
        if (ours.compare(at, our_guard.size(), our_guard) != 0) return false;
        theirs += their_guard.size();
        at += our_guard.size();
      }
    } else {
      return false;
    }
    departing = true;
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
