// Departure facts are computed on first use and then kept for the rest of one comparison.
#include "departures/departure_facts.h"

#include <gtest/gtest.h>

namespace tolvane::departures {
namespace {

TEST(DepartureFacts, AFactIsComputedOnce) {
  const DepartureFacts facts;
  int computed = 0;
  auto compute = [&] {
    ++computed;
    return std::set<std::string>{"Client"};
  };
  EXPECT_FALSE(facts.tolvane_class_names.filled());
  EXPECT_EQ(facts.tolvane_class_names.get(compute), std::set<std::string>{"Client"});
  EXPECT_EQ(facts.tolvane_class_names.get(compute), std::set<std::string>{"Client"});
  EXPECT_EQ(computed, 1);
  EXPECT_FALSE(facts.reference_class_names.filled());
}

}  // namespace
}  // namespace tolvane::departures
