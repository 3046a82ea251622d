// The record engine's rules as a typed test pattern, checked on every record table through every source that
// exists: keys matched byte for byte, unknown keys skipped, a field given twice, null records, other shapes, the
// positional form, required fields, and the canonical dump's keys. Each record_conformance_*_test.cc runs it
// on one group of records, so that the groups compile in parallel.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "openapi/model/open_api.h"
#include "openapi/read/json_text_document.h"
#include "openapi/read/maybe_schema.h"
#include "read_test_support.h"

namespace tolvane::openapi::conformance {

using testing::json_twin;
using testing::outcome;
using testing::read_buffered;
using testing::read_json;
using testing::read_json_text;
using testing::read_value;
using testing::read_yaml;

// YAML text that every source reads as a present value of kind K.
template <class K>
struct Sample;
// Samples are pasted unquoted into flow mappings, flow sequences and block lines, and are also
// turned into JSON. A new one must therefore be valid YAML in all of these places, so no bare
// comma or colon.
template <>
struct Sample<Text> {
  static std::string text() { return "x"; }
};
template <>
struct Sample<Bool> {
  static std::string text() { return "true"; }
};
template <>
struct Sample<Count> {
  static std::string text() { return "1"; }
};
template <>
struct Sample<Raw> {
  static std::string text() { return "1"; }
};
// An optional takes the sample of its inner kind, so that the field is really present and not
// null.
template <class K>
struct Sample<Opt<K>> {
  static std::string text() { return Sample<K>::text(); }
};
template <class K>
struct Sample<OptBox<K>> {
  static std::string text() { return Sample<K>::text(); }
};
// An empty list is a present value whatever its elements are, so K needs no sample of its own. The
// same goes for the values of a map.
template <class K>
struct Sample<List<K>> {
  static std::string text() { return "[]"; }
};
template <class K, class O>
struct Sample<Map<K, O>> {
  static std::string text() { return "{}"; }
};
// An empty mapping reads only while R has no required field. A nested record with one would fail
// the tests that expect "ok" and would need another sample.
template <class R>
struct Sample<RecordOf<R>> {
  static std::string text() { return "{}"; }
};
// One accepted alternative is enough to make the variant present, so the first one's sample serves
// for all.
template <FixedString N, class First, class... Rest>
struct Sample<UntaggedVariant<N, First, Rest...>> {
  static std::string text() { return Sample<First>::text(); }
};
template <>
struct Sample<BasePathObjectKind> {
  static std::string text() { return "{}"; }
};
// Text that is no known literal still reads, as Unsupported, so "x" counts as a present value.
template <>
struct Sample<TypeExtensionKind> {
  static std::string text() { return "x"; }
};
// For this kind null itself means present, as its JsonNull entry below also says.
template <>
struct Sample<PresenceFlag> {
  static std::string text() { return "~"; }
};
// The empty mapping gives an empty schema, not a malformed one.
template <>
struct Sample<MaybeSchemaKind> {
  static std::string text() { return "{}"; }
};
template <>
struct Sample<SecuritySchemeTypeKind> {
  static std::string text() { return "apiKey"; }
};
template <>
struct Sample<HttpSchemeKind> {
  static std::string text() { return "bearer"; }
};
template <>
struct Sample<ParameterLocationKind> {
  static std::string text() { return "query"; }
};
template <>
struct Sample<StreamFormatKind> {
  static std::string text() { return "sse"; }
};
template <>
struct Sample<MethodNameKind> {
  static std::string text() { return "x"; }
};
template <>
struct Sample<DeclaredPaginationKind> {
  static std::string text() { return "true"; }
};
template <>
struct Sample<StreamingKind> {
  static std::string text() { return "true"; }
};
template <class Node>
struct Sample<SchemaPropertiesKind<Node>> {
  static std::string text() { return "{}"; }
};
template <class T, class Node>
struct Sample<OptionalBoxedNode<T, Node>> {
  static std::string text() { return "{}"; }
};
template <class Node>
struct Sample<LenientDefsKind<Node>> {
  static std::string text() { return "{}"; }
};
template <>
struct Sample<RequiredListKind> {
  static std::string text() { return "[]"; }
};
template <>
struct Sample<ExampleListKind> {
  static std::string text() { return "[]"; }
};
template <>
struct Sample<DeprecatedKind> {
  static std::string text() { return "true"; }
};
template <>
struct Sample<CompositionKind> {
  static std::string text() { return "[]"; }
};

// What JSON text's null gives for a field whose null policy leaves it to the kind: "absent" (the field keeps
// its absent value), "present" (the field is set), or the error's message.
inline std::string null_type_error(std::string_view expecting) {
  // The message without its position; the test adds the line and column.
  return "invalid type: null, expected " + std::string(expecting);
}
// Declared without a body, so a field whose kind has no entry here stops the build instead of
// going untested. Kinds that occur only in fields with the Absent policy need no entry, because
// json_null_outcome never asks for them.
template <class K>
struct JsonNull;
template <>
struct JsonNull<Text> {
  static std::string outcome() { return null_type_error("a string"); }
};
template <>
struct JsonNull<Bool> {
  static std::string outcome() { return null_type_error("a boolean"); }
};
template <>
struct JsonNull<Count> {
  static std::string outcome() { return null_type_error("u64"); }
};
// Null never reaches the inner kind, so K does not matter here.
template <class K>
struct JsonNull<Opt<K>> {
  static std::string outcome() { return "absent"; }
};
template <class K>
struct JsonNull<List<K>> {
  static std::string outcome() { return null_type_error("a sequence"); }
};
// The expected part of the message comes from the map's options type O, so maps with different
// options can word it differently.
template <class K, class O>
struct JsonNull<Map<K, O>> {
  static std::string outcome() { return null_type_error(O::expecting); }
};
template <class R>
struct JsonNull<RecordOf<R>> {
  static std::string outcome() { return null_type_error("struct " + std::string(RecordTraits<R>::name)); }
};
template <>
struct JsonNull<PresenceFlag> {
  static std::string outcome() { return "present"; }
};
// Not a type error: this message is reported at the first character of null, the type errors at
// its last. JsonNullFollowsThePolicyOrElseTheKind tells them apart by this text.
template <>
struct JsonNull<SecuritySchemeTypeKind> {
  static std::string outcome() { return "expected value"; }
};
// Read through a raw value or a buffered copy: null is one more value, which lists, holds or declares nothing.
template <>
struct JsonNull<RequiredListKind> {
  static std::string outcome() { return "absent"; }
};
template <>
struct JsonNull<ExampleListKind> {
  static std::string outcome() { return "absent"; }
};
template <>
struct JsonNull<DeprecatedKind> {
  static std::string outcome() { return "absent"; }
};
template <class Node>
struct JsonNull<LenientDefsKind<Node>> {
  static std::string outcome() { return "absent"; }
};

// A run-time copy of one row of a record's field table, so that tests can loop over fields of
// different kinds. The key is what documents contain, the name is what the dump uses. A field
// cannot be both required and null_is_absent, since both come from its single null policy.
struct FieldInfo {
  std::string_view name;
  std::string_view key;
  std::string sample;
  bool required;
  bool null_is_absent;
  std::string json_null;
};

template <class F>
std::string json_null_outcome() {
  // The policy is asked before the kind. With if constexpr the other branch is not instantiated
  // for an Absent field, so its kind may lack a JsonNull entry.
  if constexpr (F::null_policy == NullPolicy::Absent) return "absent";
  else return JsonNull<typename F::kind>::outcome();
}

template <class... Fs>
std::vector<FieldInfo> field_infos(FieldList<Fs...>) {
  // The pack expands in declaration order, and the tests use the index in this vector as the
  // field's number and as its place in the positional form. Fields with the Absent policy get "~"
  // as their sample, yet the conditional operator still compiles both sides, so their kinds need a
  // Sample too.
  return {FieldInfo{Fs::name, Fs::key,
                    Fs::null_policy == NullPolicy::Absent ? std::string("~") : Sample<typename Fs::kind>::text(),
                    Fs::null_policy == NullPolicy::Required, Fs::null_policy == NullPolicy::Absent,
                    json_null_outcome<Fs>()}...};
}

// Apart from field_infos because the dump test also applies it to a record's extras, of which it
// needs just the names.
template <class... Fs>
std::vector<std::string_view> names_of(FieldList<Fs...>) {
  return {Fs::name...};
}

template <class R>
std::vector<FieldInfo> fields() {
  // The list is passed as an object only so that its field types can be deduced from the argument.
  return field_infos(typename RecordTraits<R>::fields{});
}

template <class R>
std::string struct_name() {
  return "struct " + std::string(RecordTraits<R>::name);
}

template <class R>
std::string all_present_mapping() {
  std::string text = "{";
  // Leaves a comma after the last field, as in {"k": 1, }. YAML flow mappings allow that and JSON
  // does not, so JSON readers get this text through json_twin().
  for (const FieldInfo& f : fields<R>()) text += "\"" + std::string(f.key) + "\": " + f.sample + ", ";
  return text + "}";
}

// The lines that give every required field, so that a test of other keys reads at all.
template <class R>
std::string required_lines() {
  std::string text;
  // Each line ends with a newline so that callers can append more keys. The result is empty when
  // no field is required.
  for (const FieldInfo& f : fields<R>())
    if (f.required) text += "\"" + std::string(f.key) + "\": " + f.sample + "\n";
  return text;
}

template <class R>
R record_of_required() {
  R record;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
  // record. With no required field, "{}" makes the text a mapping instead of an empty document.
  EXPECT_EQ(read_yaml(required_lines<R>().empty() ? "{}" : required_lines<R>(), record), "ok");
  return record;
}

template <class R>
class RecordConformance : public ::testing::Test {};
// The tests below are only a pattern. They run once a test source instantiates the suite with a
// list of record types, and each type then becomes TypeParam.
TYPED_TEST_SUITE_P(RecordConformance);

// Names each instance by its record, e.g. Operation/RecordConformance/Parameter.OtherShapesAreRefused.
struct RecordName {
  // gtest passes the position of the type in its list; it is ignored because the record's name
  // already tells the instances apart.
  template <class R>
  static std::string GetName(int) {
    return std::string(RecordTraits<R>::name);
  }
};

// One record serves all four reads, since each helper resets it first. Only success is checked
// here, not the values read.
TYPED_TEST_P(RecordConformance, EveryKeyReadsInEverySource) {
  TypeParam record;
  EXPECT_EQ(read_yaml(all_present_mapping<TypeParam>(), record), "ok");
  EXPECT_EQ(read_buffered(all_present_mapping<TypeParam>(), record), "ok");
  EXPECT_EQ(read_value(all_present_mapping<TypeParam>(), record), "ok");
  EXPECT_EQ(read_json(all_present_mapping<TypeParam>(), record), "ok");
}

TYPED_TEST_P(RecordConformance, KeyMatcherNumbersFieldsInDeclarationOrder) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  // The matcher returns the field's index, and the number of fields for an unknown key: with three
  // fields, 0 to 2 are hits and 3 means no match.
  for (std::size_t i = 0; i < infos.size(); ++i) EXPECT_EQ(field_from_key<TypeParam>(infos[i].key), i);
  EXPECT_EQ(field_from_key<TypeParam>("no-such-key"), infos.size());
  EXPECT_EQ(field_from_key<TypeParam>(""), infos.size());
}

