// Resolution of references into other files and URLs: component order, inlined names, replacement in place,
// cycles, missing files, the exact RemoteRef texts, and the bounds on hostile documents.
#include "openapi/refs/ref_resolver.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "base/error.h"
#include "fake_curl.h"
#include "openapi/load/load_document.h"
#include "platform/process.h"

namespace tolvane::openapi::refs {
namespace {

namespace fs = std::filesystem;
using openapi::OpenApi;
using openapi::Schema;

const fs::path kSplit = fs::path(TOLVANE_SOURCE_DIR) / "tests/openapi/passes/fixtures/p03_split_document";

OpenApi read(const fs::path& spec) {
  base::Result<OpenApi> document = openapi::read_document_file(spec);
  if (!document) ADD_FAILURE() << base::error_message(document.error());
  return document ? std::move(document).value() : OpenApi{};
}

std::vector<std::string> component_names(const OpenApi& document) {
  std::vector<std::string> names;
  for (const auto& [name, schema] : document.components.schemas) names.push_back(name);
  return names;
}

const Schema& component(const OpenApi& document, const std::string& name) {
  const Schema* schema = document.components.schemas.get(name);
  if (schema == nullptr) throw std::runtime_error("no component " + name);
  return *schema;
}

const Schema& response_schema(const OpenApi& document, const std::string& path) {
  return *document.paths.get(path)->get->responses.get("200")->content.get("application/json")->schema;
}

std::string resolve_error(OpenApi& document, const fs::path& spec, ResolutionLimits limits = {}) {
  base::Result<std::set<std::string>> names = resolve_external_refs(document, spec, limits);
  return names ? "<resolved>" : base::error_message(names.error());
}

TEST(ResolveExternalRefs, SplitDocumentInlinesComponentsInOrder) {
  testing::FakeCurl curl;
  const fs::path spec = kSplit / "openapi.yaml";
  OpenApi document = read(spec);
  base::Result<std::set<std::string>> names = resolve_external_refs(document, spec);
  ASSERT_TRUE(names.ok()) << base::error_message(names.error());

  // Only the component whose own $ref left the document counts, under the name it settled on.
  EXPECT_EQ(*names, (std::set<std::string>{"Beast"}));
  // Beast is added after the existing components; what the path items inline follows, then what the final
  // walk inlines (each schema after the ones it needs).
  EXPECT_EQ(component_names(document), (std::vector<std::string>{"Owner", "Animal", "Beast", "Tag", "pet", "B", "A"}));

  EXPECT_EQ(component(document, "Animal").reference, "#/components/schemas/Beast");
  const Schema& owner = component(document, "Owner");
  // A reference to the renamed component now names Beast, the rest of its pointer kept.
  EXPECT_EQ(owner.properties.values.get("pet")->reference, "#/components/schemas/Beast/properties/legs");
  EXPECT_EQ(owner.properties.values.get("home")->reference, "#/components/schemas/A");
  // A component of a file that does not exist stands for nothing.
  EXPECT_EQ(*owner.properties.values.get("lost"), Schema{});

  // The a <-> b cycle: each inlined once, the copies refer to each other.
  EXPECT_EQ(component(document, "A").properties.values.get("b")->reference, "#/components/schemas/B");
  EXPECT_EQ(component(document, "B").properties.values.get("a")->reference, "#/components/schemas/A");

  // The whole pet file is inlined under its stem; "#" names it, "/definitions" entries become components.
  EXPECT_EQ(response_schema(document, "/pets").reference, "#/components/schemas/pet");
  const Schema& pet = component(document, "pet");
  EXPECT_EQ(pet.properties.values.get("parent")->reference, "#/components/schemas/pet");
  EXPECT_EQ(pet.properties.values.get("tag")->reference, "#/components/schemas/Tag");
  EXPECT_TRUE(component(document, "Tag").properties.values.contains("label"));

  // A path item in a missing file is empty; one in another file is read from there, and its references are
  // taken against that file.
  EXPECT_EQ(*document.paths.get("/gone"), openapi::PathItem{});
  EXPECT_EQ(response_schema(document, "/owners").reference, "#/components/schemas/Beast");
  // A parameter given by reference is replaced by the one it names.
  const openapi::Parameter& limit = document.paths.get("/pets")->get->parameters.at(0);
  EXPECT_EQ(limit.name, "limit");
  EXPECT_FALSE(limit.reference.has_value());

  // A document without URL references never starts curl.
  EXPECT_EQ(curl.log(), "");
}

TEST(ResolveExternalRefs, NamesAlreadyTakenDecideBetweenInliningAndReplacing) {
  testing::TempDir dir;
  dir.write("pets1.yaml", "components: {schemas: {Pet: {properties: {one: {type: string}}}, "
                          "Dup: {properties: {first: {type: string}}}}}\n");
  dir.write("pets2.yaml", "components: {schemas: {Dup: {properties: {second: {type: string}}}}}\n");
  dir.write("top.yaml", "Keep: {type: integer}\nOther: {type: integer}\n");
  dir.write("stem.model.yaml", "properties: {x: {$ref: '#/components/schemas/Local'}}\n");
  const std::string response = "responses: {'200': {description: ok, content: {application/json: {schema: {$ref: ";
  const fs::path spec = dir.write(
      "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n"
                   "  /a: {get: {" + response + "'pets1.yaml#/components/schemas/Pet'}}}}}}}\n"
                   "  /b: {get: {" + response + "'top.yaml#/Keep'}}}}}}}\n"
                   "  /c: {get: {" + response + "'pets1.yaml#/components/schemas/Dup'}}}}}}}\n"
                   "  /d: {get: {" + response + "'pets2.yaml#/components/schemas/Dup'}}}}}}}\n"
                   "components:\n  schemas:\n"
                   "    Pet: {$ref: 'pets1.yaml#/components/schemas/Pet'}\n"
                   "    Keep: {type: boolean}\n"
                   "    Holder: {properties: {p: {$ref: 'top.yaml#/Other'}, s: {$ref: 'stem.model.yaml'}}}\n"
                   "    Other: {type: boolean}\n");
  OpenApi document = read(spec);
  base::Result<std::set<std::string>> names = resolve_external_refs(document, spec);
  ASSERT_TRUE(names.ok()) << base::error_message(names.error());
  // A component whose reference ends in its own name is replaced in place.
  EXPECT_EQ(*names, (std::set<std::string>{"Pet"}));
  EXPECT_TRUE(component(document, "Pet").properties.values.contains("one"));
  EXPECT_EQ(component_names(document), (std::vector<std::string>{"Pet", "Keep", "Holder", "Other", "Dup", "stem"}));
  // With a root component of the same name, a pointer into another file's components is copied in place.
  EXPECT_TRUE(response_schema(document, "/a").properties.values.contains("one"));
  // A schema of another file that differs from the root component of its name never takes that component's
  // place, nor is read as it: it is copied in place, whether the path items or later rounds meet it.
  EXPECT_FALSE(response_schema(document, "/b").reference.has_value());
  EXPECT_EQ(response_schema(document, "/b").ty, openapi::TypeField(std::string("integer")));
  EXPECT_EQ(component(document, "Keep").ty, openapi::TypeField(std::string("boolean")));
  EXPECT_EQ(component(document, "Holder").properties.values.get("p")->ty, openapi::TypeField(std::string("integer")));
  EXPECT_EQ(component(document, "Other").ty, openapi::TypeField(std::string("boolean")));
  // Of two files' schemas of one name that differ, the first inlined holds the name and the other is copied in place.
  EXPECT_EQ(response_schema(document, "/c").reference, "#/components/schemas/Dup");
  EXPECT_TRUE(component(document, "Dup").properties.values.contains("first"));
  EXPECT_FALSE(response_schema(document, "/d").reference.has_value());
  EXPECT_TRUE(response_schema(document, "/d").properties.values.contains("second"));
  // A whole file read from disk keeps its references to the root document's components.
  EXPECT_EQ(component(document, "Holder").properties.values.get("s")->reference, "#/components/schemas/stem");
  EXPECT_EQ(component(document, "stem").properties.values.get("x")->reference, "#/components/schemas/Local");
}

// A `#/...` pointer written in a referenced file names that file's node, for every kind of object; where the root's
// reading of the pointer reaches the same node it is left as written, and where the file has no node there it is
// read in the root.
TEST(ResolveExternalRefs, PointersInAFileNameThatFilesNodes) {
  testing::TempDir dir;
  dir.write("schemas/pets.yaml", "Base: {type: object, properties: {name: {type: string}}}\n"
                                 "Pet: {allOf: [{$ref: '#/Base'}, {properties: {tag: {$ref: '#/components/schemas/Tag'}}}]}\n");
  dir.write("paths/pets.yaml",
            "paths:\n  /pets:\n    get:\n      parameters: [{$ref: '#/components/parameters/Kind'}, {$ref: '../common.yaml#/Chain'}]\n"
            "      responses:\n        '200': {$ref: '#/components/responses/Page'}\n"
            "        '404': {$ref: '../common.yaml#/Nope'}\n"
            "        '500': {$ref: '../common.yaml#/A'}\n"
            "components:\n  parameters: {Kind: {name: kind, in: query, schema: {$ref: '#/components/schemas/Kind'}}}\n"
            "  responses: {Page: {description: page, content: {application/json: {schema: "
            "{properties: {same: {$ref: '#/components/schemas/Tag'}, other: {$ref: '#/components/schemas/Owner'}}}}}}}\n"
            "  schemas:\n    Kind: {type: string}\n    Tag: {type: string}\n    Owner: {type: integer}\n");
  dir.write("common.yaml", "Other: {description: other}\nA: {$ref: '#/B'}\nB: {$ref: '#/A'}\nChain: {$ref: '#/Real'}\n"
                           "Real: {name: real, in: query, schema: {type: string}}\n");
  const fs::path spec = dir.write(
      "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n  /pets: {$ref: 'paths/pets.yaml#/paths/~1pets'}\n"
                   "components:\n  schemas:\n    Pet: {$ref: 'schemas/pets.yaml#/Pet'}\n    Tag: {type: string}\n"
                   "    Owner: {type: boolean}\n");
  OpenApi document = read(spec);
  base::Warnings warnings;
  base::Result<std::set<std::string>> names = resolve_external_refs(document, spec, {}, &warnings);
  ASSERT_TRUE(names.ok()) << base::error_message(names.error());

  // schemas/pets.yaml's Base is its own; `#/components/schemas/Tag`, which it lacks, is the root's.
  EXPECT_EQ(component(document, "Pet").all_of->at(0).reference, "#/components/schemas/Base");
  EXPECT_EQ(component(document, "Pet").all_of->at(1).properties.values.get("tag")->reference, "#/components/schemas/Tag");
  EXPECT_TRUE(component(document, "Base").properties.values.contains("name"));
  // The path item file's parameter and response are its own, and their schemas too: its Tag equals the root's and
  // stays a pointer to it; its Owner differs from the root's and is copied in place.
  const openapi::Operation& get = *document.paths.get("/pets")->get;
  EXPECT_EQ(get.parameters.at(0).name, "kind");
  EXPECT_EQ(get.parameters.at(0).schema->reference, "#/components/schemas/Kind");
  // A parameter of another folder's file that is itself a pointer into its file is followed there.
  EXPECT_EQ(get.parameters.at(1).name, "real");
  const Schema& page = *get.responses.get("200")->content.get("application/json")->schema;
  EXPECT_EQ(page.properties.values.get("same")->reference, "#/components/schemas/Tag");
  EXPECT_FALSE(page.properties.values.get("other")->reference.has_value());
  EXPECT_TRUE(page.properties.values.get("other")->ty.has_value());
  // A response into another file where the pointer names nothing, or whose pointers go round: read without
  // content, said once each.
  EXPECT_FALSE(get.responses.get("404")->reference.has_value());
  EXPECT_FALSE(get.responses.get("500")->reference.has_value());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].place, "paths//pets/get/responses/404");
  EXPECT_EQ(warnings[0].what,
            "its $ref `../common.yaml#/Nope` names nothing in its file, so the response is read without content");
  EXPECT_EQ(warnings[1].place, "paths//pets/get/responses/500");
  EXPECT_TRUE(warnings[1].what.find("leads round through other files, so the response is read without content") !=
              std::string::npos)
      << warnings[1].what;
  EXPECT_EQ(document.split_tree_names, (std::set<std::string>{"A", "B", "Base", "Kind", "Owner", "Page", "Real", "Tag"}));
}

