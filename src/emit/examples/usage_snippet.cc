// The Python example that shows how one endpoint is called.
#include "emit/examples/usage_snippet.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "base/departure.h"
#include "base/join.h"
#include "emit/examples/client_example_args.h"
#include "emit/examples/declared_example.h"
#include "emit/examples/example_eligibility.h"
#include "emit/examples/example_layout.h"
#include "emit/examples/example_type_tests.h"
#include "emit/examples/snippet_body_args.h"
#include "emit/examples/synthetic_example.h"
#include "emit/python/code_printer.h"
#include "emit/python/string_text.h"
#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "naming/ordering.h"
#include "naming/words.h"

namespace tolvane::emit::examples {
namespace {

// Left to us: a host that is plainly a placeholder and never anyone's service.
constexpr std::string_view kBaseUrlArgument = "base_url=\"https://api.example.com/path/to/api\"";
// Length at which an import line that may wrap goes into parentheses: 80 characters still stay on
// one line, 81 do not.
constexpr std::size_t kLongImportLine = 81;

// The facts are kept in a list parallel to the query parameters. An entry counts only if its wire
// name matches the parameter at the same index; otherwise default facts are returned, so the facts
// of one parameter are not applied to another.
ir::QueryParameterExampleFacts query_facts(const ir::Endpoint& endpoint, std::size_t index) {
  const auto& all = endpoint.example_facts.query_parameters;
  if (index < all.size() && all[index].wire_name == endpoint.query_parameters[index].name) return all[index];
  return {};
}

// Shared by the append functions, which add to `args` in the order the call shows them and record
// imports in `ctx`. It holds references, so the endpoint and the context have to outlive it. The
// style is filled in after the arguments are complete.
struct SnippetState {
  const ir::Endpoint& endpoint;
  ExampleContext& ctx;
  SnippetForm form;
  std::vector<ExampleArg> args;
  DocumentStyle style;  // the README and reference.md
};

// What the example functions record, saved to try a value without keeping its imports.
struct SavedContext {
  std::vector<std::string> root_imports;
  std::vector<std::pair<std::string, std::string>> namespaced_imports;
  std::set<std::string> visiting;
  std::set<std::string> any_field_keywords;
  bool needs_datetime_import;
  bool datetime_import_first;
};

// Copies the fields by position, so the order has to match the struct. A new field that the
// example functions write must be added to the struct, here and in restore, or a value that was
// merely tried leaves its traces in the snippet.
SavedContext save(const ExampleContext& ctx) {
  return {ctx.root_imports,       ctx.namespaced_imports,    ctx.visiting,
          ctx.any_field_keywords, ctx.needs_datetime_import, ctx.datetime_import_first};
}

void restore(ExampleContext& ctx, SavedContext saved) {
  ctx.root_imports = std::move(saved.root_imports);
  ctx.namespaced_imports = std::move(saved.namespaced_imports);
  ctx.visiting = std::move(saved.visiting);
  ctx.any_field_keywords = std::move(saved.any_field_keywords);
  ctx.needs_datetime_import = saved.needs_datetime_import;
  ctx.datetime_import_first = saved.datetime_import_first;
}

// False when a model-typed path parameter has no example, which leaves the endpoint without a snippet.
bool append_path_args(SnippetState& state) {
  const ir::Endpoint& endpoint = state.endpoint;
  ExampleContext& ctx = state.ctx;
  // Each parameter ends in one of four ways: left out (lists and sets in the documents), its wire
  // name as a string, a model call, or a scalar-like value, declared or made up.
  for (const ir::PathParameter& parameter : endpoint.path_parameters) {
    const ir::TypeRef& type = parameter.type_ref;
    if (type.is_list_or_set() && state.form != SnippetForm::Docstring) continue;
    std::optional<ExampleValue> value;
    // Lists and sets get this far in docstrings alone; Any does in every form.
    if (type.is_list_or_set() || type.is_primitive(ir::PrimitiveKind::Any)) {
      value = ExampleValue::of_text(python::string_literal(parameter.name));
    } else if (is_model_type(ctx, type)) {
      if (state.form != SnippetForm::Docstring) {
        value = model_call_example(ctx, type);
        if (!value) return false;
      } else {
        // A docstring shows just the parameter's name, yet it still needs the model call to be
        // possible. The call is made as a trial and the context put back, since imports for a
        // value that is not printed would be left unused in the snippet.
        SavedContext saved = save(ctx);
        const bool made = model_call_example(ctx, type).has_value();
        restore(ctx, std::move(saved));
        if (!made) return false;
        value = ExampleValue::of_text(python::string_literal(parameter.name));
      }
    } else {
      // A declared example is used for plain scalars, and not when the endpoint returns a file or
      // text. Everything else, and an example that cannot be read, goes to the made-up value.
      if (parameter.example && !endpoint.response_kind.file && !endpoint.example_facts.text_response &&
          is_plain_scalar_type(ctx, type)) {
        value = example_from_literal(ctx, type, *parameter.example);
      }
      if (!value) value = synthetic_example(ctx, type, ExampleHint::argument(parameter.name));
    }
    // The keyword is the Python name, while the string values above are built from the wire name.
    state.args.push_back({parameter.python_name, std::move(*value)});
  }
  return true;
}

// The rule for form-like endpoints: the usable declared example, else a made-up value. Unlike the
// other rule in append_required_query, it is the same in every snippet form and ignores the
// single-item fact.
ExampleValue query_parameter_example(ExampleContext& ctx, const ir::QueryParameter& parameter,
                                     const ir::QueryParameterExampleFacts& facts) {
  if (parameter.example && facts.example_usable) {
    if (std::optional<ExampleValue> value = example_from_literal(ctx, parameter.type_ref, *parameter.example)) {
      return *value;
    }
  }
  if (const auto* list = parameter.type_ref.get_if<ir::ListType>()) {
    // Built here instead of through the list rule of synthetic_example, which may return an empty,
    // doubled or block list. This one is always a plain list of one item.
    return ExampleValue::list(ExampleKind::PlainList,
                              {synthetic_example(ctx, *list->inner, ExampleHint::field(parameter.name))});
  }
  return synthetic_example(ctx, parameter.type_ref, ExampleHint::field(parameter.name));
}

void append_required_query(SnippetState& state, bool form_like, bool list_guard) {
  ExampleContext& ctx = state.ctx;
  const auto& parameters = state.endpoint.query_parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const ir::QueryParameter& parameter = parameters[i];
    if (!parameter.required) continue;
    const ir::QueryParameterExampleFacts facts = query_facts(state.endpoint, i);
    if (form_like) {
      state.args.push_back({parameter.python_name, query_parameter_example(ctx, parameter, facts)});
      continue;
    }
    const ir::TypeRef& type = parameter.type_ref;
    // The guard drops required lists and sets even if they have an example. It does not affect
    // form-like endpoints, which have been handled above.
    if (list_guard && type.is_list_or_set()) continue;
    const ExampleHint hint = ExampleHint::field(parameter.name);
    std::optional<ExampleValue> value;
    if (parameter.example && facts.example_usable) {
      value = example_from_literal(ctx, type, *parameter.example);
      // A usable example that does not fit the type falls back to the general made-up value, not
      // to the list and dict rules below.
      if (!value) value = synthetic_example(ctx, type, hint);
    } else if (const auto* list = type.get_if<ir::ListType>()) {
      // A parameter that also takes a single item shows just that item, except in the reference
      // document. A list of str with the wire name ids shows "ids" in a docstring and ["ids"] in
      // the reference.
      if (facts.single_item && state.form != SnippetForm::Reference) {
        value = synthetic_example(ctx, *list->inner, hint);
      } else if (list->inner->is<ir::OptionalType>() && state.form == SnippetForm::Docstring) {
        value = ExampleValue::list(ExampleKind::PlainList, {});
      } else {
        value = ExampleValue::list(ExampleKind::PlainList, {synthetic_example(ctx, *list->inner, hint)});
      }
    } else if (const auto* dict = type.get_if<ir::DictType>()) {
      const ExampleKind kind = state.form == SnippetForm::Reference ? ExampleKind::BlockDict : ExampleKind::PlainDict;
      // The dict's one entry is keyed by the parameter's own name, where dict_example would write
      // "key".
      value = ExampleValue::dict(kind, {{python::verbatim_string_text(parameter.name),
                                         synthetic_example(ctx, *dict->value, hint)}});
    } else {
      value = synthetic_example(ctx, type, hint);
    }
    state.args.push_back({parameter.python_name, std::move(*value)});
  }
}

// A plain string example that looks like a date, for a parameter that is no date, is left out: the document's
// writer most likely meant a date the type cannot carry.
bool misleading_date_example(const ExampleContext& ctx, const ir::QueryParameter& parameter) {
  // Reads the example without a check, so the caller has to make sure there is one.
  const std::optional<json::Value> value = DeclaredExample::of_literal(*parameter.example).lenient();
  if (!value || !value->is_text()) return false;
  const std::string& text = value->as_text();
  // Texts listed in date_scalars are exempt: for them the parameter is kept although the example
  // looks like a date.
  const bool scalar_date = ctx.api->date_scalars && ctx.api->date_scalars->contains(text);
  return !scalar_date && !is_date_type(ctx, parameter.type_ref) && looks_like_date(text);
}

// Optional parameters are shown only with a usable declared example; no value is made up for them.
void append_optional_query(SnippetState& state) {
  ExampleContext& ctx = state.ctx;
  const auto& parameters = state.endpoint.query_parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const ir::QueryParameter& parameter = parameters[i];
    // The example test also guards the dereferences below, in misleading_date_example and in the
    // reading of the value, so it has to stay ahead of them.
    if (parameter.required || !parameter.example || !query_facts(state.endpoint, i).example_usable) continue;
    if (misleading_date_example(ctx, parameter)) continue;
    std::optional<ExampleValue> value = example_from_literal(ctx, parameter.type_ref, *parameter.example);
    // An example that cannot be read as the parameter's type is shown the way it was written, not
    // replaced by a made-up value.
    if (!value) value = text_as_written(DeclaredExample::of_literal(*parameter.example));
    state.args.push_back({parameter.python_name, std::move(*value)});
  }
}

