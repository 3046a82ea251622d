// An object whose declared properties stand beside string-enum additionalProperties: tolvane writes a model of the
// properties where Vorn writes a map of the enum.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/declared_values.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::departures {

namespace {

// A gate run before either tree is listed: one schema with both declared properties and a
// string-enum additionalProperties is enough. The callback returns nothing and so cannot stop the
// visit; `found` only spares the later schemas the check.
bool document_has_the_shape(const DepartureFacts& facts) {
  bool found = false;
  visit_document_schemas(facts.document ? &*facts.document : nullptr, [&](const openapi::Schema& schema) {
    const openapi::Schema* value = openapi::additional_schema(schema);
    if (!found && value != nullptr && openapi::has_properties(schema) && openapi::string_enum_values(*value)) {
      found = true;
    }
  });
  return found;
}

// The name of the one top-level `class Name(` or `Name = ` of a module; none when it defines another number.
std::optional<std::string> defined_name(const std::string& text) {
  std::optional<std::string> name;
  for (const std::string& line : text_lines(text)) {
    // Only an unindented line can define a top-level name. A line that starts with ")" closes an
    // import or call split over lines.
    if (line.empty() || line.starts_with(" ") || line.starts_with("#") || line.starts_with("import ") ||
        line.starts_with("from ") || line.starts_with(")")) {
      continue;
    }
    std::string candidate;
    if (line.starts_with("class ")) {
      // For "class Pet(Base):" the bracket is at 9, so 9 - 6 = 3 characters give "Pet". With
      // neither "(" nor ":" the rest of the line is taken, and is_identifier below decides whether
      // it is a name.
      candidate = line.substr(6, line.find_first_of("(:") - 6);
    } else if (const std::size_t equals = line.find(" = "); equals != std::string::npos) {
      candidate = line.substr(0, equals);
      // Type variables and the export list are helpers beside the definition, so they do not count
      // as a second name.
      if (candidate.starts_with("T_") || candidate == "__all__") continue;
    } else {
      continue;
    }
    // The same name may be bound again, but a different one makes the module ambiguous and the
    // answer none.
    if (!is_identifier(candidate) || (name && *name != candidate)) return std::nullopt;
    name = candidate;
  }
  return name;
}

// The trailing slash is kept, so a file name can be appended directly: "types/pet.py" gives
// "types/", and a path without a slash gives an empty string.
std::string directory_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Cuts the last three characters without looking at them, so the result means something only for a
// ".py" path; callers test the ending themselves, before or after the call.
std::string stem_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::string(name.substr(0, name.size() - 3));
}