TEST(ResolveExternalRefs, OneKeyInTwoFilesIsEachFilesOwnSchema) {
  testing::TempDir dir;
  dir.write("schemas/a.yaml", "Item: {type: object, properties: {one: {type: string}}}\n");
  dir.write("models/b.yaml", "Item: {type: object, properties: {two: {type: integer}, next: {$ref: '#/Item'}}}\n"
                             "Other: {type: object, properties: {t: {$ref: '#/Item'}, i: {$ref: '../schemas/a.yaml#/Item'}}}\n");
  const fs::path spec = dir.write(
      "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n"
                   "    Item: {$ref: 'schemas/a.yaml#/Item'}\n    Thing: {$ref: 'models/b.yaml#/Item'}\n"
                   "    Other: {$ref: 'models/b.yaml#/Other'}\n");
  OpenApi document = read(spec);
  base::Result<std::set<std::string>> names = resolve_external_refs(document, spec);
  ASSERT_TRUE(names.ok()) << base::error_message(names.error());

  // Each file's `#/Item` is its own: b.yaml's is the root's Thing, which refers to it, and a.yaml's stays Item.
  EXPECT_TRUE(component(document, "Item").properties.values.contains("one"));
  EXPECT_FALSE(component(document, "Item").properties.values.contains("two"));
  EXPECT_EQ(component(document, "Thing").properties.values.get("next")->reference, "#/components/schemas/Thing");
  EXPECT_EQ(component(document, "Other").properties.values.get("t")->reference, "#/components/schemas/Thing");
  EXPECT_EQ(component(document, "Other").properties.values.get("i")->reference, "#/components/schemas/Item");
}

