// One raw endpoint method. Names imported into the module are written through the import set, so that a
// generated type that shares a name with one of them (both then imported under aliases) breaks nothing.
#include "emit/clients/raw_endpoint_method.h"

#include <optional>
#include <utility>

#include "base/departure.h"
#include "emit/clients/endpoint_signature.h"
#include "emit/clients/method_docstring.h"
#include "emit/clients/method_signature.h"
#include "emit/clients/request_building.h"
#include "emit/python/annotation.h"
#include "emit/python/code_printer.h"
#include "emit/python/string_text.h"
#include "ir/api/endpoint.h"
#include "ir/api/streamed_item.h"
#include "naming/identifiers.h"

namespace tolvane::emit::clients {
namespace {

using Lines = std::vector<std::string>;
using python::CodePrinter;

// The shape of the generated method, chosen once per endpoint by form_of. It settles the imports,
// the decorator, the return annotation, the docstring heading and the body printer. Plain and
// Paginated share print_plain_body; the two stream forms share the frame of print_stream_body.
enum class Form { ItemStream, ByteStream, Paginated, Plain };

// The order of the tests is a precedence: an endpoint that both streams and paginates is an
// ItemStream, and its pagination is ignored. Reaching Plain therefore means there is no
// pagination, which lets print_plain_body tell its two forms apart by testing
// `endpoint.pagination` alone.
Form form_of(const ir::Endpoint& endpoint) {
  if (endpoint.response_kind.streaming) return Form::ItemStream;
  if (endpoint.response_kind.file) return Form::ByteStream;
  if (endpoint.pagination) return Form::Paginated;
  return Form::Plain;
}

bool is_stream(Form form) { return form == Form::ItemStream || form == Form::ByteStream; }

// A HEAD answer has no body, whatever the document declares for it: reading one would fail every success.
bool reads_success_body(const ir::Endpoint& endpoint, const base::DepartureOptions& departures) {
  // Both record_imports and print_plain_body ask this, so the import of parse_obj_as and the code
  // that calls it agree. A HEAD endpoint with a declared type counts as having a body only while
  // `departs` is false for kHeadResponseBody; for other request methods the declared type alone
  // decides.
  return endpoint.response_type &&
         (endpoint.request_method != "HEAD" || !departs(departures, base::Departure::kHeadResponseBody));
}

// What the sync and async twins write differently.
struct Twin {
  bool is_async;
  std::string_view await_;       // "await " or nothing
  std::string_view async_;       // "async " or nothing
  std::string_view for_;         // "for" or "async for"
  std::string_view with_;        // "with" or "async with"
  std::string_view a;            // the prefix of async iterator methods
  std::string_view iterator;     // typing.Iterator or typing.AsyncIterator
  std::string_view response;     // HttpResponse or AsyncHttpResponse
  std::string_view pager;        // SyncPager or AsyncPager
  std::string_view read;         // reading a streamed response's body
  std::string_view yield_;       // handing out the stream
};

// The values are matched to the fields of Twin by position, so a new field needs its value at the
// same place in both constants. The await and async prefixes carry their own trailing space, which
// lets a template put them directly before the next word and leave nothing behind in the sync
// form.
constexpr Twin kSync{false, "", "", "for", "with", "", "typing.Iterator", "HttpResponse", "SyncPager",
                     "_response.read()", "yield _stream()"};
// The async `_stream` is a coroutine function, so its result has to be awaited before it is
// yielded; without the await the caller would receive a coroutine instead of the response.
constexpr Twin kAsync{true, "await ", "async ", "async for", "async with", "a", "typing.AsyncIterator",
                      "AsyncHttpResponse", "AsyncPager", "await _response.aread()", "yield await _stream()"};

// Local names of the names the method imports, resolved through the module's aliases.
struct Names {
  std::string request_options;
  std::string api_error;
  std::string parsing_error;
  std::string validation_error;
  std::string json_decode_error;
  std::string response;
  std::string pager;
  std::string event_source;
};

// The module path under which a core name is looked up, relative to the module being written: with
// a prefix of ".." and the module http_response it is "..core.http_response".
std::string core_module(const python::ImportSet& imports, std::string_view module) {
  return python::relative_prefix(imports.location()) + "core." + std::string(module);
}

// Fills Names by position, so the order here must follow its fields. The import set is const, so
// looking a name up records no import: record_imports has to have run first. All the names are
// asked for whatever the form, and a template then uses just those its form needs.
Names local_names(const python::ImportSet& imports, const Twin& twin) {
  return {imports.imported_name(core_module(imports, "request_options"), "RequestOptions"),
          imports.imported_name(core_module(imports, "api_error"), "ApiError"),
          imports.imported_name(core_module(imports, "parse_error"), "ParsingError"),
          imports.imported_name("pydantic", "ValidationError"),
          imports.imported_name("json.decoder", "JSONDecodeError"),
          response_class_name(imports, twin.response),
          imports.imported_name(core_module(imports, "pagination"), twin.pager),
          imports.imported_name(core_module(imports, "http_sse._api"), "EventSource")};
}

// Both the recording of an error class and the later lookup of its local name go through this
// path, so the two cannot disagree. A class NotFoundError is looked for in the module
// errors.not_found_error below the relative prefix.
std::string error_module(const python::ImportSet& imports, const ir::ErrorClass& error) {
  return python::relative_prefix(imports.location()) + "errors." + naming::snake_name(error.class_name);
}

void import_error_classes(const ir::Endpoint& endpoint, python::ImportSet& imports) {
  for (const ir::ErrorClass& error : endpoint.errors) {
    imports.import_from_core("pydantic_utilities", "parse_obj_as");
    imports.import_generated(error_module(imports, error), error.class_name);
  }
}

// Runs before any text is written, because the local names in Names are resolved from what is
// recorded here. The imports have to mirror the branches of the body printers: a branch that
// starts to use another name needs it here or next to its emit. The JSON, API, parsing and
// validation errors are imported for each form because print_failure_tail ends them all.
void record_imports(const ir::Endpoint& endpoint, Form form, const Twin& twin, const base::DepartureOptions& departures,
                    python::ImportSet& imports) {
  imports.import_module("typing");
  imports.import_from_core("request_options", "RequestOptions");
  if (is_stream(form)) imports.import_module("contextlib");
  imports.import_from("json.decoder", "JSONDecodeError");
  imports.import_from_core("api_error", "ApiError");
  imports.import_from_core("parse_error", "ParsingError");
  imports.import_from("pydantic", "ValidationError");
  if (!endpoint.path_parameters.empty() || !endpoint.client_variables.empty()) {
    imports.import_from_core("jsonable_encoder", "encode_path_param");
  }
  if (form == Form::Paginated) imports.import_from_core("pagination", twin.pager);
  // Paginated counts as parsing whatever the request method, since print_pager_block reads the
  // page's fields from a parsed object. A text response is handed out as `_response.text` and
  // needs no parser; the streams and the declared errors record theirs separately below.
  const bool parses_json = form == Form::Paginated || (form == Form::Plain && reads_success_body(endpoint, departures));
  if (parses_json && !endpoint.response_kind.reads_text()) imports.import_from_core("pydantic_utilities", "parse_obj_as");
  if (form == Form::ItemStream) {
    if (const auto* sse = std::get_if<ir::SseStream>(&endpoint.stream)) {
      // Events that do not parse are logged and skipped only as the reference writes it; otherwise they raise.
      const bool logs_skipped_events = !departs(departures, base::Departure::kUnreadableEventRaises);
      if (logs_skipped_events) imports.import_from("logging", "warning");
      imports.import_from_core("http_sse._api", "EventSource");
      // Without event variants each event is read by parse_sse_obj, and the logging form has a
      // last handler that calls `error`. With variants the event's data is read by parse_obj_as
      // and failures are logged by `warning` alone, so `error` is not imported.
      if (sse->events.empty()) {
        if (logs_skipped_events) imports.import_from("logging", "error");
        imports.import_from_core("pydantic_utilities", "parse_sse_obj");
      } else {
        imports.import_from_core("pydantic_utilities", "parse_obj_as");
      }
    } else {
      imports.import_from_core("pydantic_utilities", "parse_obj_as");
    }
  }
  import_error_classes(endpoint, imports);
}

// --- request block ---

void print_retries_disabled_prelude(bool retries_disabled, const Names& names, CodePrinter& p) {
  // In the generated dict "max_retries" follows the spread, so it overrides a value from the
  // caller: {"max_retries": 3, "timeout": 5} keeps its timeout and gets 0 retries. A new dict is
  // built, so the caller's own is left unchanged. The assignment must stand before the request
  // call, whose arguments cannot hold a statement.
  if (!retries_disabled) return;
  p.emit(R"(
      _request_options_with_retries_disabled: typing.Optional[$options$] = (
          {**request_options, "max_retries": 0} if request_options is not None else {"max_retries": 0}
      )
      )",
         {{"options", names.request_options}});
}

// Gives the attribute of the client's environment that holds the base URL: "base" for the
// document's server, the server's own field for an operation's server. With nullopt
// print_request_block leaves the base_url argument out.
std::optional<std::string> environment_field_text(const ir::ServerUrlField& field) {
  if (std::holds_alternative<ir::DocumentServer>(field)) return "base";
  if (const auto* server = std::get_if<ir::OperationServer>(&field)) return server->field;
  return std::nullopt;
}

// For a stream this ends in an open `with ... as _response:` line, and the caller must write what
// follows one step deeper. Otherwise it writes a finished assignment to `_response`, and the
// caller goes on at the same depth.
void print_request_block(const ir::Endpoint& endpoint, const Twin& twin, bool stream, const Names& names,
                         const base::DepartureOptions& departures, python::ImportSet& imports, CodePrinter& p) {
  print_retries_disabled_prelude(endpoint.retries_disabled, names, p);
  if (stream) {
    p.emit("$with$ self._client_wrapper.httpx_client.stream(", {{"with", twin.with_}});
  } else {
    p.emit("_response = $await$self._client_wrapper.httpx_client.request(", {{"await", twin.await_}});
  }
  {
    // The value returned by `indent` holds the deeper indentation until it goes out of scope. The
    // bare braces end it before the closing parenthesis is written; the other blocks of this kind
    // in the printers work the same way.
    auto arguments = p.indent();
    // The path is passed by position, so it must come before base_url and method: Python rejects a
    // positional argument after a keyword one. For the path "/" the argument is left out.
    if (endpoint.path != "/") p.emit("$path$,", {{"path", render_request_path(endpoint, imports)}});
    if (const auto field = environment_field_text(endpoint.server_url_field)) {
      p.emit("base_url=self._client_wrapper.get_environment().$field$,", {{"field", *field}});
    }
    p.emit(R"(method="$method$",)", {{"method", endpoint.request_method}});
    print_request_arguments(endpoint, departures, imports, p);
  }
  p.emit(stream ? ") as _response:" : ")");
}

// `head` and a cast of `object` parsed as `type`, its last line `close`.
void print_parsed_cast(CodePrinter& p, std::string_view head, const std::string& type, const std::string& object,
                       std::string_view close) {
  // The type is written twice because the two calls do different work: parse_obj_as converts the
  // value at run time, while typing.cast returns its argument untouched and only informs the type
  // checker. `head` and `close` fit the expression to its place: "_data = " with ")" makes a
  // statement, "body=" with ")," an argument in a longer call.
  p.emit(R"(
      $head$typing.cast(
          $type$,
          parse_obj_as(
              type_=$type$,
              object_=$object$,
          ),
      $close$
      )",
         {{"head", head}, {"type", type}, {"object", object}, {"close", close}});
}

// --- status checks ---

void print_error_checks(const std::vector<ir::ErrorClass>& errors, const Names& names, python::ImportSet& imports,
                        CodePrinter& p) {
  // Writes one independent `if` per declared error, in the order of the list. Each of them ends in
  // a raise, so the code after the checks runs only for a status that no declared error matches.
  // The text belongs inside the `try` that print_failure_tail continues.
  for (const ir::ErrorClass& error : errors) {
    imports.import_from_core("pydantic_utilities", "parse_obj_as");
    const std::string module = error_module(imports, error);
    // The class is recorded before `imported_name` is asked for it below, so that the raise uses
    // the name, or the alias, under which the module really imports it.
    imports.import_generated(module, error.class_name);
    const std::string body = python::python_annotation(error.body_type, imports, false);
    const std::string status = std::to_string(error.status_code);
    const std::string class_name = imports.imported_name(module, error.class_name);
    const CodePrinter::Variables variables{
        {"status", status}, {"error", class_name}, {"json_error", names.json_decode_error}};
    p.emit("if _response.status_code == $status$:", variables);
    auto in_if = p.indent();
    // An answer of XML, text or HTML, or one that is no JSON at all (empty, a proxy's error page), is still the
    // declared error, with its text: not a failure to read JSON.
    if (error.other_media_as_text) {
      // "Text/HTML; charset=utf-8" is cut and lowered to "text/html" and raises with the text.
      // "application/problem+json" goes on to the JSON reading, and so does an answer without the
      // header, whose media type is the empty string.
      p.emit(R"(
          _media_type = _response.headers.get("content-type", "").partition(";")[0].strip().lower()
          if _media_type and _media_type != "application/json" and not _media_type.endswith("+json"):
              raise $error$(headers=dict(_response.headers), body=_response.text)
          )",
             variables);
    }
    // This expression is put into the parse of the error's body. Read in place, a body that is not
    // JSON raises JSONDecodeError inside the surrounding `try`, and the failure tail turns it into
    // the general API error. With no_json_as_text the body is decoded beforehand, and the declared
    // error itself is raised with the text.
    std::string_view object = "_response.json()";
    if (error.no_json_as_text) {
      p.emit(R"(
          try:
              _response_json = _response.json()
          except $json_error$:
              raise $error$(headers=dict(_response.headers), body=_response.text)
          )",
             variables);
      object = "_response_json";
    }
    p.emit(R"(
        raise $error$(
            headers=dict(_response.headers),
        )",
           variables);
    {
      auto in_call = p.indent();
      if (error.body_read_as_text) {
        p.emit("body=_response.text,");
      } else {
        print_parsed_cast(p, "body=", body, std::string(object), "),");
      }
    }
    p.emit(")");
  }
}

