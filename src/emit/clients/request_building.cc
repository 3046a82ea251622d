// The request call's path and argument lines. Every wire name, path text and header value from the document
// is written through the Python string helpers, so no document text can end a string or an f-string early.
#include "emit/clients/request_building.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/departure.h"
#include "emit/clients/request_content_type.h"
#include "emit/python/annotation.h"
#include "emit/python/code_printer.h"
#include "emit/python/string_text.h"
#include "ir/api/endpoint.h"
#include "ir/types/multipart_item_parts.h"
#include "naming/ordering.h"

namespace tolvane::emit::clients {
namespace {

using Lines = std::vector<std::string>;

using python::CodePrinter;

// The call that writes a value by its annotation; `quote` encloses "write", single inside a path's f-string.
std::string convert_call(std::string_view value, std::string_view annotation, char quote = '"') {
  return "convert_and_respect_annotation_metadata(object_=" + std::string(value) +
         ", annotation=" + std::string(annotation) + ", direction=" + quote + "write" + quote + ")";
}

void import_convert(python::ImportSet& imports) {
  imports.import_from_core("serialization", "convert_and_respect_annotation_metadata");
}

// The keyword arguments that name a style: `style="form", explode=True`, with single quotes inside a path's
// f-string, which cannot hold the quote that encloses it before Python 3.12.
std::string style_arguments(const ir::WireStyle& wire, char quote = '"') {
  return "style=" + std::string(1, quote) + wire.style + std::string(1, quote) +
         ", explode=" + (wire.explode ? "True" : "False");
}

const ir::TypeRef& without_optionals(const ir::TypeRef& type) {
  const ir::TypeRef* current = &type;
  while (const auto* optional = current->get_if<ir::OptionalType>()) current = &*optional->inner;
  return *current;
}

// The annotation a body property is converted with: Optional when the argument may be None.
std::string property_annotation(const ir::BodyProperty& property, python::ImportSet& imports) {
  const std::string annotation = python::python_annotation(property.type_ref, imports, true);
  if (!property.is_optional || property.type_ref.is<ir::OptionalType>()) return annotation;
  return python::optional_annotation(annotation);
}

// --- path ---

// A text as a Python string in single quotes where it needs no escape, so that it can stand in a path's f-string;
// else as the string helpers write it, which makes the path a sum of strings.
std::string path_string_literal(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '\'' && c != '\\' && c != '{' && c != '}';
  });
  return plain ? "'" + std::string(text) + "'" : python::string_literal(text);
}

// The first client variable and the first path parameter of each name, found without searching the lists for each
// of a path's placeholders.
struct PlaceholderOwners {
  explicit PlaceholderOwners(const ir::Endpoint& endpoint) {
    for (const ir::ClientVariable& variable : endpoint.client_variables) {
      variables.try_emplace(variable.name, &variable);
    }
    for (const ir::PathParameter& parameter : endpoint.path_parameters) {
      parameters.try_emplace(parameter.name, &parameter);
    }
  }
  std::unordered_map<std::string_view, const ir::ClientVariable*> variables;
  std::unordered_map<std::string_view, const ir::PathParameter*> parameters;
};

// The expression that replaces one "{name}" placeholder: a client variable first, then a path parameter.
std::optional<std::string> placeholder_value(const PlaceholderOwners& owners, std::string_view name,
                                             python::ImportSet& imports) {
  if (const auto variable = owners.variables.find(name); variable != owners.variables.end()) {
    return "encode_path_param(self._client_wrapper._" + variable->second->parameter + ")";
  }
  if (const auto found = owners.parameters.find(name); found != owners.parameters.end()) {
    const ir::PathParameter& parameter = *found->second;
    std::string value = parameter.python_name;
    if (parameter.complex_value) {
      import_convert(imports);
      value = convert_call(parameter.python_name, python::python_annotation(parameter.type_ref, imports, true), '\'');
    }
    if (!parameter.wire_style) return "encode_path_param(" + value + ")";
    imports.import_from_core("parameter_styles", "encode_styled_path");
    std::string call = "encode_styled_path(" + value + ", " + style_arguments(*parameter.wire_style, '\'');
    if (parameter.wire_style->style == "matrix") call += ", name=" + path_string_literal(parameter.name);
    return call + ")";
  }
  return std::nullopt;
}