// The other required fields are left out on purpose: the repeated key must be reported before any
// missing one.
TYPED_TEST_P(RecordConformance, FieldGivenTwiceIsRefusedNamingItsKey) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  for (std::size_t i = 0; i < infos.size(); ++i) {
    const FieldInfo& f = infos[i];
    SCOPED_TRACE(f.key);
    TypeParam record;
    // YAML: the composer lets a plain key and the same text tagged !!str through as two keys.
    std::string text = "\"" + std::string(f.key) + "\": " + f.sample + "\n!!str \"" + std::string(f.key) +
                       "\": " + f.sample + "\n";
    EXPECT_EQ(read_yaml(text, record), "duplicate field `" + std::string(f.key) + "` at line 2 column 1");
    // Buffered content: once by its key, once by its number.
    text = "\"" + std::string(f.key) + "\": " + f.sample + "\n" + std::to_string(i) + ": " + f.sample + "\n";
    // In buffered content an integer key is a field number, so key i names the same field as its
    // text. The message has no position, as the buffered copy gives none.
    EXPECT_EQ(read_buffered(text, record), "duplicate field `" + std::string(f.key) + "`");
    // JSON text: refused on the repeated key's closing quote, before its value is read (even a broken one).
    std::string sample = json_twin(f.sample);
    // The text breaks off after the broken value, without a closing brace. A reader that went past
    // the second key would report a syntax error instead of the duplicate.
    std::string json = "{\"" + std::string(f.key) + "\": " + sample + ",\n \"" + std::string(f.key) + "\": nonsense";
    EXPECT_EQ(read_json_text(json, record), "duplicate field `" + std::string(f.key) + "` at line 2 column " +
                                                std::to_string(f.key.size() + 3));
  }
}

