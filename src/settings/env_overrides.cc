// The TOLVANE_* environment overrides: their parsers and the reading of the environment layer.
#include "settings/env_overrides.h"

#include <cstdlib>
#include <type_traits>

#include "platform/invariant.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::settings {

namespace {

// Turns environment variables into a GeneratorSettings record, the same type that a configuration
// file fills. read_environment_layer drives the work: env_value decides whether a variable counts
// as given, and the field's type then selects the parse_into overload that stores the value or
// returns a rejection message. The first message stops the reading and becomes the error. The
// parse_env functions report a refusal only as an empty result, and their callers word the
// message.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

template <typename T>
std::optional<T> parse_env_word(std::string_view text) {
  // Only the environment's words ignore case this way; read_word in the configuration reader looks
  // them up as written.
  return value_from_word<T>(ascii_lower(text));
}

// "`a` or `b`", "`a`, `b`, or `c`": the accepted words as the rejection messages list them.
std::string quoted_alternatives(const std::vector<std::string_view>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Three or more words get a comma before the "or", two do not.
    if (i > 0) out += words.size() > 2 ? ", " : " ";
    if (i > 0 && i + 1 == words.size()) out += "or ";
    out += '`';
    out += words[i];
    out += '`';
  }
  return out;
}

template <typename T>
std::vector<std::string_view> words_of() {
  return {ValueWords<T>::kWords.begin(), ValueWords<T>::kWords.end()};
}

std::string rejection(std::string_view name, std::string_view expectation, std::string_view value) {
  std::string message = "`";
  message += name;
  message += "` must be ";
  message += expectation;
  message += ", got `";
  message += value;
  message += '`';
  return message;
}

base::Error rejected(std::string_view name, std::string_view expectation, std::string_view value) {
  return base::errors::InvalidEnvOverride{rejection(name, expectation, value)};
}

// Fills one field of the environment layer from its variable's value; the message when the value is refused.
std::optional<std::string> parse_into(std::optional<Text>& field, std::string_view, const std::string& value) {
  field = value;
  return std::nullopt;
}

std::optional<std::string> parse_into(std::optional<Path>& field, std::string_view, const std::string& value) {
  field = Path(value);
  return std::nullopt;
}

std::optional<std::string> parse_into(std::optional<TextList>& field, std::string_view, const std::string& value) {
  // A value such as `,` gives an empty list, and the field still counts as set.
  field = parse_env_list(value);
  return std::nullopt;
}

std::optional<std::string> parse_into(std::optional<bool>& field, std::string_view name, const std::string& value) {
  field = parse_env_bool(value);
  if (field) return std::nullopt;
  return rejection(name, quoted_alternatives({"true", "false"}), value);
}

std::optional<std::string> parse_into(std::optional<std::uint32_t>& field, std::string_view name,
                                      const std::string& value) {
  field = parse_env_u32(value);
  if (field) return std::nullopt;
  return rejection(name, "a non-negative integer", value);
}

template <typename T>
  requires std::is_enum_v<T>
std::optional<std::string> parse_into(std::optional<T>& field, std::string_view name, const std::string& value) {
  field = parse_env_word<T>(value);
  if (field) return std::nullopt;
  return rejection(name, quoted_alternatives(words_of<T>()), value);
}

// visit_settings hands every field to the same lambda, so this overload has to exist for the code
// to compile. The block's key must keep an env_order that no pass asks for, such as 0.
std::optional<std::string> parse_into(std::optional<ReferenceSettings>&, std::string_view, const std::string&) {
  TOLVANE_UNREACHABLE("the reference block has no environment variable");
}

}  // namespace

EnvLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise. The value is copied
    // out because a later change to the environment may invalidate the pointer.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::optional<bool> parse_env_bool(std::string_view text) {
  const std::string lowered = ascii_lower(text);
  if (lowered == "true" || lowered == "1") return true;
  if (lowered == "false" || lowered == "0") return false;
  return std::nullopt;
}

std::vector<std::string> parse_env_list(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Trimming tests whole code points, since Unicode white space may take several bytes. ` a, ,b`
    // gives `a` and `b`.
    const std::u32string chars = platform::decode_utf8(piece);
    std::size_t first = 0;
    std::size_t last = chars.size();
    while (first < last && platform::is_white_space(chars[first])) ++first;
    while (last > first && platform::is_white_space(chars[last - 1])) --last;
    if (first < last) items.push_back(platform::encode_utf8(std::u32string_view(chars).substr(first, last - first)));
    // Tested after the piece is stored, so the text behind the last comma is not lost.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

std::optional<ExtraFields> parse_extra_fields(std::string_view text) { return parse_env_word<ExtraFields>(text); }
std::optional<EnumType> parse_enum_type(std::string_view text) { return parse_env_word<EnumType>(text); }
std::optional<Layout> parse_layout(std::string_view text) { return parse_env_word<Layout>(text); }

std::optional<std::uint32_t> parse_env_u32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    // The rules differ from parse_config_u32: `007` reads as 7 here, while `0x10` and `1_000` are
    // refused.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::string> env_value(const EnvLookup& env, std::string_view name) {
  std::optional<std::string> value = env(name);
  // An empty or badly encoded value is treated as not set, so it raises no error.
  if (!value || value->empty() || !platform::is_valid_utf8(*value)) return std::nullopt;
  return value;
}

base::Result<std::optional<bool>> env_bool(const EnvLookup& env, std::string_view name) {
  const std::optional<std::string> value = env_value(env, name);
  // Success without a value, which lets the caller tell an unset variable from a rejected one.
  if (!value) return std::optional<bool>();
  const std::optional<bool> parsed = parse_env_bool(*value);
  if (!parsed) return rejected(name, quoted_alternatives({"true", "false"}), *value);
  return parsed;
}

base::Result<GeneratorSettings> read_environment_layer(const EnvLookup& env) {
  GeneratorSettings layer;
  std::optional<std::string> failure;
  // Each pass reads the key whose env_order equals `order`, so the first rejection follows the
  // reading order and not the order of declaration. Orders other than 0 have to be distinct and
  // lie between 1 and kSettingCount: a higher one would not be visited, and with a shared one the
  // later key could overwrite the failure.
  for (int order = 1; order <= static_cast<int>(kSettingCount) && !failure; ++order) {
    visit_settings(
        [&](const SettingKey& key, auto& field) {
          if (key.env_order != order) return;
          const std::optional<std::string> value = env_value(env, key.env_var);
          if (value) failure = parse_into(field, key.env_var, *value);
        },
        layer);
  }
  if (failure) return base::Error(base::errors::InvalidEnvOverride{*failure});
  return layer;
}

}  // namespace tolvane::settings