// The status checks after a success, and the handling of a body that is not JSON or does not fit its type.
void print_failure_tail(const ir::Endpoint& endpoint, const Names& names, python::ImportSet& imports,
                        CodePrinter& p, bool wrapped) {
  {
    // Continues a `try:` that the caller has already opened, so it must be called at the depth of
    // that `try`. Its last statement decodes the body for the final raise. An undeclared 500 with
    // a JSON body thus reaches that raise with the decoded value, while a 502 with an HTML page
    // fails to decode and is raised with its text.
    auto in_try = p.indent();
    print_error_checks(endpoint.errors, names, imports, p);
    p.emit("_response_json = _response.json()");
  }
  // Here `status` stands for the keyword arguments that the raises share, unlike in
  // print_error_checks, where it is the bare status number.
  const CodePrinter::Variables variables{{"json_error", names.json_decode_error},
                                         {"validation_error", names.validation_error},
                                         {"api_error", names.api_error},
                                         {"parsing_error", names.parsing_error},
                                         {"status", "status_code=_response.status_code, headers=dict(_response.headers)"}};
  // The streamed form, four columns deeper, writes the two long calls over three lines each.
  if (wrapped) {
    p.emit(R"(
        except $json_error$:
            raise $api_error$(
                $status$, body=_response.text
            )
        except $validation_error$ as e:
            raise $parsing_error$(
                $status$, body=_response.json(), cause=e
            )
        )",
           variables);
  } else {
    // A validation error can only follow a successful decoding, so the handler can decode the body
    // again. It cannot use `_response_json`, which is assigned at the end of the `try` and is
    // still unset when a check above it fails.
    p.emit(R"(
        except $json_error$:
            raise $api_error$($status$, body=_response.text)
        except $validation_error$ as e:
            raise $parsing_error$($status$, body=_response.json(), cause=e)
        )",
           variables);
  }
  p.emit("raise $api_error$($status$, body=_response_json)", variables);
}