TYPED_TEST_P(RecordConformance, UnknownKeysAndOtherLetterCasesAreSkippedWhateverTheirValue) {
  std::string text =
      required_lines<TypeParam>() + "Unknown: [1, {a: !!binary aGk=}, [~]]\nx-other-vendor: {nested: [1, 2]}\n";
  for (const FieldInfo& f : fields<TypeParam>()) {
    std::string upper(f.key);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A key that upper-casing leaves unchanged is still the real key, and adding it would give the
    // field a wrong value or a duplicate.
    if (upper != f.key) text += "\"" + upper + "\": [not, a, valid, value]\n";
  }
  TypeParam record;
  ASSERT_EQ(read_yaml(text, record), "ok");
  // Equality with the record read from the required lines alone shows that the skipped keys left
  // no trace.
  EXPECT_TRUE(record == record_of_required<TypeParam>());
  ASSERT_EQ(read_buffered(text, record), "ok");
  EXPECT_TRUE(record == record_of_required<TypeParam>());
  ASSERT_EQ(read_value(text, record), "ok");
  EXPECT_TRUE(record == record_of_required<TypeParam>());
  // JSON text: skipped values are only checked for their syntax, at any depth.
  std::string json = "{";
  for (const FieldInfo& f : fields<TypeParam>())
    if (f.required) json += "\"" + std::string(f.key) + "\": " + json_twin(f.sample) + ", ";
  // A number out of range, a lone surrogate and 300 nested arrays are well formed as syntax but
  // would be trouble for a reader that converted or built them. This member also follows the ", "
  // of the loop above, so no comma is left hanging.
  json += "\"Unknown\": [1e999, {\"a\": \"\\ud800\"}, " + std::string(300, '[') + std::string(300, ']') + "]";
  for (const FieldInfo& f : fields<TypeParam>()) {
    std::string upper(f.key);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != f.key) json += ", \"" + upper + "\": [\"not\", \"a\", \"valid\", \"value\"]";
  }
  // The same unknown key twice is no error: duplicates are judged for the record's own fields
  // only.
  json += ", \"x-other-vendor\": {\"nested\": [1, 2]}, \"x-other-vendor\": null}";
  ASSERT_EQ(read_json_text(json, record), "ok");
  EXPECT_TRUE(record == record_of_required<TypeParam>());
}

