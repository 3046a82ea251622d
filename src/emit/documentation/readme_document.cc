// README.md, rendered from the "sdk_readme.md" template: the values are the example endpoint's calls and snippets
// and the API's names; the environment, streaming and pagination sections are shown when the API has them.
#include "emit/documentation/readme_document.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "base/text_pieces.h"
#include "emit/clients/client_tree.h"
#include "emit/documentation/call_path.h"
#include "emit/documentation/usage_examples.h"
#include "emit/examples/client_example_args.h"
#include "emit/python/code_printer.h"
#include "emit/templating/template_environment.h"
#include "ir/api/call_path.h"
#include "ir/api/client_auth.h"
#include "ir/api/endpoint.h"
#include "markdown/controls_escaped.h"
#include "naming/words.h"

namespace tolvane::emit::documentation {
namespace {

// The base URL that examples pass to a client whose API names no servers.
constexpr std::string_view kPlaceholderBaseUrl = "https://api.example.com/path/to/api";

// The endpoints in the order the README looks at them: the sub-clients depth first from the root, each before its
// children, then the root client's own.
std::vector<const ir::Endpoint*> candidate_endpoints(const ir::LoweredApi& api) {
  const clients::ClientTree tree = clients::build_client_tree(api.subclient_paths);
  const std::set<std::string, std::less<>> subclients(api.subclient_paths.begin(), api.subclient_paths.end());
  std::vector<std::string> groups;
  // Children are pushed in reverse so that the first is popped first: with top-level a and b, and
  // a/x under a, the visits run a, a/x, b. The two iterators come from separate calls, so
  // `children_of` has to return a reference to one stored list.
  std::vector<std::string> stack(clients::children_of(tree, "").rbegin(), clients::children_of(tree, "").rend());
  while (!stack.empty()) {
    // The path is moved out before the pop, which destroys the element that `back()` refers to.
    std::string path = std::move(stack.back());
    stack.pop_back();
    const std::vector<std::string>& children = clients::children_of(tree, path);
    stack.insert(stack.end(), children.rbegin(), children.rend());
    // A path that is in the tree but not among the API's sub-clients is still walked through to
    // reach its children, but adds no group of its own. The move comes last because `path` is
    // needed for the lookups above.
    if (subclients.contains(path)) groups.push_back(std::move(path));
  }
  // The empty path is the root client's group; appended after the walk, it puts the root's
  // endpoints behind those of every sub-client.
  groups.emplace_back();
  std::map<std::string_view, std::vector<const ir::Endpoint*>> by_group;
  // Endpoints keep their API order within a group. The lists hold pointers into `api.endpoints`,
  // so the returned candidates are valid only as long as `api` is alive and that vector unchanged.
  for (const ir::Endpoint& endpoint : api.endpoints) by_group[endpoint.group_path].push_back(&endpoint);
  std::vector<const ir::Endpoint*> candidates;
  for (const std::string& group : groups) {
    // A group without endpoints is skipped, and an endpoint whose group is neither the root nor a
    // listed sub-client never becomes a candidate.
    if (const auto found = by_group.find(group); found != by_group.end()) {
      candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    }
  }
  return candidates;
}

bool body_can_be_shown(const ir::Endpoint& endpoint) {
  // An endpoint without a body has nothing to hold it back; raw bytes are refused outright, and
  // any other body that is not a form passes.
  if (!endpoint.body) return true;
  if (std::holds_alternative<ir::RawBytesBody>(*endpoint.body)) return false;
  const auto* form = std::get_if<ir::FormBody>(&*endpoint.body);
  if (form == nullptr) return true;
  const auto& properties = form->properties;
  // A form passes when it has form examples, when no property is a file, or when at least one
  // property names a content type. So a form of one file and one text field, with neither examples
  // nor content types, is refused.
  return endpoint.example_facts.form_examples ||
         std::none_of(properties.begin(), properties.end(), [](const ir::BodyProperty& p) { return p.is_file; }) ||
         std::any_of(properties.begin(), properties.end(),
                     [](const ir::BodyProperty& p) { return p.content_type.has_value(); });
}

bool can_be_example(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  // The file-response exclusion needs all four conditions at once: the same binary download under
  // a sub-client, or in a document marked `openapi_31`, can still be the example.
  return endpoint.supported && snippet_allowed(endpoint) &&
         !(endpoint.response_kind.file && endpoint.group_path.empty() && endpoint.response_kind.binary_success &&
           !endpoint.openapi_31) &&
         path_models_exemplifiable(api, endpoint) && body_can_be_shown(endpoint);
}

// The first candidate that passes, looking at the root and top-level sub-clients before the nested ones.
const ir::Endpoint* first_passing(const std::vector<const ir::Endpoint*>& candidates, const auto& passes) {
  // A path without a slash is the root ("") or a top-level sub-client ("users"); "users/keys" has
  // to wait for the second loop.
  for (const ir::Endpoint* endpoint : candidates) {
    if (endpoint->group_path.find('/') == std::string::npos && passes(*endpoint)) return endpoint;
  }
  // This loop goes over all candidates again, so `passes` runs a second time on the ones already
  // turned down and should have no side effects.
  for (const ir::Endpoint* endpoint : candidates) {
    if (passes(*endpoint)) return endpoint;
  }
  return nullptr;
}

const ir::Endpoint* example_endpoint(const ir::LoweredApi& api, const std::vector<const ir::Endpoint*>& candidates) {
  // Both loops of `first_passing` run for POST before any other method is considered, so a POST in
  // a nested sub-client wins over a GET at the top level.
  const ir::Endpoint* post = first_passing(candidates, [&](const ir::Endpoint& endpoint) {
    return endpoint.request_method == "POST" && can_be_example(api, endpoint);
  });
  if (post != nullptr) return post;
  return first_passing(candidates, [&](const ir::Endpoint& endpoint) { return can_be_example(api, endpoint); });
}

bool has_arguments(const ir::Endpoint& endpoint) {
  // Only path parameters, query parameters and a body count as arguments here. A method named "_"
  // is shown with empty parentheses whatever it takes.
  return (!endpoint.path_parameters.empty() || !endpoint.query_parameters.empty() || endpoint.body.has_value()) &&
         endpoint.method_name != "_";
}

// The root client's construction with placeholder arguments, one per line.
std::string client_construction(const ir::LoweredApi& api) {
  std::vector<std::string> arguments = client_placeholder_args(api);
  // Without environments the client has no server to default to, so the base URL is always among
  // the arguments; the bare "()" form below is therefore reached only by an API with environments
  // and no other placeholder arguments.
  if (!api.environments) arguments.push_back("base_url=\"" + std::string(kPlaceholderBaseUrl) + "\"");
  if (arguments.empty()) return api.options.client_class_name + "()";
  python::CodePrinter printer;
  printer.line(api.options.client_class_name + "(");
  {
    // The indentation lasts as long as this object, and the enclosing braces end it before the
    // closing parenthesis is printed.
    const auto inside = printer.indent();
    for (const std::string& argument : arguments) printer.line(argument + ",");
  }
  printer.line(")");
  return std::move(printer).block();
}

// The imports and the call of the streaming section: those of the endpoint's snippet, or the bare import and call
// when it has none.
struct StreamingExample {
  std::string imports;
  std::string call;
};

StreamingExample streaming_example(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  if (std::optional<examples::SnippetParts> parts = readme_snippet_parts(api, endpoint)) {
    return {std::move(parts->imports), std::move(parts->call)};
  }
  // For package "acme" and client "Acme" the import reads `from acme import Acme`; the call is
  // written without arguments and followed by a loop that prints each chunk.
  return {"from " + api.options.package_name + " import " + api.options.client_class_name,
          "response = " + example_call_path(api, endpoint) + "()\nfor chunk in response:\n    print(chunk)"};
}

std::string default_environment(const ir::LoweredApi& api) {
  // An API without environments still yields a name, built from the client class: "Acme" gives
  // "AcmeEnvironment.DEFAULT".
  return api.environments ? api.environments->class_name + "." + api.environments->default_environment.name
                          : api.options.client_class_name + "Environment.DEFAULT";
}

// The arguments the environments snippet passes besides the environment: the variables, and whatever the client
// cannot be made without (required credentials and headers), as the usage snippet passes them.
templating::Value environment_arguments(const ir::LoweredApi& api) {
  // This departure governs credentials and headers together; the client variables are passed
  // whether it is on or off.
  const bool required_too = departs(api.options.departures, base::Departure::kEnvironmentsSnippetCredentials);
  // Optional credentials are replaced by `NoAuth` even with the departure on, so the snippet shows
  // only those the client requires.
  const ir::ClientAuth auth =
      required_too && ir::credentials_required(api.auth) ? api.auth : ir::ClientAuth(ir::NoAuth{});
  const std::vector<ir::ClientHeader> no_headers;
  templating::ValueList arguments;
  for (std::string& argument :
       examples::client_placeholder_args(auth, required_too ? api.client_headers : no_headers, api.client_variables)) {
    arguments.emplace_back(std::move(argument));
  }
  return templating::Value::list(std::move(arguments));
}

std::string raw_response_call(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  // `with_raw_response` goes between the group and the method: group "users" and method "create"
  // give `client.users.with_raw_response.create(...)`.
  return "client." + ir::method_call_path(endpoint.group_path, "with_raw_response." +
                                                                   example_method_name(api, endpoint)) +
         (has_arguments(endpoint) ? "(...)" : "()");
}

}  // namespace

base::Result<std::optional<base::GeneratedFile>> write_readme(const templating::Environment& environment,
                                                             const ir::LoweredApi& api) {
  using Written = std::optional<base::GeneratedFile>;
  const std::vector<const ir::Endpoint*> candidates = candidate_endpoints(api);
  const ir::Endpoint* example = example_endpoint(api, candidates);
  // Having no example is a success with an empty value, not an error, so callers must check the
  // optional as well as the result.
  if (example == nullptr) return Written();
  const std::optional<std::string> usage = readme_snippet(api, *example, false);
  if (!usage) return Written();
  const std::optional<std::string> async_usage = readme_snippet(api, *example, true);
  // Both snippets must exist before the context below dereferences them; a missing async snippet
  // drops the whole README even when the sync one was written.
  if (!async_usage) return Written();

  const std::string org = naming::pascal_words(api.options.package_name);
  const bool arguments = has_arguments(*example);
  const std::string call_path = example_call_path(api, *example);
  // Unlike `first_passing`, this takes candidates strictly in order, with no preference for
  // top-level groups and no `can_be_example` check. The streaming and pagination sections may
  // therefore show other endpoints than the main example.
  const auto first_candidate = [&](const auto& passes) -> const ir::Endpoint* {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const ir::Endpoint* endpoint) { return passes(*endpoint); });
    return found == candidates.end() ? nullptr : *found;
  };
  const ir::Endpoint* streaming = first_candidate(
      [](const ir::Endpoint& endpoint) { return endpoint.response_kind.streaming && endpoint.supported; });
  const ir::Endpoint* paginated = first_candidate(
      [](const ir::Endpoint& endpoint) { return endpoint.supported && endpoint.pagination.has_value(); });
  const StreamingExample streaming_shown = streaming != nullptr ? streaming_example(api, *streaming) : StreamingExample{};

  // Every key is filled even when its section is not shown: the streaming and pagination texts are
  // then empty, and the boolean beside them tells the template whether the section applies.
  const templating::TemplateContext values{
      {"org", org},
      {"shield_org", api.options.layout == settings::Layout::Packaged ? "Vorn" : org},
      {"package", api.options.package_name},
      {"client", api.options.client_class_name},
      {"usage", *usage},
      {"async_usage", *async_usage},
      {"environments", templating::Value::boolean(api.environments.has_value())},
      {"environment_arguments", environment_arguments(api)},
      {"default_environment", default_environment(api)},
      {"call_path", call_path},
      {"arguments", templating::Value::boolean(arguments)},
      {"call", call_path + (arguments ? "(...)" : "()")},
      {"example_paginates", templating::Value::boolean(example->pagination.has_value())},
      {"raw_response_call", raw_response_call(api, *example)},
      {"construction", client_construction(api)},
      {"streaming", templating::Value::boolean(streaming != nullptr)},
      {"streaming_imports", streaming_shown.imports},
      {"streaming_call", streaming_shown.call},
      {"pagination", templating::Value::boolean(paginated != nullptr)},
      {"pagination_call_path", paginated != nullptr ? example_call_path(api, *paginated) : ""},
      // The client's own default, which the configuration may set.
      {"max_retries", std::to_string(api.options.default_max_retries)},
  };
  TOLVANE_ASSIGN_OR_RETURN(std::string text,
                           templating::render_template(environment, "sdk_readme.md", "README.md", values));
  // Escaping runs on the rendered text, so it covers the values filled in as well as the
  // template's own wording.
  if (departs(api.options.departures, base::Departure::kMarkdownControlsEscaped)) {
    text = markdown::with_controls_escaped(std::move(text));
  }
  return Written(base::GeneratedFile{"README.md", std::move(text)});
}

}  // namespace tolvane::emit::documentation