// Pairs files by name first and by content second. For example, types/pet_value.py only in the
// reference, defining PetValue, pairs with types/pet.py only in tolvane, defining class Pet. If
// the document lacks the shape or a tree cannot be listed, the result stays empty and the rule
// explains nothing.
EnumMapModels compute_enum_map_models(const DepartureFacts& facts) {
  EnumMapModels found;
  if (!document_has_the_shape(facts)) return found;
  auto reference_listing = list_tree_files(facts.reference_root);
  auto tolvane_listing = list_tree_files(facts.tolvane_root);
  if (!reference_listing.ok() || !tolvane_listing.ok()) return found;
  const std::set<std::string> reference(reference_listing->begin(), reference_listing->end());
  const std::set<std::string> tolvane(tolvane_listing->begin(), tolvane_listing->end());
  for (const std::string& path : reference) {
    const std::string directory = directory_of(path);
    const bool types_package = directory == "types/" || directory.ends_with("/types/");
    if (!path.ends_with("_value.py") || !types_package || tolvane.contains(path)) continue;
    const std::string stem = stem_of(path);
    // "_value" has six characters, so "pet_value" becomes "pet". A file named just "_value.py"
    // leaves an empty module name, which the next test refuses.
    const std::string model_module = stem.substr(0, stem.size() - 6);
    const std::string model_path = directory + model_module + ".py";
    // The model's file must be missing from the reference, as the value's file is from tolvane. If
    // either stood in both trees, it would be an ordinary pair of files and not a trade of one for
    // the other.
    if (model_module.empty() || reference.contains(model_path) || !tolvane.contains(model_path)) continue;
    const std::optional<std::string> reference_text = read_text_file(facts.reference_root / path);
    const std::optional<std::string> tolvane_text = read_text_file(facts.tolvane_root / model_path);
    if (!reference_text || !tolvane_text) continue;
    const std::optional<std::string> value_name = defined_name(*reference_text);
    const std::optional<std::string> model_name = defined_name(*tolvane_text);
    // The file names alone prove little, so the defined names must agree too (PetValue against
    // Pet), and the tolvane class must derive directly from UniversalBaseModel.
    if (!value_name || !model_name || *value_name != *model_name + "Value" ||
        tolvane_text->find("class " + *model_name + "(UniversalBaseModel):") == std::string::npos) {
      continue;
    }
    found.maps.push_back({*value_name, *model_name, stem, model_module});
    found.reference_only.insert(path);
    found.tolvane_only.insert(model_path);
    // The types of the model's own properties, which Vorn never writes.
    for (const std::string& other : tolvane) {
      // Candidates lie in the same directory and extend the module name with an underscore, such
      // as pet_status.py beside pet.py. The underscore keeps petal.py out.
      if (directory_of(other) != directory || !stem_of(other).starts_with(model_module + "_") ||
          !other.ends_with(".py") || reference.contains(other)) {
        continue;
      }
      const std::optional<std::string> text = read_text_file(facts.tolvane_root / other);
      const std::optional<std::string> name = text ? defined_name(*text) : std::nullopt;
      // A file can share the module prefix by chance; its type must also start with the model's
      // name, as PetStatus does with Pet.
      if (!name || !name->starts_with(*model_name)) continue;
      found.tolvane_only.insert(other);
      // Type name and module name are both recorded, because a package file mentions both, as in
      // "from .pet_status import PetStatus".
      found.added_names.insert(*name);
      found.added_names.insert(stem_of(other));
    }
  }
  return found;
}

// Both hooks of the rule read the models through here, so changed lines and unpaired files are
// judged by the same pairs.
const EnumMapModels& enum_map_models(const DepartureFacts& facts) {
  return facts.enum_map_models.get([&] { return compute_enum_map_models(facts); });
}

// ASCII only: any byte of a multibyte character counts as a word boundary.
bool identifier_char(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Every whole-word `from` in the text replaced by `to`.
std::string replace_word(std::string text, std::string_view from, std::string_view to) {
  // With PetValue replaced by Pet, "PetValueList" stays, since a letter follows the match. The
  // search resumes after the inserted text, so a replacement that contains the searched word is
  // not replaced again. `from` must not be empty, or the search would stop advancing.
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    const bool starts = at == 0 || !identifier_char(text[at - 1]);
    const bool ends = at + from.size() == text.size() || !identifier_char(text[at + from.size()]);
    if (starts && ends) {
      text.replace(at, from.size(), to);
      at += to.size();
    } else {
      at += from.size();
    }
  }
  return text;
}

bool names_a_word(std::string_view line, const std::set<std::string>& words) {
  for (std::string_view token : split_identifier_tokens(line)) {
    if (words.contains(std::string(token))) return true;
  }
  return false;
}

// Vorn's line as tolvane writes it: the map of the value enum becomes the model, and the enum's name its name.
std::string as_tolvane_writes(std::string line, const std::vector<ModelForMap>& maps) {
  for (const ModelForMap& map : maps) {
    // The whole map type goes before the bare names do. Were PetValue renamed first, the line
    // would read "typing.Dict[str, Pet]" and this pattern would no longer match. In order, "x:
    // typing.Dict[str, PetValue]" becomes "x: Pet", and "from .pet_value import PetValue" becomes
    // "from .pet import Pet".
    std::string dict = "typing.Dict[str, " + map.reference_name + "]";
    for (std::size_t at = line.find(dict); at != std::string::npos; at = line.find(dict, at)) {
      line.replace(at, dict.size(), map.tolvane_name);
    }
    line = replace_word(std::move(line), map.reference_name, map.tolvane_name);
    line = replace_word(std::move(line), map.reference_module, map.tolvane_module);
  }
  return line;
}

