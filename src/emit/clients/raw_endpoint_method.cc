// One raw endpoint method. Names imported into the module are written through the import set, so that a
// generated type that shares a name with one of them (both then imported under aliases) breaks nothing.
#include "emit/clients/raw_endpoint_method.h"

#include <optional>
#include <utility>

#include "emit/clients/endpoint_signature.h"
#include "emit/clients/method_docstring.h"
#include "emit/clients/method_signature.h"
#include "emit/clients/request_building.h"
#include "emit/python/annotation.h"
#include "emit/python/indentation.h"
#include "emit/python/string_text.h"
#include "ir/api/endpoint.h"
#include "naming/identifiers.h"

namespace tolvane::emit {
namespace {

using Lines = std::vector<std::string>;
using python::indent;

enum class Form { ItemStream, ByteStream, Paginated, Plain };

Form form_of(const ir::Endpoint& endpoint) {
  if (endpoint.streaming) return Form::ItemStream;
  if (endpoint.returns_file) return Form::ByteStream;
  if (endpoint.pagination) return Form::Paginated;
  return Form::Plain;
}

bool is_stream(Form form) { return form == Form::ItemStream || form == Form::ByteStream; }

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

constexpr Twin kSync{false, "", "", "for", "with", "", "typing.Iterator", "HttpResponse", "SyncPager",
                     "_response.read()", "yield _stream()"};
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

std::string core_module(const python::ImportSet& imports, std::string_view module) {
  return python::relative_prefix(imports.location()) + "core." + std::string(module);
}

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

std::string error_module(const python::ImportSet& imports, const ir::ErrorClass& error) {
  return python::relative_prefix(imports.location()) + "errors." + naming::snake_name(error.class_name);
}

void import_error_classes(const ir::Endpoint& endpoint, python::ImportSet& imports) {
  for (const ir::ErrorClass& error : endpoint.errors) {
    imports.import_from_core("pydantic_utilities", "parse_obj_as");
    imports.import_from(error_module(imports, error), error.class_name);
  }
}

void record_imports(const ir::Endpoint& endpoint, Form form, const Twin& twin, python::ImportSet& imports) {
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
  const bool parses_json = form == Form::Paginated || (form == Form::Plain && endpoint.response_type);
  if (parses_json && !endpoint.response_text) imports.import_from_core("pydantic_utilities", "parse_obj_as");
  if (form == Form::ItemStream) {
    if (const auto* sse = std::get_if<ir::SseStream>(&endpoint.stream)) {
      imports.import_from("logging", "warning");
      imports.import_from_core("http_sse._api", "EventSource");
      if (sse->events.empty()) {
        imports.import_from("logging", "error");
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

Lines retries_disabled_prelude(bool retries_disabled, const Names& names) {
  if (!retries_disabled) return {};
  return {indent(8) + "_request_options_with_retries_disabled: typing.Optional[" + names.request_options + "] = (",
          indent(12) +
              "{**request_options, \"max_retries\": 0} if request_options is not None else {\"max_retries\": 0}",
          indent(8) + ")"};
}

std::optional<std::string> environment_field_text(const ir::ServerUrlField& field) {
  if (std::holds_alternative<ir::DocumentServer>(field)) return "base";
  if (const auto* server = std::get_if<ir::OperationServer>(&field)) return server->field;
  return std::nullopt;
}

void append_request_block(const ir::Endpoint& endpoint, const Twin& twin, bool stream, const Names& names,
                          python::ImportSet& imports, Lines& lines) {
  for (std::string& line : retries_disabled_prelude(endpoint.retries_disabled, names)) {
    lines.push_back(std::move(line));
  }
  if (stream) {
    lines.push_back(indent(8) + std::string(twin.with_) + " self._client_wrapper.httpx_client.stream(");
  } else {
    lines.push_back(indent(8) + "_response = " + std::string(twin.await_) +
                    "self._client_wrapper.httpx_client.request(");
  }
  if (endpoint.path != "/") lines.push_back(indent(12) + render_request_path(endpoint, imports) + ",");
  if (const auto field = environment_field_text(endpoint.server_url_field)) {
    lines.push_back(indent(12) + "base_url=self._client_wrapper.get_environment()." + *field + ",");
  }
  lines.push_back(indent(12) + "method=\"" + std::string(endpoint.request_method) + "\",");
  render_request_arguments(endpoint, imports, lines);
  lines.push_back(indent(8) + (stream ? ") as _response:" : ")"));
}

// `head` and a cast of `object` parsed as `type`, `depth` deep, its last line `close`.
void append_parsed_cast(Lines& lines, std::size_t depth, std::string_view head, const std::string& type,
                        const std::string& object, std::string_view close) {
  lines.insert(lines.end(), {indent(depth) + std::string(head) + "typing.cast(",
                             indent(depth + 4) + type + ",",
                             indent(depth + 4) + "parse_obj_as(",
                             indent(depth + 8) + "type_=" + type + ",",
                             indent(depth + 8) + "object_=" + object + ",",
                             indent(depth + 4) + "),",
                             indent(depth) + std::string(close)});
}

// --- status checks ---

void append_error_checks(const std::vector<ir::ErrorClass>& errors, std::size_t b, python::ImportSet& imports,
                         Lines& lines) {
  for (const ir::ErrorClass& error : errors) {
    imports.import_from_core("pydantic_utilities", "parse_obj_as");
    const std::string module = error_module(imports, error);
    imports.import_from(module, error.class_name);
    const std::string body = python::python_annotation(error.body_type, imports, false);
    lines.insert(lines.end(), {indent(b) + "if _response.status_code == " + std::to_string(error.status_code) + ":",
                               indent(b + 4) + "raise " + imports.imported_name(module, error.class_name) + "(",
                               indent(b + 8) + "headers=dict(_response.headers),"});
    append_parsed_cast(lines, b + 8, "body=", body, "_response.json()", "),");
    lines.push_back(indent(b + 4) + ")");
  }
}

// --- pagination ---

void append_pager_block(const ir::Endpoint& endpoint, const EndpointSignature& signature, const Twin& twin,
                        const Names& names, const std::string& return_annotation, Lines& lines) {
  const ir::EndpointPagination& pagination = *endpoint.pagination;
  append_parsed_cast(lines, 16, "_parsed_response = ", return_annotation, "_response.json()", ")");
  lines.push_back(indent(16) + "_items = _parsed_response." + pagination.results_field);
  std::size_t n = 16;
  std::string next_value = "_parsed_next";
  if (!pagination.next_cursor) {
    lines.push_back(indent(16) + "_has_next = len(_items or []) > 0");
    next_value = pagination.parameter + " + 1";
  } else if (pagination.next_cursor->leading.empty()) {
    lines.push_back(indent(16) + "_parsed_next = _parsed_response." + pagination.next_cursor->last);
    lines.push_back(indent(16) + "_has_next = _parsed_next is not None and _parsed_next != \"\"");
  } else {
    std::string parent = "_parsed_response";
    for (const std::string& name : pagination.next_cursor->leading) parent += "." + name;
    lines.insert(lines.end(), {indent(16) + "_has_next = False",
                               indent(16) + "_get_next = None",
                               indent(16) + "if " + parent + " is not None:",
                               indent(20) + "_parsed_next = " + parent + "." + pagination.next_cursor->last,
                               indent(20) + "_has_next = _parsed_next is not None and _parsed_next != \"\""});
    n = 20;
  }
  // The next page is the same request with the next page's value: every argument is passed on, the body and
  // the idempotency headers as well as the parameters.
  Lines arguments;
  for (const PositionalParameter& parameter : signature.positional) arguments.push_back(parameter.name);
  for (const auto* list : {&signature.query, &signature.headers, &signature.body}) {
    for (const SignatureParameter& parameter : *list) {
      const bool is_page = parameter.name == pagination.parameter;
      arguments.push_back(parameter.name + "=" + (is_page ? next_value : parameter.name));
    }
  }
  arguments.push_back("request_options=request_options");
  if (twin.is_async) {
    lines.emplace_back();
    lines.push_back(indent(n) + "async def _get_next():");
    lines.push_back(indent(n + 4) + "return await self." + endpoint.method_name + "(");
    for (const std::string& argument : arguments) lines.push_back(indent(n + 8) + argument + ",");
    lines.push_back(indent(n + 4) + ")");
    lines.emplace_back();
  } else {
    lines.push_back(indent(n) + "_get_next = lambda: self." + endpoint.method_name + "(");
    for (const std::string& argument : arguments) lines.push_back(indent(n + 4) + argument + ",");
    lines.push_back(indent(n) + ")");
  }
  lines.push_back(indent(16) + "return " + names.pager +
                  "(has_next=_has_next, items=_items, get_next=_get_next, response=_parsed_response)");
}

// --- plain body ---

bool writes_empty_body_guard(const ir::Endpoint& endpoint) {
  if (!endpoint.response_type) return endpoint.response_discarded && endpoint.response_ref_unconstrained;
  if (endpoint.response_type->is<ir::OptionalType>()) return true;
  return endpoint.response_discarded &&
         (endpoint.response_type->is_primitive(ir::PrimitiveKind::Any) || endpoint.response_ref_unconstrained);
}

void append_plain_body(const ir::Endpoint& endpoint, const EndpointSignature& signature, const Twin& twin,
                       const Names& names, python::ImportSet& imports, Lines& lines) {
  const std::string& r = signature.return_annotation;
  if (endpoint.pagination && !endpoint.pagination->next_cursor) {
    const std::string& page = endpoint.pagination->parameter;
    lines.push_back(indent(8) + page + " = " + page + " if " + page + " is not None else 1");
    lines.emplace_back();
  }
  append_request_block(endpoint, twin, false, names, imports, lines);
  lines.push_back(indent(8) + "try:");
  lines.push_back(indent(12) + "if 200 <= _response.status_code < 300:");
  // Only a success may come back without data: an error status with an empty body still raises below.
  if (writes_empty_body_guard(endpoint)) {
    lines.push_back(indent(16) + "if _response is None or not _response.text.strip():");
    lines.push_back(indent(20) + "return " + names.response + "(response=_response, data=None)");
  }
  if (endpoint.response_text) {
    lines.push_back(indent(16) + "return " + names.response + "(response=_response, data=_response.text)");
  } else if (!endpoint.pagination && !endpoint.response_type) {
    lines.push_back(indent(16) + "return " + names.response + "(response=_response, data=None)");
  } else if (!endpoint.pagination) {
    imports.import_from_core("pydantic_utilities", "parse_obj_as");
    append_parsed_cast(lines, 16, "_data = ", r, "_response.json()", ")");
    lines.push_back(indent(16) + "return " + names.response + "(response=_response, data=_data)");
  } else {
    imports.import_from_core("pydantic_utilities", "parse_obj_as");
    append_pager_block(endpoint, signature, twin, names, r, lines);
  }
  append_error_checks(endpoint.errors, 12, imports, lines);
  lines.insert(lines.end(),
               {indent(12) + "_response_json = _response.json()",
                indent(8) + "except " + names.json_decode_error + ":",
                indent(12) + "raise " + names.api_error +
                    "(status_code=_response.status_code, headers=dict(_response.headers), body=_response.text)",
                indent(8) + "except " + names.validation_error + " as e:",
                indent(12) + "raise " + names.parsing_error +
                    "(status_code=_response.status_code, headers=dict(_response.headers), body=_response.json(), "
                    "cause=e)",
                indent(8) + "raise " + names.api_error +
                    "(status_code=_response.status_code, headers=dict(_response.headers), body=_response_json)"});
}

// --- stream bodies ---

Lines item_loop(const ir::Endpoint& endpoint, const Twin& twin, const std::string& item, const Names& names,
                python::ImportSet& imports) {
  const std::string for_(twin.for_);
  const auto* sse_stream = std::get_if<ir::SseStream>(&endpoint.stream);
  // A parameter named json would hide the module, so the module may go by another name.
  const std::string json = sse_stream == nullptr || !sse_stream->events.empty() ? json_module_name(endpoint, imports)
                                                                                : "json";
  if (sse_stream == nullptr) {  // JSON lines
    Lines loop{indent(28) + for_ + " _text in _response." + std::string(twin.a) + "iter_lines():",
               indent(32) + "try:",
               indent(36) + "if len(_text) == 0:",
               indent(40) + "continue"};
    append_parsed_cast(loop, 36, "yield ", item, json + ".loads(_text)", ")");
    loop.insert(loop.end(), {indent(32) + "except Exception:", indent(36) + "pass"});
    return loop;
  }
  const ir::SseStream& sse = *sse_stream;
  const std::string terminator = sse.terminator ? python::string_literal(*sse.terminator) : "None";
  Lines loop{indent(28) + "_event_source = " + names.event_source + "(_response)",
             indent(28) + for_ + " _sse in _event_source." + std::string(twin.a) + "iter_sse():",
             indent(32) + "if _sse.data == " + terminator + ":",
             indent(36) + "return"};
  if (sse.events.empty()) {
    loop.insert(loop.end(),
                {indent(32) + "try:",
                 indent(36) + "yield typing.cast(",
                 indent(40) + item + ",",
                 indent(40) + "parse_sse_obj(",
                 indent(44) + "sse=_sse,",
                 indent(44) + "type_=" + item + ",",
                 indent(40) + "),",
                 indent(36) + ")",
                 indent(32) + "except " + names.json_decode_error + " as e:",
                 indent(36) + "warning(f\"Skipping SSE event with invalid JSON: {e}, sse: {_sse!r}\")",
                 indent(32) + "except (TypeError, ValueError, KeyError, AttributeError) as e:",
                 indent(36) + "warning(",
                 indent(40) + "f\"Skipping SSE event due to model construction error: {type(e).__name__}: {e}, sse: "
                              "{_sse!r}\"",
                 indent(36) + ")",
                 indent(32) + "except Exception as e:",
                 indent(36) + "error(",
                 indent(40) + "f\"Unexpected error processing SSE event: {type(e).__name__}: {e}, sse: {_sse!r}\"",
                 indent(36) + ")"});
    return loop;
  }
  for (std::size_t i = 0; i < sse.events.size(); ++i) {
    const ir::EventVariant& event = sse.events[i];
    const std::string type = python::python_annotation(ir::TypeRef::named(event.type_name), imports, false);
    // The event name is document text: a string in the comparison, literal text (braces doubled) in the
    // f-string of the warning, so no event name can run code when a malformed event arrives.
    loop.insert(loop.end(),
                {indent(32) + (i == 0 ? "if" : "elif") + " _sse.event == " + python::string_literal(event.event_name) +
                     ":",
                 indent(36) + "try:"});
    append_parsed_cast(loop, 40, "yield ", type, json + ".loads(_sse.data)", ")");
    loop.insert(loop.end(),
                {indent(36) + "except Exception as e:",
                 indent(40) + "warning(f\"Failed to parse SSE event '" + python::fstring_text(event.event_name) +
                     "': {e}, sse: {_sse!r}\")"});
  }
  return loop;
}

void append_stream_tail(const ir::Endpoint& endpoint, const Twin& twin, const Names& names,
                        python::ImportSet& imports, Lines& lines) {
  lines.push_back(indent(20) + std::string(twin.read));
  append_error_checks(endpoint.errors, 20, imports, lines);
  lines.insert(lines.end(),
               {indent(20) + "_response_json = _response.json()",
                indent(16) + "except " + names.json_decode_error + ":",
                indent(20) + "raise " + names.api_error + "(",
                indent(24) + "status_code=_response.status_code, headers=dict(_response.headers), body=_response.text",
                indent(20) + ")",
                indent(16) + "except " + names.validation_error + " as e:",
                indent(20) + "raise " + names.parsing_error + "(",
                indent(24) + "status_code=_response.status_code, headers=dict(_response.headers), "
                             "body=_response.json(), cause=e",
                indent(20) + ")",
                indent(16) + "raise " + names.api_error +
                    "(status_code=_response.status_code, headers=dict(_response.headers), body=_response_json)",
                "",
                indent(12) + std::string(twin.yield_)});
}

void append_item_stream_body(const ir::Endpoint& endpoint, const Twin& twin, const std::string& item,
                             const Names& names, python::ImportSet& imports, Lines& lines) {
  append_request_block(endpoint, twin, true, names, imports, lines);
  lines.insert(lines.end(), {"",
                             indent(12) + std::string(twin.async_) + "def _stream() -> " + names.response + "[" +
                                 std::string(twin.iterator) + "[" + item + "]]:",
                             indent(16) + "try:",
                             indent(20) + "if 200 <= _response.status_code < 300:", "",
                             indent(24) + std::string(twin.async_) + "def _iter():"});
  for (std::string& line : item_loop(endpoint, twin, item, names, imports)) lines.push_back(std::move(line));
  lines.insert(lines.end(), {indent(28) + "return", "",
                             indent(24) + "return " + names.response + "(response=_response, data=_iter())"});
  append_stream_tail(endpoint, twin, names, imports, lines);
}

void append_byte_stream_body(const ir::Endpoint& endpoint, const Twin& twin, const Names& names,
                             python::ImportSet& imports, Lines& lines) {
  append_request_block(endpoint, twin, true, names, imports, lines);
  lines.insert(lines.end(),
               {"",
                indent(12) + std::string(twin.async_) + "def _stream() -> " + names.response + "[" +
                    std::string(twin.iterator) + "[bytes]]:",
                indent(16) + "try:",
                indent(20) + "if 200 <= _response.status_code < 300:",
                indent(24) + "_chunk_size = request_options.get(\"chunk_size\", None) if request_options is not None "
                             "else None"});
  if (twin.is_async) {
    lines.insert(lines.end(),
                 {indent(24) + "return " + names.response + "(",
                  indent(28) + "response=_response,",
                  indent(28) + "data=(_chunk async for _chunk in _response.aiter_bytes(chunk_size=_chunk_size)),",
                  indent(24) + ")"});
  } else {
    lines.insert(lines.end(),
                 {indent(24) + "return " + names.response + "(",
                  indent(28) + "response=_response, data=(_chunk for _chunk in "
                               "_response.iter_bytes(chunk_size=_chunk_size))",
                  indent(24) + ")"});
  }
  append_stream_tail(endpoint, twin, names, imports, lines);
}

// --- docstring ---

std::string raw_docstring(const ir::Endpoint& endpoint, const EndpointSignature& signature, Form form,
                          const std::string& return_annotation) {
  DocstringLines lines = docstring_opening(endpoint.description, signature, form == Form::ByteStream);
  lines.emplace_back(form == Form::ItemStream ? kYieldsHeading : kReturnsHeading);
  lines.emplace_back(form == Form::ItemStream ? kYieldsRule : kReturnsRule);
  lines.push_back(indent(8) + return_annotation);
  const bool plain = form == Form::Plain || form == Form::Paginated;
  if (!plain || endpoint.response_type) docstring_optional_text_lines(lines, endpoint.response_description);
  lines.emplace_back(kDocstringQuotes);
  if (plain && endpoint.group_path.empty() && endpoint.openapi_31) {
    for (std::string& line : lines) {
      if (line.empty()) line = indent(8);
    }
  }
  return join_docstring(lines);
}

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

std::string render_raw_endpoint_method(const ir::Endpoint& endpoint, bool is_async, python::ImportSet& imports) {
  const Twin& twin = is_async ? kAsync : kSync;
  const Form form = form_of(endpoint);
  record_imports(endpoint, form, twin, imports);
  const Names names = local_names(imports, twin);
  const EndpointSignature signature = endpoint_signature(endpoint, imports);
  const std::string item = form == Form::ItemStream && endpoint.stream_item_type
                               ? python::python_annotation(*endpoint.stream_item_type, imports, false)
                               : "typing.Any";
  const std::string return_annotation =
      return_annotation_of(endpoint, form, twin, signature, item, names, imports);

  Lines body;
  switch (form) {
    case Form::Plain:
    case Form::Paginated:
      append_plain_body(endpoint, signature, twin, names, imports, body);
      break;
    case Form::ItemStream:
      append_item_stream_body(endpoint, twin, item, names, imports, body);
      break;
    case Form::ByteStream:
      append_byte_stream_body(endpoint, twin, names, imports, body);
      break;
  }
  std::string text;
  if (is_stream(form)) {
    text = indent(4) + (is_async ? "@contextlib.asynccontextmanager" : "@contextlib.contextmanager") + "\n";
  }
  text += render_method_signature(endpoint, signature, return_annotation, is_async, names.request_options) + "\n";
  text += raw_docstring(endpoint, signature, form, return_annotation) + "\n";
  text += join_docstring(body);
  return text;
}

}  // namespace tolvane::emit
