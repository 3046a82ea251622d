// A client method: the endpoint's signature and docstring, and a call of the raw client's method of the same name
// whose result it unwraps. The synchronous and asynchronous forms differ only in the names and keywords below.
#include "emit/clients/client_method.h"

#include <optional>
#include <string>
#include <vector>

#include "emit/clients/endpoint_signature.h"
#include "emit/clients/method_docstring.h"
#include "emit/clients/method_signature.h"
#include "emit/examples/usage_snippet.h"
#include "emit/python/annotation.h"
#include "emit/python/code_printer.h"
#include "ir/api/endpoint.h"
#include "ir/api/streamed_item.h"

namespace tolvane::emit::clients {
namespace {

// The form picks the return annotation, the docstring heading and the body of the method. Both
// stream forms become generators that yield from an open raw response, while the regular form
// returns a value.
enum class Form { TypedStream, ByteStream, Regular };

// Streaming is tested before file, so an endpoint with both flags set is a typed stream.
Form form_of(const ir::Endpoint& endpoint) {
  if (endpoint.response_kind.streaming) return Form::TypedStream;
  if (endpoint.response_kind.file) return Form::ByteStream;
  return Form::Regular;
}

// What differs between the synchronous and the asynchronous form.
struct FormNames {
  // The iterator is spelled with its module because the output uses it as an attribute of typing.
  // The pager is a bare class name, imported from the core pagination module where it is used.
  std::string_view iterator;
  std::string_view pager;
};

// The views in the result point at string literals, so they stay valid after the call.
FormNames form_names(bool is_async) {
  if (is_async) return {"typing.AsyncIterator", "AsyncPager"};
  return {"typing.Iterator", "SyncPager"};
}

// The comparison is exact, so the request method must be in upper case to be recognised.
bool is_head(const ir::Endpoint& endpoint) { return endpoint.request_method == "HEAD"; }

// Gives the text between the brackets of the iterator. Annotating a known item passes `imports`
// along so that the names it uses can be imported; an endpoint without an item type falls back to
// typing.Any.
std::string stream_item_annotation(const ir::Endpoint& endpoint, python::ImportSet& imports) {
  const std::optional<ir::TypeRef> item = ir::streamed_item_type(endpoint);
  if (!item) return "typing.Any";
  return python::python_annotation(*item, imports, false);
}

// Builds the text after the arrow in the signature. The stream forms return from the switch, and
// the regular form leaves it for the checks below. For a synchronous paginated endpoint with items
// annotated Pet and the signature annotation PetPage, the result is SyncPager[Pet, PetPage].
std::string return_annotation(const ir::Endpoint& endpoint, const EndpointSignature& signature, Form form,
                              const FormNames& names, python::ImportSet& imports) {
  switch (form) {
    case Form::TypedStream:
      return std::string(names.iterator) + "[" + stream_item_annotation(endpoint, imports) + "]";
    case Form::ByteStream:
      imports.import_module("typing");
      return std::string(names.iterator) + "[bytes]";
    case Form::Regular: break;
  }
  // Tested before pagination, so a HEAD endpoint is annotated as a dictionary of headers whatever
  // its signature's return annotation says.
  if (is_head(endpoint)) return "typing.Dict[str, str]";
  if (endpoint.pagination) {
    // Each form imports just its own pager, so a module that holds both classes ends up with both
    // names once a paginated endpoint is rendered in each form.
    imports.import_from_core("pagination", names.pager);
    return std::string(names.pager) + "[" + python::python_annotation(endpoint.pagination->item_type, imports, false) +
           ", " + signature.return_annotation + "]";
  }
  return signature.return_annotation;
}

// The line under the Returns heading of the regular form. A page item is shown by its bare name when it is a
// generated type, and the pager is not shown for items that are neither primitives nor generated types.
std::string regular_result_type(const ir::Endpoint& endpoint, const EndpointSignature& signature,
                                const FormNames& names, const python::ImportSet& imports) {
  // Unlike the signature's annotation, this needs a declared response type; a HEAD endpoint
  // without one goes on to the cases below.
  if (is_head(endpoint) && endpoint.response_type) return "typing.Dict[str, str]";
  if (!endpoint.pagination) return signature.return_annotation;
  const ir::TypeRef& item = endpoint.pagination->item_type;
  std::string item_text;
  if (item.is<ir::PrimitiveType>()) {
    // The docstring is plain text and needs no imports, so the annotation is rendered against a
    // throwaway set. It is made for the same module location as the real one, which stays
    // untouched.
    python::ImportSet scratch(imports.location());
    item_text = python::python_annotation(item, scratch, false);
  } else if (const auto* named = item.get_if<ir::NamedType>()) {
    item_text = named->name;
  } else {
    // For example, a page of lists shows only the signature's annotation, without the pager around
    // it.
    return signature.return_annotation;
  }
  return std::string(names.pager) + "[" + item_text + ", " + signature.return_annotation + "]";
}

// The usage example as a block of lines, without indentation, or none when the endpoint shows none.
std::optional<std::string> docstring_example(const ClientContext& context, const ir::Endpoint& endpoint,
                                             bool is_async) {
  examples::ExampleContext example(*context.api);
  example.has_environments = context.has_environments;
  example.namespaced_imports_first = context.examples_as_packaged;
  return examples::usage_snippet(endpoint, example,
                                 examples::SnippetOptions{
                                     .is_async = is_async,
                                     .group_path = endpoint.group_path,
                                     .package = context.api->options.package_name,
                                     .client_class = context.api->options.client_class_name,
                                 });
}

// A download at the root of a 3.0 document shows no example.
bool shows_example(const ir::Endpoint& endpoint, Form form) {
  // All four conditions must hold to suppress the example. A download inside a group, or one
  // without the binary success flag, still asks for its snippet.
  return !(form == Form::ByteStream && endpoint.group_path.empty() && endpoint.response_kind.binary_success &&
           !endpoint.openapi_31);
}

// Writes the opening, the result section and the optional example, in that order.
// `item_annotation` is read for typed streams alone and is empty for the other forms.
void print_docstring(const ClientContext& context, const ir::Endpoint& endpoint, const EndpointSignature& signature,
                     Form form, const FormNames& names, bool is_async, const python::ImportSet& imports,
                     const std::string& item_annotation, python::CodePrinter& p) {
  // Root methods of 3.1 documents have no empty docstring line.
  MethodDocstring docstring(p, form != Form::ByteStream && endpoint.group_path.empty() && endpoint.openapi_31);
  docstring.open(endpoint.description, signature, form == Form::ByteStream);
  switch (form) {
    case Form::TypedStream:
      docstring.section("Yields");
      docstring.line(std::string(names.iterator) + "[" + item_annotation + "]");
      docstring.optional_text(endpoint.response_description);
      break;
    case Form::ByteStream:
      docstring.section("Returns");
      docstring.line(std::string(names.iterator) + "[bytes]");
      docstring.optional_text(endpoint.response_description);
      break;
    case Form::Regular:
      docstring.section("Returns");
      docstring.line(regular_result_type(endpoint, signature, names, imports));
      // The regular form passes on the response description only when a response type is declared;
      // the stream forms pass it on without that check.
      if (endpoint.response_type) docstring.optional_text(endpoint.response_description);
      break;
  }
  if (shows_example(endpoint, form)) {
    // The snippet is built before the heading is printed, so an endpoint that yields none leaves
    // neither a blank line nor an empty Examples section.
    if (const auto example = docstring_example(context, endpoint, is_async)) {
      docstring.empty_line();
      docstring.section("Examples");
      docstring.example(*example, context.api->options.departures);
    }
  }
  docstring.close();
}

// The raw client's method called with every argument by name, except the path parameters.
std::string raw_call(const ir::Endpoint& endpoint, const EndpointSignature& signature,
                     std::string_view prefix) {
  // Path parameters come first because Python rejects a positional argument after a keyword one.
  // With the path parameter id and the parameter limit, a method get gives
  // self._raw_client.get(id, limit=limit, request_options=request_options).
  std::vector<python::TypeExpr> items;
  for (const PositionalParameter& parameter : signature.positional) {
    items.push_back(python::TypeExpr::text(parameter.name));
  }
  for (const SignatureParameter* parameter : partition_parameters(signature)) {
    items.push_back(python::TypeExpr::text(parameter->name + "=" + parameter->name));
  }
  items.push_back(python::TypeExpr::text("request_options=request_options"));
  // The prefix is part of the group's opening text, so the renderer lays out the call with "await
  // " already in front of it.
  return python::render_type_expr(python::TypeExpr::group(
      std::string(prefix) + "self._raw_client." + endpoint.method_name + "(", std::move(items), ")"));
}

void print_body(const ir::Endpoint& endpoint, const EndpointSignature& signature, Form form, bool is_async,
                python::CodePrinter& p) {
  // The raw call is passed without "await " even in the asynchronous form, since `async with`
  // enters the object it returns. The yields sit inside the block, so the response stays open
  // while the caller iterates, and nothing is sent before the first item is requested.
  if (form != Form::Regular) {
    const std::string call = raw_call(endpoint, signature, "");
    // Python does not allow `yield from` in an asynchronous generator, so this form loops over the
    // chunks itself.
    if (is_async) {
      p.emit(R"(
          async with $call$ as r:
              async for _chunk in r.data:
                  yield _chunk
          )",
             {{"call", call}});
    } else {
      p.emit(R"(
          with $call$ as r:
              yield from r.data
          )",
             {{"call", call}});
    }
    return;
  }
  const std::string call = raw_call(endpoint, signature, is_async ? "await " : "");
  // The raw method's result is returned whole, because the caller needs the pager and not the data
  // of one page.
  if (endpoint.pagination) {
    p.emit("return $call$", {{"call", call}});
    return;
  }
  p.emit(R"(
      _response = $call$
      return $result$
      )",
         {{"call", call}, {"result", is_head(endpoint) ? "_response.headers" : "_response.data"}});
}

}  // namespace

// The signature and both annotations are worked out before anything is printed, and they record
// the imports they need in `imports`. The caller must therefore render its import block only after
// this call.
std::string render_client_method(const ClientContext& context, const ir::Endpoint& endpoint, bool is_async,
                                 python::ImportSet& imports) {
  const Form form = form_of(endpoint);
  const FormNames names = form_names(is_async);
  const EndpointSignature signature = endpoint_signature(endpoint, imports);
  const std::string annotation = return_annotation(endpoint, signature, form, names, imports);
  const std::string item_annotation = form == Form::TypedStream ? stream_item_annotation(endpoint, imports) : "";
  // Starts one level deep, which puts the `def` line at the 4 spaces of a class member.
  python::CodePrinter method(1);
  method.line(render_method_signature(endpoint, signature, annotation, is_async));
  auto in_body = method.indent();
  print_docstring(context, endpoint, signature, form, names, is_async, imports, item_annotation, method);
  print_body(endpoint, signature, form, is_async, method);
  return std::move(method).block();
}

}  // namespace tolvane::emit::clients
