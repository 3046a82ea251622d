// The compiled-in departure catalog: every place where tolvane writes something other than what Vorn writes.
#include "departures/catalog_text.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kCatalog = R"yaml(# The departure catalog.
#
# Every entry is a place where tolvane writes something other than what
# Vorn writes for the same input. Every comparison of a tolvane tree with
# a Vorn tree applies this catalog through one engine, and only here: a
# difference that no entry explains is a mismatch.
#
# Each entry's recognition rule is the function of the same id in
# src/departures; an entry without a rule, or a rule without an entry,
# stops the program. Entries are sorted by `id`; `evidence` names the
# note that documents the departure.
- id: binary-json-body-example
  kind: vorn-defect
  trigger: >-
    An inline application/json request body that is a binary string (bytes)
    whose worked example passes the default plain string.
  vorn: >-
    Client docstrings, README.md and reference.md pass a plain string to the
    bytes parameter, and reference.md documents the argument as str.
  tolvane: >-
    The same example as a bytes literal, documented as bytes; the annotation
    and the request are unchanged.
  reason: >-
    A str passed where the method takes bytes contradicts the generated
    signature.
  evidence: docs/departures/evidence/binary-json-body-example.md

- id: body-query-parameter-value
  kind: vorn-defect
  trigger: >-
    An inline JSON body property whose wire key equals a query parameter's,
    where the signature renames the body argument to avoid the clash.
  vorn: >-
    The query parameter's variable as the JSON property's value, also inside
    the conversion call.
  tolvane: >-
    The renamed body argument as that value; everything else unchanged.
  reason: >-
    Sending the query value as the body property loses the caller's body
    argument.
  evidence: docs/departures/evidence/body-query-parameter-value.md

- id: closed-empty-object-example
  kind: vorn-defect
  trigger: >-
    A required argument whose schema is an object closed by
    additionalProperties false with nothing that could hold a value, in
    README.md, reference.md and the method docstring.
  vorn: >-
    The free-form placeholder object with one key and value.
  tolvane: >-
    An empty object on one line, which the schema admits.
  reason: >-
    The placeholder holds a key that the schema rejects.
  evidence: docs/departures/evidence/closed-empty-object-example.md

- id: constant-header-docs-arguments
  kind: vorn-defect
  trigger: >-
    An operation header whose schema defaults to a string that the method
    does not take and the request sends as that constant, in README.md and
    reference.md.
  vorn: >-
    Snippets passing the header, and a reference.md parameter block for it.
  tolvane: >-
    Snippets and parameter lists without it.
  reason: >-
    The method has no such parameter, so the documented call does not bind.
  evidence: docs/departures/evidence/constant-header-docs-arguments.md

- id: date-header-constructor-example
  kind: vorn-defect
  trigger: >-
    A promoted optional date header in a client constructor's examples.
  vorn: >-
    A placeholder string despite the date annotation.
  tolvane: >-
    A date built from an ISO date text, with the example importing the date
    module.
  reason: >-
    A string where the constructor takes a date contradicts its annotation.
  evidence: docs/departures/evidence/date-header-constructor-example.md

- id: docstring-literal-dollar-escape
  kind: vorn-defect
  trigger: >-
    A required string const holding a dollar sign, lowered to a one-value
    literal, in the client docstring examples that pass it.
  vorn: >-
    The literal with a backslash before every dollar sign.
  tolvane: >-
    The const's own value.
  reason: >-
    The escaped text is not the one value the literal admits.
  evidence: docs/departures/evidence/docstring-literal-dollar-escape.md

- id: empty-namespace-package
  kind: vorn-defect
  trigger: >-
    Operations grouped under the empty namespace, tagged only with the empty
    string or with an operationId whose dotted prefix is empty.
  vorn: >-
    The empty namespace's files at the package root, in place of the root
    client's.
  tolvane: >-
    The root client kept, and the empty namespace's operations in a package
    of their own.
  reason: >-
    Vorn's layout loses the root client.
  evidence: docs/departures/evidence/empty-namespace-package.md

