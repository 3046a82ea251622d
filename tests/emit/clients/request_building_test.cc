// The request call's path and argument lines, and the content type it sends.
#include "emit/clients/request_building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emit/clients/request_content_type.h"
#include "emit/python/code_printer.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::clients {
namespace {

using ir::PrimitiveKind;
using ir::TypeRef;

const TypeRef kStr = TypeRef::primitive(PrimitiveKind::Str);

// Adds a path parameter and a client variable to any path, whether or not the path mentions them.
// The parameter's wire name id differs from its Python name id_, and the variable tenant from
// tenant_id, so mixing up the two names shows in the output.
ir::Endpoint with_path(std::string path) {
  ir::Endpoint endpoint;
  endpoint.path = std::move(path);
  ir::PathParameter id;
  id.name = "id";
  id.python_name = "id_";
  endpoint.path_parameters.push_back(id);
  endpoint.client_variables.push_back({"tenant", "tenant_id", std::nullopt});
  return endpoint;
}

python::ImportSet root_imports() { return python::ImportSet(python::ModuleLocation::root()); }

// Leaves required and nullable at their defaults; the tests that need them set them afterwards.
ir::QueryParameter query(std::string name, std::string python_name, TypeRef type) {
  ir::QueryParameter out;
  out.name = std::move(name);
  out.python_name = std::move(python_name);
  out.type_ref = std::move(type);
  return out;
}

// Leaves the header optional, which is why the expected lines guard its value against None.
ir::HeaderParameter header(std::string name, std::string python_name) {
  ir::HeaderParameter out;
  out.name = std::move(name);
  out.python_name = std::move(python_name);
  return out;
}

// The type is a string throughout, because these tests look at names, wrapping and content types
// rather than at value conversion.
ir::BodyProperty property(std::string wire_name, std::string python_name) {
  ir::BodyProperty out;
  out.wire_name = std::move(wire_name);
  out.python_name = std::move(python_name);
  out.type_ref = kStr;
  return out;
}

TEST(RequestPath, PlaceholdersAndLiteralText) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "\"\""},
      {"/pets", "\"pets\""},
      {"/a\"b\\c", "\"a\\\"b\\\\c\""},
      {"/pets/{id}", "f\"pets/{encode_path_param(id_)}\""},
      {"/{tenant}/pets/{id}/{id}",
       "f\"{encode_path_param(self._client_wrapper._tenant_id)}/pets/{encode_path_param(id_)}/"
       "{encode_path_param(id_)}\""},
      // Braces that name nothing are text, doubled inside the f-string; so are quotes and controls escaped.
      {"/x/{other}/{id}/}{\"\x01\xE2\x80\xA8", "f\"x/{{other}}/{encode_path_param(id_)}/}}{{\\\"\\x01\\u2028\""},
      {"/{unclosed", "f\"{{unclosed\""},
  };
  for (const auto& [path, expected] : cases) {
    python::ImportSet imports = root_imports();
    EXPECT_EQ(render_request_path(with_path(path), imports), expected) << path;
  }
  // A converted value whose annotation holds quoted text cannot sit inside the f-string before Python 3.12.
  ir::Endpoint literal = with_path("/k/{id}/v");
  // The literal value a"b puts quotes and a backslash into the annotation. The path is therefore
  // joined from pieces: "k/", the encoded call, and "/v".
  literal.path_parameters[0].complex_value = true;
  literal.path_parameters[0].type_ref = TypeRef::union_of({TypeRef::named("Key"), TypeRef::literal({"a\"b"})});
  python::ImportSet imports = root_imports();
  EXPECT_EQ(render_request_path(literal, imports),
            "\"k/\" + encode_path_param(convert_and_respect_annotation_metadata(object_=id_, annotation=typing.Union["
            "Key, typing.Literal[\"a\\\"b\"]], direction='write')) + \"/v\"");
}

