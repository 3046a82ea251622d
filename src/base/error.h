// The program-wide error value: one variant per kind of failure, each with one fixed message text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/io_error.h"

namespace tolvane::base {

// The variants, in their fixed order. Paths are file-system paths as the system gives them (any bytes);
// texts are UTF-8.
namespace errors {

// Reading the document file failed.
struct ReadSpec {
  std::filesystem::path path;
  IoError source;
  bool operator==(const ReadSpec&) const = default;
};
// The document's extension is none of .yml, .yaml, .json.
struct UnknownSpecFormat {
  std::filesystem::path path;
  bool operator==(const UnknownSpecFormat&) const = default;
};
// The YAML or JSON reader failed on the document.
struct ParseSpec {
  std::filesystem::path path;
  std::string message;
  bool operator==(const ParseSpec&) const = default;
};
// Resolving an external `$ref` failed.
struct RemoteRef {
  std::filesystem::path path;
  std::string reference;
  std::string message;
  bool operator==(const RemoteRef&) const = default;
};
// The document breaks a rule of the loader, or a refusal applies.
struct InvalidSpec {
  std::filesystem::path path;
  std::string message;
  // The other rules of the same checks that the document breaks, each reported as a refusal of its own after
  // `message`, so that one pass of edits mends them all.
  std::vector<std::string> further = {};
  bool operator==(const InvalidSpec&) const = default;
};
// The package name is not one plain directory segment.
struct InvalidPackageName {
  std::string name;
  bool operator==(const InvalidPackageName&) const = default;
};
// The package name is one directory segment but no name Python can import; `suggestion` is one it can.
struct PackageNameNotIdentifier {
  std::string name;
  std::string suggestion;
  bool operator==(const PackageNameNotIdentifier&) const = default;
};
// The client class name, configured or made from the package name, is no valid Python class name.
struct ClientClassNameNotIdentifier {
  std::string name;
  std::string suggestion;
  bool operator==(const ClientClassNameNotIdentifier&) const = default;
};
// A package, project or client class name that the SDK cannot take, because a name the installed SDK or its
// generated code uses already has it; `setting` is the key that sets the name, `reason` says whose name it is.
struct GeneratedNameTaken {
  std::string setting;
  std::string name;
  std::string reason;
  std::string suggestion;
  bool operator==(const GeneratedNameTaken&) const = default;
};
// Clearing or writing the output tree failed.
struct WriteOutput {
  std::filesystem::path path;
  IoError source;
  bool operator==(const WriteOutput&) const = default;
};
// A template failed to render; `file` is the generated file's relative path.
struct Render {
  std::string file;
  std::string message;
  bool operator==(const Render&) const = default;
};
// The external formatter did not start, failed, or gave text that is not UTF-8.
struct Format {
  std::string file;
  std::string message;
  bool operator==(const Format&) const = default;
};
// Reading an existing configuration file failed.
struct ReadConfig {
  std::filesystem::path path;
  IoError source;
  bool operator==(const ReadConfig&) const = default;
};
// A configuration file to be read does not exist.
struct ConfigNotFound {
  std::filesystem::path path;
  bool operator==(const ConfigNotFound&) const = default;
};
// A configuration file does not parse into the configuration records.
struct ParseConfig {
  std::filesystem::path path;
  std::string message;
  bool operator==(const ParseConfig&) const = default;
};
// A TOLVANE_* override holds a value that does not parse.
struct InvalidEnvOverride {
  std::string message;
  bool operator==(const InvalidEnvOverride&) const = default;
};
// The named generator is neither configured nor built in; `available` is already joined.
struct UnknownGenerator {
  std::string name;
  std::string available;
  bool operator==(const UnknownGenerator&) const = default;
};
// No layer gives the generator a document path.
struct MissingSpec {
  std::string name;
  bool operator==(const MissingSpec&) const = default;
};
// No layer gives the generator an output directory.
struct MissingOutput {
  std::string name;
  bool operator==(const MissingOutput&) const = default;
};
// Per-generation options given while `count` generators (two or more) are selected.
struct OverridesWithMultipleGenerators {
  std::size_t count = 0;
  bool operator==(const OverridesWithMultipleGenerators&) const = default;
};
// `init` would overwrite an existing file without --force.
struct ConfigExists {
  std::filesystem::path path;
  bool operator==(const ConfigExists&) const = default;
};
// `init` could not write the starter file.
struct WriteConfig {
  std::filesystem::path path;
  IoError source;
  bool operator==(const WriteConfig&) const = default;
};

}  // namespace errors

class Error {
 public:
  using Variant = std::variant<errors::ReadSpec, errors::UnknownSpecFormat, errors::ParseSpec, errors::RemoteRef,
                               errors::InvalidSpec, errors::InvalidPackageName,
                               errors::PackageNameNotIdentifier, errors::ClientClassNameNotIdentifier,
                               errors::GeneratedNameTaken,
                               errors::WriteOutput, errors::Render,
                               errors::Format, errors::ReadConfig, errors::ConfigNotFound, errors::ParseConfig,
                               errors::InvalidEnvOverride, errors::UnknownGenerator, errors::MissingSpec,
                               errors::MissingOutput, errors::OverridesWithMultipleGenerators,
                               errors::ConfigExists, errors::WriteConfig>;

  // One constructor per variant: Error(errors::ReadSpec{path, source}).
  template <class V>
    requires std::is_constructible_v<Variant, V&&> && (!std::is_same_v<std::remove_cvref_t<V>, Error>)
  Error(V&& value) : value_(std::forward<V>(value)) {}

  const Variant& variant() const { return value_; }
  std::size_t index() const { return value_.index(); }
  // The variant's name, e.g. "ReadSpec".
  std::string_view variant_name() const;

  template <class V>
  const V* get_if() const {
    return std::get_if<V>(&value_);
  }

  bool operator==(const Error&) const = default;

 private:
  Variant value_;
};

// The message the command line prints after "tolvane: "; no prefix and no trailing newline. A refusal with
// further rules gives one message for each, joined by line feeds.
std::string error_message(const Error& error);

// The messages that the command line prints, each on a line of its own after "tolvane: ": one, or one for each
// rule a refusal names.
std::vector<std::string> error_messages(const Error& error);

// Variant name and fields, e.g. ConfigNotFound { path: "a.yml" }; only for reports of broken invariants.
std::string error_debug(const Error& error);

}  // namespace tolvane::base
