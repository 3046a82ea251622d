// The warnings of one generation as the command line prints them.
#include "cli/warning_report.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/debug_quote.h"
#include "platform/invariant.h"

namespace tolvane::cli {

namespace {

// Prints the warnings of one run to a stream, the gravest first, and keeps a long list short.
// print_warnings sorts pointers to the warnings into groups, prints the leading ones in full up to
// kMaxWarningLines, and tallies the remainder by kind. The tallies are worded from a table of
// singular and plural names. Both sorts of line pass through print_line, which adds the prefix and
// escapes the text.
void print_line(const std::string& text, std::FILE* stream) {
  // Places and what happened carry document text.
  const std::string line = "tolvane: warning: " + platform::escape_controls(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
}

// Whether the SDK lacks a whole method or sub-client: the losses a reader needs to see before any other.
bool loses_operations(base::WarningKind kind) {
  // Whatever loses_subclient accepts must be accepted here too: print_warnings applies that second
  // test only within the group that this one has moved to the front.
  return kind == base::WarningKind::OperationLeftOut || kind == base::WarningKind::OperationReadEmpty ||
         kind == base::WarningKind::SubClientLeftOut;
}

// A sub-client left out takes all its endpoints with it, most of them supported and named by no other line, so
// it comes before the single operations: a long list must not hide the largest losses behind a bare count.
bool loses_subclient(base::WarningKind kind) { return kind == base::WarningKind::SubClientLeftOut; }

// What one and several warnings of a kind are, as the count of those not printed names them.
struct KindNames {
  // The lookup key. kind_names takes the first entry that matches, so a second entry for the same
  // kind would have no effect.
  base::WarningKind kind;
  // Both forms are placed right after "and N more ", so they carry no number, article or final
  // punctuation.
  std::string_view one;
  std::string_view many;
};

// The order of entries does not matter, since the table is searched by kind. A kind without an
// entry goes unnoticed while its warnings are printed in full, and fails the invariant in
// kind_names only once one of them falls beyond the limit; a new kind therefore needs its entry
// here.
constexpr KindNames kKindNames[] = {
    {base::WarningKind::OperationLeftOut, "operation left out", "operations left out"},
    {base::WarningKind::OperationReadEmpty, "operation read as empty", "operations read as empty"},
    {base::WarningKind::SubClientLeftOut, "sub-client left out", "sub-clients left out"},
    {base::WarningKind::ParameterLeftOut, "parameter left out", "parameters left out"},
    {base::WarningKind::RequestBodyWithoutContent, "request body read without content",
     "request bodies read without content"},
    {base::WarningKind::ResponseWithoutContent, "response read without content", "responses read without content"},
    {base::WarningKind::SchemaWithoutType, "schema read without a type", "schemas read without a type"},
    {base::WarningKind::RequestBodyLeftOut, "request body left out", "request bodies left out"},
    {base::WarningKind::ReturnTypeLeftOut, "return type left out", "return types left out"},
    {base::WarningKind::RequiredPropertyUndeclared, "request body requiring what it does not declare",
     "request bodies requiring what they do not declare"},
    {base::WarningKind::RequiredPropertyOptional, "request body requiring what its method takes as optional",
     "request bodies requiring what their methods take as optional"},
    {base::WarningKind::BodyPropertyNotAnArgument, "request body declaring what its method takes no argument for",
     "request bodies declaring what their methods take no arguments for"},
    {base::WarningKind::ServerVariableUnused, "server URL variables taken and not used",
     "server URL variables taken and not used"},
    {base::WarningKind::ApiKeyNotSent, "operation whose API key is never sent", "operations whose API keys are never sent"},
    {base::WarningKind::SchemeNotTaken, "operation whose credential the client does not take",
     "operations whose credentials the client does not take"},
    {base::WarningKind::ClientHeaderOptional, "required header taken as an optional client argument",
     "required headers taken as optional client arguments"},
    {base::WarningKind::ExtensionNotRead, "extension not read", "extensions not read"},
    {base::WarningKind::PaginationLeftOut, "pagination left out", "paginations left out"},
    {base::WarningKind::FormatterVersion, "formatter of another version", "formatters of another version"},
    {base::WarningKind::ExampleDisagrees, "example disagreeing with its schema", "examples disagreeing with their schemas"},
    {base::WarningKind::MethodRenamed, "method named apart", "methods named apart"},
    {base::WarningKind::CredentialNotSent, "operation whose credential is never sent",
     "operations whose credentials are never sent"},
    {base::WarningKind::SubClientNamedApart, "sub-client named apart", "sub-clients named apart"},
    {base::WarningKind::TypeNamedApart, "type named apart", "types named apart"},
    {base::WarningKind::CycleReadAsAny, "cycle of type aliases read as any value at its close",
     "cycles of type aliases read as any value at their close"},
    {base::WarningKind::EnvironmentReplaced, "server replaced in its environment",
     "servers replaced in their environments"},
    {base::WarningKind::PathServersNotRead, "path items' servers not read", "path items' servers not read"},
    {base::WarningKind::OperationServersNotRead, "operation's servers not read",
     "operations' servers not read"},
    {base::WarningKind::DiscriminatorNotRead, "discriminator not read", "discriminators not read"},
    {base::WarningKind::NameFromTitleReplaced, "name made from the title replaced",
     "names made from the title replaced"},
    {base::WarningKind::UnwrittenFilesKept, "package directory keeping files", "package directories keeping files"},
    {base::WarningKind::FilesReadOutside, "document reading files outside its directory",
     "documents reading files outside their directories"},
    {base::WarningKind::StyleNotSent, "style sent as the default", "styles sent as the default"},
    {base::WarningKind::SchemaWordNotRead, "schema word not read", "schema words not read"},
    {base::WarningKind::XmlPartSentAsJson, "XML part sent as JSON text", "XML parts sent as JSON text"},
    {base::WarningKind::MediaTypeNotRead, "success answer not read", "success answers not read"},
};

// The returned view points into the table's string literals, so it stays valid for the whole run.
std::string_view kind_names(base::WarningKind kind, std::size_t count) {
  const KindNames* names = std::ranges::find(kKindNames, kind, &KindNames::kind);
  // The search gives the end of the table when nothing matches, so this check has to come before
  // names is dereferenced.
  TOLVANE_INVARIANT(names != std::end(kKindNames), "a kind of warning has no names");
  // Only a count of exactly 1 takes the singular; print_warnings never asks about 0, because a
  // tally starts at 1.
  return count == 1 ? names->one : names->many;
}

}  // namespace

// Leaves the caller's list as it is and prints nothing when it is empty.
void print_warnings(const base::Warnings& warnings, std::FILE* stream) {
  // Pointers are reordered instead of the warnings themselves; they stay valid because the list is
  // not changed during the call.
  std::vector<const base::Warning*> ordered;
  ordered.reserve(warnings.size());
  for (const base::Warning& warning : warnings) ordered.push_back(&warning);
  // The ranges version returns the subrange that failed the test, so other.begin() is the end of
  // the group that lost operations.
  const auto other = std::ranges::stable_partition(
      ordered, [](const base::Warning* warning) { return loses_operations(warning->kind); });
  // Both partitions are stable, so warnings within a group keep the order they arrived in. For
  // example, a parameter A, an operation B, a sub-client C and an operation D become B, C, D, A
  // after the first step and C, B, D, A after this one.
  std::stable_partition(ordered.begin(), other.begin(),
                        [](const base::Warning* warning) { return loses_subclient(warning->kind); });
  // The limit covers only the warnings printed in full; the tally lines below come on top of it.
  const std::size_t printed = std::min(ordered.size(), kMaxWarningLines);
  for (std::size_t i = 0; i < printed; ++i) print_line(ordered[i]->place + ": " + ordered[i]->what, stream);
  // A vector keeps the kinds in the order they are first met, so the tallies follow the same
  // ranking as the full lines.
  std::vector<std::pair<base::WarningKind, std::size_t>> rest;
  for (std::size_t i = printed; i < ordered.size(); ++i) {
    const base::WarningKind kind = ordered[i]->kind;
    const auto counted = std::ranges::find(rest, kind, &std::pair<base::WarningKind, std::size_t>::first);
    if (counted != rest.end()) {
      ++counted->second;
    } else {
      rest.emplace_back(kind, 1);
    }
  }
  // With two operations and one parameter left over, this prints "and 2 more operations left out",
  // then "and 1 more parameter left out".
  for (const auto& [kind, count] : rest) {
    print_line("and " + std::to_string(count) + " more " + std::string(kind_names(kind, count)), stream);
  }
}

}  // namespace tolvane::cli
