// Responses, request bodies and examples whose `$ref` leads into another file are read from that file.
#include "openapi/refs/objects_in_files.h"

#include <string_view>

#include "json/json_pointer.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_walker.h"
#include "openapi/refs/file_local_refs.h"
#include "openapi/refs/ref_resolver.h"

namespace tolvane::openapi::refs {

namespace {

// What a kind of object is called in a warning, and how one is read out of its file.
template <class Record>
struct ObjectKind;

// A kind that declares `lost` gets a warning from follow_into_files when its `$ref` reaches
// nothing; the constant is the warning's kind. Reading can fail here, and that failure ends the
// whole resolution.
template <>
struct ObjectKind<Response> {
  static constexpr std::string_view name = "response";
  static constexpr base::WarningKind lost = base::WarningKind::ResponseWithoutContent;
  static base::Result<Response> read(RefResolver& resolver, const json::Value& node, std::string_view reference) {
    return response_from_node(resolver.documents.spec_path(), node, reference);
  }
};

template <>
struct ObjectKind<RequestBody> {
  static constexpr std::string_view name = "request body";
  static constexpr base::WarningKind lost = base::WarningKind::RequestBodyWithoutContent;
  static base::Result<RequestBody> read(RefResolver& resolver, const json::Value& node, std::string_view reference) {
    base::Result<RequestBody> body = request_body_from_node(resolver.documents.spec_path(), node, reference);
    // A request body kept apart to be referred to is a component of its file, and is sent as a component is.
    if (body) body->from_component = true;
    return body;
  }
};

// There is no `lost` here, so an example whose `$ref` reaches nothing loses the reference without
// a warning. Reading does not fail either: a node that is not an object gives an empty example,
// and of an object just `value` and a textual `$ref` are kept.
template <>
struct ObjectKind<ParameterExample> {
  static constexpr std::string_view name = "example";
  static base::Result<ParameterExample> read(RefResolver&, const json::Value& node, std::string_view) {
    ParameterExample example;
    if (!node.is_object()) return example;
    if (const json::Value* value = node.as_object().get("value")) example.value = *value;
    // Keeping the `$ref` lets the loop in follow_into_files go on to the next file when one
    // example refers to another.
    if (const json::Value* text = node.as_object().get("$ref"); text != nullptr && text->is_text()) {
      example.reference = text->as_text();
    }
    return example;
  }
};

// What an object read out of another file brings: its own name, and the names its schemas point at.
template <class Record>
void note_names(RefResolver& resolver, std::string_view reference, const Record& record) {
  note_split_tree_name(resolver, reference);
  // A record type without `content` has just its own name noted, so the one template serves
  // examples as well as responses and request bodies.
  if constexpr (requires { record.content; }) {
    for (const auto& [media_type, declaration] : record.content) {
      if (!declaration.schema) continue;
      openapi::walk_schema_tree(*declaration.schema, [&](const Schema& below, const SchemaEdge&) {
        if (below.reference) note_split_tree_name(resolver, *below.reference);
      });
    }
  }
}

// A reference that starts with `#` is left out because it is read against the root document, so
// following stops there. A record without a `$ref` gives false too, which is how the loop in
// follow_into_files normally ends.
bool leads_into_file(const std::optional<std::string>& reference) {
  return reference && !reference->starts_with('#') && classify_ref(*reference).has_value();
}

// Follows the record's `$ref` while it leads into another file (each time from the file the last one came from,
// its pointers rewritten to be read from `walk_base`).
template <class Record>
base::Status follow_into_files(RefResolver& resolver, Record& record, const DocumentKey& walk_base, const std::string& place) {
  using Kind = ObjectKind<Record>;
  // With the flag off nothing is loaded or changed and each `$ref` stays as written; the callers
  // need no check of their own.
  if (!resolver.follows_split_tree) return {};
  for (std::size_t step = 0; leads_into_file(record.reference); ++step) {
    // A copy is needed, since the record that holds the text is overwritten below while the text
    // is still used to note names.
    const std::string reference = *record.reference;
    // Steps count from 0, so with a max_depth of 3 steps 0 to 3 are followed and step 4 gives up.
    // It is a plain count, not a search for a repeated file, so a longer chain that never turns
    // back is cut as well.
    const bool round = step > resolver.limits.max_depth;
    // The base stays `walk_base` on each step, even when the reference came out of another file,
    // because localise_refs has by then rewritten it to be read from there.
    const DocumentKey key = target_document_key(reference, walk_base);
    // Testing for the file before loading it turns a missing file into a warning; a document that
    // exists but fails to load is returned as an error.
    const bool missing = !round && key.is_file() && file_is_missing(key.path);
    const json::Value* node = nullptr;
    if (!missing && !round) {
      base::Result<const json::Value*> document = resolver.documents.load(key, reference);
      if (!document) return std::move(document).error();
      // The loop condition has just found that classify_ref gives a value for this same text, so
      // the result is dereferenced without another check.
      node = json::follow_fragment_pointer(**document, classify_ref(reference)->pointer, json::PointerForm::Lenient);
    }
    // Three cases meet here with a null node: too many steps, a missing file, and a pointer that
    // names nothing in a loaded document.
    if (node == nullptr) {
      if constexpr (requires { Kind::lost; }) {
        resolver.warnings.push_back({place,
                                     "its $ref `" + reference + "` " +
                                         (round     ? "leads round through other files"
                                          : missing ? "names a file that does not exist"
                                                    : "names nothing in its file") +
                                         ", so the " + std::string(Kind::name) + " is read without content",
                                     Kind::lost});
      }
      // Said here, where the reason is known; the object is what it holds besides its `$ref`.
      record.reference.reset();
      return {};
    }
    base::Result<Record> read = Kind::read(resolver, *node, reference);
    if (!read) return std::move(read).error();
    // The whole record is replaced, so whatever stood beside the `$ref` is dropped. When nothing
    // was found, above, those members stay.
    record = std::move(read).value();
    // This has to come before the loop tests the reference again. A `#/A` written in
    // `shared/r.yaml` becomes, seen from the root's directory, `shared/r.yaml#/A` and is followed;
    // left as `#/A` it would end the loop and be read against the root.
    localise_refs(resolver, record, {.own = key, .walk_base = walk_base, .rebase_file_refs = true});
    note_names(resolver, reference, record);
  }
  return {};
}

// Follows the examples of each media type. Callers run it after the owning object's own `$ref` is
// followed, so that it sees the content that was read in, not the content that was replaced.
template <class Content>
base::Status follow_content_examples(RefResolver& resolver, Content& content, const DocumentKey& walk_base,
                                     const std::string& place) {
  for (auto& [media_type, declaration] : content) {
    for (auto& [name, example] : declaration.examples) TOLVANE_TRY(follow_into_files(resolver, example, walk_base, place));
  }
  return {};
}

// The parameter's own `$ref` is not followed here: resolve_external_parameter has to run first, or
// the examples of a parameter kept in another file would be missed.
base::Status follow_parameter_examples(RefResolver& resolver, Parameter& parameter, const DocumentKey& walk_base,
                                       const std::string& place) {
  for (auto& [name, example] : parameter.examples) TOLVANE_TRY(follow_into_files(resolver, example, walk_base, place));
  return follow_content_examples(resolver, parameter.content, walk_base, place);
}

// Looks at the same references that follow_into_files and follow_content_examples follow. The two
// sides must be kept in step: has_reference_out relies on this answer, and a document found to
// have nothing leading out is returned unresolved.
template <class Record>
bool leads_out_with_examples(const Record& record) {
  if (leads_into_file(record.reference)) return true;
  for (const auto& [media_type, declaration] : record.content) {
    for (const auto& [name, example] : declaration.examples) {
      if (leads_into_file(example.reference)) return true;
    }
  }
  return false;
}

// Tests just the examples; has_reference_out checks the parameter's own `$ref` separately.
bool parameter_leads_out(const Parameter& parameter) {
  for (const auto& [name, example] : parameter.examples) {
    if (leads_into_file(example.reference)) return true;
  }
  for (const auto& [media_type, declaration] : parameter.content) {
    for (const auto& [name, example] : declaration.examples) {
      if (leads_into_file(example.reference)) return true;
    }
  }
  return false;
}

bool operation_leads_out(const Operation& operation) {
  if (operation.request_body && leads_out_with_examples(*operation.request_body)) return true;
  for (const auto& [status, response] : operation.responses) {
    if (leads_out_with_examples(response)) return true;
  }
  for (const Parameter& parameter : operation.parameters) {
    if (parameter_leads_out(parameter)) return true;
  }
  return false;
}

}  // namespace

// Expects the operation's parameters to be resolved already, as resolve_path_item does. Schemas in
// the objects read here are left with their references for the schema walk that follows.
base::Status follow_operation_objects(RefResolver& resolver, Operation& operation, const DocumentKey& walk_base,
                                      const std::string& place) {
  for (Parameter& parameter : operation.parameters) {
    TOLVANE_TRY(follow_parameter_examples(resolver, parameter, walk_base, place));
  }
  if (operation.request_body) {
    const std::string body_place = place + "/requestBody";
    TOLVANE_TRY(follow_into_files(resolver, *operation.request_body, walk_base, body_place));
    TOLVANE_TRY(follow_content_examples(resolver, operation.request_body->content, walk_base, body_place));
  }
  for (auto& [status, response] : operation.responses) {
    // For the place `paths//pets/get` and the status `200` this gives
    // `paths//pets/get/responses/200`, the name a warning about that response carries.
    const std::string response_place = place + "/responses/" + status;
    TOLVANE_TRY(follow_into_files(resolver, response, walk_base, response_place));
    TOLVANE_TRY(follow_content_examples(resolver, response.content, walk_base, response_place));
  }
  return {};
}

base::Status follow_component_objects(RefResolver& resolver, Components& components) {
  // Component parameters read from other files had their references rewritten for this same base,
  // so one key serves all four lists.
  const DocumentKey root = DocumentKey::of_file(resolver.documents.spec_path());
  for (auto& [name, response] : components.responses) {
    const std::string place = "components/responses/" + name;
    TOLVANE_TRY(follow_into_files(resolver, response, root, place));
    TOLVANE_TRY(follow_content_examples(resolver, response.content, root, place));
  }
  for (auto& [name, body] : components.request_bodies) {
    const std::string place = "components/requestBodies/" + name;
    TOLVANE_TRY(follow_into_files(resolver, body, root, place));
    TOLVANE_TRY(follow_content_examples(resolver, body.content, root, place));
  }
  // An example has no content to go through, so following its own `$ref` is enough.
  for (auto& [name, example] : components.examples) {
    TOLVANE_TRY(follow_into_files(resolver, example, root, "components/examples/" + name));
  }
  for (auto& [name, parameter] : components.parameters) {
    TOLVANE_TRY(follow_parameter_examples(resolver, parameter, root, "components/parameters/" + name));
  }
  return {};
}

// Runs on the document as loaded, before anything is read from another file, and stops at the
// first reference found. It does not look at the `$ref` of a path item or a parameter itself,
// which has_reference_out tests before calling it.
bool has_object_leading_out(const OpenApi& document) {
  const Components& components = document.components;
  for (const auto& [name, response] : components.responses) {
    if (leads_out_with_examples(response)) return true;
  }
  for (const auto& [name, body] : components.request_bodies) {
    if (leads_out_with_examples(body)) return true;
  }
  for (const auto& [name, example] : components.examples) {
    if (leads_into_file(example.reference)) return true;
  }
  for (const auto& [name, parameter] : components.parameters) {
    if (parameter_leads_out(parameter)) return true;
  }
  for (const auto& [path, item] : document.paths) {
    for (const Parameter& parameter : item.parameters) {
      if (parameter_leads_out(parameter)) return true;
    }
    for (const auto& [method, operation] : path_item_operations(item)) {
      if (operation_leads_out(*operation)) return true;
    }
  }
  return false;
}

}  // namespace tolvane::openapi::refs
