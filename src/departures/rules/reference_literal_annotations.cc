// The rule of reference.md annotations whose literal values Vorn rewrites: it edits each finished annotation as
// text ("dt." to "datetime.", and in parameter rows "typing.Sequence[" to "typing.List["), so the edit also
// reaches inside the quoted values of a typing.Literal, which tolvane shows as the document declares them.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text_pieces.h"
#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

// Where the annotation of a reference.md line starts, and the character that ends it outside a quoted value.
struct AnnotationPlace {
  std::size_t start = 0;
  char end = '`';
  bool parameter_row = false;
};

// A parameter row ("**name:** `annotation`...") or an entry heading ("...</a>(...) -> annotation</code>...").
std::optional<AnnotationPlace> annotation_place(std::string_view line) {
  if (line.starts_with("**")) {
    constexpr std::string_view kOpen = ":** `";
    const std::size_t open = line.find(kOpen);
    if (open == std::string_view::npos) return std::nullopt;
    return AnnotationPlace{open + kOpen.size(), '`', true};
  }
  if (line.starts_with("<details><summary><code>")) {
    const std::size_t call = line.find("</a>(");
    if (call == std::string_view::npos) return std::nullopt;
    constexpr std::string_view kArrow = ") -> ";
    const std::size_t arrow = line.find(kArrow, call);
    if (arrow == std::string_view::npos) return std::nullopt;
    return AnnotationPlace{arrow + kArrow.size(), '<', false};
  }
  return std::nullopt;
}

// The insides of the quoted values in the annotation, as [begin, end) offsets; none when the annotation or a value
// is left open.
std::optional<std::vector<std::pair<std::size_t, std::size_t>>> quoted_values(std::string_view line,
                                                                              const AnnotationPlace& place) {
  std::vector<std::pair<std::size_t, std::size_t>> values;
  for (std::size_t i = place.start; i < line.size(); ++i) {
    if (line[i] == place.end) return values;
    if (line[i] != '"') continue;
    std::size_t j = i + 1;
    while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
    if (j >= line.size()) return std::nullopt;
    values.emplace_back(i + 1, j);
    i = j;
  }
  return std::nullopt;
}

// The line with Vorn's annotation edits applied inside the quoted values only.
std::string rewritten_inside_values(std::string_view line, const std::vector<std::pair<std::size_t, std::size_t>>& values,
                                    bool sequences_as_lists) {
  std::string out;
  std::size_t copied = 0;
  for (const auto& [begin, end] : values) {
    out += line.substr(copied, begin - copied);
    std::string value(line.substr(begin, end - begin));
    if (sequences_as_lists) value = base::replace_all(value, "typing.Sequence[", "typing.List[");
    out += base::replace_all(value, "dt.", "datetime.");
    copied = end;
  }
  out += line.substr(copied);
  return out;
}

}  // namespace

bool accept_reference_literal_rewrite(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line) {
  if (view.path != "reference.md") return false;
  const std::optional<AnnotationPlace> place = annotation_place(tolvane_line);
  if (!place) return false;
  const auto values = quoted_values(tolvane_line, *place);
  if (!values || values->empty()) return false;
  // A repeated query parameter keeps typing.Sequence, so a row may show either edit; a return annotation only
  // ever had the datetime edit.
  for (const bool sequences_as_lists : {false, true}) {
    if (sequences_as_lists && !place->parameter_row) break;
    const std::string rewritten = rewritten_inside_values(tolvane_line, *values, sequences_as_lists);
    if (rewritten != tolvane_line && rewritten == reference_line) return true;
  }
  return false;
}

const DepartureRule kReferenceLiteralAnnotationRewriteRule{.accept_hunk = accept_reference_literal_rewrite};

}  // namespace tolvane::departures