TEST(ResolveExternalRefs, RelativeSpecPathsResolveAgainstTheWorkingDirectory) {
  const fs::path program = fs::path(TOLVANE_BINARY).parent_path() / "dump-document";
  platform::RunResult run = platform::run_process(
      {.argv = {program.string(), "--compact", "p03_split_document/openapi.yaml"},
       .working_directory = kSplit.parent_path()});
  ASSERT_TRUE(run.ok());
  EXPECT_TRUE(run.output().status.success()) << run.output().stderr_bytes;
  EXPECT_NE(run.output().stdout_bytes.find("\"#/components/schemas/pet\""), std::string::npos);
}

TEST(ResolveExternalRefs, FailuresNameTheReferenceTheRootThePlaceAndTheCause) {
  struct Case {
    const char* name;
    const char* root;
    std::map<std::string, std::string> files;
    const char* expected;  // "{dir}" stands for the directory of the documents
  };
  const std::string head = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n";
  const std::string other = "definitions: {}\nlist: [1, 2]\nBad: {properties: 5}\nparams: {P: 5}\n";
  const Case cases[] = {
      {"no node", "components: {schemas: {S: {properties: {p: {$ref: 'other.yaml#/definitions/Nope'}}}}}\n",
       {{"other.yaml", other}},
       "could not resolve remote $ref `other.yaml#/definitions/Nope` in {dir}/root.yaml: components/schemas/S/"
       "properties/p: the referenced document has no node at that pointer"},
      {"no parameter", "components: {parameters: {P: {$ref: 'other.yaml#/Nope'}}}\n",
       {{"other.yaml", other}},
       "could not resolve remote $ref `other.yaml#/Nope` in {dir}/root.yaml: components/parameters/P: the referenced "
       "document has no parameter at that pointer"},
      {"no path item", "paths: {/x: {$ref: 'other.yaml#/paths/~1y'}}\n",
       {{"other.yaml", other}},
       "could not resolve remote $ref `other.yaml#/paths/~1y` in {dir}/root.yaml: paths//x: the referenced document "
       "has no Path Item at that pointer"},
      {"missing file", "components: {schemas: {S: {items: {$ref: 'absent.yaml#/X'}}}}\n",
       {},
       "could not resolve remote $ref `absent.yaml#/X` in {dir}/root.yaml: components/schemas/S/items: could not read "
       "{dir}/absent.yaml: No such file or directory (os error 2)"},
      {"not an object", "components: {schemas: {S: {items: {$ref: 'other.yaml#/list'}}}}\n",
       {{"other.yaml", other}},
       "could not resolve remote $ref `other.yaml#/list` in {dir}/root.yaml: components/schemas/S/items: not a "
       "schema: expected an object"},
      {"parameter not an object", "components: {parameters: {P: {$ref: 'other.yaml#/params/P'}}}\n",
       {{"other.yaml", other}},
       "could not resolve remote $ref `other.yaml#/params/P` in {dir}/root.yaml: components/parameters/P: not a "
       "parameter: expected an object"},
      {"device", "components: {schemas: {S: {items: {$ref: '/dev/zero#/X'}}}}\n",
       {},
       "could not resolve remote $ref `/dev/zero#/X` in {dir}/root.yaml: components/schemas/S/items: could not read "
       "/dev/zero: not a regular file"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    for (const auto& [name, content] : c.files) dir.write(name, content);
    const fs::path spec = dir.write("root.yaml", head + c.root);
    OpenApi document = read(spec);
    std::string expected = c.expected;
    for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;) {
      expected.replace(at, 5, dir.path().string());
    }
    EXPECT_EQ(resolve_error(document, spec), expected) << c.name;
  }
}

