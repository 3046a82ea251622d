// API lowering as the generation pipeline calls it: the options of one lowering and the lowered API.
#include "ir/api/lowering.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "ir/api/component_types.h"
#include "ir/api/discriminators_leading_nowhere.h"
#include "ir/api/endpoint_variants.h"
#include "ir/api/lowering_passes.h"
#include "ir/api/own_naming_extensions.h"
#include "ir/types/lowering_state.h"
#include "openapi/query/path_item_operations.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/name_words.h"
#include "naming/python_module_names.h"
#include "naming/words.h"
#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

bool is_plain_path_component(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// ASCII only: every module and class of the SDK is written and imported under this name, and an ASCII name
// reads the same on every file system.
bool is_python_identifier(std::string_view name) {
  if (name.empty() || naming::is_python_keyword(name)) return false;
  if (name.front() >= '0' && name.front() <= '9') return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// A name Python accepts, as close to the rejected one as the rules allow.
std::string identifier_suggestion(std::string_view name, std::string_view fallback) {
  std::string suggestion = naming::safe_identifier(naming::ascii_identifier(name));
  const bool has_word = suggestion.find_first_not_of('_') != std::string::npos;
  return has_word && is_python_identifier(suggestion) ? suggestion : std::string(fallback);
}

// Whose name a package name is, when installing the SDK would hide or replace that module; none otherwise.
std::optional<std::string> module_owner(std::string_view name) {
  const std::string quoted = "`" + std::string(name) + "`";
  if (naming::is_sdk_dependency_module(name)) {
    return quoted + " is a package the SDK depends on, which installing the SDK would replace";
  }
  if (naming::is_standard_library_module(name)) {
    return quoted + " is a module of Python's standard library, which the installed SDK would hide";
  }
  return std::nullopt;
}

// The names that the root client module and the package's __init__.py, which hold the client class, use
// besides it: imported modules and classes, module-level helpers and the builtins they call. A client class of
// one of these names hides it.
constexpr std::string_view kNamesBesideClientClass[] = {
    "typing",         "httpx",          "os",        "dt",        "OMIT",           "ApiError",
    "SyncClientWrapper", "AsyncClientWrapper", "LogConfig", "Logger", "RequestOptions", "annotations",
    "import_module",  "Exception",      "ImportError", "str",     "int",            "float",
    "bool",           "_get_base_url",  "_make_default_async_client"};

// A distribution name as pip compares it: lower case, with every run of "-", "_" and "." as one "_" (so that
// it reads as the import name of the same package).
std::string normalized_distribution(std::string_view name) {
  std::string out;
  for (const char c : name) {
    const bool separator = c == '-' || c == '_' || c == '.';
    if (!separator) {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    } else if (out.empty() || out.back() != '_') {
      out.push_back('_');
    }
  }
  return out;
}

}  // namespace

std::string alnum_snake_name(std::string_view text) {
  std::string spaced;
  for (const char32_t c : platform::decode_utf8(text)) {
    if (c == U'\'' || c == U'\u2019') continue;
    spaced.push_back(naming::is_letter_or_digit(c) ? static_cast<char>(c) : ' ');
  }
  return naming::ascii_identifier(naming::drop_underscores_beside_digits(naming::snake_case(spaced)));
}

std::string title_package_name(std::string_view title) {
  std::string package = alnum_snake_name(title);
  return package.empty() ? std::string("client") : package;
}

std::string default_client_class_name(std::string_view package) { return naming::pascal_words(package) + "Api"; }

namespace {

// Why a package name made from the title cannot serve, none when it can: Python could not import it, it
// would hide or replace a module, or the distribution of its name is one the SDK depends on.
std::optional<std::string> title_package_fault(const std::string& package) {
  if (naming::is_python_keyword(package)) return std::string("a Python keyword, which no import can name");
  if (naming::is_sdk_dependency_module(package)) {
    return std::string("a package the SDK depends on, which installing the SDK would replace");
  }
  if (naming::is_standard_library_module(package)) {
    return std::string("a module of Python's standard library, which the installed SDK would hide");
  }
  if (const std::string normalized = normalized_distribution(package); naming::is_sdk_dependency_module(normalized)) {
    return "the distribution name of `" + normalized +
           "`, a package the SDK depends on, which installing the SDK would replace";
  }
  return std::nullopt;
}

}  // namespace

std::vector<TitleNameChange> title_name_changes(std::string_view title) {
  std::vector<TitleNameChange> changes;
  const std::string package = title_package_name(title);
  std::string usable_package = package;
  if (std::optional<std::string> fault = title_package_fault(package)) {
    // The project, named after the package, moves with it.
    usable_package = package + "_api";
    changes.push_back({"package-name", "package name", package, std::move(*fault), usable_package});
  }
  // A title starting with a digit: the package takes "_" before it, the class would start with it.
  if (const std::size_t start = usable_package.find_first_not_of('_'); start > 0 && start != std::string::npos) {
    changes.push_back({"project-name", "project name", usable_package,
                       "which no installer accepts (a distribution name starts with a letter or digit)",
                       usable_package.substr(start)});
  }
  if (const std::string client_class = default_client_class_name(package); !is_python_identifier(client_class)) {
    changes.push_back({"client-class-name", "client class name", client_class,
                       "which starts with a digit and is no Python class name", "_" + client_class});
  }
  return changes;
}

namespace {

// One line for every name of the title replaced: what each was and why it could not serve, what the SDK uses,
// and the settings that choose others.
base::Warning title_names_warning(std::string_view title, const std::vector<TitleNameChange>& changes) {
  std::string made;
  std::string used;
  std::string settings;
  std::string options;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const TitleNameChange& change = changes[i];
    const std::string_view joint = i == 0 ? "" : i + 1 == changes.size() ? " and " : ", ";
    made += std::string(i == 0 ? "" : i + 1 == changes.size() ? ", and " : ", ") + "the " + change.what + " `" +
            change.made + "`, " + change.why;
    used += std::string(joint) + "`" + change.used + "`";
    settings += std::string(joint) + "`" + std::string(change.setting) + "`";
    options += std::string(joint) + "`--" + std::string(change.setting) + "`";
  }
  return {"info/title",
          "the title \"" + std::string(title) + "\" makes " + made + "; the SDK uses " + used +
              " instead (set " + settings + ", or pass " + options + ", to choose " +
              (changes.size() == 1 ? "another" : "others") + ")",
          base::WarningKind::NameFromTitleReplaced};
}

}  // namespace

