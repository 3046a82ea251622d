// Which endpoints get a usage example, and how path parameters of model types are judged.
#include "emit/examples/example_eligibility.h"

#include <gtest/gtest.h>

#include "emit/examples/example_fixture.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::examples {
namespace {

using namespace fixture;  // NOLINT: the fixture's small type builders
using ir::PrimitiveKind;
using ir::TypeRef;

ir::PathParameter path(TypeRef type) {
  ir::PathParameter out;
  out.name = out.python_name = "id";
  out.type_ref = std::move(type);
  return out;
}

TEST(ExampleEligibility, UsageSnippetAllowed) {
  ir::Endpoint list_get;
  list_get.request_method = "GET";
  list_get.query_parameters.push_back({});
  list_get.query_parameters.back().type_ref = TypeRef::list(str());
  EXPECT_TRUE(usage_snippet_allowed(list_get));
  list_get.response_kind.file = true;  // only list queries and a byte stream: nothing worth showing
  EXPECT_FALSE(usage_snippet_allowed(list_get));

  ir::Endpoint download;
  download.request_method = "GET";
  download.response_kind.file = true;
  download.path_parameters = {path(str())};
  EXPECT_FALSE(usage_snippet_allowed(download));

  ir::Endpoint post;
  post.request_method = "POST";
  post.path_parameters = {path(TypeRef::list(str()))};
  EXPECT_TRUE(usage_snippet_allowed(post));
  ir::SingleBody body;
  body.type_ref = named("Pet");
  post.body = body;
  EXPECT_FALSE(usage_snippet_allowed(post));
  // An optional body of Any without an example does not count as a body here.
  body.type_ref = TypeRef::optional(prim(PrimitiveKind::Any));
  post.body = body;
  EXPECT_TRUE(usage_snippet_allowed(post));

  ir::Endpoint upload;
  upload.request_method = "POST";
  ir::FormBody form;
  form.properties.push_back({});
  form.properties.back().is_file = true;
  upload.body = form;
  EXPECT_TRUE(usage_snippet_allowed(upload));
  upload.example_facts.upload_guard = true;
  EXPECT_FALSE(usage_snippet_allowed(upload));

  ir::Endpoint suppressed;
  suppressed.request_method = "POST";
  suppressed.response_kind.file = true;
  suppressed.example_facts.examples_suppressed = true;
  EXPECT_FALSE(usage_snippet_allowed(suppressed));
  suppressed.errors.push_back({});
  EXPECT_TRUE(usage_snippet_allowed(suppressed));
}

TEST(ExampleEligibility, PathModels) {
  ir::LoweredApi api = example_api();
  api.type_definitions.push_back(ir::Alias{"OwnerRef", "owner_ref", {}, named("Owner")});
  api.type_definitions.push_back(
      model("Herd", {field("pets", TypeRef::list(named("Pet")), true), field("extra", named("Pet"), false)}));
  api.type_definitions.push_back(ir::Alias{"ColorAlias", "color_alias", {}, named("Color")});
  api.type_definitions.push_back(ir::Alias{"ColorAlias2", "color_alias2", {}, named("ColorAlias")});
  // Owner's required field pet is a model: complex.
  EXPECT_FALSE(path_models_exemplifiable({path(named("OwnerRef"))}, api));
  // A list of models is a sequence; an optional model field is not required.
  EXPECT_TRUE(path_models_exemplifiable({path(named("Herd"))}, api));
  EXPECT_TRUE(path_models_exemplifiable({}, api));
  EXPECT_EQ(value_shape(TypeRef::optional(TypeRef::optional(prim(PrimitiveKind::Int))), api), ValueShape::Scalar);
  EXPECT_EQ(value_shape(named("ColorAlias2"), api), ValueShape::Scalar);
  EXPECT_EQ(value_shape(prim(PrimitiveKind::Bytes), api), ValueShape::Complex);
  EXPECT_EQ(value_shape(TypeRef::dict(str(), str()), api), ValueShape::Mapping);
  EXPECT_EQ(value_shape(named("Loop"), api), ValueShape::Complex);  // an alias cycle ends without a shape
  ASSERT_NE(resolve_model(TypeRef::optional(named("OwnerRef")), api), nullptr);
  EXPECT_EQ(resolve_model(named("Color"), api), nullptr);
}

}  // namespace
}  // namespace tolvane::emit::examples
