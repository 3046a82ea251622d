// The refusals on the lowered API.
#include "document_refusals/lowered/lowered_api_refusals.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/text_display.h"
#include "base/departure.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/endpoint.h"
#include "ir/api/own_naming_extensions.h"
#include "ir/types/discriminated_union.h"
#include "naming/identifiers.h"
#include "openapi/query/path_item_operations.h"
#include "platform/invariant.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::document_refusals {

namespace {


// Walks a lowered API beside the document it came from and gathers findings about headers, names
// and server URL variables that the generated client could not use. One Checks value holds both
// inputs and a shared list of findings that its methods add to. Its run goes through list headers
// first, stopping there if they gave a finding, then global headers, types, endpoints and
// environments. The entry point picks which lowering is examined, runs the checks once and turns
// the gathered findings into one refusal.
constexpr std::string_view kPythonKeywords[] = {
    "False", "None",   "True",    "and",      "as",       "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",      "elif",     "else",   "except", "finally",  "for",
    "from",  "global", "if",      "import",   "in",       "is",     "lambda", "nonlocal", "not",
    "or",    "pass",   "raise",   "return",   "try",      "while",  "with",   "yield"};

// Gives true for a name that can stand as it is in Python source. Letters beyond ASCII pass;
// `ip-address` fails at the hyphen.
bool is_python_identifier(std::string_view name) {
  if (name.empty()) return false;
  // The comparison is exact, so `True` is refused as a keyword while `true` passes.
  for (const std::string_view keyword : kPythonKeywords) {
    if (name == keyword) return false;
  }
  // Decoding comes first so that a letter beyond ASCII is judged as one code point, not as its
  // separate UTF-8 bytes.
  const std::u32string code_points = platform::decode_utf8(name);
  for (std::size_t i = 0; i < code_points.size(); ++i) {
    const char32_t c = code_points[i];
    const bool ascii_letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    // Digits count only from the second code point on: `v2` passes, while `2v` fails at index 0.
    const bool allowed = ascii_letter || c == U'_' || platform::is_alphabetic(c) ||
                         (i > 0 && ((c >= U'0' && c <= U'9') || platform::is_numeric_nd_nl_no(c)));
    if (!allowed) return false;
  }
  return true;
}

bool is_list(ir::HeaderScalar scalar) {
  using enum ir::HeaderScalar;
  return scalar == StrList || scalar == IntList || scalar == FloatList || scalar == BoolList;
}

// A header that is optional and also has a default counts as optional here.
bool is_optional(ir::HeaderPresence presence) {
  return presence == ir::HeaderPresence::Optional || presence == ir::HeaderPresence::OptionalDefaulted;
}

// Holds references to the document, the lowering and the findings, so all three must outlive it.
// The methods are const yet still add findings, because `found` refers to the caller's list.
struct Checks {
  const openapi::OpenApi& document;
  const ir::LoweredApi& api;
  base::DepartureOptions departures;

  // Every finding is named, so that one pass mends them all.
  EveryPlace& found;
  // How the generation reads the operations' own naming, with the method names it gave them.
  openapi::OwnNamingExtensions own;

  // Gives every finding added through it the same refusal id; `evidence` names the place and `fix`
  // says what to change there.
  void lint(const std::string& evidence, std::string fix) const {
    found.add(RefusalFinding(DocumentRefusal::kGeneratorLintFailure, evidence, std::move(fix)));
  }

  // Each such header is named at the first operation that declares it: the fix goes into its declarations.
  void optional_list_headers() const {
    for (const ir::ClientHeader& header : api.client_headers) {
      // Both conditions are needed: a required list header and an optional scalar header each
      // pass.
      if (!is_optional(header.presence) || !is_list(header.scalar)) continue;
      // A lambda, so that one return leaves all three loops at the first match. The header name is
      // compared exactly as written, and the place reads like `GET /users header X-Tags`.
      const auto first_place = [&]() -> std::optional<std::string> {
        for (const auto& [path, item] : document.paths) {
          for (const auto& [method, operation] : openapi::path_item_operations(item)) {
            for (const openapi::Parameter& parameter : operation->parameters) {
              if (parameter.location == openapi::ParameterLocation::Header && parameter.name == header.header) {
                return std::string(method) + " " + path + " header " + header.header;
              }
            }
          }
        }
        return std::nullopt;
      };
      // A header that no operation lists under this exact name has no place to point at, and adds
      // no finding.
      if (std::optional<std::string> place = first_place()) {
        found.add(RefusalFinding(DocumentRefusal::kExampleTypeMismatch, std::move(*place),
                                 "declare the header required: true, or give it a schema that is no array"));
      }
    }
  }