// The argument lines as a call three steps deep holds them.
std::vector<std::string> arguments(const ir::Endpoint& endpoint, python::ImportSet& imports) {
  // Three steps are twelve columns, which is why the outermost expected lines start with twelve
  // blanks.
  python::CodePrinter printer(3);
  print_request_arguments(endpoint, {}, imports, printer);
  std::vector<std::string> lines;
  const std::string text = std::move(printer).block();
  // The last line has no line feed, so it is the pass that finds npos that adds it. The increment
  // then wraps start to 0, but the condition ends the loop before start is used again.
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(RequestArguments, QueryEntries) {
  ir::Endpoint endpoint;
  // The type name Day says nothing about dates; date_kind is what selects str(on) over plain on.
  // Because the parameter is required and not nullable, no None check is printed.
  ir::QueryParameter alias_date = query("on", "on", TypeRef::named("Day"));
  alias_date.required = true;
  alias_date.date_kind = PrimitiveKind::Date;
  // Required but nullable: the caller must pass something, yet None is allowed, so
  // serialize_datetime is called only behind a None check.
  ir::QueryParameter stamp = query("at", "at", TypeRef::named("Stamp"));
  stamp.required = true;
  stamp.nullable = true;
  stamp.date_kind = PrimitiveKind::DateTime;
  // A complex value goes through the conversion helper. The key holds a quote to test escaping,
  // and the annotation is printed as the list's element type F.
  ir::QueryParameter filter = query("f\"il", "filter", TypeRef::list(TypeRef::named("F")));
  filter.complex_value = true;
  endpoint.query_parameters = {alias_date, stamp, filter};
  python::ImportSet imports = root_imports();
  EXPECT_EQ(arguments(endpoint, imports),
            (std::vector<std::string>{
                "            params={",
                "                \"on\": str(on),",
                "                \"at\": serialize_datetime(at) if at is not None else None,",
                "                \"f\\\"il\": convert_and_respect_annotation_metadata(object_=filter, annotation=F, "
                "direction=\"write\"),",
                "            },",
                "            request_options=request_options,",
            }));
  // The import is added while the arguments are printed, so it can be checked only after the call
  // above.
  EXPECT_NE(imports.render().find("from .core.datetime_utils import serialize_datetime"), std::string::npos);
}

TEST(RequestArguments, JsonObjectSendsEachArgumentByItsOwnName) {
  ir::Endpoint endpoint;
  // A header parameter already uses the Python name id, so the body property is passed as body_id,
  // while the JSON key keeps the wire name id.
  ir::BodyProperty renamed = property("id", "body_id");
  renamed.collision_prefix = "body";
  ir::BodyProperty stream = property("stream", "stream");
  endpoint.body = ir::InlineBody{{renamed, stream}};
  endpoint.header_parameters = {header("id", "id")};
  endpoint.declared_header_names = {"id"};
  // The streaming variant of a method fixes the property that switches streaming on: it is sent as
  // the constant True and not taken from an argument.
  endpoint.stream_condition_property = "stream";
  endpoint.is_stream_variant = true;
  python::ImportSet imports = root_imports();
  EXPECT_EQ(arguments(endpoint, imports),
            (std::vector<std::string>{
                "            json={",
                "                \"id\": body_id,",
                "                \"stream\": True,",
                "            },",
                "            headers={",
                "                \"content-type\": \"application/json\",",
                "                \"id\": str(id) if id is not None else None,",
                "            },",
                "            request_options=request_options,",
                "            omit=OMIT,",
            }));
}

TEST(RequestArguments, FormWithAParameterNamedJsonUsesTheAliasedModule) {
  ir::Endpoint endpoint;
  // A parameter called json hides the json module inside the method, so the module is imported as
  // _json and the dumps call uses that name.
  endpoint.query_parameters = {query("json", "json", kStr)};
  ir::BodyProperty part = property("meta", "meta");
  part.is_json_part = true;
  endpoint.body = ir::FormBody{{part}, true};
  python::ImportSet imports = root_imports();
  const std::vector<std::string> lines = arguments(endpoint, imports);
  EXPECT_EQ(lines[5], "                \"meta\": (None, _json.dumps(jsonable_encoder(meta)), \"application/json\"),");
  // The 21 characters are the whole first import line with its line feed, so this also checks that
  // it comes first.
  EXPECT_EQ(imports.render().substr(0, 21), "import json as _json\n");
}

// A part with a content type is wrapped by core.with_content_type (a field that is no file as one), so `core` is
// imported even when no file parameter's annotation imports it; an omitted optional part (OMIT) is not wrapped.
TEST(RequestArguments, ContentTypedPartsImportCore) {
  ir::Endpoint endpoint;
  ir::BodyProperty note = property("note", "note");
  note.content_type = "text/plain";
  // An optional part needs the conditional below: wrapping None or OMIT would turn an omitted
  // argument into a part that is sent.
  note.is_optional = true;
  endpoint.body = ir::FormBody{{note}, true};
  // From a module in a/b, one dot is a/b, two dots are a and three are the package root, hence
  // `from ... import core` in the rendered imports.
  python::ImportSet imports(python::ModuleLocation::sub_package("a/b"));
  // When note is omitted, files ends up empty, so force_multipart is what still marks the request
  // as a multipart form.
  EXPECT_EQ(arguments(endpoint, imports),
            (std::vector<std::string>{
                "            data={},",
                "            files={",
                "                **(",
                "                    {",
                "                        \"note\": core.with_content_type(file=note, "
                "default_content_type=\"text/plain\", field=True)",
                "                    }",
                "                    if note is not None and note is not OMIT",
                "                    else {}",
                "                ),",
                "            },",
                "            request_options=request_options,",
                "            omit=OMIT,",
                "            force_multipart=True,",
            }));
  EXPECT_EQ(imports.render(), "import json\n\nfrom ... import core");
}

TEST(RequestArguments, HeaderEntriesFollowTheDeclaredOrderAndEscapeValues) {
  ir::Endpoint endpoint;
  // The constants are given in the opposite order to the declared list, and the parameter is
  // stored apart from them, so the expected order can come only from declared_header_names. The
  // tab and the DEL character have to appear as escapes.
  endpoint.constant_headers = {{"X-B", "tab\there \x7F"}, {"X-\"C", "c"}};
  endpoint.header_parameters = {header("X-A", "a")};
  endpoint.header_parameters[0].is_enum = true;
  endpoint.declared_header_names = {"X-A", "X-\"C", "X-B"};
  python::ImportSet imports = root_imports();
  EXPECT_EQ(arguments(endpoint, imports),
            (std::vector<std::string>{
                "            headers={",
                "                \"X-A\": str(a) if a is not None else None,",
                "                \"X-\\\"C\": \"c\",",
                "                \"X-B\": \"tab\\there \\x7f\",",
                "            },",
                "            request_options=request_options,",
            }));
}

TEST(RequestContentType, ByBodyKindAndSchemaFacts) {
  // Without a body there is no content type to send.
  ir::Endpoint none;
  EXPECT_EQ(request_content_type(none, {}), std::nullopt);

  ir::Endpoint verbatim;
  verbatim.body = ir::FormBody{{}, true};
  // A verbatim content type wins over the body kind: the body is a multipart form, yet the JSON
  // type is returned unchanged.
  verbatim.verbatim_content_type = "application/json; charset=utf-8";
  EXPECT_EQ(request_content_type(verbatim, {}), "application/json; charset=utf-8");

  ir::Endpoint multipart;
  multipart.body = ir::FormBody{{}, true};
  // A multipart content type has to name the boundary, which httpx picks when it encodes the body,
  // so none is given here. A URL-encoded form has a fixed type and gets it.
  EXPECT_EQ(request_content_type(multipart, {}), std::nullopt);
  multipart.body = ir::FormBody{{}, false};
  EXPECT_EQ(request_content_type(multipart, {}), "application/x-www-form-urlencoded");

  ir::Endpoint any;
  ir::SingleBody any_body;
  // A wildcard is a media range and not a type that a request can state, so the choice is left
  // open.
  any_body.content_type = "*/*";
  any.body = any_body;
  EXPECT_EQ(request_content_type(any, {}), std::nullopt);

  // A JSON object with a parameter beside it sends the JSON media type the document prefers.
  ir::Endpoint object;
  object.body = ir::InlineBody{};
  object.query_parameters = {query("q", "q", kStr)};
  object.content_type = "application/vnd.acme+json";
  EXPECT_EQ(request_content_type(object, {}), "application/vnd.acme+json");

  // An untitled union body without discriminator leaves the content type to httpx; a referenced component
  // that is neither titled nor alone in its media types too.
  ir::Endpoint value;
  ir::SingleBody described;
  // This endpoint is changed step by step from here on, and each expectation builds on the fields
  // set before it. A described single body alone gives application/json.
  described.described = true;
  value.body = described;
  EXPECT_EQ(request_content_type(value, {}), "application/json");
  value.body_schema.shape = ir::BodySchemaShape::UntitledUnion;
  EXPECT_EQ(request_content_type(value, {}), std::nullopt);
  value.body_ref.described = true;
  value.body_ref.has_example = true;
  value.body_schema.shape = ir::BodySchemaShape::Reference;
  EXPECT_EQ(request_content_type(value, {}), std::nullopt);
  // The example is present in both steps; what brings back application/json is only that it has a
  // request body.
  value.body_ref.example_has_request_body = true;
  EXPECT_EQ(request_content_type(value, {}), "application/json");

  ir::Endpoint referenced;
  // For an object body that is a reference, the title decides: untitled gives no type, titled
  // gives application/json. The last step keeps the title but adds the two other facts, and
  // together they take the type away again.
  referenced.body = ir::InlineBody{{property("a", "a")}};
  referenced.body_schema.shape = ir::BodySchemaShape::Reference;
  EXPECT_EQ(request_content_type(referenced, {}), std::nullopt);
  referenced.body_ref.titled = true;
  EXPECT_EQ(request_content_type(referenced, {}), "application/json");
  referenced.body_ref.undocumented = true;
  referenced.body_ref.additional_properties_undeclared = true;
  EXPECT_EQ(request_content_type(referenced, {}), std::nullopt);
}

}  // namespace
}  // namespace tolvane::emit::clients