// A path as literal text and expressions in turn, starting and ending with text (possibly empty).
struct PathPieces {
  std::vector<std::string_view> texts;
  std::vector<std::string> expressions;
};

// The path as an f-string; or, when an expression holds a double quote or a backslash (a literal type's value
// in an annotation), which an f-string expression cannot hold before Python 3.12, as a sum of strings.
std::string path_expression(const PathPieces& pieces) {
  const bool plain = std::none_of(pieces.expressions.begin(), pieces.expressions.end(), [](const std::string& e) {
    return e.find_first_of("\"\\") != std::string::npos;
  });
  if (plain) {
    std::string text = "f\"" + python::fstring_text(pieces.texts.front());
    for (std::size_t i = 0; i < pieces.expressions.size(); ++i) {
      text += "{" + pieces.expressions[i] + "}" + python::fstring_text(pieces.texts[i + 1]);
    }
    return text + "\"";
  }
  std::vector<std::string> terms;
  if (!pieces.texts.front().empty()) terms.push_back(python::string_literal(pieces.texts.front()));
  for (std::size_t i = 0; i < pieces.expressions.size(); ++i) {
    terms.push_back(pieces.expressions[i]);
    if (!pieces.texts[i + 1].empty()) terms.push_back(python::string_literal(pieces.texts[i + 1]));
  }
  std::string text;
  for (const std::string& term : terms) text += (text.empty() ? "" : " + ") + term;
  return text;
}

// --- query parameters ---

// The texts of the items of a list value joined by commas, as the simple and the non-exploded form styles write them:
// booleans as JSON spells them, date-times in ISO 8601, other items as str() gives them.
std::string joined_items(const ir::TypeRef& item_type, const std::string& name) {
  const ir::TypeRef& item = without_optionals(item_type);
  if (item.is_primitive(ir::PrimitiveKind::Bool)) return "\",\".join(str(item).lower() for item in " + name + ")";
  if (item.is_primitive(ir::PrimitiveKind::DateTime)) return "\",\".join(item.isoformat() for item in " + name + ")";
  return "\",\".join(map(str, " + name + "))";
}

// The list's item type, or none for a value that is no list.
const ir::TypeRef* list_item(const ir::TypeRef& type) {
  const ir::TypeRef& bare = without_optionals(type);
  if (const auto* list = bare.get_if<ir::ListType>()) return &*list->inner;
  if (const auto* set = bare.get_if<ir::SetType>()) return &*set->inner;
  return nullptr;
}

// A header parameter's value as text: str() spells booleans `True`, date-times with a blank and lists as Python
// writes them, none of which the simple style allows.
std::string header_value(const ir::HeaderParameter& header, const base::DepartureOptions& departures,
                         python::ImportSet& imports) {
  const std::string& name = header.python_name;
  if (header.wire_style) {
    imports.import_from_core("parameter_styles", "encode_styled_header");
    return "encode_styled_header(" + name + ", explode=" + (header.wire_style->explode ? "True" : "False") + ")";
  }
  const ir::TypeRef& bare = without_optionals(header.type_ref);
  if (header.is_enum && !departs(departures, base::Departure::kEnumHeaderValueText)) return name + ".value";
  if (!header.is_enum && departs(departures, base::Departure::kParameterValueText)) {
    if (bare.is_primitive(ir::PrimitiveKind::Bool)) return "str(" + name + ").lower()";
    if (bare.is_primitive(ir::PrimitiveKind::DateTime)) return name + ".isoformat()";
    if (const ir::TypeRef* item = list_item(bare)) return joined_items(*item, name);
  }
  // An enum header's value is its text through str(): the generated enums are string enums whose str() is the
  // value, and a plain str (which the signature's callers pass as they do in the query and the body) is itself.
  return "str(" + name + ")";
}