// The conversion that a model argument gets on its way into a request body, unwrapped to the argument.
std::string without_model_conversions(std::string text, const std::vector<ModelForMap>& maps) {
  // The patterns hold no spaces and no trailing comma, so the text must have been through
  // compared() first. There,
  // convert_and_respect_annotation_metadata(object_=pet,annotation=Pet,direction="write") shrinks
  // to pet.
  constexpr std::string_view kCall = "convert_and_respect_annotation_metadata(object_=";
  std::size_t at = 0;
  while ((at = text.find(kCall, at)) != std::string::npos) {
    const std::size_t value_start = at + kCall.size();
    const std::size_t comma = text.find(",annotation=", value_start);
    const std::size_t close = text.find(",direction=\"write\")", value_start);
    // An annotation found after the closing part belongs to a later call. Resuming just inside
    // this call, not after it, still lets a nested conversion be examined.
    if (comma == std::string::npos || close == std::string::npos || comma > close) {
      at = value_start;
      continue;
    }
    const std::string annotation = text.substr(comma, close - comma);
    // The annotation may wrap the model, as in typing.Optional[Pet]; naming it as a whole word is
    // enough. Conversions of other types stay in the text, so a difference in them still shows.
    const bool ours = std::any_of(maps.begin(), maps.end(), [&](const ModelForMap& map) {
      return names_a_word(annotation, {map.tolvane_name});
    });
    if (!ours) {
      at = value_start;
      continue;
    }
    const std::string value = text.substr(value_start, comma - value_start);
    text.replace(at, close + std::string_view(",direction=\"write\")").size() - at, value);
    at += value.size();
  }
  return text;
}

// The lines without spaces outside quotes, and without the trailing commas that a split call or list takes.
std::string compared(const std::vector<std::string>& lines) {
  std::string text = compact_lines(lines);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "f(a,b,)" and "f(a,b)" come out equal. Quotes are not considered here, but both sides pass
    // through the same step.
    if (text[i] == ',' && i + 1 < text.size() && (text[i + 1] == ')' || text[i + 1] == ']' || text[i + 1] == '}')) {
      continue;
    }
    out += text[i];
  }
  return out;
}


// The end of the balanced call whose "(" is at `open`, or npos; quoted text is skipped.
std::size_t call_end(std::string_view text, std::size_t open) {
  // The scan starts on the "(" itself, which raises the depth to 1, and the index returned is that
  // of the matching ")", not the one after it. A bracket in quotes, as in N(a=")"), does not
  // count.
  int depth = 0;
  char quote = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

bool starts_word_at(std::string_view text, std::size_t at, std::string_view word) {
  // Equality with the word comes first: it proves that the text reaches at least to the word's
  // end, which makes the index in the last test valid. `at` must not lie beyond the end of the
  // text.
  return text.substr(at, word.size()) == word && (at == 0 || !identifier_char(text[at - 1])) &&
         (at + word.size() == text.size() || !identifier_char(text[at + word.size()]));
}

// Usage examples, compacted: Vorn's map of one enum value (`{"key":N.MEMBER}` once the enum reads as N, or
// `{"key":"value"}` with literals) and tolvane's model built in place (`N(...)`) both become `N(...)`.
std::string examples_as_placeholders(std::string text, const std::vector<ModelForMap>& maps, bool reference) {
  for (const ModelForMap& map : maps) {
    const std::string& name = map.tolvane_name;
    const std::string placeholder = name + "(...)";
    if (reference) {
      constexpr std::string_view kKey = "{\"key\":";
      // In {"key":Pet.SMALL} the value starts at 7, the member ends at the "}", and the whole
      // becomes Pet(...). This needs the enum already renamed to the model's name, which
      // as_tolvane_writes does beforehand.
      for (std::size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
        std::size_t value = at + kKey.size();
        while (value < text.size() && text[value] == ' ') ++value;
        // Stays npos when the value is neither a member nor a quoted string, and the bounds tests
        // below then leave the text alone.
        std::size_t close = std::string::npos;
        if (starts_word_at(text, value, name) && value + name.size() < text.size() && text[value + name.size()] == '.') {
          std::size_t end = value + name.size() + 1;
          while (end < text.size() && identifier_char(text[end])) ++end;
          close = end;
        } else if (value < text.size() && text[value] == '"') {
          std::size_t end = value + 1;
          while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
          close = end + 1;
        }
        while (close < text.size() && text[close] == ' ') ++close;
        // Only a map that closes right after its first value is replaced; one with a second entry
        // stays as written. An unterminated string puts `close` past the end and fails the same
        // test.
        if (close < text.size() && text[close] == '}') text.replace(at, close + 1 - at, placeholder);
      }
    } else {
      // The placeholder itself begins with the name and "(", so the search must go on from at + 1;
      // from `at` it would find the placeholder forever. A call with no closing bracket in the
      // text is left as it is.
      for (std::size_t at = text.find(name + "("); at != std::string::npos; at = text.find(name + "(", at + 1)) {
        if (!starts_word_at(text, at, name)) continue;
        const std::size_t end = call_end(text, at + name.size());
        if (end != std::string::npos) text.replace(at, end + 1 - at, placeholder);
      }
    }
  }
  return text;
}

// Compacted text without the names that only tolvane's examples import (`, NParent` in an import list).
std::string without_added_names(std::string text, const std::set<std::string>& added) {
  for (const std::string& name : added) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
      if (!starts_word_at(text, at, name)) {
        at += name.size();
        continue;
      }
      std::size_t before = at;
      while (before > 0 && text[before - 1] == ' ') --before;
      std::size_t after = at + name.size();
      // One comma leaves with the name, so the list stays well formed: "import Pet, PetStatus"
      // loses ", PetStatus", and "import PetStatus, Pet" loses "PetStatus, ". A name with no comma
      // on either side is kept. Spaces are allowed for because uncompacted import lines pass
      // through here too.
      if (before > 0 && text[before - 1] == ',') {
        text.erase(before - 1, at + name.size() - (before - 1));
        at = before - 1;
      } else if (after < text.size() && text[after] == ',') {
        ++after;
        while (after < text.size() && text[after] == ' ') ++after;
        text.erase(at, after - at);
      } else {
        at += name.size();
      }
    }
  }
  return text;
}

