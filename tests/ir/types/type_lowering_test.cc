// Component and operation-level schemas in, the definitions the type lowering makes of them out, each
// written as one line: kind, name, and the alias target, the fields with their types, the bases, the
// variants or the members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/api/component_types.h"
#include "ir/api/lowering_options.h"
#include "ir/support/documents.h"
#include "ir/types/inline_schema.h"
#include "ir/types/union_variants.h"

namespace tolvane::ir {
namespace {

// The visitor picks its branch by the type the variant holds. The last branch names no type:
// whatever is not an Alias, Model or Enum is written as a union, and a new alternative without a
// discriminant and variants would fail to compile there. Docstrings, field descriptions and
// whether a field is required are left out of the line, so tests that compare these lines do not
// notice a change in them.
std::string line_of(const TypeDefinition& definition) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        // The branches need if constexpr, because the lambda is instantiated once per alternative
        // and an Alias, for one, has no bases or fields to compile the other branches against.
        if constexpr (std::is_same_v<T, Alias>) {
          return "Alias " + value.type_name + " = " + debug_text(value.target);
        } else if constexpr (std::is_same_v<T, Model>) {
          std::string text = "Model " + value.type_name;
          // Without bases the parentheses are left out altogether: "Model M: a=Str" against "Model
          // PetBody (Base): note=Str".
          if (!value.bases.empty()) {
            text += " (";
            // The last base is recognised by its address, so equal names in the list cannot close
            // the parenthesis early. This depends on base being a reference into the vector; a
            // copy would have another address and the parenthesis would never close.
            for (const std::string& base : value.bases) text += base + (&base == &value.bases.back() ? ")" : ", ");
          }
          text += ":";
          for (const ModelField& field : value.fields) {
            text += " " + field.wire_name + "=" + debug_text(field.type_ref);
            // The example follows its field's type after a tilde, as in "a=Int~1", and only where
            // the field has one.
            if (field.example) text += "~" + field.example->python;
          }
          return text;
        } else if constexpr (std::is_same_v<T, Enum>) {
          std::string text = "Enum " + value.type_name + ":";
          for (const EnumMember& member : value.members) text += " " + member.value;
          return text;
        } else {
          std::string text = "Union " + value.type_name + " by " + value.discriminant + ":";
          for (const DiscriminatedVariant& variant : value.variants) text += " " + variant.class_name;
          return text;
        }
      },
      definition);
}

// The order of the definitions is kept, so the expected lists below also fix the order in which
// types are created.
std::vector<std::string> lines_of(const std::vector<TypeDefinition>& definitions) {
  std::vector<std::string> lines;
  for (const TypeDefinition& definition : definitions) lines.push_back(line_of(definition));
  return lines;
}

// The schemas are pasted in below the "schemas:" key, which itself is indented by two spaces. Each
// component name must therefore start four spaces in and the text should end its own lines. The
// returned lines own their text, so the document may go away with this call.
std::vector<std::string> lowered(const std::string& schemas) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n" + schemas);
  return lines_of(lower_component_types(document, {}, LoweringSpread{}.least_components).definitions);
}

// One row of the tables below: what is printed when the row fails, and expected is the complete
// list of definitions, so a surplus type fails a row just as a missing one does.
struct Case {
  const char* what;
  const char* schemas;
  std::vector<std::string> expected;
};

