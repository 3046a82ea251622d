// The list of a commit's moves, and undoing a move from each state a kill can leave it in.
#include "pipeline/move_journal.h"

#include "pipeline/interrupted_commits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/temp_dir.h"

namespace tolvane::pipeline {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(MoveJournal, WhatIsWrittenIsReadBackAndAnythingElseIsRefused) {
  TempDir dir;
  const fs::path staging = dir.path() / "staging";
  fs::create_directories(staging);
  EXPECT_FALSE(read_move_journal(staging).value().has_value());

  const std::vector<PlannedMove> moves = {
      {PlannedMove::Kind::Aside, "src/pkg/old.py", "aside/0", "", {1, 2}, {}},
      {PlannedMove::Kind::Exchange, "src/a b\n.py", "new/src/a b\n.py", "aside/1", {3, 4}, {5, 6}},
      {PlannedMove::Kind::Place, "README.md", "new/README.md", "", {}, {7, 8}},
  };
  ASSERT_TRUE(write_move_journal(staging, moves).ok());
  EXPECT_EQ(read_move_journal(staging).value(), moves);
  EXPECT_FALSE(fs::exists(staging / "moves.new"));

  // Cut short, or naming a place outside the two directories: never acted on.
  const std::string whole = dir.read("staging/moves");
  for (const std::string& text : {whole.substr(0, whole.size() - 4), std::string("junk"),
                                  whole.substr(0, whole.find("README.md")) + "../x" +
                                      whole.substr(whole.find("README.md") + 9)}) {
    dir.write("staging/moves", text);
    const auto read = read_move_journal(staging);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(base::error_message(read.error()),
              "could not write " + (staging / "moves").string() + ": it is not a list of moves that tolvane wrote");
  }
  clear_move_journal(staging);
  EXPECT_FALSE(fs::exists(staging / "moves"));
}

// An exchange moves two entries; where the system cannot exchange, the earlier one goes aside first. Whichever of
// those states a kill left, undoing puts the earlier entry back at its place and the staged one back in staging.
TEST(MoveJournal, UndoingPutsBothEntriesBackFromEveryStateAKillCanLeave) {
  struct State {
    const char* name;
    const char* earlier_at;  // "out", "new" or "aside"
    const char* staged_at;
    bool made;
  };
  for (const State& state : {State{"not made", "out", "new", false}, State{"exchanged", "new", "out", true},
                             State{"earlier aside", "aside", "new", false},
                             State{"earlier aside, staged placed", "aside", "out", true}}) {
    TempDir dir;
    const fs::path output = dir.path() / "out";
    const fs::path staging = dir.path() / "staging";
    fs::create_directories(staging / "aside");
    fs::create_directories(staging / "new");
    fs::create_directories(output);
    const std::map<std::string, fs::path> places = {
        {"out", output / "x.py"}, {"new", staging / "new" / "x.py"}, {"aside", staging / "aside" / "0"}};
    dir.write(fs::relative(places.at(state.earlier_at), dir.path()), "earlier");
    dir.write(fs::relative(places.at(state.staged_at), dir.path()), "staged");
    const PlannedMove move{PlannedMove::Kind::Exchange, "x.py", "new/x.py", "aside/0",
                           *identity_at(places.at(state.earlier_at)), *identity_at(places.at(state.staged_at))};

    EXPECT_EQ(move_made(output, staging, move), state.made) << state.name;
    EXPECT_EQ(undo_move(output, staging, move), 0) << state.name;
    EXPECT_EQ(dir.read("out/x.py"), "earlier") << state.name;
    EXPECT_EQ(dir.read("staging/new/x.py"), "staged") << state.name;
    EXPECT_FALSE(fs::exists(staging / "aside" / "0")) << state.name;
    EXPECT_FALSE(move_made(output, staging, move)) << state.name;
  }
}

// A killed generation's list: the moves it made are undone and the list goes; a move that cannot be undone (its
// place taken meanwhile) is an error naming where the earlier files are, and the list stays for the next run.
TEST(InterruptedCommits, TheMovesMadeAreUndoneOrTheErrorSaysWhereTheEarlierFilesAre) {
  TempDir dir;
  const fs::path output = dir.path() / "out";
  const fs::path staging = output / ".tolvane-staging-Killed";
  dir.write("out/.tolvane-staging-Killed/aside/0", "earlier");
  dir.write("out/.tolvane-staging-Killed/new/b.py", "new b");
  dir.write("out/a.py", "new a");
  const std::vector<PlannedMove> moves = {
      {PlannedMove::Kind::Aside, "old.py", "aside/0", "", *identity_at(staging / "aside/0"), {}},
      {PlannedMove::Kind::Place, "a.py", "new/a.py", "", {}, *identity_at(output / "a.py")},
      {PlannedMove::Kind::Place, "b.py", "new/b.py", "", {}, *identity_at(staging / "new/b.py")},
  };
  ASSERT_TRUE(write_move_journal(staging, moves).ok());
  dir.write("out/old.py", "appeared since");

  const auto blocked = settle_interrupted_commits(output);
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(base::error_message(blocked.error()),
            "could not write " + (output / "old.py").string() + ": File exists (os error 17); a generation killed "
            "while it moved its files into place left the earlier ones in " + (staging / "aside").string() + " and " +
            (staging / "new").string() + ", and putting them back failed");
  EXPECT_TRUE(fs::exists(staging / "moves"));

  // The first try undid what it could (the placed a.py): the next finds one move made, and undoes it.
  fs::remove(output / "old.py");
  const auto settled = settle_interrupted_commits(output);
  ASSERT_TRUE(settled.ok());
  ASSERT_EQ(settled->size(), 1U);
  EXPECT_EQ(settled->front().made, 1U);
  EXPECT_EQ(settled_commit_notice("out", settled->front()),
            "warning: a generation into out was killed while it moved its files into place (1 of 3 moves made); "
            "they are undone and the SDK it was replacing is back");
  EXPECT_EQ(dir.read("out/old.py"), "earlier");
  EXPECT_FALSE(fs::exists(output / "a.py"));
  EXPECT_FALSE(fs::exists(staging / "moves"));
  EXPECT_TRUE(settle_interrupted_commits(output)->empty());
}

}  // namespace
}  // namespace tolvane::pipeline
