// The facts that usage examples read from an endpoint, computed once during endpoint lowering so that the
// README, reference and snippet writers never re-derive them from the document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane::ir {

// The order in which an example lists the body's properties.
enum class ExamplePropertyOrder : std::uint8_t { Body, Inheritance, Declaration };

// What an example needs to know about one body property, by wire name.
struct PropertyExampleFacts {
  std::string wire_name;
  bool null_default = false;  // the property's default is null
  bool sample_date = false;   // a date-like sample stands in for the value
  bool example_only = false;  // the value comes only from an example, not from the schema
  friend bool operator==(const PropertyExampleFacts&, const PropertyExampleFacts&) = default;
};

// What an example needs to know about one query parameter, by wire name.
struct QueryParameterExampleFacts {
  std::string wire_name;
  bool allow_multiple = false;  // an array the request repeats, one value per item
  bool single_item = false;     // shown with one item instead of a list
  bool example_usable = false;  // the example literal may be used
  friend bool operator==(const QueryParameterExampleFacts&, const QueryParameterExampleFacts&) = default;
};

struct EndpointExampleFacts {
  ExamplePropertyOrder property_order = ExamplePropertyOrder::Body;
  bool examples_suppressed = false;
  bool text_response = false;
  bool binary_upload = false;
  std::optional<std::string> reference_method_name;  // the method name the reference page shows
  std::vector<QueryParameterExampleFacts> query_parameters;
  std::vector<PropertyExampleFacts> properties;
  // A property whose wire name starts with a digit is passed under its field name rather than its Python name.
  bool digit_keyword = false;
  // Every example text of a flattened body is read against its property's type, whatever that type is.
  bool literal_conversion = false;
  bool path_arguments_suppressed = false;  // the snippet passes no path arguments
  bool form_examples = false;
  bool upload_guard = false;
  std::optional<std::string> variant_enum_prefix;  // the enum-name prefix of a variant's values
  friend bool operator==(const EndpointExampleFacts&, const EndpointExampleFacts&) = default;
};

}  // namespace tolvane::ir