base::Result<LoweringOptions> build_lowering_options(const settings::ResolvedSettings& settings,
                                                    std::string_view title, base::Warnings* warnings) {
  std::optional<std::string> package_name = settings.package_name;
  std::optional<std::string> project_name = settings.project_name;
  std::optional<std::string> client_class_name = settings.client_class_name;
  // Names given are judged as given; the names tolvane makes from the title are made to work.
  const base::DepartureOptions departures = tolvane::settings::departure_options(settings);
  if (!package_name) {
    std::vector<TitleNameChange> changes;
    if (departs(departures, base::Departure::kTitleNamesReplaced)) changes = title_name_changes(title);
    std::erase_if(changes, [&](const TitleNameChange& change) {
      return (change.setting == "project-name" && project_name) ||
             (change.setting == "client-class-name" && client_class_name);
    });
    for (const TitleNameChange& change : changes) {
      std::optional<std::string>& name = change.setting == "package-name" ? package_name
                                         : change.setting == "project-name" ? project_name
                                                                            : client_class_name;
      name = change.used;
    }
    if (!package_name) package_name = title_package_name(title);
    if (!client_class_name) client_class_name = default_client_class_name(title_package_name(title));
    if (!changes.empty() && warnings != nullptr) warnings->push_back(title_names_warning(title, changes));
  }
  std::string package = *package_name;
  if (!is_plain_path_component(package)) return base::errors::InvalidPackageName{std::move(package)};
  if (!is_python_identifier(package)) {
    std::string suggestion = identifier_suggestion(naming::snake_case(package), "my_api");
    return base::errors::PackageNameNotIdentifier{std::move(package), std::move(suggestion)};
  }
  if (std::optional<std::string> owner = module_owner(package)) {
    std::string suggestion = package + "_api";
    return base::errors::GeneratedNameTaken{"package-name", std::move(package), std::move(*owner),
                                            std::move(suggestion)};
  }
  // The distribution of that name would be uninstalled to make room for the SDK's.
  const std::string& distribution = project_name ? *project_name : package;
  if (const std::string normalized = normalized_distribution(distribution);
      naming::is_sdk_dependency_module(normalized)) {
    const bool given = settings.project_name.has_value();
    return base::errors::GeneratedNameTaken{
        given ? "project-name" : "package-name", distribution,
        "`" + distribution + "` names the distribution of `" + normalized +
            "`, a package the SDK depends on, which installing the SDK would replace",
        given ? distribution + "-api" : package + "_api"};
  }
  std::string client_class = client_class_name ? *client_class_name : default_client_class_name(package);
  LoweringOptions options{
      .package_name = package,
      .project_name = project_name.value_or(package),
      .client_class_name = std::move(client_class),
      .default_max_retries = settings.default_max_retries,
      .enum_type = settings.enum_type,
      .layout = settings.layout,
      .extra_fields = settings.extra_fields,
      .departures = departures,
      .own_naming_extensions = openapi::OwnNamingExtensions::Read,
      .spread = {},
  };
  const std::string& class_name = options.client_class_name;
  if (!is_python_identifier(class_name)) {
    return base::errors::ClientClassNameNotIdentifier{class_name, identifier_suggestion(class_name, "Client")};
  }
  if (std::ranges::find(kNamesBesideClientClass, class_name) != std::end(kNamesBesideClientClass)) {
    return base::errors::GeneratedNameTaken{
        "client-class-name", class_name,
        "the SDK's client module uses the name `" + class_name + "` itself, which the class would hide",
        naming::pascal_words(class_name) + "Client"};
  }
  return options;
}