// --- pagination ---

void print_arguments(CodePrinter& p, const Lines& arguments) {
  auto in_call = p.indent();
  for (const std::string& argument : arguments) p.emit("$argument$,", {{"argument", argument}});
}

// Requires `endpoint.pagination` to be set. The generated code parses the page, then sets
// `_items`, `_has_next` and `_get_next`, and hands all of them to the pager. `return_annotation`
// is the type of the page here, not the annotation of the method, which names the pager.
void print_pager_block(const ir::Endpoint& endpoint, const EndpointSignature& signature, const Twin& twin,
                       const Names& names, const std::string& return_annotation, CodePrinter& p) {
  const ir::EndpointPagination& pagination = *endpoint.pagination;
  print_parsed_cast(p, "_parsed_response = ", return_annotation, "_response.json()", ")");
  if (pagination.results_leading.empty()) {
    p.emit("_items = _parsed_response.$field$", {{"field", pagination.results_field}});
  } else {
    // Each object on the way to the items may be absent: its page then has none.
    std::string parent = "_parsed_response";
    std::string guard;
    // For the leading names data and page and the field items, the guard is "_parsed_response.data
    // is not None and _parsed_response.data.page is not None". The outer object must be tested
    // first: `and` stops there, and the inner attribute is not read from None.
    for (const std::string& name : pagination.results_leading) {
      parent += "." + name;
      guard += (guard.empty() ? "" : " and ") + parent + " is not None";
    }
    p.emit("_items = $parent$.$field$ if $guard$ else None",
           {{"parent", parent}, {"field", pagination.results_field}, {"guard", guard}});
  }
  bool nested = false;
  std::string next_value = "_parsed_next";
  // Without a cursor the parameter is a page number. A page with items is taken to have a
  // successor, and an empty or absent list ends the paging. The next request passes "page + 1" for
  // a parameter named page, which works because print_plain_body has already replaced None by the
  // first page.
  if (!pagination.next_cursor) {
    p.emit("_has_next = len(_items or []) > 0");
    next_value = pagination.parameter + " + 1";
  } else if (pagination.next_cursor->leading.empty()) {
    // An empty string ends the paging just as None does, for an API that marks its last page with
    // an empty cursor.
    p.emit(R"(
        _parsed_next = _parsed_response.$last$
        _has_next = _parsed_next is not None and _parsed_next != ""
        )",
           {{"last", pagination.next_cursor->last}});
  } else {
    std::string parent = "_parsed_response";
    for (const std::string& name : pagination.next_cursor->leading) parent += "." + name;
    // `_has_next` and `_get_next` get their values before the `if` because the final return reads
    // both, even when the object holding the cursor is None and the branch is skipped.
    // `_parsed_next` exists only inside the branch.
    p.emit(R"(
        _has_next = False
        _get_next = None
        if $parent$ is not None:
            _parsed_next = $parent$.$last$
            _has_next = _parsed_next is not None and _parsed_next != ""
        )",
           {{"parent", parent}, {"last", pagination.next_cursor->last}});
    nested = true;
  }
  // The next page is the same request with the next page's value: every argument is passed on, the body and
  // the idempotency headers as well as the parameters.
  Lines arguments;
  // Path parameters are passed by position, in signature order; the rest must go by keyword, since
  // they stand after the "*" in the signature.
  for (const PositionalParameter& parameter : signature.positional) arguments.push_back(parameter.name);
  for (const auto* list : {&signature.query, &signature.headers, &signature.body}) {
    for (const SignatureParameter& parameter : *list) {
      // Only the page parameter gets a new value: with a parameter cursor beside limit, the
      // arguments are "cursor=_parsed_next" and "limit=limit".
      const bool is_page = parameter.name == pagination.parameter;
      arguments.push_back(parameter.name + "=" + (is_page ? next_value : parameter.name));
    }
  }
  arguments.push_back("request_options=request_options");
  {
    // For a nested cursor `_get_next` is defined inside the generated `if`, beside the
    // `_parsed_next` it captures, and replaces the None set before it. Otherwise the indentation
    // is zero steps and the definition stands at the level of the body.
    auto under_cursor = p.indent(nested ? 1 : 0);
    if (twin.is_async) {
      p.blank_line();
      // Python allows no await in a lambda, so the async twin needs a nested function where the
      // sync one writes a lambda. In both the request is sent when the pager calls it, not when
      // the page is built.
      p.emit("async def _get_next():");
      {
        auto in_def = p.indent();
        p.emit("return await self.$method$(", {{"method", endpoint.method_name}});
        print_arguments(p, arguments);
        p.emit(")");
      }
      p.blank_line();
    } else {
      p.emit("_get_next = lambda: self.$method$(", {{"method", endpoint.method_name}});
      print_arguments(p, arguments);
      p.emit(")");
    }
  }
  // `response` is the parsed page, not the HTTP response that the other forms wrap.
  p.emit("return $pager$(has_next=_has_next, items=_items, get_next=_get_next, response=_parsed_response)",
         {{"pager", names.pager}});
}