TEST(ResolveExternalRefs, UnreadableDocumentsFailAtOnce) {
  testing::TempDir dir;
  const std::string head = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n";
  dir.write("bad.yaml", "a: [\n");
  dir.write("refused.yaml", "Bad: {properties: 5}\n");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.yaml").c_str(), 0600), 0);

  const fs::path parse = dir.write("parse.yaml", head + "components: {schemas: {S: {$ref: 'bad.yaml#/A/B'}}}\n");
  OpenApi document = read(parse);
  EXPECT_TRUE(resolve_error(document, parse).starts_with(
      "could not resolve remote $ref `bad.yaml#/A/B` in " + parse.string() +
      ": components/schemas/S: could not parse it: "));

  const fs::path refused =
      dir.write("refused-root.yaml", head + "components: {schemas: {S: {$ref: 'refused.yaml#/Bad'}}}\n");
  document = read(refused);
  EXPECT_TRUE(resolve_error(document, refused).starts_with(
      "could not resolve remote $ref `refused.yaml#/Bad` in " + refused.string() +
      ": components/schemas/S: not a schema: "));

  // A FIFO is refused without waiting for a writer.
  const fs::path fifo = dir.write("fifo.yaml", head + "components: {schemas: {S: {$ref: 'pipe.yaml#/A/B'}}}\n");
  document = read(fifo);
  EXPECT_EQ(resolve_error(document, fifo), "could not resolve remote $ref `pipe.yaml#/A/B` in " + fifo.string() +
                                               ": components/schemas/S: could not read " +
                                               (dir.path() / "pipe.yaml").string() + ": not a regular file");
}

