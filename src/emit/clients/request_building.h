// The path and the keyword-argument lines of a raw endpoint method's request call: query parameters, body,
// files, headers with the content type, and the request options.
#pragma once

#include <string>

#include "base/departure_options.h"
#include "emit/python/import_set.h"
#include "ir/api/endpoint_fwd.h"

namespace tolvane::emit::python {
class CodePrinter;
}  // namespace tolvane::emit::python

namespace tolvane::emit::clients {

// The path argument without indentation or comma: "" for an empty path, a string of the path without its
// leading "/" when it has no placeholder, else an f-string whose client-variable and path-parameter
// placeholders encode their values. Literal text is escaped, and its braces doubled inside the f-string.
std::string render_request_path(const ir::Endpoint& endpoint, python::ImportSet& imports);

// The name under which the method reaches the JSON module, recording its import: "json", or "_json" (the
// module then imports json under that alias) when a parameter of the method is itself named json.
std::string json_module_name(const ir::Endpoint& endpoint, python::ImportSet& imports);

// Prints the call's arguments at the printer's depth (dict entries a step deeper): params, the body (json, data,
// files or content), headers, request options, omit and the multipart switch, recording their imports.
void print_request_arguments(const ir::Endpoint& endpoint, const base::DepartureOptions& departures,
                             python::ImportSet& imports, python::CodePrinter& printer);

}  // namespace tolvane::emit::clients