  void global_headers() const {
    const auto& headers = document.global_headers.pick();
    if (!headers) return;
    for (const openapi::GlobalHeaderExtension& entry : *headers) {
      // The test is on the identifier made from the name, not on the name itself: a name that is
      // not empty is still refused when nothing of it is left for a constructor argument.
      if (!naming::snake_identifier(entry.name).empty()) continue;
      const std::string_view key =
          document.global_headers.tolvane ? "x-tolvane-global-headers" : "x-vorn-global-headers";
      lint("global header " + base::quoted_form(entry.header) + " constructor name " + base::quoted_form(entry.name),
           "give the header's entry in " + std::string(key) + " a name with a letter");
    }
  }

  void fields(const std::string& type, const std::vector<ir::ModelField>& list) const {
    for (const ir::ModelField& field : list) {
      // An empty Python name is refused in either mode. A name made by spelling out marks is there
      // and usable, so it is refused only while the Vorn-only refusals are not lifted.
      if (field.python_name.empty() || (!departs(departures, base::Departure::kVornOnlyRefusalsLifted) && field.named_from_marks)) {
        lint("type " + type + " property " + base::quoted_form(field.wire_name),
             "name it with x-tolvane-property-name on its schema (an inline enum or object there needs an "
             "x-tolvane-type-name too)");
      }
    }
  }

  void definition(const ir::TypeDefinition& definition) const {
    // A model has nothing but its fields to check. Definitions that are neither a model nor a
    // discriminated union fall through to the return below.
    if (const auto* model = std::get_if<ir::Model>(&definition)) return fields(model->type_name, model->fields);
    const auto* unions = std::get_if<ir::DiscriminatedUnion>(&definition);
    if (unions == nullptr) return;
    const std::vector<ir::DiscriminatedVariant>& variants = unions->variants;
    // Compares each variant with those before it, looking for one class that stands for two
    // discriminant values. The break leaves at most one finding for each later variant: if
    // variants 0, 1 and 2 share a class and differ in value, the pairs 0 and 1, then 0 and 2 are
    // reported, but not 1 and 2.
    for (std::size_t later = 1; later < variants.size(); ++later) {
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        // Two variants with the same value and the same class are no clash, so equal values are
        // passed over.
        if (variants[earlier].class_name != variants[later].class_name ||
            variants[earlier].value == variants[later].value) {
          continue;
        }
        lint("type " + unions->type_name + " variants " + base::quoted_form(variants[earlier].value) + " and " +
                 base::quoted_form(variants[later].value) + " are both " + variants[later].class_name,
             "make the union undiscriminated with x-tolvane-discriminated: false on its schema");
        break;
      }
    }
    if (ir::discriminant_python_name(*unions).empty()) {
      lint("type " + unions->type_name + " discriminant " + base::quoted_form(unions->discriminant),
           "name it with x-tolvane-property-name on the union's discriminator");
    }
    // The base fields are checked once, apart from the variants' own. Findings on either carry the
    // union's type name, not the variant's class.
    fields(unions->type_name, unions->base_fields);
    for (const ir::DiscriminatedVariant& variant : variants) fields(unions->type_name, variant.fields);
  }

  void type_definitions() const {
    for (const ir::TypeDefinition& item : api.type_definitions) definition(item);
    for (const ir::NamespacedType& item : api.namespaced_types) definition(item.definition);
  }

