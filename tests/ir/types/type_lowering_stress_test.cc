// Documents that would make a naive type lowering exponential or quadratic: allOf references fanning out
// over many levels, self-referencing allOf chains and unions of 10,000 members lower within a bounded time,
// and the same document always lowers to the same definitions.
#include <gtest/gtest.h>

#include <string>

#include "ir/api/component_types.h"
#include "ir/api/lowering_options.h"
#include "ir/support/documents.h"
#include "ir/types/object_model.h"
#include "support/sanitizers.h"
#include "tools/bench_documents.h"
#include "tools/type_lowering_documents.h"

namespace tolvane::ir {
namespace {

// Processor time of this thread, which a busy machine stretches little. An unoptimised build gets more, and one
// under the sanitizers, whose shards share the cores, more again.
#ifdef NDEBUG
constexpr double kBoundMs = 2000;
#else
constexpr double kBoundMs = tolvane::testing::kAddressSanitizer ? 16000 : 8000;
#endif

struct Timed {
  LoweringState state;
  double ms;
};

Timed lower_timed(const openapi::OpenApi& document) {
  const double start = tools::thread_cpu_ms();
  LoweringState state = lower_component_types(document, {}, LoweringSpread{}.least_components);
  return {std::move(state), tools::thread_cpu_ms() - start};
}

const Model* model_named(const std::vector<TypeDefinition>& definitions, std::string_view name) {
  for (const TypeDefinition& definition : definitions) {
    const Model* model = std::get_if<Model>(&definition);
    if (model != nullptr && model->type_name == name) return model;
  }
  return nullptr;
}

TEST(TypeLoweringStress, AllOfFanOutOverEightLevelsIsLinear) {
  const openapi::OpenApi document =
      testing::document(tools::type_lowering_header() + tools::fan_out_schemas(5, 8));
  const Timed lowered = lower_timed(document);
  EXPECT_LT(lowered.ms, kBoundMs);
  // Every level's bases share the first level's "shared" property, so the fields are flattened in.
  const Model* top = model_named(lowered.state.definitions, "Fan8X0");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->bases.empty());
  EXPECT_EQ(top->fields.front().wire_name, "own8x0");
  EXPECT_EQ(top->fields.size(), 1u + 5 * 8 + 1);  // its own, five per lower level, and "shared"
  EXPECT_EQ(lowered.state.definitions,
            lower_component_types(document, {}, LoweringSpread{}.least_components).definitions);
}

TEST(TypeLoweringStress, AConflictingBaseOverAFanOutIsMergedLinearly) {
  const openapi::OpenApi document =
      testing::document(tools::type_lowering_header() + tools::conflicting_fan_out_schemas(5, 8));
  const Timed lowered = lower_timed(document);
  EXPECT_LT(lowered.ms, kBoundMs);
  const Model* top = model_named(lowered.state.definitions, "Top");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->bases.empty());
  ASSERT_FALSE(top->fields.empty());
  EXPECT_EQ(top->fields.front().wire_name, "shared");
  EXPECT_EQ(top->fields.front().description, "Declared again.");
  EXPECT_EQ(top->fields.size(), 1u + 1 + 5 * 7 + 5);  // shared, its base's own, five per level below
}

TEST(TypeLoweringStress, MergingAComponentOnceGivesWhatMergingItAgainGives) {
  const openapi::OpenApi document =
      testing::document(tools::type_lowering_header() + tools::fan_out_schemas(3, 4));
  const ComponentSchemas& components = document.components.schemas;
  MergeMemo memo;
  for (const auto& [name, schema] : components) {
    EXPECT_EQ(merge_all_of(schema, components, 0, &memo), merge_all_of(schema, components, 0)) << name;
  }
}

TEST(TypeLoweringStress, SelfReferencingAllOfChainsEnd) {
  const openapi::OpenApi document =
      testing::document(tools::type_lowering_header() + tools::self_referencing_schemas(300));
  const Timed lowered = lower_timed(document);
  EXPECT_LT(lowered.ms, kBoundMs);
  const Model* self = model_named(lowered.state.definitions, "Self0");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->cyclic_bases, std::vector<std::string>{"Self0"});
  EXPECT_TRUE(self->bases.empty());
  const Model* ring = model_named(lowered.state.definitions, "Ring0A");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->cyclic_bases, std::vector<std::string>{"Ring0B"});
}

TEST(TypeLoweringStress, UnionsOfTenThousandMembers) {
  const openapi::OpenApi document =
      testing::document(tools::type_lowering_header() + tools::wide_union_schemas(10'000));
  const Timed lowered = lower_timed(document);
  EXPECT_LT(lowered.ms, kBoundMs);
  const auto& definitions = lowered.state.definitions;
  const auto* by_reference = std::get_if<DiscriminatedUnion>(&definitions.front());
  ASSERT_NE(by_reference, nullptr);
  EXPECT_EQ(by_reference->discriminant, "type");
  EXPECT_EQ(by_reference->variants.size(), 10'000u);
  EXPECT_EQ(by_reference->variants.back().class_name, "WideByReference_Member9999");
  // The inline members are models named by their one distinctive property, then the union alias.
  const auto* wide_inline = std::get_if<Alias>(&definitions[10'001]);
  ASSERT_NE(wide_inline, nullptr);
  EXPECT_EQ(wide_inline->type_name, "WideInline");
  EXPECT_EQ(type_name_of(definitions[10'000]), "WideInlineKey9999");
}

TEST(TypeLoweringStress, TheBenchmarkDocumentLowers) {
  const openapi::OpenApi document = testing::document(tools::type_lowering_benchmark_document());
  ASSERT_EQ(document.components.schemas.size(), 2000u);
  const Timed lowered = lower_timed(document);
  EXPECT_LT(lowered.ms, kBoundMs);
  const Model* chain_end = model_named(lowered.state.definitions, "Chain0X9");
  ASSERT_NE(chain_end, nullptr);
  EXPECT_EQ(chain_end->bases, std::vector<std::string>{"Chain0X8"});
}

}  // namespace
}  // namespace tolvane::ir
