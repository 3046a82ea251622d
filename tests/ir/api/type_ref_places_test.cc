// The walk over the lowered API's types reaches every place, in the documented order, names each, and lets the
// mutable form change the types in place.
#include "ir/api/type_ref_places.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ir/api/endpoint.h"

namespace tolvane::ir {
namespace {

// Sets just the wire name, which the place text quotes, and a named type by which the walk's
// callback can tell the field.
ModelField field(std::string wire_name, std::string type) {
  ModelField result;
  result.wire_name = std::move(wire_name);
  result.type_ref = TypeRef::named(std::move(type));
  return result;
}

// Each place holds a type name of its own, so a skipped, repeated or swapped visit can be traced.
// The numbers follow the order of building, not of the walk: the alias with T4 stands before the
// union with T2 and T3 in `type_definitions`, so it is visited before them.
LoweredApi api_with_every_place() {
  LoweredApi api;
  Model model;
  model.type_name = "Pet";
  model.fields = {field("id", "T1")};
  DiscriminatedUnion union_type;
  union_type.type_name = "Shape";
  union_type.base_fields = {field("kind", "T2")};
  // The variant gets no name here; the place of its field is told by the union's name, `Shape`.
  union_type.variants.emplace_back().fields = {field("side", "T3")};
  api.type_definitions = {model, Alias{"Name", "name", std::nullopt, TypeRef::named("T4")}, union_type};
  api.namespaced_types.push_back(NamespacedType{Alias{"Inner", "inner", std::nullopt, TypeRef::named("T5")}, "g"});
  api.errors = {ErrorClass{"NotFoundError", TypeRef::named("T6"), 404}};
  Endpoint endpoint;
  endpoint.request_method = "POST";
  endpoint.path = "/p";
  endpoint.body_type = TypeRef::named("T7");
  BodyProperty property;
  property.wire_name = "b";
  property.type_ref = TypeRef::named("T8");
  endpoint.body = InlineBody{{property}};
  endpoint.path_parameters.emplace_back().type_ref = TypeRef::named("T9");
  endpoint.path_parameters.back().name = "p";
  endpoint.query_parameters.emplace_back().type_ref = TypeRef::named("T10");
  endpoint.query_parameters.back().name = "q";
  endpoint.header_parameters.emplace_back().type_ref = TypeRef::named("T11");
  endpoint.header_parameters.back().name = "H";
  endpoint.idempotency_headers.emplace_back().type_ref = TypeRef::named("T12");
  endpoint.idempotency_headers.back().name = "Key";
  endpoint.response_type = TypeRef::named("T13");
  endpoint.stream_item_type = TypeRef::named("T14");
  // `emplace()` creates the pagination first, as there is no value to hold an item type until
  // then.
  endpoint.pagination.emplace().item_type = TypeRef::named("T15");
  // Same class name and status as the API-wide error, but another type: T6 is described by class
  // name, T16 by status and operation.
  endpoint.errors = {ErrorClass{"NotFoundError", TypeRef::named("T16"), 404}};
  api.endpoints.push_back(std::move(endpoint));
  return api;
}

TEST(TypeRefPlaces, VisitsEveryPlaceInOrderAndNamesIt) {
  const LoweredApi api = api_with_every_place();
  std::vector<std::pair<std::string, std::string>> seen;
  // Dereferencing the `NamedType` relies on the fixture giving every place a named type.
  for_each_type_ref(api, [&](const TypeRef& type, const TypeRefPlace& place) {
    seen.emplace_back(type.get_if<NamedType>()->name, describe_type_ref_place(place));
  });
  // T13 and T14 share one description, so only the type name shows that the plain response comes
  // before the stream item.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"T1", R"(the property "id" of the type "Pet")"},
      {"T4", R"(the type "Name")"},
      {"T2", R"(the property "kind" of the type "Shape")"},
      {"T3", R"(the property "side" of the type "Shape")"},
      {"T5", R"(the type "Inner")"},
      {"T6", R"(the body of the error "NotFoundError")"},
      {"T7", "the request body of the operation POST /p"},
      {"T8", R"(the body property "b" of the operation POST /p)"},
      {"T9", R"(the path parameter "p" of the operation POST /p)"},
      {"T10", R"(the query parameter "q" of the operation POST /p)"},
      {"T11", R"(the header "H" of the operation POST /p)"},
      {"T12", R"(the header "Key" of the operation POST /p)"},
      {"T13", "the response of the operation POST /p"},
      {"T14", "the response of the operation POST /p"},
      {"T15", "the page items of the operation POST /p"},
      {"T16", "the 404 error body of the operation POST /p"},
  };
  EXPECT_EQ(seen, expected);
}

TEST(TypeRefPlaces, MutableFormChangesTheTypesInPlace) {
  LoweredApi api = api_with_every_place();
  int visited = 0;
  for_each_type_ref(api, [&](TypeRef& type, const TypeRefPlace&) {
    type = TypeRef::primitive(PrimitiveKind::Str);
    ++visited;
  });
  // One visit for each of T1 to T16; without this count, a walk that reached nothing would also
  // pass the loop below.
  EXPECT_EQ(visited, 16);
  // Reads the stored types back, so a callback that had been handed copies would show here.
  for_each_type_ref(std::as_const(api), [](const TypeRef& type, const TypeRefPlace& place) {
    EXPECT_TRUE(type.is_primitive(PrimitiveKind::Str)) << describe_type_ref_place(place);
  });
}

}  // namespace
}  // namespace tolvane::ir