// Called once for required and once for optional headers, so that the caller can put other
// arguments between the two groups. An optional header needs an example to be shown, but unless
// its type is a plain scalar the value is still made up.
void append_headers(SnippetState& state, bool required) {
  ExampleContext& ctx = state.ctx;
  const ir::Endpoint& endpoint = state.endpoint;
  for (const ir::HeaderParameter& header : endpoint.header_parameters) {
    if (header.required != required || (!required && !header.example)) continue;
    std::optional<ExampleValue> value;
    if (header.example && is_plain_scalar_type(ctx, header.type_ref)) {
      value = example_from_literal(ctx, header.type_ref, *header.example);
    }
    if (!value) {
      const std::string hint =
          example_name_hint(endpoint.example_facts.text_response, endpoint.response_kind.file, header.name);
      // A made-up list with one item shows that item twice, so ["x"] becomes ["x", "x"]; other
      // values pass through unchanged.
      value = double_single_list(synthetic_example(ctx, header.type_ref, ExampleHint::field(hint)));
    }
    state.args.push_back({header.python_name, std::move(*value)});
  }
}

// Sets the order of the four groups. The reference document starts with the required query
// arguments, other form-like snippets with the headers, and the rest put required query and
// headers before the optional ones. The order of the calls is also the order in which the values
// record their imports.
void append_query_and_header_args(SnippetState& state, bool form_like, bool list_guard) {
  const auto required_query = [&] { append_required_query(state, form_like, list_guard); };
  const auto optional_query = [&] { append_optional_query(state); };
  const auto required_headers = [&] { append_headers(state, true); };
  const auto optional_headers = [&] { append_headers(state, false); };
  if (state.form == SnippetForm::Reference) {
    required_query();
    if (form_like) {
      required_headers();
      optional_headers();
      optional_query();
    } else {
      optional_query();
      required_headers();
      optional_headers();
    }
  } else if (form_like) {
    required_headers();
    optional_headers();
    required_query();
    optional_query();
  } else {
    required_query();
    required_headers();
    optional_query();
    optional_headers();
  }
}

