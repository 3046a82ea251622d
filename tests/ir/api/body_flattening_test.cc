// Request bodies flattened into method parameters: which components are flattened, the marked endpoints and
// their read-only properties, and where the types that only flattened bodies need are generated.
#include "ir/api/body_flattening.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ir/api/body_namespacing.h"
#include "ir/support/documents.h"
#include "ir/support/lowering_work.h"

namespace tolvane::ir {
namespace {

using testing::definition_names;
using testing::lowered_work;
using Names = std::vector<std::string>;

// One operation per line: "METHOD PATH MEDIA REF [extra operation keys]" in a paths map.
std::string body_operation(const std::string& path, const std::string& method, const std::string& media,
                           const std::string& component, const std::string& extra = "") {
  // The YAML depends on these indents: the path sits at two spaces, the method at four and its
  // keys at six. extra is pasted in between the method and requestBody, so it must bring its own
  // six spaces and end with a newline, or the document no longer parses as intended.
  return "  " + path + ":\n    " + method + ":\n" + extra + "      requestBody:\n        content:\n" +
         "          '" + media + "':\n            schema: {$ref: '#/components/schemas/" + component + "'}\n" +
         "      responses: {'200': {description: ok}}\n";
}

// Searches linearly for the first endpoint with this path and upper-case method. The returned
// reference points into work.endpoints, so it lasts no longer than that list.
const Endpoint& endpoint_at(const LoweringWork& work, const std::string& path, std::string_view method) {
  for (const Endpoint& endpoint : work.endpoints) {
    if (endpoint.path == path && endpoint.request_method == method) return endpoint;
  }
  // A miss is recorded as a failure, but the test goes on with the first endpoint so that a
  // reference can still be returned. That needs at least one endpoint in the list.
  ADD_FAILURE() << "no endpoint " << method << " " << path;
  return work.endpoints.front();
}

// Gives the wire names in body order. An endpoint without a body, or with a body that is not an
// InlineBody, yields an empty list, so an empty result alone does not tell these cases apart.
Names body_property_names(const Endpoint& endpoint) {
  Names names;
  if (!endpoint.body) return names;
  if (const auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) {
    for (const BodyProperty& property : inline_body->properties) names.push_back(property.wire_name);
  }
  return names;
}

// Each path tries one condition. CreatePet and Empty pass. The others stay whole because of a
// second counted use, a reference from another schema, use as a response, an enum, a union,
// nullability, free-form properties, a urlencoded body or a stream condition.
TEST(BodyFlattening, WhichComponentsAreFlattened) {
  const std::string document_text =
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n" +
      body_operation("/pets", "post", "application/json", "CreatePet") +
      body_operation("/pets-get", "get", "application/json", "CreatePet") +
      body_operation("/shared-a", "post", "application/json", "Shared") +
      body_operation("/shared-b", "put", "application/json", "Shared") +
      body_operation("/referenced", "post", "application/json", "Referenced") +
      body_operation("/color", "post", "application/json", "Color") +
      body_operation("/level", "post", "application/json", "Level") +
      body_operation("/choice", "post", "application/json", "Choice") +
      body_operation("/maybe", "post", "application/json", "MaybeNull") +
      body_operation("/map", "post", "application/json", "FreeMap") +
      body_operation("/empty", "post", "application/json", "Empty") +
      body_operation("/form", "post", "application/x-www-form-urlencoded", "FormThing") +
      body_operation("/cond", "post", "application/json", "Cond",
                     "      x-tolvane-streaming: {stream-condition: $request.stream}\n") +
      "  /as-response:\n    post:\n      requestBody:\n        content:\n          application/json:\n"
      "            schema: {$ref: '#/components/schemas/AsResponse'}\n"
      "      responses:\n        '200':\n          description: ok\n          content:\n"
      "            application/json:\n              schema: {$ref: '#/components/schemas/AsResponse'}\n"
      "components:\n  schemas:\n"
      "    CreatePet: {type: object, properties: {name: {type: string}}}\n"
      "    Shared: {type: object, properties: {name: {type: string}}}\n"
      "    Referenced: {type: object, properties: {name: {type: string}}}\n"
      "    Holder: {type: object, properties: {inner: {$ref: '#/components/schemas/Referenced'}}}\n"
      "    AsResponse: {type: object, properties: {name: {type: string}}}\n"
      "    Color: {type: string, enum: [red, blue]}\n"
      "    Level: {type: integer, enum: [1, 2]}\n"
      "    Choice: {oneOf: [{type: string}, {type: integer}]}\n"
      "    MaybeNull: {type: object, nullable: true, properties: {name: {type: string}}}\n"
      "    FreeMap: {type: object, additionalProperties: true}\n"
      "    Empty: {type: object, properties: {}}\n"
      "    FormThing: {type: object, properties: {name: {type: string}}}\n"
      "    Cond: {type: object, properties: {stream: {type: boolean}}}\n";
  const openapi::OpenApi document = testing::document(document_text);
  LoweringWork work = lowered_work(document);
  // Asked before the pass runs, while the definitions of the flattened components are still in the
  // work. An object without properties counts as flattened too, hence Empty.
  EXPECT_EQ(flattened_body_names(document, work).in_order(), (Names{"CreatePet", "Empty"}));

  flatten_request_bodies(document, work, openapi::OwnNamingExtensions::Read);
  // Two of the thirteen components are gone, and the eleven left keep the order of the schemas
  // map. Holder stays although no operation sends it.
  EXPECT_EQ(definition_names(work.types.definitions),
            (Names{"Shared", "Referenced", "Holder", "AsResponse", "Color", "Level", "Choice", "MaybeNull", "FreeMap",
                   "FormThing", "Cond"}));
  // CreatePet is sent by a POST and a GET. The POST is its one counted use, so it is still
  // flattened, and both endpoints get the mark.
  EXPECT_TRUE(endpoint_at(work, "/pets", "POST").body_schema.flattened);
  EXPECT_TRUE(endpoint_at(work, "/pets-get", "GET").body_schema.flattened);  // marked, though its use is not counted
  EXPECT_TRUE(endpoint_at(work, "/empty", "POST").body_schema.flattened);
  // Shared is sent by a POST and a PUT. Both count, which makes two uses and keeps it a named
  // type.
  EXPECT_FALSE(endpoint_at(work, "/shared-a", "POST").body_schema.flattened);
  EXPECT_FALSE(endpoint_at(work, "/form", "POST").body_schema.flattened);
}

TEST(BodyFlattening, ReadOnlyPropertiesLeaveTheInlineBody) {
  // Four properties cover the cases: id is read-only itself, owner is read-only through the
  // component it refers to, and name and tag are writable. id is also required, which does not
  // save it from removal.
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n" +
      body_operation("/pets", "post", "application/json", "CreatePet") +
      "components:\n  schemas:\n"
      "    CreatePet:\n      type: object\n      required: [id, name]\n      properties:\n"
      "        id: {type: string, readOnly: true}\n        name: {type: string}\n"
      "        owner: {$ref: '#/components/schemas/Owner'}\n        tag: {$ref: '#/components/schemas/Tag'}\n"
      "    Owner: {type: object, readOnly: true, properties: {n: {type: string}}}\n"
      "    Tag: {type: object, properties: {n: {type: string}}}\n");
  LoweringWork work = lowered_work(document);
  // Before the pass the inline body still lists all four properties, which shows that the later
  // removal is the work of flatten_request_bodies and not of the lowering before it.
  ASSERT_EQ(body_property_names(endpoint_at(work, "/pets", "POST")), (Names{"id", "name", "owner", "tag"}));
  flatten_request_bodies(document, work, openapi::OwnNamingExtensions::Read);
  const Endpoint& endpoint = endpoint_at(work, "/pets", "POST");
  EXPECT_TRUE(endpoint.body_schema.flattened);
  EXPECT_EQ(body_property_names(endpoint), (Names{"name", "tag"}));
  // std::get throws if the body is no longer an InlineBody, so this loop also checks that the pass
  // keeps the kind of body.
  for (const BodyProperty& property : std::get<InlineBody>(*endpoint.body).properties) {
    EXPECT_FALSE(property.collision_prefix) << property.wire_name;
  }
  // CreatePet loses its definition, but Owner keeps its own even though the owner property has
  // left the body: dropping a property does not drop the component behind it.
  EXPECT_EQ(definition_names(work.types.definitions), (Names{"Owner", "Tag"}));
}

// The component and its POST are like CreatePet in the first test, where they are flattened. The
// x-tolvane-base-path at the top of the document is what makes the result differ here.
TEST(BodyFlattening, NothingIsFlattenedBehindABasePath) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\nx-tolvane-base-path: /v1\npaths:\n" +
      body_operation("/pets", "post", "application/json", "CreatePet") +
      "components:\n  schemas:\n    CreatePet: {type: object, properties: {name: {type: string}}}\n");
  LoweringWork work = lowered_work(document);
  flatten_request_bodies(document, work, openapi::OwnNamingExtensions::Read);
  // The definition and the mark are checked together: a component that keeps its definition must
  // also leave its endpoint unmarked.
  EXPECT_EQ(definition_names(work.types.definitions), (Names{"CreatePet"}));
  EXPECT_FALSE(work.endpoints.front().body_schema.flattened);
}

