// The rules of names kept apart: two request names of one method, or two property names of one class, that give
// one Python name, where the reference binds the name twice (or refuses the document) and tolvane names the later
// argument or field apart with trailing underscores; and client methods named like a module or builtin that their
// class body reads after them, which tolvane writes with a trailing underscore; and fields named like a member of
// pydantic's models that the reference leaves bare, which tolvane writes with a trailing underscore too.
#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowered_api.h"
#include "ir/api/lowering.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

std::string_view without_trailing_underscores(std::string_view name) {
  while (name.size() > 1 && name.back() == '_') name.remove_suffix(1);
  return name;
}

void add_field_stems(const std::vector<ir::ModelField>& fields, std::set<std::string>& stems) {
  for (const ir::ModelField& field : fields) {
    if (field.named_apart) stems.emplace(without_trailing_underscores(field.python_name));
  }
}

// The names of the arguments (or fields) named apart, without their trailing underscores.
std::set<std::string> stems_named_apart(const DepartureFacts& facts, bool fields) {
  std::set<std::string> stems;
  if (!facts.document) return stems;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return stems;
  const ir::LoweredApi& api = *lowered;
  if (!fields) {
    for (const ir::Endpoint& endpoint : api.endpoints) {
      for (const std::string& name : endpoint.arguments_named_apart) {
        stems.emplace(without_trailing_underscores(name));
      }
    }
    return stems;
  }
  const auto add = [&](const ir::TypeDefinition& definition) {
    if (const auto* model = std::get_if<ir::Model>(&definition)) add_field_stems(model->fields, stems);
    if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
      add_field_stems(union_type->base_fields, stems);
      for (const ir::DiscriminatedVariant& variant : union_type->variants) add_field_stems(variant.fields, stems);
    }
  };
  for (const ir::TypeDefinition& definition : api.type_definitions) add(definition);
  for (const ir::NamespacedType& namespaced : api.namespaced_types) add(namespaced.definition);
  return stems;
}

bool is_word_character(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The lines with every word whose stem is one of `stems` written as that stem; whether any word lost an underscore.
std::vector<std::string> with_stems(const std::vector<std::string>& lines, std::size_t start, std::size_t end,
                                    const std::set<std::string>& stems, bool& changed) {
  std::vector<std::string> out;
  for (std::size_t i = start; i < end; ++i) {
    const std::string& line = lines[i];
    std::string text;
    std::size_t at = 0;
    while (at < line.size()) {
      if (!is_word_character(line[at])) {
        text += line[at++];
        continue;
      }
      std::size_t word_end = at;
      while (word_end < line.size() && is_word_character(line[word_end])) ++word_end;
      const std::string_view word(line.data() + at, word_end - at);
      const std::string_view stem = without_trailing_underscores(word);
      if (stem.size() != word.size() && stems.contains(std::string(stem))) {
        text += stem;
        changed = true;
      } else {
        text += word;
      }
      at = word_end;
    }
    out.push_back(std::move(text));
  }
  return out;
}

}  // namespace

namespace {

// A window that differs only in the trailing underscores of the words named like one of `stems`.
LocateResult locate_stems(const FileView& view, const std::set<std::string>& stems) {
  if (stems.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  bool tolvane_changed = false;
  bool reference_changed = false;
  const std::vector<std::string> ours =
      with_stems(view.tolvane_lines, window->tolvane_start, window->tolvane_end, stems, tolvane_changed);
  const std::vector<std::string> theirs =
      with_stems(view.reference_lines, window->reference_start, window->reference_end, stems, reference_changed);
  // Compared without white space: a shorter name may let the formatter join lines the longer kept apart.
  if (!tolvane_changed || compact_lines(ours) != compact_lines(theirs)) return std::monostate{};
  return *window;
}

// The names operations give to methods that a later line of their class body reads (`core`, `typing`).
std::set<std::string> methods_hiding_class_reads(const DepartureFacts& facts) {
  std::set<std::string> stems;
  if (!facts.document) return stems;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return stems;
  for (const ir::RenamedMethod& renamed : lowered->renamed_methods) {
    if (renamed.hidden_read) stems.insert(renamed.given_name);
  }
  return stems;
}

// The pydantic member names past the reference's seven that the document's model fields would take, which tolvane
// writes with a trailing underscore.
std::set<std::string> model_member_fields(const DepartureFacts& facts) {
  std::set<std::string> stems;
  if (!facts.document) return stems;
  const ir::LoweredApi* lowered = lowered_document(facts);
  if (lowered == nullptr) return stems;
  const auto add_fields = [&](const std::vector<ir::ModelField>& fields) {
    for (const ir::ModelField& field : fields) {
      const std::string_view stem = without_trailing_underscores(field.python_name);
      if (stem.size() != field.python_name.size() && naming::is_further_model_member_name(stem)) {
        stems.emplace(stem);
      }
    }
  };
  const auto add = [&](const ir::TypeDefinition& definition) {
    if (const auto* model = std::get_if<ir::Model>(&definition)) add_fields(model->fields);
    if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
      add_fields(union_type->base_fields);
      for (const ir::DiscriminatedVariant& variant : union_type->variants) add_fields(variant.fields);
    }
  };
  for (const ir::TypeDefinition& definition : lowered->type_definitions) add(definition);
  for (const ir::NamespacedType& namespaced : lowered->namespaced_types) add(namespaced.definition);
  return stems;
}

}  // namespace

