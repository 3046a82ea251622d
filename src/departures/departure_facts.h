// What every departure hook sees of one comparison: the two trees, the loaded document, and per-file views.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::ir {
struct LoweredApi;
}  // namespace tolvane::ir

namespace tolvane::departures {

// A fact computed the first time a hook asks for it and kept for the rest of one tree comparison. Hooks
// see the facts read-only; filling a cell is the one change they make, hence the mutable value.
template <class T>
class LazyFact {
 public:
  const T& get(const std::function<T()>& compute) const {
    if (!value_) value_.emplace(compute());
    return *value_;
  }
  bool filled() const { return value_.has_value(); }

 private:
  mutable std::optional<T> value_;
};

// An enum-typed argument whose usage example names a member that the schema's pattern rejects.
struct NarrowedEnumExample {
  std::string parameter_name;
  std::string enum_name;
  std::string first_value;
  std::string example_value;
  std::string first_member_name;
  std::string example_member_name;
  bool operator==(const NarrowedEnumExample&) const = default;
};

// A union that declares no discriminator, of component schemas that all give these properties an example.
struct ExampleUnion {
  std::string name;
  std::vector<std::string> members;
  std::set<std::string> properties;
};

// The paths that the empty-namespace package departure explains.
struct EmptyNamespacePaths {
  std::set<std::string> whole_files;
  std::set<std::string> reference_only;
  std::set<std::string> tolvane_only;
};

// One object whose declared properties stand beside string-enum additionalProperties: Vorn's map value type and
// its module against tolvane's model of the properties and its module.
struct ModelForMap {
  std::string reference_name;    // NValue
  std::string tolvane_name;      // N
  std::string reference_module;  // n_value
  std::string tolvane_module;    // n
};

// Those objects of one comparison, the files that each tree alone holds for them, and the names of the types of
// the models' own properties (which only tolvane writes).
struct EnumMapModels {
  std::vector<ModelForMap> maps;
  std::set<std::string> reference_only;
  std::set<std::string> tolvane_only;
  std::set<std::string> added_names;
};

// An optional header parameter with a text default, taken as an argument defaulting to that text.
struct HeaderDefaultArgument {
  std::string header;          // as sent
  std::string python_name;
  std::string default_literal;  // the Python literal of the default
  friend bool operator==(const HeaderDefaultArgument&, const HeaderDefaultArgument&) = default;
};

// The methods whose JSON body was an allOf of one reference beside texts, which the reference leaves out with
// their sub-clients, and what comes and goes with them.
struct AllOfBodyMethods {
  std::set<std::pair<std::string, std::string>> methods;  // (sub-client path, method name)
  std::set<std::string> subclients;                       // the sub-client paths of those methods
  std::set<std::string> error_modules;                    // errors/<module>.py that only those methods need
  std::set<std::string> type_modules;                     // types/<module>.py of the types the bodies flatten
  std::set<std::string> union_modules;                    // types/<module>.py of unions written for the bodies
  std::set<std::string> names;  // the sub-client, error and type names that package initialisers list
};

// The methods whose JSON body refers to an array beside an empty `properties`, which the reference sends as an
// object without members, and the body types that tolvane's tree then writes.
struct ArrayBodyMethods {
  std::set<std::pair<std::string, std::string>> methods;  // (sub-client path, method name)
  std::set<std::string> type_modules;                     // types/<module>.py of the body types
  std::set<std::string> names;                            // the body type names that package initialisers list
};

// The methods that send bytes the reference does not: multipart parts that are files by their binary
// contentMediaType (or text by a contentEncoding, where the reference takes a file), and bodies of a binary media
// type without a schema. (sub-client path, method name) pairs.
struct BinaryMediaMethods {
  std::set<std::pair<std::string, std::string>> file_parts;
  std::set<std::pair<std::string, std::string>> undescribed_bodies;
};

// What tolvane's tree says about request bodies and examples; its rules define the content.
struct RequestExampleFacts;

// Component discriminators read as objects, and the types of their discriminants that only tolvane writes.
struct DiscriminatorsNowhere {
  std::vector<std::pair<std::string, std::string>> unread;  // (type name of the component, discriminant)
  std::set<std::string> added_names;
  std::set<std::string> tolvane_only;  // their modules
};

// The names made from the title that tolvane replaced, and the files of the package it moved by that, each tree's
// own side of the pairs that match but for those names.
struct TitleNamesReplaced {
  using Names = std::map<std::string, std::string, std::less<>>;
  Names names;  // the reference's name -> tolvane's
  std::set<std::string> reference_only;
  std::set<std::string> tolvane_only;
};

// The type modules that a property declared again by a later inline allOf part changes: those of the types the
// reference writes once for both declarations and of the types whose names begin theirs, and the module name
// starts (`<holder>_`) of the types below the holders.
struct DeclaredAgainModules {
  std::set<std::string> modules;
  std::set<std::string> prefixes;
};

// The methods of event streams whose `itemSchema` describes whole events, read by their data's schema, and the
// event types the reference writes for them instead.
struct EventDataStreams {
  std::set<std::string> methods;
  std::set<std::string> reference_types;
};

// One per tree comparison, dropped when it ends. Each fact is computed by its rule on first use; a comparison
// whose files all match computes none.
struct DepartureFacts {
  std::optional<openapi::OpenApi> document;
  std::filesystem::path reference_root;
  std::filesystem::path tolvane_root;
  // The .vorn/metadata.json that tolvane writes for every SDK, as its writer gives it.
  std::string_view tolvane_metadata_text;

