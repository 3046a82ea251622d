// A `$ref` written `#/...` in a referenced file names a node of that file, as JSON Reference resolves a reference
// against the document that holds it. What is copied out of such a file has its pointers rewritten to name the file,
// so that the rest of the resolution, which reads a `#` pointer against the root document, follows them there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "openapi/model/open_api.h"
#include "openapi/refs/document_key.h"

namespace tolvane::openapi::refs {

struct RefResolver;

// The text that names, read from the directory of `walk_base`, the node that the local reference `local` (the
// text "#/...") written in the file `own` names: the file's path, "#", the pointer. Nothing where the text is
// to stay as written: `own` or `walk_base` is a URL, `own` is the root document, the file has no node there,
// or the root's reading of the pointer reaches the same node (that node, an equal one, or one whose `$ref`s lead
// to it), which is what a file that repeats the root's components, or refers to a schema the root inlined from
// it, means.
std::optional<std::string> own_file_reference(RefResolver& resolver, const DocumentKey& own, std::string_view local,
                                              const DocumentKey& walk_base);

// Where a record was copied from, and from where the resolution reads its references.
struct CopiedFrom {
  const DocumentKey& own;
  const DocumentKey& walk_base;
  // References to other files are rewritten too, to lead to the same files from the walk's base. Parameters keep
  // theirs as written (they are read from the walk's base, as the reference generator reads them).
  bool rebase_file_refs = false;
};

// Whether the root document's reading of `pointer` reaches `target`. A component schema that the resolution
// inlined from a file stands for that file's node; the `$ref`s of the nodes on the way are followed.
bool root_reading_reaches(RefResolver& resolver, std::string_view pointer, const json::Value& target);

// The name a schema that a file-local pointer of `own` names is given as a component, as bundling the file's
// named schemas into the components would: the pointer's last step. None where the pointer was not written
// file-local, leads into the file's `components` (read by their own rules) or names a node below a schema or an
// operation (copied in place, as such a pointer of the root is), or where the last step is no name.
std::optional<std::string> file_pointer_key_name(const RefResolver& resolver, const DocumentKey& own,
                                                 std::string_view pointer);

// Notes the last segment of a reference's pointer among what the split tree's reading brought.
void note_split_tree_name(RefResolver& resolver, std::string_view reference);

// Rewrites `reference` by own_file_reference when it is a local reference that names a node of the file, and
// rebases a reference to another file when asked.
void localise_reference(RefResolver& resolver, std::optional<std::string>& reference, const CopiedFrom& from);

// The same for every `$ref` that the resolution walks in a record copied out of a file: a schema and the schemas
// below it, and the objects of a parameter, request body, response or path item (their own `$ref`s, their
// schemas, the `$ref`s of their examples).
void localise_refs(RefResolver& resolver, Schema& schema, const CopiedFrom& from);
void localise_refs(RefResolver& resolver, Parameter& parameter, const CopiedFrom& from);
void localise_refs(RefResolver& resolver, RequestBody& body, const CopiedFrom& from);
void localise_refs(RefResolver& resolver, Response& response, const CopiedFrom& from);
void localise_refs(RefResolver& resolver, PathItem& item, const CopiedFrom& from);
void localise_refs(RefResolver& resolver, ParameterExample& example, const CopiedFrom& from);

}  // namespace tolvane::openapi::refs