// The identifiers of the lines, sorted: what a package file's tables say, whatever their layout.
std::vector<std::string> identifier_tokens(const std::vector<std::string>& lines, const std::set<std::string>& left_out) {
  // Repeated tokens are kept, so two lists match only if each identifier occurs equally often in
  // both; order and line breaks do not matter.
  std::vector<std::string> tokens;
  for (const std::string& line : lines) {
    for (std::string_view token : split_identifier_tokens(line)) {
      if (!token.empty() && identifier_char(token.front()) && !left_out.contains(std::string(token))) {
        tokens.emplace_back(token);
      }
    }
  }
  std::sort(tokens.begin(), tokens.end());
  return tokens;
}

// A package file's line that lists only added names: no other type name (a capitalised identifier) is left.
bool entry_of_added_name(std::string_view line, const std::set<std::string>& added) {
  // The line `"PetStatus": ".pet_status",` qualifies, while "from .types import Pet, PetStatus"
  // does not, because of Pet. A line without capitalised identifiers also gives true, so the
  // caller first checks that an added name is there.
  for (std::string_view token : split_identifier_tokens(line)) {
    if (!token.empty() && token.front() >= 'A' && token.front() <= 'Z' && !added.contains(std::string(token))) {
      return false;
    }
  }
  return true;
}