// Docstrings list the header arguments right after the path arguments.
void header_args_first(SnippetState& state, std::size_t path_args) {
  std::set<std::string> header_names;
  for (const ir::HeaderParameter& header : state.endpoint.header_parameters) header_names.insert(header.python_name);
  // The path arguments stay in front because the range starts after them. The stable partition
  // keeps the order within both groups: with one path argument, [p, q1, h1, q2, h2] becomes [p,
  // h1, h2, q1, q2].
  std::stable_partition(state.args.begin() + static_cast<std::ptrdiff_t>(path_args), state.args.end(),
                        [&](const ExampleArg& arg) { return arg.keyword && header_names.contains(*arg.keyword); });
}

// The dicts of arguments typed Any are shown as they are: their entries may be anything.
DocumentStyle document_style(ExampleContext& ctx, const ir::Endpoint& endpoint, const SnippetOptions& options) {
  // Has to run after the arguments are made, since they fill any_field_keywords. The exchange
  // leaves the set empty, so the keywords do not carry over to the next snippet made with this
  // context.
  DocumentStyle style{.spread_dicts = !options.reference, .one_line_dicts = std::exchange(ctx.any_field_keywords, {})};
  const auto* single = endpoint.body ? std::get_if<ir::SingleBody>(&*endpoint.body) : nullptr;
  if (single != nullptr && single->type_ref.is_primitive(ir::PrimitiveKind::Any)) {
    style.one_line_dicts.insert("request");
  }
  return style;
}