std::string query_value(const ir::QueryParameter& parameter, const base::DepartureOptions& departures,
                        python::ImportSet& imports);

// `"name": value,`; or, for a value sent in a style of its own, the fields the runtime writes for it spread in.
std::string query_entry(const ir::QueryParameter& parameter, const base::DepartureOptions& departures,
                        python::ImportSet& imports) {
  const std::string wire = python::string_literal(parameter.name);
  if (!parameter.wire_style) return wire + ": " + query_value(parameter, departures, imports) + ",";
  imports.import_from_core("parameter_styles", "encode_styled_fields");
  return "**encode_styled_fields(" + wire + ", " + query_value(parameter, departures, imports) + ", " +
         style_arguments(*parameter.wire_style) + "),";
}

std::string query_value(const ir::QueryParameter& parameter, const base::DepartureOptions& departures,
                        python::ImportSet& imports) {
  const std::string& name = parameter.python_name;
  if (parameter.comma_separated) {
    // Joined by the runtime, which writes the commas between items as they are and encodes those inside an item:
    // joined here, ["a,b"] and ["a", "b"] would send one query.
    if (departs(departures, base::Departure::kParameterValueText)) {
      imports.import_from_core("parameter_styles", "join_form_items");
      return "join_form_items(" + name + ")";
    }
    return "\",\".join(map(str, " + name + ")) if isinstance(" + name + ", (list, tuple, set)) else " + name;
  }
  if (parameter.complex_value) {
    import_convert(imports);
    const ir::TypeRef* type = &parameter.type_ref;
    if (const auto* list = type->get_if<ir::ListType>()) {
      type = &*list->inner;
    } else if (const auto* set = type->get_if<ir::SetType>()) {
      type = &*set->inner;
    }
    return convert_call(name, python::python_annotation(*type, imports, true));
  }
  const ir::TypeRef& bare = without_optionals(parameter.type_ref);
  const bool always_set = parameter.required && !parameter.nullable;
  const auto guarded = [&](const std::string& call) {
    return always_set ? call : call + " if " + name + " is not None else None";
  };
  std::string value = name;
  if (bare.is_primitive(ir::PrimitiveKind::Date) || parameter.date_kind == ir::PrimitiveKind::Date) {
    value = guarded("str(" + name + ")");
  } else if (bare.is_primitive(ir::PrimitiveKind::DateTime) || parameter.date_kind == ir::PrimitiveKind::DateTime) {
    imports.import_from_core("datetime_utils", "serialize_datetime");
    value = guarded("serialize_datetime(" + name + ")");
  }
  return value;
}

// `name={`, the entries one step deeper, `},`.
void print_dict_argument(CodePrinter& p, std::string_view name, const Lines& entries) {
  p.emit("$name$={", {{"name", name}});
  {
    auto in_dict = p.indent();
    for (const std::string& entry : entries) p.line(entry);
  }
  p.emit("},");
}

// The fields of each parameter as a dict of its own, merged by the runtime, which keeps every value of a key that
// two of them send: in one dict literal the later entry would replace the earlier in silence.
// One parameter's or property's field entry as an argument of merge_fields: a spread (`**fields`) as its mapping,
// a `"key": value,` entry as a dict of its own.
void print_merged_entry(std::string_view entry, CodePrinter& p) {
  if (entry.starts_with("**")) {
    p.line(entry.substr(2));
  } else if (!entry.empty()) {
    p.line("{" + std::string(entry.substr(0, entry.size() - 1)) + "},");
  }
}

void print_merged_query(const ir::Endpoint& endpoint, const base::DepartureOptions& departures,
                        python::ImportSet& imports, CodePrinter& p) {
  imports.import_from_core("merged_fields", "merge_fields");
  p.emit("params=merge_fields(");
  {
    auto in_call = p.indent();
    for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
      print_merged_entry(query_entry(parameter, departures, imports), p);
    }
  }
  p.emit("),");
}