// A NUL byte in a referenced file name would cut the name short and read another file.
TEST(ResolveExternalRefs, NulInAFileNameIsRefused) {
  testing::TempDir dir;
  dir.write("a", "X: {type: string}\n");
  const fs::path spec = dir.write("root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
                                               "components: {schemas: {S: {$ref: \"a\\0b.yaml#/X\"}}}\n");
  OpenApi document = read(spec);
  EXPECT_EQ(resolve_error(document, spec), "could not resolve remote $ref `" + std::string("a\0b.yaml#/X", 11) +
                                               "` in " + spec.string() + ": components/schemas/S: could not read " +
                                               dir.path().string() + "/" + std::string("a\0b.yaml", 8) +
                                               ": file name contained an unexpected NUL byte");
}

// One file is read and kept once however its path is spelled; the documents read hold a bounded number of
// bytes in all.
TEST(ReferencedDocuments, OneFileUnderManySpellingsIsReadOnce) {
  testing::TempDir dir;
  const std::string x_text = "X: {type: string}\n";
  dir.write("sub/x.yaml", x_text);
  fs::create_symlink("sub/x.yaml", dir.path() / "link.yaml");
  // A budget of one reading: a second reading of the file under another spelling would fail.
  ReferencedDocuments documents(dir.path() / "root.yaml", std::make_unique<CurlFetcher>(), x_text.size());
  const DocumentKey plain = DocumentKey::of_file(dir.path() / "sub/x.yaml");
  const json::Value* first = *documents.load(plain, "r");
  for (const char* spelling : {"sub/./x.yaml", "./sub/x.yaml", "sub/../sub/x.yaml", "link.yaml", "sub//x.yaml"}) {
    base::Result<const json::Value*> again = documents.load(DocumentKey::of_file(dir.path() / spelling), "r");
    ASSERT_TRUE(again.ok()) << spelling;
    EXPECT_EQ(*again, first) << spelling;
  }

  dir.write("y.yaml", "Y: {type: string, description: " + std::string(100, 'y') + "}\n");
  ReferencedDocuments small(dir.path() / "root.yaml", std::make_unique<CurlFetcher>(), 150);
  EXPECT_TRUE(small.load(plain, "r").ok());
  base::Result<const json::Value*> over = small.load(DocumentKey::of_file(dir.path() / "y.yaml"), "y.yaml#/Y");
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(base::error_message(over.error()), "could not resolve remote $ref `y.yaml#/Y` in " +
                                                   (dir.path() / "root.yaml").string() +
                                                   ": the referenced documents hold more than 150 bytes in all");
}

