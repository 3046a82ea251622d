// The reach of a client module's type imports, and the text that defers them.
#include "emit/clients/types_on_first_use.h"

#include <algorithm>

#include "base/departure.h"
#include "ir/api/type_graph.h"
#include "ir/types/type_definition.h"

namespace tolvane::emit::clients {

// Same-named definitions share one node, as their modules share one file.
void TypeImportReach::build() const {
  const std::vector<const ir::TypeDefinition*> definitions = ir::type_definitions_in_order(api_);
  // A new name gets the current size of references_ as its index and an empty list at that index,
  // so the two containers grow together: the first name gets 0, the second 1. A known name keeps
  // its index.
  const auto node_of = [this](const std::string& name) {
    const auto [found, added] = nodes_.try_emplace(name, references_.size());
    if (added) references_.emplace_back();
    return found->second;
  };
  for (const ir::TypeDefinition* definition : definitions) {
    const std::size_t node = node_of(ir::type_name_of(*definition));
    for (const std::string& reference : ir::definition_reference_list(*definition)) {
      // Looked up before references_[node] is touched, because node_of may grow the vector and so
      // invalidate a reference to one of its elements. For the same reason the node is held as an
      // index.
      const std::size_t target = node_of(reference);
      references_[node].push_back(target);
    }
  }
}

// Walks the graph from the given names and stops as soon as the count passes the limit, so a large
// API need not be walked in full.
bool TypeImportReach::exceeds(const std::set<std::string, std::less<>>& names, std::size_t limit) const {
  if (names.size() > limit) return true;
  // No set of types reaches more modules than the API has.
  if (api_.type_definitions.size() + api_.namespaced_types.size() <= limit) return false;
  // The graph is built on the first call that gets this far and then reused; call_once makes
  // concurrent callers wait for that build.
  std::call_once(built_, [this] { build(); });
  std::vector<bool> seen(references_.size(), false);
  std::vector<std::size_t> pending;
  std::size_t reached = 0;
  for (const std::string& name : names) {
    const auto found = nodes_.find(name);
    // A name without a node is skipped and adds nothing to the count.
    if (found == nodes_.end() || seen[found->second]) continue;
    seen[found->second] = true;
    pending.push_back(found->second);
  }
  while (!pending.empty()) {
    const std::size_t node = pending.back();
    pending.pop_back();
    // The starting types count too. With limit 2 and a chain A, B, C started from A, the third pop
    // makes the count 3 and the answer true.
    if (++reached > limit) return true;
    for (const std::size_t next : references_[node]) {
      if (seen[next]) continue;
      // Marked when queued, not when popped, so each type is queued at most once and reference
      // cycles end.
      seen[next] = true;
      pending.push_back(next);
    }
  }
  return false;
}

namespace {

templating::ValueList first_use_type_checking_lines(const python::ImportSet& imports) {
  templating::ValueList lines;
  const std::string text = imports.render_first_use_imports();
  std::size_t start = 0;
  while (start < text.size()) {
    // The clamp keeps a last line that has no line feed, while a final line feed adds no empty
    // line: "a\nb" and "a\nb\n" both give a and b.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string first_use_call(const python::ImportSet& imports) {
  std::string text =
      "# The generated types are imported when first used, by a call or by typing.get_type_hints, so that\n"
      "# importing this module stays quick however many of them it names.\n"
      "import_on_first_use(\n    globals(),\n    {\n";
  for (const python::FirstUseImport& name : imports.first_use_imports()) {
    // Each entry maps the local name to its module and its name there, as in "Pet": (".types.pet",
    // "Pet").
    text.append("        \"").append(name.local).append("\": (\"").append(name.module).append("\", \"");
    text.append(name.name).append("\"),\n");
  }
  text += "    },\n)";
  return text;
}

}  // namespace

std::optional<FirstUseTexts> import_types_on_first_use(const base::DepartureOptions& departures,
                                                       const TypeImportReach* reach, python::ImportSet& imports) {
  // Both early returns come before any change to the import set, so the caller can go on with it
  // as it was.
  if (reach == nullptr || !base::departs(departures, base::Departure::kClientTypesImportedOnUse)) return std::nullopt;
  if (!reach->exceeds(imports.imported_type_names(), kTypeModulesImportedAtOnce)) return std::nullopt;
  reach->note_used();
  // The set is switched over and completed before the two texts below are read from it.
  imports.import_generated_on_first_use();
  imports.import_module("typing");
  imports.import_from_core("first_use_imports", "import_on_first_use");
  return FirstUseTexts{first_use_type_checking_lines(imports), first_use_call(imports)};
}

}  // namespace tolvane::emit::clients