// The call of the snippet, at the left margin; in the async forms it lands in the async function, whose indentation
// `width` counts for the layout. A docstring example prints what a stream or a pager yields: a yield would make
// the example a generator (or, at module level, not Python at all) that sends nothing.
std::string call_block(const SnippetState& state, const SnippetOptions& options, const ExampleValue& call) {
  // The text is printed without this indentation; the layout only reserves the four columns that
  // usage_snippet adds when it places the call inside main().
  const std::size_t width = options.is_async ? 4 : 0;
  python::CodePrinter printer;
  const std::string loop = options.is_async ? "async for" : "for";
  const base::DepartureOptions& departures = state.ctx.api->options.departures;
  // The documents are rendered with the collected style, docstrings with the default one. For a
  // document, a paginated endpoint is shown as a bare call; only a stream may get a loop, and only
  // when its departure is on.
  if (state.form != SnippetForm::Docstring) {
    const std::string text = render_example(call, width, width, &state.style);
    if (!state.endpoint.response_kind.streaming || !departs(departures, base::Departure::kStreamDocsIteration)) {
      printer.line(text);
      return std::move(printer).block();
    }
    // A streaming method sends its request only once its result is iterated.
    printer.emit(R"(
        response = $call$
        $loop$ chunk in response:
            print(chunk)
    )", {{"call", text}, {"loop", loop}});
    return std::move(printer).block();
  }
  std::string text = render_example(call, width, width);
  const bool prints_results = departs(departures, base::Departure::kDocstringExampleYield);
  if (state.endpoint.response_kind.streaming && prints_results) {
    // A call that ends just short of the line limit is put in parentheses, as the formatter would. Only a call
    // without arguments can: it stays on one line, where one with arguments ends with a line of its own ")".
    // The layout follows the awaited call that an async stream used to show, so that only the await goes.
    const std::size_t length = width + text.size() + (options.is_async ? 6 : 0);
    // For example, an async call of 62 characters counts as 4 + 62 + 6 = 72, the 6 being the
    // length of "await ", and is wrapped. At 69 or 77 it stays as it is.
    if (call.args.empty() && length >= 70 && length <= 76) {
      python::CodePrinter wrapped;
      wrapped.line("(");
      {
        const auto inside = wrapped.indent();
        // Rendered again instead of reusing `text`, because inside the parentheses the call starts
        // four columns further in.
        wrapped.line(render_example(call, width + 4, width + 4));
      }
      wrapped.line(")");
      text = std::move(wrapped).block();
    }
    printer.emit(R"(
        response = $call$
        $loop$ chunk in response:
            print(chunk)
    )", {{"call", text}, {"loop", loop}});
  } else if (state.endpoint.pagination && prints_results) {
    printer.emit(R"(
        response = $call$
        $loop$ item in response:
            print(item)
    )", {{"call", text}, {"loop", loop}});
    if (options.is_async) printer.blank_line();
    printer.emit(R"(
        # alternatively, you can paginate page-by-page
        $loop$ page in response.iter_pages():
            print(page)
    )", {{"loop", loop}});
  } else {
    printer.line(text);
  }
  return std::move(printer).block();
}

