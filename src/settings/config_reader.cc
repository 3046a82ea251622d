// The strict reader of configuration files: YAML nodes into the settings records, with the reader's messages.
#include "settings/config_reader.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/text_display.h"
#include "settings/config_scalars.h"
#include "yaml/compose.h"
#include "yaml/merge.h"
#include "yaml/node.h"

namespace tolvane::settings {

namespace {

using Failure = std::optional<yaml::Error>;

// Turns the text of a configuration file into a FileConfig and words a failure for the user.
// parse_config_text composes the YAML, then Reader walks the node tree, checks keys against the
// accepted ones and lets the type of the matching field choose the read_value overload. An empty
// Failure means success, and the first filled one travels straight back up through the callers.
// The ConfigText value decides both here and in describe_config_error whether the file's text may
// appear, so both calls need the same one.
constexpr std::string_view kGeneratorsKey = "generators";
constexpr std::string_view kStandardTagPrefix = "tag:yaml.org,2002:";

yaml::Error fail_at(yaml::Node node, std::string message) { return yaml::Error{std::move(message), node.mark()}; }

const char* shape_name(yaml::Node node) {
  switch (node.kind()) {
    case yaml::NodeKind::Scalar: return "a scalar";
    case yaml::NodeKind::Sequence: return "a sequence";
    case yaml::NodeKind::Mapping: return "a mapping";
  }
  return "a node";
}

// Untagged, unquoted, and spelt as null: the same as an absent key.
bool is_null(yaml::Node node) {
  // Quoting or a tag turns the same text into a value: `key: ""` sets an empty string, while
  // `key:` leaves the field unset. Readers ask this before they check the shape.
  return node.is_plain() && !node.has_tag() && is_null_scalar_text(node.text());
}

// A tag as the messages show it: "!!str" for the standard tags, a local tag without its "!".
std::string shown_tag(std::string_view tag) {
  if (tag.starts_with(kStandardTagPrefix)) return "!!" + std::string(tag.substr(kStandardTagPrefix.size()));
  if (tag.starts_with('!')) tag.remove_prefix(1);
  return std::string(tag);
}

Failure expect_scalar(yaml::Node node) {
  if (node.is_scalar()) return std::nullopt;
  return fail_at(node, std::string("invalid type: ") + shape_name(node) + ", expected a scalar value");
}

std::string key_list(const std::vector<std::string_view>& keys) {
  std::string out;
  for (const std::string_view key : keys) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

class Reader {
 public:
  explicit Reader(bool quote) : quote_(quote) {}

  Failure read_root(yaml::Node root, FileConfig& config) {
    if (is_null(root)) return std::nullopt;
    if (!root.is_mapping()) return fail_at(root, "expected mapping start");
    std::vector<std::string_view> keys = file_config_keys();
    for (const yaml::Entry& entry : yaml::effective_entries(root)) {
      std::string_view name;
      // This check has to come before read_field, which reports success for a name it does not
      // find. It also keeps a key that is not shared out of `config.shared`.
      if (Failure f = key_text(entry.key, keys, name)) return f;
      if (name == kGeneratorsKey) {
        if (Failure f = read_generators(entry.value, config.generators)) return f;
      } else if (Failure f = read_field(name, entry.value, config.shared)) {
        return f;
      }
    }
    return std::nullopt;
  }

 private:
  // " `text`" where the file's text may be quoted, else nothing.
  std::string named(std::string_view text) const {
    // The leading blank belongs to the result, so a withheld text leaves "unknown field, expected
    // one of" without a double space.
    if (!quote_) return {};
    return " `" + std::string(text) + "`";
  }

  // The key's text when it is one of `keys`; the unknown-field failure otherwise.
  Failure key_text(yaml::Node key, const std::vector<std::string_view>& keys, std::string_view& name) {
    if (!key.is_scalar()) return fail_at(key, std::string("invalid type: ") + shape_name(key) + ", expected a field name");
    name = key.text();
    for (const std::string_view known : keys) {
      if (known == name) return std::nullopt;
    }
    return fail_at(key, "unknown field" + named(name) + ", expected one of " + key_list(keys));
  }

  Failure read_generators(yaml::Node node, json::OrderedMap<std::string, GeneratorSettings>& generators) {
    if (is_null(node)) return std::nullopt;
    if (!node.is_mapping()) return fail_at(node, "expected mapping start");
    for (const yaml::Entry& entry : yaml::effective_entries(node)) {
      if (!entry.key.is_scalar()) {
        return fail_at(entry.key, std::string("invalid type: ") + shape_name(entry.key) + ", expected a generator name");
      }
      GeneratorSettings settings;
      if (Failure f = read_generator(entry.value, settings)) return f;
      // A name whose value is null is still recorded, with every field unset. Should a name come
      // up twice, the later settings replace the earlier ones whole, unlike merge_file_config,
      // which merges field by field.
      generators.insert_or_assign(std::string(entry.key.text()), std::move(settings));
    }
    return std::nullopt;
  }

  Failure read_generator(yaml::Node node, GeneratorSettings& settings) {
    if (is_null(node)) return std::nullopt;
    if (!node.is_mapping()) return fail_at(node, "expected mapping start");
    std::vector<std::string_view> keys;
    for (const SettingKey& key : kSettingKeys) keys.push_back(key.key);
    for (const yaml::Entry& entry : yaml::effective_entries(node)) {
      std::string_view name;
      if (Failure f = key_text(entry.key, keys, name)) return f;
      if (Failure f = read_field(name, entry.value, settings)) return f;
    }
    return std::nullopt;
  }

  // Visits every field, since the member behind a run-time name is found only through the table.
  // The compiler picks a read_value overload for each field's type, and only the one whose key
  // matches runs.
  Failure read_field(std::string_view name, yaml::Node value, GeneratorSettings& settings) {
    Failure failure;
    visit_settings(
        [&](const SettingKey& key, auto& field) {
          if (key.key == name) failure = read_value(value, field);
        },
        settings);
    return failure;
  }

  static Failure read_value(yaml::Node node, std::optional<Text>& field) {
    if (is_null(node)) return std::nullopt;
    if (Failure f = expect_scalar(node)) return f;
    // The text is taken as written whatever it looks like, so an unquoted `42` or `true` becomes a
    // string.
    field = std::string(node.text());
    return std::nullopt;
  }

  static Failure read_value(yaml::Node node, std::optional<Path>& field) {
    if (is_null(node)) return std::nullopt;
    if (Failure f = expect_scalar(node)) return f;
    field = Path(std::string(node.text()));
    return std::nullopt;
  }

  // A null value leaves the list unset, but `[]` sets an empty list, which then replaces an
  // accumulated one in merge_settings. A single scalar is not widened to a one-item list.
  static Failure read_value(yaml::Node node, std::optional<TextList>& field) {
    if (is_null(node)) return std::nullopt;
    if (!node.is_sequence()) return fail_at(node, "expected sequence start");
    TextList items;
    for (const yaml::Node item : node.items()) {
      // Needed before expect_scalar, which would accept the null as a scalar and let its text,
      // such as `~`, become an item.
      if (is_null(item)) return fail_at(item, "cannot deserialize null into string");
      if (Failure f = expect_scalar(item)) return f;
      items.emplace_back(item.text());
    }
    field = std::move(items);
    return std::nullopt;
  }

  static Failure read_value(yaml::Node node, std::optional<bool>& field) {
    if (is_null(node)) return std::nullopt;
    if (Failure f = expect_scalar(node)) return f;
    // A refused text leaves the field empty, which is what the next line tests. The message quotes
    // nothing from the file, so this overload needs no quote_ and can be static.
    field = parse_config_bool(node.text());
    if (!field) return fail_at(node, "invalid boolean (strict mode expects true/false)");
    return std::nullopt;
  }

  static Failure read_value(yaml::Node node, std::optional<std::uint32_t>& field) {
    if (is_null(node)) return std::nullopt;
    if (Failure f = expect_scalar(node)) return f;
    field = parse_config_u32(node.text());
    if (!field) return fail_at(node, "invalid u32");
    return std::nullopt;
  }

  template <typename T>
    requires std::is_enum_v<T>
  Failure read_value(yaml::Node node, std::optional<T>& field) {
    if (is_null(node)) return std::nullopt;
    const std::string_view type_name = ValueWords<T>::kTypeName;
    if (node.is_scalar()) {
      if (node.has_tag()) {
        const std::string tag = shown_tag(node.tag());
        // The tag has to name the target type: for a type named `T`, `!T word` passes this test,
        // while `!U word` and `!!str word` fail it.
        if (tag != type_name) {
          return fail_at(node,
                         "tagged enum" + named(tag) + " does not match target enum `" + std::string(type_name) + "`");
        }
      }
      return read_word(node, field);
    }
    if (node.is_mapping()) {
      // The one-entry form `{word: null}` names the value too.
      const yaml::EntryList entries = yaml::effective_entries(node);
      if (entries.empty()) return fail_at(node, "invalid type: an empty mapping, expected enum " + std::string(type_name));
      const yaml::Entry first = entries[0];
      if (Failure f = expect_scalar(first.key)) return f;
      if (Failure f = read_word(first.key, field)) return f;
      // The word carries no data, so `{word: 1}` is refused at the 1. This is checked before
      // surplus entries, which makes it the fault reported when both are present.
      if (!is_null(first.value)) return fail_at(first.value, "unexpected value for unit enum variant");
      if (entries.size() > 1) return fail_at(entries[1].key, "expected end of mapping after enum variant value");
      return std::nullopt;
    }
    return fail_at(node, std::string("invalid type: ") + shape_name(node) + ", expected enum " + std::string(type_name));
  }

  template <typename T>
  Failure read_word(yaml::Node node, std::optional<T>& field) {
    field = value_from_word<T>(node.text());
    if (field) return std::nullopt;
    return fail_at(node, "unknown variant" + named(node.text()) + ", expected one of " + value_word_list<T>());
  }

  Failure read_value(yaml::Node node, std::optional<ReferenceSettings>& field) {
    if (is_null(node)) return std::nullopt;
    if (!node.is_mapping()) return fail_at(node, "expected mapping start");
    // `{}` gives a block that is present but has no command; is_set treats it as not given, and
    // merging keeps the accumulated command.
    ReferenceSettings reference;
    const std::vector<std::string_view> keys = {"command"};
    for (const yaml::Entry& entry : yaml::effective_entries(node)) {
      std::string_view name;
      if (Failure f = key_text(entry.key, keys, name)) return f;
      if (Failure f = read_value(entry.value, reference.command)) return f;
    }
    field = std::move(reference);
    return std::nullopt;
  }

  bool quote_;
};

// The composer's messages without the text they quote from the file.
std::string withhold_quoted_text(std::string message) {
  // Both prefixes have to match the composer's wording exactly, since a message that starts with
  // neither is passed on unchanged.
  constexpr std::string_view kDuplicateKey = "duplicate mapping key";
  constexpr std::string_view kUnknownAnchor = "unknown anchor `";
  if (message.starts_with(kDuplicateKey)) return std::string(kDuplicateKey);
  if (message.starts_with(kUnknownAnchor)) return "unknown anchor in an alias";
  return message;
}

std::string_view withheld_reason(ConfigText shown) {
  switch (shown) {
    case ConfigText::kQuoted: break;
    case ConfigText::kThroughLink: return "the file is reached through a symbolic link";
    case ConfigText::kOutsideTree: return "the file lies outside the working tree";
    case ConfigText::kNulBytes: return "the file holds NUL bytes";
  }
  return {};
}

}  // namespace

yaml::Result<FileConfig> parse_config_text(std::string_view text, ConfigText shown) {
  yaml::Result<yaml::Document> document = yaml::compose(text);
  if (!document) {
    yaml::Error error = std::move(document).take_error();
    // compose is not told about `shown`, so its message is trimmed afterwards; Reader leaves the
    // text out while building its own.
    if (shown != ConfigText::kQuoted) error.message = withhold_quoted_text(std::move(error.message));
    return error;
  }
  FileConfig config;
  Reader reader(shown == ConfigText::kQuoted);
  if (Failure failure = reader.read_root(document->root(), config)) return std::move(*failure);
  return config;
}

std::string describe_config_error(const yaml::Error& error, std::string_view text, ConfigText shown) {
  std::string out = yaml::describe(error);
  if (shown != ConfigText::kQuoted) {
    return out + " (" + std::string(withheld_reason(shown)) + ", so no text of it is shown)";
  }
  if (error.mark.line == 0) return out;
  // The offending line, found by counting line feeds; a caret marks the column (counted in characters).
  std::size_t start = 0;
  for (std::uint32_t line = 1; line < error.mark.line; ++line) {
    const std::size_t next = text.find('\n', start);
    if (next == std::string_view::npos) return out;
    start = next + 1;
  }
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view line = text.substr(start, end - start);
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty()) return out;  // the end of the text: nothing to show
  // A long line is cut to a window around the column, so that a line of secrets or a minified blob beside
  // the fault does not flood the message; "…" marks each cut.
  const std::vector<std::size_t> starts = base::character_starts(line);
  // `starts` holds one entry more than there are characters, the last being the end of the line,
  // so `starts[last]` is valid even when `last` equals `characters`.
  const std::size_t characters = starts.size() - 1;
  // Turns the column, counted from 1, into an index from 0 and caps it at the line's length:
  // column 9 on a line of 5 characters gives 5, just past the last one. Column 0 also gives 0.
  const std::size_t at = std::min<std::size_t>(error.mark.column == 0 ? 0 : error.mark.column - 1, characters);
  const auto [first, last] = base::excerpt_window(characters, at, kExcerptCharacters);
  const std::string_view lead = first > 0 ? "\u2026" : "";
  const std::string_view tail = last < characters ? "\u2026" : "";
  // `first` and `last` count characters while substr counts bytes; `starts` converts between them,
  // so a multi-byte character is not split.
  const std::string_view shown_line = line.substr(starts[first], starts[last] - starts[first]);
  const std::string number = std::to_string(error.mark.line);
  out += "\n " + number + " | ";
  out += lead;
  out += shown_line;
  out += tail;
  out += "\n " + std::string(number.size(), ' ') + " | ";
  if (!lead.empty()) out += ' ';
  // Copies tabs as tabs, so the caret lines up at any tab width. With `first` 2 and `at` 5 it
  // writes three characters before the caret.
  for (std::size_t i = first; i < at && i < last; ++i) out += line[starts[i]] == '\t' ? '\t' : ' ';
  out += '^';
  return out;
}

}  // namespace tolvane::settings