TEST(TypeLowering, NamedSchemas) {
  // Types that a schema brings along come before the schema itself: the enum of property e in U's
  // inline member is UE and precedes U. Where inheritance gives way to merging, the model's own
  // fields come first, so M reads note, then id and kind from Base. Two bases that both declare id
  // leave a single id field and no bases.
  const Case cases[] = {
      {"an allOf of a reference to a string component and a description is an alias to Str",
       "    Id: {type: string}\n    Ref:\n      allOf: [{$ref: '#/components/schemas/Id'}, {description: d}]\n",
       {"Alias Id = Str", "Alias Ref = Str"}},
      {"a discriminator mapping to a bare name gives Any",
       "    U:\n      oneOf: [{type: string}]\n      discriminator: {propertyName: k, mapping: {a: A}}\n",
       {"Alias U = Any"}},
      {"a nullable oneOf of plain primitives stays a bare union",
       "    U:\n      nullable: true\n      oneOf: [{type: string}, {type: integer}]\n",
       {"Alias U = Union[Str, Int]"}},
      {"a nullable oneOf of two references gets its last member made optional",
       "    A: {type: object, properties: {a: {type: string}}}\n    B: {type: object, properties: {b: {type: "
       "string}}}\n    U:\n      nullable: true\n      oneOf: [{$ref: '#/components/schemas/A'}, {$ref: "
       "'#/components/schemas/B'}]\n",
       {"Model A: a=Str", "Model B: b=Str", "Alias U = Union[Named(A), Optional[Named(B)]]"}},
      {"one inline member without required names gives a union of Any after its properties' types",
       "    U:\n      oneOf:\n        - properties:\n            e: {type: string, enum: [x]}\n",
       {"Enum UE: x", "Alias U = Union[Any]"}},
      {"a map whose values are arrays of a oneOf",
       "    Pets:\n      type: object\n      additionalProperties:\n        type: array\n        items:\n"
       "          oneOf: [{type: string}, {type: integer}]\n",
       {"Alias PetsValueItem = Union[Str, Int]", "Alias Pets = Dict[Str, List[Named(PetsValueItem)]]"}},
      {"a schema of only the type null", "    N: {type: 'null'}\n", {"Alias N = Optional[Any]"}},
      {"a plain allOf member marked nullable turns inheritance off; Base's fields are merged in",
       "    Base: {type: object, properties: {id: {type: string}, kind: {type: string}}}\n    M:\n      allOf:\n"
       "        - $ref: '#/components/schemas/Base'\n        - {nullable: true}\n"
       "        - {properties: {note: {type: string}}}\n",
       {"Model Base: id=Str kind=Str", "Model M: note=Str id=Str kind=Str"}},
      {"two bases that declare one property are flattened",
       "    A: {type: object, properties: {id: {type: string}}}\n    B: {type: object, properties: {id: {type: "
       "string}}}\n    M:\n      allOf: [{$ref: '#/components/schemas/A'}, {$ref: '#/components/schemas/B'}]\n",
       {"Model A: id=Str", "Model B: id=Str", "Model M: id=Str"}},
      {"an example object sets the examples of the fields it names",
       "    M:\n      type: object\n      example: {a: 1, z: x}\n      properties:\n        a: {type: integer}\n"
       "        b: {type: string}\n",
       {"Model M: a=Int~1 b=Str"}},
      {"a union branch property that only forbids itself adds no field",
       "    M:\n      allOf:\n        - oneOf:\n            - properties: {x: {type: string}}\n            - "
       "properties: {x: {type: integer}, y: {not: {}}}\n",
       {"Model M: x=Int"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lowered(c.schemas), c.expected) << c.what;
}

TEST(TypeLowering, PropertyTypes) {
  // A created type is named after the path that leads to it: M, grid and two array levels give
  // MGridItemItem. For map values the form of the name depends on nullability. M and a_b join to
  // MAB, which a plain map normalises to Mab, giving MabValue, while a nullable map keeps the
  // capitals, giving MABValue.
  const Case cases[] = {
      {"a closed empty object is a dictionary and creates nothing",
       "    M:\n      type: object\n      properties:\n        p: {type: object, additionalProperties: false}\n",
       {"Model M: p=Dict[Str, Any]"}},
      {"arrays of arrays of a composition use the ItemItem name",
       "    M:\n      type: object\n      properties:\n        grid:\n          type: array\n          items:\n"
       "            type: array\n            items: {oneOf: [{type: string}, {type: integer}]}\n",
       {"Alias MGridItemItem = Union[Str, Int]", "Model M: grid=List[List[Named(MGridItemItem)]]"}},
      {"with anyOf and oneOf only the anyOf is lowered",
       "    M:\n      type: object\n      properties:\n        p:\n          anyOf: [{type: string}, {type: "
       "boolean}]\n          oneOf: [{type: integer}, {type: number}]\n",
       {"Alias MP = Union[Str, Bool]", "Model M: p=Named(MP)"}},
      {"a map's value type is named from the normalised name, a nullable map's from the joined name",
       "    M:\n      type: object\n      properties:\n        HTTPMap:\n          additionalProperties: {type: "
       "object, properties: {v: {type: string}}}\n        a_b:\n          nullable: true\n"
       "          additionalProperties: {type: object, properties: {v: {type: string}}}\n",
       {"Model MHttpMapValue: v=Str", "Model MABValue: v=Str",
        "Model M: HTTPMap=Dict[Str, Named(MHttpMapValue)] a_b=Dict[Str, Optional[Named(MABValue)]]"}},
      {"the map value of a property whose joined name has a run of capitals",
       "    M:\n      type: object\n      properties:\n        a_b:\n          additionalProperties: {type: "
       "object, properties: {v: {type: string}}}\n",
       {"Model MabValue: v=Str", "Model M: a_b=Dict[Str, Named(MabValue)]"}},
      {"an inline string enum inside a nullable composition",
       "    M:\n      type: object\n      properties:\n        c:\n          oneOf: [{type: string, enum: [a, b]}, "
       "{type: 'null'}]\n",
       {"Enum MC: a b", "Model M: c=Named(MC)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lowered(c.schemas), c.expected) << c.what;
}

TEST(TypeLowering, Discriminators) {
  // Watch whether the discriminant property is still among the fields. With the extension
  // switching the discriminator off, t stays in A and B. In the other two rows k is gone from the
  // models, even where the broken mapping turns the union into a plain alias and A is left with no
  // fields at all. The value cat-food gives the model UCatFood but the variant U_CatFood.
  const Case cases[] = {
      {"an anyOf with a discriminator is built as if it had none: the extension switches it off",
       "    A: {type: object, required: [t], properties: {t: {type: string, enum: [a]}}}\n"
       "    B: {type: object, required: [t], properties: {t: {type: string, enum: [b]}}}\n    U:\n"
       "      x-tolvane-discriminated: false\n      anyOf: [{$ref: '#/components/schemas/A'}, {$ref: "
       "'#/components/schemas/B'}]\n      discriminator: {propertyName: t}\n",
       {"Enum AT: a", "Model A: t=Named(AT)", "Enum BT: b", "Model B: t=Named(BT)",
        "Alias U = Union[Named(A), Named(B)]"}},
      {"a mapping entry whose reference names no component makes the whole union none",
       "    A: {type: object, properties: {k: {type: string}}}\n    U:\n      oneOf: [{$ref: "
       "'#/components/schemas/A'}]\n      discriminator:\n        propertyName: k\n        mapping: {a: "
       "'#/components/schemas/A', b: '#/components/schemas/Gone'}\n",
       {"Model A:", "Alias U = Named(A)"}},
      {"inline members get models named without an underscore and variants with one",
       "    U:\n      oneOf:\n        - {type: object, required: [k], properties: {k: {type: string, enum: "
       "[cat-food]}, a: {type: string}}}\n        - {type: object, required: [k], properties: {k: {type: string, "
       "enum: [dog]}, b: {type: string}}}\n      discriminator: {propertyName: k}\n",
       {"Model UCatFood: a=Str", "Model UDog: b=Str", "Union U by k: U_CatFood U_Dog"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lowered(c.schemas), c.expected) << c.what;
}

// Operation-level inline types, lowered into the context of one operation.
std::vector<std::string> inline_lowered(const std::string& components, const std::string& body) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n" + components);
  // The components are lowered first, because the operation's context refers to the finished
  // definitions. Both this state and the document must outlive the lowering of the body, since the
  // context only holds pointers to them.
  const LoweringState state = lower_component_types(document, {}, LoweringSpread{}.least_components);
  OperationLoweringContext context;
  context.earlier_definitions = &state.definitions;
  context.component_schemas = &document.components.schemas;
  // The two names are joined into the prefix of every type created for the body, which is why the
  // expected names start with PetBody.
  const TypeRef type = lower_all_of_member(context, "Pet", "Body", testing::schema(body));
  // Only the definitions made for the operation are written out. Those of the components stay in
  // state, so neither Base nor X gets a line of its own in the expected lists.
  std::vector<std::string> lines = lines_of(context.definitions);
  // The type the body itself lowers to goes last, after the definitions it may refer to.
  lines.push_back(debug_text(type));
  return lines;
}

TEST(TypeLowering, OperationLevelInlineTypes) {
  // The description and the required mark on id matter: one case below declares id again with
  // another description, which is enough to give up inheriting from Base.
  const std::string base = "    Base: {type: object, required: [id], properties: {id: {type: string, description: "
                           "I.}, kind: {type: string}}}\n";
  // Each inline member is named after the property that sets it apart. Both have type, so cat_name
  // and dog_name decide, giving PetBodyCatName and PetBodyDogName.
  EXPECT_EQ(inline_lowered("    X: {type: string}\n",
                           "{oneOf: [{type: object, properties: {type: {type: string}, cat_name: {type: string}}}, "
                           "{type: object, properties: {type: {type: string}, dog_name: {type: string}}}]}"),
            (std::vector<std::string>{"Model PetBodyCatName: type=Str cat_name=Str",
                                      "Model PetBodyDogName: type=Str dog_name=Str",
                                      "Alias PetBody = Union[Named(PetBodyCatName), Named(PetBodyDogName)]",
                                      "Named(PetBody)"}));
  // With the same properties in both members nothing sets them apart, and their positions, spelled
  // Zero and One, take the place of a property name.
  EXPECT_EQ(inline_lowered("    X: {type: string}\n",
                           "{oneOf: [{type: object, properties: {id: {type: string}, name: {type: string}}}, "
                           "{type: object, properties: {id: {type: string}, name: {type: string}}}]}"),
            (std::vector<std::string>{"Model PetBodyZero: id=Str name=Str", "Model PetBodyOne: id=Str name=Str",
                                      "Alias PetBody = Union[Named(PetBodyZero), Named(PetBodyOne)]",
                                      "Named(PetBody)"}));
  // This is the plain inheriting case: Base stays a base and only note is listed as a field. The
  // next two cases add one thing each and lose the base.
  EXPECT_EQ(inline_lowered(base, "{allOf: [{$ref: '#/components/schemas/Base'}, {properties: {note: {type: "
                                 "string}}}]}"),
            (std::vector<std::string>{"Model PetBody (Base): note=Str", "Named(PetBody)"}));
  // Declaring id again beside the allOf flattens the model. Base is no longer named, and its kind
  // appears among the fields after note and id.
  EXPECT_EQ(inline_lowered(base, "{allOf: [{$ref: '#/components/schemas/Base'}, {properties: {note: {type: "
                                 "string}}}], required: [id], properties: {id: {type: string, description: J.}}}"),
            (std::vector<std::string>{"Model PetBody: note=Str id=Str kind=Str", "Named(PetBody)"}));
  EXPECT_EQ(inline_lowered(base, "{allOf: [{$ref: '#/components/schemas/Base'}, {nullable: true}, {properties: "
                                 "{note: {type: string}}}]}"),
            (std::vector<std::string>{"Model PetBody: note=Str id=Str kind=Str", "Named(PetBody)"}));
  // The list itself gets no alias; the union of its items does, with Item added to the name. The
  // string member stays inline, and only the object member becomes a model.
  EXPECT_EQ(inline_lowered("    X: {type: string}\n",
                           "{type: array, items: {oneOf: [{type: string}, {type: object, properties: {a: {type: "
                           "string}}}]}}"),
            (std::vector<std::string>{"Model PetBodyItemA: a=Str",
                                      "Alias PetBodyItem = Union[Str, Named(PetBodyItemA)]",
                                      "List[Named(PetBodyItem)]"}));
}

}  // namespace
}  // namespace tolvane::ir

namespace tolvane::ir {
namespace {

// Each pair is followed by a space, the last one too, so the expected texts end in one. The pairs
// come in the order of the returned container, which need not be that of the document: Pet is
// declared first below but expected last.
std::string discriminants(const std::string& schemas) {
  const openapi::OpenApi document = testing::document(
      "openapi: 3.0.3\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n" + schemas);
  std::string text;
  for (const auto& [name, property] : discriminant_properties(document)) text += name + "=" + property + " ";
  return text;
}

TEST(DiscriminantProperties, VariantsOfUnionsAndTheirAllOfParents) {
  // Pet is not a member of U. It is reached only through the allOf of Cat, and unlike Cat and Dog
  // it does not require kind. The cases below add one schema or change one declaration at a time.
  const std::string pets =
      "    Pet: {type: object, properties: {kind: {type: string}}}\n"
      "    Cat:\n      allOf: [{$ref: '#/components/schemas/Pet'}]\n      required: [kind]\n"
      "      properties: {kind: {type: string, enum: [cat]}}\n"
      "    Dog: {type: object, required: [kind], properties: {kind: {type: string, enum: [dog]}}}\n"
      "    U:\n      oneOf: [{$ref: '#/components/schemas/Cat'}, {$ref: '#/components/schemas/Dog'}]\n"
      "      discriminator: {propertyName: kind}\n";
  EXPECT_EQ(discriminants(pets), "Cat=kind Dog=kind Pet=kind ");
  // A property that refers to Cat uses it outside the union, where the discriminant is still
  // needed as a field. Cat drops out, and so does Pet, which was reached only through Cat; Dog is
  // unaffected.
  EXPECT_EQ(discriminants(pets + "    Holder: {properties: {cat: {$ref: '#/components/schemas/Cat'}}}\n"),
            "Dog=kind ");
  // A oneOf without a discriminator counts as such a use as well, here with null as its other
  // member.
  EXPECT_EQ(discriminants(pets + "    Maybe: {oneOf: [{$ref: '#/components/schemas/Cat'}, {type: 'null'}]}\n"),
            "Dog=kind ");
  // A oneOf with Cat as its only member does not count, and the result is the same as for pets
  // alone.
  EXPECT_EQ(discriminants(pets + "    Single: {oneOf: [{$ref: '#/components/schemas/Cat'}]}\n"),
            "Cat=kind Dog=kind Pet=kind ");
  // The text from Cat onwards is kept and a new Pet is put in front of it. The search finds the
  // component's own line, since the references to Cat come later and are not preceded by four
  // spaces.
  const std::string required_parent =
      "    Pet: {type: object, required: [kind], properties: {kind: {type: string}}}\n" +
      pets.substr(pets.find("    Cat"));
  // A parent that requires kind itself is not reported, while both variants still are.
  EXPECT_EQ(discriminants(required_parent), "Cat=kind Dog=kind ");
  EXPECT_EQ(discriminants("    Cat: {type: object}\n    U:\n      oneOf: [{$ref: '#/components/schemas/Cat'}]\n"
                          "      discriminator: {propertyName: kind, mapping: {c: Cat}}\n"),
            "");
}

}  // namespace
}  // namespace tolvane::ir

namespace tolvane::ir {
namespace {

TEST(TypeLowering, SchemasThatWouldUnfoldForeverEnd) {
  // A union whose mapping leads back, through its target's fields, to the same union.
  const std::vector<std::string> union_cycle =
      lowered("    A:\n      type: object\n      properties:\n        p0:\n          anyOf:\n            - "
              "discriminator: {propertyName: k, mapping: {x: '#/components/schemas/A'}}\n            - {type: "
              "'null'}\n");
  // The check comes first because back() on an empty vector is undefined.
  ASSERT_FALSE(union_cycle.empty());
  // Nine characters are exactly "Model A: ". The trailing space is written only before a field, so
  // this shows that A comes last and has at least one field, without fixing the types in the
  // cycle.
  EXPECT_EQ(union_cycle.back().substr(0, 9), "Model A: ");
  // A map whose values are an allOf reference to the model that holds the map.
  EXPECT_EQ(lowered("    C:\n      type: object\n      properties:\n        p0:\n          additionalProperties:\n"
                    "            allOf: [{$ref: '#/components/schemas/C'}, {description: again}]\n"),
            (std::vector<std::string>{"Model Cp0Value: p0=Dict[Str, Named(C)]",
                                      "Model C: p0=Dict[Str, Named(Cp0Value)]"}));
  // A blank property that inherits a composition whose member inherits it again, under ever longer names.
  const std::vector<std::string> inherited =
      lowered("    D:\n      allOf:\n        - $ref: '#/components/schemas/E'\n        - properties: {p0: {}}\n"
              "    E:\n      type: object\n      properties:\n        p0:\n          oneOf:\n            - allOf:\n"
              "                - $ref: '#/components/schemas/E'\n                - properties: {p0: {}}\n"
              "            - {type: string}\n");
  // Getting this far already shows that the lowering ended. The count is a loose ceiling on how
  // many types the unfolding may create before the depth limit stops it, not an expected number.
  EXPECT_LT(inherited.size(), 20000u);  // property types nest to a fixed depth
}

}  // namespace
}  // namespace tolvane::ir
