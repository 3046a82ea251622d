// The date-like plain scalars of a YAML text.
#include "openapi/load/date_scan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolvane::openapi {
namespace {

// Compares the whole set scan_date_scalars returns for each YAML text, so a missed date and an
// extra one both fail.
TEST(DateScan, Table) {
  struct Case {
    std::string text;
    std::set<std::string> dates;
  };
  // A match may start after a space or '-', as in x-2024-01-15, but not after a quote, letter or
  // digit, and runs past inner spaces to the scalar's end. Equal dates collapse into one entry.
  const std::vector<Case> cases = {
      {"date: 2024-01-15", {"2024-01-15"}},
      {"at: 2024-01-15 10:00:00Z # note\n", {"2024-01-15 10:00:00Z"}},
      {"[2024-01-15, 2024-02-01]", {"2024-01-15", "2024-02-01"}},
      {"x-2024-01-15: 1", {"2024-01-15: 1"}},
      {"note: due 2024-01-15 or later\n", {"2024-01-15 or later"}},
      {"a: \"2024-01-15\"\nb: '2024-01-15'\nc: v2024-01-15\nd: 12024-01-15\n", {}},
      {"2024-01-15", {"2024-01-15"}},
      {"a: 2024-01-15\nb: 2024-01-15   \r\n", {"2024-01-15"}},
      {"t: 2024-01-15\u3000\n", {"2024-01-15"}},
      {"{a: 2024-01-15}", {"2024-01-15"}},
      {"2024-01-1", {}},
      {"2024/01/15 2024-1-15", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan_date_scalars(c.text), c.dates) << c.text;
}

}  // namespace
}  // namespace tolvane::openapi
