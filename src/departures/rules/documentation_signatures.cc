// The rules of README and reference documentation that contradicts the generated code: class name casing,
// stream return types, pagination in the flat layout and nullable array items; and of examples that now run:
// streams iterated, docstring examples that print what they iterate, environments snippets with credentials.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "departures/line_helpers.h"
#include "base/text_pieces.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::departures {

namespace {

// Turns the optional window from `differing_window` into the result a locate hook returns, with
// `std::monostate` standing for no window. The README rewriters below call it last, once their
// rewritten text has matched the other side.
LocateResult window_of(const FileView& view) {
  auto window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

// The run of identifier characters at the start of the text.
std::string identifier_prefix(std::string_view text) {
  std::string name;
  // The text is walked by code point, not by byte, so a character of several bytes is tested and
  // copied whole. A digit is accepted in first position too, and text that opens with another
  // character gives an empty name.
  for (char32_t c : platform::decode_utf8(text)) {
    if (c != U'_' && !platform::is_alphanumeric(c)) break;
    platform::append_utf8(name, c);
  }
  return name;
}

// Collects the names of classes defined at column zero in the tree's Python files; an indented
// class does not start with `class ` and is passed over. `class Holder(Base):` gives `Holder`,
// since the name ends at the first character that is neither alphanumeric nor an underscore.
std::set<std::string> compute_class_names(const std::filesystem::path& root) {
  std::set<std::string> names;
  for (const TreeFile& file : read_tree(root)) {
    if (!file.path.ends_with(".py")) continue;
    for (const std::string& line : text_lines(file.text)) {
      if (line.size() <= 6 || !line.starts_with("class ")) continue;
      std::string name = identifier_prefix(std::string_view(line).substr(6));
      if (!name.empty()) names.insert(name);
    }
  }
  return names;
}

// Maps a file's path and a method's name to the return annotation in its source, for checking what
// the documentation says a method returns. The text comes from line patterns rather than a Python
// parser, so it depends on methods being indented by exactly four spaces.
std::map<std::pair<std::string, std::string>, std::string> compute_method_return_annotations(
    const std::filesystem::path& root) {
  std::map<std::pair<std::string, std::string>, std::string> annotations;
  for (const TreeFile& file : read_tree(root)) {
    if (!file.path.ends_with(".py")) continue;
    std::vector<std::string> lines = text_lines(file.text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::string_view line = lines[k];
      std::string_view after;
      if (line.starts_with("    def ")) {
        after = line.substr(8);
      } else if (line.starts_with("    async def ")) {
        after = line.substr(14);
      } else {
        continue;
      }
      std::string method = identifier_prefix(after);
      std::optional<std::size_t> end;
      for (std::size_t j = k; j < lines.size(); ++j) {
        // The signature ends at the first line that closes with a colon and is indented by at most
        // four spaces. Parameter lines, set deeper, cannot end it, while a closing `    ) -> X:`
        // does; a signature on one line ends where it starts.
        if (lines[j].ends_with(':') && !lines[j].starts_with("     ")) {
          end = j;
          break;
        }
      }
      if (!end) continue;
      std::string signature;
      // The pieces are joined with nothing between them, so a closing line that starts with `) ->
      // ` keeps that marker intact, and an annotation spread over several lines becomes one string
      // without the line breaks.
      for (std::size_t j = k; j <= *end; ++j) signature += trim_text(lines[j]);
      // The search runs from the right because a parameter's own type may hold an arrow. From `def
      // list(self) -> typing.Iterator[Chunk]:` the text after the five characters of the marker,
      // less its final colon, is `typing.Iterator[Chunk]`. A method without a return annotation
      // gets no entry.
      std::size_t arrow = signature.rfind(") -> ");
      if (arrow == std::string::npos) continue;
      std::string annotation = signature.substr(arrow + 5);
      while (annotation.ends_with(':')) annotation.pop_back();
      // `emplace` does not overwrite, so when a file defines the same method name more than once,
      // as a synchronous and an asynchronous class may, the first definition with an annotation is
      // the one kept.
      annotations.emplace(std::pair{file.path, method}, annotation);
    }
  }
  return annotations;
}

// Folds the letters A to Z alone; other bytes, those of non-ASCII characters included, must be
// identical. The length test also keeps the index within both texts.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The name and type text of a "**name:** `type`" line.
std::optional<std::pair<std::string, std::string>> documented_parameter(std::string_view line) {
  if (!line.starts_with("**")) return std::nullopt;
  std::string_view text = line.substr(2);
  std::size_t marker = text.find(":** `");
  if (marker == std::string_view::npos) return std::nullopt;
  // Five is the length of the marker, so the type starts right after its opening backtick and runs
  // to the next one. Text after that second backtick, such as a description, is ignored.
  std::string_view after = text.substr(marker + 5);
  std::size_t tick = after.find('`');
  if (tick == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(text.substr(0, marker)), std::string(after.substr(0, tick))};
}

// Spells the type of a parameter that takes one item or a sequence of them, where the items may be
// null. For `str` it is `typing.Optional[typing.Union[typing.Optional[str],
// typing.Sequence[typing.Optional[str]]]]`. The spelling must match reference.md to the character,
// because callers compare whole strings.
std::string nullable_items_type(std::string_view x) {
  const std::string item(x);
  return "typing.Optional[typing.Union[typing.Optional[" + item + "], typing.Sequence[typing.Optional[" + item +
         "]]]]";
}

// The same parameter type without nullable items: for `str`, `typing.Optional[typing.Union[str,
// typing.Sequence[str]]]`. `locate_nullable_items_docs` swaps this form for the one above.
std::string plain_items_type(std::string_view x) {
  const std::string item(x);
  return "typing.Optional[typing.Union[" + item + ", typing.Sequence[" + item + "]]]";
}

// Gathers the names of parameters that the reference's reference.md documents with nullable items.
// An unreadable file counts as empty text and gives an empty set, on which
// `locate_nullable_items_docs` declines. Names are kept without the method they belong to.
std::set<std::string> compute_nullable_items_parameters(const std::filesystem::path& reference_root) {
  std::set<std::string> names;
  const std::string text = read_text_file(reference_root / "reference.md").value_or("");
  constexpr std::string_view kPrefix = "typing.Optional[typing.Union[typing.Optional[";
  for (const std::string& line : text_lines(text)) {
    auto parameter = documented_parameter(line);
    if (!parameter) continue;
    std::string_view type = parameter->second;
    if (type.size() < kPrefix.size() || !type.starts_with(kPrefix)) continue;
    std::string_view after = type.substr(kPrefix.size());
    std::size_t cut = after.find("], ");
    if (cut == std::string_view::npos) continue;
    // The item is guessed as the text up to the first `], `, then the full type is rebuilt from it
    // and compared. This proves that both places hold the same item; a guess cut short inside a
    // nested type fails here and the parameter is left out.
    if (type == nullable_items_type(after.substr(0, cut))) names.insert(parameter->first);
  }
  return names;
}

}  // namespace

// Accepts a documentation line whose tokens differ in letter case when tolvane's spelling is a
// class that its tree defines and the reference's spelling is a class in neither tree. If the
// reference's spelling names a real class, the two may mean different things and the line is
// refused.
bool accept_client_class_casing(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  if (view.path != "README.md" && view.path != "reference.md") return false;
  return differ_only_in_tokens(reference_line, tolvane_line, [&](std::string_view theirs, std::string_view ours) {
    // Comes before the class name sets are asked for, so tokens that differ in more than case are
    // turned down without needing either tree.
    if (!equal_ignoring_ascii_case(theirs, ours)) return false;
    const auto& tolvane_names =
        view.facts.tolvane_class_names.get([&] { return compute_class_names(view.facts.tolvane_root); });
    const auto& reference_names =
        view.facts.reference_class_names.get([&] { return compute_class_names(view.facts.reference_root); });
    const std::string reference_token(theirs);
    return tolvane_names.contains(std::string(ours)) && !reference_names.contains(reference_token) &&
           !tolvane_names.contains(reference_token);
  });
}

// Accepts a method heading in reference.md where the reference says `typing.Iterator[bytes]` and
// tolvane names another iterator type. The documented type is not taken on its word: the heading's
// link leads to the method's annotation in tolvane's source, and the two must agree.
bool accept_stream_return_type(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  if (view.path != "reference.md") return false;
  constexpr std::string_view kHeading = "<details><summary><code>client.";
  constexpr std::string_view kVornEnding = " -> typing.Iterator[bytes]</code></summary>";
  if (!reference_line.starts_with(kHeading) || !reference_line.ends_with(kVornEnding)) return false;
  std::string_view prefix = reference_line.substr(0, reference_line.size() - kVornEnding.size());
  constexpr std::string_view kEnding = "</code></summary>";
  if (!tolvane_line.ends_with(kEnding) || !tolvane_line.starts_with(prefix)) return false;
  // The prefix and the ending could overlap in a short line. Without this test the unsigned
  // subtraction below would wrap around and `between` would run on into the ending.
  if (tolvane_line.size() < prefix.size() + kEnding.size()) return false;
  std::string_view between =
      tolvane_line.substr(prefix.size(), tolvane_line.size() - prefix.size() - kEnding.size());
  if (!between.starts_with(" -> ")) return false;
  std::string_view annotation = between.substr(4);
  // Asynchronous iterators are refused along with other return types, and so is
  // `typing.Iterator[bytes]` itself, which would be no departure.
  if (!annotation.starts_with("typing.Iterator[") || annotation == "typing.Iterator[bytes]") return false;
  // In a heading with `<a href="src/pkg/users/client.py">stream</a>`, the link target gives the
  // file and the link text gives the method, together the key into the annotation map.
  std::size_t href = prefix.find("<a href=\"");
  if (href == std::string_view::npos) return false;
  std::string_view after_href = prefix.substr(href + 9);
  std::size_t target_end = after_href.find("\">");
  if (target_end == std::string_view::npos) return false;
  std::string target(after_href.substr(0, target_end));
  std::string_view after_target = after_href.substr(target_end + 2);
  std::size_t name_end = after_target.find("</a>");
  if (name_end == std::string_view::npos) return false;
  std::string method(after_target.substr(0, name_end));
  const auto& annotations = view.facts.method_return_annotations.get(
      [&] { return compute_method_return_annotations(view.facts.tolvane_root); });
  auto found = annotations.find({target, method});
  // A target that is not found as written is tried again without `src/` and the directory after
  // it: in `src/pkg/users/client.py` the search from index 4 finds the slash at 7, leaving
  // `users/client.py`.
  if (found == annotations.end() && target.starts_with("src/")) {
    std::size_t slash = target.find('/', 4);
    if (slash != std::string::npos) found = annotations.find({target.substr(slash + 1), method});
  }
  if (found == annotations.end()) return false;
  // The source's `dt.` is spelled `datetime.` in the documentation, so `typing.Iterator[dt.date]`
  // in code has to match `typing.Iterator[datetime.date]` here.
  return annotation == base::replace_all(found->second, "dt.", "datetime.");
}

// Rewrites the reference's README without its pagination section and with pager snippets turned
// into raw response snippets, then requires the result to equal tolvane's README line for line. A
// README of tolvane's that still has the section is not this departure.
LocateResult locate_flat_pagination_docs(const FileView& view) {
  if (view.path != "README.md") return std::monostate{};
  for (const std::string& line : view.tolvane_lines) {
    if (line == "## Pagination") return std::monostate{};
  }
  // These seven lines must follow the four that build the client and the pager, which makes a
  // snippet of eleven lines. They are compared exactly, spaces and comments included.
  static const std::array<std::string_view, 7> kPagerLines = {
      "print(pager.response)  # access the typed response for the first page",
      "for item in pager:",
      "    print(item)  # access the underlying object(s)",
      "for page in pager.iter_pages():",
      "    print(page.response)  # access the typed response for each page",
      "    for item in page:",
      "        print(item)  # access the underlying object(s)",
  };
  const std::vector<std::string>& lines = view.reference_lines;
  std::vector<std::string> rewritten;
  bool changed = false;
  for (std::size_t i = 0; i < lines.size();) {
    // Drops the heading and all that follows up to the next second-level heading, or to the end of
    // the file when the section is the last. The heading that stops the loop is handled by the
    // next round.
    if (lines[i] == "## Pagination") {
      changed = true;
      ++i;
      while (i < lines.size() && !lines[i].starts_with("## ")) ++i;
      continue;
    }
    if (lines[i] == "- [Pagination](#pagination)") {
      changed = true;
      ++i;
      continue;
    }
    // The bound on `i + 10` guarantees that all eleven lines exist before they are read. The
    // search for a parenthesis starts at 15, the length of `pager = client.`, so the split of the
    // call below is sure to find one.
    bool snippet = i + 10 < lines.size() && lines[i].starts_with("client = ") && lines[i].ends_with('(') &&
                   lines[i].size() >= 10 && lines[i + 1] == "    ...," && lines[i + 2] == ")" &&
                   lines[i + 3].starts_with("pager = client.") &&
                   lines[i + 3].find('(', 15) != std::string::npos;
    for (std::size_t k = 0; snippet && k < kPagerLines.size(); ++k) snippet = lines[i + 4 + k] == kPagerLines[k];
    if (!snippet) {
      rewritten.push_back(lines[i]);
      ++i;
      continue;
    }
    // The line is `client = `, nine characters, then the name and one parenthesis. `client =
    // Client(` has 16 characters, so six are taken from index 9, giving `Client`.
    const std::string class_name = lines[i].substr(9, lines[i].size() - 10);
    const std::string call = lines[i + 3].substr(15);
    std::size_t paren = call.find('(');
    const std::string method_path = call.substr(0, paren);
    const std::string arguments = call.substr(paren + 1);
    std::size_t dot = method_path.rfind('.');
    rewritten.push_back("client = " + class_name + "(...)");
    // `pager = client.users.list(` becomes `response = client.users.with_raw_response.list(`: the
    // accessor goes before the last name of the path. A method directly on the client has no dot
    // and gets the accessor right after `client`. `arguments` still holds whatever followed the
    // opening parenthesis, its closing one included.
    if (dot != std::string::npos) {
      rewritten.push_back("response = client." + method_path.substr(0, dot) + ".with_raw_response." +
                          method_path.substr(dot + 1) + "(" + arguments);
    } else {
      rewritten.push_back("response = client.with_raw_response." + method_path + "(" + arguments);
    }
    rewritten.emplace_back("print(response.headers)  # access the response headers");
    rewritten.emplace_back("print(response.status_code)  # access the response status code");
    rewritten.emplace_back("print(response.data)  # access the underlying object");
    changed = true;
    i += 11;
  }
  // Equality is asked of the whole file, so one unrelated difference anywhere in the README makes
  // the rule decline. The `changed` flag keeps it from claiming a file in which nothing was
  // rewritten.
  if (!changed || rewritten != view.tolvane_lines) return std::monostate{};
  return window_of(view);
}

// Works from tolvane's side: its lines are rewritten the way the reference documents nullable
// items, and the result must equal the reference's whole file. Two things change for the listed
// parameters: the elements of example lists become `None`, and the plain item type becomes the
// nullable one.
LocateResult locate_nullable_items_docs(const FileView& view) {
  if (view.path != "README.md" && view.path != "reference.md") return std::monostate{};
  const auto& parameters = view.facts.nullable_items_parameters.get(
      [&] { return compute_nullable_items_parameters(view.facts.reference_root); });
  if (parameters.empty()) return std::monostate{};
  constexpr std::string_view kUnion = "typing.Optional[typing.Union[";
  std::vector<std::string> rewritten;
  // Holds the closing line of the example list being read, and is empty outside a list. After `
  // tags=[` it is `    ],`, and until that exact line comes each line is replaced by `None` at its
  // own indentation. One line gives one `None`, so an element spread over several lines matches
  // only if the reference has as many.
  std::optional<std::string> pending;
  for (const std::string& line : view.tolvane_lines) {
    if (pending) {
      if (line == *pending) {
        rewritten.push_back(line);
        pending.reset();
      } else {
        rewritten.push_back(std::string(indentation_of(line)) + "None");
      }
      continue;
    }
    std::string_view rest = rest_of(line);
    if (rest.ends_with("=[") && parameters.contains(std::string(rest.substr(0, rest.size() - 2)))) {
      rewritten.push_back(line);
      pending = std::string(indentation_of(line)) + "],";
      continue;
    }
    auto parameter = documented_parameter(line);
    if (parameter && parameters.contains(parameter->first) && parameter->second.size() >= kUnion.size() &&
        parameter->second.starts_with(kUnion)) {
      std::string_view after = std::string_view(parameter->second).substr(kUnion.size());
      std::size_t cut = after.find(", typing.Sequence[");
      if (cut != std::string_view::npos) {
        std::string_view item = after.substr(0, cut);
        // Rebuilding the type from the guessed item checks the whole of it, including that the
        // item inside the sequence is the same. A type that fails is copied unchanged, and the
        // comparison at the end decides.
        if (parameter->second == plain_items_type(item)) {
          rewritten.push_back(base::replace_all(line, plain_items_type(item), nullable_items_type(item)));
          continue;
        }
      }
    }
    rewritten.push_back(line);
  }
  // The second test declines when the rewriting changed nothing, since the departure then has no
  // part in this file.
  if (rewritten != view.reference_lines || rewritten == view.tolvane_lines) return std::monostate{};
  return window_of(view);
}

}  // namespace tolvane::departures

