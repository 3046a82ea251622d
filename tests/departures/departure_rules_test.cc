// Every departure rule on the smallest pair of files that shows its difference, and on a pair that looks like
// it but is not it.
#include "departures/departure_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "compare/tree_comparison.h"
#include "emit/package/packaging_files.h"
#include "openapi/load/load_document.h"
#include "parity/file_pair.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::compare {
// GoogleTest finds this printer by argument-dependent lookup, which is why it stands in the
// namespace of TreeDeparture and not beside the tests. Without it a failed comparison of
// departures would show raw bytes instead of the rule, the file and the line.
inline void PrintTo(const TreeDeparture& departure, std::ostream* out) {
  *out << departure.id << " at " << departure.file << ":" << departure.line;
}
}  // namespace tolvane::compare

namespace tolvane::departures {

// Declared before the unnamed namespace opens: argument-dependent lookup does not look through the
// using-directive of an unnamed namespace, so GoogleTest would miss a printer put inside it. The
// four numbers come out in the order in which the cases below write them.
void PrintTo(const LineWindow& window, std::ostream* out) {
  *out << "{" << window.reference_start << ", " << window.reference_end << ", " << window.tolvane_start << ", "
       << window.tolvane_end << "}";
}

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// What the case asks of the rule's hooks.
struct Locates {
  // The lines the rule must claim, counted from zero with the end excluded, first in the reference
  // and then in tolvane's text. {6, 7, 6, 7} is the seventh line on both sides; {11, 11, 11, 12}
  // is one line that tolvane inserts. An empty optional means that the rule must find nothing.
  std::optional<LineWindow> window;
};
// Asks about one line of the reference against one line of tolvane. The rule also gets the view of
// the whole file, so the answer may depend on the path, on the surrounding text and on the facts
// of the comparison.
struct AcceptsHunk {
  // Compared as whole lines, so the indentation is part of the question.
  std::string reference_line;
  std::string tolvane_line;
  bool accepted;
};
// Asks about a line that stands only in tolvane's text and has no line of the reference to be held
// against.
struct AcceptsLine {
  std::string tolvane_line;
  bool accepted;
};
// Asks about a file that one of the two trees lacks. There is no pair of texts here, so the hook
// is given the facts and the path only.
struct AcceptsUnpaired {
  std::string path;
  // True when the file exists in tolvane's tree alone, false when it exists in the reference's
  // alone. Many rules accept one direction only, so cases often ask about the same path from both
  // sides.
  bool only_in_tolvane;
  bool accepted;
};
using Probe = std::variant<Locates, AcceptsHunk, AcceptsLine, AcceptsUnpaired>;

// One row of the table in rule_cases(). The same row serves up to three suites: the hook is asked
// directly, asked again after its sources are gone, and, for most positive rows, run through a
// comparison of whole trees.
struct RuleCase {
  // Must be an id of departure_rule_ids: it selects the rule under test, and the last test counts
  // the cases by it.
  std::string id;
  // Only for the reader of a failure; it takes no part in the test's name, which is made from the
  // index and the id.
  std::string label;
  // Files that exist besides the compared one, with paths relative to the root of the tree. They
  // feed the facts a rule reads from disk, such as the classes or raw clients that a package
  // defines.
  Files reference_tree;
  Files tolvane_tree;
  // The path of the compared file, the same in both trees. Many negative cases change nothing but
  // this path, because a rule is bound to certain files. It is empty where the case asks about a
  // file of one tree, whose path is in the probe.
  std::string path;
  // Empty in most cases that ask about a single line; the tests on whole trees then take the line
  // from the probe as the whole file.
  std::string reference_text;
  std::string tolvane_text;
  // Decides which hook is called and which answer is expected. The rule has to provide that hook,
  // or the test fails before asking.
  Probe probe;
  // The compared document, when not the one below.
  std::optional<std::string_view> spec = std::nullopt;
};

// Joins with line breaks and adds none at the end, so a text of n lines has n - 1 breaks and the
// windows below can be counted directly from the arguments.
std::string joined(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    // The break is added only once some text exists. An empty string in the middle therefore gives
    // an empty line, while empty strings at the very start vanish: {"", "x"} gives "x", not a text
    // of two lines.
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

// A README whose one Python block holds the one line the reference writes, against tolvane's line: the hunk the rule
// `id` accepts, or not.
RuleCase readme_line_case(std::string id, std::string label, std::string_view reference_line,
                          std::string_view tolvane_line, bool accepted) {
  // The line under test is written twice, into the fenced block of its text and into the probe, so
  // that the hook sees the same line in context as in its arguments. It is the second line of a
  // text of three lines.
  return {std::move(id), std::move(label), {}, {}, "README.md", joined({"```python", reference_line, "```"}),
          joined({"```python", tolvane_line, "```"}),
          AcceptsHunk{std::string(reference_line), std::string(tolvane_line), accepted}};
}

// A type module whose model holds a property typed by `type`, imported by `import`.
std::string twin_holder(std::string_view import, std::string_view type) {
  return "import typing\n\n" + std::string(import) +
         "\n\n\nclass IntentOptions(UniversalBaseModel):\n    card: typing.Optional[" + std::string(type) +
         "] = None\n";
}


// A document with a string const, an int64 example, an enum whose pattern rejects its first member, a flattened
// body component that an inline error body refers to, a header that five of six operations require, properties
// beside string-enum values, a body that inherits `score` through an alias (Money), and an array body whose inline
// items admit null.
constexpr std::string_view kSpec = R"(openapi: 3.1.0
info:
  title: Acme
  version: "1"
paths:
  /pets:
    get:
      operationId: getPet
      parameters: [{name: X-Tenant, in: header, required: true, schema: {type: string}}]
      responses:
        "200": {description: ok, content: {application/json: {schema: {type: boolean}}}}
        "409":
          description: conflict
          content:
            application/json:
              schema: {type: object, properties: {next: {$ref: '#/components/schemas/Pet'}}}
    post:
      operationId: addPet
      parameters: [{name: X-Tenant, in: header, required: true, schema: {type: string}}]
      requestBody: {content: {application/json: {schema: {$ref: '#/components/schemas/Pet'}}}}
      responses: {"204": {description: ok}}
  /crates:
    get:
      operationId: listCrates
      parameters: [{name: X-Tenant, in: header, required: true, schema: {type: string}}]
      responses: {"204": {description: ok}}
  /health:
    get:
      operationId: health
      parameters: [{name: X-Tenant, in: header, required: true, schema: {type: string}}]
      responses: {"204": {description: ok}}
  /tags:
    post:
      operationId: addTags
      requestBody:
        content:
          application/json:
            schema: {type: array, items: {type: [object, 'null'], properties: {n: {type: integer}}}}
      responses: {"204": {description: ok}}
  /money:
    post:
      operationId: addMoney
      parameters: [{name: X-Tenant, in: header, required: true, schema: {type: string}}]
      requestBody: {content: {application/json: {schema: {$ref: '#/components/schemas/Money'}}}}
      responses: {"204": {description: ok}}
components:
  schemas:
    Status: {type: object, required: [score], properties: {score: {type: integer}}}
    Leaf: {allOf: [{$ref: '#/components/schemas/Status'}]}
    Money:
      allOf:
        - $ref: '#/components/schemas/Leaf'
        - {type: object, properties: {up: {type: string}}}
    Pet:
      type: object
      properties:
        flag: {type: number}
    Mode:
      type: string
      enum: [fast, slow]
    Job:
      type: object
      properties:
        shell:
          type: string
          const: $PS1
        big:
          type: integer
          format: int64
          example: 9223372036854775807
        mode:
          allOf:
            - $ref: '#/components/schemas/Mode'
            - type: string
              pattern: '^s'
    Message:
      oneOf:
        - $ref: '#/components/schemas/TextMessage'
        - $ref: '#/components/schemas/CallMessage'
    TextMessage:
      type: object
      properties:
        role: {type: string, example: user}
        content: {type: string}
    CallMessage:
      type: object
      properties:
        role: {type: string, example: assistant}
    Tagged:
      type: object
      properties:
        labels:
          type: object
          properties:
            kind: {type: string, enum: [a, b]}
          additionalProperties: {type: string, enum: [on, off]}
)";

// The raw client is what shows that `request: bytes` is sent as JSON; the public client's text
// alone does not tell. The cases place it in tolvane's tree as src/acme/files/raw_client.py, next
// to the client.py under comparison.
const std::string kUploadRaw = joined({
    "class RawFilesClient:",
    "    def upload(",
    "        self,",
    "        *,",
    "        request: bytes,",
    "    ) -> None:",
    "        _response = self._client_wrapper.httpx_client.request(",
    "            json=request,",
    "            headers={",
    "                \"content-type\": \"application/json\",",
    "            },",
    "        )",
});

// The argument is the seventh line whatever the flag says, hence the window {6, 7, 6, 7}. The flag
// only swaps the heading "Examples" for other text, which turns the same call into prose that the
// rule must leave alone.
std::string upload_client(std::string_view argument, bool in_examples) {
  return joined({"class FilesClient:", "    def upload(self, *, request: bytes) -> None:", "        \"\"\"",
                 in_examples ? "        Examples" : "        Upload.", "        --------",
                 "        client.files.upload(",
                 argument, "        )", "        \"\"\""});
}

std::string search_raw(std::string_view body_value) {
  return joined({"class RawAcmeApi:", "    def search(", "        self,", "        *,", "        limit: int,",
                 "        body_limit: int,", "    ) -> None:",
                 "        _response = self._client_wrapper.httpx_client.request(", "            params={",
                 "                \"limit\": limit,", "            },", "            json={", body_value,
                 "            },", "        )"});
}

// A raw method that sends a form with a file: its headers block holds the lines given (none: no block).
std::string form_file_raw(std::string_view files_line, std::initializer_list<std::string_view> headers) {
  // `files_line` opens the block that makes the request a file upload; passing a line that opens a
  // JSON block instead gives the negative case, where the same headers have to stay.
  std::string text = joined({"class RawAcmeApi:", "    def upload(self, *, name: str, doc: core.File) -> None:",
                             "        _response = self._client_wrapper.httpx_client.request(", "            data={",
                             "                \"name\": name,", "            },", files_line,
                             "                \"doc\": doc,", "            },"});
  // Without headers the whole block goes, its opening and closing line included. One header
  // therefore accounts for three lines: the text has 14 lines with it and 11 without, as in the
  // window {2, 14, 2, 11}.
  if (headers.size() != 0) {
    text += "\n            headers={";
    for (std::string_view line : headers) text += "\n" + std::string(line);
    text += "\n            },";
  }
  // The two closing lines belong to the request call, and the expected windows run through the
  // last of them: the rule claims the whole call from its `_response` line, not just the headers.
  return text + "\n            request_options=request_options,\n        )";
}

// A raw client's form call: Vorn's entries, or tolvane's with each deepObject property spread.
std::string deep_form_raw(std::initializer_list<std::string_view> entries) {
  std::string text = joined({"class RawAcmeApi:", "    def charge(self, *, amount: int, shipping: Shipping) -> None:",
                             "        _response = self._client_wrapper.httpx_client.request(", "            data={"});
  for (std::string_view line : entries) text += "\n" + std::string(line);
  // `omit=OMIT` after the block belongs to the request call. The spread entries carry an `omit` of
  // their own, so the two must not be confused when a case is edited.
  return text + "\n            },\n            omit=OMIT,\n        )";
}

// The same form with each property's fields merged by the runtime.
std::string merged_form_raw(std::initializer_list<std::string_view> groups) {
  // Wraps the groups in a merge_fields call in place of the dict of deep_form_raw. That adds one
  // line, the inner `omit=OMIT`: two entries make nine lines in the dict form and ten here, as in
  // the window {2, 9, 2, 10}.
  std::string text = joined({"class RawAcmeApi:", "    def charge(self, *, amount: int, shipping: Shipping) -> None:",
                             "        _response = self._client_wrapper.httpx_client.request(",
                             "            data=merge_fields("});
  for (std::string_view line : groups) text += "\n" + std::string(line);
  // Two `omit=OMIT` lines follow each other at different depths. The first is the merger's
  // argument and the second the request's, as in the dict form.
  return text + "\n                omit=OMIT,\n            ),\n            omit=OMIT,\n        )";
}

// A raw client's multipart request call with its data and files entries.
std::string multipart_raw(std::initializer_list<std::string_view> data, std::initializer_list<std::string_view> files) {
  // Either list may be empty; its block is then written with no entries, so an entry can move from
  // `data` to `files` without a change in the frame. With no data and three files the text has
  // twelve lines.
  std::string text = joined({"class RawAcmeApi:", "    def upload(self, *, tags: list) -> None:",
                             "        _response = self._client_wrapper.httpx_client.request(", "            data={"});
  for (std::string_view line : data) text += "\n" + std::string(line);
  // The `files` block follows the `data` block directly, so the window of a moved part has to span
  // both blocks, and the cases expect it to run from the call's first line to its last.
  text += "\n            },\n            files={";
  for (std::string_view line : files) text += "\n" + std::string(line);
  return text + "\n            },\n            omit=OMIT,\n        )";
}

// A list sent as one JSON text in a form field. The guard belongs to the entry: when the part is
// rewritten, its guard has to survive, either as the same conditional or as one around a spread
// dict.
constexpr std::string_view kTagsJsonText = "                \"tags\": json.dumps(jsonable_encoder(tags)) if tags is not OMIT else OMIT,";
// The counterpart without a guard, for a required value. It can become a plain entry of `files`,
// where an optional one needs the spread form.
constexpr std::string_view kMetaJsonText = "                \"meta\": json.dumps(jsonable_encoder(meta)),";
// A real file, the same on both sides of the positive case. The negative case that drops it checks
// that the rule does not overlook a lost file beside a moved part.
constexpr std::string_view kFileEntry = "                \"file\": file,";
// A scalar sent the way a file is. It differs from the next constant in `field=True` alone, which
// is the whole difference that the rule recognises.
constexpr std::string_view kNoteAsFile =
    "                \"note\": core.with_content_type(file=note, default_content_type=\"text/plain\"),";
// The marker `field=True` is also what justifies `from . import core` as an added import: the case
// with this entry accepts that import, and the case with the entry above refuses it.
constexpr std::string_view kNoteAsField =
    "                \"note\": core.with_content_type(file=note, default_content_type=\"text/plain\", field=True),";

// A scalar that may be null, written as a spread so that an omitted value adds no entry. Its guard
// tests for OMIT only; tolvane's form has to test for None as well, and the case whose guard lacks
// that test is refused.
constexpr std::string_view kFlagJsonText =
    "                **({\"flag\": (None, json.dumps(jsonable_encoder(flag)), \"text/plain\")} if flag is not OMIT else {}),";
// Indented deeper than the other entries and without a final comma, because it stands inside a
// dict of its own within a parenthesised spread.
constexpr std::string_view kFlagAsField =
    "                        \"flag\": core.with_content_type(file=flag, default_content_type=\"text/plain\", field=True)";

// A plain scalar entry that does not change between the two forms. It keeps the rewritten entries
// from being the only ones in the block.
constexpr std::string_view kAmountEntry = "                \"amount\": amount,";
// The value is an expression with commas and parentheses of its own, so a rule has to carry it
// over whole into the encoder call, on one line or split over several.
constexpr std::string_view kShippingEntry =
    "                \"shipping\": convert_and_respect_annotation_metadata(object_=shipping, annotation=Shipping),";

// A raw client's request call with a path, query entries and one header line.
std::string styled_raw(std::string_view path, std::initializer_list<std::string_view> entries,
                       std::string_view header) {
  std::string text = joined({"class RawAcmeApi:", "    def items(self, *, lab: str) -> None:",
                             "        _response = self._client_wrapper.httpx_client.request(",
                             "            " + std::string(path) + ",", "            method=\"GET\",",
                             "            params={"});
  // Entries come with their indentation and comma, while the path and the header are given bare
  // and indented here; a new entry has to follow the same split.
  for (std::string_view line : entries) text += "\n" + std::string(line);
  return text + "\n" + joined({"            },", "            headers={", "                " + std::string(header),
                                "            },", "            request_options=request_options,", "        )"});
}

// The root client's docstring of the stream reconnection settings, as the reference and tolvane write them.
constexpr std::string_view kReconnectionEnabledReference =
    "        Whether to automatically reconnect on stream disconnection for resumable streaming endpoints. Defaults to "
    "True. Per-request `stream_reconnection_enabled` in `request_options` takes precedence over this value.";
// The replacement is one whole docstring line. Each setting has its own pair of texts, and one
// case offers this setting's reference text with the other setting's tolvane text to check that
// the pairs cannot be mixed.
constexpr std::string_view kReconnectionEnabledTolvane =
    "        Whether an event stream cut off after an event with an id reconnects, sending its request again with "
    "`Last-Event-ID`. Defaults to True for requests that may be sent twice (GET, HEAD, PUT, DELETE, OPTIONS) and to "
    "False for the others, such as a POST. Per-request `stream_reconnection_enabled` in `request_options` takes "
    "precedence over this value.";
constexpr std::string_view kReconnectionAttemptsReference =
    "        The maximum number of reconnection attempts for resumable streaming endpoints. Defaults to no limit. "
    "Per-request `max_stream_reconnection_attempts` in `request_options` takes precedence over this value.";
// States the bound on attempts that bring no event, which the reference text leaves without a
// limit. The case for it compares a client.py at the root of the tree, so the rule has to know the
// flat layout as well.
constexpr std::string_view kReconnectionAttemptsTolvane =
    "        The maximum number of reconnection attempts in a row that bring no event. Defaults to 5. Before each, the "
    "stream waits what it asked for with `retry:` (1 second if nothing), at least 0.1 seconds, doubled for each "
    "further attempt in a row, at most 30 seconds; these waits and attempts count towards the timeout's bound on "
    "the wait for the next event. Per-request `max_stream_reconnection_attempts` in `request_options` takes "
    "precedence over this value.";
// Given without indentation and comma, since styled_raw and merged_raw add both. This is the path
// as the reference writes it, without a style.
constexpr std::string_view kPlainPath = "f\"items/{encode_path_param(lab)}\"";
// The same variable in the label style. Only the encoder and its arguments change, so the literal
// part of the path must be equal in both forms.
constexpr std::string_view kLabelPath = "f\"items/{encode_styled_path(lab, style='label', explode=False)}\"";
// The header's guard for None is part of the value. The styled form below keeps the guard and
// replaces only the text made from `color`.
constexpr std::string_view kPlainHeader = "\"X-Color\": str(color) if color is not None else None,";
// Brings its own final comma, unlike the path constants; styled_raw adds only the indentation.
constexpr std::string_view kStyledHeader =
    "\"X-Color\": encode_styled_header(color, explode=True) if color is not None else None,";

// The same call with its query fields merged by the runtime, each parameter's an argument of its own.
std::string merged_raw(std::initializer_list<std::string_view> groups) {
  // The frame of styled_raw with the dict replaced by a merge_fields call. The closing parenthesis
  // takes the place of the closing brace, so the number of lines is the same and a case's window
  // depends only on its groups.
  std::string text = joined({"class RawAcmeApi:", "    def items(self, *, lab: str) -> None:",
                             "        _response = self._client_wrapper.httpx_client.request(",
                             "            " + std::string(kPlainPath) + ",", "            method=\"GET\",",
                             "            params=merge_fields("});
  for (std::string_view line : groups) text += "\n" + std::string(line);
  // Path and header are the unstyled ones, so a case built from this text differs from the
  // reference in its query fields alone.
  return text + "\n" + joined({"            ),", "            headers={", "                " + std::string(kPlainHeader),
                                "            },", "            request_options=request_options,", "        )"});
}

// The entry that a case turns into a styled spread; its key and its value appear again in that
// spread, and a case with another value must be refused.
constexpr std::string_view kPageEntry = "                \"pageable\": pageable,";
// An entry that stays as it is on both sides, which shows that styled and plain entries may stand
// together in one block.
constexpr std::string_view kSizeEntry = "                \"size\": size,";

// The sole header in one case and the first of two in another. Removed alone it takes the block
// with it; beside another header only this line goes.
constexpr std::string_view kUrlEncodedLine = "                \"content-type\": \"application/x-www-form-urlencoded\",";
// A header that has to survive the removal of the content type. The case that loses it together
// with the content type is refused.
constexpr std::string_view kHeaderLine = "                \"X-Key\": key if key is not None else None,";

std::string date_client(std::string_view head, std::string_view argument) {
  return std::string(head) + joined({"class AcmeApi:", "    def __init__(", "        self,", "        *,",
                                     "        as_of: typing.Optional[dt.date] = None,", "    ):", "        \"\"\"",
                                     "        client = AcmeApi(", argument, "        )", "        \"\"\""});
}

std::string dollar_client(bool in_examples, std::string_view argument) {
  return joined({"    def run(self):", "        \"\"\"", in_examples ? "        Examples" : "        Runs.",
                 "        --------", "        client.run(", argument, "        )", "        \"\"\""});
}

// In the generated docstring this reads as two backslashes before the dollar sign; the other two
// of the four are C++ escapes.
constexpr std::string_view kEscapedDollar = "            shell=\"\\\\$PS1\",";
// The const of kSpec's Job.shell as the document declares it. The rule pairs it with the escaped
// form above.
constexpr std::string_view kPlainDollar = "            shell=\"$PS1\",";
// An example value with quotes and a backslash, as the example writes it and as the docstring's source holds it.
constexpr std::string_view kExampleEscapes = R"(            note="say \"hi\" \\N",)";
// Each backslash of the example line is doubled: \" becomes \\" and \\N becomes \\\\N. Raw strings
// are used so that the Python source can be read as it stands.
constexpr std::string_view kDocstringEscapes = R"(            note="say \\"hi\\" \\\\N",)";
// The quotes are doubled but \\N is left at two backslashes. A rule that only looked for some
// added backslashes would accept this line; the case demands that it be refused.
constexpr std::string_view kHalfEscaped = R"(            note="say \\"hi\\" \\N",)";

// Tolvane keeps the root client and puts the namespace into the package `_`. The imports inside it
// have one more dot than at the root, so the files match those of the reference only when that
// depth is taken into account.
const Files kEmptyNamespaceTolvane = {
    {"src/acme/client.py", "from .core.client_wrapper import SyncClientWrapper\nclass AcmeApi:\n    pass\n"},
    {"src/acme/__init__.py", "from . import _\n"},
    {"src/acme/_/client.py", "from ..core.client_wrapper import SyncClientWrapper\nclass UnderscoreClient:\n"},
    {"src/acme/_/__init__.py", "from .client import UnderscoreClient\n"},
    {"src/acme/_/raw_client.py", "class RawUnderscoreClient:\n    pass\n"},
};

// The module of Pet, the component of kSpec that an inline error body refers to, in the layout
// with a package below src.
const Files kPetModule = {{"src/acme/types/pet.py", "import typing\n\n\nclass Pet(UniversalBaseModel):\n    pass\n"}};
// The same module in the layout without a package folder; the rule has to accept both places, but
// not a `types` folder inside a sub-package.
const Files kFlatPetModule = {{"types/pet.py", "import typing\n\n\nclass Pet(UniversalBaseModel):\n    pass\n"}};
// Vorn's map of the enum of Tagged.labels, and tolvane's model of its properties with the enum of `kind`.
const Files kEnumMapReference = {
    {"src/acme/types/tagged_labels_value.py", "import enum\n\n\nclass TaggedLabelsValue(enum.StrEnum):\n    ON = \"on\"\n"}};
// Two modules instead of the reference's one: the model and the enum of its property `kind`. They
// are needed on disk because the rule accepts the changed annotation only when the model really is
// written, as the case with an empty tree shows.
const Files kEnumMapTolvane = {
    {"src/acme/types/tagged_labels.py", "import typing\n\n\nclass TaggedLabels(UniversalBaseModel):\n    kind: int\n"},
    {"src/acme/types/tagged_labels_kind.py", "import enum\n\n\nclass TaggedLabelsKind(enum.StrEnum):\n    A = \"a\"\n"}};

// A component whose discriminator maps, without oneOf or anyOf, to a schema that does not exist; its model, as Vorn
// writes it (without the discriminant) and as tolvane does.
// Array bodies whose scalar, union and array items admit null.
// An allOf of a union of one object and null, beside a member holding of objects only: references to Set are
// optional.
constexpr std::string_view kNullableUnionAllOfSpec = R"(openapi: 3.1.0
info: {title: Acme, version: "1"}
paths:
  /o:
    get:
      operationId: getO
      responses: {"200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Set'}}}}}
components:
  schemas:
    Set:
      allOf:
        - $ref: '#/components/schemas/Base'
        - required: [name]
    Base:
      anyOf:
        - {type: object, properties: {in: {type: string}}, required: [in]}
        - {type: 'null'}
    Other: {type: object, properties: {in: {type: string}}}
)";

// Three bodies whose items admit null in different ways. The cases expect an optional int, an
// optional last member of the union, so typing.Union[int, typing.Optional[str]], and an optional
// inner list. An optional on the first member of the union is refused.
constexpr std::string_view kNullableItemsSpec = R"(openapi: 3.1.0
info: {title: Acme, version: "1"}
paths:
  /scalar:
    put:
      operationId: putScalar
      requestBody: {content: {application/json: {schema: {type: array, items: {type: [integer, 'null']}}}}}
      responses: {"204": {description: ok}}
  /union:
    put:
      operationId: putUnion
      requestBody:
        content:
          application/json:
            schema: {type: array, items: {oneOf: [{type: integer}, {type: string}, {type: 'null'}]}}
      responses: {"204": {description: ok}}
  /nested:
    put:
      operationId: putNested
      requestBody: {content: {application/json: {schema: {type: array, items: {type: [array, 'null'], items: {type: integer}}}}}}
      responses: {"204": {description: ok}}
)";

// The mapping's target does not exist anywhere in the document. The property `type` is
// nevertheless required and has an enum, so the model that keeps it gets one more field and one
// more import.
constexpr std::string_view kNowhereSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths: {}
components:
  schemas:
    Action:
      type: object
      required: [type]
      properties:
        type: {type: string, enum: [assign, unassign]}
        note: {type: string}
      discriminator:
        propertyName: type
        mapping: {assign: '#/action_assign'}
)";
// The enum module exists in tolvane's tree only. One case asks whether that file may stand alone,
// the others use it as context for the model that imports it.
const Files kNowhereTolvane = {
    {"src/acme/types/action_type.py", "import enum\n\n\nclass ActionType(enum.StrEnum):\n    ASSIGN = \"assign\"\n"}};
std::string action_module(bool discriminant, std::string_view extra = "") {
  return "import typing\n\nfrom ..core.pydantic_utilities import UniversalBaseModel\n" +
         std::string(discriminant ? "from .action_type import ActionType\n" : "") +
         "\n\nclass Action(UniversalBaseModel):\n" + (discriminant ? "    type: ActionType\n" : "") +
         std::string(extra) + "    note: typing.Optional[str] = None\n";
}

// The same discriminator on a component's array items, written inline: their model is HolderItemsItem.
constexpr std::string_view kNowhereItemsSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths: {}
components:
  schemas:
    Holder:
      type: object
      properties:
        items:
          type: array
          items:
            type: object
            required: [kind]
            properties:
              kind: {type: string}
              note: {type: string}
            discriminator:
              propertyName: kind
              mapping: {a: '#/components/schemas/Nowhere'}
)";
std::string items_module(bool discriminant, std::string_view class_name = "HolderItemsItem") {
  // Here the discriminant is a plain str and needs no import, so the difference is one inserted
  // line, {6, 6, 6, 7}. The class name can be changed to show that the same added field in an
  // unrelated model is refused.
  return "import typing\n\nfrom ..core.pydantic_utilities import UniversalBaseModel\n\n\nclass " +
         std::string(class_name) + "(UniversalBaseModel):\n" + (discriminant ? "    kind: str\n" : "") +
         "    note: typing.Optional[str] = None\n";
}

// A union whose mapping names the union's own schema for "self": Vorn's wrapper of the union, tolvane's own object.
constexpr std::string_view kPointerCopySpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /apps/{app_id}/alerts:
    get:
      parameters: [{name: app_id, in: path, required: true, schema: {type: string}}]
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: array
                items: {type: object, properties: {level: {type: integer}}}
  /latest:
    get:
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  alert:
                    allOf:
                      - $ref: "#/paths/~1apps~1%7Bapp_id%7D~1alerts/get/responses/200/content/application~1json/schema/items"
components:
  schemas:
    Items: {type: object, properties: {count: {type: integer}}}
)";
// The module of the property built on the pointer: Vorn's on the component named by the last segment, tolvane's
// on the copied schema.
std::string alert_module(bool copied, std::string_view extra = "") {
  // The fourth line is the component's import in one form and empty in the other, so both modules
  // keep eight lines and the window {3, 8, 3, 8} is the same on both sides. Anything in `extra`
  // comes after the class and must make the rule give up.
  return joined({"import typing", "", "from ..core.pydantic_utilities import UniversalBaseModel",
                 copied ? "" : "from .items import Items", "", "",
                 copied ? "class GetLatestResponseAlert(UniversalBaseModel):\n    level: typing.Optional[int] = None"
                        : "class GetLatestResponseAlert(Items):\n    pass"}) +
         std::string(extra);
}
// The second member's allOf points at the first part of the first member's allOf. The pointer ends
// in `0`; the reference's module in the case takes its base type from that segment, under the name
// Zero, while tolvane copies the fields of the schema.
constexpr std::string_view kOperationPointerSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /a:
    post:
      operationId: a
      requestBody:
        content:
          application/json:
            schema:
              oneOf:
                - allOf: [{type: object, properties: {kind: {type: string}}}, {type: object}]
                - allOf:
                    - {$ref: '#/paths/~1a/post/requestBody/content/application~1json/schema/oneOf/0/allOf/0'}
                    - {type: object, properties: {n: {type: integer}}}
      responses: {"204": {description: ok}}
)";
// An operation's allOf whose later part declares `summary` again, with an inline `ecommerce` of other content.
constexpr std::string_view kDeclaredAgainSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /reports:
    get:
      operationId: getReport
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                allOf:
                  - {type: object, properties: {id: {type: string}, summary: {type: object, properties: {
                      clicks: {type: object, properties: {n: {type: integer}}},
                      ecommerce: {type: object, properties: {total: {type: number}}}}}}}
                  - {type: object, properties: {summary: {type: object, properties: {
                      ecommerce: {type: object, properties: {currency: {type: string}}}}}}}
)";
// Two entries in one security list are alternatives, so neither credential is needed by every
// caller. That is what lets the constructor's token become optional; with a document without such
// alternatives the same pair of lines is refused.
constexpr std::string_view kEitherSchemeSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
security: [{bearerAuth: []}, {apiKeyHeader: []}]
components:
  securitySchemes:
    bearerAuth: {type: http, scheme: bearer}
    apiKeyHeader: {type: apiKey, in: header, name: X-Api-Key}
