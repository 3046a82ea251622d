// Multipart parts sent as their encoding says: where Vorn writes an array of scalars as one form field of JSON text
// (`"tags": json.dumps(jsonable_encoder(tags)) if tags is not OMIT else OMIT,` in `data`), tolvane writes the items
// as repeated fields (`"tags": jsonable_encoder(tags) if tags is not OMIT else OMIT,`); where Vorn writes an object
// part the same way in `data`, tolvane writes it in `files` with its content type
// (`**({"meta": (None, json.dumps(jsonable_encoder(meta)), "application/json")} if meta is not OMIT else {}),`).
#include <algorithm>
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

// A dict argument of the squeezed call (`data={` or `files={`): where its entries begin and end, and the entries
// split at their top-level commas (string literals stepped over). None when the call has no such argument.
struct MultipartDictArgument {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<std::string> entries;
};

std::optional<MultipartDictArgument> multipart_dict_argument(const std::string& text, std::string_view keyword) {
  std::size_t at = 0;
  while ((at = text.find(keyword, at)) != std::string::npos) {
    if (at > 0 && (text[at - 1] == ',' || text[at - 1] == '(')) break;
    ++at;
  }
  if (at == std::string::npos) return std::nullopt;
  MultipartDictArgument found;
  found.begin = at + keyword.size();
  std::size_t depth = 1;
  std::size_t start = found.begin;
  char quote = 0;
  for (std::size_t i = found.begin; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && --depth == 0) {
      if (i > start) found.entries.push_back(text.substr(start, i - start));
      found.end = i;
      return found;
    } else if (c == ',' && depth == 1) {
      found.entries.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return std::nullopt;
}

std::string joined_entries(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += (text.empty() ? "" : ",") + entry;
  return text;
}

bool is_identifier(std::string_view text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front())) != 0) return false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

// `KEY:J.dumps(jsonable_encoder(VAR))`, guarded by `ifVARisnotOMITelseOMIT` or not: the key and variable.
struct MultipartJsonField {
  std::string key;
  std::string variable;
  std::string json_module;
  bool guarded = false;
};

std::optional<MultipartJsonField> json_text_field(std::string_view entry) {
  // The key is a string literal, which may hold a colon of its own.
  if (entry.empty() || entry.front() != '"') return std::nullopt;
  std::size_t colon = 1;
  while (colon < entry.size() && entry[colon] != '"') colon += entry[colon] == '\\' ? 2 : 1;
  if (++colon >= entry.size() || entry[colon] != ':') return std::nullopt;
  std::string_view value = entry.substr(colon + 1);
  const std::size_t dumps = value.find(".dumps(jsonable_encoder(");
  if (dumps == std::string_view::npos || !is_identifier(value.substr(0, dumps))) return std::nullopt;
  const std::string json_module(value.substr(0, dumps));
  value.remove_prefix(dumps + std::string_view(".dumps(jsonable_encoder(").size());
  const std::size_t close = value.find("))");
  if (close == std::string_view::npos) return std::nullopt;
  MultipartJsonField field{std::string(entry.substr(0, colon)), std::string(value.substr(0, close)), json_module};
  if (!is_identifier(field.variable)) return std::nullopt;
  const std::string_view rest = value.substr(close + 2);
  if (rest == "if" + field.variable + "isnotOMITelseOMIT") {
    field.guarded = true;
  } else if (!rest.empty()) {
    return std::nullopt;
  }
  return field;
}

// Tolvane's part for such a field, in `data` (repeated items) or in `files` (a JSON part with its type).
std::string item_fields_entry(const MultipartJsonField& field) {
  std::string text = field.key + ":jsonable_encoder(" + field.variable + ")";
  if (field.guarded) text += "if" + field.variable + "isnotOMITelseOMIT";
  return text;
}

std::string json_part_entry(const MultipartJsonField& field) {
  const std::string part = "(None," + field.json_module + ".dumps(jsonable_encoder(" + field.variable +
                           ")),\"application/json\")";
  if (!field.guarded) return field.key + ":" + part;
  return "**({" + field.key + ":" + part + "}if" + field.variable + "isnotOMITelse{})";
}

// How many of the reference's JSON text fields tolvane sends as parts by their encoding, the calls being the same
// otherwise; none when they differ in anything else.
std::optional<std::size_t> parts_departing(const std::string& reference, const std::string& ours) {
  const std::optional<MultipartDictArgument> their_data = multipart_dict_argument(reference, "data={");
  const std::optional<MultipartDictArgument> our_data = multipart_dict_argument(ours, "data={");
  const std::optional<MultipartDictArgument> their_files = multipart_dict_argument(reference, "files={");
  const std::optional<MultipartDictArgument> our_files = multipart_dict_argument(ours, "files={");
  if (!their_data || !our_data || !their_files || !our_files) return std::nullopt;
  // The reference's data as tolvane writes it, and tolvane's files without the parts taken out of data.
  std::vector<std::string> their_data_as_ours;
  std::vector<std::string> our_other_files = our_files->entries;
  std::size_t departing = 0;
  for (const std::string& entry : their_data->entries) {
    if (const std::optional<MultipartJsonField> field = json_text_field(entry)) {
      // As repeated items, in its place in data; or taken out of data and sent among the files.
      const std::string items = item_fields_entry(*field);
      if (std::find(our_data->entries.begin(), our_data->entries.end(), items) != our_data->entries.end()) {
        ++departing;
        their_data_as_ours.push_back(items);
        continue;
      }
      if (const auto found = std::find(our_other_files.begin(), our_other_files.end(), json_part_entry(*field));
          found != our_other_files.end()) {
        ++departing;
        our_other_files.erase(found);
        continue;
      }
    }
    their_data_as_ours.push_back(entry);
  }
  if (departing == 0 || their_data_as_ours != our_data->entries) return std::nullopt;
  // Outside the two dicts the calls are the same, and the files tolvane sends besides are the reference's.
  if (joined_entries(our_other_files) != joined_entries(their_files->entries)) return std::nullopt;
  auto outside = [](const std::string& text, const MultipartDictArgument& data, const MultipartDictArgument& files) {
    return text.substr(0, data.begin) + "|" + text.substr(data.end, files.begin - data.end) + "|" +
           text.substr(files.end);
  };
  if (their_data->begin > their_files->begin || our_data->begin > our_files->begin) return std::nullopt;
  if (outside(reference, *their_data, *their_files) != outside(ours, *our_data, *our_files)) return std::nullopt;
  return departing;
}

}  // namespace

LocateResult locate_multipart_parts_by_encoding(const FileView& view) {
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
    // Between the first and the last call that departs, every other call is as the reference writes it.
    if (!parts_departing(reference, our_call)) {
      if (first) return std::monostate{};
      continue;
    }
    if (!first) first = k;
    last = k;
  }
  if (!first) return std::monostate{};
  return LineWindow{theirs[*first].start, theirs[last].end, ours[*first].start, ours[last].end};
}

const DepartureRule kMultipartPartsByEncodingRule{.locate = locate_multipart_parts_by_encoding};

}  // namespace tolvane::departures