TYPED_TEST_P(RecordConformance, NullRecordIsEmptyInYamlAndATypeErrorInBufferedContent) {
  std::string required_key;
  // Takes the first required field in declaration order, which is the one the missing field error
  // names.
  for (const FieldInfo& f : fields<TypeParam>())
    if (f.required && required_key.empty()) required_key = f.key;
  for (const char* null_text : {"~", "null", "NuLl", "", "!!null x"}) {
    TypeParam record;
    if (!required_key.empty()) {
      // In YAML null counts as a mapping without keys, so a record with a required field fails for
      // that field and not for its type.
      EXPECT_EQ(read_yaml(null_text, record), "missing field `" + required_key + "` at line 1 column 1");
      continue;
    }
    EXPECT_EQ(read_yaml(null_text, record), "ok") << null_text;
    EXPECT_TRUE(record == TypeParam{});
  }
  TypeParam record;
  // The buffered form calls null a unit value, the value tree calls it null; the two messages
  // differ on purpose.
  EXPECT_EQ(read_buffered("~", record), "invalid type: unit value, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_value("~", record), "invalid type: null, expected " + struct_name<TypeParam>());
  // The column is that of the last character of null: one blank, then columns 2 to 5.
  EXPECT_EQ(read_json_text(" null", record), "invalid type: null, expected " + struct_name<TypeParam>() +
                                                 " at line 1 column 5");
  // A cut-off literal is a syntax error, raised before any record type is considered.
  EXPECT_EQ(read_json_text("nul", record), "EOF while parsing a value at line 1 column 3");
}

TYPED_TEST_P(RecordConformance, OtherShapesAreRefused) {
  TypeParam record;
  // YAML names the event it wanted and not the struct, and gives the position of the offending
  // node.
  EXPECT_EQ(read_yaml("5", record), "expected mapping start at line 1 column 1");
  EXPECT_EQ(read_yaml("\n- a\n", record), "expected mapping start at line 2 column 1");
  // Quotes make this a string, so it is refused where the plain word would give the empty record.
  EXPECT_EQ(read_yaml("'null'", record), "expected mapping start at line 1 column 1");
  EXPECT_EQ(read_buffered("5", record), "invalid type: integer `5`, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_buffered("'x'", record), "invalid type: string \"x\", expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_value("5", record), "invalid type: integer `5`, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_value("1e300", record), "invalid type: floating point `1e+300`, expected " + struct_name<TypeParam>());
  EXPECT_EQ(read_json_text("5", record), "invalid type: integer `5`, expected " + struct_name<TypeParam>() +
                                             " at line 1 column 1");
  EXPECT_EQ(read_json_text("\n\"x\"", record), "invalid type: string \"x\", expected " + struct_name<TypeParam>() +
                                                    " at line 2 column 3");
  EXPECT_EQ(read_json_text("1e300", record), "invalid type: floating point `1e+300`, expected " +
                                                 struct_name<TypeParam>() + " at line 1 column 5");
  EXPECT_EQ(read_json_text("true", record), "invalid type: boolean `true`, expected " + struct_name<TypeParam>() +
                                                " at line 1 column 4");
  // The number is converted before its type is judged, so an overflow hides the type error that
  // 1e300 gets.
  EXPECT_EQ(read_json_text("1e400", record), "number out of range at line 1 column 5");
  EXPECT_EQ(read_json_text("x", record), "expected value at line 1 column 1");
  // Nothing has been read on the line yet, hence column 0.
  EXPECT_EQ(read_json_text("", record), "EOF while parsing a value at line 1 column 0");
  // The null is refused before the stray bracket after it is looked at. The first 13 characters
  // are exactly "invalid type:".
  EXPECT_EQ(read_json_text("null\n]", record).substr(0, 13), "invalid type:");
}

TYPED_TEST_P(RecordConformance, BufferedPositionalFormTakesFieldsInOrderAndRefusesExtraElements) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  infos.resize(positional_field_count<TypeParam>());  // the rows after those are read from their keys only
  // Every element is followed by a comma. In a YAML flow sequence the last comma adds no element,
  // so all + "]" has one element per field and all + "extra]" has one more.
  std::string all = "[";
  for (const FieldInfo& f : infos) all += f.sample + ", ";
  TypeParam record;
  EXPECT_EQ(read_buffered(all + "]", record), "ok");
  std::string expected =
      infos.size() == 1 ? "1 element in sequence" : std::to_string(infos.size()) + " elements in sequence";
  // With three fields this is "invalid length 4, expected 3 elements in sequence". The value tree
  // below gives the same length but words the expectation differently.
  EXPECT_EQ(read_buffered(all + "extra]", record),
            "invalid length " + std::to_string(infos.size() + 1) + ", expected " + expected);
  EXPECT_EQ(read_value(all + "]", record), "ok");
  EXPECT_EQ(read_value(all + "extra]", record),
            "invalid length " + std::to_string(infos.size() + 1) + ", expected fewer elements in array");
  // JSON text: the element after the last field is refused where it starts.
  std::string json = "[";
  for (const FieldInfo& f : infos) json += json_twin(f.sample) + ", ";
  // JSON allows no trailing comma, so the last two characters, ", ", are cut off first.
  EXPECT_EQ(read_json_text(json.substr(0, json.size() - 2) + "]", record), "ok");
  // json.size() characters come before the surplus element, so it starts one column later. The
  // same sum gives the column of the bracket in the next check.
  EXPECT_EQ(read_json_text(json + "\"extra\"]", record),
            "trailing characters at line 1 column " + std::to_string(json.size() + 1));
  EXPECT_EQ(read_json_text(json + "]", record), "trailing comma at line 1 column " + std::to_string(json.size() + 1));
  bool any_required = false;
  for (const FieldInfo& f : infos) any_required = any_required || f.required;
  // An empty sequence is the empty record only when none of these fields is required; the other
  // case for value trees is in ValueTreeEmptyObjectAndEmptyArrayAreTheEmptyRecord.
  if (!any_required) {
    EXPECT_EQ(read_buffered("[]", record), "ok");
    EXPECT_TRUE(record == TypeParam{});
    EXPECT_EQ(read_value("[]", record), "ok");
    EXPECT_TRUE(record == TypeParam{});
    EXPECT_EQ(read_json_text(" [ ] ", record), "ok");
    EXPECT_TRUE(record == TypeParam{});
  }
}