void print_query(const ir::Endpoint& endpoint, const base::DepartureOptions& departures, python::ImportSet& imports,
                 CodePrinter& p) {
  if (endpoint.query_parameters.empty()) return;
  if (ir::shares_wire_keys(endpoint.query_parameters)) {
    print_merged_query(endpoint, departures, imports, p);
    return;
  }
  Lines entries;
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
    entries.push_back(query_entry(parameter, departures, imports));
  }
  print_dict_argument(p, "params", entries);
}

// --- body ---

void print_single(const ir::SingleBody& body, python::ImportSet& imports, CodePrinter& p) {
  if (!body.complex) {
    p.emit("json=request,");
    return;
  }
  import_convert(imports);
  std::string annotation = python::python_annotation(body.type_ref, imports, true);
  if (!body.required) annotation = python::optional_annotation(annotation);
  const bool form = body.content_type == "application/x-www-form-urlencoded";
  p.emit("$argument$=$value$,", {{"argument", form ? "data" : "json"}, {"value", convert_call("request", annotation)}});
}

void print_inline(const ir::Endpoint& endpoint, const ir::InlineBody& body, python::ImportSet& imports,
                  CodePrinter& p) {
  Lines entries;
  for (const ir::BodyProperty& property : body.properties) {
    if (endpoint.stream_condition_property && property.wire_name == *endpoint.stream_condition_property) continue;
    // The method's argument is the property's Python name, prefixed or not, so that is what is sent.
    const std::string& value = property.python_name;
    const std::string wire = python::string_literal(property.wire_name);
    if (property.is_complex) {
      import_convert(imports);
      entries.push_back(wire + ": " + convert_call(value, property_annotation(property, imports)) + ",");
    } else {
      entries.push_back(wire + ": " + value + ",");
    }
  }
  if (endpoint.stream_condition_property) {
    entries.push_back(python::string_literal(*endpoint.stream_condition_property) + ": " +
                      (endpoint.is_stream_variant ? "True" : "False") + ",");
  }
  print_dict_argument(p, "json", entries);
}

bool names_json(const ir::Endpoint& endpoint) {
  const auto is_json = [](const auto& item) { return item.python_name == "json"; };
  const auto any_json = [&](const auto& items) { return std::any_of(items.begin(), items.end(), is_json); };
  if (endpoint.body) {
    const auto* form = std::get_if<ir::FormBody>(&*endpoint.body);
    if (form != nullptr && any_json(form->properties)) return true;
    const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body);
    if (inline_body != nullptr && any_json(inline_body->properties)) return true;
  }
  return any_json(endpoint.path_parameters) || any_json(endpoint.query_parameters) ||
         any_json(endpoint.header_parameters) || any_json(endpoint.idempotency_headers);
}

bool is_list_type(const ir::TypeRef& type) {
  if (type.is<ir::ListType>()) return true;
  const auto* optional = type.get_if<ir::OptionalType>();
  return optional != nullptr && optional->inner->is<ir::ListType>();
}

// The entries of the form's data and files, each printed at the depth of a dict entry.
struct FormEntries {
  CodePrinter data;
  CodePrinter files;
};

// An entry of the form's files. With a guard it is sent only when the guard holds: its dict on one line, or with
// the entry on a line of its own when `spread`.
void emit_file_part(CodePrinter& files, const std::string& wire, const std::string& value, const std::string& guard,
                    bool spread) {
  if (guard.empty()) {
    files.emit("$wire$: $value$,", {{"wire", wire}, {"value", value}});
    return;
  }
  const std::string entry = wire + ": " + value;
  files.emit(R"(
      **(
          $dict$
          if $guard$
          else {}
      ),
      )",
             {{"dict", spread ? "{\n    " + entry + "\n}" : "{" + entry + "}"}, {"guard", guard}});
}

// Whether the property's value is sent as JSON text that the json module writes.
bool dumps_json(const ir::BodyProperty& property) {
  if (!property.is_json_part) return false;
  return !property.content_type || !is_list_type(property.type_ref) || ir::declares_json_content_type(property);
}