namespace {

// The lowering after the component types, from the state that `lower_component_types` gave for the document,
// through the pass named `last` (every pass when empty).
LoweredApi lower_after_component_types(const openapi::OpenApi& document, const LoweringOptions& options,
                                       LoweringState component_types, SharedEndpoints* shared = nullptr,
                                       std::string_view last = {}) {
  ApiLowering lowering(document, options, std::move(component_types), shared);
  return run_lowering_passes(lowering, last);
}

}  // namespace

LoweredApi lower_document(const openapi::OpenApi& document, const LoweringOptions& options,
                          std::string_view last_pass) {
  if (departs(options.departures, base::Departure::kDiscriminatorMappingNowhere) &&
      !discriminators_leading_nowhere(document).empty()) {
    const openapi::OpenApi read = without_discriminators_leading_nowhere(document);
    return lower_after_component_types(
        read, options, lower_component_types(read, options.departures, options.spread.least_components), nullptr,
        last_pass);
  }
  return lower_after_component_types(
      document, options, lower_component_types(document, options.departures, options.spread.least_components),
      nullptr, last_pass);
}

namespace {

LoweredApis lower_both_ways(const openapi::OpenApi& document, const LoweringOptions& options) {
  LoweringState component_types = lower_component_types(document, options.departures, options.spread.least_components);
  LoweredApis lowered;
  std::unordered_set<const openapi::Operation*> named =
      operations_with_own_naming_extensions(document, options.own_naming_extensions);
  if (named.empty()) {
    lowered.api = lower_after_component_types(document, options, std::move(component_types));
    return lowered;
  }
  // The naming extensions of an operation change no component type and no other operation's endpoints, so
  // the component types are lowered once for both, and so is every operation without them: the lowering that
  // leaves them unread keeps what those operations give, and the other takes it.
  SharedEndpoints shared(std::move(named));
  LoweringOptions without = options;
  without.own_naming_extensions = openapi::OwnNamingExtensions::Unread;
  lowered.without_naming_extensions = lower_after_component_types(document, without, component_types, &shared);
  lowered.api = lower_after_component_types(document, options, std::move(component_types), &shared);
  return lowered;
}

// The options with the method names given to `document`'s operations given to the same operations of `copy`.
LoweringOptions for_copy(const openapi::OpenApi& document, const openapi::OpenApi& copy, LoweringOptions options) {
  const std::shared_ptr<const openapi::GivenMethodNames>& given = options.own_naming_extensions.given();
  if (!given) return options;
  auto moved = std::make_shared<openapi::GivenMethodNames>();
  for (auto item = document.paths.begin(), copied = copy.paths.begin();
       item != document.paths.end() && copied != copy.paths.end(); ++item, ++copied) {
    const auto operations = openapi::path_item_operations(item->second);
    const auto copies = openapi::path_item_operations(copied->second);
    for (std::size_t i = 0; i < operations.size() && i < copies.size(); ++i) {
      if (const auto found = given->find(operations[i].second); found != given->end()) {
        moved->emplace(copies[i].second, found->second);
      }
    }
  }
  options.own_naming_extensions = openapi::OwnNamingExtensions(std::move(moved));
  return options;
}

}  // namespace

LoweredApis lower_document_both_ways(const openapi::OpenApi& document, const LoweringOptions& options) {
  // Rare: the copy without those discriminators is made only for a document that has one.
  if (!discriminators_leading_nowhere(document).empty()) {
    const openapi::OpenApi copy = without_discriminators_leading_nowhere(document);
    return lower_both_ways(copy, for_copy(document, copy, options));
  }
  return lower_both_ways(document, options);
}

}  // namespace tolvane::ir