- id: flat-pagination-pager-docs
  kind: vorn-defect
  trigger: >-
    A paginated operation in the flat layout whose method returns the page
    model rather than a pager, in README.md.
  vorn: >-
    A Pagination section about pagers, and a raw-response snippet that reads
    the response off the method's result.
  tolvane: >-
    No Pagination section, and a raw-response snippet that binds.
  reason: >-
    The flat layout's methods return no pager.
  evidence: docs/departures/evidence/flat-pagination-pager-docs.md

- id: init-type-checking-import-order
  kind: ordering
  trigger: >-
    A lazy-loading __init__.py whose type-checking import block imports from
    several sources.
  vorn: >-
    The block's imports in the order Vorn collected them.
  tolvane: >-
    The same import statements in sorted order.
  reason: >-
    The order of these imports has no effect.
  evidence: docs/departures/evidence/init-type-checking-import-order.md

- id: int64-example-rounded-out-of-range
  kind: vorn-defect
  trigger: >-
    An int64 integer example whose nearest double lies outside the signed
    64-bit range, in README.md, reference.md and client docstrings.
  vorn: >-
    The double's spelling, outside the int64 range.
  tolvane: >-
    The declared example exactly.
  reason: >-
    The rounded value is one the schema rejects.
  evidence: docs/departures/evidence/int64-example-rounded-out-of-range.md

- id: lifted-base-path-docs-examples
  kind: vorn-defect
  trigger: >-
    A document-level base-path placeholder that the client lifts out of
    every method into a constructor argument, in README.md and reference.md.
  vorn: >-
    Method snippets and parameter blocks passing the lifted argument to
    methods that do not take it.
  tolvane: >-
    Constructors passing the argument, and method documentation that
    follows the generated signatures.
  reason: >-
    The methods have no such parameter, so the documented calls do not bind.
  evidence: docs/departures/evidence/lifted-base-path-docs-examples.md

- id: lifted-base-path-positional-example
  kind: vorn-defect
  trigger: >-
    A lifted base-path parameter with a string default, in the constructor
    examples of the client docstrings.
  vorn: >-
    The default passed positionally.
  tolvane: >-
    The default passed by keyword.
  reason: >-
    The positional place belongs to another parameter.
  evidence: docs/departures/evidence/lifted-base-path-positional-example.md

- id: multipart-object-required-file-example
  kind: vorn-defect
  trigger: >-
    A multipart method with a required file part, in its client docstring
    example.
  vorn: >-
    A call that omits the required file argument.
  tolvane: >-
    The same example with the file's placeholder.
  reason: >-
    A call without a required argument does not bind.
  evidence: docs/departures/evidence/multipart-object-required-file-example.md

- id: nullable-items-docs
  kind: vorn-defect
  trigger: >-
    A query parameter whose inline array items admit null, in README.md and
    reference.md.
  vorn: >-
    The items documented as optional inside the union, and a worked call
    passing a list holding None.
  tolvane: >-
    The signature's own type, and a worked call the signature admits.
  reason: >-
    The documented type and call contradict the generated signature.
  evidence: docs/departures/evidence/nullable-items-docs.md

- id: pattern-narrowed-enum-example
  kind: vorn-defect
  trigger: >-
    A string enum intersected with a pattern that rejects the first enum
    value, in a generated usage example.
  vorn: >-
    The first enum member as the example argument.
  tolvane: >-
    The first enum value that the whole schema admits.
  reason: >-
    Vorn's example is a value the schema rejects.
  evidence: docs/departures/evidence/pattern-narrowed-enum-example.md

- id: readme-client-class-casing
  kind: vorn-defect
  trigger: >-
    No client-class-name and a package name with capitals inside it, in
    README.md and the environment snippet of reference.md.
  vorn: >-
    Client class names with the inner capitals lowered.
  tolvane: >-
    The class names the package defines.
  reason: >-
    The package defines no class of Vorn's spelling.
  evidence: docs/departures/evidence/readme-client-class-casing.md