// --- plain body ---

bool writes_empty_body_guard(const ir::Endpoint& endpoint) {
  const ir::ResponseKind& kind = endpoint.response_kind;
  // Without a response type both flags are needed for the guard. When it is printed, a body that
  // is empty or all whitespace gives data=None before anything is parsed; when it is not, an empty
  // body that should be JSON fails to decode and ends as the API error of the failure tail.
  if (!endpoint.response_type) return kind.discarded && kind.ref_unconstrained;
  // An empty body reads as None only where the success response itself may be empty, not where another status's
  // body may be null.
  const ir::TypeRef& type = endpoint.first_success_type ? *endpoint.first_success_type : *endpoint.response_type;
  if (type.is<ir::OptionalType>()) return true;
  // An optional type is enough by itself, but an unconstrained one is not: Any gets the guard only
  // if `discarded` is set as well.
  return kind.discarded && (type.is_primitive(ir::PrimitiveKind::Any) || kind.ref_unconstrained);
}

void print_plain_body(const ir::Endpoint& endpoint, const EndpointSignature& signature, const Twin& twin,
                      const Names& names, const base::DepartureOptions& departures, python::ImportSet& imports,
                      CodePrinter& p) {
  const std::string& r = signature.return_annotation;
  const CodePrinter::Variables response{{"response", names.response}};
  // Paging by number needs a number before the request is built, both to send it and to add 1 to
  // it later. With a parameter page and a first page of 1 the line reads "page = page if page is
  // not None else 1"; a page of 0 from the caller is kept, since only None is replaced.
  if (endpoint.pagination && !endpoint.pagination->next_cursor) {
    p.emit("$page$ = $page$ if $page$ is not None else $first$",
           {{"page", endpoint.pagination->parameter}, {"first", endpoint.pagination->first_page}});
    p.blank_line();
  }
  print_request_block(endpoint, twin, false, names, departures, imports, p);
  // The `try` opened here is closed by print_failure_tail at the end, so nothing at its own depth
  // may be written in between. The success branch lies two steps deeper, under the `try` and the
  // `if`.
  p.emit(R"(
      try:
          if 200 <= _response.status_code < 300:
      )");
  {
    auto in_success = p.indent(2);
    // Only a success may come back without data: an error status with an empty body still raises below.
    if (writes_empty_body_guard(endpoint)) {
      p.emit(R"(
          if _response is None or not _response.text.strip():
              return $response$(response=_response, data=None)
          )",
             response);
    }
    // The order decides which reading wins: text comes before pagination, as in the imports
    // recorded for the method. Each of the branches ends in a return, so the status checks of the
    // failure tail are not reached by a 2xx answer.
    if (endpoint.response_kind.reads_text()) {
      p.emit("return $response$(response=_response, data=_response.text)", response);
    } else if (!endpoint.pagination && !reads_success_body(endpoint, departures)) {
      p.emit("return $response$(response=_response, data=None)", response);
    } else if (!endpoint.pagination) {
      imports.import_from_core("pydantic_utilities", "parse_obj_as");
      // Each other 2xx status that declares a body of its own type is read as that type.
      for (const ir::StatusBody& other : endpoint.other_success_bodies) {
        // A variable of its own per status, since each holds another type.
        const std::string status = std::to_string(other.status_code);
        // Each of these blocks returns by itself, so the parse after the loop serves the remaining
        // success statuses. With 200 declared as User and 202 as Job, a 202 is read into
        // `_data_202` as Job and any other 2xx status into `_data` as User.
        p.emit("if _response.status_code == $status$:", {{"status", status}});
        auto in_status = p.indent();
        print_parsed_cast(p, "_data_" + status + " = ", python::python_annotation(other.type, imports, false),
                          "_response.json()", ")");
        p.emit("return $response$(response=_response, data=_data_$status$)",
               {{"response", names.response}, {"status", status}});
      }
      // Without a first success type the body is read as the whole return annotation of the
      // method.
      const std::string first = endpoint.first_success_type
                                    ? python::python_annotation(*endpoint.first_success_type, imports, false)
                                    : r;
      print_parsed_cast(p, "_data = ", first, "_response.json()", ")");
      p.emit("return $response$(response=_response, data=_data)", response);
    } else {
      imports.import_from_core("pydantic_utilities", "parse_obj_as");
      print_pager_block(endpoint, signature, twin, names, r, p);
    }
  }
  print_failure_tail(endpoint, names, imports, p, false);
}