TEST(ResolveExternalRefs, ReplacementInPlaceCutsCyclesAcrossFiles) {
  testing::TempDir dir;
  dir.write("a.yaml", "defs: {A: {type: object, properties: {b: {$ref: 'b.yaml#/defs/B'}}}}\n");
  dir.write("b.yaml", "defs: {B: {type: object, properties: {a: {$ref: 'a.yaml#/defs/A'}}}}\n");
  const fs::path spec = dir.write(
      "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
                   "components: {schemas: {Root: {properties: {a: {$ref: 'a.yaml#/defs/A'}}}}}\n");
  OpenApi document = read(spec);
  base::Result<std::set<std::string>> names = resolve_external_refs(document, spec);
  ASSERT_TRUE(names.ok()) << base::error_message(names.error());
  EXPECT_TRUE(names->empty());
  const Schema& a = *component(document, "Root").properties.values.get("a");
  const Schema& b = *a.properties.values.get("b");
  EXPECT_EQ(b.ty, openapi::TypeField(std::string("object")));
  // Back at the reference that is being replaced: the cycle is cut with the empty schema.
  EXPECT_EQ(*b.properties.values.get("a"), Schema{});
  EXPECT_EQ(component_names(document), (std::vector<std::string>{"Root"}));
}

// A file's schema that names itself is one component however the name is spelt, as a split document often does.
TEST(ResolveExternalRefs, ASelfReferenceIsOneSchemaInEverySpelling) {
  for (const std::string spelling : {"tree.yaml", "./tree.yaml", "../sub/tree.yaml", ".//./tree.yaml"}) {
    testing::TempDir dir;
    dir.write("sub/tree.yaml", "Tree: {type: object, properties: {children: {type: array, items: {$ref: '" +
                                   spelling + "#/Tree'}}}}\nLoop: {$ref: '" + spelling + "#/Loop'}\n");
    const fs::path spec = dir.write(
        "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths:\n  /a:\n    get:\n      responses:\n"
                     "        '200': {description: ok, content: {application/json: {schema: {$ref: "
                     "'./sub/tree.yaml#/Tree'}}}}\n"
                     "components: {securitySchemes: {Loop: {$ref: './sub/tree.yaml#/Loop'}}}\n");
    OpenApi document = read(spec);
    ASSERT_EQ(resolve_error(document, spec), "<resolved>") << spelling;
    EXPECT_EQ(component_names(document), (std::vector<std::string>{"Tree"})) << spelling;
    EXPECT_EQ(response_schema(document, "/a").reference, "#/components/schemas/Tree") << spelling;
    const Schema& children = *component(document, "Tree").properties.values.get("children");
    EXPECT_EQ(children.items->reference, "#/components/schemas/Tree") << spelling;
    EXPECT_EQ(document.components.security_schemes.get("Loop")->reference, "./sub/tree.yaml#/Loop") << spelling;
  }
}

