// The departure catalog: the compiled-in text passes, and every kind of fault is reported with its text.
#include "departures/departure_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/departure.h"
#include "departures/departure_rules.h"

namespace tolvane::departures {
namespace {

// Whether the departure table marks the row of `id` as refused in part under --vorn-strict.
bool partly_refused(std::string_view id) {
  // The position of the id in departure_rule_ids is cast to base::Departure, so the id table and
  // the enum must keep one order; if they drifted apart, another row's flag would be read.
  auto found = std::find(departure_rule_ids.begin(), departure_rule_ids.end(), id);
  // An id outside the table gives false here, before the end position could be cast to a Departure
  // that has no row.
  return found != departure_rule_ids.end() &&
         base::under_vorn_strict(static_cast<base::Departure>(found - departure_rule_ids.begin())) ==
             base::UnderVornStrict::PartlyRefused;
}

// Builds one YAML list item. With its defaults it passes validation for any id of the table, so a
// test spoils one argument to provoke one fault. `extra` is appended as it stands and must bring
// its own indentation and final newline.
std::string entry(std::string_view id, std::string_view extra = "", std::string_view trigger = "t",
                  std::string_view evidence = "", std::optional<std::string_view> tolvane = std::nullopt) {
  // A row refused in part has to name that part in `tolvane`, so the default text follows the
  // table's flag; an explicit argument overrides it, even with a text that the row forbids.
  const std::string written(tolvane.value_or(partly_refused(id) ? "w. Refused under --vorn-strict: p." : "w"));
  // The single quotes keep a text such as "Refused under --vorn-strict: p." one scalar, since a
  // colon followed by a blank would otherwise start a mapping. An empty `evidence` stands for the
  // note named after the id.
  std::string text = "- id: " + std::string(id) + "\n  kind: vorn-defect\n  trigger: '" + std::string(trigger) +
                     "'\n  vorn: v\n  tolvane: '" + written + "'\n  reason: r\n  evidence: " +
                     (evidence.empty() ? "docs/departures/evidence/" + std::string(id) + ".md"
                                       : std::string(evidence)) +
                     "\n" + std::string(extra);
  return text;
}

// Every rule's entry, in table order, except those named.
std::string all_entries() {
  std::string text;
  for (std::string_view id : departure_rule_ids) text += entry(id);
  return text;
}

// An empty result means that the text loaded, so callers compare the whole vector and thereby
// check the number and the order of the faults too.
std::vector<std::string> faults_of(const std::string& text) {
  CatalogLoad load = load_departure_catalog(text);
  if (auto* faults = std::get_if<std::vector<std::string>>(&load)) return *faults;
  return {};
}

TEST(DepartureCatalog, CompiledInCatalogPasses) {
  const std::vector<CatalogEntry>& catalog = departure_catalog();
  // Asserted rather than expected, because the loop below indexes both lists with one counter.
  ASSERT_EQ(catalog.size(), departure_rule_ids.size());
  EXPECT_EQ(catalog.back().id, "wildcard-binary-body");
  for (std::size_t i = 0; i < catalog.size(); ++i) EXPECT_EQ(catalog[i].id, departure_rule_ids[i]);
  // An absent id gives nullopt, which makes the comparison fail instead of dereferencing the end
  // iterator.
  const auto kind_of = [&](std::string_view id) {
    auto found = std::find_if(catalog.begin(), catalog.end(), [&](const CatalogEntry& d) { return d.id == id; });
    return found == catalog.end() ? std::nullopt : std::optional<DepartureKind>(found->kind);
  };
  EXPECT_EQ(kind_of("init-type-checking-import-order"), DepartureKind::Ordering);
  EXPECT_EQ(kind_of("sdk-identity-header-prefix"), DepartureKind::Branding);
}

// The table and the catalog agree on what --vorn-strict refuses of a departure that it keeps: the entry of a row
// refused in part names that part, and only such an entry does.
TEST(DepartureCatalog, EntriesSayWhatVornStrictRefusesOfARowKeptInPart) {
  const auto entry_of = [](std::string_view id) {
    const std::vector<CatalogEntry>& catalog = departure_catalog();
    return *std::find_if(catalog.begin(), catalog.end(), [&](const CatalogEntry& d) { return d.id == id; });
  };
  for (std::string_view id : {"arguments-named-apart", "component-types-named-apart"}) {
    EXPECT_TRUE(partly_refused(id)) << id;
    EXPECT_NE(entry_of(id).tolvane.find("Refused under --vorn-strict, as the reference refuses them:"),
              std::string::npos)
        << id;
  }
  EXPECT_FALSE(partly_refused("api-key-names-redacted"));

  // Writes the plain "w" for the other entries as well, so rows refused in part also raise faults;
  // the caller has to filter them out.
  const auto with_tolvane = [](std::string_view id, std::string_view tolvane) {
    std::string text;
    for (std::string_view each : departure_rule_ids) text += entry(each, "", "t", "", each == id ? tolvane : "w");
    return text;
  };
  // Leaves the other entries at their valid defaults, so the entry under test is the sole source
  // of faults.
  const auto with_partly = [&](std::string_view id, std::string_view tolvane) {
    std::string text;
    for (std::string_view each : departure_rule_ids) {
      text += each == id ? entry(each, "", "t", "", tolvane) : entry(each);
    }
    return text;
  };
  EXPECT_EQ(faults_of(with_partly("arguments-named-apart", "w")),
            (std::vector<std::string>{"departure `arguments-named-apart`: its row is PartlyRefused, so `tolvane` "
                                      "says which part is \"Refused under --vorn-strict\""}));
  std::vector<std::string> kept = faults_of(with_tolvane("api-key-names-redacted", "w. Refused under --vorn-strict: p."));
  // Keeps only the faults that name the row under test, dropping those which with_tolvane provoked
  // in the rows refused in part.
  std::erase_if(kept, [](const std::string& fault) { return fault.find("api-key-names-redacted") == std::string::npos; });
  EXPECT_EQ(kept, (std::vector<std::string>{"departure `api-key-names-redacted`: `tolvane` says \"Refused under "
                                            "--vorn-strict\", but its row is Kept; mark the row PartlyRefused"}));
}

TEST(DepartureCatalog, WellFormedTextLoads) { EXPECT_TRUE(faults_of(all_entries()).empty()); }

TEST(DepartureCatalog, NeighbourFaults) {
  // The third entry repeats the second's id: one duplicate message, no order message for that pair.
  const std::string_view third = departure_rule_ids[2];
  // The repeated pair stands in third and fourth place, and the loop resumes at index 3, so the
  // rest of the order is intact and one fault is expected.
  std::string repeated = entry(departure_rule_ids[0]) + entry(departure_rule_ids[1]) + entry(third) + entry(third);
  for (std::size_t i = 3; i < departure_rule_ids.size(); ++i) repeated += entry(departure_rule_ids[i]);
  EXPECT_EQ(faults_of(repeated),
            std::vector<std::string>{"departure `" + std::string(third) + "`: the id appears twice; ids are unique"});
  // The ids a, b, a (not neighbours): no duplicate message; the pair b, a is out of order.
  std::string unsorted = all_entries() + entry("binary-json-body-example");
  // The id already stands earlier in the text, yet only neighbours are compared: the fault is
  // about order, not about a duplicate.
  EXPECT_EQ(faults_of(unsorted),
            std::vector<std::string>{"departure `binary-json-body-example`: follows "
                                     "`wildcard-binary-body`; entries are sorted by id"});
}

TEST(DepartureCatalog, EntryFaultsInOrder) {
  std::string text;
  for (std::string_view id : departure_rule_ids) {
    // The one renamed entry gives four faults: it sorts before its predecessor because capitals
    // precede small letters, it is no slug, it has no row, and the row it replaced is left without
    // an entry.
    if (id == "empty-namespace-package") {
      text += entry("Empty-Namespace");
    } else if (id == "flat-pagination-pager-docs") {
      // A trigger of nothing but white space counts as empty.
      text += entry(id, "", " \n");
    } else if (id == "init-type-checking-import-order") {
      text += entry(id, "", "x", "docs/departures/evidence/../x.md");
    } else {
      text += entry(id);
    }
  }
  // Faults follow the order of the text, and within an entry run from order to slug to table row;
  // rows without an entry come last.
  const std::vector<std::string> expected = {
      "departure `Empty-Namespace`: follows `docstring-literal-dollar-escape`; entries are sorted by id",
      "departure `Empty-Namespace`: the id is not a lower-kebab slug",
      "departure `Empty-Namespace`: no row of that id in the departure table (src/base/departure_ids.def); every "
      "entry is applied through its row's rule",
      "departure `flat-pagination-pager-docs`: `trigger` is empty",
      "departure `init-type-checking-import-order`: `evidence` `docs/departures/evidence/../x.md` is not a note under "
      "docs/departures/evidence/",
      "departure table row `empty-namespace-package` has no catalog entry; a rule is applied only as an entry's",
  };
  EXPECT_EQ(faults_of(text), expected);
}

TEST(DepartureCatalog, EvidencePaths) {
  struct Case {
    std::string evidence;
    bool passes;
  };
  const Case cases[] = {{"docs/departures/evidence/x.md", true},  {"docs/departures/evidence//x.md", false},
                        {"docs/departures/evidence/../x.md", false}, {"docs/departures/evidence/x.txt", false},
                        {"./docs/departures/evidence/x.md", false}, {"docs\\departures/evidence/x.md", false}};
  for (const Case& c : cases) {
    std::string text;
    for (std::string_view id : departure_rule_ids) {
      // The path is quoted so that YAML keeps the backslash of the last case literally.
      text += id == "nullable-items-docs" ? entry(id, "", "t", "'" + c.evidence + "'") : entry(id);
    }
    EXPECT_EQ(faults_of(text).empty(), c.passes) << c.evidence;
  }
}

TEST(DepartureCatalog, ReadingFaultsStopBeforeValidation) {
  const std::string prefix =
      "the departure catalog is a list of entries holding exactly the keys id, kind, trigger, vorn, tolvane, reason, "
      "evidence: ";
  const std::string cases[] = {
      all_entries() + entry("zz", "  extra: 1\n"),
      all_entries() + "- {id: zz, kind: vorn-defect, trigger: t, vorn: v, tolvane: w, reason: r}\n",
      all_entries() + "- {id: zz, kind: defect, trigger: t, vorn: v, tolvane: w, reason: r, evidence: e}\n",
  };
  // The id `zz` has no row either, so a validation pass would add faults of its own; exactly one
  // fault shows that reading stopped first.
  for (const std::string& text : cases) {
    std::vector<std::string> faults = faults_of(text);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].starts_with(prefix)) << faults[0];
  }
}

TEST(DepartureCatalogDeathTest, InvalidCatalogStopsTheProcess) {
  // `zz-extra` sorts after the last id of the table, so the missing row is its only fault.
  const std::string text = all_entries() + entry("zz-extra");
  // The statement runs in a child process, whose error output must match the text.
  EXPECT_DEATH(catalog_or_stop(text),
               "the compiled departure catalog is invalid:\ndeparture `zz-extra`: no row of that id in the departure "
               "table");
}

TEST(DepartureRules, LookupIsExact) {
  EXPECT_TRUE(lookup_departure_rule("empty-namespace-package").has_value());
  // A trailing blank, another case and a mere prefix of an id must all miss: the lookup neither
  // trims nor folds its argument.
  EXPECT_FALSE(lookup_departure_rule("empty-namespace-package ").has_value());
  EXPECT_FALSE(lookup_departure_rule("Empty-namespace-package").has_value());
  EXPECT_FALSE(lookup_departure_rule("empty-namespace").has_value());
}

}  // namespace
}  // namespace tolvane::departures