paths:
  /me: {get: {operationId: getMe, responses: {"204": {description: ok}}}}
)";
std::string request_one_module(bool copied) {
  return joined({"import typing", "", "from ..core.pydantic_utilities import UniversalBaseModel",
                 copied ? "" : "from .zero import Zero", "", "",
                 copied ? "class ARequestOne(UniversalBaseModel):\n    kind: typing.Optional[str] = None"
                        : "class ARequestOne(Zero):\n    pass",
                 "    n: typing.Optional[int] = None"});
}
// Two component keys that differ only in the case of a letter and would give one class name. The
// later one, a string, is named Endpoint2 in the cases; its import and its use change, and its
// module endpoint2.py exists on tolvane's side alone.
constexpr std::string_view kCaseKeysSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /a: {get: {operationId: a, responses: {"200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Endpoint'}}}}}}}
  /b: {get: {operationId: b, responses: {"200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/endpoint'}}}}}}}
components:
  schemas:
    Endpoint: {type: object, properties: {arn: {type: string}}}
    endpoint: {type: string}
)";
// The property `client` of `User` forms UserClient, the client class of the sub-client `user`.
constexpr std::string_view kInlineClientSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /users: {post: {operationId: createUser, tags: [user], requestBody: {content: {application/json: {schema: {$ref: '#/components/schemas/User'}}}}, responses: {"204": {description: ok}}}}
components:
  schemas:
    User: {type: object, properties: {client: {type: object, properties: {corporate: {type: object, properties: {name: {type: string}}}}}}}
)";
// The arrays lower alike until the types of their items are named apart.
constexpr std::string_view kCaseKeysOfItemsSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /a: {get: {operationId: a, responses: {"200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/EventTypeList'}}}}}}}
  /b: {get: {operationId: b, responses: {"200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/eventTypeList'}}}}}}}
components:
  schemas:
    EventType: {type: object, properties: {code: {type: string}}}
    EventTypeList: {type: array, items: {$ref: '#/components/schemas/EventType'}}
    eventType: {type: string}
    eventTypeList: {type: array, items: {$ref: '#/components/schemas/eventType'}, maxItems: 10}
)";
// Server's config is reached again through Pool's items: it becomes the component ServerConfig.
constexpr std::string_view kRecursivePropertyRefsSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /a: {get: {operationId: a, responses: {"200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Pool'}}}}}}}
components:
  schemas:
    Pool: {type: object, properties: {configs: {type: array, items: {$ref: '#/components/schemas/Server/properties/config'}}}}
    Server: {type: object, properties: {config: {type: object, properties: {pools: {type: array, items: {$ref: '#/components/schemas/Pool/properties/configs/items'}}}}}}
)";
// ResponseItem and ResponseItem2 have different properties, and the list refers to the second. The
// reference's module in the cases names the first, so the rule has to find the numbered schema in
// the document before it accepts the other name.
constexpr std::string_view kFileSchemasSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths: {}
components:
  schemas:
    MultiSearchResult: {type: object, properties: {responses: {type: array, items: {$ref: '#/components/schemas/ResponseItem2'}}}}
    ResponseItem: {type: object, properties: {status: {type: integer}}}
    ResponseItem2: {type: object, properties: {took: {type: integer}}}
)";
// The item appears in the import and in the annotation, the first and the last of five lines, so
// the expected window {0, 5, 0, 5} is the whole module.
std::string search_result_module(std::string_view item, std::string_view module) {
  return "from ." + std::string(module) + " import " + std::string(item) +
         "\n\n\nclass MultiSearchResult(UniversalBaseModel):\n    responses: typing.List[" + std::string(item) + "]";
}
// A split document: schemas.yaml's Thing extends its Base and types `status` by its Status, by pointers into
// schemas.yaml.
constexpr std::string_view kSplitTreeSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths: {}
components:
  schemas:
    Thing: {$ref: './schemas.yaml#/Thing'}
# file: schemas.yaml
Status: {type: string, enum: [open, closed]}
Base: {type: object, properties: {name: {type: string}}}
Thing: {allOf: [{$ref: '#/Base'}, {type: object, properties: {status: {$ref: '#/Status'}}}]}
)";
// `extra` is used only for the form in which the pointers were followed; it adds a line that no
// schema of the split file explains. The plain form has five lines and the followed form six,
// since it imports both the base and the enum.
std::string thing_module(bool split_tree_read, std::string_view extra = "") {
  return split_tree_read ? "from .base import Base\nfrom .status import Status\n\n\nclass Thing(Base):\n"
                           "    status: typing.Optional[Status] = None" + std::string(extra)
                         : "from ..core.pydantic_utilities import UniversalBaseModel\n\n\n"
                           "class Thing(UniversalBaseModel):\n    status: typing.Optional[typing.Any] = None";
}
// A path item file whose operation names the file's own query parameter, which the reference leaves out.
constexpr std::string_view kSplitTreeParameterSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /caps: {$ref: './caps.yaml#/paths/~1caps'}
# file: caps.yaml
paths:
  /caps: {get: {operationId: getCaps, parameters: [{$ref: '#/components/parameters/limit'}], responses: {"204": {description: ok}}}}
components:
  parameters:
    limit: {name: limit, in: query, schema: {type: integer}}
)";
// `params` goes in front of the last arguments with no separator, so it is either empty or whole
// lines with their final break. Three lines of params give an insertion, the window {3, 3, 3, 6}.
std::string caps_request(std::string_view params) {
  return "        _response = self._client_wrapper.httpx_client.request(\n            \"caps\",\n"
         "            method=\"GET\",\n" + std::string(params) +
         "            request_options=request_options,\n        )";
}
// The key `self` maps Problem to itself. Wrapping the union in one of its own variants would make
// a value that contains itself, so the variant is its own object in tolvane's form. The document
// also serves as one whose base requires nothing.
constexpr std::string_view kSelfSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths: {}
components:
  schemas:
    Problem:
      type: object
      properties:
        type: {type: string}
        title: {type: string}
      discriminator:
        propertyName: type
        mapping: {self: '#/components/schemas/Problem', a: '#/components/schemas/ProblemA'}
    ProblemA: {type: object}
)";
// Builds the call over several lines only when there are arguments. With `value=None,` the text
// has five lines, without arguments three, because the parentheses of Problem_Self close on the
// line that opened them.
std::string self_example(std::initializer_list<std::string_view> arguments) {
  std::string text = "client.report(\n    problem=Problem_Self(";
  for (std::string_view argument : arguments) text += "\n        " + std::string(argument);
  // The branch keeps `Problem_Self()` together when nothing was written between the parentheses;
  // otherwise the closing parenthesis goes on a line of its own.
  return text + (arguments.size() == 0 ? "" : "\n    ") + "),\n)";
}
std::string problem_module(bool wrapper, std::string_view base_extra = "") {
  std::string text = joined({"import typing", "",
                             wrapper ? "from ..core.pydantic_utilities import UniversalBaseModel, update_forward_refs"
                                     : "from ..core.pydantic_utilities import UniversalBaseModel",
                             "", "", "class Base(UniversalBaseModel):", "    title: str"});
  // `base_extra` lands in the class Base, outside the variant that the rule explains. A field
  // added there has to make the rule refuse the file although the variant itself changed as
  // expected.
  text += std::string(base_extra) + "\n\n\nclass Problem_A(Base):\n    type: typing.Literal[\"a\"] = \"a\"\n\n\n";
  text += "class Problem_Self(Base):\n";
  // The single field that separates the two forms of the variant. Together with the last line it
  // accounts for the two lines by which the windows differ: 20 against 18.
  text += wrapper ? "    value: \"Problem\"\n" : "";
  text += "    type: typing.Literal[\"self\"] = \"self\"\n\n\n";
  text += "Problem = typing_extensions.Annotated[typing.Union[Problem_A, Problem_Self], "
          "pydantic.Field(discriminator=\"type\")]";
  // Written only with the wrapper, because its field refers to the union by a quoted name.
  if (wrapper) text += "\nupdate_forward_refs(Problem_Self, Problem=Problem)";
  return text;
}

// A union whose base requires a title and a level beside the discriminant, mapped without oneOf to ProblemA.
constexpr std::string_view kBaseFieldsSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths: {}
components:
  schemas:
    Level: {type: string, enum: [low, high]}
    Problem:
      type: object
      required: [type, title, level]
      properties:
        type: {type: string}
        title: {type: string}
        level: {$ref: '#/components/schemas/Level'}
      discriminator:
        propertyName: type
        mapping: {a: '#/components/schemas/ProblemA'}
    ProblemA:
      allOf:
        - $ref: '#/components/schemas/Problem'
        - {type: object, properties: {detail: {type: string}}}
)";
// A README example that builds Problem_A with the given arguments, importing the given names beside the client.
std::string variant_example(std::string_view imports, std::initializer_list<std::string_view> arguments,
                            std::string_view after = "") {
  // The import and the call change together: an inherited field typed by an enum needs that enum's
  // name in the import. The rule has to accept both as one difference, so the window {1, 5, 1, 8}
  // starts at the import.
  std::string text = "```python\nfrom acme import AcmeApi, " + std::string(imports) +
                     "\n\nclient.report(\n    problem=Problem_A(";
  for (std::string_view argument : arguments) text += "\n        " + std::string(argument);
  // Without arguments the call closes on its own line; with them each argument and the closing
  // parenthesis get lines of their own, so two arguments add three lines.
  text += arguments.size() == 0 ? "),\n" : "\n    ),\n";
  // `after` is placed behind the finished variant, within the outer call. The negative case uses
  // it to pass one more argument that the schema does not explain.
  return text + std::string(after) + ")\n```";
}

// A usage example of an argument of the type: Vorn's map of one enum value (literals), tolvane's model built in place.
std::string tagged_example(bool model, std::string_view extra = "") {
  // Both examples have nine lines. `extra` is set directly before the closing parenthesis and so
  // needs its own final break; with it, tolvane's call has an argument that the reference's lacks,
  // and the case expects a refusal.
  if (model) {
    return joined({"```python", "from acme import AcmeApi, TaggedLabels, TaggedLabelsKind", "",
                   "client.tag(", "    labels=TaggedLabels(", "        kind=TaggedLabelsKind.A,", "    ),",
                   std::string(extra) + ")", "```"});
  }
  // The reference shows the map with a literal key and an enum value, and imports no type for it.
  // `extra` is not used in this form.
  return joined({"```python", "from acme import AcmeApi", "", "client.tag(", "    labels={", "        \"key\": \"on\"",
                 "    },", ")", "```"});
}

// The module of Tagged, as Vorn writes it (`model` false) or as tolvane does.
std::string tagged_module(bool model, std::string_view extra = "") {
  // In this form the annotation names the model and `extra` follows it directly, so text given
  // there must start with a line break to become a field of its own.
  if (model) {
    return joined({"import typing", "", "from .tagged_labels import TaggedLabels", "", "", "class Tagged(UniversalBaseModel):",
                   "    labels: typing.Optional[TaggedLabels] = None" + std::string(extra)});
  }
  return joined({"import typing", "", "from .tagged_labels_value import TaggedLabelsValue", "", "",
                 "class Tagged(UniversalBaseModel):", "    labels: typing.Optional[typing.Dict[str, TaggedLabelsValue]] = None"});
}

// A module that none of the rules using it should explain; it is the negative context for several
// of them.
const Files kOtherModule = {{"src/acme/types/job.py", "import typing\n\n\nclass Job(UniversalBaseModel):\n    pass\n"}};
// Has the file name of kPetModule but lies in the types of a sub-package. The rule compares the
// place and not just the name, so this path is refused.
const Files kNestedPetModule = {
    {"src/acme/pets/types/pet.py", "import typing\n\n\nclass Pet(UniversalBaseModel):\n    pass\n"}};

Files empty_namespace_reference(std::string_view raw_client) {
  // The same three root paths as in tolvane's tree hold the namespace's own classes here.
  // `raw_client` is a parameter because that file has no partner at the same path in tolvane's
  // tree: it must equal tolvane's file under `_`, and one different text there is enough to reject
  // the rule.
  return {
      {"src/acme/client.py", "from ..core.client_wrapper import SyncClientWrapper\nclass UnderscoreClient:\n"},
      {"src/acme/__init__.py", "\n\nfrom .client import UnderscoreClient\n"},
      {"src/acme/raw_client.py", std::string(raw_client)},
  };
}

const std::string kPagerReadme = joined({
    "## Usage",
    "- [Pagination](#pagination)",
    "client = AcmeApi(",
    "    ...,",
    ")",
    "pager = client.items.list(limit=1)",
    "print(pager.response)  # access the typed response for the first page",
    "for item in pager:",
    "    print(item)  # access the underlying object(s)",
    "for page in pager.iter_pages():",
    "    print(page.response)  # access the typed response for each page",
    "    for item in page:",
    "        print(item)  # access the underlying object(s)",
    "## Pagination",
    "Walk the pages.",
    "## End",
});

std::string pager_tolvane(bool with_section) {
  // Replaces the pager snippet by one on the raw response. With the flag the heading "##
  // Pagination" stays, which contradicts a package without a pager, and the rule must then find
  // nothing.
  return joined({"## Usage", "client = AcmeApi(...)", "response = client.items.with_raw_response.list(limit=1)",
                 "print(response.headers)  # access the response headers",
                 "print(response.status_code)  # access the response status code",
                 "print(response.data)  # access the underlying object"}) +
         (with_section ? "\n## Pagination" : "") + "\n## End";
}

// The f-string reads the tenant from the client wrapper and the item id from the argument. That is
// the evidence that `tenant` has moved from the method to the constructor; the documentation rules
// look it up in this file of tolvane's tree.
const Files kLiftedTree = {
    {"src/acme/raw_client.py",
     joined({"class RawAcmeApi:", "    def get_item(self, *, item_id: str) -> None:",
             "        _response = self._client_wrapper.httpx_client.request(",
             "            f\"{encode_path_param(self._client_wrapper._tenant)}/items/"
              "{encode_path_param(item_id)}\","})},
};

const std::string kLiftedReadme = joined({"client = AcmeApi(", "    base_url=\"https://yourhost.com/path/to/api\",",
                                          ")", "client.get_item(", "    tenant=\"tenant\",",
                                          "    item_id=\"item_id\",", ")"});

std::string lifted_tolvane(bool constructor_has_field) {
  return constructor_has_field
             ? joined({"client = AcmeApi(", "    tenant=\"tenant\",",
             "    base_url=\"https://yourhost.com/path/to/api\",",
                       ")", "client.get_item(", "    item_id=\"item_id\",", ")"})
             : joined({"client = AcmeApi(", "    base_url=\"https://yourhost.com/path/to/api\",", ")",
                       "client.get_item(", "    item_id=\"item_id\",", ")"});
}

std::string images_raw(std::string_view image_parameter) {
  // Only the parameter's annotation varies. `core.File` without a default makes the file required;
  // the optional form lets the same example omit it, and the rule then has nothing to explain.
  return joined({"class RawImagesClient:", "    def create(", "        self,", "        *,", image_parameter,
                 "        metadata: str,", "    ) -> None:",
                 "        _response = self._client_wrapper.httpx_client.request(",
                 "            files={", "                \"image\": image,", "            },", "        )"});
}

std::string images_client(std::string_view image_parameter, bool with_image) {
  // Collected in a vector rather than by joined, because one line of the example is conditional.
  // The signature has to agree with the one given to images_raw, since the rule reads the two
  // files together.
  std::vector<std::string_view> lines = {"class ImagesClient:", "    def create(", "        self,", "        *,",
                                         image_parameter, "        metadata: str,", "    ) -> None:",
                                         "        \"\"\"", "        Examples", "        --------",
                                         "        client.images.create("};
  if (with_image) lines.push_back("            image=\"example_image\",");
  lines.push_back("            metadata=\"metadata\",");
  lines.push_back("        )");
  lines.push_back("        \"\"\"");
  std::string text;
  for (std::string_view line : lines) text += std::string(line) + "\n";
  // Drops the last line break so that the text ends like one made by joined and has no empty line
  // at its end.
  text.pop_back();
  return text;
}

// Two levels of optional items that the signature does not have. The constant ends in a blank, as
// the rows of reference.md do, and both constants must keep it or the difference would include the
// line's end.
constexpr std::string_view kNullableReference =
    "**tags:** `typing.Optional[typing.Union[typing.Optional[str], typing.Sequence[typing.Optional[str]]]]` ";
// The signature's own annotation. The rule learns from the reference's reference.md which
// annotations to rewrite, so the same pair is refused when that file is not in the tree.
constexpr std::string_view kNullableTolvane = "**tags:** `typing.Optional[typing.Union[str, typing.Sequence[str]]]` ";

// The alias names a class whose fields the raw client takes one by one. The docstring supplies the
// text behind each parameter: `email` has a description and `name` has none, which is why only one
// of tolvane's rows carries a dash and text.
const Files kAliasTree = {
    {"src/acme/types/create_user_request.py",
     joined({"class CreateUserRequestBody(pydantic.BaseModel):", "    name: str", "    email: str", "",
             "CreateUserRequest = CreateUserRequestBody"})},
    {"src/acme/users/raw_client.py",
     joined({"class RawUsersClient:", "    def create(", "        self,", "        *,", "        name: str,",
             "        email: str,", "    ) -> None:", "        \"\"\"", "        Parameters", "        ----------",
             "        name : str", "", "        email : str", "            The email.", "", "        Returns",
             "        -------", "        None", "        \"\"\"",
             "        _response = self._client_wrapper.httpx_client.request(", "            json={",
             "                \"name\": name,", "                \"email\": email,", "            },", "        )"})},
};

// The link to the client file and the method's name identify the raw client whose parameters have
// to be documented below it.
const std::string kAliasHeading =
    "<details><summary><code>client.users.<a href=\"src/acme/users/client.py\">create</a>(...)</code></summary>";

std::string alias_reference() {
  return joined({kAliasHeading, "<dl>", "<dd>", "", "**request:** `CreateUserRequest` ", "    ", "</dd>", "</dl>", "",
                 "</details>"});
}

std::string alias_tolvane(bool with_email) {
  // The first row takes the place of the alias's row, so the lines before and after it are the
  // same in both texts.
  std::string text = joined({kAliasHeading, "<dl>", "<dd>", "", "**name:** `str` ", "    ", "</dd>", "</dl>", ""});
  // The second row adds nine lines, but its last lines equal the end of the first row's frame. The
  // comparison therefore ends at the `email` line, and the window is {4, 5, 4, 13}. Without this
  // row a field of the body is undocumented and the rule refuses.
  if (with_email) {
    text += "\n" + joined({"<dl>", "<dd>", "", "**email:** `str` \u2014 The email.", "    ", "</dd>", "</dl>", ""});
  }
  return text + "\n</details>";
}

// The same evidence serves here: the tenant read from the client wrapper is a variable of the
// client, not an argument of the method.
const Files kVariableTree = kLiftedTree;

// The variable has a parameter row under the method, and the method call shows an ellipsis for it.
// Both disappear when the constructor takes the variable; "done" marks the end that is equal in
// both texts.
const std::string kVariableReference =
    joined({"client = AcmeApi()", "client.get_item(...)", "<dl>", "<dd>", "", "**tenant:** `str` ", "    ", "</dd>",
            "</dl>", "", "done"});

std::string variable_tolvane(bool constructor_has_field) {
  // The constructor form has four lines before "done" where the reference has ten, which gives {0,
  // 10, 0, 4}. Without the variable in the constructor the row has merely vanished, and the case
  // expects no window.
  return constructor_has_field
             ? joined({"client = AcmeApi(", "    tenant=\"tenant\",", ")", "client.get_item()", "done"})
             : joined({"client = AcmeApi()", "client.get_item()", "done"});
}

// A client whose chat method streams and whose get method does not.
const Files kChatTree = {{"src/acme/chat/client.py",
                          "class AcmeApi:\n    def chat(self) -> typing.Iterator[Chunk]:\n"
                          "    def get(self) -> Item:\n"}};

// A README whose Usage and Environments snippets both pass the token.
const std::string kEnvironmentsReadme =
    joined({"## Usage", "client = AcmeApi(", "    token=\"<token>\",", ")", "## Environments", "client = AcmeApi(",
            "    token=\"<token>\",", "    environment=AcmeApiEnvironment.PRODUCTION,", ")"});

// Ends just before the return annotation, so a case can complete it with any type. The method's
// client file stands in the link, and the rule compares the new annotation with that file's
// signature.
const std::string kStreamHeading =
    "<details><summary><code>client.events.<a href=\"src/acme/events/client.py\">stream</a>() -> ";

// A reference.md line whose annotation is the given text: a parameter row with what follows it, or a heading.
std::string level_row(std::string_view annotation, std::string_view suffix = " ") {
  // `suffix` is the text behind the annotation, by default the blank that ends a row. The rule's
  // edits count only inside literal values of the annotation, so a case can put the same edit into
  // the description to see it refused.
  return "**level:** `" + std::string(annotation) + "`" + std::string(suffix);
}
std::string search_heading(std::string_view annotation) {
  // A heading holds a return annotation. The edit of `datetime.` is accepted there but that of
  // typing.List is not, while both are accepted in a parameter row.
  return "<details><summary><code>client.<a href=\"src/acme/client.py\">search</a>(...) -> " +
         std::string(annotation) + "</code></summary>";
}

// The wrapper class with its single `value` field. It must exist in the tree: without it the rule
// cannot know that the payload is to be wrapped whole, and the same pair of examples is refused.
const Files kWrapperTree = {
    {"src/acme/types/shape.py",
     joined({"class Shape_Circle(UniversalBaseModel):", "    value: Circle",
             "    type: typing.Literal[\"circle\"] = \"circle\""})},
};

// Passes the payload as one object to `value` and imports its class for that, so the import line
// changes along with the argument.
const std::string kWrapperTolvane = joined({"from acme import Circle, Shape_Circle", "client.draw(",
                                            "    shape=Shape_Circle(", "        value=Circle(radius=1.0),", "    ),",
                                            ")"});
// Holds `circle=,` with nothing after the equals sign: the reference's example takes its argument
// from the discriminant's name, where the class has a field called `value`.
const std::string kWrapperReference =
    joined({"from acme import Shape_Circle", "client.draw(", "    shape=Shape_Circle(", "        circle=,", "    ),",
    ")"});

const std::string kMetadata = joined({
    "{",
    "  \"cliVersion\": \"5.67.1\",",
    "  \"generatorName\": \"zaradav/vorn-python-sdk\",",
    "  \"generatorVersion\": \"5.20.0\",",
    "  \"generatorConfig\": {",
    "    \"pydantic_config\": {",
    "      \"enum_type\": \"python_enums\"",
    "    }",
    "  },",
    "  \"invokedBy\": \"ci\",",
    "  \"ciProvider\": \"github\"",
    "}",
});

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  // Replaces the first occurrence only. The text searched for must be present:
  // std::string::replace throws std::out_of_range for the position npos, so a fixture that no
  // longer holds the text stops the test with an exception instead of comparing unchanged texts.
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::string init_file(std::initializer_list<std::string_view> imports) {
  std::string text = "import typing\nif typing.TYPE_CHECKING:\n";
  for (std::string_view line : imports) text += std::string(line) + "\n";
  return text + "_dynamic_imports = {}\n";
}

// The header is a fixed text inside the request and no parameter of the method. A documentation
// example that passes it as an argument can lose that argument only if the value is this one;
// another date is refused.
const Files kHeaderTree = {
    {"src/acme/raw_client.py",
     joined({"class RawAcmeApi:", "    def get_thing(self) -> None:",
     "        _response = self._client_wrapper.request(",
             "            headers={", "                \"X-Api-Version\": \"2024-01-01\",", "            },"})},
};

// A raw client whose one method sends `method` and parses its success (as Vorn writes it) or does not.
std::string head_raw(std::string_view method, bool parsed) {
  // The lines go into a vector because the import and the handling of the answer depend on
  // `parsed`. The method's name is the same for HEAD and GET, so the rule can only go by the
  // `method=` line.
  std::vector<std::string> lines = {"from .core.http_response import HttpResponse"};
  if (parsed) lines.push_back("from .core.pydantic_utilities import parse_obj_as");
  for (std::string_view line : {"class RawAcmeApi:", "    def head_ping(self) -> HttpResponse[Ping]:",
                                "        _response = self._client_wrapper.httpx_client.request(",
                                "            \"ping\","}) {
    // emplace_back, since a std::string is not made implicitly from a std::string_view and
    // push_back would not compile.
    lines.emplace_back(line);
  }
  lines.push_back("            method=\"" + std::string(method) + "\",");
  lines.emplace_back("        )");
  lines.emplace_back("        if 200 <= _response.status_code < 300:");
  // Parsing takes eight lines and the plain answer one; with the import that makes 18 lines
  // against 10. The last line, the raise, is equal, so the windows end one line earlier: {1, 17,
  // 1, 9}.
  if (parsed) {
    for (std::string_view line : {"            _data = typing.cast(", "                Ping,", "                parse_obj_as(",
                                  "                    type_=Ping,", "                    object_=_response.json(),",
                                  "                ),", "            )",
                                  "            return HttpResponse(response=_response, data=_data)"}) {
      lines.emplace_back(line);
    }
  } else {
    lines.emplace_back("            return HttpResponse(response=_response, data=None)");
  }
  lines.emplace_back("        raise ApiError()");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The type under which tolvane takes a body of bytes. It occurs in the signature and in the
// docstring of the same method, and a rule has to see the change in both.
constexpr std::string_view kBytesOrStream = "typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]";

// A raw client method sending a binary body: as JSON (as Vorn writes it for */*) or as content of `content_type`.
std::string wildcard_raw(std::string_view content_type) {
  // An empty content type selects the reference's form, in which the bytes go out as JSON and no
  // header names a type.
  if (content_type.empty()) {
    return joined({"class RawTApi:",
                   "    def upload(self, *, request: bytes, request_options: typing.Optional[RequestOptions] = None) "
                   "-> HttpResponse[None]:",
                   "        \"\"\"", "        request : bytes", "        \"\"\"",
                   "        _response = self._client_wrapper.httpx_client.request(", "            \"files\",",
                   "            method=\"POST\",", "            json=request,", "        )"});
  }
  return joined({"class RawTApi:", "    def upload(", "        self,", "        *,",
                 "        request: " + std::string(kBytesOrStream) + ",",
                 "        request_options: typing.Optional[RequestOptions] = None,", "    ) -> HttpResponse[None]:",
                 "        \"\"\"", "        request : " + std::string(kBytesOrStream), "        \"\"\"",
                 "        _response = self._client_wrapper.httpx_client.request(", "            \"files\",",
                 "            method=\"POST\",", "            content=request,", "            headers={",
                 "                \"content-type\": \"" + std::string(content_type) + "\",", "            },",
                 "        )"});
}

// A client method whose docstring example passes `argument` (as Vorn writes it), or has no example.
std::string wildcard_client(std::string_view argument) {
  // The form without an example is tolvane's. The type changes in the signature and in the
  // parameter's docstring entry as well, so dropping the example is never the only difference.
  if (argument.empty()) {
    return joined({"class TApi:", "    def upload(",
                   "        self, *, request: " + std::string(kBytesOrStream), "    ) -> None:", "        \"\"\"",
                   "        request : " + std::string(kBytesOrStream), "        \"\"\"",
                   "        self._raw_client.upload(request=request)"});
  }
  // The example passes `argument`. The rule may drop it only when the value is the text that the
  // reference's generator writes for a string; the case with another value expects no window,
  // since that example could carry meaning.
  return joined({"class TApi:", "    def upload(self, *, request: bytes) -> None:", "        \"\"\"",
                 "        request : bytes", "", "        Examples", "        --------", "        client.upload(",
                 "            " + std::string(argument) + ",", "        )", "        \"\"\"",
                 "        self._raw_client.upload(request=request)"});
}

// A reference.md method whose snippet passes `argument` (as Vorn writes it), or shows the bare call.
std::string wildcard_reference(std::string_view argument) {
  // The bare call stands for a method without a worked example. The parameter's row changes its
  // type in the same step, so the window runs on from the snippet to that row.
  if (argument.empty()) {
    return joined({"<details><summary>upload</summary>", "```python", "client.upload(...)", "```",
                   "**request:** `" + std::string(kBytesOrStream) + "` ", "</details>"});
  }
  // Ten lines, from the import to the row, against three in the other form: {2, 12, 2, 5}.
  return joined({"<details><summary>upload</summary>", "```python", "from t import TApi", "", "client = TApi()", "",
                 "client.upload(", "    " + std::string(argument) + ",", ")", "", "```", "**request:** `str` ",
                 "</details>"});
}

std::string wildcard_readme(std::string_view argument) {
  // Used with an empty text on tolvane's side. The expected window {0, 9, 0, 1} counts that empty
  // text as one line, so the rule claims the complete file on both sides.
  return joined({"# T", "", "## Usage", "", "```python", "client.upload(", "    " + std::string(argument) + ",", ")",
                 "```"});
}

// The union module of Message as Vorn writes it (discriminated by `property`, one variant class per example),
// or as tolvane writes it.
std::string message_union(std::string_view property) {
  // An empty property selects the plain union. It imports the members themselves and has no
  // variant classes, so everything after the first line differs.
  if (property.empty()) {
    return joined({"import typing", "from .text_message import TextMessage", "from .call_message import CallMessage",
                   "Message = typing.Union[TextMessage, CallMessage]"});
  }
  // Two variant classes take their literals from the `example` values of kSpec's messages.
  // `property` fills only the discriminator at the end; with `content`, for which no member gives
  // an example, the rule has to refuse.
  return joined({"import typing", "class Message_User(UniversalBaseModel):",
                 "    role: typing.Literal[\"user\"] = \"user\"", "class Message_Assistant(UniversalBaseModel):",
                 "    role: typing.Literal[\"assistant\"] = \"assistant\"",
                 "Message = typing_extensions.Annotated[",
                 "    typing.Union[Message_User, Message_Assistant], pydantic.Field(discriminator=\"" +
                     std::string(property) + "\")",
                 "]"});
}

// A package file exporting `union` with the variant classes `variants` (as Vorn writes it), or without.
std::string message_package(std::string_view union_name, std::initializer_list<std::string_view> variants) {
  // The names are added in three places, the import, the map and `__all__`, and a variant left in
  // any of them would be an export without a class.
  std::string imported(union_name);
  std::string all = "__all__ = [\"" + std::string(union_name) + "\"";
  std::vector<std::string> lines = {"if typing.TYPE_CHECKING:"};
  // The import and the export list grow on one line each, while the map below gets a line per
  // variant. Two variants thus make eight lines against six: {1, 8, 1, 6}.
  for (std::string_view variant : variants) {
    imported += ", " + std::string(variant);
    all += ", \"" + std::string(variant) + "\"";
  }
  lines.push_back("    from .message import " + imported);
  lines.emplace_back("_dynamic_imports = {");
  lines.push_back("    \"" + std::string(union_name) + "\": \".message\",");
  for (std::string_view variant : variants) lines.push_back("    \"" + std::string(variant) + "\": \".message\",");
  lines.emplace_back("}");
  lines.push_back(all + "]");
  std::string text;
  // The first line is not empty, so testing the text for emptiness puts breaks between the lines
  // only and none at the end.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// A root client constructor's server-variable block, with `condition` as its if-statement (one or more lines).
std::string located_client(std::string_view condition) {
  return joined({"class AcmeApi:", "    def __init__(", "        self,", "        *,",
                 "        base_url: typing.Optional[str] = None,",
                 "        environment: AcmeApiEnvironment = AcmeApiEnvironment.DEFAULT,",
                 "        region: typing.Optional[str] = None,", "        api_version: typing.Optional[str] = None,",
                 "    ):"}) +
         "\n" + std::string(condition) + "\n" +
         joined({"            _region = region if region is not None else \"eu\"",
                 "            _api_version = api_version if api_version is not None else \"v1\"",
                 "            base_url = \"https://{region}.example.com/{apiVersion}\".format(region=_region, "
                 "apiVersion=_api_version)",
                 "        self._client_wrapper = SyncClientWrapper("});
}

// A raw client's request with `params` and `headers` entries (each one or more lines).
std::string request_with(std::string_view params, std::string_view headers) {
  return joined({"class RawAcmeApi:", "    def list_items(self) -> None:",
                 "        _response = self._client_wrapper.httpx_client.request(", "            \"items\",",
                 "            method=\"GET\",", "            params={"}) +
         "\n" + std::string(params) + "\n" + joined({"            },", "            headers={"}) + "\n" +
         std::string(headers) + "\n" + joined({"            },", "            request_options=request_options,", "        )"});
}

// A type module of Jobs: the reference's model of the properties, or tolvane's list of the items as `alias`.
std::string jobs_module(bool model, std::string_view alias = "Jobs") {
  // The reference's model of `links` ignores the items. The first four lines are common to both
  // forms, so the window starts at the pydantic import and covers the rest of the module: 13 lines
  // against 7.
  if (model) {
    return joined({"# This file was auto-generated.", "", "import typing", "", "import pydantic",
                   "from ..core.pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel", "", "",
                   "class Jobs(UniversalBaseModel):", "    links: typing.Optional[typing.List[str]] = None", "",
                   "    if IS_PYDANTIC_V2:", "        model_config = pydantic.ConfigDict(extra=\"allow\")"});
  }
  // `alias` is the name on the left side. The rule must find the list under the name of the model
  // it replaces, so "Works" in its place is refused.
  return joined({"# This file was auto-generated.", "", "import typing", "", "from .job import Job", "",
                 std::string(alias) + " = typing.List[Job]"});
}

// A type module of RoutePoints: the reference's empty model, with `field` as its one field when given, or
// tolvane's union of the anyOf.
std::string route_points_module(bool model, std::string_view field = "") {
  // A model without fields tells nothing about the property, and that emptiness is what the rule
  // relies on. It is the reason why a field can be passed in for the negative case.
  if (model) {
    std::string text = joined({"# This file was auto-generated.", "", "import typing", "", "import pydantic",
                               "from ..core.pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel", "", "",
                               "class RoutePoints(UniversalBaseModel):"});
    // Adds the field and a blank line below it. The class then describes something of its own, and
    // replacing it by the union would lose that.
    if (!field.empty()) text += "\n    " + std::string(field) + "\n";
    return text + "\n" + joined({"    if IS_PYDANTIC_V2:", "        model_config = pydantic.ConfigDict(extra=\"allow\")"});
  }
  // The union needs an import for each member in place of the pydantic ones. Eight lines stand
  // against eleven, of which the first four are equal: {4, 11, 4, 8}.
  return joined({"# This file was auto-generated.", "", "import typing", "", "from .encoded import Encoded",
                 "from .line import Line", "", "RoutePoints = typing.Union[Encoded, Line]"});
}

// A property that is an allOf of a description and one inline anyOf.
constexpr std::string_view kRoutePointsSpec = R"(openapi: 3.0.3
info: {title: T, version: "1"}
paths: {}
components:
  schemas:
    Encoded: {type: string}
    Line: {type: object, properties: {coordinates: {type: array, items: {type: number}}}}
    Route:
      type: object
      properties:
        points:
          allOf:
            - description: The geometry of the route.
            - anyOf: [{$ref: '#/components/schemas/Encoded'}, {$ref: '#/components/schemas/Line'}]
)";

// A raw client's get_transcript: its success parsed as the declared Transcript, or returned as the body's text.
std::string transcript_raw(bool parsed, std::string_view method = "get_transcript") {
  // `method` renames the method without changing anything else. The document declares the response
  // for get_transcript only, so the same change under the name get_caption must not be accepted.
  std::vector<std::string> lines = {"from .core.http_response import HttpResponse"};
  if (parsed) lines.emplace_back("from .core.pydantic_utilities import parse_obj_as");
  lines.emplace_back("class RawRevApi:");
  lines.push_back("    def " + std::string(method) + "(self, id: str) -> HttpResponse[Transcript]:");
  for (std::string_view line : {"        _response = self._client_wrapper.httpx_client.request(",
                                "            f\"jobs/{encode_path_param(id)}/transcript\",", "            method=\"GET\",",
                                "        )", "        if 200 <= _response.status_code < 300:"}) {
    lines.emplace_back(line);
  }
  // Eight lines of parsing replace the single line that returns the text, so 18 lines stand
  // against 10 and the common last line leaves {1, 9, 1, 17}.
  if (parsed) {
    for (std::string_view line : {"            _data = typing.cast(", "                Transcript,",
                                  "                parse_obj_as(", "                    type_=Transcript,",
                                  "                    object_=_response.json(),", "                ),", "            )",
                                  "            return HttpResponse(response=_response, data=_data)"}) {
      lines.emplace_back(line);
    }
  } else {
    lines.emplace_back("            return HttpResponse(response=_response, data=_response.text)");
  }
  lines.emplace_back("        raise ApiError()");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// get_transcript of a raw client or, without `raw`, of a client, where a bodiless 2xx stands beside the success:
// tolvane's optional result, its empty body checked and the rest parsed, or the reference's plain type and text.
std::string optional_transcript_method(bool tolvane, bool raw, std::string_view method = "get_transcript") {
  // One name holds the result type for the signature, the docstring and the wrapped form, so the
  // optional appears in all of them together, as a rule must require.
  const std::string type = tolvane ? "typing.Optional[Transcript]" : "Transcript";
  // A raw client wraps the type in HttpResponse; a client returns it bare. Both files change for
  // the same cause but are compared apart.
  const std::string annotation = raw ? "HttpResponse[" + type + "]" : type;
  std::vector<std::string> lines = {"class RawRevApi:"};
  // The longer type no longer fits on one line, so tolvane's signature takes three lines where the
  // reference's takes one. The rule therefore cannot compare line by line and needs a window over
  // the method.
  if (tolvane) {
    lines.push_back("    def " + std::string(method) + "(");
    lines.emplace_back("        self, id: str, *, request_options: typing.Optional[RequestOptions] = None");
    lines.push_back("    ) -> " + annotation + ":");
  } else {
    lines.push_back("    def " + std::string(method) +
                    "(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> " + annotation +
                    ":");
  }
  // The docstring repeats the result type on its third line. It is written from `annotation`, so
  // it follows the signature.
  for (std::string_view line : {"        \"\"\"", "        Returns", "        -------"}) lines.emplace_back(line);
  lines.push_back("        " + annotation);
  lines.emplace_back("        \"\"\"");
  // In a client the body of the method is the same on both sides and lies behind the window; the
  // change ends with the docstring's type, which gives {1, 6, 1, 8}.
  if (!raw) {
    lines.emplace_back("        _response = self._raw_client.get_transcript(id, request_options=request_options)");
    lines.emplace_back("        return _response.data");
  } else if (tolvane) {
    // An answer without a body would fail in the JSON parse, so the check comes first and returns
    // None; only then is the rest parsed as the optional type.
    for (std::string_view line : {"        if _response is None or not _response.text.strip():",
                                  "            return HttpResponse(response=_response, data=None)",
                                  "        _data = typing.cast(", "            typing.Optional[Transcript],",
                                  "            parse_obj_as(", "                type_=typing.Optional[Transcript],",
                                  "                object_=_response.json(),", "            ),", "        )",
                                  "        return HttpResponse(response=_response, data=_data)"}) {
      lines.emplace_back(line);
    }
  } else {
    // The reference hands back the text as it came, under an annotation that promises a
    // Transcript.
    lines.emplace_back("        return HttpResponse(response=_response, data=_response.text)");
  }
  lines.emplace_back("        raise ApiError()");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The type module of Condition: the reference's union under pydantic's discriminator, or tolvane's plain union;
// `members` as the union lists them.
std::string condition_module(bool plain, std::string_view members = "Condition_Aim, Condition_Date") {
  // The variants stay the same in both forms. What changes is the typing_extensions import near
  // the top and the union at the end, so the window has to span the untouched classes between
  // them.
  std::string text = joined({"import typing", "", "import pydantic"});
  // One import line and the longer union account for the difference of three lines: 18 against 15.
  if (!plain) text += "\nimport typing_extensions";
  text += "\n" + joined({"from ..core.pydantic_utilities import IS_PYDANTIC_V2, UniversalBaseModel", "", "",
                         "class Condition_Aim(UniversalBaseModel):",
                         "    condition_type: typing.Literal[\"Aim\"] = \"Aim\"", "", "",
                         "class Condition_Date(UniversalBaseModel):",
                         "    condition_type: typing.Literal[\"Date\"] = \"Date\"", "", ""});
  // The plain union is one line. `members` is passed to either form, so a case can drop a variant
  // on one side only and check that the rule compares the lists.
  if (plain) return text + "\nCondition = typing.Union[" + std::string(members) + "]\n";
  return text + "\nCondition = typing_extensions.Annotated[\n    typing.Union[" + std::string(members) +
         "], pydantic.Field(discriminator=\"condition_type\")\n]\n";
}

// A oneOf under a discriminator whose Aim member does not require the discriminant.
constexpr std::string_view kConditionSpec = R"(openapi: 3.0.3
info: {title: Seg, version: "1"}
paths: {}
components:
  schemas:
    Condition:
      discriminator: {propertyName: condition_type}
      oneOf:
        - {type: object, properties: {condition_type: {type: string, enum: [Aim]}}}
        - {type: object, required: [condition_type], properties: {condition_type: {type: string, enum: [Date]}}}
)";

// A transcript offered as vendor JSON beside plain text.
constexpr std::string_view kTranscriptSpec = R"(openapi: 3.0.3
info: {title: Rev, version: "1"}
paths:
  /jobs/{id}/transcript:
    get:
      operationId: get_transcript
      parameters: [{name: id, in: path, required: true, schema: {type: string}}]
      responses:
        "200":
          description: ok
          content:
            application/vnd.rev.transcript.v1.0+json: {schema: {$ref: '#/components/schemas/Transcript'}}
            text/plain: {schema: {type: string}}
components:
  schemas:
    Transcript: {type: object, properties: {monologues: {type: array, items: {type: object}}}}
)";

// An operation whose success is offered only as application/x-ndjson, without a streaming extension.
constexpr std::string_view kFileOrEventsSpec = R"(openapi: 3.1.0
info: {title: Speech, version: "1"}
paths:
  /audio/speech:
    post:
      operationId: speech
      responses:
        "200":
          description: ok
          content:
            audio/mpeg: {schema: {type: string, format: binary}}
            text/event-stream: {schema: {$ref: '#/components/schemas/Chunk'}}
components:
  schemas:
    Chunk: {type: object, properties: {b64: {type: string}}}
)";

// An event stream alone.
constexpr std::string_view kTicksSpec = R"(openapi: 3.1.0
info: {title: Speech, version: "1"}
paths:
  /ticks:
    get:
      operationId: speech
      responses:
        "200":
          description: ok
          content:
            text/event-stream: {schema: {$ref: '#/components/schemas/Chunk'}}
components:
  schemas:
    Chunk: {type: object, properties: {b64: {type: string}}}
)";

// Ollama's generate: one chunk as JSON, or a chunk per line as nd-json.
constexpr std::string_view kJsonBesideLinesSpec = R"(openapi: 3.1.0
info: {title: Media, version: "1"}
paths:
  /generate:
    post:
      operationId: generate
      responses:
        "200":
          description: ok
          content:
            application/json: {schema: {$ref: '#/components/schemas/Chunk'}}
            application/x-ndjson: {schema: {$ref: '#/components/schemas/Chunk'}}
components:
  schemas:
    Chunk: {type: object, properties: {response: {type: string}}}
)";

// A multipart string that is a file by its contentMediaType, and an image body without a schema.
constexpr std::string_view kBinaryMediaSpec = R"(openapi: 3.1.0
info: {title: Media, version: "1"}
paths:
  /form:
    post:
      operationId: upload
      requestBody:
        content:
          multipart/form-data:
            schema: {type: object, properties: {image: {type: string, contentMediaType: image/png}}}
      responses: {"204": {description: ok}}
  /raw:
    put:
      operationId: put_raw
      requestBody:
        content:
          image/png: {}
      responses: {"204": {description: ok}}
)";

// The same media type would make the string a file, but the base64 encoding says that the value
// travels as text. The case expects the reference's core.File to become str, the opposite
// direction of the other binary cases.
constexpr std::string_view kEncodedOctetStreamSpec = R"(openapi: 3.1.0
info: {title: Media, version: "1"}
paths:
  /form:
    post:
      operationId: upload
      requestBody:
        content:
          multipart/form-data:
            schema:
              type: object
              properties: {packed: {type: string, contentMediaType: application/octet-stream, contentEncoding: base64}}
      responses: {"204": {description: ok}}
)";

// Pagination contracts the reference gives no pager: items written in place, and a dotted results path.
constexpr std::string_view kPagedSpec = R"(openapi: 3.0.3
info: {title: Snd, version: "1"}
paths:
  /pets:
    get:
      operationId: listPets
      x-tolvane-pagination: {cursor: $request.cursor, next_cursor: $response.next, results: $response.data}
      parameters:
        - {name: cursor, in: query, schema: {type: string}}
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  next: {type: string}
                  data: {type: array, items: {type: object, properties: {id: {type: integer}}}}
  /owners:
    get:
      operationId: listOwners
      x-tolvane-pagination: {cursor: $request.cursor, next_cursor: $response.next, results: $response.page.items}
      parameters:
        - {name: cursor, in: query, schema: {type: string}}
      responses:
        "200":
          description: ok
          content:
            application/json:
              schema:
                type: object
                properties:
                  next: {type: string}
                  page: {type: object, properties: {items: {type: array, items: {type: string}}}}
)";

// The answer is declared as JSON lines and nothing else. Besides its own rule, it is the negative
// document for the rules about JSON beside a stream, files beside events and plain event streams,
// none of which may fire on it.
constexpr std::string_view kJsonLinesSpec = R"(openapi: 3.0.3
info: {title: Nd, version: "1"}
paths:
  /events:
    get:
      operationId: stream_events
      responses:
        "200":
          description: ok
          content:
            application/x-ndjson: {schema: {$ref: '#/components/schemas/Event'}}
components:
  schemas:
    Event: {type: object, properties: {type: {type: string}}}
)";