void append_form_property(const ir::BodyProperty& property, bool multipart, const std::string& json_module,
                          const base::DepartureOptions& departures, python::ImportSet& imports,
                          FormEntries& entries) {
  const std::string wire = python::string_literal(property.wire_name);
  const std::string& name = property.python_name;
  if (property.content_type || property.is_json_part) {
    // A JSON part without a declared content type has the default one of an object, which the part must name.
    const std::string content_type = python::string_literal(property.content_type.value_or("application/json"));
    if (!property.is_file && property.content_type && !dumps_json(property) &&
        departs(departures, base::Departure::kMultipartFieldPartsByType)) {
      // A scalar, or scalar items, of a declared type: fields the runtime writes as their text, a part per item,
      // never as files. (The guard of a list is the JSON part's, which None never reaches.)
      imports.import_from(python::relative_prefix(imports.location()), "core");
      const std::string value =
          "core.with_content_type(file=" + name + ", default_content_type=" + content_type + ", field=True)";
      const bool items = property.is_json_part;
      // The import the reference's part of the items (or of a scalar admitting null) needs stays, so that the
      // module's imports read the same.
      if (items || property.nullable_scalar_text) imports.import_from_core("jsonable_encoder", "jsonable_encoder");
      const std::string guard = !property.is_optional ? ""
                                : items              ? name + " is not OMIT"
                                                     : name + " is not None and " + name + " is not OMIT";
      emit_file_part(entries.files, wire, value, guard, !items);
      return;
    }
    if (property.is_json_part) {
      imports.import_from_core("jsonable_encoder", "jsonable_encoder");
      const std::string inner = dumps_json(property) ? json_module + ".dumps(jsonable_encoder(" + name + "))"
                                                     : "jsonable_encoder(" + name + ")";
      const std::string value = "(None, " + inner + ", " + content_type + ")";
      emit_file_part(entries.files, wire, value, property.is_optional ? name + " is not OMIT" : "", false);
      return;
    }
    // `core` is imported here too: the file parameters' annotations are not the only users of the module.
    imports.import_from(python::relative_prefix(imports.location()), "core");
    const std::string value = "core.with_content_type(file=" + name + ", default_content_type=" + content_type + ")";
    // An omitted part holds OMIT (its default), which must not be wrapped into a file tuple and sent.
    emit_file_part(entries.files, wire, value,
                   property.is_optional ? name + " is not None and " + name + " is not OMIT" : "", true);
    return;
  }
  if (property.is_deep_object) {
    // Spread into bracketed fields by the runtime; None and OMIT send none.
    imports.import_from_core("form_encoder", "encode_deep_object");
    std::string value = name;
    if (property.is_complex) {
      import_convert(imports);
      value = convert_call(name, property_annotation(property, imports));
    }
    entries.data.emit("**encode_deep_object($wire$, $value$, omit=OMIT),", {{"wire", wire}, {"value", value}});
    return;
  }
  if (property.wire_style) {
    imports.import_from_core("parameter_styles", "encode_styled_fields");
    std::string value = name;
    if (property.is_complex) {
      import_convert(imports);
      value = convert_call(name, property_annotation(property, imports));
    }
    entries.data.emit("**encode_styled_fields($wire$, $value$, $style$, omit=OMIT),",
                      {{"wire", wire}, {"value", value}, {"style", style_arguments(*property.wire_style)}});
    return;
  }
  std::string value = name;
  if (ir::sends_item_parts(property, multipart)) {
    // Repeated fields, one an item, each as its JSON value (an enum member's value, a date's text).
    imports.import_from_core("jsonable_encoder", "jsonable_encoder");
    value = "jsonable_encoder(" + name + ")";
    if (property.is_optional) value += " if " + name + " is not OMIT else OMIT";
  } else if (property.is_complex && !property.is_file) {
    import_convert(imports);
    entries.data.emit("$wire$: $value$,",
                      {{"wire", wire}, {"value", convert_call(name, property_annotation(property, imports))}});
    return;
  }
  CodePrinter& target = property.is_file ? entries.files : entries.data;
  if (property.is_file && property.is_optional) {
    target.emit("**({$wire$: $value$} if $value$ is not None else {}),", {{"wire", wire}, {"value", value}});
  } else {
    target.emit("$wire$: $value$,", {{"wire", wire}, {"value", value}});
  }
}