// Calls the predicate directly on a schema, with no operations in the document, so neither the
// lowering nor the flattening pass takes part.
TEST(BodyFlattening, PropNotReadOnly) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
      "    Body:\n      properties:\n        plain: {type: string}\n        marked: {type: string, readOnly: true}\n"
      "        cleared: {type: string, readOnly: false}\n"
      "        toReadOnly: {$ref: '#/components/schemas/Frozen'}\n"
      "        toPlain: {$ref: '#/components/schemas/Open'}\n        toMissing: {$ref: '#/components/schemas/Gone'}\n"
      "    Frozen: {type: string, readOnly: true}\n    Open: {type: string}\n");
  const openapi::Schema& body = *document.components.schemas.get("Body");
  // A property is dropped when readOnly is true on itself or on the component its reference leads
  // to. An explicit false keeps it, and so does doubt: toMissing refers to a schema that is not
  // defined and absent is not a property of Body, yet both expect true.
  const struct {
    const char* property;
    bool kept;
  } cases[] = {{"plain", true},       {"marked", false},  {"cleared", true},  {"toReadOnly", false},
               {"toPlain", true},     {"toMissing", true}, {"absent", true}};
  // All cases share this one check, so the property name is streamed to tell which one failed.
  for (const auto& c : cases) EXPECT_EQ(prop_not_read_only(document, body, c.property), c.kept) << c.property;
}