TYPED_TEST_P(RecordConformance, ValueTreeEmptyObjectAndEmptyArrayAreTheEmptyRecord) {
  std::string first_required;
  std::size_t required = 0;
  for (const FieldInfo& f : fields<TypeParam>()) {
    if (!f.required) continue;
    // The counter goes up for every required field, while the key is kept only for the first.
    if (required++ == 0) first_required = f.key;
  }
  TypeParam record;
  if (required > 0) {
    EXPECT_EQ(read_value("{}", record), "missing field `" + first_required + "`");
    // The keyed form names the first missing key, the positional form gives the number of required
    // fields: two of them make "with 2 elements".
    EXPECT_EQ(read_value("[]", record),
              "invalid length 0, expected " + struct_name<TypeParam>() + " with " + std::to_string(required) +
                  " elements");
    return;
  }
  EXPECT_EQ(read_value("{}", record), "ok");
  EXPECT_TRUE(record == TypeParam{});
  EXPECT_EQ(read_value("[]", record), "ok");
  EXPECT_TRUE(record == TypeParam{});
}

TYPED_TEST_P(RecordConformance, NullInAFieldThatTakesNullAsAbsentIsTheMissingKey) {
  const TypeParam expected = record_of_required<TypeParam>();
  for (const FieldInfo& f : fields<TypeParam>()) {
    // The fields that pass here are not required, so required_lines() does not contain their key
    // and the appended line cannot be a duplicate.
    if (!f.null_is_absent) continue;
    SCOPED_TRACE(f.key);
    std::string text = required_lines<TypeParam>() + "\"" + std::string(f.key) + "\": ~\n";
    TypeParam record;
    ASSERT_EQ(read_yaml(text, record), "ok");
    EXPECT_TRUE(record == expected);
    ASSERT_EQ(read_buffered(text, record), "ok");
    EXPECT_TRUE(record == expected);
    ASSERT_EQ(read_value(text, record), "ok");
    EXPECT_TRUE(record == expected);
  }
}