// The client construction: the class and its keyword arguments, each "name=value".
struct ClientConstruction {
  std::string class_name;
  std::vector<std::string> arguments;
};

// Collects the keyword arguments in the order they are printed. Documents use the placeholder
// arguments; docstrings list the client variables, then the headers, then the auth arguments. The
// base URL and the environment follow in both cases.
ClientConstruction client_construction(const ExampleContext& ctx, const SnippetOptions& options,
                                       const std::string& client_class) {
  const ir::LoweredApi& api = *ctx.api;
  ClientConstruction client{client_class, {}};
  std::vector<std::string>& arguments = client.arguments;
  if (options.markdown) {
    arguments = client_placeholder_args(api.auth, api.client_headers, api.client_variables);
  } else {
    for (const ir::ClientVariable& variable : api.client_variables) arguments.push_back(variable_example_arg(variable));
    std::vector<ir::ClientHeader> headers;
    for (const ir::ClientHeader& header : api.client_headers) {
      // A header with a default does not have to be passed, so the docstring leaves it out.
      if (header.presence != ir::HeaderPresence::Defaulted) headers.push_back(clone_client_header(header));
    }
    std::set<std::string> shown_headers;
    for (const ir::ClientHeader& header : distinct_client_headers(headers)) {
      arguments.push_back(header_example_arg(header));
      shown_headers.insert(header.parameter);
    }
    for (const KeywordArg& arg : auth_example_args(api.auth)) {
      // A header and an auth scheme can use the same keyword. The header wins, because Python
      // rejects a call that repeats a keyword argument.
      if (!shown_headers.contains(arg.keyword)) arguments.push_back(arg.text());
    }
  }
  // Without environments the client has no default address to call, so the example passes one
  // itself.
  if (!ctx.has_environments) arguments.emplace_back(kBaseUrlArgument);
  if (options.environments != nullptr) {
    arguments.push_back("environment=" + options.environments->class_name + "." +
                        options.environments->default_environment.name);
  }
  return client;
}

// Without arguments the call stays on one line; otherwise every argument gets its own line with a
// trailing comma.
void print_client(const ClientConstruction& client, python::CodePrinter& printer) {
  if (client.arguments.empty()) {
    printer.line("client = " + client.class_name + "()");
    return;
  }
  printer.line("client = " + client.class_name + "(");
  {
    const auto arguments = printer.indent();
    for (const std::string& argument : client.arguments) printer.line(argument + ",");
  }
  printer.line(")");
}

