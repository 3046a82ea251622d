// The departure catalog: read from its compiled-in text once, validated against the rule table.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tolvane::departures {

enum class DepartureKind { VornDefect, Branding, Packaging, Provenance, Ordering };

struct CatalogEntry {
  std::string id;
  DepartureKind kind = DepartureKind::VornDefect;
  std::string trigger;
  std::string vorn;
  std::string tolvane;
  std::string reason;
  std::string evidence;
};

// The entries, or every fault message in the order found.
using CatalogLoad = std::variant<std::vector<CatalogEntry>, std::vector<std::string>>;

// Reads and validates a catalog text (the compiled-in one in the program; others in tests).
CatalogLoad load_departure_catalog(std::string_view text);

// The catalog of the text; a text that does not read or validate stops the process with
// "the compiled departure catalog is invalid:" and every fault, one per line, on standard error.
std::vector<CatalogEntry> catalog_or_stop(std::string_view text);

// The compiled-in catalog, read on first use. A catalog that does not read or validate is a defect of the
// build: the first call then stops the process with every fault on standard error.
const std::vector<CatalogEntry>& departure_catalog();

// Whether the catalog has an entry of this id (reads the catalog).
bool catalog_has_entry(std::string_view id);

}  // namespace tolvane::departures