// --- stream bodies ---

// The handlers of an event that is not JSON or that its type refuses: the error the whole body would give, with
// the event as its body, so that no event is lost unseen.
void print_unreadable_event_raises(const Names& names, bool json_error_apart, CodePrinter& p) {
  const CodePrinter::Variables variables{{"json_error", names.json_decode_error},
                                         {"validation_error", names.validation_error},
                                         {"api_error", names.api_error},
                                         {"parsing_error", names.parsing_error},
                                         {"status", "status_code=_response.status_code, headers=dict(_response.headers)"}};
  // Set for events read by parse_sse_obj: bad JSON gives the API error, a refused value the
  // parsing error, and other exceptions pass through. Unset, for events of a named variant, one
  // handler turns each Exception into the parsing error. The body of the raised error is the
  // event, because the response as a whole has not been read.
  if (json_error_apart) {
    p.emit(R"(
        except $json_error$:
            raise $api_error$(
                $status$, body=_sse
            )
        except $validation_error$ as e:
            raise $parsing_error$(
                $status$, body=_sse, cause=e
            )
        )",
           variables);
    return;
  }
  p.emit(R"(
      except Exception as e:
          raise $parsing_error$(
              $status$, body=_sse, cause=e
          )
      )",
         variables);
}

// Where the success response lists JSON beside the stream, an answer whose Content-Type is JSON is read whole, as
// the stream's one item, with the errors a plain method's body gives.
void print_json_answer_item(const Twin& twin, const std::string& item, const Names& names,
                            python::ImportSet& imports, CodePrinter& p) {
  // The generated code reads the response before using it, since httpx refuses `json()` and `text`
  // on a streamed response that has not been read. The `return` after the single item keeps the
  // generator from going on to the event or byte loop written below it.
  imports.import_from_core("pydantic_utilities", "parse_obj_as");
  p.emit(R"(
      _media_type = _response.headers.get("content-type", "").partition(";")[0].strip().lower()
      if _media_type == "application/json" or _media_type.endswith("+json"):
          $read$
          try:
              _item = typing.cast($item$, parse_obj_as(type_=$item$, object_=_response.json()))
          except $json_error$:
              raise $api_error$($status$, body=_response.text)
          except $validation_error$ as e:
              raise $parsing_error$($status$, body=_response.json(), cause=e)
          yield _item
          return
      )",
         {{"read", twin.read},
          {"item", item},
          {"json_error", names.json_decode_error},
          {"validation_error", names.validation_error},
          {"api_error", names.api_error},
          {"parsing_error", names.parsing_error},
          {"status", "status_code=_response.status_code, headers=dict(_response.headers)"}});
}