// One import line, or, when it may wrap and would be too long, the names one a line in parentheses.
std::string import_block(const std::string& head, const std::vector<std::string>& names, bool may_wrap) {
  const std::string line = head + base::join(names, ", ");
  // The length is that of the whole unwrapped line, the "from ... import" head included. When
  // wrapping is not allowed, the line stays whole however long it is.
  if (!may_wrap || line.size() < kLongImportLine) return line;
  python::CodePrinter printer;
  printer.line(head + "(");
  {
    const auto wrapped = printer.indent();
    for (const std::string& name : names) printer.line(name + ",");
  }
  printer.line(")");
  return std::move(printer).block();
}

// Documents put the client class first and keep the other names as they were recorded. Docstrings
// sort the names, so the order in which the values were made does not show.
std::string root_import(const ExampleContext& ctx, const SnippetOptions& options, const std::string& client_class) {
  std::vector<std::string> names;
  if (options.markdown) {
    names.push_back(client_class);
    names.insert(names.end(), ctx.root_imports.begin(), ctx.root_imports.end());
  } else {
    names = ctx.root_imports;
    std::sort(names.begin(), names.end());
    names.push_back(client_class);
    if (names.size() >= 2) {
      // The stable sort keeps the earlier order between names that this comparison treats as
      // equal: the plain sort decides among the types, and the client class, added after it, comes
      // last.
      naming::stable_sort_by(names, [](const std::string& a, const std::string& b) {
        return naming::compare_prefix_grouped(a, b) < 0;
      });
    }
  }
  return import_block("from " + options.package + " import ", names, !options.markdown || options.is_async);
}

// Makes one import block per namespace, in the order in which the namespaces were first recorded.
// The linear search over a vector keeps that order, which a sorted map would lose.
std::vector<std::string> namespaced_imports(const ExampleContext& ctx, const SnippetOptions& options) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const auto& [space, name] : ctx.namespaced_imports) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == space; });
    if (group == groups.end()) {
      groups.push_back({space, {}});
      // push_back may move the vector's storage, so the iterator has to be taken again before it
      // is used.
      group = std::prev(groups.end());
    }
    group->second.push_back(name);
  }
  std::vector<std::string> blocks;
  for (const auto& [space, names] : groups) {
    blocks.push_back(import_block("from " + options.package + "." + ir::dotted_group_path(space) + " import ", names,
                                  !options.markdown));
  }
  return blocks;
}

// The snippet's imports by group; each entry is one import line or a parenthesised block.
struct SnippetImports {
  std::vector<std::string> modules;  // "import asyncio", "import datetime"
  std::string root;                  // the package root: the client class and the types it exports
  std::vector<std::string> namespaced;
  std::optional<std::string> environment;  // the environment class the client is given
};

// Reads what the example functions recorded in ctx, so it must run after the last argument has
// been made.
SnippetImports snippet_imports(const ExampleContext& ctx, const SnippetOptions& options,
                               const std::string& client_class) {
  SnippetImports imports;
  if (options.is_async) imports.modules.emplace_back("import asyncio");
  if (ctx.needs_datetime_import) imports.modules.emplace_back("import datetime");
  imports.root = root_import(ctx, options, client_class);
  imports.namespaced = namespaced_imports(ctx, options);
  if (options.environments != nullptr) {
    imports.environment = "from " + options.package + ".environment import " + options.environments->class_name;
  }
  return imports;
}