// In the value tree an element that fails is reported before an array's surplus: for every field that some
// value makes fail, the positional form with that value in the field's place and one element too many fails
// exactly as the keyed form with that value does.
TYPED_TEST_P(RecordConformance, ValueTreePositionalElementFailsBeforeTheLengthIsJudged) {
  std::vector<FieldInfo> infos = fields<TypeParam>();
  infos.resize(positional_field_count<TypeParam>());  // the rows after those are read from their keys only
  std::size_t judged = 0;
  for (std::size_t i = 0; i < infos.size(); ++i) {
    // The values are tried in turn until one fails for this field, and only that one is compared.
    // If the field accepts all five, it is not judged.
    for (const char* bad : {"true", "'text'", "-1", "[[1]]", "{type: 5}"}) {
      std::string keyed;
      // The other required fields are given so that the error is about the bad value and not about
      // a missing key.
      for (const FieldInfo& f : infos)
        if (f.required && f.key != infos[i].key) keyed += "\"" + std::string(f.key) + "\": " + f.sample + "\n";
      keyed += "\"" + std::string(infos[i].key) + "\": " + bad + "\n";
      TypeParam record;
      std::string message = read_value(keyed, record);
      if (message == "ok") continue;
      std::string positional = "[";
      // With three fields and i = 1 this builds [sample 0, bad, sample 2, extra]. A reader that
      // checked the length first would report the surplus and fail the comparison.
      for (std::size_t j = 0; j < infos.size(); ++j) positional += (j == i ? std::string(bad) : infos[j].sample) + ", ";
      positional += "extra]";
      EXPECT_EQ(read_value(positional, record), message) << infos[i].key << ": " << bad;
      ++judged;
      break;
    }
  }
  // Only a record of raw values has no field that fails.
  if (judged == 0) {
    // Keeps the test from passing without having compared anything: a different record that ends
    // with judged at 0 fails here.
    EXPECT_EQ(RecordTraits<TypeParam>::name, "BasePathParameterSchema");
  }
}

