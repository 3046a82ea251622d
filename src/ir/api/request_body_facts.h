// The facts about an operation's request body that the content-type decision and the usage examples weigh,
// recorded by endpoint lowering beside the body it lowers.
#pragma once

#include <cstdint>

namespace tolvane::ir {

// What the document's request body object declares, apart from its schemas.
struct RequestBodyDeclaration {
  bool required = false;                // it declares `required: true`
  bool undescribed = false;             // it has no `description`
  bool inlined_from_component = false;  // it stood for a reference to a component request body
  bool several_media_types = false;     // its content has two or more media types
  // The operation names its body through `x-codegen-request-body-name`, and no response key is "2XX".
  bool named_without_2xx = false;
  friend bool operator==(const RequestBodyDeclaration&, const RequestBodyDeclaration&) = default;
};

// How the JSON body's schema stands among the document's allOf inheritance.
enum class BodyInheritance : std::uint8_t {
  None,         // it extends no referenced base
  ExtendsBase,  // it (or the component it refers to) is an allOf with a referenced member
  // It extends a base, and the component it refers to is itself a referenced member of another component's allOf.
  ExtendsBaseAndIsExtended,
};

// The shape of the first request-body schema given, as the content-type decision tells them apart.
enum class BodySchemaShape : std::uint8_t {
  Other,
  Reference,
  UntitledUnion,  // a oneOf or anyOf without title or discriminator
};

// The schema the body is sent by.
struct BodySchemaFacts {
  BodySchemaShape shape = BodySchemaShape::Other;       // of the first schema the content gives
  BodyInheritance inheritance = BodyInheritance::None;  // of the "application/json" schema
  // The lone JSON body (no parameters beside it) has no title to name it by: an undescribed oneOf or anyOf,
  // or a single body referring to a component without title.
  bool untitled = false;
  // The JSON body's schema was an allOf of one reference beside texts, sent as that reference.
  bool all_of_unwrapped = false;
  // The JSON body's schema was a referenced object closed to every property, or an untyped schema with `items`,
  // which the reference generator takes no body rule for.
  bool shape_recovered = false;
  // The JSON or form body's schema is one that the reference generator takes no body rule for, sent as what it
  // admits: an allOf of one reference beside `type: object`, a polymorphic base (the oneOf of the schemas its
  // discriminator maps to), an alias of a union, a form beside a multipart entry without a schema.
  bool shape_admitted = false;
  // The JSON body's schema refers to an array beside an empty `properties`, which the reference generator sends as
  // an object without members.
  bool array_beside_empty_properties = false;
  // The component it refers to is sent once as a JSON body and used nowhere else: its properties are the method's
  // arguments (set after every endpoint is lowered).
  bool flattened = false;
  friend bool operator==(const BodySchemaFacts&, const BodySchemaFacts&) = default;
};

// The reference of the first request-body schema given, and the component schema it names; the facts about the
// component are false where the schema refers to none.
struct BodyReferenceFacts {
  bool shared = false;        // the first request-body schema of two or more operations gives this reference
  bool undocumented = false;  // the component, and each of its properties, has neither title nor description
  bool described = false;     // its description is not blank
  bool titled = false;        // its title is not blank
  bool has_example = false;   // it has an `example` or `examples`
  // Its example (`example`, else the first of `examples`) is an object with the key "request_body"...
  bool example_has_request_body = false;
  // ... whose value is an object holding every property key of the component (which has properties).
  bool example_covers_properties = false;
  bool mostly_read_only = false;                  // more than half of its properties are read-only
  bool additional_properties_undeclared = false;  // it declares no `additionalProperties`
  // The "application/json" body schema and the success response schema give the same reference...
  bool same_as_response = false;
  // ... and the operation needs no key: it asks for no security, or for an oauth2 scheme, or allows none.
  bool same_as_response_without_key_auth = false;
  friend bool operator==(const BodyReferenceFacts&, const BodyReferenceFacts&) = default;
};

}  // namespace tolvane::ir