// Docstrings and async documents give the module imports a group of their own; the synchronous documents put the
// root import first, in one group with the others.
void print_imports(const SnippetImports& imports, const ExampleContext& ctx, const SnippetOptions& options,
                   python::CodePrinter& printer) {
  const auto print = [&](const std::vector<std::string>& blocks) {
    for (const std::string& block : blocks) printer.line(block);
  };
  const auto print_root = [&] {
    printer.line(imports.root);
    if (imports.environment) printer.line(*imports.environment);
  };
  // The synchronous documents print a single group without blank lines. The flag in ctx decides
  // whether datetime comes before or after the namespaced imports.
  if (options.markdown && !options.is_async) {
    print_root();
    if (ctx.datetime_import_first) {
      print(imports.modules);
      print(imports.namespaced);
    } else {
      print(imports.namespaced);
      print(imports.modules);
    }
    return;
  }
  if (!imports.modules.empty()) {
    print(imports.modules);
    // An async document with namespaced imports prints them directly under the module imports, as
    // one group; in the other cases a blank line ends the module group.
    if (!(options.is_async && options.markdown && !imports.namespaced.empty())) printer.blank_line();
  }
  // Async documents always take the second branch, with the namespaced imports above the root
  // import. Docstrings do so only when the context asks for it.
  if (!options.markdown && !ctx.namespaced_imports_first) {
    print_root();
    print(imports.namespaced);
  } else {
    if (!imports.namespaced.empty()) {
      print(imports.namespaced);
      printer.blank_line();
    }
    print_root();
  }
}

}  // namespace

// Returns a changed copy in which every plain dict, however deeply nested in arguments, items or
// entries, is a tight one. Block dicts keep their kind, though the dicts inside them are still
// changed.
ExampleValue tighten_dicts(const ExampleValue& value) {
  ExampleValue out = value;
  if (out.kind == ExampleKind::PlainDict) out.kind = ExampleKind::TightDict;
  for (ExampleArg& arg : out.args) arg.value = tighten_dicts(arg.value);
  for (ExampleValue& item : out.items) item = tighten_dicts(item);
  for (ExampleEntry& entry : out.entries) entry.value = tighten_dicts(entry.value);
  return out;
}

// For most endpoints the hint is the wire name itself. When the response is text or bytes, the
// name is split into words and joined again in Pascal case, so its separators do not appear in the
// example value.
std::string example_name_hint(bool text_response, bool bytes_response, const std::string& wire_name) {
  if (!text_response && !bytes_response) return wire_name;
  std::string out;
  for (const std::string& word : naming::split_words(wire_name)) out += naming::pascal_words(word);
  return out;
}