// A form whose properties may send the same key: each property's fields a dict of its own, merged by the runtime as
// the query's are (see print_merged_query), with its omitted values left out.
void print_merged_form(const ir::FormBody& body, const std::string& json_module,
                       const base::DepartureOptions& departures, python::ImportSet& imports, CodePrinter& p) {
  imports.import_from_core("merged_fields", "merge_fields");
  CodePrinter files;
  p.emit("data=merge_fields(");
  {
    auto in_call = p.indent();
    for (const ir::BodyProperty& property : body.properties) {
      FormEntries one;
      append_form_property(property, body.multipart, json_module, departures, imports, one);
      std::string_view data = one.data.text();
      while (!data.empty()) {
        const std::size_t end = data.find('\n');
        print_merged_entry(data.substr(0, end), p);
        data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
      }
      if (!one.files.empty()) files.lines(one.files.text());
    }
    p.line("omit=OMIT,");
  }
  p.emit("),");
  if (!files.empty()) print_dict_argument(p, "files", {std::move(files).block()});
}

void print_form(const ir::Endpoint& endpoint, const ir::FormBody& body, const base::DepartureOptions& departures,
                python::ImportSet& imports, CodePrinter& p) {
  const bool json_parts = std::any_of(body.properties.begin(), body.properties.end(), dumps_json);
  std::string json_module = "json";
  if (json_parts || names_json(endpoint) || !departs(departures, base::Departure::kUnusedFormJsonImport)) {
    json_module = json_module_name(endpoint, imports);
  } else {
    imports.import_unused_json();
  }
  FormEntries entries;
  if (ir::shares_wire_keys(body.properties)) {
    print_merged_form(body, json_module, departures, imports, p);
    return;
  }
  for (const ir::BodyProperty& property : body.properties) {
    append_form_property(property, body.multipart, json_module, departures, imports, entries);
  }
  if (!entries.data.empty()) {
    print_dict_argument(p, "data", {std::move(entries.data).block()});
  } else if (!entries.files.empty()) {
    p.emit("data={},");
  }
  if (!entries.files.empty()) {
    print_dict_argument(p, "files", {std::move(entries.files).block()});
  } else if (body.multipart) {
    p.emit("files={},");
  }
}

void print_body(const ir::Endpoint& endpoint, const base::DepartureOptions& departures, python::ImportSet& imports,
                CodePrinter& p) {
  if (!endpoint.body) return;
  if (const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body)) {
    print_single(*single, imports, p);
  } else if (const auto* properties = std::get_if<ir::InlineBody>(&*endpoint.body)) {
    print_inline(endpoint, *properties, imports, p);
  } else if (std::holds_alternative<ir::RawBytesBody>(*endpoint.body)) {
    p.emit("content=request,");
  } else {
    print_form(endpoint, std::get<ir::FormBody>(*endpoint.body), departures, imports, p);
  }
}

// --- headers ---

// `**self._client_wrapper.security_headers(("a", "b"), ("c",)),`: each alternative a tuple of scheme names.
std::string security_headers_entry(const ir::Endpoint& endpoint) {
  std::string arguments;
  for (const std::vector<std::string>& alternative : endpoint.security_alternatives) {
    std::string names;
    for (const std::string& scheme : alternative) names += python::verbatim_string_literal(scheme) + ", ";
    if (alternative.size() > 1) names.resize(names.size() - 2);
    arguments += (arguments.empty() ? "(" : ", (") + names + ")";
  }
  return "**self._client_wrapper.security_headers(" + arguments + "),";
}

