// Test-support program:
//   dump-lowered [--operations | --client | --types | --endpoints | --api] [--after PASS] SPEC [OPTIONS]
// loads SPEC as generate does (normalisation, ignored items, audiences) and prints what lowering makes of it
// as pretty JSON whose member names are the records' field names:
//   --operations  one object per operation: its path, method, group path, method name and name stem;
//   --client      the client's authentication, headers, variables and environments;
//   --types       the component types in creation order, as endpoint lowering sees them;
//   --endpoints   the endpoints as endpoint lowering makes them, before the later passes of lowering (operations
//                 split by a stream condition give both halves);
//   --api         the whole lowered API (the default).
// --after PASS stops lowering after the pass of that name (`ir::lowering_passes`, whose names an unknown one lists)
// for --api and --client: the API as that pass left it.
// OPTIONS are generate's per-generation options (--package-name, --project-name, --client-class-name,
// --audience, --audience-strict, --vorn-strict, --extra-fields, --enum-type, --default-max-retries, --layout,
// --output).
// An error prints its text and exits with status 1; a usage error exits with status 2.
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "ir/api/component_types.h"
#include "ir/api/endpoint_lowering.h"
#include "ir/api/endpoint_variants.h"
#include "ir/api/lowered_dump.h"
#include "ir/api/method_names.h"
#include "ir/api/lowering.h"
#include "ir/api/lowering_passes.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "json/json_writer.h"
#include "ir/types/example_literal.h"
#include "openapi/load/ignored_items.h"
#include "openapi/load/load_document.h"
#include "settings/resolution.h"

namespace {

namespace ir = tolvane::ir;
namespace json = tolvane::json;
namespace openapi = tolvane::openapi;
namespace settings = tolvane::settings;

void write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int usage() {
  write(stderr,
        "usage: dump-lowered [--operations | --client | --types | --endpoints | --api] [--after PASS] SPEC "
        "[--package-name NAME] "
        "[--project-name NAME] [--client-class-name NAME] [--audience NAME]... [--audience-strict] [--vorn-strict] "
        "[--extra-fields allow|ignore|forbid] [--enum-type python-enums|literals] [--default-max-retries N] "
        "[--layout packaged|flat] [--output DIR]\n");
  return 2;
}

enum class View { Operations, Client, Types, Endpoints, Api };

struct Arguments {
  View view = View::Api;
  bool view_given = false;
  bool spec_given = false;
  std::optional<std::string> after;  // the last lowering pass to run
  settings::ResolvedSettings settings;
};

template <class Enum, std::size_t N>
bool read_word(std::string_view text, const std::array<std::string_view, N>& words, Enum& out) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == text) {
      out = static_cast<Enum>(i);
      return true;
    }
  }
  return false;
}

// False on a usage error.
bool parse_arguments(int argc, char** argv, Arguments& arguments) {
  const std::vector<std::pair<std::string_view, View>> views = {{"--operations", View::Operations},
                                                                {"--client", View::Client},
                                                                {"--types", View::Types},
                                                                {"--endpoints", View::Endpoints},
                                                                {"--api", View::Api}};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    bool is_view = false;
    for (const auto& [flag, view] : views) {
      if (arg != flag) continue;
      if (arguments.view_given) return false;
      arguments.view = view;
      arguments.view_given = true;
      is_view = true;
    }
    if (is_view) continue;
    if (arg == "--audience-strict") {
      arguments.settings.audience_strict = true;
      continue;
    }
    if (arg == "--vorn-strict") continue;  // only refusals read it, and they are not part of this view
    if (!arg.starts_with("--")) {
      if (arguments.spec_given) return false;
      arguments.settings.spec = arg;
      arguments.spec_given = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    if (arg == "--after") {
      if (arguments.after) return false;
      arguments.after = std::string(value);
    } else if (arg == "--package-name") {
      arguments.settings.package_name = std::string(value);
    } else if (arg == "--project-name") {
      arguments.settings.project_name = std::string(value);
    } else if (arg == "--client-class-name") {
      arguments.settings.client_class_name = std::string(value);
    } else if (arg == "--output") {
      arguments.settings.output = std::string(value);
    } else if (arg == "--audience") {
      arguments.settings.audiences.emplace_back(value);
    } else if (arg == "--extra-fields") {
      if (!read_word(value, settings::kExtraFieldsWords, arguments.settings.extra_fields)) return false;
    } else if (arg == "--enum-type") {
      if (!read_word(value, settings::kEnumTypeWords, arguments.settings.enum_type)) return false;
    } else if (arg == "--layout") {
      if (!read_word(value, settings::kLayoutWords, arguments.settings.layout)) return false;
    } else if (arg == "--default-max-retries") {
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), arguments.settings.default_max_retries);
      if (error != std::errc() || end != value.data() + value.size()) return false;
    } else {
      return false;
    }
  }
  const bool lowers_document = arguments.view == View::Api || arguments.view == View::Client;
  return arguments.spec_given && (!arguments.after || lowers_document);
}