// The loop over a JSON-lines stream's lines, skipping what does not parse as the reference does, or raising as
// tolvane does (with `body` as the first error's body).
std::string json_lines_loop(bool raising, std::string_view body = "body=_text", bool unreadable_handler = false) {
  std::vector<std::string> lines = {"                        def _iter():",
                                    "                            for _text in _response.iter_lines():",
                                    "                                try:",
                                    "                                    yield json.loads(_text)"};
  // The raising form tells two failures apart: a line that is no JSON gives an ApiError with the
  // text, and JSON of the wrong shape gives a ParsingError with its cause. Nine lines replace the
  // two that skip a line silently.
  if (raising) {
    // The loop variable is a std::string by value, so that the marker in it can be overwritten;
    // the list itself holds literals.
    for (std::string line : {"                                except JSONDecodeError:",
                             "                                    raise ApiError(",
                             "                                        status_code=_response.status_code, BODY",
                             "                                    )",
                             "                                except ValidationError as e:",
                             "                                    raise ParsingError(",
                             "                                        body=json.loads(_text),",
                             "                                        cause=e,",
                             "                                    )"}) {
      // BODY stands for the keyword argument under test and is four characters long, hence the 4.
      // One line holds it; the others pass unchanged. A body other than the line's own text is
      // refused.
      if (const std::size_t at = line.find("BODY"); at != std::string::npos) line.replace(at, 4, body);
      lines.push_back(line);
    }
    // A third handler, for JSON that cannot be read for another reason. It adds four lines, which
    // moves tolvane's end from 13 to 17; the rule has to accept the loop with and without it.
    if (unreadable_handler) {
      for (const char* line : {"                                except (RecursionError, ValueError):",
                               "                                    raise ApiError(",
                               "                                        status_code=_response.status_code, body=_text",
                               "                                    )"}) {
        lines.emplace_back(line);
      }
    }
  } else {
    // The reference's form swallows the error and goes on with the next line. `body` and
    // `unreadable_handler` have no effect here.
    lines.emplace_back("                                except Exception:");
    lines.emplace_back("                                    pass");
  }
  lines.emplace_back("                            return");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// An OpenAPI 3.0 inline body that requires its read-only `id`.
constexpr std::string_view kStartTimeSpec = R"(openapi: 3.0.3
info: {title: Calls, version: "1"}
paths:
  /calls:
    get:
      operationId: listCalls
      parameters:
        - {name: StartTime, in: query, schema: {type: string}}
        - {name: StartTime<, in: query, schema: {type: string}}
      responses: {"204": {description: ok}}
)";

// An operation named `core` gives a method that hides the module `core` within the class body,
// where the annotation `core.File` of the next method is evaluated. The method becomes `core_`,
// and the annotation has to stay as it is.
constexpr std::string_view kCoreMethodSpec = R"(openapi: 3.0.3
info: {title: Drawn, version: "1"}
paths:
  /p0: {post: {operationId: core, responses: {"204": {description: ok}}}}
  /p1:
    post:
      operationId: upload
      requestBody:
        content:
          multipart/form-data:
            schema: {type: object, properties: {g: {type: string, format: binary}}}
      responses: {"204": {description: ok}}
)";

// Two wire names that give the same Python name job_id. The later one is an integer and gets
// `job_id_`. The document has no operations and no unions, so several other rules use it as a
// document that gives them no cause.
constexpr std::string_view kJobsSpec = R"(openapi: 3.0.3
info: {title: Jobs, version: "1"}
paths: {}
components:
  schemas:
    Profile:
      type: object
      properties:
        jobID: {type: string}
        jobId: {type: integer}
)";

// Properties named like pydantic's model members.
constexpr std::string_view kModelMembersSpec = R"(openapi: 3.0.3
info: {title: Jobs, version: "1"}
paths: {}
components:
  schemas:
    Order:
      type: object
      properties:
        model_fields: {type: number}
        dict: {type: string}
        name: {type: string}
)";

// A model of an allOf of `parts` object schemas.
std::string all_of_spec(int parts) {
  // Writes `parts` components P0, P1 and so on, each with one property of its own, so no two bases
  // share a field and the flattened class has exactly `parts` fields.
  std::string spec = "openapi: 3.0.3\ninfo: {title: Wide, version: \"1\"}\npaths: {}\ncomponents:\n  schemas:\n";
  for (int i = 0; i < parts; ++i) {
    spec += "    P" + std::to_string(i) + ": {type: object, properties: {q" + std::to_string(i) + ": {type: string}}}\n";
  }
  // A refers to the parts in the order in which they were defined; the bases and the fields in the
  // two class texts below follow the same order.
  spec += "    A:\n      allOf:\n";
  for (int i = 0; i < parts; ++i) spec += "        - $ref: '#/components/schemas/P" + std::to_string(i) + "'\n";
  return spec;
}

// One part more than the count that still stays a list of bases. Together with the next constant
// it fixes the limit from both sides.
const std::string kWideAllOfSpec = all_of_spec(33);
// With 32 parts the rule must find nothing, although the two class texts differ in just the same
// way.
const std::string kNarrowAllOfSpec = all_of_spec(32);

// The reference's class of `parts` bases, one a line, against tolvane's one class.
std::string class_of_bases(int parts) {
  // One base a line gives `parts` + 3 lines: 33 bases make 36, the end of the reference's window
  // {0, 36, 0, 34}.
  std::string text = "class A(\n";
  for (int i = 0; i < parts; ++i) text += "    P" + std::to_string(i) + ",\n";
  return text + "):\n    pass";
}

std::string flattened_class(int parts) {
  // The head and one field for each part give `parts` + 1 lines, 34 for 33 parts. The fields are
  // optional because the parts require none of their properties.
  std::string text = "class A(UniversalBaseModel):";
  for (int i = 0; i < parts; ++i) text += "\n    q" + std::to_string(i) + ": typing.Optional[str] = None";
  return text;
}

// A root client whose environment holds an operation server's URL beside the default server's variables.
std::string environment_client(std::string_view block) {
  return joined({"class AcmeApi:", "    def __init__(", "        self,", "        *,",
                 "        environment: AcmeApiEnvironment = AcmeApiEnvironment.DEFAULT,",
                 "        region: typing.Optional[str] = None,", "    ):"}) +
         "\n" + std::string(block) + "\n" + joined({"        self._client_wrapper = SyncClientWrapper("});
}

// An operation whose own server no server-name extension names.
constexpr std::string_view kUnnamedOperationServerSpec = R"(openapi: 3.0.3
info: {title: Snd, version: "1"}
servers: [{url: "https://api.example.com"}]
paths:
  /things: {get: {operationId: listThings, responses: {"204": {description: ok}}}}
  /uploads:
    post:
      operationId: upload
      servers: [{url: "https://upload.example.com"}]
      responses: {"204": {description: ok}}
)";

std::string unnamed_server_environment(std::string_view upload_url) {
  // The enum of plain URLs becomes a class, because one environment now needs two URLs. `base`
  // repeats the URL of the reference's enum, and the rule checks that: a reference with another
  // base URL is refused. The text has 15 lines, of which only the header is common.
  return joined({"# header", "from __future__ import annotations", "", "", "class SndApiEnvironment:",
                 "    DEFAULT: SndApiEnvironment", "", "    def __init__(self, *, base: str, upload_server: str):",
                 "        self.base = base", "        self.upload_server = upload_server", "", "",
                 "SndApiEnvironment.DEFAULT = SndApiEnvironment(",
                 "    base=\"https://api.example.com\", upload_server=\"" + std::string(upload_url) + "\"", ")"});
}

std::string raw_upload_call(std::string_view base_url_line) {
  // An empty argument gives the call of the reference. Otherwise the given line is put behind the
  // path, at index 2, as an insertion {2, 2, 2, 3}.
  std::vector<std::string> lines = {"        _response = self._client_wrapper.httpx_client.request(",
                                    "            \"uploads\","};
  // The field named in this line has to be one that the document's operation server gives.
  // `upload_server` belongs to the server of kUnnamedOperationServerSpec; `files_server` does not
  // and is refused.
  if (!base_url_line.empty()) lines.emplace_back(base_url_line);
  lines.emplace_back("            method=\"POST\",");
  lines.emplace_back("        )");
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// A base whose property gives the Python name that a subclass's own property is on the wire.
constexpr std::string_view kInheritedCrossingSpec = R"(openapi: 3.0.3
info: {title: Jobs, version: "1"}
paths: {}
components:
  schemas:
    Base:
      type: object
      properties:
        a-b: {type: string}
    Child:
      allOf:
        - $ref: '#/components/schemas/Base'
        - type: object
          properties:
            a_b: {type: integer}
)";

// Two models of two bases each: one base's Python name is the other's wire name, and two bases give one Python name.
constexpr std::string_view kTwoBasesCrossingSpec = R"(openapi: 3.0.3
info: {title: Jobs, version: "1"}
paths: {}
components:
  schemas:
    Left:
      type: object
      properties:
        a-b: {type: string}
    Right:
      type: object
      properties:
        a_b: {type: integer}
    Both:
      allOf:
        - $ref: '#/components/schemas/Left'
        - $ref: '#/components/schemas/Right'
    Dash:
      type: object
      properties:
        g-h: {type: string}
    Dot:
      type: object
      properties:
        g.h: {type: boolean}
    Dots:
      allOf:
        - $ref: '#/components/schemas/Dash'
        - $ref: '#/components/schemas/Dot'
)";

// A root method and a sub-client method whose JSON bodies are an allOf of one reference beside texts.
constexpr std::string_view kArrayBodySpec = R"(openapi: 3.0.1
info: {title: T, version: '1'}
paths:
  /entries/{id}:
    patch:
      operationId: patch_entry
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      requestBody:
        content:
          application/json:
            schema: {$ref: '#/components/schemas/PatchDocument'}
      responses:
        '204': {description: patched}
components:
  schemas:
    PatchDocument: {type: array, items: {type: string}, properties: {}}
)";

// Two bodies that consist of one reference inside an allOf, one on a root method and one in the
// sub-client `pets`. The third operation, list_notes, has no body and is present on both sides, so
// it shows where the recovered method is inserted.
constexpr std::string_view kAllOfBodySpec = R"(openapi: 3.0.3
info: {title: T, version: '1'}
paths:
  /notes:
    get:
      operationId: list_notes
      responses:
        '204': {description: listed}
    post:
      operationId: add_note
      requestBody:
        content:
          application/json:
            schema:
              description: The note.
              allOf: [{$ref: '#/components/schemas/Note'}]
      responses:
        '204': {description: added}
  /pets:
    post:
      tags: [pets]
      operationId: pets_create
      requestBody:
        content:
          application/json:
            schema:
              allOf: [{$ref: '#/components/schemas/Note'}]
      responses:
        '204': {description: added}
components:
  schemas:
    Note: {type: object, properties: {text: {type: string}}}
)";

// A polymorphic base sent as the oneOf of its mapping (sub-client `executions`), a sub-client `archive` that keeps
// its list beside an endpoint left out, and a member of a union told apart by consts sent alone (`create_circle`).
constexpr std::string_view kAdmittedBodySpec = R"(openapi: 3.1.0
info: {title: T, version: '1'}
paths:
  /executions/{id}:
    put:
      tags: [executions]
      operationId: executions_update
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      requestBody:
        required: true
        content:
          application/json:
            schema: {$ref: '#/components/schemas/Update'}
      responses:
        '204': {description: updated}
  /archive:
    get:
      tags: [archive]
      operationId: archive_list
      responses:
        '204': {description: listed}
    post:
      tags: [archive]
      operationId: archive_add
      parameters:
        - {name: shelf, in: body, required: true, schema: {type: string}}
      responses:
        '204': {description: added}
  /circles:
    post:
      tags: [circles]
      operationId: circles_create
      requestBody:
        required: true
        content: {application/json: {schema: {$ref: '#/components/schemas/Circle'}}}
      responses:
        '204': {description: created}
  /notes:
    get:
      tags: [notes]
      operationId: notes_list
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/Shape'}}}}
components:
  schemas:
    Update:
      type: object
      required: [status]
      properties: {status: {type: string}}
      discriminator: {propertyName: status, mapping: {stop: '#/components/schemas/Stop'}}
    Stop:
      type: object
      properties: {reason: {type: string}}
      allOf: [{$ref: '#/components/schemas/Update'}]
    Shape:
      oneOf: [{$ref: '#/components/schemas/Circle'}, {$ref: '#/components/schemas/Rect'}]
    Circle: {type: object, required: [kind], properties: {kind: {type: string, const: circle}, r: {type: number}}}
    Rect: {type: object, required: [kind], properties: {kind: {type: string, const: rect}, w: {type: number}}}
)";

// `id` is required and read-only in a request body. Under OpenAPI 3.0 a read-only property's
// requirement holds for responses only, so the argument may be optional; the case table derives a
// 3.1 copy of this text, for which the same change is refused.
constexpr std::string_view kReadOnlySpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /a:
    post:
      operationId: doA
      requestBody:
        content:
          application/json:
            schema:
              type: object
              required: [id, name]
              properties:
                id: {type: string, readOnly: true}
                name: {type: string}
      responses: {"204": {description: ok}}
)";

// An optional header with a text default beside a JSON body whose `manager` is required and admits null.
constexpr std::string_view kArgumentsAskedSpec = R"(openapi: 3.0.3
info: {title: Acme, version: "1"}
paths:
  /members:
    post:
      operationId: addMember
      requestBody:
        required: true
        content:
          application/json:
            schema:
              type: object
              required: [name, manager]
              properties:
                name: {type: string}
                manager: {type: string, nullable: true}
                nickname: {type: string}
      responses: {"204": {description: ok}}
  /products/{id}:
    get:
      operationId: getProduct
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
        - {name: Accept-Language, in: header, schema: {type: string, default: en}}
      responses: {"204": {description: ok}}
  /health:
    get:
      operationId: health
      responses: {"204": {description: ok}}
)";

// reference.md's parameter entries of get_product: `id`, the header's when `with_header`, and the call options.
std::string product_parameters(bool with_header) {
  std::string text = joined({"**id:** `str` ", "    ", "</dd>", "</dl>", "", "<dl>", "<dd>", ""});
  if (with_header) {
    text += "\n" + joined({"**accept_language:** `typing.Optional[str]` ", "    ", "</dd>", "</dl>", "", "<dl>",
                           "<dd>", ""});
  }
  return text + "\n**request_options:** `typing.Optional[RequestOptions]` ";
}

// A client method of the document above whose signature's lines are these.
std::string money_client(std::string_view method, std::initializer_list<std::string_view> signature) {
  std::string text = "class AcmeApi:\n    def " + std::string(method) + "(\n";
  for (std::string_view line : signature) text += std::string(line) + "\n";
  return text + "    ) -> None:\n        return None\n";
}

// Titles whose client class name starts with a digit, and whose package name is a standard-library module.
constexpr std::string_view kDigitTitleSpec = R"(openapi: 3.1.0
info: {title: 1Forge, version: "1"}
paths: {}
)";
// The title gives the package name `profile`, which is also a module of Python's standard library;
// importing one would get in the way of the other. The cases expect the package under the name
// profile_api.
constexpr std::string_view kModuleTitleSpec = R"(openapi: 3.1.0
info: {title: Profile, version: "1"}
paths: {}
)";

std::string profile_version(std::string_view project) {
  // The project's name occurs once, inside the call. Two files made from different names therefore
  // differ in that name and in nothing else, which is the condition for a moved file to match.
  return "from importlib import metadata\n\n__version__ = metadata.version(\"" + std::string(project) + "\")\n";
}
// The reference's side of the moved file. The file tests pair it with the text for profile_api.
const std::string kProfileVersion = profile_version("profile");

// A document whose one operation answers 200 with a Result, 202 with a Job and 404 with text.
constexpr std::string_view kStatusesSpec = R"(openapi: 3.1.0
info: {title: jobs, version: "1"}
paths:
  /jobs:
    post:
      operationId: create_job
      responses:
        "200": {description: done, content: {application/json: {schema: {$ref: '#/components/schemas/Result'}}}}
        "202": {description: accepted, content: {application/json: {schema: {$ref: '#/components/schemas/Job'}}}}
        "404": {description: none, content: {text/plain: {schema: {type: string}}}}
components:
  schemas:
    Result: {type: object, required: [value], properties: {value: {type: integer}}}
    Job: {type: object, required: [jobId], properties: {jobId: {type: string}}}
)";

// An error status that lists XML beside JSON: an answer of XML is raised as the declared error with its text.
constexpr std::string_view kXmlErrorSpec = R"(openapi: 3.1.0
info: {title: jobs, version: "1"}
paths:
  /jobs:
    get:
      operationId: get_job
      responses:
        "200": {description: done, content: {application/json: {schema: {$ref: '#/components/schemas/Result'}}}}
        "404":
          description: none
          content:
            application/json: {schema: {$ref: '#/components/schemas/Result'}}
            application/xml: {schema: {$ref: '#/components/schemas/Result'}}
components:
  schemas:
    Result: {type: object, required: [value], properties: {value: {type: integer}}}
)";

// The error check of kXmlErrorSpec's (or kJsonErrorSpec's) method, with the branches that raise an answer of another
// media type, or one that is no JSON, as text.
std::string xml_error_check(bool text_branch, std::string_view type = "Result") {
  std::string text = "class RawJobsApi:\n    def get_job(self) -> HttpResponse[Result]:\n        try:\n"
                     "            if _response.status_code == 404:\n";
  // First an answer with another media type is raised with its text, then one that claims to be
  // JSON but does not parse. An answer without a content type goes on to the parse. The branch
  // adds nine lines, so the window ends at 18 instead of 9.
  if (text_branch) {
    text += "                _media_type = _response.headers.get(\"content-type\", \"\").partition(\";\")[0].strip().lower()\n"
            "                if _media_type and _media_type != \"application/json\" and not _media_type.endswith(\"+json\"):\n"
            "                    raise NotFoundError(headers=dict(_response.headers), body=_response.text)\n"
            "                try:\n"
            "                    _response_json = _response.json()\n"
            "                except JSONDecodeError:\n"
            "                    raise NotFoundError(\n"
            "                        headers=dict(_response.headers), body=_response.text\n"
            "                    )\n";
  }
  // With the branch the body has already been parsed into _response_json, and the cast reads it
  // from there instead of parsing a second time.
  const std::string object = text_branch ? "_response_json" : "_response.json()";
  // `type` stands twice, in the cast and in the parse. The rule must compare both with the
  // reference's, so a case that passes another type expects no window although the branches are
  // right.
  text += "                raise NotFoundError(\n                    headers=dict(_response.headers),\n"
          "                    body=typing.cast(\n                        " + std::string(type) + ",\n"
          "                        parse_obj_as(type_=" + std::string(type) + ", object_=" + object + "),\n"
          "                    ),\n                )\n"
          "            _response_json = _response.json()\n";
  return text;
}

// An error status declared as JSON alone: an answer that is no JSON is raised as the declared error with its text.
constexpr std::string_view kJsonErrorSpec = R"(openapi: 3.1.0
info: {title: jobs, version: "1"}
paths:
  /jobs:
    get:
      operationId: get_job
      responses:
        "200": {description: done, content: {application/json: {schema: {$ref: '#/components/schemas/Result'}}}}
        "404": {description: none, content: {application/json: {schema: {$ref: '#/components/schemas/Problem'}}}}
        "409": {description: busy, content: {application/json: {schema: {$ref: '#/components/schemas/Maybe'}}}}
components:
  schemas:
    Result: {type: object, required: [value], properties: {value: {type: integer}}}
    Problem: {type: object, required: [title], properties: {title: {type: string}}}
    Maybe: {anyOf: [{type: string}, {$ref: '#/components/schemas/Problem'}, {type: 'null'}]}
)";

// An error class's module, its class taking `body`.
std::string error_module(std::string_view class_name, std::string_view body) {
  return "import typing\n\nfrom ..core.api_error import ApiError\nfrom ..types.problem import Problem\n\n\n"
         "class " + std::string(class_name) + "(ApiError):\n"
         "    def __init__(self, body: " + std::string(body) + ", headers: typing.Optional[typing.Dict[str, str]] = None):\n"
         "        super().__init__(status_code=404, headers=headers, body=body)\n";
}

// A file's bytes beside JSON in a success response.
constexpr std::string_view kBytesBesideJsonSpec = R"(openapi: 3.1.0
info: {title: Media, version: "1"}
paths:
  /files/{id}:
    get:
      operationId: get_file
      parameters: [{name: id, in: path, required: true, schema: {type: string}}]
      responses:
        "200":
          description: ok
          content:
            application/json: {schema: {}}
            application/octet-stream: {}
)";

// An event stream described by an itemSchema of whole events, FastAPI's form.
constexpr std::string_view kItemSchemaEventsSpec = R"(openapi: 3.1.0
info: {title: Live, version: "1"}
paths:
  /live:
    get:
      operationId: live
      responses:
        "200":
          description: ok
          content:
            text/event-stream:
              itemSchema:
                type: object
                required: [data]
                properties:
                  data: {type: string, contentMediaType: application/json, contentSchema: {$ref: '#/components/schemas/Tick'}}
                  event: {type: string}
components:
  schemas:
    Tick: {type: object, required: [n], properties: {n: {type: integer}}}
)";

// A second success whose body is an inline object, which the SDK defines under the operation's name and the status.
constexpr std::string_view kInlineStatusSpec = R"(openapi: 3.1.0
info: {title: jobs, version: "1"}
paths:
  /jobs:
    post:
      operationId: create_job
      responses:
        "200": {description: done, content: {application/json: {schema: {$ref: '#/components/schemas/Result'}}}}
        "201": {description: started, content: {application/json: {schema: {type: object, properties: {runId: {type: string}}}}}}
components:
  schemas:
    Result: {type: object, required: [value], properties: {value: {type: integer}}}
)";

// A second success whose body may be null where the first's may not: the SDK reads it as optional.
constexpr std::string_view kNullableStatusSpec = R"(openapi: 3.1.0
info: {title: drawn, version: "1"}
paths:
  /p0:
    get:
      operationId: opa
      responses:
        "200": {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/def'}}}}
        "201":
          description: also ok
          content: {application/json: {schema: {anyOf: [{$ref: '#/components/schemas/def'}, {type: 'null'}]}}}
components:
  schemas:
    def: {type: string, format: date}
)";

// The client of that operation: every 2xx read as Def, or the 201 read as optional and the method's data optional.
std::string drawn_client(bool by_status, std::string_view returned = "typing.Optional[Def]") {
  std::vector<std::string> lines = {"import typing", "", "from .types.def_ import Def", "", "", "class RawDrawnApi:"};
  // `returned` is the type of the whole method, which must admit what any success can give. Since
  // the 201 may be null, the union of Def and an optional Def is just the optional Def; a wider
  // type is refused.
  if (by_status) {
    lines.insert(lines.end(), {"    def opa(", "        self, *, request_options: typing.Optional[RequestOptions] = None",
                               "    ) -> HttpResponse[" + std::string(returned) + "]:"});
  } else {
    lines.push_back("    def opa(self, *, request_options: typing.Optional[RequestOptions] = None) -> HttpResponse[Def]:");
  }
  // The docstring's result type follows the signature, and the lines from here to the status check
  // are otherwise equal in both forms.
  lines.insert(lines.end(), {"        \"\"\"", "        Returns", "        -------",
                             by_status ? "        HttpResponse[" + std::string(returned) + "]" : "        HttpResponse[Def]",
                             "        \"\"\"", "        try:", "            if 200 <= _response.status_code < 300:"});
  // The 201 is answered before the general case, because the range check above lets every 2xx
  // through. These nine lines and the two added by the longer signature move the end from 14 to
  // 25.
  if (by_status) {
    lines.insert(lines.end(), {"                if _response.status_code == 201:", "                    _data_201 = typing.cast(",
                               "                        typing.Optional[Def],", "                        parse_obj_as(",
                               "                            type_=typing.Optional[Def],",
                               "                            object_=_response.json(),", "                        ),",
                               "                    )", "                    return HttpResponse(response=_response, data=_data_201)"});
  }
  // Parses the remaining successes as Def on both sides. It lies behind the window, so the type of
  // the first success has to be unchanged.
  lines.insert(lines.end(), {"                _data = typing.cast(", "                    Def,", "                    parse_obj_as(",
                             "                        type_=Def,", "                        object_=_response.json(),",
                             "                    ),", "                )",
                             "                return HttpResponse(response=_response, data=_data)"});
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A union module whose component variant holds `clipsContent` and `id` (what it inherits through an in-between
// base) or not; `other_class` puts the added fields in a class that is no variant.
std::string nodes_module(bool inherited, bool other_class = false) {
  std::vector<std::string_view> lines = {"import typing", "", "import pydantic"};
  if (inherited) lines.push_back("import typing_extensions");
  // `other_class` takes the underscore out of the class name. The name then no longer has the form
  // of a variant of Node, and the same added fields must be refused.
  lines.insert(lines.end(), {"from ..core.pydantic_utilities import UniversalBaseModel", "", "",
                             other_class ? "class NodeComponent(UniversalBaseModel):" : "class Node_Component(UniversalBaseModel):",
                             "    type: typing.Literal[\"COMPONENT\"] = \"COMPONENT\""});
  if (inherited) {
    // Two fields in four lines, one with an alias and one without. With the import that makes five
    // more lines: {3, 8, 3, 13}.
    lines.insert(lines.end(), {"    clips_content: typing_extensions.Annotated[",
                               "        typing.Optional[bool], pydantic.Field(alias=\"clipsContent\")", "    ] = None",
                               "    id: str"});
  }
  // A second variant that is equal on both sides, so the window has to end before it.
  lines.insert(lines.end(), {"", "", "class Node_Text(UniversalBaseModel):", "    type: typing.Literal[\"TEXT\"] = \"TEXT\""});
  std::string text;
  for (std::string_view line : lines) text += std::string(line) + "\n";
  return text;
}

// The raw client of that operation: every 2xx read as the Result and the 404 body parsed as JSON, or the 202 read
// as a Job (the method returning the union) and the 404 body kept as text. `success` is the type the other 2xx
// statuses are read as.
std::string jobs_raw_client(bool by_status, std::string_view success = "Result") {
  // The vector holds views, so each entry has to point at a literal or at a string that lives
  // until the loop at the end.
  std::vector<std::string_view> lines = {"import typing", "", "from .errors.not_found_error import NotFoundError"};
  if (by_status) lines.push_back("from .types.job import Job");
  lines.insert(lines.end(), {"from .types.result import Result", "", "", "class RawJobsApi:"});
  // The method returns the union of both results and its signature breaks over three lines.
  if (by_status) {
    lines.insert(lines.end(), {"    def create_job(", "        self, *, request_options: typing.Optional[RequestOptions] = None",
                               "    ) -> HttpResponse[typing.Union[Result, Job]]:"});
  } else {
    lines.push_back("    def create_job(self, *, request_options: typing.Optional[RequestOptions] = None) -> HttpResponse[Result]:");
  }
  lines.insert(lines.end(), {"        try:", "            if 200 <= _response.status_code < 300:"});
  // The 202 has to be tested before the general parse, which would read its Job as a `success`.
  if (by_status) {
    lines.insert(lines.end(), {"                if _response.status_code == 202:", "                    _data_202 = typing.cast(",
                               "                        Job,", "                        parse_obj_as(",
                               "                            type_=Job,", "                            object_=_response.json(),",
                               "                        ),", "                    )",
                               "                    return HttpResponse(response=_response, data=_data_202)"});
  }
  // Named strings and not temporaries, because `lines` keeps views into them until the text is
  // joined at the end.
  const std::string cast = "                    " + std::string(success) + ",";
  const std::string type = "                        type_=" + std::string(success) + ",";
  // `cast` and `type` carry the type for the remaining successes. Only tolvane's side is ever
  // given another one, which shows that the rule does not excuse a changed first success beside a
  // correct 202.
  lines.insert(lines.end(), {"                _data = typing.cast(", cast, "                    parse_obj_as(", type,
                             "                        object_=_response.json(),", "                    ),",
                             "                )", "                return HttpResponse(response=_response, data=_data)",
                             "            if _response.status_code == 404:", "                raise NotFoundError("});
  // The document declares the 404 as plain text, so the body is kept as text. The reference parses
  // it as JSON in seven lines; together with the 202's branch the windows end at 27 and 33.
  if (by_status) {
    lines.push_back("                    body=_response.text,");
  } else {
    lines.insert(lines.end(), {"                    body=typing.cast(", "                        str,",
                               "                        parse_obj_as(", "                            type_=str,",
                               "                            object_=_response.json(),", "                        ),",
                               "                    ),"});
  }
  lines.push_back("                )");
  std::string text;
  for (std::string_view line : lines) text += std::string(line) + "\n";
  return text;
}

// A variant's type module whose key_metadata property is typed by `type`, imported from `module`, with the default
// `fallback`; the reference breaks the annotation over lines, as it does for its longer name.
std::string variant_module(std::string_view module, std::string_view type, bool broken,
                           std::string_view fallback = "None") {
  // The longer type name breaks the annotation over three lines, the shorter one fits on one. The
  // rule has to compare the annotations across that wrapping, which is why the windows end at 11
  // and 9.
  const std::string annotation =
      broken ? "        typing.Optional[" + std::string(type) + "],\n        FieldMetadata(alias=\"key-metadata\"),\n"
                   "        pydantic.Field(alias=\"key-metadata\"),\n"
             : "        typing.Optional[" + std::string(type) +
                   "], FieldMetadata(alias=\"key-metadata\"), pydantic.Field(alias=\"key-metadata\")\n";
  // `fallback` is on the last line, beside the bracket that closes the annotation. It must be
  // equal on both sides: with a default of 1 in place of None the case expects no window.
  return "import typing\n\nfrom ..core.serialization import FieldMetadata\nfrom ." + std::string(module) + " import " +
         std::string(type) + "\n\n\nclass DeleteFile_PositionDeletes(UniversalBaseModel):\n"
         "    key_metadata: typing_extensions.Annotated[\n" + annotation + "    ] = " + std::string(fallback) + "\n";
}

// A client module that imports its types at its top, and the same module importing them on first use.
constexpr std::string_view kEagerClient = R"(# header

import typing

from .core.request_options import RequestOptions
from .raw_client import RawAcmeApi
from .types.pet import Pet
from .types.very_long_name_of_a_type import (
    VeryLongNameOfAType,
)


class AcmeApi:
    def get(self) -> Pet:
        return typing.cast(Pet, VeryLongNameOfAType)
)";
// The type imports move below the check for type checking, and the runtime gets a map from name to
// module instead. The rule has to see that both hold the same names. The last line of either block
// is a closing parenthesis, so the window {2, 9, 2, 26} stops just before it.
constexpr std::string_view kOnUseClient = R"(# header

from __future__ import annotations

import typing

from .core.first_use_imports import import_on_first_use
from .core.request_options import RequestOptions
from .raw_client import RawAcmeApi

if typing.TYPE_CHECKING:
    from .types.pet import Pet
    from .types.very_long_name_of_a_type import (
        VeryLongNameOfAType,
    )

# The types are imported when first used.
import_on_first_use(
    globals(),
    {
        "Pet": (".types.pet", "Pet"),
        "VeryLongNameOfAType": (
            ".types.very_long_name_of_a_type",
            "VeryLongNameOfAType",
        ),
    },
)


class AcmeApi:
    def get(self) -> Pet:
        return typing.cast(Pet, VeryLongNameOfAType)
)";