// Any other answer than JSON is the file's bytes, in the chunks the request options ask for.
void print_answer_bytes(const Twin& twin, CodePrinter& p) {
  p.emit(R"(_chunk_size = request_options.get("chunk_size", None) if request_options is not None else None)");
  // Python has no `yield from` in an async generator, so the async twin passes the chunks on in a
  // loop. A chunk size of None leaves the size of the chunks to httpx.
  if (twin.is_async) {
    p.emit(R"(
        async for _chunk in _response.aiter_bytes(chunk_size=_chunk_size):
            yield _chunk
        )");
  } else {
    p.emit("yield from _response.iter_bytes(chunk_size=_chunk_size)");
  }
}

// Writes the body of the generated `_iter`. The special answers come first, each ending the
// generator with its own return, and then comes one loop: JSON lines, events of one type, or
// events told apart by name. An early return here means that the rest of the generated body is not
// needed.
void print_item_loop(const ir::Endpoint& endpoint, const Twin& twin, const std::string& item, const Names& names,
                     const base::DepartureOptions& departures, python::ImportSet& imports, CodePrinter& p) {
  const bool unreadable_event_raises = departs(departures, base::Departure::kUnreadableEventRaises);
  if (endpoint.response_kind.json_beside_stream) print_json_answer_item(twin, item, names, imports, p);
  // Beside JSON the only other answer is a file, so no line or event loop is written after its
  // bytes.
  if (endpoint.response_kind.bytes_beside_json) {
    print_answer_bytes(twin, p);
    return;
  }
  // A null pointer means the endpoint streams JSON lines. The module name for json is worked out
  // just for the two loops that call `loads`; the loop for events of one type leaves the decoding
  // to parse_sse_obj.
  const auto* sse_stream = std::get_if<ir::SseStream>(&endpoint.stream);
  // A parameter named json would hide the module, so the module may go by another name.
  const std::string json = sse_stream == nullptr || !sse_stream->events.empty() ? json_module_name(endpoint, imports)
                                                                                : "json";
  if (sse_stream == nullptr) {  // JSON lines
    // The `try` is inside the loop, so a failure belongs to one line. Empty lines are skipped
    // before any parsing and count neither as items nor as errors.
    p.emit(R"(
        $for$ _text in _response.$a$iter_lines():
            try:
                if len(_text) == 0:
                    continue
        )",
           {{"for", twin.for_}, {"a", twin.a}});
    auto in_loop = p.indent();
    {
      auto in_try = p.indent();
      print_parsed_cast(p, "yield ", item, json + ".loads(_text)", ")");
    }
    // The stream must hold a JsonStream if it holds no SseStream; `std::get` throws otherwise. In
    // the raising form the order of the handlers matters: JSONDecodeError and pydantic's
    // ValidationError are both ValueErrors, so the broad handler has to come last or it would take
    // their cases.
    const auto& json_lines = std::get<ir::JsonStream>(endpoint.stream);
    if (!json_lines.unreadable_line_raises) {
      // The unreadable line is dropped and the loop goes on with the next one. The yield is inside
      // the `try` too, but closing the iterator early raises GeneratorExit, which is no Exception
      // and so still ends the loop.
      p.emit(R"(
          except Exception:
              pass
          )");
      return;
    }
    // A line that does not parse ends the stream with the error its whole body would give: none is lost unseen. JSON
    // that Python cannot hold (nesting past the recursion limit, an integer of too many digits) is no JSON to it.
    p.emit(R"(
        except $json_error$:
            raise $api_error$(
                $status$, body=_text
            )
        except $validation_error$ as e:
            raise $parsing_error$(
                $status$, body=$json$.loads(_text), cause=e
            )
        except (RecursionError, ValueError):
            raise $api_error$(
                $status$, body=_text
            )
        )",
           {{"json_error", names.json_decode_error},
            {"validation_error", names.validation_error},
            {"api_error", names.api_error},
            {"parsing_error", names.parsing_error},
            {"json", json},
            {"status", "status_code=_response.status_code, headers=dict(_response.headers)"}});
    return;
  }
  const ir::SseStream& sse = *sse_stream;
  // A terminator such as [DONE] is compared as a quoted string literal. Without one the comparison
  // is with None, which no string equals, so the loop runs until the events end.
  const std::string terminator = sse.terminator ? python::string_literal(*sse.terminator) : "None";
  // A response that may be a file or the event stream is read by the answer's Content-Type.
  if (endpoint.response_kind.bytes_beside_events) {
    // "text/event-stream; charset=utf-8" goes on to the event loop. Any other type, and an answer
    // without the header, is handed out as bytes, and the generated `return` keeps it away from
    // the event source.
    p.emit(R"(
        if _response.headers.get("content-type", "").partition(";")[0].strip().lower() != "text/event-stream":
        )");
    auto in_if = p.indent();
    if (twin.is_async) {
      p.emit(R"(
          async for _chunk in _response.aiter_bytes():
              yield _chunk
          )");
    } else {
      p.emit("yield from _response.iter_bytes()");
    }
    p.emit("return");
  }
  // The terminator is tested before the event is parsed: it is a marker and need not be JSON, so
  // parsing it first could fail at the regular end of a stream.
  p.emit(R"(
      _event_source = $event_source$(_response)
      $for$ _sse in _event_source.$a$iter_sse():
          if _sse.data == $terminator$:
              return
      )",
         {{"event_source", names.event_source}, {"for", twin.for_}, {"a", twin.a}, {"terminator", terminator}});
  auto in_loop = p.indent();
  if (sse.events.empty()) {
    p.emit(R"(
        try:
            yield typing.cast(
                $item$,
                parse_sse_obj(
                    sse=_sse,
                    type_=$item$,
                ),
            )
        )",
           {{"item", item}});
    if (unreadable_event_raises) {
      print_unreadable_event_raises(names, true, p);
      return;
    }
    // JSONDecodeError is a ValueError, so its handler must precede the one that lists ValueError.
    // All three handlers only log, and the loop then moves on to the next event.
    p.emit(R"(
        except $json_error$ as e:
            warning(f"Skipping SSE event with invalid JSON: {e}, sse: {_sse!r}")
        except (TypeError, ValueError, KeyError, AttributeError) as e:
            warning(
                f"Skipping SSE event due to model construction error: {type(e).__name__}: {e}, sse: {_sse!r}"
            )
        except Exception as e:
            error(
                f"Unexpected error processing SSE event: {type(e).__name__}: {e}, sse: {_sse!r}"
            )
        )",
           {{"json_error", names.json_decode_error}});
    return;
  }
  // The variants form one if/elif chain in document order. An event whose name matches none of
  // them yields nothing, and the loop goes on.
  for (std::size_t i = 0; i < sse.events.size(); ++i) {
    const ir::EventVariant& event = sse.events[i];
    const std::string type = python::python_annotation(ir::TypeRef::named(event.type_name), imports, false);
    // The event name is document text: a string in the comparison, literal text (braces doubled) in the
    // f-string of the warning, so no event name can run code when a malformed event arrives.
    p.emit(R"(
        $if$ _sse.event == $event$:
            try:
        )",
           {{"if", i == 0 ? "if" : "elif"}, {"event", python::string_literal(event.event_name)}});
    auto in_if = p.indent();
    {
      auto in_try = p.indent();
      print_parsed_cast(p, "yield ", type, json + ".loads(_sse.data)", ")");
    }
    if (unreadable_event_raises) {
      // `continue` moves on to the next variant, whose branch must still be written; the loop for
      // events of one type has no such rest and returns at this point.
      print_unreadable_event_raises(names, false, p);
      continue;
    }
    p.emit(R"(
        except Exception as e:
            warning(f"Failed to parse SSE event '$event$': {e}, sse: {_sse!r}")
        )",
           {{"event", python::fstring_text(event.event_name)}});
  }
}