- id: repeated-credential-example-keyword
  kind: vorn-defect
  trigger: >-
    Two credentials that resolve to one constructor parameter, in README.md,
    reference.md and every client.py.
  vorn: >-
    Constructor examples passing the shared keyword twice.
  tolvane: >-
    The keyword once, as the constructor declares it.
  reason: >-
    A keyword passed twice is a syntax error in Python.
  evidence: docs/departures/evidence/repeated-credential-example-keyword.md

- id: request-alias-reference-parameters
  kind: vorn-defect
  trigger: >-
    An aliased object JSON body flattened into method arguments, while
    reference.md advertises a whole request argument.
  vorn: >-
    A request parameter of the alias type, which the method does not have.
  tolvane: >-
    The flattened arguments with their types and descriptions.
  reason: >-
    The method has no such parameter.
  evidence: docs/departures/evidence/request-alias-reference-parameters.md

- id: sdk-identity-header-prefix
  kind: branding
  trigger: >-
    Every SDK: the default headers in core/client_wrapper.py.
  vorn: >-
    Identity headers named with the X-Vorn- prefix.
  tolvane: >-
    The same headers with the same values, named with the X-Tolvane- prefix.
  reason: >-
    tolvane names itself where Vorn names itself.
  evidence: docs/departures/evidence/sdk-identity-header-prefix.md

- id: sdk-name-version-headers
  kind: packaging
  trigger: >-
    The packaged layout's core/client_wrapper.py, against a reference whose
    publishing metadata differs from tolvane's.
  vorn: >-
    No SDK name and version headers, or ones carrying the reference's name
    and version.
  tolvane: >-
    A name header with tolvane's project name and the version 0.0.0.
  reason: >-
    Publishing metadata may differ between a reference run and tolvane.
  evidence: docs/departures/evidence/sdk-name-version-headers.md

- id: sdk-variable-docs-examples
  kind: vorn-defect
  trigger: >-
    A path parameter lifted into a required client field by an SDK variable,
    in README.md and reference.md.
  vorn: >-
    Constructors that omit the required field, and method documentation that
    keeps the lifted parameter.
  tolvane: >-
    Constructors passing the field by keyword, and method documentation that
    follows the generated signature.
  reason: >-
    The documented calls do not bind.
  evidence: docs/departures/evidence/sdk-variable-docs-examples.md

- id: stream-reference-return-type
  kind: vorn-defect
  trigger: >-
    A streaming method whose chunk type is not bytes, in its reference.md
    heading.
  vorn: >-
    An iterator of bytes as the return annotation.
  tolvane: >-
    The annotation the method declares.
  reason: >-
    The method does not yield bytes.
  evidence: docs/departures/evidence/stream-reference-return-type.md

- id: union-value-wrapper-docs-example
  kind: vorn-defect
  trigger: >-
    A discriminated union member that wraps a union of references in value,
    passed in a usage example of README.md and reference.md.
  vorn: >-
    The wrapper called with an empty keyword argument named by its
    discriminant value.
  tolvane: >-
    The wrapper called with its payload as value, with the imports the
    payload needs.
  reason: >-
    The wrapper has no such keyword.
  evidence: docs/departures/evidence/union-value-wrapper-docs-example.md

- id: vorn-metadata-generator-config
  kind: provenance
  trigger: >-
    .vorn/metadata.json at the SDK root, when the reference was generated
    with another generator configuration.
  vorn: >-
    The generator configuration Vorn ran with.
  tolvane: >-
    The one fixed metadata record that tolvane always writes.
  reason: >-
    The record tells how a generator was run, which may differ.
  evidence: docs/departures/evidence/vorn-metadata-generator-config.md
)yaml";

}  // namespace

std::string_view departure_catalog_text() { return kCatalog; }

}  // namespace tolvane::departures