// Builds the arguments first, then the call, and the imports last, because making the values is
// what records the imports. Records left in ctx are not cleared at the start, so it has to come in
// without those of another snippet. No result means that the endpoint gets no snippet.
std::optional<SnippetParts> usage_snippet_parts(const ir::Endpoint& endpoint, ExampleContext& ctx,
                                                const SnippetOptions& options) {
  if (endpoint.body && std::holds_alternative<ir::RawBytesBody>(*endpoint.body)) return std::nullopt;
  if (!usage_snippet_allowed(endpoint)) return std::nullopt;

  // These three flags steer how the example functions write their values, so they have to be set
  // before the first argument is made.
  ctx.markdown = options.markdown;
  ctx.reference_mode = options.reference;
  ctx.example_suppression = endpoint.example_facts.examples_suppressed;
  if (!options.markdown) {
    for (const ir::ClientHeader& header : ctx.api->client_headers) {
      // The docstring's client construction shows values for its headers, and one that takes a
      // date needs the datetime module even if no call argument does.
      if (ir::takes_date(header)) ctx.needs_datetime_import = true;
    }
  }
  const SnippetForm form = options.reference  ? SnippetForm::Reference
                           : options.markdown ? SnippetForm::Markdown
                                              : SnippetForm::Docstring;

  const auto has_example = [](const auto& parameters) {
    return std::any_of(parameters.begin(), parameters.end(), [](const auto& p) { return p.example.has_value(); });
  };
  // For a binary upload, one declared example on a path, query or header parameter is enough to
  // leave out all three kinds of argument. The body's arguments are still added.
  const bool declared_skip =
      endpoint.example_facts.binary_upload && (has_example(endpoint.path_parameters) ||
                                               has_example(endpoint.query_parameters) ||
                                               has_example(endpoint.header_parameters));
  const auto* single = endpoint.body ? std::get_if<ir::SingleBody>(&*endpoint.body) : nullptr;
  const bool form_like = (endpoint.body && std::holds_alternative<ir::FormBody>(*endpoint.body)) ||
                         (single != nullptr && single->content_type == std::optional<std::string>("*/*"));
  // A text response, or a required query parameter that is a dict or a model, makes
  // append_required_query leave out the required lists and sets.
  const bool list_guard =
      endpoint.example_facts.text_response ||
      std::any_of(endpoint.query_parameters.begin(), endpoint.query_parameters.end(),
                  [&](const ir::QueryParameter& p) {
                    return p.required && (p.type_ref.is<ir::DictType>() || is_model_type(ctx, p.type_ref));
                  });

  SnippetState state{endpoint, ctx, form, {}, {}};
  if (!declared_skip) {
    if (!endpoint.example_facts.path_arguments_suppressed && !append_path_args(state)) return std::nullopt;
    // Marks the end of the path arguments, which header_args_first must not move. That step also
    // has to run before the body's arguments are added, or they would take part in the reordering.
    const std::size_t path_args = state.args.size();
    append_query_and_header_args(state, form_like, list_guard);
    if (form == SnippetForm::Docstring) header_args_first(state, path_args);
  }
  append_body_args(ctx, endpoint, form, options.endpoint_example, state.args);

  std::string method = endpoint.method_name;
  if (form == SnippetForm::Reference && endpoint.example_facts.reference_method_name) {
    method = *endpoint.example_facts.reference_method_name;
  }
  // An async streaming method is an async generator: it is iterated, not awaited.
  const std::string await = options.is_async && !endpoint.response_kind.streaming ? "await " : "";
  const std::string callee = await + "client." + ir::method_call_path(options.group_path, method);
  if (options.markdown) {
    // Done before the call is built, since the arguments are moved into it below and state.args
    // must not be used after that.
    for (ExampleArg& arg : state.args) arg.value = tighten_dicts(arg.value);
  }
  const ExampleValue call = ExampleValue::call(callee, std::move(state.args));
  // Comes after the body's arguments, which may still add keywords to the set that document_style
  // takes.
  if (options.markdown) state.style = document_style(ctx, endpoint, options);
  std::string block = call_block(state, options, call);
  const std::string client_class = (options.is_async ? "Async" : "") + options.client_class;

  python::CodePrinter imports;
  print_imports(snippet_imports(ctx, options, client_class), ctx, options, imports);
  python::CodePrinter client;
  print_client(client_construction(ctx, options, client_class), client);
  return SnippetParts{std::move(imports).block(), std::move(client).block(), std::move(block)};
}

// Joins the three parts into one runnable text. In the async form the client is still built at
// module level and only the call goes into main().
std::optional<std::string> usage_snippet(const ir::Endpoint& endpoint, ExampleContext& ctx,
                                         const SnippetOptions& options) {
  std::optional<SnippetParts> parts = usage_snippet_parts(endpoint, ctx, options);
  if (!parts) return std::nullopt;
  python::CodePrinter printer;
  printer.line(parts->imports);
  printer.blank_line();
  printer.line(parts->client);
  if (options.is_async) {
    // The placeholder's four columns in main() are the width that call_block reserved when it laid
    // out the call; changing one means changing the other.
    printer.emit(R"(


        async def main() -> None:
            $call$


        asyncio.run(main())
    )", {{"call", parts->call}});
  } else {
    // The documents set the call apart from the client.
    if (options.markdown) printer.blank_line();
    printer.line(parts->call);
  }
  return std::move(printer).block();
}

}  // namespace tolvane::emit::examples
