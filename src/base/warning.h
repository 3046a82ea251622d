// Something a generation read otherwise than written, or left out, without ending the run.
#pragma once

#include <string>
#include <vector>

namespace tolvane::base {

// What was lost, as a reader tells warnings apart: a long list is shown a few of each kind and a count per kind,
// and losses of whole operations and sub-clients come first.
enum class WarningKind {
  OperationLeftOut,  // an operation (or a whole path item's) that the SDK does not have
  OperationReadEmpty,
  SubClientLeftOut,
  ParameterLeftOut,
  RequestBodyWithoutContent,
  ResponseWithoutContent,
  SchemaWithoutType,
  RequestBodyLeftOut,  // the method sends no body although the operation has one
  ReturnTypeLeftOut,   // the method returns nothing although the success response has a body
  RequiredPropertyUndeclared,
  RequiredPropertyOptional,  // a required body property whose argument the method takes as optional
  BodyPropertyNotAnArgument,  // a body property, declared through allOf, that the method has no argument for
  ServerVariableUnused,      // a server URL variable that the client's constructor takes and does not use
  ApiKeyNotSent,             // an operation's API key that goes where the SDK sends no credential
  SchemeNotTaken,            // an operation's security scheme whose credential the client does not take
  ClientHeaderOptional,      // a header some operations require, taken by the client as an optional argument
  ExtensionNotRead,          // an x-tolvane-/x-vorn- key where tolvane reads no such extension
  PaginationLeftOut,         // a paginated operation whose method returns no pager (the flat layout)
  FormatterVersion,          // the ruff that formats is not the version the generated project pins
  ExampleDisagrees,          // an example of the document that its own schema does not allow
  MethodRenamed,             // a method named apart from a name that another method or a sub-client has
  CredentialNotSent,         // operations that ask for a credential where no scheme gives one the SDK sends
  SubClientNamedApart,       // a sub-client whose package and attribute take a "_" the document's name lacks
  EnvironmentReplaced,       // a document server whose environment member a later server of the same name takes
  PathServersNotRead,        // path items whose own `servers` the SDK does not read
  OperationServersNotRead,   // operations whose own `servers` no server-name extension names
  DiscriminatorNotRead,      // a discriminator whose mapping leads nowhere, where lowering never reads it
  NameFromTitleReplaced,     // a package or client class name made from the title that could not work, replaced
  UnwrittenFilesKept,        // files in the package directory that no earlier generation wrote, kept beside the SDK
  FilesReadOutside,          // files that `$ref`s named outside the document's directory, read
  StyleNotSent,              // a parameter or form property style that does not apply where it is, sent as the default
  SchemaWordNotRead,         // a schema's `type`, `format` or `required` written so that it reads as nothing
  TypeNamedApart,            // a component schema's type written under another name than its key gives
  CycleReadAsAny,            // the references that close a cycle of type aliases, read as any value
  XmlPartSentAsJson,         // a multipart part whose encoding names XML, which the SDK does not write, sent as JSON
  MediaTypeNotRead,          // a success answer the document declares that the method does not read as such
};

// `place` says where, the way refusals name places ("paths//pets/get", "components/schemas/Pet"), or names
// the part of the SDK concerned; `what` says what happened to it. Both may hold document text.
struct Warning {
  std::string place;
  std::string what;
  WarningKind kind;
  friend bool operator==(const Warning&, const Warning&) = default;
};

using Warnings = std::vector<Warning>;

}  // namespace tolvane::base