TYPED_TEST_P(RecordConformance, BufferedKeysOfOtherKindsAreRefusedAndLargeNumbersSkipped) {
  TypeParam record;
  // Buffered keys may be text or field numbers from 0 up, and other kinds are refused even when
  // their value would be fine. The key is judged before missing required fields are, so none are
  // given.
  EXPECT_EQ(read_buffered("true: 1", record), "invalid type: boolean `true`, expected field identifier");
  EXPECT_EQ(read_buffered("-1: 1", record), "invalid type: integer `-1`, expected field identifier");
  EXPECT_EQ(read_buffered("1.5: 1", record), "invalid type: floating point `1.5`, expected field identifier");
  EXPECT_EQ(read_buffered("~: 1", record), "invalid type: unit value, expected field identifier");
  // Numbers past the last field are skipped like unknown names. This relies on 50 being no valid
  // field number: a record with more than 50 fields would try to read [junk] into one.
  EXPECT_EQ(read_buffered(required_lines<TypeParam>() + "50: [junk]\n999: 1", record), "ok");
  // YAML matches every key by its text: numbers and booleans are no keys of any record.
  EXPECT_EQ(read_yaml(required_lines<TypeParam>() + "true: 1\n-1: 1\n0: [junk]", record), "ok");
}

TYPED_TEST_P(RecordConformance, DumpHasOneMemberPerFieldByName) {
  // A default record is enough, since the dump must have a member for absent fields as well.
  json::Value dumped = dump_record(TypeParam{});
  ASSERT_TRUE(dumped.is_object());
  std::vector<std::string_view> expected = names_of(typename RecordTraits<TypeParam>::fields{});
  // Not every record table declares extras, so the requires test lets records without them
  // compile. Their names are expected after all the fields.
  if constexpr (requires { typename RecordTraits<TypeParam>::extras; }) {
    for (std::string_view name : names_of(typename RecordTraits<TypeParam>::extras{})) expected.push_back(name);
  }
  std::vector<std::string_view> actual;
  // The views point into the keys held by dumped, so the loop must bind by reference; views of
  // copied entries would dangle after each turn.
  for (const auto& [key, value] : dumped.as_object()) actual.push_back(key);
  EXPECT_EQ(actual, expected);
}