// The streaming request and the `_stream` function that hands out what `print_success` writes, `streamed` being
// the annotation of what the stream yields.
template <typename PrintSuccess>
void print_stream_body(const ir::Endpoint& endpoint, const Twin& twin, std::string_view streamed, const Names& names,
                       const base::DepartureOptions& departures, python::ImportSet& imports, CodePrinter& p,
                       PrintSuccess print_success) {
  // The generated layers are the `with` of the request, the function `_stream`, its `try`, and the
  // 2xx branch. `print_success` is called once, with the printer at the depth of that branch, and
  // must end its text in a return, or a success would run on into the code for failures.
  print_request_block(endpoint, twin, true, names, departures, imports, p);
  p.blank_line();
  {
    auto in_with = p.indent();
    p.emit(R"(
        $async$def _stream() -> $response$[$iterator$[$streamed$]]:
            try:
                if 200 <= _response.status_code < 300:
        )",
           {{"async", twin.async_}, {"response", names.response}, {"iterator", twin.iterator}, {"streamed", streamed}});
    {
      auto in_def = p.indent();
      {
        auto in_success = p.indent(2);
        print_success();
      }
      {
        auto in_try = p.indent();
        // The body of a failed answer has to be read before the status checks touch `text` or
        // `json()`. The line stands after the success branch, which has returned by then, so a
        // successful stream is not pulled into memory.
        p.emit("$read$", {{"read", twin.read}});
      }
      print_failure_tail(endpoint, names, imports, p, true);
    }
    p.blank_line();
    // The yield stays inside the `with`, so the connection is open while the caller consumes the
    // stream and is released when the caller leaves the context. `_stream` runs as part of this
    // yield: a failed status raises on entering the context, not at the first item.
    p.emit("$yield$", {{"yield", twin.yield_}});
  }
}

// `item` names what the stream yields, `event_item` what each of its events is read as.
void print_item_stream_body(const ir::Endpoint& endpoint, const Twin& twin, const std::string& item,
                            const std::string& event_item, const Names& names,
                            const base::DepartureOptions& departures, python::ImportSet& imports, CodePrinter& p) {
  print_stream_body(endpoint, twin, item, names, departures, imports, p, [&] {
    p.blank_line();
    // `_iter` is a generator, so it does no reading until the caller iterates. By then `_stream`
    // has returned and its handlers no longer apply, which is why the item loop writes handlers of
    // its own.
    p.emit("$async$def _iter():", {{"async", twin.async_}});
    {
      auto in_def = p.indent();
      print_item_loop(endpoint, twin, event_item, names, departures, imports, p);
      p.emit("return");
    }
    p.blank_line();
    p.emit("return $response$(response=_response, data=_iter())", {{"response", names.response}});
  });
}