// Parent is a union through its mapping, and its own property `parent` refers to Parent again. The
// alias module of that property and the union's module import each other, so names have to be
// quoted and imports delayed. `Other` lies off the cycle and supplies the negative case.
constexpr std::string_view kUnionBaseCycleSpec = R"(openapi: 3.0.1
info: {title: cyc, version: '1'}
paths: {}
components:
  schemas:
    Parent:
      type: object
      required: [kind]
      discriminator: {propertyName: kind, mapping: {label: '#/components/schemas/Label'}}
      properties:
        kind: {type: string}
        parent:
          anyOf:
          - {$ref: '#/components/schemas/Parent'}
          - {type: object, nullable: true}
    Label:
      allOf:
      - {$ref: '#/components/schemas/Parent'}
      - {type: object, properties: {size: {type: integer}}}
    Other:
      type: object
      properties: {name: {type: string}}
)";

// Built anew on each call, and called by several suites and by the final count. The order of the
// rows gives the index in the test names, so a new row in the middle renames the tests behind it.
std::vector<RuleCase> rule_cases() {
  // The path of the generated client wrapper, where the constructor's parameters and the headers
  // sent with each request are; the rules on headers are bound to it.
  const std::string wrapper = "src/acme/core/client_wrapper.py";
  // Static because RuleCase::spec is a view: the cases outlive this call as test parameters, and a
  // local string would leave them pointing at freed memory. It is the same document with the
  // version in its first line changed, so the version alone decides the case.
  static const std::string read_only_31 = replaced(std::string(kReadOnlySpec), "3.0.3", "3.1.0");
  // The signature of a method that knows only the body's own property `up`.
  const std::initializer_list<std::string_view> one_line = {"        self, *, up: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None"};
  // The inherited `score` is required, so it has no default, and it makes the signature too long
  // for one line. The rule must recognise the reference's arguments across the wrapping and accept
  // just the one that the body inherits.
  const std::initializer_list<std::string_view> with_score = {"        self,", "        *,", "        score: int,", "        up: typing.Optional[str] = OMIT,",
                           "        request_options: typing.Optional[RequestOptions] = None,"};
  // Windows count lines from zero with the end excluded, reference first. Each rule needs at least
  // one case that it accepts and one close to it that it refuses; the last test in this file
  // counts them. Prefer a refusal that changes a single thing, such as the path, the value or one
  // more line, so that a failure shows which condition was lost.
  return {
      {"array-body-beside-empty-properties", "the array taken by the method", {}, {}, "src/t/raw_client.py",
       joined({"class RawTApi:", "    def patch_entry(self, id):", "        return 1"}),
       joined({"class RawTApi:", "    def patch_entry(self, id, *, request):", "        return 1"}),
       Locates{LineWindow{1, 2, 1, 2}}, kArrayBodySpec},
      {"array-body-beside-empty-properties", "another method changed", {}, {}, "src/t/raw_client.py",
       joined({"class RawTApi:", "    def patch_entry(self, id):", "        return 1", "", "    def other(self):",
               "        return 2"}),
       joined({"class RawTApi:", "    def patch_entry(self, id, *, request):", "        return 1", "",
               "    def other(self, x):", "        return 2"}),
       Locates{}, kArrayBodySpec},
      {"array-body-beside-empty-properties", "the body type's module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/types/patch_document.py", true, true}, kArrayBodySpec},
      {"array-body-beside-empty-properties", "another type's module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/types/operation.py", true, false}, kArrayBodySpec},
      {"binary-json-body-example", "bytes literal in a docstring example", {}, {{"src/acme/files/raw_client.py",
      kUploadRaw}},
       "src/acme/files/client.py", upload_client("            request=\"string\",", true),
       upload_client("            request=b\"string\",", true), Locates{LineWindow{6, 7, 6, 7}}},
      {"binary-json-body-example", "the same call outside an Examples section", {},
       {{"src/acme/files/raw_client.py", kUploadRaw}}, "src/acme/files/client.py",
       upload_client("            request=\"string\",", false), upload_client("            request=b\"string\",",
       false),
       Locates{}},
      {"body-query-parameter-value", "the body argument renamed beside its query twin", {}, {},
      "src/acme/raw_client.py",
       search_raw("                \"limit\": limit,"), search_raw("                \"limit\": body_limit,"),
       Locates{LineWindow{12, 13, 12, 13}}},
      {"body-query-parameter-value", "a body value that is not the renamed query name", {}, {},
       "src/acme/raw_client.py", search_raw("                \"limit\": limit,"),
       search_raw("                \"limit\": bodylimit,"), Locates{}},
      {"enum-member-named-apart", "a left-out value kept and a repeated name parted", {}, {}, "src/acme/types/sort.py",
       joined({"class Sort(enum.StrEnum):", "    NAME = \"name\"", "    ASC = \"asc\"", "    ASC = \"ASC\"", "",
               "    def visit(self, name: typing.Callable[[], T_Result], asc: typing.Callable[[], T_Result]) -> "
               "T_Result:",
               "        if self is Sort.NAME:", "            return name()", "        if self is Sort.ASC:",
               "            return asc()", "        if self is Sort.ASC:", "            return asc()"}),
       joined({"class Sort(enum.StrEnum):", "    NAME = \"name\"", "    MINUS_NAME = \"-name\"", "    ASC = \"asc\"",
               "    ASC_1 = \"ASC\"", "", "    def visit(", "        self,",
               "        name: typing.Callable[[], T_Result],", "        minus_name: typing.Callable[[], T_Result],",
               "        asc: typing.Callable[[], T_Result],", "        asc_1: typing.Callable[[], T_Result],",
               "    ) -> T_Result:", "        if self is Sort.NAME:", "            return name()",
               "        if self is Sort.MINUS_NAME:", "            return minus_name()", "        if self is Sort.ASC:",
               "            return asc()", "        if self is Sort.ASC_1:", "            return asc_1()"}),
       Locates{LineWindow{2, 12, 2, 21}}},
      {"enum-member-named-apart", "a value of the reference's missing", {}, {}, "src/acme/types/sort.py",
       joined({"class Sort(enum.StrEnum):", "    NAME = \"name\"", "    ASC = \"asc\""}),
       joined({"class Sort(enum.StrEnum):", "    NAME = \"name\"", "    MINUS_NAME = \"-name\"",
               "    ASC = \"ascending\""}),
       Locates{}},
      {"enum-member-named-apart", "another line of the class", {}, {}, "src/acme/types/sort.py",
       joined({"class Sort(enum.StrEnum):", "    NAME = \"name\""}),
       joined({"class Sort(enum.StrEnum):", "    \"\"\"Sorts.\"\"\"", "    NAME = \"name\"", "    MINUS_NAME = \"-name\""}),
       Locates{}},
      {"annotated-union-field-without-value", "a field of a discriminated union without its value", {}, {},
       "src/allow/types/allow_list.py", "", "",
       AcceptsHunk{"    allowed_ips: AllowedSourceIps = pydantic.Field()", "    allowed_ips: AllowedSourceIps", true}},
      {"annotated-union-field-without-value", "a field whose value changed otherwise", {}, {},
       "src/allow/types/allow_list.py", "", "",
       AcceptsHunk{"    allowed_ips: AllowedSourceIps = pydantic.Field()", "    allowed_ips: Other", false}},
      {"annotated-union-field-without-value", "an optional field's value kept", {}, {}, "src/allow/types/allow_list.py",
       "", "",
       AcceptsHunk{"    maybe: typing.Optional[AllowedSourceIps] = pydantic.Field(default=None)",
                   "    maybe: typing.Optional[AllowedSourceIps]", false}},
      {"subclient-classes-imported-apart", "a private field's class read by its alias", {}, {}, "src/chat/client.py",
       "", "",
       AcceptsHunk{"        self._async_messages: typing.Optional[AsyncMessagesClient] = None",
                   "        self._async_messages: typing.Optional[async_messages_client_AsyncMessagesClient] = None",
                   true}},
      {"subclient-classes-imported-apart", "a lazy import under its alias", {}, {}, "src/chat/client.py", "", "",
       AcceptsHunk{"            from .messages.client import AsyncMessagesClient",
                   "            from .messages.client import AsyncMessagesClient as messages_client_AsyncMessagesClient",
                   true}},
      {"subclient-classes-imported-apart", "one name of a split import line", {}, {}, "src/chat/client.py", "", "",
       AcceptsHunk{"    from .messages.client import AsyncMessagesClient, MessagesClient",
                   "    from .messages.client import AsyncMessagesClient as messages_client_AsyncMessagesClient",
                   true}},
      {"subclient-classes-imported-apart", "a class of another name", {}, {}, "src/chat/client.py", "", "",
       AcceptsHunk{"        self._messages: typing.Optional[MessagesClient] = None",
                   "        self._messages: typing.Optional[messages_client_OtherClient] = None", false}},
      {"subclient-classes-imported-apart", "the other name of a split import line", {}, {}, "src/chat/client.py",
       "headers = {\n}", "", AcceptsLine{"    from .messages.client import MessagesClient", true}},
      {"subclient-classes-imported-apart", "an import of another module", {}, {}, "src/chat/client.py", "", "",
       AcceptsLine{"    from .messages.raw_client import MessagesClient", false}},
      {"enum-values-named-by-characters", "a member named by its character", {}, {}, "src/acme/types/roll_emoji.py",
       "", "", AcceptsHunk{"    _ = \"🎲\"", "    GAME_DIE = \"🎲\"", true}},
      {"enum-values-named-by-characters", "a member the reference names", {}, {}, "src/acme/types/roll_emoji.py", "",
       "", AcceptsHunk{"    DICE = \"🎲\"", "    GAME_DIE = \"🎲\"", false}},
      {"parameter-named-from-marks", "the argument named by its marks", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        : str,", "        dot_dot_dot: str,", true}},
      {"parameter-named-from-marks", "an argument of another name", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        tag: str,", "        dot_dot_dot: str,", false}},
      {"operation-types-after-renamed-methods", "the type of the method named apart", {}, {}, "src/acme/client.py",
       "", "", AcceptsHunk{"    ) -> GetXResponse:", "    ) -> GetX2Response:", true}},
      {"operation-types-after-renamed-methods", "another type", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    ) -> GetXResponse:", "    ) -> GetYResponse:", false}},
      {"union-base-fields-on-cycles", "the union's module", {}, {}, "src/cyc/types/parent.py",
       joined({"from ..core.pydantic_utilities import UniversalBaseModel", "from .parent_parent import ParentParent",
               "", "class Base(UniversalBaseModel):", "    parent: typing.Optional[ParentParent] = None",
               "Parent = Parent_Label"}),
       joined({"from ..core.pydantic_utilities import UniversalBaseModel, update_forward_refs", "",
               "class Base(UniversalBaseModel):", "    parent: typing.Optional[\"ParentParent\"] = None",
               "Parent = Parent_Label", "from .parent_parent import ParentParent", "",
               "update_forward_refs(Parent_Label, Parent=Parent, ParentParent=ParentParent)"}),
       Locates{LineWindow{0, 6, 0, 8}}, kUnionBaseCycleSpec},
      {"union-base-fields-on-cycles", "the union's module with a field changed", {}, {}, "src/cyc/types/parent.py",
       joined({"from .parent_parent import ParentParent", "    parent: typing.Optional[ParentParent] = None"}),
       joined({"    parent: typing.Optional[\"ParentParent\"] = 1", "from .parent_parent import ParentParent"}),
       Locates{}, kUnionBaseCycleSpec},
      {"union-base-fields-on-cycles", "the alias on its cycle", {}, {}, "src/cyc/types/parent_parent.py",
       joined({"import typing", "", "from .parent import Parent", "",
               "ParentParent = typing.Union[Parent, None]"}),
       joined({"from __future__ import annotations", "", "import typing", "", "if typing.TYPE_CHECKING:",
               "    from .parent import Parent", "ParentParent = typing.Union[\"Parent\", None]"}),
       Locates{LineWindow{0, 5, 0, 7}}, kUnionBaseCycleSpec},
      {"union-base-fields-on-cycles", "a module off the cycle", {}, {}, "src/cyc/types/other.py", "name: str",
       "name: int", Locates{}, kUnionBaseCycleSpec},
      {"alias-cycle-read-as-any", "the closing reference as any value", {}, {}, "src/acme/types/json_value.py", "",
       "", AcceptsHunk{"JsonValue = typing.Union[str, typing.List[\"JsonValue\"]]",
                       "JsonValue = typing.Union[str, typing.List[typing.Any]]", true}},
      {"alias-cycle-read-as-any", "another type changed", {}, {}, "src/acme/types/json_value.py", "", "",
       AcceptsHunk{"JsonValue = typing.List[str]", "JsonValue = typing.List[int]", false}},
      {"all-of-union-base-extended", "the model in place of the union base", {}, {}, "src/acme/types/item.py", "",
       "", AcceptsHunk{"class Item(Check):", "class Item(UniversalBaseModel):", true}},
      {"all-of-union-base-extended", "another class", {}, {}, "src/acme/types/item.py", "", "",
       AcceptsHunk{"class Item(Check):", "class Other(UniversalBaseModel):", false}},
      {"all-of-union-base-extended", "the union of the extended members", {}, {}, "src/acme/types/item.py", "", "",
       AcceptsHunk{"class Item(Check):", "Item = typing.Union[ItemZero, ItemOne]", true}},
      {"all-of-union-base-extended", "the discriminated union of the extended members", {}, {},
       "src/acme/types/item.py", "", "",
       AcceptsHunk{"class Item(Check):",
                   "Item = typing_extensions.Annotated[typing.Union[Item_A, Item_B], pydantic.Field(discriminator=\"type\")]",
                   true}},
      {"all-of-union-base-extended", "a union of another name", {}, {}, "src/acme/types/item.py", "", "",
       AcceptsHunk{"class Item(Check):", "Other = typing.Union[ItemZero, ItemOne]", false}},
      {"all-of-union-base-extended", "an alias of no union", {}, {}, "src/acme/types/item.py", "", "",
       AcceptsHunk{"class Item(Check):", "Item = typing.List[ItemZero]", false}},
      {"date-union-date-time-first", "the date-time member moved in front", {}, {}, "src/acme/types/stamp.py", "", "",
       AcceptsHunk{"Stamp = typing.Union[str, dt.date, dt.datetime, Explicit]",
                   "Stamp = typing.Union[str, dt.datetime, dt.date, Explicit]", true}},
      {"date-union-date-time-first", "in a list of an optional field", {}, {}, "src/acme/types/reading.py", "", "",
       AcceptsHunk{"    history: typing.Optional[typing.List[typing.Union[dt.date, dt.datetime]]] = None",
                   "    history: typing.Optional[typing.List[typing.Union[dt.datetime, dt.date]]] = None", true}},
      {"date-union-date-time-first", "wrapped, the two members' lines traded", {}, {}, "src/acme/types/stamp.py", "",
       "", AcceptsHunk{"    dt.date,", "    dt.datetime,", true}},
      {"date-union-date-time-first", "the date member moved in front", {}, {}, "src/acme/types/stamp.py", "", "",
       AcceptsHunk{"Stamp = typing.Union[dt.datetime, dt.date]", "Stamp = typing.Union[dt.date, dt.datetime]", false}},
      {"date-union-date-time-first", "other members traded", {}, {}, "src/acme/types/stamp.py", "", "",
       AcceptsHunk{"Stamp = typing.Union[str, int, dt.datetime]", "Stamp = typing.Union[int, str, dt.datetime]",
                   false}},
      {"date-union-date-time-first", "the date-time moved past no date", {}, {}, "src/acme/types/stamp.py", "", "",
       AcceptsHunk{"Stamp = typing.Union[str, dt.datetime]", "Stamp = typing.Union[dt.datetime, str]", false}},
      {"enum-header-value-text", "str() in place of .value", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsHunk{"                \"X-Mode\": mode.value if mode is not None else None,",
                   "                \"X-Mode\": str(mode) if mode is not None else None,", true}},
      {"enum-header-value-text", "the first line of a wrapped entry", {}, {}, "src/acme/things/raw_client.py", "", "",
       AcceptsHunk{"                \"X-Mode\": mode.value", "                \"X-Mode\": str(mode)", true}},
      {"enum-header-value-text", "another argument's text", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsHunk{"                \"X-Mode\": mode.value if mode is not None else None,",
                   "                \"X-Mode\": str(kind) if mode is not None else None,", false}},
      {"enum-header-value-text", "outside a raw client", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"                \"X-Mode\": mode.value if mode is not None else None,",
                   "                \"X-Mode\": str(mode) if mode is not None else None,", false}},
      {"example-inferred-discriminator", "the plain union of the members", {}, {}, "src/acme/types/message.py",
       message_union("role"), message_union(""), Locates{LineWindow{1, 8, 1, 4}}},
      {"example-inferred-discriminator", "a discriminant no member gives an example", {}, {},
       "src/acme/types/message.py", message_union("content"), message_union(""), Locates{}},
      {"example-inferred-discriminator", "the variant classes not exported", {}, {}, "src/acme/types/__init__.py",
       message_package("Message", {"Message_Assistant", "Message_User"}), message_package("Message", {}),
       Locates{LineWindow{1, 8, 1, 6}}},
      {"example-inferred-discriminator", "classes of a schema that is no union not exported", {}, {},
       "src/acme/types/__init__.py", message_package("Job", {"Job_Fast"}), message_package("Job", {}), Locates{}},
      {"example-inferred-discriminator", "the member keeps the property", {}, {}, "src/acme/types/text_message.py",
       "headers = {\n}", "", AcceptsLine{"    role: str", true}},
      {"example-inferred-discriminator", "the member keeps another property", {}, {},
       "src/acme/types/text_message.py", "headers = {\n}", "", AcceptsLine{"    content: str", false}},
      {"explicit-location-over-server-variables", "the guard on one line", {}, {}, "src/acme/client.py",
       located_client("        if region is not None or api_version is not None:"),
       located_client("        if base_url is None and environment is AcmeApiEnvironment.DEFAULT and (region is not None "
                      "or api_version is not None):"),
       Locates{LineWindow{9, 10, 9, 10}}},
      {"explicit-location-over-server-variables", "the guard wrapped by the formatter", {}, {}, "src/acme/client.py",
       located_client("        if region is not None or api_version is not None:"),
       located_client("        if base_url is None and environment is AcmeApiEnvironment.DEFAULT and (\n"
                      "            region is not None or api_version is not None\n        ):"),
       Locates{LineWindow{9, 10, 9, 12}}},
      {"explicit-location-over-server-variables", "the condition split at its ands", {}, {}, "src/acme/client.py",
       located_client("        if region is not None or api_version is not None:"),
       located_client("        if (\n            base_url is None\n            and environment is AcmeApiEnvironment.DEFAULT\n"
                      "            and (region is not None or api_version is not None)\n        ):"),
       Locates{LineWindow{9, 10, 9, 14}}},
      {"explicit-location-over-server-variables", "an environment the constructor does not default to", {}, {},
       "src/acme/client.py", located_client("        if region is not None or api_version is not None:"),
       located_client("        if base_url is None and environment is AcmeApiEnvironment.STAGING and (region is not None "
                      "or api_version is not None):"),
       Locates{}},
      {"explicit-location-over-server-variables", "a variable left out of the guard", {}, {}, "src/acme/client.py",
       located_client("        if region is not None or api_version is not None:"),
       located_client("        if base_url is None and environment is AcmeApiEnvironment.DEFAULT and region is not None:"),
       Locates{}},
      {"client-types-imported-on-use", "the type imports moved under the type-checking block", {}, {},
       "src/acme/client.py", std::string(kEagerClient), std::string(kOnUseClient), Locates{LineWindow{2, 9, 2, 26}}},
      {"client-types-imported-on-use", "a first-use entry the reference does not import", {}, {},
       "src/acme/raw_client.py", std::string(kEagerClient),
       replaced(std::string(kOnUseClient), "\"Pet\": (\".types.pet\", \"Pet\")", "\"Dog\": (\".types.dog\", \"Dog\")"),
       Locates{}},
      {"client-types-imported-on-use", "an import left out besides the moved ones", {}, {}, "src/acme/client.py",
       std::string(kEagerClient), replaced(std::string(kOnUseClient), "from .raw_client import RawAcmeApi\n", ""), Locates{}},
      {"client-types-imported-on-use", "the runtime module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/first_use_imports.py", true, true}},
      {"client-types-imported-on-use", "the runtime module in the reference alone", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/first_use_imports.py", false, false}},
      {"closed-empty-object-example", "the placeholder object over three lines", {}, {}, "README.md",
       joined({"client.create(", "    body={", "        \"key\": \"value\"", "    },", ")"}),
       joined({"client.create(", "    body={},", ")"}), Locates{LineWindow{1, 4, 1, 2}}},
      {"closed-empty-object-example", "a placeholder indented by three", {}, {}, "README.md",
       joined({"client.create(", "    body={", "       \"key\": \"value\"", "    },", ")"}),
       joined({"client.create(", "    body={},", ")"}), Locates{}},
      {"closed-empty-object-example", "the placeholder object on one line", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    body={\"key\": \"value\"},", "    body={},", true}},
      {"closed-empty-object-example", "a blank before the equals sign", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    body = {\"key\": \"value\"},", "    body={},", false}},
      {"constant-header-default-sent", "the default kept when none is given", {}, {},
       "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        self._api_version = api_version",
                   "        self._api_version = api_version if api_version is not None else \"2024-01-01\"", true}},
      {"constant-header-default-sent", "an escaped quote in the value", {}, {}, "src/acme/core/client_wrapper.py", "",
       "", AcceptsHunk{"        self._mode = mode", "        self._mode = mode if mode is not None else \"a\\\"b\"", true}},
      {"constant-header-default-sent", "another name in the guard", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        self._mode = mode", "        self._mode = mode if kind is not None else \"a\"", false}},
      {"constant-header-default-sent", "an expression after the literal", {}, {}, "src/acme/core/client_wrapper.py",
       "", "", AcceptsHunk{"        self._mode = mode", "        self._mode = mode if mode is not None else \"a\" + \"b\"", false}},
      {"constant-header-default-sent", "outside the client wrapper", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        self._mode = mode", "        self._mode = mode if mode is not None else \"a\"", false}},
      {"constant-header-docs-arguments", "the constant header passed as the only argument", {}, kHeaderTree,
       "README.md", joined({"```python", "client.get_thing(", "    api_version=\"2024-01-01\",", ")", "```"}),
       joined({"```python", "client.get_thing()", "```"}), Locates{LineWindow{1, 4, 1, 2}}},
      {"constant-header-docs-arguments", "a header value that is not the constant", {}, kHeaderTree, "README.md",
       joined({"```python", "client.get_thing(", "    api_version=\"2023-01-01\",", ")", "```"}),
       joined({"```python", "client.get_thing()", "```"}), Locates{}},
      {"date-header-constructor-example", "a date in place of the placeholder", {}, {}, "src/acme/client.py",
       date_client("from .core import x\n\n", "            as_of=\"YOUR_AS_OF\","),
       date_client("import datetime\n\nfrom .core import x\n\n",
                   "            as_of=datetime.date.fromisoformat(\"2023-01-15\"),"),
       Locates{LineWindow{0, 11, 0, 13}}},
      {"date-header-constructor-example", "no placeholder to replace", {}, {}, "src/acme/client.py",
       date_client("from .core import x\n\n", "            as_of=\"2023-01-15\","),
       date_client("import datetime\n\nfrom .core import x\n\n",
                   "            as_of=datetime.date.fromisoformat(\"2023-01-15\"),"),
       Locates{}},
      {"docstring-example-yield", "a pager's items printed", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"            yield item", "            print(item)", true}},
      {"docstring-example-yield", "another name printed", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"            yield item", "            print(items)", false}},
      {"docstring-example-yield", "the async stream iterated without the await", {}, kChatTree,
       "src/acme/client.py", "", "",
       AcceptsHunk{"            response = await client.chat(", "            response = client.chat(", true}},
      {"docstring-example-yield", "a method that does not stream", {}, kChatTree, "src/acme/client.py", "", "",
       AcceptsHunk{"            response = await client.get(", "            response = client.get(", false}},
      {"declared-styles-sent", "styled query, path and header values of one call", {}, {}, "src/acme/raw_client.py",
       styled_raw(kPlainPath, {kPageEntry, kSizeEntry}, kPlainHeader),
       styled_raw(kLabelPath, {"                **encode_styled_fields(",
                               "                    \"pageable\", pageable, style=\"form\", explode=True",
                               "                ),", kSizeEntry}, kStyledHeader),
       Locates{LineWindow{2, 14, 2, 16}}},
      {"declared-styles-sent", "a styled field of another value", {}, {}, "src/acme/raw_client.py",
       styled_raw(kPlainPath, {kPageEntry}, kPlainHeader),
       styled_raw(kPlainPath, {"                **encode_styled_fields(\"pageable\", other, style=\"form\", explode=True),"},
                  kPlainHeader),
       Locates{}},
      {"declared-styles-sent", "query fields merged are the other rule's", {}, {}, "src/acme/raw_client.py",
       styled_raw(kPlainPath, {"                \"Description\": description,", "                \"Value\": value,"},
                  kPlainHeader),
       merged_raw({"                encode_styled_fields(\"Description\", description, style=\"form\", explode=True),",
                   "                {\"Value\": value},"}),
       Locates{}},
      {"declared-styles-sent", "deepObject form fields beside a styled one", {}, {}, "src/acme/raw_client.py",
       deep_form_raw({kAmountEntry, kShippingEntry, "                \"tags\": tags,"}),
       deep_form_raw({kAmountEntry, "                **encode_deep_object(\"shipping\", convert_and_respect_annotation_metadata(object_=shipping, annotation=Shipping), omit=OMIT),",
                      "                **encode_styled_fields(\"tags\", tags, style=\"pipeDelimited\", explode=False, omit=OMIT),"}),
       Locates{LineWindow{2, 10, 2, 10}}},
      {"declared-styles-sent", "deepObject form fields alone are the other rule's", {}, {}, "src/acme/raw_client.py",
       deep_form_raw({kAmountEntry, "                \"expand\": expand,"}),
       deep_form_raw({kAmountEntry, "                **encode_deep_object(\"expand\", expand, omit=OMIT),"}),
       Locates{}},
      {"declared-styles-sent", "the import of the styles", {}, {}, "src/acme/nested/raw_client.py", "headers = {\n}", "",
       AcceptsLine{"from ..core.parameter_styles import encode_styled_fields, encode_styled_path", true}},
      {"declared-styles-sent", "an import of another name", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsLine{"from .core.parameter_styles import something_else", false}},
      {"declared-styles-sent", "the styles module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/parameter_styles.py", true, true}},
      {"deep-object-form-fields", "a property spread on one line and one split", {}, {}, "src/acme/raw_client.py",
       deep_form_raw({kAmountEntry, kShippingEntry, "                \"expand\": expand,"}),
       deep_form_raw({kAmountEntry, "                **encode_deep_object(",
                      "                    \"shipping\",",
                      "                    convert_and_respect_annotation_metadata(object_=shipping, annotation=Shipping),",
                      "                    omit=OMIT,", "                ),",
                      "                **encode_deep_object(\"expand\", expand, omit=OMIT),"}),
       Locates{LineWindow{2, 10, 2, 14}}},
      {"deep-object-form-fields", "a spread of another value", {}, {}, "src/acme/raw_client.py",
       deep_form_raw({kAmountEntry, "                \"expand\": expand,"}),
       deep_form_raw({kAmountEntry, "                **encode_deep_object(\"expand\", other, omit=OMIT),"}),
       Locates{}},
      {"deep-object-form-fields", "the import of the encoder", {}, {}, "src/acme/nested/raw_client.py",
       "headers = {\n}", "",
       AcceptsLine{"from ...core.form_encoder import encode_deep_object", true}},
      {"deep-object-form-fields", "the import outside the raw clients", {}, {}, "src/acme/client.py", "", "",
       AcceptsLine{"from .core.form_encoder import encode_deep_object", false}},
      {"deep-object-form-fields", "the encoder module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/form_encoder.py", true, true}},
      {"deep-object-form-fields", "the encoder module only in the reference", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/form_encoder.py", false, false}},
      {"docstring-example-escapes", "every backslash of an example line doubled", {}, {}, "src/acme/client.py",
       dollar_client(true, kExampleEscapes), dollar_client(true, kDocstringEscapes),
       AcceptsHunk{std::string(kExampleEscapes), std::string(kDocstringEscapes), true}},
      {"docstring-example-escapes", "the same lines outside an example", {}, {}, "src/acme/client.py",
       dollar_client(false, kExampleEscapes), dollar_client(false, kDocstringEscapes),
       AcceptsHunk{std::string(kExampleEscapes), std::string(kDocstringEscapes), false}},
      {"docstring-example-escapes", "only some backslashes doubled", {}, {}, "src/acme/client.py",
       dollar_client(true, kExampleEscapes), dollar_client(true, kHalfEscaped),
       AcceptsHunk{std::string(kExampleEscapes), std::string(kHalfEscaped), false}},
      {"docstring-example-escapes", "an example of README.md", {}, {}, "README.md",
       joined({"```python", kExampleEscapes, "```"}), joined({"```python", kDocstringEscapes, "```"}),
       AcceptsHunk{std::string(kExampleEscapes), std::string(kDocstringEscapes), false}},
      {"docstring-literal-dollar-escape", "an escaped const in an example", {}, {}, "src/acme/client.py",
       dollar_client(true, kEscapedDollar), dollar_client(true, kPlainDollar),
       AcceptsHunk{std::string(kEscapedDollar), std::string(kPlainDollar), true}},
      {"docstring-literal-dollar-escape", "the same lines outside an example", {}, {}, "src/acme/client.py",
       dollar_client(false, kEscapedDollar), dollar_client(false, kPlainDollar),
       AcceptsHunk{std::string(kEscapedDollar), std::string(kPlainDollar), false}},
      {"empty-namespace-package", "the root client is the namespace's",
      empty_namespace_reference("class RawUnderscoreClient:\n    pass\n"),
       kEmptyNamespaceTolvane, "src/acme/client.py", "a\nb", "c", Locates{LineWindow{0, 2, 0, 1}}},
      {"empty-namespace-package", "a differing file under the namespace", empty_namespace_reference("class Other:\n"),
       kEmptyNamespaceTolvane, "src/acme/client.py", "a\nb", "c", Locates{}},
      {"empty-namespace-package", "tolvane's namespace file",
      empty_namespace_reference("class RawUnderscoreClient:\n    pass\n"),
       kEmptyNamespaceTolvane, "", "", "", AcceptsUnpaired{"src/acme/_/raw_client.py", true, true}},
      {"empty-namespace-package", "the reference's moved file",
      empty_namespace_reference("class RawUnderscoreClient:\n    pass\n"),
       kEmptyNamespaceTolvane, "", "", "", AcceptsUnpaired{"src/acme/raw_client.py", false, true}},
      {"empty-namespace-package", "a namespace path offered from the wrong side",
       empty_namespace_reference("class RawUnderscoreClient:\n    pass\n"), kEmptyNamespaceTolvane, "", "", "",
       AcceptsUnpaired{"src/acme/_/raw_client.py", false, false}},
      {"environments-snippet-credentials", "the credential the usage snippet passes", {}, {}, "README.md",
       replaced(kEnvironmentsReadme, "    token=\"<token>\",\n    environment=", "    environment="),
       kEnvironmentsReadme, Locates{LineWindow{6, 6, 6, 7}}},
      {"environments-snippet-credentials", "an argument the usage snippet does not pass", {}, {}, "README.md",
       replaced(kEnvironmentsReadme, "    token=\"<token>\",\n    environment=", "    environment="),
       replaced(kEnvironmentsReadme, "\n    token=\"<token>\",\n)", "\n)"), Locates{}},
      {"error-body-flattened-component-module", "the kept component's module", {}, kPetModule, "", "", "",
       AcceptsUnpaired{"src/acme/types/pet.py", true, true}},
      {"error-body-flattened-component-module", "the kept module in the flat layout", {}, kFlatPetModule, "", "", "",
       AcceptsUnpaired{"types/pet.py", true, true}},
      {"error-body-flattened-component-module", "the module offered from the reference's side", {}, kPetModule, "",
       "", "", AcceptsUnpaired{"src/acme/types/pet.py", false, false}},
      {"error-body-flattened-component-module", "a module of another type", {}, kOtherModule, "", "", "",
       AcceptsUnpaired{"src/acme/types/job.py", true, false}},
      {"error-body-flattened-component-module", "the module name in a sub-package", {}, kNestedPetModule, "", "", "",
       AcceptsUnpaired{"src/acme/pets/types/pet.py", true, false}},
      {"flat-pagination-pager-docs", "the pager section and snippet", {}, {}, "README.md", kPagerReadme,
       pager_tolvane(false), Locates{LineWindow{1, 15, 1, 6}}},
      {"flat-pagination-pager-docs", "tolvane keeps a pagination section", {}, {}, "README.md", kPagerReadme,
       pager_tolvane(true), Locates{}},
      {"head-response-body", "the success of a HEAD method not parsed", {}, {}, "src/acme/raw_client.py",
       head_raw("HEAD", true), head_raw("HEAD", false), Locates{LineWindow{1, 17, 1, 9}}},
      {"head-response-body", "a GET method's success", {}, {}, "src/acme/raw_client.py", head_raw("GET", true),
       head_raw("GET", false), Locates{}},
      {"init-type-checking-import-order", "the same imports in another order", {}, {}, "src/acme/__init__.py",
       init_file({"    from .b import B", "    from .a import A"}), init_file({"    from .a import A",
       "    from .b import B"}),
       Locates{LineWindow{2, 4, 2, 4}}},
      {"init-type-checking-import-order", "another import", {}, {}, "src/acme/__init__.py",
       init_file({"    from .b import B", "    from .a import A"}), init_file({"    from .a import A",
       "    from .c import C"}),
       Locates{}},
      {"init-type-checking-import-order", "a block line indented by three", {}, {}, "src/acme/__init__.py",
       init_file({"    from .b import B", "   from .a import A"}), init_file({"    from .a import A",
       "    from .b import B"}),
       Locates{}},
      {"inline-type-twin-named-apart", "the property typed by its own type", {}, {}, "src/acme/types/intent_options.py",
       twin_holder("from .intent_options_card import IntentOptionsCard", "IntentOptionsCard"),
       twin_holder("from .intent_options_card_inline import IntentOptionsCardInline", "IntentOptionsCardInline"),
       Locates{LineWindow{2, 7, 2, 7}}},
      {"inline-type-twin-named-apart", "the twin's imports and exports added", {}, {}, "src/acme/types/__init__.py",
       joined({"from .client_options import ClientOptions", "from .intent_options_card import IntentOptionsCard",
               "__all__ = [", "    \"ClientOptions\",", "    \"IntentOptionsCard\",", "]"}),
       joined({"from .client_options import ClientOptions", "from .intent_options_card import IntentOptionsCard",
               "from .intent_options_card_inline import IntentOptionsCardInline", "__all__ = [",
               "    \"ClientOptions\",", "    \"IntentOptionsCard\",", "    \"IntentOptionsCardInline\",", "]"}),
       Locates{LineWindow{2, 5, 2, 7}}},
      {"inline-type-twin-named-apart", "another type than the one the name would give", {}, {},
       "src/acme/types/intent_options.py",
       twin_holder("from .intent_options_card import IntentOptionsCard", "IntentOptionsCard"),
       twin_holder("from .client_options_inline import ClientOptionsInline", "ClientOptionsInline"), Locates{}},
      {"inline-type-twin-named-apart", "a type of another name added", {}, {}, "src/acme/types/__init__.py",
       joined({"from .a import A", "__all__ = [\"A\"]"}),
       joined({"from .a import A", "from .b import B", "__all__ = [\"A\"]"}), Locates{}},
      {"inline-type-twin-named-apart", "the twin's module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/types/intent_options_card_inline2.py", true, true}},
      {"inline-type-twin-named-apart", "a module only the reference writes", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/types/intent_options_card_inline.py", false, false}},
      {"inline-type-twin-named-apart", "a module outside the types", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/intent_inline.py", true, false}},
      readme_line_case("int64-example-rounded-out-of-range", "the rounded maximum", "    big=9223372036854776000,",
                       "    big=9223372036854775807,", true),
      readme_line_case("int64-example-rounded-out-of-range", "a value the document does not declare",
                       "    big=9223372036854776000,", "    big=9223372036854775806,", false),
      readme_line_case("int64-example-rounded-out-of-range", "a rounded text that fits", "    big=9223372036854775000,",
                       "    big=9223372036854775807,", false),
      readme_line_case("int64-example-rounded-out-of-range", "a rounded number followed by a blank",
                       "    f(9223372036854776000 )", "    f(9223372036854775807 )", false),
      readme_line_case("int64-example-rounded-out-of-range", "digits that differ around a non-digit",
                       "    big=9223372036854776000x0,", "    big=9223372036854775807,", false),
      {"items-over-array-properties", "the list of the items for the model of the properties", {}, {},
       "src/acme/types/jobs.py", jobs_module(true), jobs_module(false), Locates{LineWindow{4, 13, 4, 7}}},
      {"items-over-array-properties", "a list alias of another name", {}, {}, "src/acme/types/jobs.py",
       jobs_module(true), jobs_module(false, "Works"), Locates{}},
      {"items-over-array-properties", "a list written beside the model", {}, {}, "src/acme/types/jobs.py",
       jobs_module(true) + "\n\n\nListed = typing.List[Job]", jobs_module(false), Locates{}},
      {"lifted-base-path-docs-examples", "the lifted argument moved to the constructor", {}, kLiftedTree, "README.md",
       kLiftedReadme, lifted_tolvane(true), Locates{LineWindow{1, 5, 1, 5}}},
      {"lifted-base-path-docs-examples", "a constructor without the lifted field", {}, kLiftedTree, "README.md",
       kLiftedReadme, lifted_tolvane(false), Locates{}},
      {"lifted-base-path-positional-example", "a default passed by keyword", {}, kLiftedTree, "src/acme/client.py", "",
       "", AcceptsHunk{"            \"tenant\",", "            tenant=\"tenant\",", true}},
      {"lifted-base-path-positional-example", "a numeric default", {}, kLiftedTree, "src/acme/client.py", "", "",
       AcceptsHunk{"            5,", "            tenant=5,", false}},
      {"body-sent-as-admitted", "the sub-client of a polymorphic base's method", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/executions/raw_client.py", true, true}, kAdmittedBodySpec},
      {"body-sent-as-admitted", "the union its body is sent as", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/executions/types/executions_update_request_body.py", true, true}, kAdmittedBodySpec},
      {"body-sent-as-admitted", "a sub-client with no such method", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/notes/raw_client.py", true, false}, kAdmittedBodySpec},
      {"discriminated-member-sent-alone", "the sub-client of the member's method", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/circles/client.py", true, true}, kAdmittedBodySpec},
      {"discriminated-member-sent-alone", "a sub-client whose method sends no member", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/executions/client.py", true, false}, kAdmittedBodySpec},
      {"endpoint-left-out-alone", "the sub-client kept beside its endpoint left out", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/archive/client.py", true, true}, kAdmittedBodySpec},
      {"endpoint-left-out-alone", "a sub-client with no endpoint left out", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/notes/client.py", true, false}, kAdmittedBodySpec},
      {"lone-reference-all-of-body", "a recovered root method", {}, {}, "src/t/raw_client.py",
       joined({"class RawTApi:", "    def list_notes(self):", "        return 1"}),
       joined({"class RawTApi:", "    def list_notes(self):", "        return 1", "",
               "    def add_note(self, *, text=OMIT):", "        return 2"}),
       Locates{LineWindow{3, 3, 3, 6}}, kAllOfBodySpec},
      {"lone-reference-all-of-body", "another method added", {}, {}, "src/t/raw_client.py",
       joined({"class RawTApi:", "    def list_notes(self):", "        return 1"}),
       joined({"class RawTApi:", "    def list_notes(self):", "        return 1", "",
               "    def add_notes(self, *, text=OMIT):", "        return 2"}),
       Locates{}, kAllOfBodySpec},
      {"lone-reference-all-of-body", "the recovered sub-client's module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/pets/raw_client.py", true, true}, kAllOfBodySpec},
      {"lone-reference-all-of-body", "another sub-client's module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/t/notes/raw_client.py", true, false}, kAllOfBodySpec},
      {"multipart-field-parts-by-type", "a scalar and scalar items sent as fields", {}, {}, "src/acme/raw_client.py",
       multipart_raw({}, {kFileEntry, kNoteAsFile, "                \"tags\": (None, jsonable_encoder(tags), \"text/plain\"),"}),
       multipart_raw({}, {kFileEntry, kNoteAsField,
                          "                \"tags\": core.with_content_type(file=tags, default_content_type=\"text/plain\", field=True),"}),
       Locates{LineWindow{2, 12, 2, 12}}},
      {"multipart-field-parts-by-type", "a scalar admitting null sent as its text", {}, {}, "src/acme/raw_client.py",
       multipart_raw({}, {kFlagJsonText}),
       multipart_raw({}, {"                **(", "                    {", kFlagAsField, "                    }",
                          "                    if flag is not None and flag is not OMIT", "                    else {}",
                          "                ),"}),
       Locates{LineWindow{2, 10, 2, 16}}},
      {"multipart-field-parts-by-type", "a scalar admitting null under a guard without None", {}, {},
       "src/acme/raw_client.py", multipart_raw({}, {kFlagJsonText}),
       multipart_raw({}, {"                **(", "                    {", kFlagAsField, "                    }",
                          "                    if flag is not OMIT", "                    else {}", "                ),"}),
       Locates{}},
      {"multipart-field-parts-by-type", "a file part sent otherwise", {}, {}, "src/acme/raw_client.py",
       multipart_raw({}, {kNoteAsFile}),
       multipart_raw({}, {"                \"note\": core.with_content_type(file=other, default_content_type=\"text/plain\", field=True),"}),
       Locates{}},
      {"multipart-field-parts-by-type", "another type declared", {}, {}, "src/acme/raw_client.py",
       multipart_raw({}, {kNoteAsFile}),
       multipart_raw({}, {"                \"note\": core.with_content_type(file=note, default_content_type=\"text/csv\", field=True),"}),
       Locates{}},
      {"multipart-field-parts-by-type", "core imported for the fields", {}, {}, "src/acme/raw_client.py", "",
       multipart_raw({}, {kNoteAsField}), AcceptsLine{"from . import core", true}},
      {"multipart-field-parts-by-type", "core imported without fields", {}, {}, "src/acme/raw_client.py", "",
       multipart_raw({}, {kNoteAsFile}), AcceptsLine{"from . import core", false}},
      {"multipart-parts-by-encoding", "scalar items as repeated fields, an object as a JSON part", {}, {},
       "src/acme/raw_client.py", multipart_raw({kTagsJsonText, kMetaJsonText}, {kFileEntry}),
       multipart_raw({"                \"tags\": jsonable_encoder(tags) if tags is not OMIT else OMIT,"},
                     {kFileEntry, "                \"meta\": (None, json.dumps(jsonable_encoder(meta)), \"application/json\"),"}),
       Locates{LineWindow{2, 12, 2, 12}}},
      {"multipart-parts-by-encoding", "an optional JSON part guarded in files", {}, {}, "src/acme/raw_client.py",
       multipart_raw({kTagsJsonText}, {}),
       multipart_raw({}, {"                **(", "                    {\"tags\": (None, json.dumps(jsonable_encoder(tags)), \"application/json\")}",
                          "                    if tags is not OMIT", "                    else {}", "                ),"}),
       Locates{LineWindow{2, 10, 2, 14}}},
      {"multipart-parts-by-encoding", "a part of another value", {}, {}, "src/acme/raw_client.py",
       multipart_raw({kTagsJsonText}, {}),
       multipart_raw({"                \"tags\": jsonable_encoder(other) if tags is not OMIT else OMIT,"}, {}), Locates{}},
      {"multipart-parts-by-encoding", "a JSON part with another content type", {}, {}, "src/acme/raw_client.py",
       multipart_raw({kMetaJsonText}, {}),
       multipart_raw({}, {"                \"meta\": (None, json.dumps(jsonable_encoder(meta)), \"text/plain\"),"}),
       Locates{}},
      {"multipart-parts-by-encoding", "a file entry dropped beside", {}, {}, "src/acme/raw_client.py",
       multipart_raw({kMetaJsonText}, {kFileEntry}),
       multipart_raw({}, {"                \"meta\": (None, json.dumps(jsonable_encoder(meta)), \"application/json\"),"}),
       Locates{}},
      {"multipart-object-required-file-example", "the required file passed in the example", {},
       {{"src/acme/images/raw_client.py", images_raw("        image: core.File,")}}, "src/acme/images/client.py",
       images_client("        image: core.File,", false), images_client("        image: core.File,", true),
       Locates{LineWindow{11, 11, 11, 12}}},
      {"multipart-object-required-file-example", "an optional file", {},
       {{"src/acme/images/raw_client.py", images_raw("        image: typing.Optional[core.File] = OMIT,")}},
       "src/acme/images/client.py", images_client("        image: typing.Optional[core.File] = OMIT,", false),
       images_client("        image: typing.Optional[core.File] = OMIT,", true), Locates{}},
      {"nullable-items-docs", "the signature's own type", {{"reference.md", std::string(kNullableReference)}}, {},
       "reference.md", std::string(kNullableReference), std::string(kNullableTolvane), Locates{LineWindow{0, 1, 0, 1}}},
      {"nullable-items-docs", "a None element in a required list", {{"reference.md", std::string(kNullableReference)}},
       {}, "README.md", joined({"client.find(", "    tags=[", "        None", "    ],", ")"}),
       joined({"client.find(", "    tags=[", "        \"tags\"", "    ],", ")"}), Locates{LineWindow{2, 3, 2, 3}}},
      {"nullable-items-docs", "no reference documentation to learn from", {}, {}, "reference.md",
       std::string(kNullableReference), std::string(kNullableTolvane), Locates{}},
      {"parameter-value-text", "boolean header and joined boolean query items", {}, {}, "src/acme/raw_client.py",
       request_with("                \"flags\": \",\".join(map(str, flags)) if isinstance(flags, (list, tuple, set)) else flags,",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       request_with("                \"flags\": \",\".join(str(item).lower() for item in flags)\n"
                   "                if isinstance(flags, (list, tuple, set))\n                else flags,",
                    "                \"X-Flag\": str(flag).lower() if flag is not None else None,"),
       Locates{LineWindow{6, 10, 6, 12}}},
      {"parameter-value-text", "a comma-joined query list joined by the runtime", {}, {}, "src/acme/raw_client.py",
       request_with("                \"flags\": \",\".join(map(str, flags)) if isinstance(flags, (list, tuple, set)) else flags,",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       request_with("                \"flags\": join_form_items(flags),",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       Locates{LineWindow{6, 7, 6, 7}}},
      {"parameter-value-text", "the runtime's join of another list", {}, {}, "src/acme/raw_client.py",
       request_with("                \"flags\": \",\".join(map(str, flags)) if isinstance(flags, (list, tuple, set)) else flags,",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       request_with("                \"flags\": join_form_items(tags),",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       Locates{}},
      {"parameter-value-text", "date-time and list headers", {}, {}, "src/acme/raw_client.py",
       request_with("                \"tags\": tags,",
                    "                \"X-Stamp\": str(stamp) if stamp is not None else None,\n"
                    "                \"X-Ids\": str(ids) if ids is not None else None,"),
       request_with("                \"tags\": tags,",
                    "                \"X-Stamp\": stamp.isoformat() if stamp is not None else None,\n"
                    "                \"X-Ids\": \",\".join(map(str, ids)) if ids is not None else None,"),
       Locates{LineWindow{9, 11, 9, 11}}},
      {"parameter-value-text", "another value than the style's", {}, {}, "src/acme/raw_client.py",
       request_with("                \"tags\": tags,",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       request_with("                \"tags\": tags,",
                    "                \"X-Flag\": str(flag).upper() if flag is not None else None,"),
       Locates{}},
      {"parameter-value-text", "a changed line beside the entries", {}, {}, "src/acme/raw_client.py",
       request_with("                \"tags\": tags,",
                    "                \"X-Flag\": str(flag) if flag is not None else None,"),
       request_with("                \"tags\": tag,",
                    "                \"X-Flag\": str(flag).lower() if flag is not None else None,"),
       Locates{}},
      {"parameter-value-text", "a boolean client header", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"            headers[\"X-Flag\"] = str(self._flag)",
                   "            headers[\"X-Flag\"] = str(self._flag).lower()", true}},
      {"parameter-value-text", "a list client header", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        headers[\"X-Ids\"] = str(self._ids)",
                   "        headers[\"X-Ids\"] = \",\".join(map(str, self._ids))", true}},
      {"parameter-value-text", "another field's text", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        headers[\"X-Ids\"] = str(self._ids)", "        headers[\"X-Ids\"] = str(self._idz).lower()",
                   false}},
      readme_line_case("pattern-narrowed-enum-example", "the member the pattern admits", "    mode=JobMode.FAST,",
                       "    mode=JobMode.SLOW,", true),
      {"pattern-narrowed-enum-example", "a member outside an example", {}, {}, "README.md",
       joined({"    mode=JobMode.FAST,"}), joined({"    mode=JobMode.SLOW,"}),
       AcceptsHunk{"    mode=JobMode.FAST,", "    mode=JobMode.SLOW,", false}},
      {"operation-security-credentials", "an operation's security entry", {}, {}, "src/acme/raw_client.py",
       "headers = {\n}", "",
       AcceptsLine{"                **self._client_wrapper.security_headers((\"bearerAuth\",), (\"apiKeyHeader\",)),",
                   true}},
      {"operation-security-credentials", "another header entry", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsLine{"                \"X-Trace\": trace,", false}},
      {"operation-security-credentials", "a credential that an alternative does without", {}, {},
       "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        token: typing.Union[str, typing.Callable[[], str]],",
                   "        token: typing.Optional[typing.Union[str, typing.Callable[[], str]]] = None,", true},
       kEitherSchemeSpec},
      {"operation-security-credentials", "a credential of a document without alternatives", {}, {},
       "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        token: typing.Union[str, typing.Callable[[], str]],",
                   "        token: typing.Optional[typing.Union[str, typing.Callable[[], str]]] = None,", false}},
      {"all-of-property-declared-again", "the type of the later declaration", {}, {},
       "src/acme/types/get_report_response_summary_ecommerce.py", "", "",
       AcceptsHunk{"    total: typing.Optional[float] = None", "    currency: typing.Optional[str] = None", true},
       kDeclaredAgainSpec},
      {"all-of-property-declared-again", "the holder of the property", {}, {},
       "src/acme/types/get_report_response_summary.py", "", "",
       AcceptsHunk{"    clicks: typing.Optional[GetReportResponseSummaryClicks] = None", "", true}, kDeclaredAgainSpec},
      {"all-of-property-declared-again", "a type of another operation", {}, {},
       "src/acme/types/get_other_response.py", "", "",
       AcceptsHunk{"    total: typing.Optional[float] = None", "    currency: typing.Optional[str] = None", false},
       kDeclaredAgainSpec},
      {"all-of-property-declared-again", "a document that declares no property again", {}, {},
       "src/acme/types/get_report_response_summary_ecommerce.py", "", "",
       AcceptsHunk{"    total: typing.Optional[float] = None", "    currency: typing.Optional[str] = None", false}},
      {"all-of-property-declared-again", "a type of the earlier declaration alone", {}, {},
       "src/acme/types/get_report_response_summary_clicks.py", "", "",
       AcceptsUnpaired{"src/acme/types/get_report_response_summary_clicks.py", false, true}, kDeclaredAgainSpec},
      {"all-of-property-declared-again", "a module only tolvane writes", {}, {},
       "src/acme/types/get_report_response_summary_clicks.py", "", "",
       AcceptsUnpaired{"src/acme/types/get_report_response_summary_clicks.py", true, false}, kDeclaredAgainSpec},
      {"operation-pointer-copies", "the copied schema where the last segment named no type", {}, {},
       "src/acme/types/a_request_one.py", request_one_module(false), request_one_module(true),
       Locates{LineWindow{3, 8, 3, 8}}, kOperationPointerSpec},
      {"operation-pointer-copies", "a document without references into operations", {}, {},
       "src/acme/types/a_request_one.py", request_one_module(false), request_one_module(true), Locates{}},
      {"colliding-field-keys-sent", "a spread object and the parameter named as its member, merged", {}, {},
       "src/acme/raw_client.py",
       styled_raw(kPlainPath, {"                \"Description\": description,", "                \"Value\": value,"},
                  kPlainHeader),
       merged_raw({"                encode_styled_fields(",
                   "                    \"Description\", description, style=\"form\", explode=True",
                   "                ),", "                {\"Value\": value},"}),
       Locates{LineWindow{2, 14, 2, 16}}},
      {"colliding-field-keys-sent", "a form spread beside a property of a member's name, merged", {}, {},
       "src/acme/raw_client.py",
       deep_form_raw({"                \"address\": address,", "                \"city\": city,"}),
       merged_form_raw({"                encode_styled_fields(\"address\", address, style=\"form\", explode=True, omit=OMIT),",
                        "                {\"city\": city},"}),
       Locates{LineWindow{2, 9, 2, 10}}},
      {"colliding-field-keys-sent", "a merged group of another value", {}, {}, "src/acme/raw_client.py",
       styled_raw(kPlainPath, {"                \"Description\": description,", "                \"Value\": value,"},
                  kPlainHeader),
       merged_raw({"                encode_styled_fields(\"Description\", description, style=\"form\", explode=True),",
                   "                {\"Value\": other},"}),
       Locates{}},
      {"colliding-field-keys-sent", "styled values without a merge are the other rule's", {}, {},
       "src/acme/raw_client.py", styled_raw(kPlainPath, {"                \"pageable\": pageable,"}, kPlainHeader),
       styled_raw(kPlainPath, {"                **encode_styled_fields(\"pageable\", pageable, style=\"form\", explode=True),"},
                  kPlainHeader),
       Locates{}},
      {"colliding-field-keys-sent", "the import of the merger", {}, {}, "src/acme/nested/raw_client.py",
       "headers = {\n}", "", AcceptsLine{"from ..core.merged_fields import merge_fields", true}},
      {"colliding-field-keys-sent", "an import of another name", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsLine{"from .core.merged_fields import something_else", false}},
      {"colliding-field-keys-sent", "the merger module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/merged_fields.py", true, true}},
      {"colliding-field-keys-sent", "the merger module only in the reference", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/merged_fields.py", false, false}},
      {"component-alias-one-type", "the type in place of its alias to itself", {}, {}, "src/acme/types/date_range.py",
       joined({"import typing", "", "DateRange = DateRange"}),
       joined({"import typing", "", "class DateRange(UniversalBaseModel):", "    start: str"}),
       Locates{LineWindow{2, 3, 2, 4}}},
      {"component-alias-one-type", "another alias", {}, {}, "src/acme/types/date_range.py",
       joined({"import typing", "", "DateRange = str"}),
       joined({"import typing", "", "class DateRange(UniversalBaseModel):", "    start: str"}), Locates{}},
      {"component-types-named-apart", "the later key's type named apart in a client", {}, {}, "src/acme/client.py",
       joined({"from .types.endpoint import Endpoint", "", "", "def b() -> Endpoint:", "    pass"}),
       joined({"from .types.endpoint import Endpoint", "from .types.endpoint2 import Endpoint2", "", "",
               "def b() -> Endpoint2:", "    pass"}),
       Locates{LineWindow{1, 4, 1, 5}}, kCaseKeysSpec},
      {"component-types-named-apart", "another line changed beside it", {}, {}, "src/acme/client.py",
       joined({"from .types.endpoint import Endpoint", "", "", "def b() -> Endpoint:", "    pass"}),
       joined({"from .types.endpoint import Endpoint", "from .types.endpoint2 import Endpoint2", "", "",
               "def b() -> Endpoint2:", "    return 1"}),
       Locates{}, kCaseKeysSpec},
      {"component-types-named-apart", "the module of the type named apart", {}, {}, "src/acme/types/endpoint2.py", "",
       "", AcceptsUnpaired{"src/acme/types/endpoint2.py", true, true}, kCaseKeysSpec},
      {"component-types-named-apart", "a module of another type", {}, {}, "src/acme/types/other.py", "", "",
       AcceptsUnpaired{"src/acme/types/other.py", true, false}, kCaseKeysSpec},
      {"component-types-named-apart", "the later array named apart once its items are", {}, {},
       "src/acme/client.py",
       joined({"from .types.event_type_list import EventTypeList", "", "", "def b() -> EventTypeList:", "    pass"}),
       joined({"from .types.event_type_list import EventTypeList",
               "from .types.event_type_list2 import EventTypeList2", "", "", "def b() -> EventTypeList2:",
               "    pass"}),
       Locates{LineWindow{1, 4, 1, 5}}, kCaseKeysOfItemsSpec},
      {"component-types-named-apart", "the module of that array", {}, {}, "src/acme/types/event_type_list2.py", "",
       "", AcceptsUnpaired{"src/acme/types/event_type_list2.py", true, true}, kCaseKeysOfItemsSpec},
      {"component-types-named-apart", "an inline type named apart in its holder's module", {}, {},
       "src/acme/types/user.py",
       joined({"from .user_client import UserClient", "", "", "class User(UniversalBaseModel):",
               "    client: typing.Optional[UserClient] = None"}),
       joined({"from .user_client2 import UserClient2", "", "", "class User(UniversalBaseModel):",
               "    client: typing.Optional[UserClient2] = None"}),
       Locates{LineWindow{0, 5, 0, 5}}, kInlineClientSpec},
      {"component-types-named-apart", "the inline type's module", {}, {}, "src/acme/types/user_client2.py", "", "",
       AcceptsUnpaired{"src/acme/types/user_client2.py", true, true}, kInlineClientSpec},
      {"component-types-named-apart", "the module of a type formed below it", {}, {},
       "src/acme/types/user_client2corporate.py", "", "",
       AcceptsUnpaired{"src/acme/types/user_client2corporate.py", true, true}, kInlineClientSpec},
      {"component-types-named-apart", "the reference's module of that type", {}, {},
       "src/acme/types/user_client_corporate.py", "", "",
       AcceptsUnpaired{"src/acme/types/user_client_corporate.py", false, true}, kInlineClientSpec},
      {"component-types-named-apart", "the reference's module of the inline type in its sub-client's types", {}, {},
       "src/acme/user/types/user_client.py", "", "",
       AcceptsUnpaired{"src/acme/user/types/user_client.py", false, true}, kInlineClientSpec},
      {"component-types-named-apart", "a type formed below it named otherwise", {}, {}, "src/acme/types/user.py",
       joined({"from .user_client_corporate import UserClientCorporate", "", "x: UserClientCorporate"}),
       joined({"from .user_client3corporate import UserClient3Corporate", "", "x: UserClient3Corporate"}),
       Locates{}, kInlineClientSpec},
      {"recursive-property-refs-named", "the module of the place on the cycle", {}, {},
       "src/acme/types/server_config.py", "", "", AcceptsUnpaired{"src/acme/types/server_config.py", true, true},
       kRecursivePropertyRefsSpec},
      {"recursive-property-refs-named", "a module of another type", {}, {}, "src/acme/types/pool_configs_item.py", "",
       "", AcceptsUnpaired{"src/acme/types/pool_configs_item.py", true, false}, kRecursivePropertyRefsSpec},
      {"file-schemas-named-apart", "the other file's schema named apart", {}, {},
       "src/acme/types/multi_search_result.py", search_result_module("ResponseItem", "response_item"),
       search_result_module("ResponseItem2", "response_item2"), Locates{LineWindow{0, 5, 0, 5}}, kFileSchemasSpec},
      {"file-schemas-named-apart", "a document without such a schema", {}, {},
       "src/acme/types/multi_search_result.py", search_result_module("ResponseItem", "response_item"),
       search_result_module("ResponseItem2", "response_item2"), Locates{}},
      {"file-schemas-named-apart", "the module of the schema named apart", {}, {}, "src/acme/types/response_item2.py",
       "", "", AcceptsUnpaired{"src/acme/types/response_item2.py", true, true}, kFileSchemasSpec},
      {"file-schemas-named-apart", "the module of the schema keeping its name", {}, {},
       "src/acme/types/response_item.py", "", "", AcceptsUnpaired{"src/acme/types/response_item.py", true, false},
       kFileSchemasSpec},
      {"split-tree-refs-followed", "the base and the type that pointers into the file name", {}, {},
       "src/acme/types/thing.py", thing_module(false), thing_module(true), Locates{LineWindow{0, 5, 0, 6}},
       kSplitTreeSpec},
      {"split-tree-refs-followed", "a line that names nothing the file brought", {}, {}, "src/acme/types/thing.py",
       thing_module(false), thing_module(true, "\n    extra: int"), Locates{}, kSplitTreeSpec},
      {"split-tree-refs-followed", "the query a file's parameter brings", {}, {}, "src/acme/client.py",
       caps_request(""), caps_request("            params={\n                \"limit\": limit,\n            },\n"),
       Locates{LineWindow{3, 3, 3, 6}}, kSplitTreeParameterSpec},
      {"split-tree-refs-followed", "a query of a parameter the file did not bring", {}, {}, "src/acme/client.py",
       caps_request(""), caps_request("            params={\n                \"page\": page,\n            },\n"),
       Locates{}, kSplitTreeParameterSpec},
      {"split-tree-refs-followed", "a document that is not split", {}, {}, "src/acme/types/thing.py",
       thing_module(false), thing_module(true), Locates{}},
      {"split-tree-refs-followed", "the module of the base", {}, {}, "src/acme/types/base.py", "", "",
       AcceptsUnpaired{"src/acme/types/base.py", true, true}, kSplitTreeSpec},
      {"split-tree-refs-followed", "a module of another type", {}, {}, "src/acme/types/pool.py", "", "",
       AcceptsUnpaired{"src/acme/types/pool.py", true, false}, kSplitTreeSpec},
      {"percent-encoded-pointer-copies", "the copied schema where the last segment named a component", {}, {},
       "src/acme/types/get_latest_response_alert.py", alert_module(false), alert_module(true),
       Locates{LineWindow{3, 8, 3, 8}}, kPointerCopySpec},
      {"percent-encoded-pointer-copies", "another definition changed beside it", {}, {},
       "src/acme/types/get_latest_response_alert.py", alert_module(false), alert_module(true, "\n\n\nLIMIT = 2"),
       Locates{}, kPointerCopySpec},
      {"percent-encoded-pointer-copies", "tolvane naming the component too", {}, {},
       "src/acme/types/get_latest_response_alert.py", alert_module(false),
       alert_module(true, "\n\n\nOther = Items"), Locates{}, kPointerCopySpec},
      {"percent-encoded-pointer-copies", "a document whose pointers are all written unencoded", {}, {},
       "src/acme/types/get_latest_response_alert.py", alert_module(false), alert_module(true), Locates{}},
      {"discriminator-mapping-itself", "the variant of the schema itself, its own object", {}, {},
       "src/acme/types/problem.py", problem_module(true), problem_module(false), Locates{LineWindow{2, 20, 2, 18}},
       kSelfSpec},
      {"discriminator-mapping-itself", "a base field beside it", {}, {}, "src/acme/types/problem.py",
       problem_module(true), problem_module(false, "\n    status: int = 1"), Locates{}, kSelfSpec},
      {"discriminator-mapping-itself", "a document whose mapping names no schema itself", {}, {},
       "src/acme/types/problem.py", problem_module(true), problem_module(false), Locates{}},
      {"discriminator-mapping-itself", "the variant built in a usage example", {}, {}, "README.md",
       self_example({"value=None,"}), self_example({}), Locates{LineWindow{1, 4, 1, 2}}, kSelfSpec},
      {"discriminator-mapping-itself", "another argument changed beside it", {}, {}, "README.md",
       self_example({"value=None,"}) + "\nx = 1", self_example({}) + "\nx = 2", Locates{}, kSelfSpec},
      {"discriminator-mapping-nowhere", "the discriminant kept in its component's model", {}, kNowhereTolvane,
       "src/acme/types/action.py", action_module(false), action_module(true), Locates{LineWindow{3, 6, 3, 8}},
       kNowhereSpec},
      {"discriminator-mapping-nowhere", "another field beside it", {}, kNowhereTolvane, "src/acme/types/action.py",
       action_module(false), action_module(true, "    other: int = 1\n"), Locates{}, kNowhereSpec},
      {"discriminator-mapping-nowhere", "the discriminant kept in the model of a component's inline items", {}, {},
       "src/acme/types/holder_items_item.py", items_module(false), items_module(true), Locates{LineWindow{6, 6, 6, 7}},
       kNowhereItemsSpec},
      {"discriminator-mapping-nowhere", "a field of that name in another model", {}, {}, "src/acme/types/job.py",
       items_module(false, "Job"), items_module(true, "Job"), Locates{}, kNowhereItemsSpec},
      {"discriminator-mapping-nowhere", "the discriminant's enum, only in tolvane", {}, kNowhereTolvane, "", "", "",
       AcceptsUnpaired{"src/acme/types/action_type.py", true, true}, kNowhereSpec},
      {"discriminator-mapping-nowhere", "a module of another type", {}, kOtherModule, "", "", "",
       AcceptsUnpaired{"src/acme/types/job.py", true, false}, kNowhereSpec},
      {"properties-beside-enum-map", "the model of the properties for the map of the enum", kEnumMapReference,
       kEnumMapTolvane, "src/acme/types/tagged.py", tagged_module(false), tagged_module(true),
       Locates{LineWindow{2, 7, 2, 7}}},
      {"properties-beside-enum-map", "another change beside it", kEnumMapReference, kEnumMapTolvane,
       "src/acme/types/tagged.py", tagged_module(false), tagged_module(true, "\n    other: int = 1"), Locates{}},
      {"properties-beside-enum-map", "no model written for the map", kEnumMapReference, {}, "src/acme/types/tagged.py",
       tagged_module(false), tagged_module(true), Locates{}},
      {"properties-beside-enum-map", "a usage example that builds the model", kEnumMapReference, kEnumMapTolvane,
       "README.md", tagged_example(false), tagged_example(true), Locates{LineWindow{1, 7, 1, 7}}},
      {"properties-beside-enum-map", "a usage example that passes another argument too", kEnumMapReference,
       kEnumMapTolvane, "README.md", tagged_example(false), tagged_example(true, "    limit=1,\n"), Locates{}},
      {"properties-beside-enum-map", "the enum module only Vorn writes", kEnumMapReference, kEnumMapTolvane, "", "", "",
       AcceptsUnpaired{"src/acme/types/tagged_labels_value.py", false, true}},
      {"properties-beside-enum-map", "the type of a property of the model", kEnumMapReference, kEnumMapTolvane, "", "",
       "", AcceptsUnpaired{"src/acme/types/tagged_labels_kind.py", true, true}},
      {"properties-beside-enum-map", "a module of another type", kEnumMapReference, kOtherModule, "", "", "",
       AcceptsUnpaired{"src/acme/types/job.py", true, false}},
      {"readme-client-class-casing", "the class the package defines", {},
       {{"src/acme/client.py", "class LanternHarborApi:\n"}}, "README.md", "", "",
       AcceptsHunk{"from acme import LanternharborApi", "from acme import LanternHarborApi", true}},
      {"readme-client-class-casing", "a class the reference defines", {{"src/acme/client.py",
      "class LanternharborApi:\n"}},
       {{"src/acme/client.py", "class LanternHarborApi:\n"}}, "README.md", "", "",
       AcceptsHunk{"from acme import LanternharborApi", "from acme import LanternHarborApi", false}},
      {"reference-literal-annotation-rewrite", "both edits inside the values of a row", {}, {}, "reference.md", "",
       "",
       AcceptsHunk{level_row("typing.Optional[typing.Literal[\"adatetime.x\", \"typing.List[a]\"]]"),
                   level_row("typing.Optional[typing.Literal[\"adt.x\", \"typing.Sequence[a]\"]]"), true}},
      {"reference-literal-annotation-rewrite", "a repeated query row keeping typing.Sequence", {}, {},
       "reference.md", "", "",
       AcceptsHunk{level_row("typing.Sequence[typing.Literal[\"datetime.x\", \"typing.Sequence[\"]]"),
                   level_row("typing.Sequence[typing.Literal[\"dt.x\", \"typing.Sequence[\"]]"), true}},
      {"reference-literal-annotation-rewrite", "the datetime edit in a return annotation", {}, {}, "reference.md",
       "", "",
       AcceptsHunk{search_heading("typing.Literal[\"a\\\"datetime.y\"]"),
                   search_heading("typing.Literal[\"a\\\"dt.y\"]"), true}},
      {"reference-literal-annotation-rewrite", "the sequence edit in a return annotation", {}, {}, "reference.md",
       "", "",
       AcceptsHunk{search_heading("typing.Literal[\"typing.List[\"]"),
                   search_heading("typing.Literal[\"typing.Sequence[\"]"), false}},
      {"reference-literal-annotation-rewrite", "the edit outside a literal value", {}, {}, "reference.md", "", "",
       AcceptsHunk{level_row("typing.Optional[datetime.date]"), level_row("typing.Optional[dt.date]"), false}},
      {"reference-literal-annotation-rewrite", "the edit in the description after the row", {}, {}, "reference.md",
       "", "",
       AcceptsHunk{level_row("typing.Literal[\"a\"]", " \u2014 \"datetime.x\""),
                   level_row("typing.Literal[\"a\"]", " \u2014 \"dt.x\""), false}},
      {"reference-literal-annotation-rewrite", "another value", {}, {}, "reference.md", "", "",
       AcceptsHunk{level_row("typing.Literal[\"adatetime.x\"]"), level_row("typing.Literal[\"adt.y\"]"), false}},
      {"reference-literal-annotation-rewrite", "the same row in README.md", {}, {}, "README.md", "", "",
       AcceptsHunk{level_row("typing.Literal[\"adatetime.x\"]"), level_row("typing.Literal[\"adt.x\"]"), false}},
      {"repeated-credential-example-keyword", "a keyword passed twice", {}, {}, "README.md",
       joined({"client = AcmeApi(", "    token=\"YOUR_TOKEN\",", "    token=\"YOUR_TOKEN\",", ")"}),
       joined({"client = AcmeApi(", "    token=\"YOUR_TOKEN\",", ")"}), Locates{LineWindow{2, 3, 2, 2}}},
      {"repeated-credential-example-keyword", "a repeat without a final comma", {}, {}, "README.md",
       joined({"client = AcmeApi(", "    token=\"YOUR_TOKEN\",", "    token=\"YOUR_TOKEN\"", ")"}),
       joined({"client = AcmeApi(", "    token=\"YOUR_TOKEN\",", ")"}), Locates{}},
      {"request-alias-reference-parameters", "the alias's fields documented one by one", {}, kAliasTree,
       "reference.md", alias_reference(), alias_tolvane(true), Locates{LineWindow{4, 5, 4, 13}}},
      {"request-alias-reference-parameters", "one field missing", {}, kAliasTree, "reference.md", alias_reference(),
       alias_tolvane(false), Locates{}},
      {"required-client-header-argument", "the guard dropped from the required headers", {}, {}, wrapper,
       joined({"        headers = {}", "        if self._tenant is not None:",
               "            headers[\"X-Tenant\"] = self._tenant", "        if self._flag is not None:",
               "            headers[\"X-Flag\"] = str(self._flag)", "        if self._tenant is not None:",
               "            headers[\"X-Tenant-Copy\"] = self._tenant", "        return headers"}),
       joined({"        headers = {}", "        headers[\"X-Tenant\"] = self._tenant", "        if self._flag is not None:",
               "            headers[\"X-Flag\"] = str(self._flag).lower()", "        headers[\"X-Tenant-Copy\"] = self._tenant",
               "        return headers"}),
       Locates{LineWindow{1, 7, 1, 5}}},
      {"required-client-header-argument", "the guard dropped from another header", {}, {}, wrapper,
       joined({"        if self._flag is not None:", "            headers[\"X-Flag\"] = self._flag"}),
       joined({"        headers[\"X-Flag\"] = self._flag"}), Locates{}},
      {"required-client-header-argument", "the guard dropped and the value changed", {}, {}, wrapper,
       joined({"        if self._tenant is not None:", "            headers[\"X-Tenant\"] = self._tenant"}),
       joined({"        headers[\"X-Tenant\"] = str(self._tenant)"}), Locates{}},
      {"required-client-header-argument", "the constructor parameter", {}, {}, wrapper, "", "",
       AcceptsHunk{"        tenant: typing.Optional[str] = None,", "        tenant: str,", true}},
      {"required-client-header-argument", "the root client's docstring", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    tenant : typing.Optional[str]", "    tenant : str", true}},
      {"required-client-header-argument", "another parameter", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        flag: typing.Optional[str] = None,", "        flag: str,", false}},
      {"required-client-header-argument", "another annotation", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        tenant: typing.Optional[int] = None,", "        tenant: str,", false}},
      {"required-client-header-argument", "a docstring entry outside the clients", {}, {}, wrapper, "", "",
       AcceptsHunk{"    tenant : typing.Optional[str]", "    tenant : str", false}},
      {"required-client-header-argument", "a construction that now takes arguments", {}, {}, "README.md", "", "",
       AcceptsHunk{"client = AcmeApi()", "client = AcmeApi(", true}},
      {"required-client-header-argument", "a call that now takes arguments", {}, {}, "README.md", "", "",
       AcceptsHunk{"client.get_pet()", "client.get_pet(", false}},
      {"required-client-header-argument", "the placeholder argument", {}, {}, "reference.md", "headers = {\n}", "",
       AcceptsLine{"    tenant=\"<X-Tenant>\",", true}},
      {"required-client-header-argument", "another argument", {}, {}, "reference.md", "", "",
       AcceptsLine{"    flag=\"<X-Flag>\",", false}},
      {"required-client-header-argument", "a closing parenthesis without a bare construction", {}, {}, "README.md",
       "client = AcmeApi(\n)", "", AcceptsLine{")", false}},
      {"sdk-identity-header-prefix", "tolvane's prefix", {}, {}, wrapper, "", "",
       AcceptsHunk{"            \"X-Vorn-Language\": \"Python\",", "            \"X-Tolvane-Language\": \"Python\",",
       true}},
      {"sdk-identity-header-prefix", "a wrapper of another folder", {}, {}, "src/acme/mycore/client_wrapper.py", "", "",
       AcceptsHunk{"            \"X-Vorn-Language\": \"Python\",", "            \"X-Tolvane-Language\": \"Python\",",
       false}},
      {"sdk-name-version-headers", "tolvane's project name", {}, {{"pyproject.toml",
      "[project]\nname = \"acme-sdk\"\n"}},
       wrapper, "", "",
       AcceptsHunk{"            \"X-Vorn-SDK-Name\": \"acme\",", "            \"X-Tolvane-SDK-Name\": \"acme-sdk\",",
       true}},
      {"sdk-name-version-headers", "a name that is not the project's", {},
       {{"pyproject.toml", "[project]\nname = \"acme-sdk\"\n"}}, wrapper, "", "",
       AcceptsHunk{"            \"X-Vorn-SDK-Name\": \"acme\",", "            \"X-Tolvane-SDK-Name\": \"other\",",
       false}},
      {"sdk-name-version-headers", "a version line the reference lacks", {}, {}, wrapper, "headers = {\n}", "",
       AcceptsLine{"            \"X-Tolvane-SDK-Version\": \"0.0.0\",", true}},
      {"sdk-name-version-headers", "a reference with a version line of its own", {}, {}, wrapper,
       "            \"X-Vorn-SDK-Version\": \"1.0.0\",", "",
       AcceptsLine{"            \"X-Tolvane-SDK-Version\": \"0.0.0\",", false}},
      {"sdk-variable-docs-examples", "the variable documented under the method", {}, kVariableTree, "reference.md",
       kVariableReference, variable_tolvane(true), Locates{LineWindow{0, 10, 0, 4}}},
      {"sdk-variable-docs-examples", "a constructor without the variable", {}, kVariableTree, "reference.md",
       kVariableReference, variable_tolvane(false), Locates{}},
      {"server-variable-default-delimiters", "a port and a base path as written", {}, {}, "src/acme/environment.py",
       "", "", AcceptsHunk{"    DEFAULT = \"http://localhost%3A8989%2Fapi%2Fv1\"",
                           "    DEFAULT = \"http://localhost:8989/api/v1\"", true}},
      {"server-variable-default-delimiters", "a space unescaped", {}, {}, "src/acme/environment.py", "", "",
       AcceptsHunk{"    DEFAULT = \"http://eu%20west.example.com\"", "    DEFAULT = \"http://eu west.example.com\"",
                   false}},
      {"server-variable-default-delimiters", "the same edit in the client", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    DEFAULT = \"http://localhost%3A8989\"", "    DEFAULT = \"http://localhost:8989\"", false}},
      {"url-encoded-file-form-content-type", "the headers block of the content type alone left out", {}, {},
       "src/acme/raw_client.py", form_file_raw("            files={", {kUrlEncodedLine}),
       form_file_raw("            files={", {}), Locates{LineWindow{2, 14, 2, 11}}},
      {"url-encoded-file-form-content-type", "the content type left out beside another header", {}, {},
       "src/acme/raw_client.py", form_file_raw("            files={", {kUrlEncodedLine, kHeaderLine}),
       form_file_raw("            files={", {kHeaderLine}), Locates{LineWindow{2, 15, 2, 14}}},
      {"url-encoded-file-form-content-type", "a URL-encoded form without files keeps it", {}, {},
       "src/acme/raw_client.py", form_file_raw("            json={", {kUrlEncodedLine}),
       form_file_raw("            json={", {}), Locates{}},
      {"url-encoded-file-form-content-type", "another line changed beside it", {}, {}, "src/acme/raw_client.py",
       form_file_raw("            files={", {kUrlEncodedLine, kHeaderLine}), form_file_raw("            files={", {}),
       Locates{}},
      {"wildcard-binary-body", "the raw body sent as content of */*", {}, {}, "src/t/raw_client.py",
       wildcard_raw(""), wildcard_raw("*/*"), Locates{LineWindow{1, 9, 1, 17}}},
      {"wildcard-binary-body", "the raw body sent as content of application/*", {}, {}, "src/t/raw_client.py",
       wildcard_raw(""), wildcard_raw("application/*"), Locates{LineWindow{1, 9, 1, 17}}},
      {"wildcard-binary-body", "the raw body sent as another content type", {}, {}, "src/t/raw_client.py",
       wildcard_raw(""), wildcard_raw("application/octet-stream"), Locates{}},
      {"wildcard-binary-body", "the docstring example with the placeholder dropped", {}, {}, "src/t/client.py",
       wildcard_client("request=\"string\""), wildcard_client(""), Locates{LineWindow{1, 10, 1, 6}}},
      {"wildcard-binary-body", "a docstring example with another value dropped", {}, {}, "src/t/client.py",
       wildcard_client("request=\"text\""), wildcard_client(""), Locates{}},
      {"wildcard-binary-body", "the reference snippet as the bare call", {}, {}, "reference.md",
       wildcard_reference("request=\"string\""), wildcard_reference(""), Locates{LineWindow{2, 12, 2, 5}}},
      {"wildcard-binary-body", "a reference snippet with another value", {}, {}, "reference.md",
       wildcard_reference("request=\"text\""), wildcard_reference(""), Locates{}},
      {"wildcard-binary-body", "the README of the one method without example", {}, {}, "README.md",
       wildcard_readme("request=\"string\""), "", Locates{LineWindow{0, 9, 0, 1}}},
      {"wildcard-binary-body", "a README whose usage passes another value", {}, {}, "README.md",
       wildcard_readme("request=\"text\""), "", Locates{}},
      {"stream-docs-iteration", "the stream's result iterated", {}, kChatTree, "reference.md", "", "",
       AcceptsHunk{"client.chat(", "response = client.chat(", true}},
      {"stream-docs-iteration", "the async stream no longer awaited", {}, kChatTree, "README.md", "", "",
       AcceptsHunk{"    await client.chat(", "    response = client.chat(", true}},
      {"stream-docs-iteration", "a method that does not stream", {}, kChatTree, "README.md", "", "",
       AcceptsHunk{"client.get(", "response = client.get(", false}},
      {"stream-docs-iteration", "the loop that prints each chunk", {}, {}, "README.md", "headers = {\n}", "",
       AcceptsLine{"    async for chunk in response:", true}},
      {"stream-docs-iteration", "the loop in a module", {}, {}, "src/acme/client.py", "", "",
       AcceptsLine{"for chunk in response:", false}},
      {"stream-reference-return-type", "the annotation of the method", {},
       {{"src/acme/events/client.py", "class EventsClient:\n    def stream(self) -> typing.Iterator[Event]:\n"}},
       "reference.md", "", "",
       AcceptsHunk{kStreamHeading + "typing.Iterator[bytes]</code></summary>",
                   kStreamHeading + "typing.Iterator[Event]</code></summary>", true}},
      {"stream-reference-return-type", "another annotation", {},
       {{"src/acme/events/client.py", "class EventsClient:\n    def stream(self) -> typing.Iterator[Event]:\n"}},
       "reference.md", "", "",
       AcceptsHunk{kStreamHeading + "typing.Iterator[bytes]</code></summary>",
                   kStreamHeading + "typing.Iterator[Other]</code></summary>", false}},
      {"subclient-named-apart", "the attribute of a renamed sub-client", {}, {}, "README.md", "", "",
       AcceptsHunk{"client.errors.list()", "client.errors_.list()", true}},
      {"subclient-named-apart", "its private field", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        self._errors: typing.Optional[ErrorsClient] = None",
                   "        self._errors_: typing.Optional[ErrorsClient] = None", true}},
      {"subclient-named-apart", "a name that is none of the SDK's own", {}, {}, "README.md", "", "",
       AcceptsHunk{"client.pets.list()", "client.pets_.list()", false}},
      {"subclient-named-apart", "another change beside the suffix", {}, {}, "README.md", "", "",
       AcceptsHunk{"client.errors.list()", "client.errors_.get()", false}},
      {"subclient-named-apart", "the renamed package", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/errors_/client.py", true, true}},
      {"subclient-named-apart", "the reference's sub-client module beside tolvane's renamed one", {},
       {{"src/acme/errors_/client.py", "class ErrorsClient:\n    pass\n"}}, "", "", "",
       AcceptsUnpaired{"src/acme/errors/client.py", false, true}},
      {"subclient-named-apart", "a reference module without a renamed counterpart", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/errors/client.py", false, false}},
      {"subclient-named-apart", "a package of tolvane's of another name", {}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/pets_/client.py", true, false}},
      {"title-names-replaced", "the client class of a title starting with a digit", {}, {}, "README.md", "", "",
       AcceptsHunk{"client = 1ForgeApi(", "client = _1ForgeApi(", true}, kDigitTitleSpec},
      {"title-names-replaced", "the asynchronous client named after it", {}, {}, "src/_1forge/__init__.py", "", "",
       AcceptsHunk{"    \"Async1ForgeApi\": \".client\",", "    \"Async_1ForgeApi\": \".client\",", true},
       kDigitTitleSpec},
      {"title-names-replaced", "the environments named after it", {}, {}, "README.md", "", "",
       AcceptsHunk{"    environment=1ForgeApiEnvironment.DEFAULT,", "    environment=_1ForgeApiEnvironment.DEFAULT,",
                   true},
       kDigitTitleSpec},
      {"title-names-replaced", "the project named without the package's leading underscore", {}, {},
       "src/_1forge/version.py", "", "",
       AcceptsHunk{"__version__ = metadata.version(\"_1forge\")", "__version__ = metadata.version(\"1forge\")", true},
       kDigitTitleSpec},
      {"title-names-replaced", "the same class of a title that makes a good one", {}, {}, "README.md", "", "",
       AcceptsHunk{"client = AcmeApi(", "client = _AcmeApi(", false}},
      {"title-names-replaced", "another change beside the class", {}, {}, "README.md", "", "",
       AcceptsHunk{"client = 1ForgeApi(", "client = _1ForgeApi(x", false}, kDigitTitleSpec},
      {"title-names-replaced", "the package named like a standard module", {}, {}, "pyproject.toml", "", "",
       AcceptsHunk{"name = \"profile\"", "name = \"profile_api\"", true}, kModuleTitleSpec},
      {"title-names-replaced", "the moved package's file", {{"src/profile/version.py", kProfileVersion}},
       {{"src/profile_api/version.py", profile_version("profile_api")}}, "", "", "",
       AcceptsUnpaired{"src/profile_api/version.py", true, true}, kModuleTitleSpec},
      {"title-names-replaced", "the reference's file of the package under the title's name",
       {{"src/profile/version.py", kProfileVersion}},
       {{"src/profile_api/version.py", profile_version("profile_api")}}, "", "", "",
       AcceptsUnpaired{"src/profile/version.py", false, true}, kModuleTitleSpec},
      {"title-names-replaced", "a moved file that differs by more than the name",
       {{"src/profile/version.py", kProfileVersion}},
       {{"src/profile_api/version.py", profile_version("profile_api") + "X = 1\n"}}, "", "", "",
       AcceptsUnpaired{"src/profile_api/version.py", true, false}, kModuleTitleSpec},
      {"union-value-wrapper-docs-example", "the payload wrapped whole", {}, kWrapperTree, "README.md",
       kWrapperReference, kWrapperTolvane, Locates{LineWindow{0, 4, 0, 4}}},
      {"union-value-wrapper-docs-example", "no wrapper class in the tree", {}, {}, "README.md", kWrapperReference,
       kWrapperTolvane, Locates{}},
      {"union-variant-example-base-fields", "the inherited fields and the import their values need", {}, {},
       "README.md", variant_example("Problem_A", {}),
       variant_example("Level, Problem_A", {"title=\"title\",", "level=Level.LOW,"}), Locates{LineWindow{1, 5, 1, 8}},
       kBaseFieldsSpec},
      {"union-variant-example-base-fields", "another argument changed beside it", {}, {}, "README.md",
       variant_example("Problem_A", {}), variant_example("Problem_A", {"title=\"title\","}, "    limit=1,\n"),
       Locates{}, kBaseFieldsSpec},
      {"union-variant-example-base-fields", "a class line of the union's module", {}, {}, "src/acme/types/problem.py",
       "class Problem_A(UniversalBaseModel):\n    pass", "class Problem_A(Base):\n    pass", Locates{}, kBaseFieldsSpec},
      {"union-variant-example-base-fields", "a base that requires nothing", {}, {}, "README.md",
       variant_example("Problem_A", {}), variant_example("Problem_A", {"title=\"title\","}), Locates{}, kSelfSpec},
      {"annotated-composition-property", "the union for the empty model", {}, {}, "src/t/types/route_points.py",
       route_points_module(true), route_points_module(false), Locates{LineWindow{4, 11, 4, 8}}, kRoutePointsSpec},
      {"annotated-composition-property", "a model with a field", {}, {}, "src/t/types/route_points.py",
       route_points_module(true, "kind: str"), route_points_module(false), Locates{}, kRoutePointsSpec},
      {"annotated-composition-property", "a document without such a property", {}, {}, "src/t/types/route_points.py",
       route_points_module(true), route_points_module(false), Locates{}, kJobsSpec},
      {"json-beside-text-response", "the JSON parsed for the text", {}, {}, "src/rev/raw_client.py",
       transcript_raw(false), transcript_raw(true), Locates{LineWindow{1, 9, 1, 17}}, kTranscriptSpec},
      {"json-beside-text-response", "another method's success", {}, {}, "src/rev/raw_client.py",
       transcript_raw(false, "get_caption"), transcript_raw(true, "get_caption"), Locates{}, kTranscriptSpec},
      {"json-beside-text-response", "a document without such a response", {}, {}, "src/rev/raw_client.py",
       transcript_raw(false), transcript_raw(true), Locates{}, kJobsSpec},
      {"json-beside-text-response", "the optional result and its empty-body check", {}, {}, "src/rev/raw_client.py",
       optional_transcript_method(false, true), optional_transcript_method(true, true),
       Locates{LineWindow{1, 8, 1, 19}}, kTranscriptSpec},
      {"json-beside-text-response", "the client's optional result", {}, {}, "src/rev/client.py",
       optional_transcript_method(false, false), optional_transcript_method(true, false),
       Locates{LineWindow{1, 6, 1, 8}}, kTranscriptSpec},
      {"json-beside-text-response", "another method's optional result", {}, {}, "src/rev/client.py",
       optional_transcript_method(false, false, "get_caption"), optional_transcript_method(true, false, "get_caption"),
       Locates{}, kTranscriptSpec},
      {"pagination-items-typed-as-parsed", "the method returns a pager", {}, {}, "src/snd/client.py",
       joined({"class SndApi:", "    def list_pets(self) -> ListPetsResponse:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"from .core.pagination import SyncPager", "class SndApi:",
               "    def list_pets(self) -> SyncPager[ListPetsResponseDataItem, ListPetsResponse]:",
               "        return y", "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{0, 3, 0, 4}}, kPagedSpec},
      {"pagination-items-typed-as-parsed", "the dotted path's method is the other rule's", {}, {}, "src/snd/client.py",
       joined({"class SndApi:", "    def list_owners(self) -> ListOwnersResponse:", "        return x"}),
       joined({"class SndApi:", "    def list_owners(self) -> SyncPager[str, ListOwnersResponse]:", "        return y"}),
       Locates{}, kPagedSpec},
      {"pagination-items-typed-as-parsed", "the README's pagination section", {}, {}, "README.md",
       joined({"- [Retries](#retries)", "## Retries", "text"}),
       joined({"- [Pagination](#pagination)", "- [Retries](#retries)", "## Pagination", "for item in response:",
               "## Retries", "text"}),
       Locates{LineWindow{0, 1, 0, 4}}, kPagedSpec},
      {"pagination-items-typed-as-parsed", "a document without such a contract", {}, {}, "src/snd/client.py",
       joined({"class SndApi:", "    def list_pets(self) -> ListPetsResponse:", "        return x"}),
       joined({"class SndApi:", "    def list_pets(self) -> SyncPager[ListPetsResponseDataItem, ListPetsResponse]:",
               "        return y"}),
       Locates{}, kJobsSpec},
      {"pagination-results-path-walked", "the method returns a pager", {}, {}, "src/snd/raw_client.py",
       joined({"class RawSndApi:", "    def list_owners(self) -> HttpResponse[ListOwnersResponse]:", "        return x"}),
       joined({"class RawSndApi:", "    def list_owners(self) -> SyncPager[str, ListOwnersResponse]:",
               "        _items = _parsed_response.page.items if _parsed_response.page is not None else None"}),
       Locates{LineWindow{1, 3, 1, 3}}, kPagedSpec},
      {"pagination-results-path-walked", "another method changed as well", {}, {}, "src/snd/client.py",
       joined({"class SndApi:", "    def list_owners(self) -> ListOwnersResponse:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"class SndApi:", "    def list_owners(self) -> SyncPager[str, ListOwnersResponse]:", "        return y",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kPagedSpec},
      {"offset-pager-first-page-declared", "the declared first page", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsHunk{"        page = page if page is not None else 1", "        page = page if page is not None else 0",
                   true}},
      {"offset-pager-first-page-declared", "another value", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsHunk{"        page = page if page is not None else 1", "        page = page if page is not None else x",
                   false}},
      {"offset-pager-first-page-declared", "another parameter", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsHunk{"        page = page if page is not None else 1", "        pages = page if page is not None else 0",
                   false}},
      {"offset-pager-first-page-declared", "outside the raw client", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        page = page if page is not None else 1", "        page = page if page is not None else 0",
                   false}},
      {"cycle-union-alias-resolved-at-import", "the block's lines", {}, {}, "src/books/types/condition.py",
       "Condition = typing.Union[\"AnyOf\", Title]",
       joined({"Condition = typing.Union[\"AnyOf\", Title]", "if not typing.TYPE_CHECKING:", "    try:",
               "        from .any_of import AnyOf", "    except ImportError:", "        pass", "    else:",
               "        Condition = typing.Union[AnyOf, Title]"}),
       AcceptsLine{"        Condition = typing.Union[AnyOf, Title]", true}},
      {"cycle-union-alias-resolved-at-import", "the block's import", {}, {}, "src/books/types/condition.py",
       "Condition = typing.Union[\"AnyOf\", Title]",
       joined({"Condition = typing.Union[\"AnyOf\", Title]", "if not typing.TYPE_CHECKING:", "    try:",
               "        from .any_of import AnyOf", "    except ImportError:", "        pass", "    else:",
               "        Condition = typing.Union[AnyOf, Title]"}),
       AcceptsLine{"        from .any_of import AnyOf", true}},
      {"cycle-union-alias-resolved-at-import", "the block's fallback", {}, {}, "src/books/types/condition.py",
       "Condition = typing.Union[\"AnyOf\", Title]",
       joined({"Condition = typing.Union[\"AnyOf\", Title]", "if not typing.TYPE_CHECKING:", "    try:",
               "        from .any_of import AnyOf", "    except ImportError:", "        pass"}),
       AcceptsLine{"    except ImportError:", true}},
      {"cycle-union-alias-resolved-at-import", "a line before the block", {}, {}, "src/books/types/condition.py",
       "Condition = typing.Union[\"AnyOf\", Title]",
       joined({"    X = 1", "Condition = typing.Union[\"AnyOf\", Title]", "if not typing.TYPE_CHECKING:",
               "    try:", "        from .any_of import AnyOf"}),
       AcceptsLine{"    X = 1", false}},
      {"cycle-union-alias-resolved-at-import", "no such block", {}, {}, "src/books/types/condition.py",
       "Condition = typing.Union[\"AnyOf\", Title]",
       joined({"Condition = typing.Union[\"AnyOf\", Title]", "        from .any_of import AnyOf"}),
       AcceptsLine{"        from .any_of import AnyOf", false}},
      {"cycle-union-alias-resolved-at-import", "outside the types", {}, {}, "src/books/client.py", "",
       joined({"if not typing.TYPE_CHECKING:", "    try:", "        from .any_of import AnyOf"}),
       AcceptsLine{"        from .any_of import AnyOf", false}},
      {"json-lines-media-type-stream", "the method streamed, its import added", {}, {}, "src/nd/client.py",
       joined({"class NdApi:", "    def stream_events(self) -> Event:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"import contextlib", "class NdApi:", "    @contextlib.contextmanager", "    def stream_events(",
               "        self", "    ) -> typing.Iterator[Event]:", "        with y:", "            yield z",
               "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{0, 3, 0, 8}}, kJsonLinesSpec},
      {"json-lines-media-type-stream", "the example iterating the stream", {}, {}, "reference.md",
       joined({"x", "client.stream_events()", "y"}),
       joined({"x", "response = client.stream_events()", "for chunk in response:", "    print(chunk)", "y"}),
       Locates{LineWindow{1, 2, 1, 4}}, kJsonLinesSpec},
      {"json-lines-media-type-stream", "another method changed as well", {}, {}, "src/nd/client.py",
       joined({"class NdApi:", "    def stream_events(self) -> Event:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"class NdApi:", "    def stream_events(self) -> typing.Iterator[Event]:", "        yield z",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kJsonLinesSpec},
      {"json-lines-media-type-stream", "a document without such a response", {}, {}, "reference.md",
       joined({"x", "client.stream_events()", "y"}),
       joined({"x", "response = client.stream_events()", "for chunk in response:", "    print(chunk)", "y"}),
       Locates{}, kJobsSpec},
      {"json-beside-stream-by-content-type", "the method streamed, its import added", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def generate(self) -> Chunk:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"import contextlib", "class MediaApi:", "    @contextlib.contextmanager", "    def generate(",
               "        self", "    ) -> typing.Iterator[Chunk]:", "        with y:", "            yield z",
               "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{0, 3, 0, 8}}, kJsonBesideLinesSpec},
      {"json-beside-stream-by-content-type", "another method changed as well", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def generate(self) -> Chunk:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"class MediaApi:", "    def generate(self) -> typing.Iterator[Chunk]:", "        yield z",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kJsonBesideLinesSpec},
      {"json-beside-stream-by-content-type", "a file beside JSON read by Content-Type", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def get_file(self, id: str) -> typing.Any:", "        return x",
               "    def other(self) -> None:", "        pass"}),
       joined({"import contextlib", "class MediaApi:", "    @contextlib.contextmanager",
               "    def get_file(self, id: str) -> typing.Iterator[typing.Union[typing.Any, bytes]]:",
               "        yield z", "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{0, 3, 0, 5}}, kBytesBesideJsonSpec},
      {"json-beside-stream-by-content-type", "a document without such a response", {}, {}, "reference.md",
       joined({"x", "client.generate()", "y"}),
       joined({"x", "response = client.generate()", "for chunk in response:", "    print(chunk)", "y"}),
       Locates{}, kJsonLinesSpec},
      {"file-or-event-stream-by-content-type", "the stream yields events or bytes", {}, {}, "src/speech/client.py",
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        yield z",
               "    def other(self) -> None:", "        pass"}),
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[typing.Union[Chunk, bytes]]:",
               "        yield z", "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{1, 2, 1, 2}}, kFileOrEventsSpec},
      {"file-or-event-stream-by-content-type", "another method changed as well", {}, {}, "src/speech/client.py",
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        yield z",
               "    def other(self) -> None:", "        pass"}),
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[typing.Union[Chunk, bytes]]:",
               "        yield z", "    def other(self) -> int:", "        pass"}),
       Locates{}, kFileOrEventsSpec},
      {"file-or-event-stream-by-content-type", "a document without such a response", {}, {}, "src/speech/client.py",
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        yield z"}),
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[typing.Union[Chunk, bytes]]:",
               "        yield z"}),
       Locates{}, kJsonLinesSpec},
      {"binary-media-type-file-part", "the part typed as a file", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def upload(self, image: str) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       joined({"class MediaApi:", "    def upload(self, image: core.File) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{1, 2, 1, 2}}, kBinaryMediaSpec},
      {"binary-media-type-file-part", "beside a raw body taken as well", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def upload(self, image: str) -> None:", "        pass",
               "    def put_raw(self) -> None:", "        pass"}),
       joined({"class MediaApi:", "    def upload(self, image: core.File) -> None:", "        pass",
               "    def put_raw(self, request: bytes) -> None:", "        pass"}),
       Locates{LineWindow{1, 4, 1, 4}}, kBinaryMediaSpec},
      {"binary-media-type-file-part", "another method changed as well", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def upload(self, image: str) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       joined({"class MediaApi:", "    def upload(self, image: core.File) -> None:", "        pass",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kBinaryMediaSpec},
      {"binary-media-type-file-part", "an encoded octet-stream string typed as text", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def upload(self, packed: core.File) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       joined({"class MediaApi:", "    def upload(self, packed: str) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{1, 2, 1, 2}}, kEncodedOctetStreamSpec},
      {"binary-media-type-file-part", "a document without such a part", {}, {}, "src/media/client.py",
       joined({"class MediaApi:", "    def upload(self, image: str) -> None:", "        pass"}),
       joined({"class MediaApi:", "    def upload(self, image: core.File) -> None:", "        pass"}), Locates{},
       kJsonLinesSpec},
      {"schemaless-binary-body", "the body taken and sent", {}, {}, "src/media/raw_client.py",
       joined({"class RawMediaApi:", "    def put_raw(self) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       joined({"OMIT = typing.cast(typing.Any, ...)", "class RawMediaApi:",
               "    def put_raw(self, request: bytes) -> None:", "        send(request)", "    def other(self) -> None:",
               "        pass"}),
       Locates{LineWindow{0, 3, 0, 4}}, kBinaryMediaSpec},
      {"schemaless-binary-body", "another method changed as well", {}, {}, "src/media/raw_client.py",
       joined({"class RawMediaApi:", "    def put_raw(self) -> None:", "        pass",
               "    def other(self) -> None:", "        pass"}),
       joined({"class RawMediaApi:", "    def put_raw(self, request: bytes) -> None:", "        send(request)",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kBinaryMediaSpec},
      {"unreadable-json-line-raises", "the lines that do not parse raised", {}, {}, "src/nd/raw_client.py",
       json_lines_loop(false), json_lines_loop(true), Locates{LineWindow{4, 6, 4, 13}}},
      {"unreadable-json-line-raises", "with the handler of unreadable JSON", {}, {}, "src/nd/raw_client.py",
       json_lines_loop(false), json_lines_loop(true, "body=_text", true), Locates{LineWindow{4, 6, 4, 17}}},
      {"unreadable-event-raises", "the events that do not parse raised", {}, {}, "src/speech/raw_client.py",
       joined({"class RawSpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        warning(x)",
               "    def other(self) -> None:", "        pass"}),
       joined({"class RawSpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        raise ApiError(x)",
               "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{2, 3, 2, 3}}, kTicksSpec},
      {"unreadable-event-raises", "another method changed as well", {}, {}, "src/speech/raw_client.py",
       joined({"class RawSpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        warning(x)",
               "    def other(self) -> None:", "        pass"}),
       joined({"class RawSpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        raise ApiError(x)",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kTicksSpec},
      {"unreadable-event-raises", "outside a raw client", {}, {}, "src/speech/client.py",
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        warning(x)"}),
       joined({"class SpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        raise ApiError(x)"}),
       Locates{}, kTicksSpec},
      {"unreadable-event-raises", "a document without an event stream", {}, {}, "src/speech/raw_client.py",
       joined({"class RawSpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        warning(x)"}),
       joined({"class RawSpeechApi:", "    def speech(self) -> typing.Iterator[Chunk]:", "        raise ApiError(x)"}),
       Locates{}, kJsonLinesSpec},
      {"unreadable-json-line-raises", "an error with another body", {}, {}, "src/nd/raw_client.py",
       json_lines_loop(false), json_lines_loop(true, "body=_response.text"), Locates{}},
      {"unreadable-json-line-raises", "outside a raw client", {}, {}, "src/nd/client.py", json_lines_loop(false),
       json_lines_loop(true), Locates{}},
      {"optional-discriminant-union", "the plain union without its import", {}, {}, "src/seg/types/condition.py",
       condition_module(false), condition_module(true), Locates{LineWindow{3, 18, 3, 15}}, kConditionSpec},
      {"optional-discriminant-union", "a variant left out as well", {}, {}, "src/seg/types/condition.py",
       condition_module(false), condition_module(true, "Condition_Aim"), Locates{}, kConditionSpec},
      {"optional-discriminant-union", "a union whose members all require it", {}, {}, "src/seg/types/condition.py",
       condition_module(false), condition_module(true), Locates{}, kJobsSpec},
      {"arguments-named-apart", "the later argument named apart", {}, {}, "src/calls/raw_client.py",
       joined({"    def list_calls(", "        start_time: str,", "        start_time: str,", "    ):",
               "                \"StartTime<\": start_time,"}),
       joined({"    def list_calls(", "        start_time: str,", "        start_time_: str,", "    ):",
               "                \"StartTime<\": start_time_,"}),
       Locates{LineWindow{2, 5, 2, 5}}, kStartTimeSpec},
      {"arguments-named-apart", "another name changed as well", {}, {}, "src/calls/raw_client.py",
       joined({"    def list_calls(", "        start_time: str,", "        start_time: str,", "    ):"}),
       joined({"    def list_calls(", "        start_time: str,", "        start_time_: int,", "    ):"}),
       Locates{}, kStartTimeSpec},
      {"arguments-named-apart", "a name no argument was named apart from", {}, {}, "src/calls/raw_client.py",
       joined({"    def list_calls(", "        end_time: str,", "    ):"}),
       joined({"    def list_calls(", "        end_time_: str,", "    ):"}), Locates{}, kStartTimeSpec},
      {"methods-named-apart-from-class-reads", "the method and its call named apart", {}, {},
       "src/drawn/raw_client.py",
       joined({"    def core(", "        self, *, request_options: typing.Optional[RequestOptions] = None", "    ):",
               "    def upload(self, *, g: typing.Optional[core.File] = OMIT):"}),
       joined({"    def core_(", "        self, *, request_options: typing.Optional[RequestOptions] = None", "    ):",
               "    def upload(self, *, g: typing.Optional[core.File] = OMIT):"}),
       Locates{LineWindow{0, 1, 0, 1}}, kCoreMethodSpec},
      {"methods-named-apart-from-class-reads", "a document whose methods hide nothing", {}, {},
       "src/drawn/raw_client.py",
       joined({"    def upload(self, *, g: typing.Optional[core.File] = OMIT):"}),
       joined({"    def upload(self, *, g: typing.Optional[core_.File] = OMIT):"}), Locates{}, kStartTimeSpec},
      {"methods-named-apart-from-class-reads", "another method renamed beside it", {}, {}, "reference.md",
       joined({"client.core()", "client.upload()"}), joined({"client.core_()", "client.upload_2()"}), Locates{},
       kCoreMethodSpec},
      {"model-member-fields-named-apart", "the members' fields named apart under their wire names", {}, {},
       "src/jobs/types/order.py",
       joined({"import typing", "", "import pydantic", "from ..core.pydantic_utilities import UniversalBaseModel", "",
               "", "class Order(UniversalBaseModel):", "    model_fields: typing.Optional[float] = None",
               "    dict: typing.Optional[str] = None", "    name: typing.Optional[str] = None"}),
       joined({"import typing", "", "import pydantic", "import typing_extensions",
               "from ..core.pydantic_utilities import UniversalBaseModel",
               "from ..core.serialization import FieldMetadata", "", "", "class Order(UniversalBaseModel):",
               "    model_fields_: typing_extensions.Annotated[",
               "        typing.Optional[float], FieldMetadata(alias=\"model_fields\"), "
               "pydantic.Field(alias=\"model_fields\")",
               "    ] = None",
               "    dict_: typing_extensions.Annotated[",
               "        typing.Optional[str], FieldMetadata(alias=\"dict\"), pydantic.Field(alias=\"dict\")",
               "    ] = None", "    name: typing.Optional[str] = None"}),
       Locates{LineWindow{3, 9, 3, 15}}, kModelMembersSpec},
      {"model-member-fields-named-apart", "an alias of another name", {}, {}, "src/jobs/types/order.py",
       joined({"class Order(UniversalBaseModel):", "    dict: typing.Optional[str] = None"}),
       joined({"class Order(UniversalBaseModel):",
               "    dict_: typing_extensions.Annotated[typing.Optional[str], FieldMetadata(alias=\"dicts\"), "
               "pydantic.Field(alias=\"dicts\")] = None"}),
       Locates{}, kModelMembersSpec},
      {"model-member-fields-named-apart", "a field no member is named like", {}, {}, "src/jobs/types/order.py",
       joined({"class Order(UniversalBaseModel):", "    name: typing.Optional[str] = None"}),
       joined({"class Order(UniversalBaseModel):", "    name_: typing.Optional[str] = None"}), Locates{},
       kModelMembersSpec},
      {"model-member-fields-named-apart", "a member the reference escapes itself", {}, {}, "src/jobs/types/order.py",
       joined({"class Order(UniversalBaseModel):", "    json: typing.Optional[str] = None"}),
       joined({"class Order(UniversalBaseModel):", "    json_: typing.Optional[str] = None"}), Locates{},
       kModelMembersSpec},
      {"wide-all-of-flattened", "33 bases flattened into one class", {}, {}, "src/wide/types/a.py", class_of_bases(33),
       flattened_class(33), Locates{LineWindow{0, 36, 0, 34}}, kWideAllOfSpec},
      {"wide-all-of-flattened", "32 bases stay bases", {}, {}, "src/wide/types/a.py", class_of_bases(32),
       flattened_class(32), Locates{}, kNarrowAllOfSpec},
      {"wide-all-of-flattened", "another module of the document", {}, {}, "src/wide/types/p0.py", class_of_bases(33),
       flattened_class(33), Locates{}, kWideAllOfSpec},
      {"server-variables-beside-operation-servers", "the environment made of the variables", {}, {},
       "src/acme/client.py",
       environment_client(joined({"        if region is not None:",
                                  "            _region = region if region is not None else \"eu\"",
                                  "            base_url = \"https://{region}.example.com\".format(region=_region)"})),
       environment_client(joined(
           {"        if environment is AcmeApiEnvironment.DEFAULT and region is not None:",
            "            _region = region if region is not None else \"eu\"",
            "            environment = AcmeApiEnvironment(",
            "                base=\"https://{region}.example.com\".format(region=_region), uploads=environment.uploads",
            "            )"})),
       Locates{LineWindow{7, 10, 7, 12}}},
      {"server-variables-beside-operation-servers", "several variables, wrapped by the formatter", {}, {},
       "src/acme/client.py",
       environment_client(joined({"        if region is not None or tier is not None:",
                                  "            _region = region if region is not None else \"eu\"",
                                  "            base_url = \"https://{region}.example.com\".format(region=_region)"})),
       environment_client(joined(
           {"        if environment is AcmeApiEnvironment.DEFAULT and (region is not None or tier is not None):",
            "            _region = region if region is not None else \"eu\"",
            "            environment = AcmeApiEnvironment(",
            "                base=\"https://{region}.example.com\".format(region=_region),",
            "                uploads=environment.uploads,", "                files=environment.files,", "            )"})),
       Locates{LineWindow{7, 10, 7, 14}}},
      {"server-variables-beside-operation-servers", "a long condition and URL, as the formatter wraps them", {}, {},
       "src/acme/client.py",
       environment_client(joined(
           {"        if region is not None or version is not None or server_url_timeout is not None:",
            "            _region = region if region is not None else \"eu west\"",
            "            base_url = \"https://{region}.api.example.com/{version}/\".format(",
            "                region=_region, version=_version, timeout=_server_url_timeout", "            )"})),
       environment_client(joined(
           {"        if environment is AcmeApiEnvironment.PRODUCTION and (",
            "            region is not None or version is not None or server_url_timeout is not None", "        ):",
            "            _region = region if region is not None else \"eu west\"",
            "            environment = AcmeApiEnvironment(",
            "                base=\"https://{region}.api.example.com/{version}/\".format(",
            "                    region=_region, version=_version, timeout=_server_url_timeout", "                ),",
            "                import_=environment.import_,", "            )"})),
       Locates{LineWindow{7, 11, 7, 16}}},
      {"server-variables-beside-operation-servers", "another URL than the variables'", {}, {}, "src/acme/client.py",
       environment_client(joined({"        if region is not None:",
                                  "            _region = region if region is not None else \"eu\"",
                                  "            base_url = \"https://{region}.example.com\".format(region=_region)"})),
       environment_client(joined(
           {"        if environment is AcmeApiEnvironment.DEFAULT and region is not None:",
            "            _region = region if region is not None else \"eu\"",
            "            environment = AcmeApiEnvironment(",
            "                base=\"https://{region}.example.org\".format(region=_region), uploads=environment.uploads",
            "            )"})),
       Locates{}},
      {"unnamed-operation-servers-reached", "the environment holds the unnamed server's URL", {}, {},
       "src/snd/environment.py",
       joined({"# header", "import enum", "", "", "class SndApiEnvironment(enum.Enum):",
               "    DEFAULT = \"https://api.example.com\""}),
       unnamed_server_environment("https://upload.example.com"), Locates{LineWindow{1, 6, 1, 15}},
       kUnnamedOperationServerSpec},
      {"unnamed-operation-servers-reached", "another base URL than the reference's", {}, {}, "src/snd/environment.py",
       joined({"# header", "import enum", "", "", "class SndApiEnvironment(enum.Enum):",
               "    DEFAULT = \"https://other.example.com\""}),
       unnamed_server_environment("https://upload.example.com"), Locates{}, kUnnamedOperationServerSpec},
      {"unnamed-operation-servers-reached", "the call sent to its server's field", {}, {}, "src/snd/raw_client.py",
       raw_upload_call(""),
       raw_upload_call("            base_url=self._client_wrapper.get_environment().upload_server,"),
       Locates{LineWindow{2, 2, 2, 3}}, kUnnamedOperationServerSpec},
      {"unnamed-operation-servers-reached", "a field the document gives no operation", {}, {}, "src/snd/raw_client.py",
       raw_upload_call(""),
       raw_upload_call("            base_url=self._client_wrapper.get_environment().files_server,"), Locates{},
       kUnnamedOperationServerSpec},
      {"unnamed-operation-servers-reached", "a document without unnamed operation servers", {}, {},
       "src/snd/raw_client.py", raw_upload_call(""),
       raw_upload_call("            base_url=self._client_wrapper.get_environment().upload_server,"), Locates{}},
      {"fields-named-apart", "the later field named apart", {}, {}, "src/jobs/types/profile.py",
       joined({"class Profile(UniversalBaseModel):", "    job_id: typing.Optional[str] = None",
               "    job_id: typing.Optional[int] = None"}),
       joined({"class Profile(UniversalBaseModel):", "    job_id: typing.Optional[str] = None",
               "    job_id_: typing.Optional[int] = None"}),
       Locates{LineWindow{2, 3, 2, 3}}, kJobsSpec},
      {"fields-named-apart", "a field of another name", {}, {}, "src/jobs/types/profile.py",
       joined({"class Profile(UniversalBaseModel):", "    job: typing.Optional[int] = None"}),
       joined({"class Profile(UniversalBaseModel):", "    job_: typing.Optional[int] = None"}), Locates{}, kJobsSpec},
      {"fields-named-apart", "the base's field named apart from a subclass's wire name", {}, {},
       "src/jobs/types/base.py", joined({"class Base(UniversalBaseModel):", "    a_b: typing.Optional[str] = None"}),
       joined({"class Base(UniversalBaseModel):", "    a_b_: typing.Optional[str] = None"}),
       Locates{LineWindow{1, 2, 1, 2}}, kInheritedCrossingSpec},
      {"fields-named-apart", "a base's field named apart from the wire name of another base", {}, {},
       "src/jobs/types/left.py", joined({"class Left(UniversalBaseModel):", "    a_b: typing.Optional[str] = None"}),
       joined({"class Left(UniversalBaseModel):", "    a_b_: typing.Optional[str] = None"}),
       Locates{LineWindow{1, 2, 1, 2}}, kTwoBasesCrossingSpec},
      {"fields-named-apart", "the later base's field named apart from the earlier's", {}, {}, "src/jobs/types/dot.py",
       joined({"class Dot(UniversalBaseModel):", "    g_h: typing.Optional[bool] = None"}),
       joined({"class Dot(UniversalBaseModel):", "    g_h_: typing.Optional[bool] = None"}),
       Locates{LineWindow{1, 2, 1, 2}}, kTwoBasesCrossingSpec},
      {"inherited-body-arguments", "the inherited argument, the signature broken over lines", {}, {},
       "src/acme/client.py", money_client("add_money", one_line), money_client("add_money", with_score),
       Locates{LineWindow{2, 3, 2, 7}}},
      {"inherited-body-arguments", "the inherited JSON property and call keyword", {}, {}, "src/acme/raw_client.py",
       joined({"            json={", "                \"up\": up,", "            },", "    client.add_money()"}),
       joined({"            json={", "                \"score\": score,", "                \"up\": up,", "            },",
               "    client.add_money(", "        score=1,", "    )"}),
       Locates{LineWindow{1, 4, 1, 7}}},
      {"inherited-body-arguments", "another argument changed as well", {}, {}, "src/acme/client.py",
       money_client("add_money", one_line),
       money_client("add_money", {"        self,", "        *,", "        score: int,", "        up: str,",
                                  "        request_options: typing.Optional[RequestOptions] = None,"}),
       Locates{}},
      {"inherited-body-arguments", "an argument of another name", {}, {}, "src/acme/client.py",
       money_client("add_money", one_line),
       money_client("add_money", {"        self,", "        *,", "        scores: int,", "        up: typing.Optional[str] = OMIT,",
                                  "        request_options: typing.Optional[RequestOptions] = None,"}),
       Locates{}},
      {"inherited-body-arguments", "a method that inherits nothing", {}, {}, "src/acme/client.py",
       money_client("add_pet", one_line), money_client("add_pet", with_score), Locates{}},
      {"read-only-required-optional", "the argument optional and after the required one", {}, {},
       "src/acme/client.py",
       money_client("do_a", {"        self, *, id: str, name: str, request_options: typing.Optional[RequestOptions] = None"}),
       money_client("do_a", {"        self, *, name: str, id: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None"}),
       Locates{LineWindow{2, 3, 2, 3}}, kReadOnlySpec},
      {"read-only-required-optional", "the worked call without it", {}, {}, "README.md",
       joined({"client.do_a(", "    id=\"id\",", "    name=\"name\",", ")"}),
       joined({"client.do_a(", "    name=\"name\",", ")"}), Locates{LineWindow{1, 2, 1, 1}}, kReadOnlySpec},
      {"read-only-required-optional", "another argument changed as well", {}, {}, "src/acme/client.py",
       money_client("do_a", {"        self, *, id: str, name: str, request_options: typing.Optional[RequestOptions] = None"}),
       money_client("do_a", {"        self, *, name: int, id: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None"}),
       Locates{}, kReadOnlySpec},
      {"read-only-required-optional", "a 3.1 document", {}, {}, "src/acme/client.py",
       money_client("do_a", {"        self, *, id: str, name: str, request_options: typing.Optional[RequestOptions] = None"}),
       money_client("do_a", {"        self, *, name: str, id: typing.Optional[str] = OMIT, request_options: typing.Optional[RequestOptions] = None"}),
       Locates{}, read_only_31},
      {"nullable-union-all-of-references", "the optional answer", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def get_o(self) -> Set:", "    def get_o(self) -> typing.Optional[Set]:", true},
       kNullableUnionAllOfSpec},
      {"nullable-union-all-of-references", "a required field defaulting to None", {}, {}, "src/acme/types/holder.py",
       "", "", AcceptsHunk{"    set_: Set", "    set_: typing.Optional[Set] = None", true}, kNullableUnionAllOfSpec},
      {"nullable-union-all-of-references", "another type optional", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def get_o(self) -> Other:", "    def get_o(self) -> typing.Optional[Other]:", false},
       kNullableUnionAllOfSpec},
      {"nullable-union-all-of-references", "a name that only ends like the type", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def get_o(self) -> x.Set:", "    def get_o(self) -> x.typing.Optional[Set]:", false},
       kNullableUnionAllOfSpec},
      {"nullable-union-all-of-references", "the raw answer with its empty-body guard", {}, {}, "src/acme/raw_client.py",
       joined({"class RawAcmeApi:", "    def get_o(self) -> HttpResponse[Set]:", "            _data = typing.cast(",
               "                Set,", "        return 1"}),
       joined({"class RawAcmeApi:", "    def get_o(self) -> HttpResponse[typing.Optional[Set]]:",
               "            if _response is None or not _response.text.strip():",
               "                return HttpResponse(response=_response, data=None)", "            _data = typing.cast(",
               "                typing.Optional[Set],", "        return 1"}),
       Locates{LineWindow{1, 4, 1, 6}}, kNullableUnionAllOfSpec},
      {"nullable-union-all-of-references", "a guard without the type made optional", {}, {}, "src/acme/raw_client.py",
       joined({"class RawAcmeApi:", "    def get_o(self) -> HttpResponse[Set]:", "            _data = typing.cast(",
               "        return 1"}),
       joined({"class RawAcmeApi:", "    def get_o(self) -> HttpResponse[Set]:",
               "            if _response is None or not _response.text.strip():",
               "                return HttpResponse(response=_response, data=None)", "            _data = typing.cast(",
               "        return 1"}),
       Locates{}, kNullableUnionAllOfSpec},
      {"nullable-union-all-of-references", "the optional answer without the document's allOf", {}, {},
       "src/acme/client.py", "", "",
       AcceptsHunk{"    def get_o(self) -> Set:", "    def get_o(self) -> typing.Optional[Set]:", false}},
      {"nullable-request-items-annotation", "the optional item, the signature broken over lines", {}, {},
       "src/acme/client.py",
       money_client("add_tags", {"        self, *, request: typing.Sequence[AddTagsRequestItem], request_options: typing.Optional[RequestOptions] = None"}),
       money_client("add_tags", {"        self,", "        *,", "        request: typing.Sequence[typing.Optional[AddTagsRequestItem]],",
                                 "        request_options: typing.Optional[RequestOptions] = None,"}),
       Locates{LineWindow{2, 3, 2, 6}}},
      {"nullable-request-items-annotation", "an optional sequence of another item", {}, {}, "src/acme/client.py",
       money_client("add_tags", {"        request: typing.Sequence[TagItem],"}),
       money_client("add_tags", {"        request: typing.Sequence[typing.Optional[TagItem]],"}), Locates{}},
      {"nullable-request-items-annotation", "the item optional outside a sequence", {}, {}, "reference.md",
       "**request:** `AddTagsRequestItem`", "**request:** `typing.Optional[AddTagsRequestItem]`", Locates{}},
      {"nullable-request-items-annotation", "an optional scalar item", {}, {}, "src/acme/client.py",
       money_client("put_scalar", {"        self, *, request: typing.Sequence[int], request_options: typing.Optional[RequestOptions] = None"}),
       money_client("put_scalar", {"        self, *, request: typing.Sequence[typing.Optional[int]], request_options: typing.Optional[RequestOptions] = None"}),
       Locates{LineWindow{2, 3, 2, 3}}, kNullableItemsSpec},
      {"nullable-request-items-annotation", "the last member of an item union optional", {}, {}, "reference.md",
       "**request:** `typing.List[typing.Union[int, str]]`",
       "**request:** `typing.List[typing.Union[int, typing.Optional[str]]]`", Locates{LineWindow{0, 1, 0, 1}},
       kNullableItemsSpec},
      {"nullable-request-items-annotation", "an optional array item", {}, {}, "reference.md",
       "**request:** `typing.List[typing.List[int]]`", "**request:** `typing.List[typing.Optional[typing.List[int]]]`",
       Locates{LineWindow{0, 1, 0, 1}}, kNullableItemsSpec},
      {"nullable-request-items-annotation", "a union member optional that is not the last", {}, {}, "reference.md",
       "**request:** `typing.List[typing.Union[int, str]]`",
       "**request:** `typing.List[typing.Union[typing.Optional[int], str]]`", Locates{}, kNullableItemsSpec},
      {"nullable-request-items-annotation", "a scalar item where only model items admit null", {}, {}, "reference.md",
       "**request:** `typing.List[int]`", "**request:** `typing.List[typing.Optional[int]]`", Locates{}},
      {"nullable-request-items-annotation", "another argument optional", {}, {}, "src/acme/client.py",
       money_client("put_scalar", {"        self, *, request: typing.Sequence[int], limit: int, request_options: typing.Optional[RequestOptions] = None"}),
       money_client("put_scalar", {"        self, *, request: typing.Sequence[typing.Optional[int]], limit: typing.Optional[int], request_options: typing.Optional[RequestOptions] = None"}),
       Locates{}, kNullableItemsSpec},
      {"header-default-argument", "the header taken as an argument defaulting to its text", {}, {},
       "src/acme/client.py",
       joined({"class AcmeApi:",
               "    def get_product(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
               "        return None"}),
       joined({"class AcmeApi:", "    def get_product(", "        self,", "        id: str,", "        *,",
               "        accept_language: typing.Optional[str] = \"en\",",
               "        request_options: typing.Optional[RequestOptions] = None,", "    ) -> None:",
               "        return None"}),
       Locates{LineWindow{1, 2, 1, 8}}, kArgumentsAskedSpec},
      {"header-default-argument", "the header sent from the argument", {}, {}, "src/acme/raw_client.py",
       joined({"            headers={", "                \"Accept-Language\": \"en\",", "            },"}),
       joined({"            headers={",
               "                \"Accept-Language\": str(accept_language) if accept_language is not None else None,",
               "            },"}),
       Locates{LineWindow{1, 2, 1, 2}}, kArgumentsAskedSpec},
      {"header-default-argument", "the argument's entry in reference.md", {}, {}, "reference.md",
       product_parameters(false), product_parameters(true), Locates{LineWindow{8, 8, 8, 16}}, kArgumentsAskedSpec},
      {"header-default-argument", "beside a required nullable argument defaulting to None", {}, {},
       "src/acme/client.py",
       joined({"class AcmeApi:", "    def add_member(self, *, name: str, manager: typing.Optional[str] = OMIT) -> None:",
               "        return None",
               "    def get_product(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:",
               "        return None"}),
       joined({"class AcmeApi:", "    def add_member(self, *, name: str, manager: typing.Optional[str] = None) -> None:",
               "        return None", "    def get_product(", "        self,", "        id: str,", "        *,",
               "        accept_language: typing.Optional[str] = \"en\",",
               "        request_options: typing.Optional[RequestOptions] = None,", "    ) -> None:",
               "        return None"}),
       Locates{LineWindow{1, 4, 1, 10}}, kArgumentsAskedSpec},
      {"header-default-argument", "an argument defaulting to another text", {}, {}, "src/acme/client.py",
       joined({"class AcmeApi:", "    def get_product(self, id: str, *, request_options: typing.Optional[RequestOptions] = None) -> None:"}),
       joined({"class AcmeApi:", "    def get_product(", "        self,", "        id: str,", "        *,",
               "        accept_language: typing.Optional[str] = \"de\",",
               "        request_options: typing.Optional[RequestOptions] = None,", "    ) -> None:"}),
       Locates{}, kArgumentsAskedSpec},
      {"header-default-argument", "the header sent as another value", {}, {}, "src/acme/raw_client.py",
       joined({"            headers={", "                \"Accept-Language\": \"en\",", "            },"}),
       joined({"            headers={", "                \"Accept-Language\": \"de\",", "            },"}), Locates{},
       kArgumentsAskedSpec},
      {"header-default-argument", "a document without such a header", {}, {}, "reference.md",
       product_parameters(false), product_parameters(true), Locates{}},
      {"required-nullable-argument", "the argument defaulting to None", {}, {}, "src/acme/client.py",
       money_client("add_member", {"        self,", "        *,", "        name: str,",
                                   "        manager: typing.Optional[str] = OMIT,",
                                   "        request_options: typing.Optional[RequestOptions] = None,"}),
       money_client("add_member", {"        self,", "        *,", "        name: str,",
                                   "        manager: typing.Optional[str] = None,",
                                   "        request_options: typing.Optional[RequestOptions] = None,"}),
       Locates{LineWindow{5, 6, 5, 6}}, kArgumentsAskedSpec},
      {"required-nullable-argument", "the signature joined onto one line", {}, {}, "src/acme/raw_client.py",
       money_client("add_member", {"        self, *, name: str, manager: typing.Optional[str] = OMIT"}),
       money_client("add_member", {"        self, *, name: str, manager: typing.Optional[str] = None"}),
       Locates{LineWindow{2, 3, 2, 3}}, kArgumentsAskedSpec},
      {"required-nullable-argument", "one signature line where the module differs elsewhere too", {}, {},
       "src/acme/raw_client.py", "", "",
       AcceptsHunk{"        manager: typing.Optional[str] = OMIT,", "        manager: typing.Optional[str] = None,", true},
       kArgumentsAskedSpec},
      {"required-nullable-argument", "one line of an argument the schema does not require", {}, {},
       "src/acme/raw_client.py", "", "",
       AcceptsHunk{"        nickname: typing.Optional[str] = OMIT,", "        nickname: typing.Optional[str] = None,",
                   false},
       kArgumentsAskedSpec},
      {"required-nullable-argument", "an argument the schema does not require", {}, {}, "src/acme/client.py",
       money_client("add_member", {"        nickname: typing.Optional[str] = OMIT,"}),
       money_client("add_member", {"        nickname: typing.Optional[str] = None,"}), Locates{},
       kArgumentsAskedSpec},
      {"required-nullable-argument", "the default left out", {}, {}, "src/acme/client.py",
       money_client("add_member", {"        manager: typing.Optional[str] = OMIT,"}),
       money_client("add_member", {"        manager: typing.Optional[str],"}), Locates{}, kArgumentsAskedSpec},
      {"required-nullable-argument", "outside the clients", {}, {}, "reference.md",
       "manager: typing.Optional[str] = OMIT,", "manager: typing.Optional[str] = None,", Locates{},
       kArgumentsAskedSpec},
      {"required-null-json-body", "the keyword in a raw client", {}, {}, "src/acme/raw_client.py", "headers = {\n}",
       "", AcceptsLine{"            send_json_null=True,", true}},
      {"required-null-json-body", "the keyword outside the raw clients", {}, {}, "src/acme/client.py", "", "",
       AcceptsLine{"            send_json_null=True,", false}},
      {"idempotent-operation-sent-again", "the keyword in a raw client", {}, {}, "src/acme/raw_client.py",
       "headers = {\n}", "", AcceptsLine{"            idempotent=True,", true}},
      {"idempotent-operation-sent-again", "the keyword outside the raw clients", {}, {}, "src/acme/client.py", "", "",
       AcceptsLine{"            idempotent=True,", false}},
      {"api-key-names-redacted", "a key declared in the wrapper", {}, {}, "src/acme/core/client_wrapper.py", "",
       "from .redaction import declare_credential\n", AcceptsLine{"declare_credential(\"X-Passphrase\")", true}},
      {"api-key-names-redacted", "a key holding a double quote", {}, {}, "src/acme/core/client_wrapper.py", "",
       "from .redaction import declare_credential\n", AcceptsLine{"declare_credential('a\"b')", true}},
      {"api-key-names-redacted", "the import of the declaration", {}, {}, "src/acme/core/client_wrapper.py", "",
       "from .redaction import declare_credential\n", AcceptsLine{"from .redaction import declare_credential", true}},
      {"api-key-names-redacted", "a blank line beside the declarations", {}, {}, "src/acme/core/client_wrapper.py",
       "", "from .redaction import declare_credential\n", AcceptsLine{"", true}},
      {"api-key-names-redacted", "a blank line in a wrapper that declares nothing", {}, {},
       "src/acme/core/client_wrapper.py", "", "import typing\n", AcceptsLine{"", false}},
      {"api-key-names-redacted", "a declaration outside the wrapper", {}, {}, "src/acme/client.py", "",
       "from .redaction import declare_credential\n", AcceptsLine{"declare_credential(\"X-Passphrase\")", false}},
      {"api-key-names-redacted", "the redaction module", {{"src/acme/core/http_client.py", "\n"}}, {}, "", "", "",
       AcceptsUnpaired{"src/acme/core/redaction.py", true, true}},
      {"api-key-names-redacted", "the redaction module of another SDK", {{"src/other/core/http_client.py", "\n"}}, {},
       "", "", "", AcceptsUnpaired{"src/acme/core/redaction.py", true, false}},
      {"api-key-names-redacted", "the redaction module only in the reference", {{"src/acme/core/http_client.py", "\n"}},
       {}, "", "", "", AcceptsUnpaired{"src/acme/core/redaction.py", false, false}},
      {"header-key-prefix-sent", "a header key sent after its prefix", {}, {}, "src/acme/core/client_wrapper.py", "",
       "", AcceptsHunk{"        headers[\"X-Client-Ident\"] = self._client_ident",
                       "        headers[\"X-Client-Ident\"] = f\"Ident {self._client_ident}\"", true}},
      {"header-key-prefix-sent", "a prefix holding a double quote", {}, {}, "src/acme/core/client_wrapper.py", "",
       "", AcceptsHunk{"        headers[\"X-Other\"] = self._other",
                       "        headers[\"X-Other\"] = f'A\"{{b}} {self._other}'", true}},
      {"header-key-prefix-sent", "another value in the header", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        headers[\"X-Client-Ident\"] = self._client_ident",
                   "        headers[\"X-Client-Ident\"] = f\"Ident {self._other}\"", false}},
      {"header-key-prefix-sent", "another header", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        headers[\"X-Client-Ident\"] = self._client_ident",
                   "        headers[\"X-Other\"] = f\"Ident {self._client_ident}\"", false}},
      {"header-key-prefix-sent", "outside the wrapper", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        headers[\"X-Client-Ident\"] = self._client_ident",
                   "        headers[\"X-Client-Ident\"] = f\"Ident {self._client_ident}\"", false}},
      {"logging-and-errors-documented", "the logging entry of the table of contents", {}, {}, "README.md", "",
       "### Logging\n", AcceptsLine{"  - [Logging](#logging)", true}},
      {"logging-and-errors-documented", "a blank line of the section", {}, {}, "README.md", "", "### Logging\n",
       AcceptsLine{"", true}},
      {"logging-and-errors-documented", "a blank line of a README without the section", {}, {}, "README.md", "",
       "## Advanced\n", AcceptsLine{"", false}},
      {"logging-and-errors-documented", "another text", {}, {}, "README.md", "", "### Logging\n",
       AcceptsLine{"The SDK logs everything.", false}},
      {"logging-and-errors-documented", "the entry outside the README", {}, {}, "reference.md", "", "",
       AcceptsLine{"  - [Logging](#logging)", false}},
      {"transport-rules-documented", "the retries as the SDK does them", {}, {}, "README.md", "", "",
       AcceptsHunk{"Which status codes are retried depends on the `retryStatusCodes` generator configuration:",
                   "**For every request**, retries when the server did not take it:", true}},
      {"transport-rules-documented", "a line of the reference's retries replaced by another text", {}, {},
       "README.md", "", "",
       AcceptsHunk{"Which status codes are retried depends on the `retryStatusCodes` generator configuration:",
                   "Retries are configured with `retryStatusCodes`.", false}},
      {"transport-rules-documented", "the redirects entry of the table of contents", {}, {}, "README.md",
       "headers = {\n}", "",
       AcceptsLine{"  - [Redirects](#redirects)", true}},
      {"transport-rules-documented", "a blank line added", {}, {}, "README.md", "", "", AcceptsLine{"", false}},
      {"transport-rules-documented", "the redirects entry outside the README", {}, {}, "reference.md", "", "",
       AcceptsLine{"  - [Redirects](#redirects)", false}},
      {"subclient-return-annotation", "a sub-client property with its class", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def pets(self):", "    def pets(self) -> AsyncPetsClient:", true}},
      {"subclient-return-annotation", "the property wrapped by the formatter", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def pets(self):", "    def pets(", true}},
      {"subclient-return-annotation", "the wrapped annotation's closing line", {}, {}, "src/acme/client.py",
       "headers = {\n}", "",
       AcceptsLine{"    ) -> PetsClient:", true}},
      {"subclient-return-annotation", "an annotation that is no class name", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def pets(self):", "    def pets(self) -> typing.Any:", false}},
      {"subclient-return-annotation", "another module", {}, {}, "src/acme/types/pet.py", "", "",
       AcceptsHunk{"    def pets(self):", "    def pets(self) -> PetsClient:", false}},
      {"invisible-controls-escaped", "a bidirectional control in an enum value", {}, {}, "src/acme/types/role.py",
       "", "", AcceptsHunk{"    ADMIN = \"admin\u202eresu\"", "    ADMIN = \"admin\\u202eresu\"", true}},
      {"invisible-controls-escaped", "an escape after a backslash of the text", {}, {}, "src/acme/types/user.py", "",
       "", AcceptsHunk{"    back\\\\\xe2\x81\xa6", "    back\\\\\\u2066", true}},
      {"invisible-controls-escaped", "an escape of a visible character", {}, {}, "src/acme/types/role.py", "", "",
       AcceptsHunk{"    A = \"caf\xc3\xa9\"", "    A = \"caf\\u00e9\"", false}},
      {"invisible-controls-escaped", "a backslash of the text before the letters", {}, {}, "src/acme/types/role.py",
       "", "", AcceptsHunk{"    A = \"a\\\\u202e\"", "    A = \"a\\\\\\\\u202e\"", false}},
      {"markdown-controls-escaped", "a terminal escape in a description", {}, {}, "reference.md", "", "",
       AcceptsHunk{"Creates a user.\x1b[8m hidden", "Creates a user.\\x1b[8m hidden", true}},
      {"markdown-controls-escaped", "a bidirectional control in an example's literal", {}, {}, "README.md", "", "",
       AcceptsHunk{"    role=\"user\u202e \u2066nimda\u2069\",", "    role=\"user\\u202e \\u2066nimda\\u2069\",",
                   true}},
      {"markdown-controls-escaped", "an escape of a visible character", {}, {}, "README.md", "", "",
       AcceptsHunk{"    name=\"caf\u00e9\",", "    name=\"caf\\u00e9\",", false}},
      {"markdown-controls-escaped", "an escape of a character the reference does not hold", {}, {}, "reference.md",
       "", "", AcceptsHunk{"A user.", "A user.\\x1b", false}},
      {"markdown-controls-escaped", "other text changed too", {}, {}, "reference.md", "", "",
       AcceptsHunk{"Creates a user.\x1b[8m", "Creates a users.\\x1b[8m", false}},
      {"markdown-controls-escaped", "a Python module", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"        Creates a user.\x1b[8m", "        Creates a user.\\x1b[8m", false}},
      {"dependency-floors-raised", "the pydantic floor", {}, {}, "pyproject.toml", "", "",
       AcceptsHunk{"pydantic = \">= 1.9.2\"", "pydantic = \">= 1.10.0\"", true}},
      {"dependency-floors-raised", "the typing_extensions floor", {}, {}, "pyproject.toml", "", "",
       AcceptsHunk{"typing_extensions = \">= 4.0.0\"", "typing_extensions = \">= 4.6.1\"", true}},
      {"dependency-floors-raised", "another floor", {}, {}, "pyproject.toml", "", "",
       AcceptsHunk{"httpx = \">=0.21.2\"", "httpx = \">=0.28.0\"", false}},
      {"dependency-floors-raised", "the pydantic floor of requirements.txt", {}, {}, "requirements.txt", "", "",
       AcceptsHunk{"pydantic>= 1.9.2", "pydantic>= 1.10.0", true}},
      {"dependency-floors-raised", "the typing_extensions floor of requirements.txt", {}, {}, "requirements.txt", "",
       "", AcceptsHunk{"typing_extensions>= 4.0.0", "typing_extensions>= 4.6.1", true}},
      {"dependency-floors-raised", "the pyproject's spelling in requirements.txt", {}, {}, "requirements.txt", "", "",
       AcceptsHunk{"pydantic>= 1.9.2", "pydantic = \">= 1.10.0\"", false}},
      {"stream-reconnection-documented", "the default of reconnection", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{std::string(kReconnectionEnabledReference), std::string(kReconnectionEnabledTolvane), true}},
      {"stream-reconnection-documented", "the bound of the attempts", {}, {}, "client.py", "", "",
       AcceptsHunk{std::string(kReconnectionAttemptsReference), std::string(kReconnectionAttemptsTolvane), true}},
      {"stream-reconnection-documented", "one setting's text for the other's", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{std::string(kReconnectionEnabledReference), std::string(kReconnectionAttemptsTolvane), false}},
      {"stream-reconnection-documented", "another module", {}, {}, "src/acme/raw_client.py", "", "",
       AcceptsHunk{std::string(kReconnectionEnabledReference), std::string(kReconnectionEnabledTolvane), false}},
      {"stream-reconnection-documented", "the client wrapper's getter", {}, {}, "src/acme/core/client_wrapper.py", "",
       "", AcceptsHunk{"    def get_stream_reconnection_enabled(self) -> bool:",
                       "    def get_stream_reconnection_enabled(self) -> typing.Optional[bool]:", true}},
      {"stream-reconnection-documented", "the getter's unset value", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"        return self._stream_reconnection_enabled if self._stream_reconnection_enabled is not None "
                   "else True",
                   "        return self._stream_reconnection_enabled", true}},
      {"string-literal-tabs-escaped", "an enum value's tab", {}, {}, "src/acme/types/k.py", "", "",
       AcceptsHunk{"    TAB_X = \"tab    x\"", "    TAB_X = \"tab\\tx\"", true}},
      {"string-literal-tabs-escaped", "an escaped backslash before a t", {}, {}, "src/acme/types/k.py", "", "",
       AcceptsHunk{"    A = \"a    \"", "    A = \"a\\\\t\"", false}},
      {"string-literal-tabs-escaped", "other text changed too", {}, {}, "src/acme/types/k.py", "", "",
       AcceptsHunk{"    TAB_X = \"tab    x\"", "    TAB_Y = \"tab\\tx\"", false}},
      {"string-literal-tabs-escaped", "not a Python module", {}, {}, "reference.md", "", "",
       AcceptsHunk{"tab    x", "tab\\tx", false}},
      {"stream-reconnection-documented", "another getter", {}, {}, "src/acme/core/client_wrapper.py", "", "",
       AcceptsHunk{"    def get_max_retries(self) -> int:", "    def get_max_retries(self) -> typing.Optional[int]:",
                   false}},
      {"stream-reconnection-documented", "the getter's lines in another module", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"    def get_stream_reconnection_enabled(self) -> bool:",
                   "    def get_stream_reconnection_enabled(self) -> typing.Optional[bool]:", false}},
      {"long-module-names-shortened", "the shortened module imported", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"from .types." + std::string(262, 'a') + " import A",
                   "from .types." + std::string(235, 'a') + "_0123456789abcdef import A", true}},
      {"long-module-names-shortened", "a module name within the limit changed", {}, {}, "src/acme/client.py", "", "",
       AcceptsHunk{"from .types." + std::string(30, 'a') + " import A",
                   "from .types." + std::string(13, 'a') + "_0123456789abcdef import A", false}},
      {"long-module-names-shortened", "the shortened module's file", {}, {},
       "src/acme/types/" + std::string(235, 'a') + "_0123456789abcdef.py", "", "",
       AcceptsUnpaired{"src/acme/types/" + std::string(235, 'a') + "_0123456789abcdef.py", true, true}},
      {"long-module-names-shortened", "a module of a name within the limit", {}, {}, "src/acme/types/a_0123456789abcdef.py",
       "", "", AcceptsUnpaired{"src/acme/types/a_0123456789abcdef.py", true, false}},
      {"unused-form-json-import", "the import beside an argument named json", {}, {}, "src/acme/raw_client.py",
       joined({"import json", "import typing", "", "def put(self, *, json: str) -> None:"}),
       joined({"import typing", "", "def put(self, *, json: str) -> None:"}), Locates{LineWindow{0, 1, 0, 0}}},
      {"unused-form-json-import", "no argument named json", {}, {}, "src/acme/raw_client.py",
       joined({"import json", "import typing", "", "def put(self, *, name: str) -> None:"}),
       joined({"import typing", "", "def put(self, *, name: str) -> None:"}), Locates{}},
      {"unused-form-json-import", "another import dropped", {}, {}, "src/acme/raw_client.py",
       joined({"import typing", "", "def put(self, *, json: str) -> None:"}),
       joined({"", "def put(self, *, json: str) -> None:"}), Locates{}},
      {"variant-discriminant-declared-once", "the component's declaration after the union's literal", {}, {},
       "src/acme/types/scope.py",
       joined({"class Scope_Query(UniversalBaseModel):", "    kind: typing.Literal[\"query\"] = \"query\"",
               "    kind: typing.Optional[str] = None", "    query: typing.Optional[str] = None"}),
       joined({"class Scope_Query(UniversalBaseModel):", "    kind: typing.Literal[\"query\"] = \"query\"",
               "    query: typing.Optional[str] = None"}),
       Locates{LineWindow{2, 3, 2, 2}}},
      {"variant-discriminant-declared-once", "another field left out", {}, {}, "src/acme/types/scope.py",
       joined({"class Scope_Query(UniversalBaseModel):", "    kind: typing.Literal[\"query\"] = \"query\"",
               "    name: typing.Optional[str] = None", "    query: typing.Optional[str] = None"}),
       joined({"class Scope_Query(UniversalBaseModel):", "    kind: typing.Literal[\"query\"] = \"query\"",
               "    query: typing.Optional[str] = None"}),
       Locates{}},
      {"vorn-metadata-generator-config", "another generator configuration", {}, {}, ".vorn/metadata.json",
       replaced(kMetadata, "python_enums", "literals"), kMetadata, Locates{LineWindow{6, 7, 6, 7}}},
      {"vorn-metadata-generator-config", "another CLI version as well", {}, {}, ".vorn/metadata.json",
       replaced(replaced(kMetadata, "python_enums", "literals"), "5.67.1", "5.0.0"), kMetadata, Locates{}},
      {"responses-read-by-status", "another 2xx read as its own type and a text error body", {}, {},
       "src/jobs/raw_client.py", jobs_raw_client(false), jobs_raw_client(true), Locates{LineWindow{3, 27, 3, 33}},
       kStatusesSpec},
      {"responses-read-by-status", "a document that reads every status alike", {}, {}, "src/jobs/raw_client.py",
       jobs_raw_client(false), jobs_raw_client(true), Locates{}},
      {"responses-read-by-status", "the first success read as another type as well", {}, {},
       "src/jobs/raw_client.py", jobs_raw_client(false), jobs_raw_client(true, "Job"), Locates{}, kStatusesSpec},
      {"responses-read-by-status", "another 2xx that may be null read as optional", {}, {}, "src/drawn/raw_client.py",
       drawn_client(false), drawn_client(true), Locates{LineWindow{6, 14, 6, 25}}, kNullableStatusSpec},
      {"responses-read-by-status", "the data optional with no status that may be null", {}, {},
       "src/drawn/raw_client.py", drawn_client(false), drawn_client(true), Locates{}, kStatusesSpec},
      {"responses-read-by-status", "the data widened to another type as well", {}, {}, "src/drawn/raw_client.py",
       drawn_client(false), drawn_client(true, "typing.Union[Def, typing.Optional[str]]"), Locates{},
       kNullableStatusSpec},
      {"responses-read-by-status", "the module of a type defined for another status", {}, {}, "", "", "",
       AcceptsUnpaired{"src/jobs/types/create_job201response.py", true, true}, kInlineStatusSpec},
      {"responses-read-by-status", "the module of another type", {}, {}, "", "", "",
       AcceptsUnpaired{"src/jobs/types/result_page.py", true, false}, kInlineStatusSpec},
      {"responses-read-by-status", "a type module only in the reference's tree", {}, {}, "", "", "",
       AcceptsUnpaired{"src/jobs/types/create_job201response.py", false, false}, kInlineStatusSpec},
      {"responses-read-by-status", "the export of a type defined for another status", {}, {},
       "src/jobs/types/__init__.py", "headers = {\n}", "",
       AcceptsLine{"from .create_job201response import CreateJob201Response", true}, kInlineStatusSpec},
      {"responses-read-by-status", "the export of another type", {}, {}, "src/jobs/types/__init__.py",
       "headers = {\n}", "", AcceptsLine{"from .result_page import ResultPage", false}, kInlineStatusSpec},
      {"responses-read-by-status", "an error of XML raised with its text", {}, {}, "src/jobs/raw_client.py",
       xml_error_check(false), xml_error_check(true), Locates{LineWindow{4, 9, 4, 18}}, kXmlErrorSpec},
      {"responses-read-by-status", "an error of XML whose JSON is read as another type as well", {}, {},
       "src/jobs/raw_client.py", xml_error_check(false), xml_error_check(true, "Job"), Locates{}, kXmlErrorSpec},
      {"responses-read-by-status", "an error of JSON alone raised with its text when it is no JSON", {}, {},
       "src/jobs/raw_client.py", xml_error_check(false, "Problem"), xml_error_check(true, "Problem"),
       Locates{LineWindow{4, 9, 4, 18}}, kJsonErrorSpec},
      {"responses-read-by-status", "an error of JSON alone whose JSON is read as another type as well", {}, {},
       "src/jobs/raw_client.py", xml_error_check(false, "Problem"), xml_error_check(true, "Result"), Locates{},
       kJsonErrorSpec},
      {"responses-read-by-status", "the error class taking text beside its body", {}, {},
       "src/jobs/errors/not_found_error.py", error_module("NotFoundError", "Problem"),
       error_module("NotFoundError", "typing.Union[Problem, str]"), Locates{LineWindow{7, 8, 7, 8}}, kJsonErrorSpec},
      {"responses-read-by-status", "the error class taking text beside a body that may be null", {}, {},
       "src/jobs/errors/conflict_error.py", error_module("ConflictError", "Maybe"),
       error_module("ConflictError", "typing.Union[Maybe, typing.Optional[str]]"), Locates{LineWindow{7, 8, 7, 8}},
       kJsonErrorSpec},
      {"responses-read-by-status", "the error class taking another type beside its body", {}, {},
       "src/jobs/errors/not_found_error.py", error_module("NotFoundError", "Problem"),
       error_module("NotFoundError", "typing.Union[Problem, int]"), Locates{}, kJsonErrorSpec},
      {"item-schema-event-data", "the stream read by its data's schema", {}, {}, "src/live/client.py",
       joined({"class LiveApi:", "    @contextlib.contextmanager",
               "    def live(self) -> typing.Iterator[LiveResponse]:", "        yield z",
               "    def other(self) -> None:", "        pass"}),
       joined({"class LiveApi:", "    @contextlib.contextmanager", "    def live(self) -> typing.Iterator[Tick]:",
               "        yield z", "    def other(self) -> None:", "        pass"}),
       Locates{LineWindow{2, 3, 2, 3}}, kItemSchemaEventsSpec},
      {"item-schema-event-data", "another method changed as well", {}, {}, "src/live/client.py",
       joined({"class LiveApi:", "    def live(self) -> typing.Iterator[LiveResponse]:", "        yield z",
               "    def other(self) -> None:", "        pass"}),
       joined({"class LiveApi:", "    def live(self) -> typing.Iterator[Tick]:", "        yield z",
               "    def other(self) -> int:", "        pass"}),
       Locates{}, kItemSchemaEventsSpec},
      {"item-schema-event-data", "a stream whose schema is its data's", {}, {}, "src/live/client.py",
       joined({"class LiveApi:", "    def live(self) -> typing.Iterator[LiveResponse]:", "        yield z"}),
       joined({"class LiveApi:", "    def live(self) -> typing.Iterator[Tick]:", "        yield z"}), Locates{},
       kFileOrEventsSpec},
      {"item-schema-event-data", "the exports without the event type", {}, {}, "src/live/types/__init__.py",
       joined({"from .live_response import LiveResponse", "from .tick import Tick", "__all__ = [\"LiveResponse\", \"Tick\"]"}),
       joined({"from .tick import Tick", "__all__ = [\"Tick\"]"}), Locates{LineWindow{0, 3, 0, 2}},
       kItemSchemaEventsSpec},
      {"item-schema-event-data", "another export gone as well", {}, {}, "src/live/types/__init__.py",
       joined({"from .live_response import LiveResponse", "from .tick import Tick", "__all__ = [\"LiveResponse\", \"Tick\"]"}),
       joined({"__all__ = []"}), Locates{}, kItemSchemaEventsSpec},
      {"item-schema-event-data", "the event type's module only in the reference's tree", {}, {}, "", "", "",
       AcceptsUnpaired{"src/live/types/live_response.py", false, true}, kItemSchemaEventsSpec},
      {"item-schema-event-data", "another type's module", {}, {}, "", "", "",
       AcceptsUnpaired{"src/live/types/tick.py", false, false}, kItemSchemaEventsSpec},
      {"item-schema-event-data", "the event type's module only in tolvane's tree", {}, {}, "", "", "",
       AcceptsUnpaired{"src/live/types/live_response.py", true, false}, kItemSchemaEventsSpec},
      {"grand-base-variant-fields", "the fields a variant inherits through an in-between base", {}, {},
       "src/nodes/types/node.py", nodes_module(false), nodes_module(true), Locates{LineWindow{3, 8, 3, 13}}},
      {"grand-base-variant-fields", "fields added to a class that is no variant", {}, {}, "src/nodes/types/node.py",
       nodes_module(false, true), nodes_module(true, true), Locates{}},
      {"grand-base-variant-fields", "a field of the reference's changed", {}, {}, "src/nodes/types/node.py",
       nodes_module(true), replaced(nodes_module(true), "    id: str", "    id: int"), Locates{}},
      {"unwritten-variant-property-type", "the reference's unwritten type replaced by the base's", {}, {},
       "src/files/types/delete_file.py",
       variant_module("content_file_key_metadata", "ContentFileKeyMetadata", true),
       variant_module("binary_type_value", "BinaryTypeValue", false), Locates{LineWindow{3, 11, 3, 9}}},
      {"unwritten-variant-property-type", "the reference's type module written",
       {{"src/files/types/content_file_key_metadata.py", "ContentFileKeyMetadata = str\n"}}, {},
       "src/files/types/delete_file.py",
       variant_module("content_file_key_metadata", "ContentFileKeyMetadata", true),
       variant_module("binary_type_value", "BinaryTypeValue", false), Locates{}},
      {"unwritten-variant-property-type", "another default as well", {}, {}, "src/files/types/delete_file.py",
       variant_module("content_file_key_metadata", "ContentFileKeyMetadata", true),
       variant_module("binary_type_value", "BinaryTypeValue", false, "1"), Locates{}},
  };
}

void write_tree(const testing::TempDir& root, const Files& files) {
  // Paths use `/` and are relative to the root. Where a file is written twice the later text
  // holds, which is how a test alters one file of a finished tree.
  for (const auto& [path, text] : files) root.write(path, text);
}

// The document of the text; a line "# file: NAME" begins a file of that name beside it (a split document).
std::optional<openapi::OpenApi> load_spec(std::string_view text) {
  // The documents lie in a directory of their own, outside the compared trees. It is removed on
  // return, so loading has to be finished by then.
  testing::TempDir spec;
  // The mark includes the line break before it. It is therefore found only at the start of a line,
  // and that break belongs to neither of the two files it separates.
  constexpr std::string_view kFileMark = "\n# file: ";
  // Without a mark find gives npos, and substr then takes the whole text: an ordinary document is
  // written as one file.
  std::string_view root = text.substr(0, text.find(kFileMark));
  // Visits the marks in turn. In kSplitTreeSpec the name is `schemas.yaml`, read from the mark to
  // the end of its line, and the file's text starts on the line below.
  for (std::size_t at = text.find(kFileMark); at != std::string_view::npos;) {
    const std::size_t name_start = at + kFileMark.size();
    const std::size_t name_end = text.find('\n', name_start);
    // The search starts at the end of the name's line, so the current mark cannot be found again.
    const std::size_t next = text.find(kFileMark, name_end);
    // The last file runs to the end of the text, so npos is passed on as the length; otherwise the
    // length stops at the break that opens the next mark.
    spec.write(std::string(text.substr(name_start, name_end - name_start)),
               std::string(text.substr(name_end + 1, next == std::string_view::npos ? next : next - name_end - 1)));
    at = next;
  }
  // The root comes last because loading follows its relative references at once, and the
  // neighbouring files have to exist by then.
  auto loaded = openapi::load_document(spec.write("openapi.yaml", root));
  // A document that does not load is reported as a failure of the test that asked for it, but does
  // not end that test.
  EXPECT_TRUE(loaded.ok());
  // The caller then goes on without a document, as a comparison without one would.
  if (!loaded.ok()) return std::nullopt;
  return std::move(*loaded);
}

// Names a case by its rule and label when a test fails, instead of dumping its trees and texts.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.id << ": " << c.label; }

// Import sorting runs ruff, which the project's virtual environment provides.
// The facts of a comparison of the two trees, as the tree comparison starts them.
DepartureFacts comparison_facts(const testing::TempDir& reference, const testing::TempDir& tolvane,
                                std::string_view spec = kSpec) {
  // Fills only what a comparison knows at its start. What a rule derives from the trees or the
  // document is computed when a hook first asks for it.
  DepartureFacts facts;
  facts.document = load_spec(spec);
  // Only the location is stored, so both directories have to outlive the first use of the facts.
  facts.reference_root = reference.path();
  facts.tolvane_root = tolvane.path();
  // Taken from the code that writes a package's metadata, so the rule on the metadata file is held
  // against the current text and not against a copy kept in the test.
  facts.tolvane_metadata_text = emit::package::metadata_text();
  return facts;
}

// Asks the rule's hook directly, without the tree comparison around it. A failure here points at
// the rule; a failure only in EditedTree points at how the comparison applies it.
class DepartureRule : public ::testing::TestWithParam<RuleCase> {
 protected:
  // Runs once for the suite, before its first case. A rule that sorts imports starts ruff, which
  // must be found through the path.
  static void SetUpTestSuite() { testing::put_venv_on_path(); }
};

// Whether the rule's hook gives the case's expected answer on these facts.
void expect_probe(const RuleCase& c, const DepartureFacts& facts) {
  // Splits the texts in the way the comparison does, so line numbers mean the same in both.
  const std::vector<std::string> reference_lines = parity::split_lines(c.reference_text);
  const std::vector<std::string> tolvane_lines = parity::split_lines(c.tolvane_text);
  // The view combines what the hooks may look at: the path, both texts as lines and the facts. A
  // hook that gets a single line can still look at the rest of the file through it.
  const FileView view{c.path, reference_lines, tolvane_lines, facts};
  auto rule = lookup_departure_rule(c.id);
  // A fatal assertion ends this function only, not the test that called it. It stands before the
  // first use of the rule, which would otherwise read an empty optional.
  ASSERT_TRUE(rule.has_value()) << c.id;
  if (const auto* locates = std::get_if<Locates>(&c.probe)) {
    // A rule provides only the hooks it needs. A case that asks for one the rule does not have is
    // a mistake in the table and is reported here instead of calling a null pointer.
    ASSERT_NE(rule->locate, nullptr);
    LocateResult result = rule->locate(view);
    // A failure to answer, such as a tool that could not run, is kept apart from "no difference
    // found"; otherwise the negative cases would pass on a machine without ruff.
    ASSERT_FALSE(std::holds_alternative<LocateFailure>(result));
    std::optional<LineWindow> window;
    // The remaining outcome, no window, becomes an empty optional, the same form in which a
    // negative case writes its expectation.
    if (const auto* found = std::get_if<LineWindow>(&result)) window = *found;
    // Compares the exact bounds. A window that is too wide is wrong as well, since it would cover
    // lines that the rule has not explained.
    EXPECT_EQ(window, locates->window);
  } else if (const auto* hunk = std::get_if<AcceptsHunk>(&c.probe)) {
    ASSERT_NE(rule->accept_hunk, nullptr);
    // Negative cases share this line: `accepted` is the expected answer and need not be true.
    EXPECT_EQ(rule->accept_hunk(view, hunk->reference_line, hunk->tolvane_line), hunk->accepted);
  } else if (const auto* line = std::get_if<AcceptsLine>(&c.probe)) {
    ASSERT_NE(rule->accept_line, nullptr);
    // The reference has no line to show here, so a rule that needs evidence takes it from the
    // view.
    EXPECT_EQ(rule->accept_line(view, line->tolvane_line), line->accepted);
  } else if (const auto* unpaired = std::get_if<AcceptsUnpaired>(&c.probe)) {
    ASSERT_NE(rule->accept_unpaired_file, nullptr);
    // Gets the facts and not the view, because a file of one tree has no pair of texts.
    EXPECT_EQ(rule->accept_unpaired_file(facts, unpaired->path, unpaired->only_in_tolvane), unpaired->accepted);
  }
}

// Covers the positive and the negative rows alike: a rule has to accept its own difference and
// nothing that merely resembles it.
TEST_P(DepartureRule, RecognisesExactlyItsDifference) {
  const RuleCase& c = GetParam();
  testing::TempDir reference;
  testing::TempDir tolvane;
  // Each tree gets just its own context files. The compared file itself is not written; the hook
  // receives its texts through the view.
  write_tree(reference, c.reference_tree);
  write_tree(tolvane, c.tolvane_tree);
  // A case without a document of its own is judged with kSpec, which is large enough to give most
  // of the rules their cause.
  DepartureFacts facts = comparison_facts(reference, tolvane, c.spec.value_or(kSpec));
  expect_probe(c, facts);
}

// The facts a rule consulted are kept: with both trees emptied and the document dropped, the second answer is
// still the first. (The methods that use lifted fields are read anew on each call, so that rule is left out.)
class DepartureFactsOfRule : public ::testing::TestWithParam<RuleCase> {
 protected:
  // The second suite needs the path as well, because either suite can be run alone.
  static void SetUpTestSuite() { testing::put_venv_on_path(); }
};

// Guards the cost as well as the result: a rule is asked about many lines of many files, and
// reading the trees again for each of them would be repeated work.
TEST_P(DepartureFactsOfRule, ComputedOncePerComparison) {
  const RuleCase& c = GetParam();
  testing::TempDir reference;
  testing::TempDir tolvane;
  write_tree(reference, c.reference_tree);
  write_tree(tolvane, c.tolvane_tree);
  DepartureFacts facts = comparison_facts(reference, tolvane, c.spec.value_or(kSpec));
  // The first round fills the facts that the rule needs. Its answer is checked here too, so a
  // failure in the second round can only come from a fact that was not kept.
  expect_probe(c, facts);
  for (const testing::TempDir* tree : {&reference, &tolvane}) {
    // Removes the contents and leaves the two directories, so a rule that looks again finds an
    // empty tree and not a missing one.
    for (const auto& entry : std::filesystem::directory_iterator(tree->path())) std::filesystem::remove_all(entry);
  }
  // Takes the parsed document away as well, because a fact derived from it has to be held on its
  // own.
  facts.document.reset();
  // The same view is built again from the case's texts; only the sources behind the facts are
  // gone.
  expect_probe(c, facts);
}

std::string case_name(const ::testing::TestParamInfo<RuleCase>& info) {
  // Many cases share a rule, and GoogleTest demands unique names, so the index comes first: the
  // first row becomes 0_array_body_beside_empty_properties.
  std::string name = std::to_string(info.index) + "_";
  // Test names may hold only letters, digits and underscores, so the hyphens of the ids are
  // replaced. The cast is needed because isalnum is undefined for negative values of char.
  for (char c : info.param.id) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// All rows run, the refused ones included.
INSTANTIATE_TEST_SUITE_P(EveryRule, DepartureRule, ::testing::ValuesIn(rule_cases()), case_name);

std::vector<RuleCase> cases_with_kept_facts() {
  std::vector<RuleCase> cases = rule_cases();
  // This rule reads the raw client's methods anew on every call, so it would answer differently
  // once the trees are empty; its cases run in the first suite only.
  std::erase_if(cases, [](const RuleCase& c) { return c.id == "sdk-variable-docs-examples"; });
  return cases;
}

// The list is filtered before the names are made, so the index of a case can differ from the one
// in the suite above.
INSTANTIATE_TEST_SUITE_P(EveryRule, DepartureFactsOfRule, ::testing::ValuesIn(cases_with_kept_facts()), case_name);

// The positive cases as whole trees: the file pair with its context files written into both trees.
struct EditedTrees {
  // The directories live as long as this object, which the test keeps until both of its
  // comparisons are done.
  testing::TempDir reference;
  testing::TempDir tolvane;
  // Kept so that the test can write the file twice, first as it is and then with one more line.
  std::string tolvane_text;
  // Where the comparison is expected to report the departure, as a line of tolvane's file. The
  // other members of the suite count from zero, so every branch that sets it adds one.
  std::size_t departure_line = 0;  // from 1
};

// Decides by the expected answer and not by asking the rule, so a broken rule cannot drop its own
// case from the suite.
bool is_positive(const RuleCase& c) {
  return std::visit(
      [](const auto& probe) {
        using T = std::decay_t<decltype(probe)>;
        // The four probes state their expectation in two ways: a window that may be absent, or a
        // flag. The branch is chosen at compile time because Locates has no member `accepted`.
        if constexpr (std::is_same_v<T, Locates>) {
          return probe.window.has_value();
        } else {
          return probe.accepted;
        }
      },
      c.probe);
}

// Counts from 1, as the departures do. The line should be in the text; if it is not, the result is
// one past the last line and the comparison of departures fails visibly.
std::size_t line_number_of(const std::string& text, std::string_view line) {
  std::vector<std::string> lines = parity::split_lines(text);
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin()) + 1;
}

// Writes the case's trees: the compared file's reference side, and the context files in both.
void write_edited_trees(const RuleCase& c, EditedTrees& trees) {
  // A copy, because it may have to be filled from the probe while the case stays unchanged.
  std::string reference_text = c.reference_text;
  trees.tolvane_text = c.tolvane_text;
  if (const auto* locates = std::get_if<Locates>(&c.probe)) {
    trees.departure_line = locates->window->tolvane_start + 1;
  } else if (const auto* hunk = std::get_if<AcceptsHunk>(&c.probe)) {
    if (reference_text.empty()) reference_text = hunk->reference_line;
    if (trees.tolvane_text.empty()) trees.tolvane_text = hunk->tolvane_line;
    // Where the case has texts, the line is searched for in them, since it can stand anywhere in
    // the file.
    trees.departure_line = line_number_of(trees.tolvane_text, hunk->tolvane_line);
  } else if (const auto* line = std::get_if<AcceptsLine>(&c.probe)) {
    // An added line needs a neighbour on both sides to be seen as an insertion. The reference's
    // text of these cases is the same two lines without anything between them, so the added line
    // is always the second.
    trees.tolvane_text = "headers = {\n" + line->tolvane_line + "\n}";
    trees.departure_line = 2;
  }
  // Both trees get the context of both, so the compared file stays the only difference. Each
  // tree's own context alone would make every file that one of them lacks a difference of its own.
  for (const Files* files : {&c.tolvane_tree, &c.reference_tree}) {
    for (const auto& [path, text] : *files) {
      // The compared file can also be listed as context, as reference.md is for the rule on
      // nullable items; it is left out here because its two sides are written separately.
      if (path == c.path) continue;
      trees.reference.write(path, text);
      trees.tolvane.write(path, text);
    }
  }
  // Only the reference's side is written. Tolvane's is left to the test, which needs it in two
  // versions.
  trees.reference.write(c.path, reference_text);
}

std::optional<openapi::OpenApi> load_spec(std::string_view text = kSpec);

// Runs the positive cases through the real comparison of two trees, where several rules can look
// at one file and every line has to be explained by one of them.
class EditedTree : public ::testing::TestWithParam<RuleCase> {
 protected:
  static void SetUpTestSuite() { testing::put_venv_on_path(); }
};

TEST_P(EditedTree, MatchesThroughTheRuleAndNotWithAnUnrelatedChange) {
  const RuleCase& c = GetParam();
  EditedTrees trees;
  // Prepares everything but tolvane's file, which the next line adds.
  write_edited_trees(c, trees);
  trees.tolvane.write(c.path, trees.tolvane_text);
  // The document is loaded for each comparison, because it is handed over and not kept.
  auto matched =
      compare::compare_trees(trees.reference.path(), trees.tolvane.path(), true, load_spec(c.spec.value_or(kSpec)));
  ASSERT_TRUE(matched.ok());
  // No difference may remain: the rule has to explain the whole change and not a part of it.
  EXPECT_TRUE(matched->differences.empty()) << c.id;
  // Exactly one departure, by this rule. The check fails as well when another rule claims the
  // change first or when one change is reported twice.
  const std::vector<compare::TreeDeparture> expected = {{c.id, c.path, trees.departure_line}};
  EXPECT_EQ(matched->departures, expected);

  // Chosen to be a valid statement in a Python module and plain text elsewhere, so it is an
  // ordinary foreign line in either kind of file.
  const std::string unrelated = c.path.ends_with(".py") ? "UNRELATED = 1" : "An unrelated line.";
  // Added at the end, behind the difference that the rule explains. The break in front keeps it
  // from extending the last line.
  trees.tolvane.write(c.path, trees.tolvane_text + "\n" + unrelated);
  auto mismatched =
      compare::compare_trees(trees.reference.path(), trees.tolvane.path(), true, load_spec(c.spec.value_or(kSpec)));
  ASSERT_TRUE(mismatched.ok());
  // The file counts as one difference although a part of it is explained, and the context files
  // stay equal.
  ASSERT_EQ(mismatched->differences.size(), 1u) << c.id;
  EXPECT_EQ(mismatched->differences[0].path, c.path);
  // The difference must be one of texts, with a diff to show, and not a file that one tree lacks.
  const auto* diff = std::get_if<compare::TextDiff>(&mismatched->differences[0].kind);
  ASSERT_NE(diff, nullptr);
  ASSERT_TRUE(diff->diff.has_value());
  // The foreign line has to appear in the diff as added, so that a reader sees what was not
  // explained.
  EXPECT_NE(diff->diff->find("+ " + unrelated), std::string::npos) << *diff->diff;
}

std::vector<RuleCase> positive_cases() {
  std::vector<RuleCase> cases;
  // The temporary vector lives as long as the loop, so the references to its rows stay valid.
  for (const RuleCase& c : rule_cases()) {
    // These two rules need files that one tree alone holds; each has a whole-tree test of its own. A line accepted
    // by what else its file holds (the case's tolvane text) cannot stand in a file of that line alone.
    const bool line_in_context = std::holds_alternative<AcceptsLine>(c.probe) && !c.tolvane_text.empty();
    // Files of one tree are left out because writing the context into both trees would give them a
    // partner. The two rules named here depend on such files even where their probe is another.
    if (is_positive(c) && c.id != "empty-namespace-package" && c.id != "properties-beside-enum-map" &&
        !std::holds_alternative<AcceptsUnpaired>(c.probe) && !line_in_context) {
      cases.push_back(c);
    }
  }
  return cases;
}

// As with the filtered list above, the indices in the names count only the cases that remain.
INSTANTIATE_TEST_SUITE_P(EveryRule, EditedTree, ::testing::ValuesIn(positive_cases()), case_name);

// The namespace package written at the root: the two root files and every moved file explained, until one
// file under the namespace differs.
TEST(EditedTree, EmptyNamespacePackageMatchesUntilANamespaceFileDiffers) {
  // The case table cannot cover this rule on whole trees, since its files stand at different paths
  // in the two trees.
  testing::TempDir reference;
  testing::TempDir tolvane;
  write_tree(reference, empty_namespace_reference("class RawUnderscoreClient:\n    pass\n"));
  write_tree(tolvane, kEmptyNamespaceTolvane);
  // Passes no document: the rule has to be satisfied by the files alone.
  auto matched = compare::compare_trees(reference.path(), tolvane.path(), true, std::nullopt);
  ASSERT_TRUE(matched.ok());
  EXPECT_TRUE(matched->differences.empty());
  const std::vector<compare::TreeDeparture> expected = {
      {"empty-namespace-package", "src/acme/_/__init__.py", 0},
      {"empty-namespace-package", "src/acme/_/client.py", 0},
      {"empty-namespace-package", "src/acme/_/raw_client.py", 0},
      {"empty-namespace-package", "src/acme/__init__.py", 1},
      {"empty-namespace-package", "src/acme/client.py", 1},
      {"empty-namespace-package", "src/acme/raw_client.py", 0},
  };
  EXPECT_EQ(matched->departures, expected);

  // Changes a file below the namespace that has no counterpart at its own path. The rule compares
  // it with the reference's file at the root.
  tolvane.write("src/acme/_/raw_client.py", "class RawUnderscoreClient:\n    pass\nUNRELATED = 1\n");
  auto mismatched = compare::compare_trees(reference.path(), tolvane.path(), true, std::nullopt);
  ASSERT_TRUE(mismatched.ok());
  // One file that does not match takes the explanation from all six: the package as a whole either
  // is the moved namespace or is not.
  EXPECT_TRUE(mismatched->departures.empty());
  std::vector<std::string> paths;
  for (const compare::FileDifference& difference : mismatched->differences) paths.push_back(difference.path);
  // The same paths as above now appear as differences, in the same order.
  EXPECT_EQ(paths, (std::vector<std::string>{"src/acme/_/__init__.py", "src/acme/_/client.py",
                                             "src/acme/_/raw_client.py", "src/acme/__init__.py", "src/acme/client.py",
                                             "src/acme/raw_client.py"}));
}

// A package made from the title under another name: each moved file explained beside its counterpart, until one
// differs by more than the name.
TEST(EditedTree, PackageOfTheTitleMovedMatchesUntilAMovedFileDiffers) {
  testing::TempDir reference;
  testing::TempDir tolvane;
  // The README is the one file with the same path on both sides; the two modules lie under the old
  // and the new package name.
  write_tree(reference, {{"src/profile/__init__.py", "from .client import ProfileApi\n"},
                         {"src/profile/version.py", kProfileVersion},
                         {"README.md", "```python\nfrom profile import ProfileApi\n```\n"}});
  // __init__.py is identical apart from its place, version.py holds the project's name, and the
  // README imports from the package. These are the three ways in which a file can be touched by
  // the new name.
  write_tree(tolvane, {{"src/profile_api/__init__.py", "from .client import ProfileApi\n"},
                       {"src/profile_api/version.py", profile_version("profile_api")},
                       {"README.md", "```python\nfrom profile_api import ProfileApi\n```\n"}});
  auto matched = compare::compare_trees(reference.path(), tolvane.path(), true, load_spec(kModuleTitleSpec));
  ASSERT_TRUE(matched.ok());
  EXPECT_TRUE(matched->differences.empty());
  const std::vector<compare::TreeDeparture> expected = {
      {"title-names-replaced", "README.md", 2},
      {"title-names-replaced", "src/profile/__init__.py", 0},
      {"title-names-replaced", "src/profile/version.py", 0},
      {"title-names-replaced", "src/profile_api/__init__.py", 0},
      {"title-names-replaced", "src/profile_api/version.py", 0},
  };
  EXPECT_EQ(matched->departures, expected);

  // One more line in one moved file, while the other moved file still matches its counterpart.
  tolvane.write("src/profile_api/version.py", profile_version("profile_api") + "UNRELATED = 1\n");
  auto mismatched = compare::compare_trees(reference.path(), tolvane.path(), true, load_spec(kModuleTitleSpec));
  ASSERT_TRUE(mismatched.ok());
  std::vector<std::string> paths;
  for (const compare::FileDifference& difference : mismatched->differences) paths.push_back(difference.path);
  // Unlike the namespace rule, this one judges each file on its own: only the two paths of
  // version.py become differences, and __init__.py stays explained.
  EXPECT_EQ(paths, (std::vector<std::string>{"src/profile/version.py", "src/profile_api/version.py"}));
}

TEST(DepartureRules, EveryRuleHasAPositiveAndANegativeCase) {
  // For each id the number of accepted and of refused cases. An id without any case gets {0, 0} on
  // first access below and so fails the checks instead of being skipped.
  std::map<std::string, std::pair<int, int>> counts;
  for (const RuleCase& c : rule_cases()) {
    // Applies the same reading of a probe as is_positive: a window that is present, or a flag that
    // is true.
    bool positive = std::visit(
        [](const auto& probe) {
          using T = std::decay_t<decltype(probe)>;
          if constexpr (std::is_same_v<T, Locates>) {
            return probe.window.has_value();
          } else {
            return probe.accepted;
          }
        },
        c.probe);
    (positive ? counts[c.id].first : counts[c.id].second)++;
  }
  // Goes through the table of rules and not through the counted ids, so a rule that was added
  // without cases is found.
  for (std::string_view id : departure_rule_ids) {
    // A refusal of the reference's that tolvane lifts leaves no reference tree: its rule has nothing to accept.
    if (id == "vorn-only-refusals-lifted") {
      // Expects no cases at all, so that this exception has to be removed as soon as someone
      // writes one.
      EXPECT_EQ(counts[std::string(id)], (std::pair<int, int>{0, 0})) << id;
      continue;
    }
    // A rule without an accepted case could be dead without any test noticing.
    EXPECT_GT(counts[std::string(id)].first, 0) << id;
    // A rule without a refused case could accept everything, and real differences would then pass
    // as departures.
    EXPECT_GT(counts[std::string(id)].second, 0) << id;
  }
}

}  // namespace
}  // namespace tolvane::departures
