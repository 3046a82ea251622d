// The parameter lists of an endpoint's method and the path it is called by.
#include "emit/clients/endpoint_signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/api/endpoint.h"

namespace tolvane::emit::clients {
namespace {

using ir::PrimitiveKind;
using ir::TypeRef;

const TypeRef kStr = TypeRef::primitive(PrimitiveKind::Str);
const TypeRef kInt = TypeRef::primitive(PrimitiveKind::Int);

// The result reads like a Python parameter, such as "limit: typing.Optional[int] = 10". Without a
// default the equals sign is left out too, so a missing default shows in the comparison.
std::string line(const SignatureParameter& p) {
  return p.name + ": " + p.annotation + (p.default_value ? " = " + *p.default_value : "");
}

// The order is kept, so comparing the result also checks the order of the parameters.
std::vector<std::string> lines(const std::vector<SignatureParameter>& parameters) {
  std::vector<std::string> out;
  for (const SignatureParameter& p : parameters) out.push_back(line(p));
  return out;
}

// The assignment runs from right to left: the text is moved into the wire name and then copied to
// the Python name.
ir::QueryParameter query(std::string name, TypeRef type, bool required) {
  ir::QueryParameter out;
  out.python_name = out.name = std::move(name);
  out.type_ref = std::move(type);
  out.required = required;
  return out;
}

ir::BodyProperty property(std::string name, TypeRef type, bool optional) {
  ir::BodyProperty out;
  out.python_name = out.wire_name = std::move(name);
  out.type_ref = std::move(type);
  // The two flags are kept opposite here, so a test cannot build a property that is both optional
  // and required.
  out.is_optional = optional;
  out.is_required = !optional;
  return out;
}


// A default endpoint returns "None" and leaves the other four parts of the signature empty.
TEST(EndpointSignature, EmptyEndpoint) {
  python::ImportSet imports(python::ModuleLocation::root());
  const EndpointSignature signature = endpoint_signature(ir::Endpoint{}, imports);
  EXPECT_EQ(signature, (EndpointSignature{"None", {}, {}, {}, {}}));
}

// An optional type or the nullable flag gives the default None even to a required parameter. The
// document's order is kept, so ids without a default follows parameters that have one, which
// Python accepts only for keyword-only parameters.
TEST(EndpointSignature, QueryParameters) {
  ir::Endpoint endpoint;
  ir::QueryParameter nullable = query("nullable", kStr, true);
  nullable.nullable = true;
  ir::QueryParameter limit = query("limit", kInt, false);
  limit.default_value = "10";
  // A list that also accepts a single value becomes a union of the item and a sequence of it, with
  // the optional of the item dropped. Its default "[]" is expected as None, while the "10" of
  // limit is kept.
  ir::QueryParameter many = query("tags", TypeRef::list(TypeRef::optional(kStr)), false);
  many.array_or_scalar = true;
  many.default_value = "[]";
  endpoint.query_parameters = {query("already", TypeRef::optional(kStr), true), nullable, limit, many,
                               query("ids", TypeRef::list(kInt), true),
                               query("maybe_ids", TypeRef::optional(TypeRef::list(kInt)), true)};
  python::ImportSet imports(python::ModuleLocation::root());
  EXPECT_EQ(lines(endpoint_signature(endpoint, imports).query),
            (std::vector<std::string>{"already: typing.Optional[str] = None", "nullable: typing.Optional[str] = None",
                                      "limit: typing.Optional[int] = 10",
                                      "tags: typing.Optional[typing.Union[str, typing.Sequence[str]]] = None",
                                      "ids: typing.Sequence[int]",
                                      "maybe_ids: typing.Optional[typing.Sequence[int]] = None"}));
}

TEST(EndpointSignature, BodyKinds) {
  ir::Endpoint endpoint;
  // Required properties move ahead of optional ones, each group in its own order: a, b, c, d
  // becomes b, d, a, c. An already optional type is wrapped a second time, as c shows.
  endpoint.body = ir::InlineBody{{property("a", kStr, true), property("b", kStr, false),
                                  property("c", TypeRef::optional(kInt), true), property("d", kInt, false),
                                  property("stream", TypeRef::primitive(PrimitiveKind::Bool), true)}};
  // The property that selects streaming is left out of the parameters, so "stream" is missing from
  // the expected list.
  endpoint.stream_condition_property = "stream";
  python::ImportSet imports(python::ModuleLocation::root());
  EXPECT_EQ(lines(endpoint_signature(endpoint, imports).body),
            (std::vector<std::string>{"b: str", "d: int", "a: typing.Optional[str] = OMIT",
                                      "c: typing.Optional[typing.Optional[int]] = OMIT"}));

  endpoint.body = ir::RawBytesBody{"application/octet-stream"};
  // Even when the body is declared as not required, the raw bytes parameter is expected without a
  // default.
  endpoint.body_declaration.required = false;
  EXPECT_EQ(lines(endpoint_signature(endpoint, imports).body),
            (std::vector<std::string>{
                "request: typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]"}));

  ir::BodyProperty files = property("files", TypeRef::list(TypeRef::primitive(PrimitiveKind::Bytes)), false);
  files.is_file = true;
  ir::BodyProperty note = property("note", kStr, true);
  // A form keeps the declared order, so the optional note stays ahead of the required files,
  // unlike in the inline body above.
  endpoint.body = ir::FormBody{{note, files}, true};
  // The location decides how imports are written: from the sub-package admin, core is reached
  // through "from .. import core". Building the signature records that import in the set.
  python::ImportSet sub(python::ModuleLocation::sub_package("admin"));
  const EndpointSignature form = endpoint_signature(endpoint, sub);
  EXPECT_EQ(lines(form.body),
            (std::vector<std::string>{"note: typing.Optional[str] = OMIT", "files: typing.List[core.File]"}));
  // The property has no description of its own, so this text comes from its being a file.
  EXPECT_EQ(form.body[1].description, "See core.File for more documentation");
  EXPECT_NE(sub.render().find("from .. import core"), std::string::npos) << sub.render();
}

}  // namespace
}  // namespace tolvane::emit::clients