void print_headers(const ir::Endpoint& endpoint, const base::DepartureOptions& departures, python::ImportSet& imports,
                   CodePrinter& p) {
  const std::optional<std::string> content_type = request_content_type(endpoint, departures);
  if (!content_type && endpoint.header_parameters.empty() && endpoint.constant_headers.empty() &&
      endpoint.idempotency_headers.empty() && endpoint.security_alternatives.empty()) {
    return;
  }
  Lines lines;
  // The credentials of the operation's own security come first: the headers it declares stay its own.
  if (!endpoint.security_alternatives.empty()) lines.push_back(security_headers_entry(endpoint));
  if (content_type) lines.push_back("\"content-type\": " + python::string_literal(*content_type) + ",");
  std::vector<std::pair<std::string, std::string>> entries;
  for (const ir::ConstantHeader& header : endpoint.constant_headers) {
    entries.emplace_back(header.name,
                         python::string_literal(header.name) + ": " + python::string_literal(header.value) + ",");
  }
  for (const ir::HeaderParameter& header : endpoint.header_parameters) {
    const std::string value = header_value(header, departures, imports);
    entries.emplace_back(header.name,
                         python::string_literal(header.name) + ": " + value + " if " + header.python_name +
                             " is not None else None,");
  }
  naming::sort_by_name_index(entries, endpoint.declared_header_names);
  for (auto& [name, line] : entries) lines.push_back(std::move(line));
  for (const ir::HeaderParameter& header : endpoint.idempotency_headers) {
    lines.push_back(python::string_literal(header.name) + ": str(" + header.python_name + ") if " + header.python_name +
                    " is not None else None,");
  }
  print_dict_argument(p, "headers", lines);
}

}  // namespace

std::string json_module_name(const ir::Endpoint& endpoint, python::ImportSet& imports) {
  if (names_json(endpoint)) {
    imports.use_json();
    return "_json";
  }
  imports.import_module("json");
  return "json";
}

std::string render_request_path(const ir::Endpoint& endpoint, python::ImportSet& imports) {
  if (endpoint.path.empty()) return "\"\"";
  const std::string_view rest = std::string_view(endpoint.path).substr(endpoint.path.front() == '/' ? 1 : 0);
  if (rest.find('{') == std::string_view::npos) return python::string_literal(rest);
  const PlaceholderOwners owners(endpoint);
  PathPieces pieces;
  std::size_t literal_start = 0;
  std::size_t at = 0;
  while ((at = rest.find('{', at)) != std::string_view::npos) {
    const std::size_t close = rest.find('}', at + 1);
    if (close == std::string_view::npos) break;
    std::optional<std::string> value = placeholder_value(owners, rest.substr(at + 1, close - at - 1), imports);
    if (!value) {
      ++at;
      continue;
    }
    pieces.texts.push_back(rest.substr(literal_start, at - literal_start));
    pieces.expressions.push_back(std::move(*value));
    literal_start = at = close + 1;
  }
  pieces.texts.push_back(rest.substr(literal_start));
  return path_expression(pieces);
}

void print_request_arguments(const ir::Endpoint& endpoint, const base::DepartureOptions& departures,
                             python::ImportSet& imports, CodePrinter& p) {
  if (names_json(endpoint)) imports.note_json_argument();
  print_query(endpoint, departures, imports, p);
  print_body(endpoint, departures, imports, p);
  print_headers(endpoint, departures, imports, p);
  p.emit("request_options=$options$,",
         {{"options", endpoint.retries_disabled ? "_request_options_with_retries_disabled" : "request_options"}});
  if (endpoint.body) p.emit("omit=OMIT,");
  if (const auto* single = endpoint.body ? std::get_if<ir::SingleBody>(&*endpoint.body) : nullptr;
      single != nullptr && single->sends_null) {
    p.emit("send_json_null=True,");
  }
  if (const auto* form = endpoint.body ? std::get_if<ir::FormBody>(&*endpoint.body) : nullptr;
      form != nullptr && form->multipart) {
    p.emit("force_multipart=True,");
  }
  if (endpoint.marked_idempotent && departs(departures, base::Departure::kIdempotentOperationSentAgain)) {
    p.emit("idempotent=True,");
  }
}

}  // namespace tolvane::emit::clients