TEST(ResolveExternalRefs, SecuritySchemesFollowTheirChainOrStayAsTheyAre) {
  testing::TempDir dir;
  dir.write("sec.yaml",
            "Key: {$ref: '#/Real'}\nReal: {type: apiKey, name: X-Key, in: header}\nLoop: {$ref: '#/Loop'}\n");
  const fs::path spec = dir.write(
      "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
                   "components:\n  securitySchemes:\n    Key: {$ref: 'sec.yaml#/Key'}\n"
                   "    Url: {$ref: 'https://example.test/sec.yaml#/Key'}\n    Broken: {$ref: 'nofile.yaml#/X'}\n"
                   "    Loop: {$ref: 'sec.yaml#/Loop'}\n");
  testing::FakeCurl curl;
  OpenApi document = read(spec);
  ASSERT_EQ(resolve_error(document, spec), "<resolved>");
  const auto& schemes = document.components.security_schemes;
  EXPECT_EQ(schemes.get("Key")->name, "X-Key");
  EXPECT_FALSE(schemes.get("Key")->reference.has_value());
  EXPECT_EQ(schemes.get("Url")->reference, "https://example.test/sec.yaml#/Key");
  EXPECT_EQ(schemes.get("Broken")->reference, "nofile.yaml#/X");
  EXPECT_EQ(schemes.get("Loop")->reference, "sec.yaml#/Loop");
  EXPECT_EQ(curl.log(), "");
}