void print_byte_stream_body(const ir::Endpoint& endpoint, const Twin& twin, const Names& names,
                            const base::DepartureOptions& departures, python::ImportSet& imports, CodePrinter& p) {
  // The bytes are handed out as they arrive, with nothing to parse, so a generator expression
  // takes the place of `_iter` and there are no handlers per item.
  print_stream_body(endpoint, twin, "bytes", names, departures, imports, p, [&] {
    p.emit(R"(_chunk_size = request_options.get("chunk_size", None) if request_options is not None else None)");
    if (twin.is_async) {
      p.emit(R"(
          return $response$(
              response=_response,
              data=(_chunk async for _chunk in _response.aiter_bytes(chunk_size=_chunk_size)),
          )
          )",
             {{"response", names.response}});
    } else {
      p.emit(R"(
          return $response$(
              response=_response, data=(_chunk for _chunk in _response.iter_bytes(chunk_size=_chunk_size))
          )
          )",
             {{"response", names.response}});
    }
  });
}

// --- docstring ---

void print_raw_docstring(const ir::Endpoint& endpoint, const EndpointSignature& signature, Form form,
                         const std::string& return_annotation, CodePrinter& p) {
  const bool plain = form == Form::Plain || form == Form::Paginated;
  // The indented empty lines need all three conditions: a plain or paginated method, no group
  // path, and a 3.1 document. A root method that streams does not get them.
  MethodDocstring docstring(p, plain && endpoint.group_path.empty() && endpoint.openapi_31);
  docstring.open(endpoint.description, signature, form == Form::ByteStream);
  // Only item streams are described under "Yields"; a byte stream is listed under "Returns",
  // although both are generators.
  docstring.section(form == Form::ItemStream ? "Yields" : "Returns");
  docstring.line(return_annotation);
  // A plain method without a response type leaves out the description of the response even when
  // the document has one; a stream keeps it.
  if (!plain || endpoint.response_type) docstring.optional_text(endpoint.response_description);
  docstring.close();
}

// A plain method gives HttpResponse[User], a paginated one SyncPager[Item, Page], a stream
// typing.Iterator[HttpResponse[typing.Iterator[Item]]]. In the last, the outer iterator is there
// because the method is a generator that contextlib wraps, and the inner one is the data the
// caller loops over.
std::string return_annotation_of(const ir::Endpoint& endpoint, Form form, const Twin& twin,
                                 const EndpointSignature& signature, const std::string& item,
                                 const Names& names, python::ImportSet& imports) {
  switch (form) {
    case Form::Plain:
      return names.response + "[" + signature.return_annotation + "]";
    case Form::Paginated:
      return names.pager + "[" + python::python_annotation(endpoint.pagination->item_type, imports, false) + ", " +
             signature.return_annotation + "]";
    case Form::ItemStream:
      return std::string(twin.iterator) + "[" + names.response + "[" + std::string(twin.iterator) + "[" + item + "]]]";
    case Form::ByteStream:
      return std::string(twin.iterator) + "[" + names.response + "[" + std::string(twin.iterator) + "[bytes]]]";
  }
  return {};
}

}  // namespace

std::string response_class_name(const python::ImportSet& imports, std::string_view class_name) {
  return imports.imported_name(core_module(imports, "http_response"), class_name);
}

std::string render_raw_endpoint_method(const ir::Endpoint& endpoint, bool is_async,
                                       const base::DepartureOptions& departures, python::ImportSet& imports) {
  const Twin& twin = is_async ? kAsync : kSync;
  const Form form = form_of(endpoint);
  // The three steps depend on their order: imports are recorded first, then the local names are
  // looked up from them. The printers below record more imports as they write, so the import set
  // is complete only after this function has returned.
  record_imports(endpoint, form, twin, departures, imports);
  const Names names = local_names(imports, twin);
  const EndpointSignature signature = endpoint_signature(endpoint, imports);
  // What the stream yields, and the type each event is read as: the two differ where a file may come instead.
  const std::optional<ir::TypeRef> streamed = ir::streamed_item_type(endpoint);
  // For the other forms, or a stream without a known type, typing.Any stands in, so the
  // annotations stay valid Python.
  const std::string item = form == Form::ItemStream && streamed
                               ? python::python_annotation(*streamed, imports, false)
                               : "typing.Any";
  const std::string event_item = form == Form::ItemStream && endpoint.stream_item_type
                                     ? python::python_annotation(*endpoint.stream_item_type, imports, false)
                                     : "typing.Any";
  const std::string return_annotation =
      return_annotation_of(endpoint, form, twin, signature, item, names, imports);

  CodePrinter method(1);
  // The decorator makes the generator usable in a `with` statement. It must match the twin, since
  // an async generator needs the async context manager.
  if (is_stream(form)) method.emit(is_async ? "@contextlib.asynccontextmanager" : "@contextlib.contextmanager");
  // Written with `line`, which takes the text as it is; `emit` would look for $name$ variables in
  // it, and a default value may contain dollar signs.
  method.line(render_method_signature(endpoint, signature, return_annotation, is_async, names.request_options));
  auto in_body = method.indent();
  print_raw_docstring(endpoint, signature, form, return_annotation, method);
  switch (form) {
    case Form::Plain:
    case Form::Paginated:
      print_plain_body(endpoint, signature, twin, names, departures, imports, method);
      break;
    case Form::ItemStream:
      print_item_stream_body(endpoint, twin, item, event_item, names, departures, imports, method);
      break;
    case Form::ByteStream:
      print_byte_stream_body(endpoint, twin, names, departures, imports, method);
      break;
  }
  return std::move(method).block();
}

}  // namespace tolvane::emit::clients
