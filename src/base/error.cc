// The message texts and the debug rendering of every error variant.
#include "base/error.h"

#include <utility>
#include <vector>

#include "base/text_display.h"
#include "platform/invariant.h"

namespace tolvane::base {

namespace {

// Turns every error variant into a Description, through one `describe` overload per type, and
// builds both text forms from it. The message form fills the template with the placeholder values;
// the debug form ignores the template and writes the variant name with its fields. Keeping both in
// one Description means a changed variant is edited in one place, but the template and its values
// must be kept in step by hand.
struct DebugField {
  std::string_view name;
  // Already rendered for the debug form: `error_debug` appends it as it stands, so text has to be
  // quoted by whoever fills it in.
  std::string value;
};

// Everything that is written about one variant: its name, its message template with the
// placeholder values in template order, and its fields in declaration order for the debug form.
struct Description {
  // A view, so it must refer to a string literal: `variant_name` hands it out after the
  // Description is gone.
  std::string_view name;
  std::string_view message_template;
  // One entry per "{}" in the template, repeats included; a mismatch shows only when the message
  // is built, in the invariants of `fill_template`.
  std::vector<std::string> placeholders;
  std::vector<DebugField> fields;
};

std::string debug_path(const std::filesystem::path& path) { return quoted_form(display_path(path)); }

// The source error is rendered twice, by display() for the message and by debug() for the field,
// so the two forms can word the same cause differently.
Description describe(const errors::ReadSpec& e) {
  return {"ReadSpec", "could not read spec {}: {}", {display_path(e.path), e.source.display()},
          {{"path", debug_path(e.path)}, {"source", e.source.debug()}}};
}
Description describe(const errors::UnknownSpecFormat& e) {
  return {"UnknownSpecFormat", "unsupported spec extension for {}: expected .yml, .yaml, or .json",
          {display_path(e.path)}, {{"path", debug_path(e.path)}}};
}
Description describe(const errors::ParseSpec& e) {
  return {"ParseSpec", "could not parse OpenAPI document {}: {}", {display_path(e.path), e.message},
          {{"path", debug_path(e.path)}, {"message", quoted_form(e.message)}}};
}
Description describe(const errors::RemoteRef& e) {
  // The reference comes before the document path in the text, although the path is the first field.
  return {"RemoteRef", "could not resolve remote $ref `{}` in {}: {}", {e.reference, display_path(e.path), e.message},
          {{"path", debug_path(e.path)}, {"reference", quoted_form(e.reference)}, {"message", quoted_form(e.message)}}};
}
// The message must stay the second placeholder, because `error_messages` overwrites that slot to
// word each further message.
Description describe(const errors::InvalidSpec& e) {
  Description d{"InvalidSpec", "invalid OpenAPI document {}: {}", {display_path(e.path), e.message},
                {{"path", debug_path(e.path)}, {"message", quoted_form(e.message)}}};
  // The field is left out when there are no further messages, so a refusal with a single message
  // shows only its path and message.
  if (!e.further.empty()) {
    std::string further = "[";
    for (const std::string& message : e.further) {
      // A size above 1 means that an item already follows the opening bracket, so the separator
      // goes between items and never before the first.
      if (further.size() > 1) further += ", ";
      further += quoted_form(message);
    }
    d.fields.push_back({"further", further + "]"});
  }
  return d;
}
Description describe(const errors::InvalidPackageName& e) {
  return {"InvalidPackageName",
          "invalid package name {}: must be a single directory segment (no path separators, no `..`); pass a "
          "simple name like `my_api`",
          {quoted_form(e.name)}, {{"name", quoted_form(e.name)}}};
}
// The rejected name is quoted in the message, while the suggestion goes in bare because the
// template already puts backticks round it.
Description describe(const errors::PackageNameNotIdentifier& e) {
  return {"PackageNameNotIdentifier",
          "invalid package name {}: a package name must be a Python identifier (ASCII letters, digits and `_`, "
          "not starting with a digit, not a Python keyword) so that the package can be imported; pass a name like "
          "`{}`",
          {quoted_form(e.name), e.suggestion},
          {{"name", quoted_form(e.name)}, {"suggestion", quoted_form(e.suggestion)}}};
}
Description describe(const errors::ClientClassNameNotIdentifier& e) {
  return {"ClientClassNameNotIdentifier",
          "invalid client class name {}: a class name must be a Python identifier (ASCII letters, digits and `_`, "
          "not starting with a digit, not a Python keyword); set `client-class-name` (or pass "
          "`--client-class-name`) to a name like `{}`",
          {quoted_form(e.name), e.suggestion},
          {{"name", quoted_form(e.name)}, {"suggestion", quoted_form(e.suggestion)}}};
}
Description describe(const errors::GeneratedNameTaken& e) {
  std::string words = e.setting;  // "package-name" is named "package name" in the text
  // Works on a copy: the hyphenated original is still needed for the key and the flag named later
  // in the text.
  for (char& c : words) c = c == '-' ? ' ' : c;
  // The setting fills three of the six holes: "package-name" gives "invalid package name ...; set
  // `package-name` (or pass `--package-name`) ...".
  return {"GeneratedNameTaken",
          "invalid {} {}: {}; set `{}` (or pass `--{}`) to another name, like `{}`",
          {std::move(words), quoted_form(e.name), e.reason, e.setting, e.setting, e.suggestion},
          {{"setting", quoted_form(e.setting)},
           {"name", quoted_form(e.name)},
           {"reason", quoted_form(e.reason)},
           {"suggestion", quoted_form(e.suggestion)}}};
}
Description describe(const errors::WriteOutput& e) {
  return {"WriteOutput", "could not write {}: {}", {display_path(e.path), e.source.display()},
          {{"path", debug_path(e.path)}, {"source", e.source.debug()}}};
}
Description describe(const errors::Render& e) {
  return {"Render", "template rendering failed for {}: {}", {e.file, e.message},
          {{"file", quoted_form(e.file)}, {"message", quoted_form(e.message)}}};
}
Description describe(const errors::Format& e) {
  return {"Format", "formatting {} with ruff failed: {}", {e.file, e.message},
          {{"file", quoted_form(e.file)}, {"message", quoted_form(e.message)}}};
}
Description describe(const errors::ReadConfig& e) {
  return {"ReadConfig", "could not read config {}: {}", {display_path(e.path), e.source.display()},
          {{"path", debug_path(e.path)}, {"source", e.source.debug()}}};
}
Description describe(const errors::ConfigNotFound& e) {
  return {"ConfigNotFound", "config file not found: {}", {display_path(e.path)}, {{"path", debug_path(e.path)}}};
}
Description describe(const errors::ParseConfig& e) {
  return {"ParseConfig", "invalid config {}: {}", {display_path(e.path), e.message},
          {{"path", debug_path(e.path)}, {"message", quoted_form(e.message)}}};
}
Description describe(const errors::InvalidEnvOverride& e) {
  return {"InvalidEnvOverride", "invalid environment override: {}", {e.message}, {{"message", quoted_form(e.message)}}};
}
// The list of available names arrives as one finished string and is put into the message unquoted.
Description describe(const errors::UnknownGenerator& e) {
  return {"UnknownGenerator", "unknown generator {}; available: {}", {quoted_form(e.name), e.available},
          {{"name", quoted_form(e.name)}, {"available", quoted_form(e.available)}}};
}
Description describe(const errors::MissingSpec& e) {
  return {"MissingSpec",
          "generator {} has no spec: set `spec` in a config file, `TOLVANE_SPEC`, or pass `--spec`",
          {quoted_form(e.name)}, {{"name", quoted_form(e.name)}}};
}
Description describe(const errors::MissingOutput& e) {
  return {"MissingOutput",
          "generator {} has no output directory: set `output` in a config file, `TOLVANE_OUTPUT`, or pass "
          "`--output`",
          {quoted_form(e.name)}, {{"name", quoted_form(e.name)}}};
}
// The count is a number, so its debug value is the bare digits: a count of 3 renders as `count:
// 3`.
Description describe(const errors::OverridesWithMultipleGenerators& e) {
  return {"OverridesWithMultipleGenerators",
          "per-generation flags (--spec/--output/--package-name/--project-name/--audience/--audience-strict) "
          "apply to a single generator, but {} would run; name one (e.g. `tolvane generate <name>`) or set the "
          "values in the config file",
          {std::to_string(e.count)}, {{"count", std::to_string(e.count)}}};
}
Description describe(const errors::ConfigExists& e) {
  return {"ConfigExists", "{} already exists; pass --force to overwrite", {display_path(e.path)},
          {{"path", debug_path(e.path)}}};
}
// Shares its message wording with WriteOutput, so only the variant name in the debug form tells
// the two apart.
Description describe(const errors::WriteConfig& e) {
  return {"WriteConfig", "could not write {}: {}", {display_path(e.path), e.source.display()},
          {{"path", debug_path(e.path)}, {"source", e.source.debug()}}};
}

// Picks the overload for the held alternative. A new variant's overload belongs above this one,
// where ordinary name lookup from the lambda finds it.
Description describe(const Error& error) {
  return std::visit([](const auto& variant) { return describe(variant); }, error.variant());
}

// Replaces each "{}" of the template, in order, by the next value.
std::string fill_template(std::string_view message_template, const std::vector<std::string>& values) {
  // Only the template is searched for holes, never the text already put in, so a path or message
  // that itself contains "{}" comes through unchanged and takes no value.
  std::string out;
  std::size_t next = 0;
  std::size_t pos = 0;
  while (true) {
    std::size_t hole = message_template.find("{}", pos);
    if (hole == std::string_view::npos) break;
    // Checked before the access below, which would otherwise read past the end of the values.
    TOLVANE_INVARIANT(next < values.size(), "an error template has more placeholders than values");
    out.append(message_template.substr(pos, hole - pos));
    out += values[next++];
    // Steps over the two characters of "{}". In "config file not found: {}" the hole is at 23, so
    // the search resumes at 25, the template's end.
    pos = hole + 2;
  }
  TOLVANE_INVARIANT(next == values.size(), "an error template has fewer placeholders than values");
  // When the template ends in a hole, `pos` equals its size; substr allows that and gives an empty
  // tail.
  out.append(message_template.substr(pos));
  return out;
}

}  // namespace

// The temporary Description dies here, but the view stays valid because it refers to a string
// literal.
std::string_view Error::variant_name() const { return describe(*this).name; }

// The result holds at least one message. Only an InvalidSpec can add more, one for each entry of
// `further`, in their order.
std::vector<std::string> error_messages(const Error& error) {
  Description d = describe(error);
  std::vector<std::string> messages{fill_template(d.message_template, d.placeholders)};
  if (const auto* refusal = error.get_if<errors::InvalidSpec>()) {
    for (const std::string& further : refusal->further) {
      // Slot 0 keeps the document path, so every message repeats the full prefix: message A with
      // further B and C gives three complete messages about the same document.
      d.placeholders[1] = further;
      messages.push_back(fill_template(d.message_template, d.placeholders));
    }
  }
  return messages;
}

std::string error_message(const Error& error) {
  std::vector<std::string> messages = error_messages(error);
  // Taking the front without a check relies on `error_messages` never returning an empty list. The
  // loop starts at 1 because element 0 has been moved from.
  std::string text = std::move(messages.front());
  for (std::size_t i = 1; i < messages.size(); ++i) text += "\n" + messages[i];
  return text;
}

// Gives the form `Name { field: value, field: value }`, for example
// `OverridesWithMultipleGenerators { count: 3 }`, with the fields in the order their `describe`
// overload lists them.
std::string error_debug(const Error& error) {
  Description d = describe(error);
  std::string out(d.name);
  out += " { ";
  for (std::size_t i = 0; i < d.fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += d.fields[i].name;
    out += ": ";
    out += d.fields[i].value;
  }
  out += " }";
  return out;
}

}  // namespace tolvane::base