  // The operation of the document that the endpoint comes from, found through the place the endpoint records
  // ("paths/{path key}/{method}"): its path may differ from the key, led by a base path.
  const openapi::Operation* operation_of(const ir::Endpoint& endpoint) const {
    constexpr std::string_view kPrefix = "paths/";
    // The last slash is the one before the method, since the path key holds slashes itself. In
    // `paths//users/{id}/get` it is at 17, so the key is the 11 characters from 6 on,
    // `/users/{id}`.
    const std::size_t method_at = endpoint.place.rfind('/');
    // The last test keeps the length below from wrapping round: in `paths/get` the last slash is
    // at 5, less than the prefix's 6.
    if (!endpoint.place.starts_with(kPrefix) || method_at == std::string::npos || method_at < kPrefix.size()) {
      return nullptr;
    }
    const std::string_view key = std::string_view(endpoint.place).substr(kPrefix.size(), method_at - kPrefix.size());
    for (const auto& [path, item] : document.paths) {
      if (path != key) continue;
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        if (method == endpoint.request_method) return operation;
      }
    }
    return nullptr;
  }

  // The member that names the endpoint's method as Vorn names it: x-vorn-sdk-method-name before operationId.
  bool named_by_vorn_extension(const ir::Endpoint& endpoint) const {
    const openapi::Operation* operation = operation_of(endpoint);
    if (operation == nullptr) return false;
    const std::optional<std::string>& name = operation->sdk_method_name.vorn;
    // A blank extension value counts as no name, so the message then points to operationId
    // instead.
    return name && !openapi::is_blank(*name);
  }

  // A child client of the endpoint's group named like the method replaces the method on the client object,
  // whichever group the two share, so every group is checked, not only the root client.
  void method_and_subclient(const ir::Endpoint& endpoint, const std::string& prefix) const {
    // The trailing slash keeps the match to whole segments: group `user` gives `user/`, which
    // `users/admin` does not start with. At the root the prefix is empty and every path matches.
    const std::string parent = endpoint.group_path.empty() ? "" : endpoint.group_path + "/";
    for (const std::string& path : api.subclient_paths) {
      if (!path.starts_with(parent)) continue;
      const std::string_view rest = std::string_view(path).substr(parent.size());
      // Only the segment right below the group matters. For group `a` the path `a/b/c` leaves
      // `b/c`, so a method `b` clashes even if `a/b` is not listed itself.
      if (rest.substr(0, rest.find('/')) != endpoint.method_name) continue;
      const openapi::Operation* operation = operation_of(endpoint);
      std::string fix = "name the method apart from the sub-client with an operationId";
      // The fix names the member that gave the method its name, as changing another one would
      // leave the clash; the extension is asked first because it goes before operationId.
      if (named_by_vorn_extension(endpoint)) {
        fix = "name the method apart from the sub-client with another x-vorn-sdk-method-name on the operation";
      } else if (operation != nullptr && operation->operation_id) {
        fix = "name the method apart from the sub-client with another operationId";
      }
      // Returning at the first clash gives one finding per endpoint, though `a/b` and `a/b/c`
      // would both match.
      if (endpoint.group_path.empty()) return lint(prefix + " root method and sub-client " + endpoint.method_name, fix);
      return lint(prefix + " method " + endpoint.method_name + " and sub-client " + parent + endpoint.method_name, fix);
    }
  }

  void empty_method_name(const ir::Endpoint& endpoint, const std::string& prefix) const {
    // In this mode a name taken from the path is reported as empty, even when `method_name` holds
    // text.
    if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted) && endpoint.named_from_path) {
      return lint(prefix + " method name is empty", "give the operation an operationId with a letter");
    }
    if (!endpoint.method_name.empty()) return;
    // An empty name alone is not refused here. It takes either another endpoint in the same group,
    // or an operation without an operationId whose declared method name is absent or blank.
    bool refused = false;
    for (const ir::Endpoint& other : api.endpoints) {
      // Endpoints are told apart by address, so `endpoint` must be an element of `api.endpoints`
      // and not a copy; a copy would count itself as the other one. Unsupported endpoints count
      // here too.
      refused = refused || (&other != &endpoint && other.group_path == endpoint.group_path);
    }
    if (!refused) {
      for (const auto& [path, item] : document.paths) {
        // The endpoint's path may be led by a base path, so the document's key is matched as its
        // ending: `/v1/users` ends with `/users`.
        if (!endpoint.path.ends_with(path)) continue;
        for (const auto& [method, operation] : openapi::path_item_operations(item)) {
          if (method != endpoint.request_method || operation->operation_id) continue;
          const std::optional<std::string>& declared = openapi::read_sdk_method_name(*operation, own);
          refused = refused || !declared || openapi::is_blank(*declared);
        }
      }
    }
    if (!refused) return;
    return lint(prefix + " method name is empty", named_by_vorn_extension(endpoint)
                                                      ? "give the operation an x-vorn-sdk-method-name with a letter"
                                                      : "give the operation an operationId with a letter");
  }

  void idempotency_arguments(const ir::Endpoint& endpoint, const std::string& prefix) const {
    // Gathers the argument names the method already takes, so that each idempotency header can be
    // held against them.
    std::vector<std::string> names;
    for (const ir::PathParameter& parameter : endpoint.path_parameters) names.push_back(parameter.python_name);
    for (const ir::QueryParameter& parameter : endpoint.query_parameters) names.push_back(parameter.python_name);
    for (const ir::HeaderParameter& parameter : endpoint.header_parameters) names.push_back(parameter.python_name);
    if (endpoint.body) {
      if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) {
        for (const ir::BodyProperty& property : inline_body->properties) names.push_back(property.python_name);
      } else if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) {
        for (const ir::BodyProperty& property : form->properties) names.push_back(property.python_name);
      } else {
        // Any other kind of body is taken as one argument with this fixed name.
        names.emplace_back("request");
      }
    }
    names.emplace_back("request_options");
    for (const ir::HeaderParameter& header : endpoint.idempotency_headers) {
      // A header whose name gives no argument at all is reported the same way as one whose
      // argument is taken.
      bool taken = header.python_name.empty();
      for (const std::string& name : names) taken = taken || name == header.python_name;
      if (taken) {
        const std::string_view key =
            document.idempotency_headers.tolvane ? "x-tolvane-idempotency-headers" : "x-vorn-idempotency-headers";
        lint(prefix + " idempotency header " + base::quoted_form(header.name) + " argument " +
                        base::quoted_form(header.python_name),
                    "the argument is named after the header: list in " + std::string(key) +
                        " a header whose name gives another argument");
      }
      // Added after its own check, so that a header does not clash with itself but a later one
      // with the same argument does.
      names.push_back(header.python_name);
    }
  }

  void endpoints() const {
    for (const ir::Endpoint& endpoint : api.endpoints) {
      if (!endpoint.supported) continue;
      const std::string prefix = std::string(endpoint.request_method) + " " + endpoint.path;
      method_and_subclient(endpoint, prefix);
      empty_method_name(endpoint, prefix);
      idempotency_arguments(endpoint, prefix);
    }
  }

  void environments() const {
    if (!api.environments) return;
    const ir::Environments& environments = *api.environments;
    const std::string& url = environments.url_template;
    for (const ir::UrlVariable& variable : environments.url_variables) {
      // A name like `ip-address` makes the parameter `ip_address` and fills its placeholder through a keyword of
      // its own; only Vorn, which takes the name as it is, cannot write it.
      if (!is_python_identifier(variable.name) &&
          (!departs(departures, base::Departure::kVornOnlyRefusalsLifted) || !is_python_identifier(variable.parameter))) {
        lint("server " + url + " variable " + base::quoted_form(variable.name),
                    "rename the variable, in the URL and under the server's variables, to a name of letters, digits "
                    "and underscores that starts with a letter and is no Python keyword");
      }
    }
    // Takes the placeholders one by one. In `{region}/{v}` the braces at 0 and 7 give the 6
    // characters `region`, and the search goes on from 8 to the next brace at 9.
    std::size_t at = url.find('{');
    while (at != std::string::npos) {
      const std::size_t close = url.find('}', at + 1);
      // A brace that is not closed makes no placeholder and ends the scan.
      if (close == std::string::npos) break;
      const std::string placeholder = url.substr(at + 1, close - at - 1);
      bool declared = false;
      for (const ir::UrlVariable& variable : environments.url_variables) {
        // Compared with the variable's name as written in the document, not with its Python
        // parameter, because the URL holds the former.
        declared = declared || variable.name == placeholder;
      }
      if (!declared) {
        lint("server " + url + " placeholder " + base::quoted_form(placeholder),
                    "declare the variable under the server's variables, with a default");
      }
      at = url.find('{', close + 1);
    }
  }

  void run() const {
    optional_list_headers();
    // List headers carry another refusal id than the rest, so their findings are not mixed with
    // later ones. The test relies on `found` being empty when run starts.
    if (!found.empty()) return;
    global_headers();
    type_definitions();
    endpoints();
    environments();
  }
};

}  // namespace

Refused check_lowered_api_refusals(const openapi::OpenApi& document, const ir::LoweredApi& api,
                                   const ir::LoweredApi* without_naming_extensions,
                                   const base::DepartureOptions& departures) {
  EveryPlace found;
  // When the second lowering is given, it alone is checked, and `api` supplies just the option on
  // how naming extensions are read.
  if (without_naming_extensions != nullptr) {
    Checks{document, *without_naming_extensions, departures, found, api.options.own_naming_extensions}.run();
    return std::move(found).finding();
  }
  // A null pointer is accepted only for a document without such extensions. Otherwise the checks
  // would judge names that the extensions gave, and miss the clashes that appear once they are
  // left out.
  TOLVANE_INVARIANT(!ir::has_own_naming_extensions(document, api.options.own_naming_extensions),
                    "the lowering without the naming extensions is given for a document that has them");
  Checks{document, api, departures, found, api.options.own_naming_extensions}.run();
  return std::move(found).finding();
}

}  // namespace tolvane::document_refusals