LocateResult locate_methods_hiding_class_reads(const FileView& view) {
  return locate_stems(view,
                      view.facts.methods_hiding_class_reads.get([&] { return methods_hiding_class_reads(view.facts); }));
}

LocateResult locate_arguments_named_apart(const FileView& view) {
  return locate_stems(view, view.facts.arguments_named_apart.get([&] { return stems_named_apart(view.facts, false); }));
}

LocateResult locate_fields_named_apart(const FileView& view) {
  return locate_stems(view, view.facts.fields_named_apart.get([&] { return stems_named_apart(view.facts, true); }));
}

namespace {

// An import that a field with an alias needs and a module without one may lack.
bool is_alias_import(std::string_view line) {
  return line == "import typing_extensions" || line == "import pydantic" ||
         (line.starts_with("from .") && line.ends_with("core.serialization import FieldMetadata"));
}

// Compact text with every `stem: typing_extensions.Annotated[T, FieldMetadata(alias="stem"),
// pydantic.Field(alias="stem")]` written `stem: T`, as a field that keeps its wire name needs no alias.
std::string without_own_aliases(std::string text, const std::set<std::string>& stems) {
  for (const std::string& stem : stems) {
    const std::string opening = stem + ":typing_extensions.Annotated[";
    const std::string closing = ",FieldMetadata(alias=\"" + stem + "\"),pydantic.Field(alias=\"" + stem + "\")";
    for (std::size_t at = 0; (at = text.find(opening, at)) != std::string::npos;) {
      const std::size_t type_start = at + opening.size();
      const std::size_t close = text.find(closing, type_start);
      if (close == std::string::npos) break;
      std::size_t end = close + closing.size();
      if (text.compare(end, 1, ",") == 0) ++end;
      if (text.compare(end, 1, "]") != 0) break;
      text = text.substr(0, at) + stem + ":" + text.substr(type_start, close - type_start) + text.substr(end + 1);
      at += stem.size() + 1;
    }
  }
  return text;
}

}  // namespace

// A window that differs only in the trailing underscores of fields named like pydantic's members, with the alias
// of their wire name such a field carries and the imports the alias needs.
LocateResult locate_model_member_fields(const FileView& view) {
  const std::set<std::string>& stems =
      view.facts.model_member_fields.get([&] { return model_member_fields(view.facts); });
  if (stems.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const std::vector<std::string> reference_window(
      view.reference_lines.begin() + static_cast<std::ptrdiff_t>(window->reference_start),
      view.reference_lines.begin() + static_cast<std::ptrdiff_t>(window->reference_end));
  std::vector<std::string> tolvane_window;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    if (is_alias_import(line) && std::ranges::find(reference_window, line) == reference_window.end()) continue;
    tolvane_window.push_back(line);
  }
  bool tolvane_changed = false;
  bool reference_changed = false;
  const std::vector<std::string> ours = with_stems(tolvane_window, 0, tolvane_window.size(), stems, tolvane_changed);
  const std::vector<std::string> theirs =
      with_stems(reference_window, 0, reference_window.size(), stems, reference_changed);
  if (!tolvane_changed || without_own_aliases(compact_lines(ours), stems) != compact_lines(theirs)) {
    return std::monostate{};
  }
  return *window;
}

const DepartureRule kArgumentsNamedApartRule{.locate = locate_arguments_named_apart};
const DepartureRule kFieldsNamedApartRule{.locate = locate_fields_named_apart};
const DepartureRule kMethodsNamedApartFromClassReadsRule{.locate = locate_methods_hiding_class_reads};
const DepartureRule kModelMemberFieldsNamedApartRule{.locate = locate_model_member_fields};

}  // namespace tolvane::departures