TEST(ResolveExternalRefs, UrlDocumentsAreFetchedOnceAndInlineTheirOwnComponents) {
  testing::FakeCurl curl;
  curl.serve("api/pets.yaml",
             "components:\n  schemas:\n    Pet:\n      properties:\n"
             "        owner: {$ref: '#/components/schemas/Owner'}\n"
             "        error: {$ref: 'common.yaml#/Err'}\n    Owner: {type: string}\n");
  curl.serve("api/common.yaml", "Err: {type: integer}\n");
  testing::TempDir dir;
  const fs::path spec = dir.write(
      "root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
                   "components:\n  schemas:\n    Zoo:\n      properties:\n"
                   "        first: {$ref: 'http://example.test/api/pets.yaml#/components/schemas/Pet'}\n"
                   "        again: {$ref: 'http://example.test/api/pets.yaml#/components/schemas/Pet'}\n"
                   "        direct: {$ref: 'http://example.test/api/common.yaml#/Err'}\n");
  OpenApi document = read(spec);
  ASSERT_EQ(resolve_error(document, spec), "<resolved>");
  EXPECT_EQ(component_names(document), (std::vector<std::string>{"Zoo", "Owner", "Err", "Pet"}));
  const Schema& zoo = component(document, "Zoo");
  EXPECT_EQ(zoo.properties.values.get("first")->reference, "#/components/schemas/Pet");
  EXPECT_EQ(zoo.properties.values.get("again")->reference, "#/components/schemas/Pet");
  // An absolute URL with a top-level pointer is replaced in place.
  EXPECT_EQ(zoo.properties.values.get("direct")->ty, openapi::TypeField(std::string("integer")));
  EXPECT_EQ(component(document, "Pet").properties.values.get("error")->reference, "#/components/schemas/Err");
  const std::string args = "-q --silent --show-error --fail --location --globoff --max-time 60 -- ";
  EXPECT_EQ(curl.log(), args + "http://example.test/api/pets.yaml\n" + args + "http://example.test/api/common.yaml\n");
}

TEST(ResolveExternalRefs, WithoutCurlTheFirstUrlReferenceFails) {
  testing::FakeCurl no_curl(false);
  testing::TempDir dir;
  const fs::path spec = dir.write("root.yaml", "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n"
                                               "paths: {/x: {$ref: 'https://example.test/p.yaml#/paths/~1x'}}\n");
  OpenApi document = read(spec);
  EXPECT_EQ(resolve_error(document, spec),
            "could not resolve remote $ref `https://example.test/p.yaml#/paths/~1x` in " + spec.string() +
                ": paths//x: `curl` was not found on PATH; install it \u2014 tolvane fetches documents named by an "
                "absolute-URL `$ref` with curl");
}

TEST(ResolveExternalRefs, HostileChainsAndCopiesEndWithAnError) {
  testing::TempDir dir;
  const std::string head = "openapi: 3.0.0\ninfo: {title: t, version: '1'}\n";
  // A chain of 80 files, each replaced in place by the next.
  for (int i = 0; i < 80; ++i) {
    dir.write("f" + std::to_string(i) + ".yaml",
              "defs: {X: {properties: {n: {$ref: 'f" + std::to_string(i + 1) + ".yaml#/defs/X'}}}}\n");
  }
  dir.write("f80.yaml", "defs: {X: {type: string}}\n");
  const fs::path deep = dir.write("deep.yaml", head + "components: {schemas: {S: {$ref: 'f0.yaml#/defs/X'}}}\n");
  OpenApi document = read(deep);
  EXPECT_EQ(resolve_error(document, deep), "could not resolve remote $ref `f64.yaml#/defs/X` in " + deep.string() +
                                               ": components/schemas/S: references nest more than 64 levels deep");
  document = read(deep);
  EXPECT_EQ(resolve_error(document, deep, {.max_depth = 100}), "<resolved>");

  // Every level refers twice to the next one: the copies double per level.
  std::string levels = "defs:\n";
  for (int i = 0; i < 30; ++i) {
    const std::string next = "'self.yaml#/defs/D" + std::to_string(i + 1) + "'";
    levels += "  D" + std::to_string(i) + ": {properties: {p: {$ref: " + next + "}, q: {$ref: " + next + "}}}\n";
  }
  levels += "  D30: {type: string}\n";
  dir.write("self.yaml", levels);
  const fs::path wide = dir.write("wide.yaml", head + "components: {schemas: {S: {$ref: 'self.yaml#/defs/D0'}}}\n");
  document = read(wide);
  EXPECT_TRUE(resolve_error(document, wide, {.max_depth = 64, .max_copied_schemas = 5000})
                  .ends_with(": the references copy more than 5000 schemas"));
}

}  // namespace
}  // namespace tolvane::openapi::refs
