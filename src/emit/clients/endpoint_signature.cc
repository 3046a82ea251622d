// The parameter lists and return annotation of an endpoint's Python method, shared by the client writers and the
// reference document.
#include "emit/clients/endpoint_signature.h"

#include <algorithm>
#include <iterator>

#include "emit/python/annotation.h"
#include "emit/python/module_location.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::clients {
namespace {

// A required parameter keeps its annotation (one that admits None defaults to None); an optional one is made
// Optional unless it admits None already, and defaults to None.
SignatureParameter signature_parameter(std::string name, std::string annotation, bool admits_none, bool required,
                                       std::optional<std::string> description) {
  if (!required && !admits_none) annotation = python::optional_annotation(annotation);
  std::optional<std::string> default_value;
  if (!required || admits_none) default_value = "None";
  return {std::move(name), std::move(annotation), std::move(default_value), std::move(description)};
}

// A keyword parameter annotated with the type; an Optional type admits None.
SignatureParameter typed_parameter(std::string name, const ir::TypeRef& type, python::ImportSet& imports,
                                   bool input_position, const python::AnnotationSpelling& spelling, bool required,
                                   std::optional<std::string> description) {
  return signature_parameter(std::move(name), python::python_annotation(type, imports, input_position, spelling),
                             type.is<ir::OptionalType>(), required, std::move(description));
}

// The item type of a list (or of an Optional list), when the type is one.
const ir::TypeRef* list_item(const ir::TypeRef& type, bool through_optional_wrapper) {
  // The result points into `type`, so it is valid only as long as the caller's type is. With the
  // flag set, a bare list gives null, so for a given type at most one of the two ways of calling
  // this finds an item.
  const ir::TypeRef* current = &type;
  if (through_optional_wrapper) {
    const auto* optional = current->get_if<ir::OptionalType>();
    if (optional == nullptr) return nullptr;
    current = &*optional->inner;
  }
  const auto* list = current->get_if<ir::ListType>();
  return list == nullptr ? nullptr : &*list->inner;
}

// Picks one of three forms: an item or a sequence of items, a plain sequence, or the type as it
// stands. List types are spelled here by hand instead of through `typed_parameter`, so that the
// sequence head comes from `spelling`. A declared default value is applied in the last form only.
SignatureParameter query_parameter(const ir::QueryParameter& parameter, python::ImportSet& imports,
                                   const python::AnnotationSpelling& spelling) {
  const std::string_view sequence = python::input_sequence_head(spelling);
  // A nullable parameter counts as not required, so it becomes Optional and defaults to None even
  // if the document requires it.
  const bool required = parameter.required && !parameter.nullable;
  const ir::TypeRef* direct_item = list_item(parameter.type_ref, false);
  const ir::TypeRef* optional_item = list_item(parameter.type_ref, true);
  if (parameter.array_or_scalar && (direct_item != nullptr || optional_item != nullptr)) {
    const ir::TypeRef* item = direct_item != nullptr ? direct_item : optional_item;
    // Drops the item's own Optional, since the annotation is used twice below and the whole is
    // wrapped in Optional anyway.
    if (const auto* optional = item->get_if<ir::OptionalType>()) item = &*optional->inner;
    const std::string annotation = python::python_annotation(*item, imports, false, spelling);
    // The sequence head brings its own opening bracket, so the three closing ones end the
    // sequence, the Union and the Optional, in that order. For a list of `str` the result is
    // `typing.Optional[typing.Union[str, ` followed by the head, `str` and `]]]`. This form is
    // Optional with a None default whether or not the parameter is required.
    return {parameter.python_name,
            "typing.Optional[typing.Union[" + annotation + ", " + std::string(sequence) + annotation + "]]]", "None",
            parameter.description};
  }
  if (direct_item != nullptr || optional_item != nullptr) {
    const ir::TypeRef* item = direct_item != nullptr ? direct_item : optional_item;
    const std::string annotation =
        std::string(sequence) + python::python_annotation(*item, imports, false, spelling) + "]";
    // `list_item` has already taken off an outer Optional, so it must be put back: passing false
    // for both `admits_none` and `required` makes `signature_parameter` wrap the sequence again
    // and default it to None. Only a bare list that is required stays without a default.
    return signature_parameter(parameter.python_name, annotation, false, direct_item != nullptr && required,
                               parameter.description);
  }
  SignatureParameter out = typed_parameter(parameter.python_name, parameter.type_ref, imports, false, spelling,
                                           required, parameter.description);
  // The declared default replaces a None set by `typed_parameter` and also gives a required
  // parameter a default. The annotation stays as it was.
  if (parameter.default_value) out.default_value = parameter.default_value;
  return out;
}

// Serves both the ordinary and the idempotency headers. Unlike query parameters, headers are
// annotated as input positions, and a declared default wins over None here too.
SignatureParameter header_parameter(const ir::HeaderParameter& header, python::ImportSet& imports,
                                    const python::AnnotationSpelling& spelling) {
  SignatureParameter out = typed_parameter(header.python_name, header.type_ref, imports, true, spelling,
                                           header.required, header.description);
  if (header.default_value) out.default_value = header.default_value;
  return out;
}

// A body or form property, OMIT by default when it may be left out; None by default when it is required and
// admits null, so that a call leaving it out still sends it.
SignatureParameter property_parameter(const ir::BodyProperty& property, std::string annotation,
                                      std::optional<std::string> description) {
  std::optional<std::string> default_value;
  // `required_argument_admitting_null` has an effect only together with `is_optional`; a property
  // without `is_optional` gets no default at all.
  if (property.is_optional) default_value = property.required_argument_admitting_null ? "None" : "OMIT";
  return {property.python_name, std::move(annotation), std::move(default_value), std::move(description)};
}

// Optional when the property may be left out, even when its type already is.
std::string property_annotation(const ir::BodyProperty& property, python::ImportSet& imports, bool input_position,
                                const python::AnnotationSpelling& spelling) {
  return python::python_annotation(property.is_optional ? ir::TypeRef::optional(property.type_ref) : property.type_ref,
                                   imports, input_position, spelling);
}

// Collects into a list of its own first, so that the reordering below touches this body's
// properties and nothing already in `out`.
void append_properties(const ir::Endpoint& endpoint, const ir::InlineBody& body, python::ImportSet& imports,
                       const python::AnnotationSpelling& spelling, std::vector<SignatureParameter>& out) {
  std::vector<SignatureParameter> parameters;
  for (const ir::BodyProperty& property : body.properties) {
    // The property that switches streaming is left out of the parameters, so a caller of this
    // function must not expect one entry for every body property.
    if (endpoint.stream_condition_property && property.wire_name == *endpoint.stream_condition_property) continue;
    parameters.push_back(property_parameter(property, property_annotation(property, imports, true, spelling),
                                            property.description));
  }
  // Parameters without a default come first, and the order within each group is kept: `a=OMIT, b,
  // c=None` becomes `b, a=OMIT, c=None`. An unstable partition could shuffle the generated
  // signature.
  std::stable_partition(parameters.begin(), parameters.end(),
                        [](const SignatureParameter& parameter) { return !parameter.default_value; });
  out.insert(out.end(), std::make_move_iterator(parameters.begin()), std::make_move_iterator(parameters.end()));
}

// Form properties stay in the order of the body; unlike `append_properties`, nothing here moves
// the required ones forward.
void append_form(const ir::FormBody& body, python::ImportSet& imports, const python::AnnotationSpelling& spelling,
                 std::vector<SignatureParameter>& out) {
  for (const ir::BodyProperty& property : body.properties) {
    if (property.is_file) {
      // `core.File` is spelled by hand and does not pass through `python_annotation`, so its
      // import has to be recorded here. The prefix depends on where the module being written lies
      // in the package.
      imports.import_from(python::relative_prefix(imports.location()), "core");
      std::string annotation = "core.File";
      if (property.type_ref.is<ir::ListType>() || property.type_ref.is<ir::SetType>()) {
        imports.import_module("typing");
        // A multipart body takes a concrete `typing.List[`, other forms the head that `spelling`
        // asks for. Optional is added afterwards, outside the list, so an optional multipart list
        // of files is Optional around `typing.List[core.File]`.
        const std::string_view head = body.multipart ? "typing.List[" : python::input_sequence_head(spelling);
        annotation = std::string(head) + annotation + "]";
      }
      if (property.is_optional) annotation = python::optional_annotation(annotation);
      // The fixed sentence takes the place of the property's own description.
      out.push_back(property_parameter(property, std::move(annotation), "See core.File for more documentation"));
      continue;
    }
    // Only forms that are not multipart are annotated as input positions, in line with the choice
    // of list head for files above.
    out.push_back(property_parameter(property, property_annotation(property, imports, !body.multipart, spelling),
                                     property.description));
  }
}

}  // namespace