bool mentions(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace

// Rewrites the reference's differing lines as tolvane would write them, then tries three
// comparisons, from identifiers in package files through compacted text to sorted import lines.
// The first that matches explains the whole window; if none does, the rule claims no part of it.
LocateResult locate_enum_map_model(const FileView& view) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return std::monostate{};
  const EnumMapModels& models = enum_map_models(view.facts);
  if (models.maps.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const bool package_init = view.path.ends_with("__init__.py");
  std::vector<std::string> reference;
  for (std::size_t i = window->reference_start; i < window->reference_end; ++i) {
    reference.push_back(as_tolvane_writes(view.reference_lines[i], models.maps));
  }
  // The conversion of a model argument into a request body needs an import that the map did not.
  const bool reference_converts = mentions(view.reference_lines, "convert_and_respect_annotation_metadata");
  // In package files the two lists differ: `tolvane_all` keeps a line that mixes added names with
  // others, while `tolvane` drops every line with an added name. Elsewhere they are equal.
  std::vector<std::string> tolvane_all;
  std::vector<std::string> tolvane;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    if (!reference_converts && line.starts_with("from ") && line.ends_with(" import convert_and_respect_annotation_metadata")) {
      continue;
    }
    tolvane_all.push_back(line);
    // The package files list the types of the model's properties too.
    if (package_init && names_a_word(line, models.added_names)) {
      if (entry_of_added_name(line, models.added_names)) tolvane_all.pop_back();
      continue;
    }
    tolvane.push_back(line);
  }
  // Added names are left out on tolvane's side only, so one that also turned up in the reference's
  // lines would still count as a difference.
  if (package_init && identifier_tokens(reference, {}) == identifier_tokens(tolvane_all, models.added_names)) {
    return *window;
  }
  const std::string reference_compared = examples_as_placeholders(compared(reference), models.maps, true);
  // tolvane's examples import the types of the model's properties, and with literals for the enum Vorn's import no
  // type for the map where tolvane's import the model: a name is left out of an import from a module whose imports
  // in Vorn's lines do not name it.
  auto imported_module = [](std::string_view line) -> std::optional<std::string_view> {
    line = trim_text(line);
    const std::size_t import = line.find(" import ");
    if (!line.starts_with("from ") || import == std::string_view::npos) return std::nullopt;
    // "from " takes five characters: in "from .types import Pet" the match is at 11, and the 6
    // characters from 5 give ".types".
    return line.substr(5, import - 5);
  };
  std::vector<std::string> tolvane_imports = tolvane_all;
  for (std::string& line : tolvane_imports) {
    // The module is a view into `line`, so `line` may be overwritten only after the last
    // comparison with it, at the end of the loop body.
    const std::optional<std::string_view> module = imported_module(line);
    if (!module) continue;
    std::set<std::string> left_out = models.added_names;
    for (const ModelForMap& map : models.maps) {
      // The reference lines already carry the model's names here, so the search is for the tolvane
      // name, and only in imports from the same module.
      const bool imported = std::any_of(reference.begin(), reference.end(), [&](const std::string& other) {
        return imported_module(other) == module && names_a_word(other, {map.tolvane_name});
      });
      if (!imported) left_out.insert(map.tolvane_name);
    }
    line = without_added_names(line, left_out);
  }
  // The order counts: compacting makes the conversion pattern matchable, unwrapping exposes the
  // argument, and collapsing a model call removes the names inside it. Added names that remain in
  // lists are taken out last.
  const std::string tolvane_compared = without_added_names(
      examples_as_placeholders(without_model_conversions(compared(tolvane_imports), models.maps), models.maps, false),
      models.added_names);
  if (reference_compared == tolvane_compared) return *window;
  // A name that sorts elsewhere moves its import, or its entry in the package's tables.
  auto sorted_imports = [&](std::vector<std::string> lines) {
    auto import_line = [&](const std::string& line) {
      return package_init || line.starts_with("from ") || line.starts_with("import ");
    };
    // Only neighbouring import lines are sorted among themselves, so other code keeps its place
    // and a moved statement still differs. In a package file every line counts as an import line,
    // and the window is sorted as one run.
    for (auto run = lines.begin(); run != lines.end();) {
      if (!import_line(*run)) {
        ++run;
        continue;
      }
      auto end = std::find_if_not(run, lines.end(), import_line);
      std::sort(run, end);
      run = end;
    }
    return lines;
  };
  reference = sorted_imports(std::move(reference));
  tolvane = sorted_imports(std::move(tolvane));
  // These lines are compared uncompacted, so apart from their order they must agree character for
  // character.
  if (reference == tolvane) return *window;
  return std::monostate{};
}

bool accept_enum_map_model_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  // The path must be spelled as the tree listing spells it, relative to its root, because the sets
  // hold those strings unchanged.
  const EnumMapModels& models = enum_map_models(facts);
  const std::set<std::string>& explained = only_in_tolvane ? models.tolvane_only : models.reference_only;
  return explained.contains(std::string(path));
}

const DepartureRule kPropertiesBesideEnumMapRule{
    .locate = locate_enum_map_model,
    .accept_unpaired_file = accept_enum_map_model_file};

}  // namespace tolvane::departures
