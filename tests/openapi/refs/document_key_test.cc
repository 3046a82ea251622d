// Which document a `$ref` names, where a relative reference leads, and JSON pointers into referenced documents.
#include "openapi/refs/document_key.h"

#include <gtest/gtest.h>

#include "json/json_pointer.h"
#include "openapi/refs/referenced_documents.h"

namespace tolvane::openapi::refs {
namespace {

TEST(ClassifyRef, ExternalOnlyForUrlsAndPlainDocumentParts) {
  struct Case {
    const char* text;
    std::optional<ExternalRef> expected;
  };
  const Case cases[] = {
      {"#/components/schemas/Pet", std::nullopt},
      {"#", std::nullopt},
      {"common.yaml", ExternalRef{"common.yaml", ""}},
      {"common.yaml#", ExternalRef{"common.yaml", ""}},
      {"dir/common.yaml#/a/b#c", ExternalRef{"dir/common.yaml", "/a/b#c"}},
      {"urn:example#/a", std::nullopt},
      {"C:/specs/a.yaml", std::nullopt},
      {"HTTP://example.test/a.yaml#/A", std::nullopt},
      {"http://example.test/a.yaml#/A", ExternalRef{"http://example.test/a.yaml", "/A"}},
      {"https://example.test/a.yaml", ExternalRef{"https://example.test/a.yaml", ""}},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_ref(c.text), c.expected) << c.text;
}

TEST(TargetDocumentKey, FilesJoinTheBaseDirectoryAndUrlsResolveTheirSegments) {
  struct Case {
    const char* base;
    const char* text;
    const char* expected;
  };
  // File keys keep `.` and `..` as written, while URL keys resolve them: from `/api/spec.yaml`,
  // `../common/x.yaml` gives `/common/x.yaml`, surplus `..` stops at the host, and empty segments
  // drop out. A leading slash replaces the base directory for a file, but under a URL base
  // `/x.yaml` still lands in `/api/`.
  const Case cases[] = {
      {"specs/api.yaml", "common.yaml#/A", "specs/common.yaml"},
      {"specs/api.yaml", "../shared/x.yaml", "specs/../shared/x.yaml"},
      {"specs/api.yaml", "./x.yaml", "specs/./x.yaml"},
      {"specs/api.yaml", "/abs/x.yaml", "/abs/x.yaml"},
      {"api.yaml", "x.yaml", "x.yaml"},
      {"/api.yaml", "x.yaml", "/x.yaml"},
      {"specs/api.yaml", "https://example.test/p/a.yaml#/A", "https://example.test/p/a.yaml"},
      {"http://example.test/api/spec.yaml", "../common/x.yaml", "http://example.test/common/x.yaml"},
      {"http://example.test/api/spec.yaml", "./x.yaml", "http://example.test/api/x.yaml"},
      {"http://example.test/api/spec.yaml", "/x.yaml", "http://example.test/api/x.yaml"},
      {"http://example.test/api/spec.yaml", "../../../x.yaml", "http://example.test/x.yaml"},
      {"http://example.test/api/spec.yaml", "a//b/./c.yaml#/X", "http://example.test/api/a/b/c.yaml"},
      {"https://example.test", "x.yaml", "https://example.test/x.yaml"},
  };
  for (const Case& c : cases) {
    const std::string_view base = c.base;
    const DocumentKey key = is_http_url(base) ? DocumentKey::of_url(std::string(base)) : DocumentKey::of_file(base);
    const DocumentKey target = target_document_key(c.text, key);
    EXPECT_EQ(document_key_text(target), c.expected) << c.base << " + " << c.text;
    // The prefix test is enough because no file path expected in the table begins with `http`.
    EXPECT_EQ(target.is_url(), std::string_view(c.expected).starts_with("http")) << c.text;
  }
}

TEST(DocumentKeyText, PathBytesThatAreNotUtf8BecomeReplacementCharacters) {
  // The single byte 0xFF can't occur in UTF-8 and becomes the three bytes of U+FFFD. A hex escape
  // runs on through any hex digits, so the `.` after each one is what ends it.
  EXPECT_EQ(document_key_text(DocumentKey::of_file("a\xff.yaml")), "a\xEF\xBF\xBD.yaml");
}

TEST(FollowJsonPointer, TokensIndicesAndRefusedSteps) {
  json::Object object;
  object.insert_or_assign("a/b", json::Value::text("slash"));
  // This key holds a literal `~1`. The pointer `/a~01` reaches it only if `~1` is decoded before
  // `~0`; the other order would turn `~01` into `~1` and then into a slash.
  object.insert_or_assign("a~1", json::Value::text("tilde"));
  // With an empty key present, the rows `/` and `//` show that they give the whole document rather
  // than this member.
  object.insert_or_assign("", json::Value::text("empty key"));
  json::Array items;
  items.push_back(json::Value::text("first"));
  items.push_back(json::Value::text("second"));
  object.insert_or_assign("items", json::Value::array(std::move(items)));
  object.insert_or_assign("n", json::Value::unsigned_integer(5));
  const json::Value document = json::Value::object(std::move(object));

  struct Case {
    const char* pointer;
    const char* expected;  // the text found, "<whole>" for the document, nullptr for nothing
  };
  // Array indices may carry a plus sign or leading zeros, so `+1` and `01` both mean 1. The
  // twenty-digit index exceeds 64 bits and must find nothing rather than wrap round to a valid
  // element. Percent escapes are not decoded here, so `%2F` is no slash.
  const Case cases[] = {
      {"", "<whole>"},
      {"/", "<whole>"},
      {"//", "<whole>"},
      {"/a~1b", "slash"},
      {"/a~01", "tilde"},
      {"/items/0", "first"},
      {"/items/+1", "second"},
      {"/items/01", "second"},
      {"/items/-1", nullptr},
      {"/items/01x", nullptr},
      {"/items/+", nullptr},
      {"/items/2", nullptr},
      {"/items/99999999999999999999", nullptr},
      {"/n/0", nullptr},
      {"/missing", nullptr},
      {"/items//", nullptr},
      {"a~1b", "slash"},
      {"/a%2Fb", nullptr},
  };
  for (const Case& c : cases) {
    const json::Value* found = follow_json_pointer(document, c.pointer, json::PointerForm::Lenient);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr) << c.pointer;
    } else if (std::string_view(c.expected) == "<whole>") {
      // Comparing addresses proves that the result is the document itself, not an equal copy.
      EXPECT_EQ(found, &document) << c.pointer;
    } else {
      // A null result must end the test here, since the next line dereferences it.
      ASSERT_NE(found, nullptr) << c.pointer;
      EXPECT_EQ(found->as_text(), c.expected) << c.pointer;
    }
  }
}

TEST(RemoteRefError, NamesTheReferenceTheRootPathAndTheMessage) {
  // The root path is the first argument, yet the message puts the reference before it.
  const base::Error error = remote_ref_error("specs/api.yaml", "a.yaml#/X", "could not parse it: bad");
  EXPECT_EQ(base::error_message(error),
            "could not resolve remote $ref `a.yaml#/X` in specs/api.yaml: could not parse it: bad");
}

}  // namespace
}  // namespace tolvane::openapi::refs
