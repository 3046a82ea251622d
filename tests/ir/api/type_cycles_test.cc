// The reference graph's cycle sets and the per-type cycle records, on hand-built type definitions.
#include "ir/api/type_cycles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "ir/api/type_graph.h"
#include "support/sanitizers.h"

namespace tolvane::ir {
namespace {


ir::ModelField field(std::string name, TypeRef type) {
  ModelField f;
  f.wire_name = name;
  f.python_name = std::move(name);
  f.type_ref = std::move(type);
  return f;
}

ir::TypeDefinition model(std::string name, std::vector<ModelField> fields, std::vector<std::string> bases = {}) {
  Model m;
  m.module_name = name;
  m.type_name = std::move(name);
  m.fields = std::move(fields);
  m.bases = std::move(bases);
  return m;
}

ir::TypeDefinition alias(std::string name, TypeRef target) {
  return Alias{name, name, std::nullopt, std::move(target)};
}

TypeRef named(std::string name) { return TypeRef::named(std::move(name)); }

struct Graph {
  explicit Graph(std::vector<TypeDefinition> defs) : definitions(std::move(defs)) {
    for (const auto& d : definitions) pointers.push_back(&d);
  }
  CyclicReferences cyclic() const { return compute_cyclic_references(pointers, TypeReferenceGraph(pointers)); }
  CycleInfos infos() const {
    TypeReferenceGraph graph(pointers);
    return analyze_type_cycles(pointers, graph);
  }
  std::vector<TypeDefinition> definitions;
  std::vector<const TypeDefinition*> pointers;
};

TEST(TypeCycles, SelfReference) {
  const Graph graph({model("Node", {field("children", TypeRef::list(named("Node")))})});
  EXPECT_EQ(graph.cyclic(), (CyclicReferences{{"Node", {"Node"}}}));
  const CycleInfos infos = graph.infos();
  ASSERT_TRUE(infos.contains("Node"));
  const CycleInfo& node = infos.at("Node");
  EXPECT_TRUE(node.cycle_names.empty());
  EXPECT_TRUE(node.cycle_names_sorted.empty());
  EXPECT_EQ(node.import_order, std::vector<std::string>{"Node"});
  EXPECT_EQ(node.cycle_reaching_references, TypeNameSet{"Node"});
  EXPECT_TRUE(node.fields_touch_cycle);
}

TEST(TypeCycles, TwoModelsAndABaseThatRefersBack) {
  const Graph mutual({model("A", {field("b", named("B"))}), model("B", {field("a", named("A"))})});
  EXPECT_EQ(mutual.cyclic(), (CyclicReferences{{"A", {"B"}}, {"B", {"A"}}}));
  const CycleInfos infos = mutual.infos();
  EXPECT_EQ(infos.at("A").cycle_names, TypeNameSet{"B"});
  EXPECT_EQ(infos.at("A").import_order, std::vector<std::string>{"B"});
  EXPECT_EQ(infos.at("B").import_order, std::vector<std::string>{"A"});

  // A base never enters the set, even when a field mentions it and it refers back.
  const Graph based({model("Dog", {field("parent", named("Pet"))}, {"Pet"}), model("Pet", {field("dog", named("Dog"))})});
  EXPECT_EQ(based.cyclic(), (CyclicReferences{{"Pet", {"Dog"}}}));
}

TEST(TypeCycles, ReferencesToCyclesElsewhere) {
  // Owner refers to the cycle A <-> B without lying on it; a union or union alias in its place gets nothing.
  const Graph graph({
      model("A", {field("b", named("B"))}),
      model("B", {field("a", named("A"))}),
      model("Owner", {field("a", named("A"))}),
      alias("Either", TypeRef::optional(TypeRef::union_of({named("A"), TypeRef::primitive(PrimitiveKind::Str)}))),
      alias("Many", TypeRef::list(named("Loop"))),
      model("Loop", {field("many", named("Many"))}),
      Enum{std::nullopt, {}, "Status", "status", std::nullopt},
  });
  const CyclicReferences cyclic = graph.cyclic();
  EXPECT_EQ(cyclic.at("Owner"), TypeNameSet{"A"});
  EXPECT_FALSE(cyclic.contains("Either"));
  EXPECT_FALSE(cyclic.contains("Many"));  // a list target is no union
  EXPECT_EQ(cyclic.at("Loop"), TypeNameSet{"Many"});
  EXPECT_FALSE(cyclic.contains("Status"));

  const CycleInfos infos = graph.infos();
  EXPECT_EQ(infos.at("Owner").cycle_names, (TypeNameSet{"A", "B"}));
  EXPECT_TRUE(infos.at("Owner").fields_touch_cycle);
  EXPECT_EQ(infos.at("Owner").import_order, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(infos.contains("Either"));  // aliases never get a record
  EXPECT_FALSE(infos.contains("Status"));
}

TEST(TypeCycles, AliasesSortLastAndUnionVariantsDropTheirOwnType) {
  const Graph graph({
      model("Pet", {field("owner", named("Owner")), field("alias", named("PetAlias"))}),
      model("Owner", {field("pet", named("Pet"))}),
      alias("PetAlias", named("Pet")),
      model("Holder", {field("pet", named("Pet"))}),
  });
  EXPECT_EQ(graph.infos().at("Holder").cycle_names_sorted, (std::vector<std::string>{"Owner", "Pet", "PetAlias"}));

  DiscriminatedUnion shape;
  shape.type_name = "Shape";
  shape.module_name = "shape";
  shape.discriminant = "type";
  shape.variant_models = {"Circle", "Square"};
  DiscriminatedVariant circle;
  circle.class_name = "Shape_Circle";
  circle.value = "circle";
  circle.referenced_type = "Circle";
  circle.fields = {field("inner", named("Circle")), field("next", named("Shape"))};
  DiscriminatedVariant wrapper;
  wrapper.class_name = "Shape_Square";
  wrapper.value = "square";
  wrapper.value_wrapper = true;
  wrapper.fields = {field("value", named("Square"))};
  shape.variants = {circle, wrapper};
  const Graph unions({
      shape,
      model("Circle", {field("shape", named("Shape"))}),
      model("Square", {field("shape", named("Shape"))}),
  });
  const CycleInfos infos = unions.infos();
  const CycleInfo& info = infos.at("Shape");
  // Circle reaches Shape and, through the union's members, Square; its own type is dropped.
  EXPECT_EQ(info.variant_cycle_names.at("Shape_Circle"), (std::vector<std::string>{"Shape", "Square"}));
  // A value wrapper has no own type to drop.
  EXPECT_EQ(info.variant_cycle_names.at("Shape_Square"), (std::vector<std::string>{"Circle", "Shape", "Square"}));
  EXPECT_EQ(info.cycle_names, (TypeNameSet{"Circle", "Shape", "Square"}));
  EXPECT_TRUE(info.import_order.empty());
  EXPECT_EQ(unions.cyclic().at("Shape"), (TypeNameSet{"Circle", "Shape", "Square"}));
}

// Aliases on a cycle through a model are resolved by value, nested aliases replaced in turn; unions stay names.
TEST(TypeCycles, AliasesOnACycleThroughAModelCarryTheirValues) {
  const Graph graph({
      model("Node", {field("children", named("Children")), field("next", named("Choice"))}),
      alias("Children", TypeRef::list(named("Wrapper"))),
      alias("Wrapper", TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::optional(named("Node")))),
      alias("Choice", TypeRef::union_of({named("Node"), TypeRef::primitive(PrimitiveKind::Str)})),
      alias("Plain", named("Node")),
      model("Holder", {field("plain", named("Plain"))}),
  });
  const CycleInfos infos = graph.infos();
  const TypeRef wrapper = TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::optional(named("Node")));
  EXPECT_EQ(infos.at("Node").alias_values,
            (std::map<std::string, TypeRef>{{"Children", TypeRef::list(wrapper)}, {"Wrapper", wrapper}}));
  // Plain is no cycle member: Holder imports it as any other alias.
  EXPECT_TRUE(infos.at("Holder").alias_values.empty());
}

TEST(TypeCycles, SameNamedDefinitionsShareOneNode) {
  // The second Pet's references join the first's, so Pet and Toy form a cycle; the later set wins.
  const Graph graph({
      model("Pet", {field("name", TypeRef::primitive(PrimitiveKind::Str))}),
      model("Toy", {field("pet", named("Pet"))}),
      model("Pet", {field("toy", named("Toy"))}),
  });
  const CyclicReferences cyclic = graph.cyclic();
  EXPECT_EQ(cyclic.at("Pet"), TypeNameSet{"Toy"});
  EXPECT_EQ(cyclic.at("Toy"), TypeNameSet{"Pet"});
}

// Thousands of small cycles and a long chain of models into one of them: every fact is answered from the
// component graph, so this takes milliseconds, where testing reachability per pair of names takes hours.
TEST(TypeCycles, LargeGraphsStayFast) {
  std::vector<TypeDefinition> definitions;
  constexpr int kPairs = 3000;
  constexpr int kChain = 3000;
  for (int i = 0; i < kPairs; ++i) {
    const std::string n = std::to_string(i);
    definitions.push_back(model("Left" + n, {field("right", named("Right" + n))}));
    definitions.push_back(model("Right" + n, {field("left", named("Left" + n))}));
  }
  for (int i = 0; i < kChain; ++i) {
    definitions.push_back(model("Chain" + std::to_string(i),
                                {field("next", named(i + 1 < kChain ? "Chain" + std::to_string(i + 1) : "Left0"))}));
  }
  const Graph graph(std::move(definitions));
  const auto start = std::chrono::steady_clock::now();
  const CyclicReferences cyclic = graph.cyclic();
  const CycleInfos infos = graph.infos();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(cyclic.at("Left7"), TypeNameSet{"Right7"});
  EXPECT_FALSE(cyclic.contains("Chain0"));
  const CycleInfo& head = infos.at("Chain0");
  EXPECT_TRUE(head.cycle_names.empty());  // Chain1 lies on no cycle
  EXPECT_TRUE(head.fields_touch_cycle);
  EXPECT_EQ(head.cycle_reaching_references, TypeNameSet{"Chain1"});
  EXPECT_EQ(head.import_order, (std::vector<std::string>{"Left0", "Right0", "Chain1"}));
  EXPECT_EQ(infos.size(), static_cast<std::size_t>(2 * kPairs + kChain));
  // A graph this large is analyzed in parts side by side: each type still gets its own record.
  for (int i = 0; i < kPairs; ++i) {
    const std::string left = "Left" + std::to_string(i);
    const std::string right = "Right" + std::to_string(i);
    EXPECT_EQ(infos.at(left).cycle_names, TypeNameSet{right}) << left;
    EXPECT_EQ(infos.at(right).import_order, std::vector<std::string>{left}) << right;
  }
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), tolvane::testing::time_bound_ms(10000));
}

}  // namespace
}  // namespace tolvane::ir