namespace tolvane::departures {

namespace {

// Whether a documented call, "client.<chain>.<method>(...", calls a method that streams in tolvane's tree.
bool calls_streaming_method(const FileView& view, std::string_view call) {
  if (!call.starts_with("client.")) return false;
  const std::size_t paren = call.find('(');
  if (paren == std::string_view::npos) return false;
  const std::string_view chain = call.substr(0, paren);
  // The chain starts with `client.`, so a dot is sure to be found; `client.chat.stream` gives
  // `stream`. The resource names before it are not used.
  const std::string method(chain.substr(chain.rfind('.') + 1));
  const auto& annotations = view.facts.method_return_annotations.get(
      [&] { return compute_method_return_annotations(view.facts.tolvane_root); });
  return std::any_of(annotations.begin(), annotations.end(), [&](const auto& entry) {
    const auto& [place, annotation] = entry;
    // The match is by method name across client modules, so one streaming method of that name is
    // enough. `raw_client.py` also ends with `client.py` and has to be excluded by name.
    return place.second == method && place.first.ends_with("client.py") && !place.first.ends_with("raw_client.py") &&
           (annotation.starts_with("typing.Iterator[") || annotation.starts_with("typing.AsyncIterator["));
  });
}

bool is_documentation(const FileView& view) { return view.path == "README.md" || view.path == "reference.md"; }

}  // namespace

// Accepts two changes in a client module's docstring examples, at equal indentation: `yield chunk`
// printed instead, and an `await` dropped before a call. The second holds only for a streaming
// method, whose asynchronous iterator is looped over rather than awaited; for other calls a
// missing `await` stays a difference.
bool accept_docstring_example_print(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line) {
  if (!view.path.ends_with("client.py") || indentation_of(reference_line) != indentation_of(tolvane_line)) {
    return false;
  }
  const std::string_view reference = rest_of(reference_line);
  const std::string_view tolvane = rest_of(tolvane_line);
  for (const std::string_view name : {"chunk", "item", "page"}) {
    if (reference == "yield " + std::string(name) && tolvane == "print(" + std::string(name) + ")") return true;
  }
  constexpr std::string_view kAwaited = "response = await ";
  constexpr std::string_view kAssigned = "response = ";
  return reference.starts_with(kAwaited) && tolvane.starts_with(kAssigned) &&
         reference.substr(kAwaited.size()) == tolvane.substr(kAssigned.size()) &&
         calls_streaming_method(view, tolvane.substr(kAssigned.size()));
}

// Accepts a documented call whose result tolvane assigns: `client.chat.stream(` or `await
// client.chat.stream(` against `response = client.chat.stream(`. What remains after removing
// `await` and the assignment must be identical and name a streaming method. The loop that then
// reads `response` consists of added lines, which `accept_stream_loop_line` takes.
bool accept_stream_call_iterated(const FileView& view, std::string_view reference_line,
                                 std::string_view tolvane_line) {
  if (!is_documentation(view) || indentation_of(reference_line) != indentation_of(tolvane_line)) return false;
  std::string_view reference = rest_of(reference_line);
  std::string_view tolvane = rest_of(tolvane_line);
  constexpr std::string_view kAssigned = "response = ";
  constexpr std::string_view kAwait = "await ";
  if (!tolvane.starts_with(kAssigned)) return false;
  tolvane.remove_prefix(kAssigned.size());
  if (reference.starts_with(kAwait)) reference.remove_prefix(kAwait.size());
  return reference == tolvane && calls_streaming_method(view, tolvane);
}

// Judges an added line by its exact text and indentation, not by the lines around it. The
// shallower pair is the synchronous loop at top level, the deeper one the asynchronous loop inside
// a function.
bool accept_stream_loop_line(const FileView& view, std::string_view tolvane_line) {
  return is_documentation(view) &&
         (tolvane_line == "for chunk in response:" || tolvane_line == "    print(chunk)" ||
          tolvane_line == "    async for chunk in response:" || tolvane_line == "        print(chunk)");
}

namespace {

// The lines of the "## " section of this heading, as half-open indexes; none when there is no such section.
std::optional<std::pair<std::size_t, std::size_t>> section_of(const std::vector<std::string>& lines,
                                                              std::string_view heading) {
  const auto start = std::find(lines.begin(), lines.end(), heading);
  if (start == lines.end()) return std::nullopt;
  // The search starts after the heading, which would otherwise end its own section. A `### `
  // heading does not start with `## ` and stays inside; a last section runs to the end of the
  // file.
  const auto end = std::find_if(std::next(start), lines.end(),
                                [](const std::string& line) { return line.starts_with("## "); });
  return std::pair{static_cast<std::size_t>(start - lines.begin()), static_cast<std::size_t>(end - lines.begin())};
}

// The argument lines of the Environments section's construction: after "client = Name(", up to the environment.
std::optional<std::pair<std::size_t, std::size_t>> environments_arguments(const std::vector<std::string>& lines) {
  const auto section = section_of(lines, "## Environments");
  if (!section) return std::nullopt;
  std::size_t i = section->first;
  while (i < section->second && !is_client_constructor_line(lines[i])) ++i;
  // The range starts just after the constructor line and ends at the environment line, which it
  // leaves out; the caller relies on this to reach both. Without a constructor line `i` is already
  // at the section's end, so the next loop does not run and the result is none.
  const std::size_t start = i + 1;
  while (i < section->second && !lines[i].starts_with("    environment=")) ++i;
  if (i >= section->second) return std::nullopt;
  return std::pair{start, i};
}

}  // namespace

// Accepts credentials added to the Environments snippet when the Usage snippet of tolvane's own
// README passes the same lines. Unlike the pagination and nullable item rules it does not compare
// the whole file, so differences elsewhere in the README do not stop it.
LocateResult locate_environments_credentials(const FileView& view) {
  if (view.path != "README.md") return std::monostate{};
  const auto reference = environments_arguments(view.reference_lines);
  const auto tolvane = environments_arguments(view.tolvane_lines);
  const auto usage = section_of(view.tolvane_lines, "## Usage");
  if (!reference || !tolvane || !usage) return std::monostate{};
  // The same construction (class and environment) in both, and tolvane's arguments are the reference's with lines
  // added, each one an argument the Usage snippet passes.
  const std::vector<std::string>& theirs = view.reference_lines;
  const std::vector<std::string>& ours = view.tolvane_lines;
  // `first - 1` is the constructor line and `second` the environment line; `first` is at least 1
  // because it follows a line that was found.
  if (theirs[reference->first - 1] != ours[tolvane->first - 1] || theirs[reference->second] != ours[tolvane->second]) {
    return std::monostate{};
  }
  const auto usage_begin = ours.begin() + static_cast<std::ptrdiff_t>(usage->first);
  const auto usage_end = ours.begin() + static_cast<std::ptrdiff_t>(usage->second);
  std::size_t r = reference->first;
  bool added = false;
  for (std::size_t t = tolvane->first; t < tolvane->second; ++t) {
    // `r` moves through the reference's arguments in order, and a line of tolvane's that is not
    // the next one expected must qualify as added. With reference arguments A, B and tolvane's A,
    // X, B, X alone is tested as an addition.
    if (r < reference->second && theirs[r] == ours[t]) {
      ++r;
      continue;
    }
    const bool argument = ours[t].starts_with("    ") && ours[t].ends_with(',');
    if (!argument || std::find(usage_begin, usage_end, ours[t]) == usage_end) {
      return std::monostate{};
    }
    added = true;
  }
  // `r` stops short of the end when an argument of the reference is missing or out of order in
  // tolvane's list, and then the rule declines. At least one added line is needed too, or there
  // would be nothing to claim.
  if (r != reference->second || !added) return std::monostate{};
  // The window covers the argument lines alone. The reference's side is empty when its snippet
  // passes nothing but the environment.
  return LineWindow{reference->first, reference->second, tolvane->first, tolvane->second};
}

const DepartureRule kDocstringExampleYieldRule{.accept_hunk = accept_docstring_example_print};
const DepartureRule kEnvironmentsSnippetCredentialsRule{.locate = locate_environments_credentials};
const DepartureRule kFlatPaginationPagerDocsRule{.locate = locate_flat_pagination_docs};
const DepartureRule kNullableItemsDocsRule{.locate = locate_nullable_items_docs};
const DepartureRule kReadmeClientClassCasingRule{.accept_hunk = accept_client_class_casing};
// Needs both hooks: the call is a line changed on both sides, while the loop under it exists in
// tolvane's text alone.
const DepartureRule kStreamDocsIterationRule{
    .accept_hunk = accept_stream_call_iterated,
    .accept_line = accept_stream_loop_line};
const DepartureRule kStreamReferenceReturnTypeRule{.accept_hunk = accept_stream_return_type};

}  // namespace tolvane::departures