std::vector<SignatureParameter> query_signature(const ir::Endpoint& endpoint, python::ImportSet& imports,
                                                const python::AnnotationSpelling& spelling) {
  std::vector<SignatureParameter> query;
  query.reserve(endpoint.query_parameters.size());
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
    query.push_back(query_parameter(parameter, imports, spelling));
  }
  return query;
}

EndpointSignature endpoint_signature(const ir::Endpoint& endpoint, python::ImportSet& imports,
                                     const python::AnnotationSpelling& spelling) {
  EndpointSignature signature;
  // A file response gives "None" even when a response type is set, and in that case the type's
  // imports are not recorded.
  signature.return_annotation = endpoint.response_kind.file || !endpoint.response_type
                                    ? "None"
                                    : python::python_annotation(*endpoint.response_type, imports, false, spelling);
  for (const ir::PathParameter& parameter : endpoint.path_parameters) {
    signature.positional.push_back(
        {parameter.python_name, python::python_annotation(parameter.type_ref, imports, true, spelling),
         parameter.description});
  }
  signature.query = query_signature(endpoint, imports, spelling);
  for (const ir::HeaderParameter& header : endpoint.header_parameters) {
    signature.headers.push_back(header_parameter(header, imports, spelling));
  }
  if (endpoint.body) {
    if (const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body)) {
      // A body that is not split into properties becomes one keyword parameter with the fixed name
      // `request`; it has no default only if it is required and its type does not admit None.
      signature.body.push_back(
          typed_parameter("request", single->type_ref, imports, true, spelling, single->required, std::nullopt));
    } else if (const auto* properties = std::get_if<ir::InlineBody>(&*endpoint.body)) {
      append_properties(endpoint, *properties, imports, spelling, signature.body);
    } else if (std::holds_alternative<ir::RawBytesBody>(*endpoint.body)) {
      signature.body.push_back({"request", "typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]",
                                std::nullopt, std::nullopt});
    } else {
      // `std::get` throws for any other alternative, so a new kind of body needs its own branch
      // before this one.
      append_form(std::get<ir::FormBody>(*endpoint.body), imports, spelling, signature.body);
    }
  }
  // These go to the end of `body` and not into `headers`, so code that reads only
  // `signature.headers` does not see them.
  for (const ir::HeaderParameter& header : endpoint.idempotency_headers) {
    signature.body.push_back(header_parameter(header, imports, spelling));
  }
  return signature;
}

}  // namespace tolvane::emit::clients