// Renders each pair as group and type name, such as "early:CreatePetShape", so that one comparison
// checks both where a type goes and the order of the list.
Names pair_texts(const std::vector<NamespacedType>& pairs) {
  Names texts;
  for (const NamespacedType& pair : pairs) texts.push_back(pair.group_path + ":" + type_name_of(pair.definition));
  return texts;
}

// GET /early comes first and sends CreatePet too: GET bodies are not counted, but the first group of the
// body's operations receives its types.
TEST(BodyNamespacing, TypesOnlyFlattenedBodiesNeedMoveToTheSubClient) {
  // Every grouped operation has the same method name, send, so the group is what tells them apart.
  // The lines carry the six-space indent that body_operation expects of its extra keys.
  const auto group = [](const std::string& name) {
    return "      x-tolvane-sdk-method-name: send\n      x-tolvane-sdk-group-name: " + name + "\n";
  };
  // CreatePet nests an object in an object beside an enum and a component reference. CreateToy
  // reaches its own kind a second time through a $ref, and borrows mode from Kept. RootBody is
  // sent without a group, and Upload is sent as a multipart form.
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n" +
      body_operation("/early", "get", "application/json", "CreatePet", group("early")) +
      body_operation("/pets", "post", "application/json", "CreatePet", group("pets")) +
      body_operation("/toys", "post", "application/json", "CreateToy", group("toys")) +
      body_operation("/root", "post", "application/json", "RootBody") +
      body_operation("/upload", "post", "multipart/form-data", "Upload", group("files")) +
      "components:\n  schemas:\n"
      "    CreatePet:\n      type: object\n      properties:\n        size: {type: string, enum: [S, M]}\n"
      "        shape:\n          type: object\n          properties:\n"
      "            corner: {type: object, properties: {x: {type: integer}}}\n"
      "        owner: {$ref: '#/components/schemas/Owner'}\n"
      "    CreateToy:\n      type: object\n      properties:\n        kind: {type: string, enum: [a, b]}\n"
      "        kindAgain: {$ref: '#/components/schemas/CreateToy/properties/kind'}\n"
      "        mode: {$ref: '#/components/schemas/Kept/properties/mode'}\n"
      "    RootBody: {type: object, properties: {flag: {type: string, enum: [on, off]}}}\n"
      "    Upload: {type: object, properties: {mode: {type: string, enum: [a, b]}}}\n"
      "    Owner: {type: object, properties: {name: {type: string}}}\n"
      "    Kept: {type: object, properties: {mode: {type: string, enum: [p, q]}}}\n");
  LoweringWork work = lowered_work(document);
  // The starting point: types made for inline schemas come before the type that holds them,
  // innermost first, as in CreatePetShapeCorner, CreatePetShape, CreatePet. The checks after the
  // pass are read against this list.
  ASSERT_EQ(definition_names(work.types.definitions),
            (Names{"CreatePetSize", "CreatePetShapeCorner", "CreatePetShape", "CreatePet", "CreateToyKind", "CreateToy",
                   "RootBodyFlag", "RootBody", "UploadMode", "Upload", "Owner", "KeptMode", "Kept"}));
  // Upload is flattened as multipart/form-data, unlike the urlencoded form in the first test, so
  // not every form body is ruled out.
  ASSERT_EQ(flattened_body_names(document, work).in_order(), (Names{"CreatePet", "CreateToy", "RootBody", "Upload"}));
  flatten_request_bodies(document, work, openapi::OwnNamingExtensions::Read);
  // The four flattened components are gone. CreateToyKind stays shared, as kindAgain refers to it
  // by $ref, and KeptMode stays with Kept. RootBodyFlag has no group to move to, so it stays too,
  // but now stands at the end of the list.
  EXPECT_EQ(definition_names(work.types.definitions),
            (Names{"CreateToyKind", "Owner", "KeptMode", "Kept", "RootBodyFlag"}));
  // All three types of CreatePet go to early, none to pets, and they come in the reverse of the
  // order they had among the definitions. The nested CreatePetShapeCorner moves along with
  // CreatePetShape.
  EXPECT_EQ(pair_texts(work.namespaced),
            (Names{"files:SendFilesRequestMode", "early:CreatePetShape", "early:CreatePetShapeCorner",
                   "early:CreatePetSize"}));
  // The form body has inline types of its own: the component's enum it no longer needs is generated nowhere.
  const auto& form = std::get<FormBody>(*work.endpoints.back().body);
  // /upload is the last path in the document, so back() is its endpoint. The property must name
  // the type listed under files above, not the component's former UploadMode.
  EXPECT_EQ(debug_text(form.properties.front().type_ref), "Named(SendFilesRequestMode)");
}