// Whether `name` names a lowering pass; when not, says so on standard error with every name there is.
bool known_pass(std::string_view name) {
  std::string names;
  for (const ir::LoweringPass& pass : ir::lowering_passes()) {
    if (pass.name == name) return true;
    names += std::string(names.empty() ? "" : ", ") + std::string(pass.name);
  }
  write(stderr, "dump-lowered: no lowering pass is named \"" + std::string(name) + "\"; the passes, in order: " +
                    names + "\n");
  return false;
}

// Every operation of `paths` in document order, with its path and method.
template <class Visit>
void for_each_operation(const openapi::OpenApi& document, Visit visit) {
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) visit(path, method, *operation);
  }
}

json::Value operations_view(const openapi::OpenApi& document) {
  json::Array operations;
  for_each_operation(document, [&](const std::string& path, std::string_view method, const openapi::Operation& op) {
    json::Object object;
    object.insert_or_assign("path", json::Value::text(path));
    object.insert_or_assign("request_method", json::Value::text(std::string(method)));
    const openapi::OwnNamingExtensions own = openapi::OwnNamingExtensions::Read;
    object.insert_or_assign("group_path", json::Value::text(openapi::operation_group_path(op, path, own)));
    object.insert_or_assign("method_name", json::Value::text(ir::operation_method_name(op, method, path, own)));
    object.insert_or_assign("name_stem", json::Value::text(ir::operation_name_stem(op, method, path, own)));
    operations.push_back(json::Value::object(std::move(object)));
  });
  return json::Value::array(std::move(operations));
}

// Every operation of `paths` lowered to its endpoints over the lowered component types, as the endpoint
// step of lowering makes them.
json::Value endpoints_view(const openapi::OpenApi& document) {
  const std::vector<ir::TypeDefinition> finished =
      ir::lower_component_types(document, {}, ir::LoweringSpread{}.least_components).definitions;
  const ir::EndpointLoweringInputs inputs =
      ir::endpoint_lowering_inputs(document, finished, {}, [](const json::Value& value, bool int64) {
        return tolvane::ir::ExampleLiteral::of_python(value, int64);
      });
  std::vector<ir::NamespacedType> namespaced;
  json::Array dumped;
  for (const ir::Endpoint& endpoint : ir::lower_endpoints(inputs, namespaced).endpoints) {
    dumped.push_back(ir::dump_endpoint(endpoint));
  }
  return json::Value::array(std::move(dumped));
}

json::Value client_view(const ir::LoweredApi& api) {
  json::Object object;
  object.insert_or_assign("auth", ir::dump_client_auth(api.auth));
  json::Array headers;
  for (const ir::ClientHeader& header : api.client_headers) headers.push_back(ir::dump_client_header(header));
  object.insert_or_assign("client_headers", json::Value::array(std::move(headers)));
  json::Array variables;
  for (const ir::ClientVariable& variable : api.client_variables) {
    variables.push_back(ir::dump_client_variable(variable));
  }
  object.insert_or_assign("client_variables", json::Value::array(std::move(variables)));
  object.insert_or_assign("environments", ir::dump_environments(api.environments));
  return json::Value::object(std::move(object));
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse_arguments(argc, argv, arguments)) return usage();
  if (arguments.after && !known_pass(*arguments.after)) return 2;
  const settings::ResolvedSettings& resolved = arguments.settings;
  const std::string_view last_pass = arguments.after ? std::string_view(*arguments.after) : std::string_view();

  tolvane::base::Result<openapi::OpenApi> loaded = openapi::load_document(resolved.spec);
  if (!loaded) {
    write(stderr, tolvane::base::error_message(loaded.error()) + "\n");
    return 1;
  }
  openapi::OpenApi document = std::move(loaded).value();
  openapi::prune_ignored(document);
  openapi::filter_by_audience(document, resolved.audiences, resolved.audience_strict);

  tolvane::base::Result<ir::LoweringOptions> built = ir::build_lowering_options(resolved, document.info.title);
  if (!built) {
    write(stderr, tolvane::base::error_message(built.error()) + "\n");
    return 1;
  }
  const ir::LoweringOptions options = std::move(built).value();

  json::Value view;
  switch (arguments.view) {
    case View::Operations: view = operations_view(document); break;
    case View::Client: view = client_view(ir::lower_document(document, options, last_pass)); break;
    case View::Types: {
      json::Array definitions;
      const ir::LoweringState state = ir::lower_component_types(document, {}, ir::LoweringSpread{}.least_components);
      for (const ir::TypeDefinition& definition : state.definitions) {
        definitions.push_back(ir::dump_type_definition(definition));
      }
      view = json::Value::array(std::move(definitions));
      break;
    }
    case View::Endpoints:
      view = endpoints_view(document);
      break;
    case View::Api:
      view = ir::dump_lowered_api(ir::lower_document(document, options, last_pass));
      break;
  }
  write(stdout, json::write_pretty(view) + "\n");
  return 0;
}
