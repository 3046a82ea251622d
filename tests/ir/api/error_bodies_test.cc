// The body types of error classes: inline bodies gathered per class and lowered once, and one body type per
// class name across the endpoints that raise it.
#include "ir/api/error_body_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/api/component_types.h"
#include "ir/api/lowering_options.h"
#include "ir/api/error_body_reconciliation.h"
#include "ir/support/documents.h"
#include "ir/support/lowering_work.h"

namespace tolvane::ir {
namespace {

using testing::definition_names;
using Names = std::vector<std::string>;

// A GET operation on the path whose responses are the given YAML lines (indented under `responses:`).
std::string error_operation(const std::string& path, const std::string& responses) {
  // The responses go in verbatim, so they must already be indented by eight spaces and end in a
  // newline, as json_response returns them. The path key sits two spaces deep, which lets results
  // be joined under `paths:`, and under `webhooks:` just as well.
  return "  " + path + ":\n    get:\n      responses:\n" + responses;
}

// The status is quoted so that YAML reads it as a string key. The schema lands on the `schema:`
// line itself, so it has to be flow YAML on one line. Results can be joined to give one operation
// several statuses, as 400 and 429 are below.
std::string json_response(const std::string& status, const std::string& schema) {
  return "        '" + status + "':\n          description: e\n          content:\n            application/json:\n" +
         "              schema: " + schema + "\n";
}

// Paths need an indent of two spaces and schemas one of four. With no schemas the `components:`
// section is left out altogether. As the paths are copied unchanged, a case can end them with
// another top-level section, which is how the webhooks case adds its own.
std::string document_text(const std::string& paths, const std::string& schemas = "") {
  return "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n" + paths +
         (schemas.empty() ? "" : "components:\n  schemas:\n" + schemas);
}

// Component types have to be lowered first, because the error bodies are added to the same state
// and may copy or replace what is there. The expected name lists rely on this order: surviving
// components come first, error bodies after them.
LoweringState lowered_error_bodies(const openapi::OpenApi& document) {
  LoweringState state = lower_component_types(document, {}, LoweringSpread{}.least_components);
  lower_error_bodies(document, {}, state);
  return state;
}

// An alias of the wanted name is passed over, so finding the name here also proves that the
// definition is a model. The result refers into the given vector, which must outlive it.
const Model& model_named(const std::vector<TypeDefinition>& definitions, const std::string& name) {
  for (const TypeDefinition& definition : definitions) {
    if (const auto* model = std::get_if<Model>(&definition); model != nullptr && model->type_name == name) {
      return *model;
    }
  }
  // The failure is recorded without stopping the test, and the empty model lets the caller's
  // checks run on and fail by comparison. It is static because a reference to it is returned.
  ADD_FAILURE() << "no model " << name;
  static const Model none;
  return none;
}

// Writes each field as wire name, colon and type, with "!" when required: a required string `code`
// becomes "code:Str!". One list comparison then checks names, order, types and requiredness
// together.
Names field_texts(const Model& model) {
  Names texts;
  for (const ModelField& field : model.fields) {
    texts.push_back(field.wire_name + ":" + debug_text(field.type_ref) + (field.required ? "!" : ""));
  }
  return texts;
}

TEST(ErrorBodyTypes, ObjectBodiesOfOneClassCombine) {
  const openapi::OpenApi document = testing::document(document_text(
      error_operation("/a", json_response("404", "{type: object, description: first, required: [code], properties: "
                                                 "{code: {type: integer}, kind: {type: string, enum: [x, y]}, "
                                                 "old: {type: string}, mode: {type: string, enum: [p]}}}")) +
      error_operation("/b", json_response("404", "{type: object, description: second, required: [message, code], "
                                                 "properties: {message: {type: string}, code: {type: string}, "
                                                 "mode: {type: boolean}}}"))));
  const LoweringState state = lowered_error_bodies(document);
  // Both enums come from the first body. Mode's definition stays even though the second body turns
  // `mode` into a boolean, and it precedes Kind's although `kind` is declared first. The body
  // itself follows the definitions made for its properties.
  EXPECT_EQ(definition_names(state.definitions),
            (Names{"NotFoundErrorBodyMode", "NotFoundErrorBodyKind", "NotFoundErrorBody"}));
  const Model& body = model_named(state.definitions, "NotFoundErrorBody");
  // The later description wins.
  EXPECT_EQ(body.docstring, "second");
  // A property given twice keeps its first position but takes its last type: `code` stays in front
  // while going from integer to string, and `mode` goes from enum to boolean. `message`, new in
  // the second body, is appended. `kind` is absent from the fields although its enum is defined.
  EXPECT_EQ(field_texts(body), (Names{"code:Str!", "old:Str", "mode:Bool", "message:Str!"}));
}

TEST(ErrorBodyTypes, UnionArrayAndAllOfBodies) {
  // Used under both 400 and 409, once before an object body and once after it, so that the two
  // orders can be compared.
  const std::string union_body = "{oneOf: [{$ref: '#/components/schemas/A'}, {$ref: '#/components/schemas/B'}]}";
  const openapi::OpenApi document = testing::document(document_text(
      // A union then an object under 400: the union is lowered, then its body definition gives way to the model.
      error_operation("/a", json_response("400", union_body)) +
      error_operation("/b", json_response("400", "{type: object, properties: {reason: {type: string}}}")) +
      // An object then a union under 409: the object's string enum is carried, the union replaces the object.
      error_operation("/c", json_response("409", "{type: object, properties: {state: {type: string, enum: [on]}}}")) +
      error_operation("/d", json_response("409", union_body)) +
      // The first array of inline objects names the item type; later ones are ignored.
      error_operation("/e", json_response("422", "{type: array, items: {properties: {f: {type: string}}}}")) +
      error_operation("/f", json_response("422", "{type: array, items: {properties: {g: {type: string}}}}")) +
      // An allOf extending one object component with property-only components copies the component's model.
      error_operation("/g", json_response("403", "{allOf: [{$ref: '#/components/schemas/Base'}, "
                                                 "{$ref: '#/components/schemas/Extra'}]}")) +
      // A one-member union of an inline object stands for the body outright.
      error_operation("/h", json_response("401", "{type: object, properties: {lost: {type: string}}}")) +
      error_operation("/i", json_response("401", "{anyOf: [{type: object, properties: {only: {type: string}}}]}")) +
      // Only "application/json" is read, and a plain reference is no body of its own.
      "  /j:\n    get:\n      responses:\n        '500':\n          description: e\n          content:\n"
      "            application/problem+json:\n              schema: {type: object, properties: {p: {type: string}}}\n" +
      error_operation("/k", json_response("503", "{$ref: '#/components/schemas/A'}")) +
      // A discriminated union with a member of the body's own name, a component, adds nothing.
      error_operation("/l", json_response("410", "{discriminator: {propertyName: t}, oneOf: ["
                                                 "{$ref: '#/components/schemas/GoneErrorBody'}, "
                                                 "{$ref: '#/components/schemas/A'}]}")),
      "    A: {type: object, properties: {a: {type: string}}}\n"
      "    B: {type: object, properties: {b: {type: string}}}\n"
      "    Base: {type: object, description: base, properties: {id: {type: string}}}\n"
      "    Extra: {properties: {note: {type: string}}}\n"
      "    GoneErrorBody: {type: object, properties: {t: {type: string}}}\n"));
  const LoweringState state = lowered_error_bodies(document);
  // Order matters here as much as presence. BadRequestErrorBody follows the 409 names although /a
  // comes first, since the model that replaces the union is placed later. The 422 array leaves an
  // item type but no definition for the body itself, and the 500, 503 and 410 responses add no
  // names.
  EXPECT_EQ(definition_names(state.definitions),
            (Names{"A", "B", "Base", "Extra", "GoneErrorBody", "ConflictErrorBodyState", "ConflictErrorBody",
                   "BadRequestErrorBody", "UnprocessableEntityErrorBodyItem", "ForbiddenErrorBody",
                   "UnauthorizedErrorBody"}));
  // Nothing of the earlier union is left in the model: its single field comes from the object in
  // /b.
  EXPECT_EQ(field_texts(model_named(state.definitions, "BadRequestErrorBody")), (Names{"reason:Str"}));
  EXPECT_EQ(field_texts(model_named(state.definitions, "UnprocessableEntityErrorBodyItem")), (Names{"f:Str"}));
  // `lost`, from the object body in /h, is gone: the inline member of the one-member union
  // replaces that body and is not merged with it.
  EXPECT_EQ(field_texts(model_named(state.definitions, "UnauthorizedErrorBody")), (Names{"only:Str"}));
  const Model& forbidden = model_named(state.definitions, "ForbiddenErrorBody");
  EXPECT_EQ(forbidden.module_name, "forbidden_error_body");
  // The copy takes Base's fields but not its description, "base".
  EXPECT_EQ(forbidden.docstring, std::nullopt);
  // Extra's `note` is not added, so the model has just the fields of the component it extends.
  EXPECT_EQ(field_texts(forbidden), (Names{"id:Str"}));
  // Index 6 is ConflictErrorBody: five components and ConflictErrorBodyState come before it. The
  // name list alone could not tell the union's alias from the object model it replaced.
  EXPECT_TRUE(std::holds_alternative<Alias>(state.definitions[6])) << "the 409 union";
}

// Each union body's definitions go to the end in place of every earlier definition of their names, near or far.
TEST(ErrorBodyTypes, UnionBodiesReplaceEarlierDefinitionsOfTheirNames) {
  // Each character of `names` is taken as the name of a component, so ("anyOf", "ABC") gives an
  // anyOf of three references. This works for one-letter component names alone.
  const auto refs = [](const char* composition, const char* names) {
    std::string members;
    for (const char* name = names; *name != '\0'; ++name) {
      members += std::string(members.empty() ? "" : ", ") + "{$ref: '#/components/schemas/" + *name + "'}";
    }
    return std::string("{") + composition + ": [" + members + "]}";
  };
  const openapi::OpenApi document = testing::document(document_text(
      error_operation("/a", json_response("400", refs("oneOf", "AB")) + json_response("429", refs("oneOf", "AB"))) +
          error_operation("/b", json_response("409", refs("anyOf", "AB"))) +
          error_operation("/c", json_response("400", refs("anyOf", "ABC"))),
      "    TooManyRequestsErrorBody: {type: object, properties: {t: {type: string}}}\n"
      "    A: {type: object, properties: {a: {type: string}}}\n"
      "    B: {type: object, properties: {b: {type: string}}}\n"
      "    C: {type: object, properties: {c: {type: string}}}\n"));
  const LoweringState state = lowered_error_bodies(document);
  // Traced by position: the components start as TooManyRequestsErrorBody, A, B, C. The 400 union
  // is appended, the 429 union removes the component at the front and goes to the end, and the 409
  // union follows. The second 400 union then removes the first one and becomes last.
  EXPECT_EQ(definition_names(state.definitions),
            (Names{"A", "B", "C", "TooManyRequestsErrorBody", "ConflictErrorBody", "BadRequestErrorBody"}));
  const auto* bad_request = std::get_if<Alias>(&state.definitions.back());
  // A fatal check, as the next line dereferences the pointer.
  ASSERT_NE(bad_request, nullptr);
  // C shows that this is the alias from /c, not the A and B union that /a gave the same name.
  EXPECT_EQ(debug_text(bad_request->target), "Union[Named(A), Named(B), Named(C)]");
  EXPECT_TRUE(std::holds_alternative<Alias>(state.definitions[3])) << "the 429 union took the component's place";
}

// An allOf names a base when its first member refers to an object-typed component and each further
// member refers to an untyped component with properties. The paths are an empty map, since the
// function is given just the document and a schema.
TEST(ErrorBodyTypes, AllOfBaseTypeName) {
  const openapi::OpenApi document = testing::document(document_text(
      "  {}\n", "    Obj: {type: object, properties: {id: {type: string}}}\n"
                "    NullableObj: {type: [object, 'null'], properties: {id: {type: string}}}\n"
                "    Untyped: {properties: {id: {type: string}}}\n"
                "    Typed: {type: object, properties: {x: {type: string}}}\n"
                "    Bare: {description: nothing}\n"));
  const auto ref = [](const char* name) { return std::string("{$ref: '#/components/schemas/") + name + "'}"; };
  // An empty `base` means that the allOf extends no single component. NullableObj shows that a
  // type list of object and null still counts as an object. The last case shows that properties
  // written beside the allOf rule a base out, even when its members alone would give "Obj".
  const struct {
    std::string schema;
    std::optional<std::string> base;
  } cases[] = {
      {"{allOf: [" + ref("Obj") + ", " + ref("Untyped") + "]}", "Obj"},
      {"{allOf: [" + ref("NullableObj") + ", " + ref("Untyped") + ", " + ref("Untyped") + "]}", "NullableObj"},
      {"{allOf: [" + ref("Obj") + "]}", std::nullopt},                            // one member
      {"{allOf: [" + ref("Untyped") + ", " + ref("Untyped") + "]}", std::nullopt},  // base untyped
      {"{allOf: [" + ref("Obj") + ", " + ref("Typed") + "]}", std::nullopt},     // extension typed
      {"{allOf: [" + ref("Obj") + ", " + ref("Bare") + "]}", std::nullopt},      // extension without properties
      {"{allOf: [" + ref("Obj") + ", " + ref("Missing") + "]}", std::nullopt},
      {"{allOf: [" + ref("Obj") + ", {properties: {y: {type: string}}}]}", std::nullopt},  // inline extension
      {"{allOf: [" + ref("Obj") + ", " + ref("Untyped") + "], properties: {z: {type: string}}}", std::nullopt},
  };
  for (const auto& c : cases) {
    // The schema text is printed on failure, as the cases have no names of their own.
    EXPECT_EQ(allof_base_type_name(document, testing::schema(c.schema)), c.base) << c.schema;
  }
}

Endpoint endpoint_raising(std::vector<ErrorClass> errors) {
  Endpoint endpoint;
  endpoint.errors = std::move(errors);
  return endpoint;
}

// Class name and status are fixed so that all endpoints of a case raise the same class and can
// differ in the body type alone.
ErrorClass not_found(TypeRef body) { return ErrorClass{"NotFoundError", std::move(body), 404}; }

// Each entry ends in a space, the last one too, so the expected strings below need their trailing
// space.
std::string texts_of(const std::vector<Endpoint>& endpoints) {
  std::string texts;
  for (const Endpoint& endpoint : endpoints) {
    for (const ErrorClass& error : endpoint.errors) texts += error.class_name + "=" + debug_text(error.body_type) + " ";
  }
  return texts;
}

TEST(ErrorBodyReconciliation, OneBodyTypePerClassName) {
  const std::string inline_body = "{type: object, properties: {m: {type: string}}}";
  const std::string allof_body = "{allOf: [{$ref: '#/components/schemas/Obj'}, {$ref: '#/components/schemas/Extra'}]}";
  const std::string schemas = "    Obj: {type: object, properties: {id: {type: string}}}\n"
                              "    Extra: {properties: {note: {type: string}}}\n";
  // The two bodies have identical text but belong to different operations, which is enough to
  // count as two inline bodies.
  const auto twice = [](const std::string& schema) {
    return error_operation("/a", json_response("404", schema)) + error_operation("/b", json_response("404", schema));
  };
  // The name that lowering gives an inline 404 body, as the first test shows. An endpoint holding
  // it does not reveal how many operations wrote such a body.
  const TypeRef body = TypeRef::named("NotFoundErrorBody");
  const TypeRef any = TypeRef::primitive(PrimitiveKind::Any);
  // `paths` and `bodies` are set up separately: the document tells how often and in what form a
  // 404 body is written, the endpoints what each of them holds. Bodies that differ become Any on
  // every endpoint. Equal ones may too: two inline bodies share NotFoundErrorBody yet end as Any,
  // unless both are allOf-based or a component has that name.
  const struct {
    const char* name;
    std::string paths;
    std::string schemas;
    std::vector<TypeRef> bodies;  // the 404 body of each endpoint, in order
    std::string expected;
  } cases[] = {
      {"same component", error_operation("/a", json_response("404", inline_body)), schemas,
       {TypeRef::named("Obj"), TypeRef::named("Obj")}, "NotFoundError=Named(Obj) NotFoundError=Named(Obj) "},
      {"different components", error_operation("/a", json_response("404", inline_body)), schemas,
       {TypeRef::named("Obj"), TypeRef::named("Extra")}, "NotFoundError=Any NotFoundError=Any "},
      {"an optional Any", error_operation("/a", json_response("404", inline_body)), schemas,
       {TypeRef::named("Obj"), TypeRef::optional(any)}, "NotFoundError=Any NotFoundError=Any "},
      {"one inline body", error_operation("/a", json_response("404", inline_body)), schemas, {body},
       "NotFoundError=Named(NotFoundErrorBody) "},
      {"two inline bodies",
       twice(inline_body),
       schemas, {body, body}, "NotFoundError=Any NotFoundError=Any "},
      {"two allOf-based bodies",
       twice(allof_body),
       schemas, {body, body}, "NotFoundError=Named(NotFoundErrorBody) NotFoundError=Named(NotFoundErrorBody) "},
      {"an allOf-based body and one without content",
       error_operation("/a", json_response("404", allof_body)) +
           error_operation("/b", "        '404': {description: gone}\n"),
       schemas, {body}, "NotFoundError=Any "},
      {"a component of the body's name",
       twice(inline_body),
       schemas + "    NotFoundErrorBody: {type: object}\n", {body, body},
       "NotFoundError=Named(NotFoundErrorBody) NotFoundError=Named(NotFoundErrorBody) "},
      {"a component of the body's name, disagreeing",
       error_operation("/a", json_response("404", inline_body)), schemas + "    NotFoundErrorBody: {type: object}\n",
       {body, TypeRef::named("Obj")}, "NotFoundError=Any NotFoundError=Any "},
      {"webhooks do not count",
       error_operation("/a", json_response("404", inline_body)) + "webhooks:\n" +
           error_operation("hook", json_response("404", inline_body)),
       schemas, {body}, "NotFoundError=Named(NotFoundErrorBody) "},
  };
  for (const auto& c : cases) {
    const openapi::OpenApi document = testing::document(document_text(c.paths, c.schemas));
    std::vector<Endpoint> endpoints;
    for (const TypeRef& error_body : c.bodies) endpoints.push_back(endpoint_raising({not_found(error_body)}));
    // Rewrites the endpoints in place, so they are built afresh for each case.
    reconcile_error_bodies(document, endpoints);
    EXPECT_EQ(texts_of(endpoints), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tolvane::ir