  // The document lowered as the reference lowers it (rules/lowered_document.h).
  LazyFact<std::shared_ptr<const ir::LoweredApi>> lowered_document;
  LazyFact<std::vector<NarrowedEnumExample>> narrowed_enum_examples;
  LazyFact<std::set<std::int64_t>> document_int64_examples;
  LazyFact<std::set<std::string>> document_string_consts;
  // The Pascal-cased names of properties that are an allOf of annotations and one inline composition.
  LazyFact<std::set<std::string>> annotated_composition_properties;
  // The methods whose success body is read as the JSON media type listed beside a text one.
  LazyFact<std::set<std::string>> json_beside_text_methods;
  // The methods that stream because their success is offered only as a JSON-lines media type.
  LazyFact<std::set<std::string>> json_lines_media_methods;
  // (sub-client path, method name) of the event streams that yield a file's bytes by the answer's Content-Type.
  LazyFact<std::set<std::pair<std::string, std::string>>> file_or_event_stream_methods;
  // The methods that stream what their success response lists beside JSON, and read a JSON answer as one item.
  LazyFact<std::set<std::string>> json_beside_stream_methods;
  // (sub-client path, method name) of the methods that read an event stream.
  LazyFact<std::set<std::pair<std::string, std::string>>> event_stream_methods;
  LazyFact<EventDataStreams> event_data_streams;
  // The unions of two or more variants whose discriminant some member's schema does not require.
  LazyFact<std::set<std::string>> optional_discriminant_unions;
  LazyFact<std::set<std::string>> reference_class_names;
  LazyFact<std::set<std::string>> tolvane_class_names;
  LazyFact<std::set<std::string>> lifted_client_fields;
  LazyFact<std::set<std::pair<std::string, std::string>>> constant_header_values;  // (header name, value)
  LazyFact<std::set<std::string>> nullable_items_parameters;
  LazyFact<std::optional<std::string>> tolvane_project_name;
  LazyFact<std::map<std::string, std::string>> union_value_wrappers;  // wrapper class -> discriminant value
  // (relative path of a Python file, method name) -> return annotation
  LazyFact<std::map<std::pair<std::string, std::string>, std::string>> method_return_annotations;
  LazyFact<std::shared_ptr<const RequestExampleFacts>> request_example_facts;
  LazyFact<EmptyNamespacePaths> empty_namespace_paths;
  LazyFact<DiscriminatorsNowhere> discriminators_nowhere;
  // The variant classes of discriminator values that map to their own schema (`Problem_Self`).
  LazyFact<std::set<std::string>> variants_of_schema_itself;
  // The type names the reference gives the pointers that tolvane read percent-decoded and copied (`Items`).
  LazyFact<std::set<std::string>> pointer_copy_names;
  // The names, in every spelling the SDK gives them, that tolvane's reading of a split tree brought.
  LazyFact<std::set<std::string>> split_tree_names;
  // The type names the reference gives the pointers into operations' schemas that tolvane copies (`Zero`).
  LazyFact<std::set<std::string>> operation_pointer_copy_names;
  LazyFact<DeclaredAgainModules> all_of_property_declared_again;
  // The environment fields of the operations whose own servers no server-name extension names.
  LazyFact<std::vector<std::string>> unnamed_operation_server_fields;
  // The modules of the components that tolvane made of the places on a cycle of property references.
  LazyFact<std::set<std::string>> place_component_modules;
  // The component types written under names of their own: tolvane's type name to the reference's, and tolvane's
  // module to the reference's.
  LazyFact<std::map<std::string, std::string>> component_types_named_apart;
  // The type and module names of the schemas of referenced files named apart, each to the reference's.
  LazyFact<std::map<std::string, std::string>> file_schemas_named_apart;
  // The variant classes that usage examples build with required fields inherited from their union's base.
  LazyFact<std::set<std::string>> variants_given_base_fields;
  // tolvane's modules of the components kept for inline error bodies although their bodies flatten.
  LazyFact<std::set<std::string>> error_body_component_modules;
  LazyFact<std::vector<ExampleUnion>> example_unions;
  // The constructor parameters of the headers that every declaring operation requires, taken as required.
  LazyFact<std::set<std::string>> required_header_parameters;
  // tolvane's files under a sub-client package named apart (`errors_/client.py`), by the path the reference
  // gives them (`errors/client.py`).
  LazyFact<std::set<std::string>> subclient_files_named_apart;
  LazyFact<EnumMapModels> enum_map_models;
  // method name -> (Python name, wire name) of each body argument inherited through a base the reference drops
  LazyFact<std::map<std::string, std::vector<std::pair<std::string, std::string>>>> inherited_body_arguments;
  // method name -> (Python name, wire name) of each read-only body argument made optional
  LazyFact<std::map<std::string, std::vector<std::pair<std::string, std::string>>>> read_only_optional_arguments;
  // the Python names of the arguments named apart, without their trailing underscores
  LazyFact<std::set<std::string>> arguments_named_apart;
  // the Python names of the model fields named apart, without their trailing underscores
  LazyFact<std::set<std::string>> fields_named_apart;
  // the names operations give to methods escaped since their class body reads them after the method (`core`)
  LazyFact<std::set<std::string>> methods_hiding_class_reads;
  // the pydantic member names (past the reference's seven) that model fields take with a trailing underscore
  LazyFact<std::set<std::string>> model_member_fields;
  // the models whose allOf was too wide for bases, flattened into one class each
  LazyFact<std::set<std::string>> wide_all_of_models;
  // the request bodies that are arrays whose items admit null: the model name of each item (or of its union's
  // last member) that is a model, and the empty name for any other item type
  LazyFact<std::set<std::string>> nullable_request_items;
  // the type names of the allOfs of unions admitting null whose references are made optional
  LazyFact<std::set<std::string>> all_ofs_of_nullable_unions;
  // the Python names of JSON body arguments that are required and admit null
  LazyFact<std::set<std::string>> required_nullable_arguments;
  LazyFact<std::vector<HeaderDefaultArgument>> header_default_arguments;
  LazyFact<AllOfBodyMethods> all_of_body_methods;
  // The same for the methods whose body is sent as what its schema admits (departure body-sent-as-admitted).
  LazyFact<AllOfBodyMethods> admitted_body_methods;
  // The same for the methods whose body is a member of a discriminated union (discriminated-member-sent-alone).
  LazyFact<AllOfBodyMethods> member_body_methods;
  // The sub-clients written beside an endpoint left out alone (endpoint-left-out-alone); no methods.
  LazyFact<AllOfBodyMethods> kept_subclients;
  LazyFact<ArrayBodyMethods> array_body_methods;
  LazyFact<BinaryMediaMethods> binary_media_methods;
  LazyFact<TitleNamesReplaced> title_names_replaced;
  // The modules of the types whose cycles change once discriminated unions' shared fields that lead back to the
  // union count in them.
  LazyFact<std::set<std::string>> union_base_field_cycle_modules;
  // The reference's Python files, by their path under its root.
  LazyFact<std::set<std::string>> reference_python_files;
};

// One compared file pair: "/"-separated relative path, both files' lines (normalised for Python files).
struct FileView {
  const std::string& path;
  const std::vector<std::string>& reference_lines;
  const std::vector<std::string>& tolvane_lines;
  const DepartureFacts& facts;
};

}  // namespace tolvane::departures