// Schema A holds an inline enum, so there is a type that could be moved if A were flattened.
TEST(BodyNamespacing, NoFlattenedBodiesMoveNothing) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
      "    A: {type: object, properties: {b: {type: string, enum: [x]}}}\n");
  const LoweringWork work = lowered_work(document);
  std::vector<NamespacedType> namespaced;
  // The pass is called directly with an empty set of flattened names. Both its return value and
  // the list it fills through the reference must stay empty.
  EXPECT_TRUE(namespace_body_types(document, work.types.definitions, OrderedNames(), namespaced,
                                   openapi::OwnNamingExtensions::Read)
                  .empty());
  EXPECT_TRUE(namespaced.empty());
}

TEST(BodyNamespacing, DefinitionReferencesFollowFieldsAndInlineVariantsOnly) {
  // Builds a field with nothing but a type set, since the type is what these checks depend on.
  const auto field = [](TypeRef type) {
    ModelField made;
    made.type_ref = std::move(type);
    return made;
  };
  // A sits inside a list and again in a union within a dict, so the search must go through nested
  // types, and the set keeps one entry for it. The base class "Base" is expected to be left out.
  Model model;
  model.type_name = "M";
  model.bases = {"Base"};
  model.fields = {field(TypeRef::list(TypeRef::named("A"))),
                  field(TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str),
                                      TypeRef::union_of({TypeRef::named("B"), TypeRef::named("A")})))};
  EXPECT_EQ(definition_references(model), (std::set<std::string>{"A", "B"}));

  // The two variants differ: cat points to an existing type through referenced_type, while dog has
  // none and so needs a class of its own.
  DiscriminatedUnion pet;
  pet.type_name = "Pet";
  pet.base_fields = {field(TypeRef::named("Hidden"))};
  DiscriminatedVariant cat;
  cat.value = "cat";
  cat.referenced_type = "Cat";
  cat.fields = {field(TypeRef::named("Toy"))};
  DiscriminatedVariant dog;
  dog.value = "big-dog";
  pet.variants = {cat, dog};
  // The class name joins the union's name and the variant's value in Pascal case: "Pet" and
  // "big-dog" give PetBigDog. cat adds no name here.
  EXPECT_EQ(inline_variant_type_names(pet), (Names{"PetBigDog"}));
  // Toy is found through the fields of cat, although Cat itself is not listed. Hidden, named by a
  // base field, is left out as well.
  EXPECT_EQ(definition_references(pet), (std::set<std::string>{"PetBigDog", "Toy"}));

  // The optional wrapper is looked through to reach Target, and the alias does not list its own
  // name X.
  Alias alias{"X", "x", std::nullopt, TypeRef::optional(TypeRef::named("Target"))};
  EXPECT_EQ(definition_references(alias), (std::set<std::string>{"Target"}));
  EXPECT_TRUE(definition_references(Enum{}).empty());
}

}  // namespace
}  // namespace tolvane::ir