// The null/absent table of every field over JSON text: an absent key leaves the field's absent value; null
// gives what the field's policy, or else its kind, says.
TYPED_TEST_P(RecordConformance, JsonNullFollowsThePolicyOrElseTheKind) {
  for (const FieldInfo& f : fields<TypeParam>()) {
    SCOPED_TRACE(f.key);
    std::string json = "{";
    // Gives every other required field, so that the result depends on this field alone. The text
    // stays open, ending in ", " or in the bare "{".
    for (const FieldInfo& other : fields<TypeParam>())
      if (other.required && other.key != f.key)
        json += "\"" + std::string(other.key) + "\": " + json_twin(other.sample) + ", ";
    TypeParam record;
    // Cuts the final ", " and closes the object, or uses "{}" when no other field was added.
    std::string without = json.size() > 1 ? json.substr(0, json.size() - 2) + "}" : "{}";
    if (f.required) {
      // rfind with start 0 can match only at the beginning, so this is a prefix test that leaves
      // the position at the end of the message open.
      EXPECT_EQ(read_json_text(without, record).rfind("missing field `" + std::string(f.key) + "`", 0), 0u);
    } else {
      EXPECT_EQ(read_json_text(without, record), "ok");
      EXPECT_TRUE(record == record_of_required<TypeParam>());
    }
    json += "\"" + std::string(f.key) + "\": null}";
    // Finds the value itself, because only the closing brace follows it. The offset counts from 0,
    // columns from 1.
    std::size_t null_at = json.rfind("null");
    if (f.json_null == "absent" || f.json_null == "present") {
      ASSERT_EQ(read_json_text(json, record), "ok");
      // The record must equal the one read without this key exactly when null means absent;
      // "present" requires a difference.
      EXPECT_EQ(record == record_of_required<TypeParam>(), f.json_null == "absent");
    } else if (f.json_null == "expected value") {
      // In {"a": null} the offset is 6: this message points to column 7, where null starts, and
      // the type errors below to column 10, where it ends.
      EXPECT_EQ(read_json_text(json, record), f.json_null + " at line 1 column " + std::to_string(null_at + 1));
    } else {
      EXPECT_EQ(read_json_text(json, record), f.json_null + " at line 1 column " + std::to_string(null_at + 4));
    }
  }
}

// gtest takes a pattern's tests from this list and reports one that is defined but not listed, so
// a new TYPED_TEST_P must be added here too.
REGISTER_TYPED_TEST_SUITE_P(RecordConformance,
                            EveryKeyReadsInEverySource,
                            KeyMatcherNumbersFieldsInDeclarationOrder,
                            FieldGivenTwiceIsRefusedNamingItsKey,
                            UnknownKeysAndOtherLetterCasesAreSkippedWhateverTheirValue,
                            NullRecordIsEmptyInYamlAndATypeErrorInBufferedContent,
                            OtherShapesAreRefused,
                            BufferedPositionalFormTakesFieldsInOrderAndRefusesExtraElements,
                            ValueTreeEmptyObjectAndEmptyArrayAreTheEmptyRecord,
                            NullInAFieldThatTakesNullAsAbsentIsTheMissingKey,
                            ValueTreePositionalElementFailsBeforeTheLengthIsJudged,
                            BufferedKeysOfOtherKindsAreRefusedAndLargeNumbersSkipped,
                            DumpHasOneMemberPerFieldByName,
                            JsonNullFollowsThePolicyOrElseTheKind);

}  // namespace tolvane::openapi::conformance
