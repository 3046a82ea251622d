// Finding, reading and merging configuration files.
#include "settings/config_files.h"

#include <gtest/gtest.h>

#include "settings/settings_dump.h"
#include "support/temp_dir.h"

namespace tolvane::settings {
namespace {

using tolvane::testing::TempDir;
using testing::dump;

// Runs load_config and read_config_file on files written to a temporary directory and compares the
// outcome as text. dump turns the settings read into one line, and message_of turns a load into
// "ok" or its error message, so an unexpected success shows up as a plain mismatch. Each test has
// its own TempDir, but the steps within a test share it, and files left by an early step take part
// in later ones. The last tests check when the text of a file may appear in an error.
std::string message_of(const base::Result<LoadedConfig>& result) {
  return result.ok() ? "ok" : base::error_message(result.error());
}

// With no explicit paths and the flag false, load_config searches the given directory. Finding
// nothing is a success with an empty file list, not an error.
TEST(LoadConfig, DiscoveryTakesTheFirstRegularFile) {
  TempDir dir;
  base::Result<LoadedConfig> none = load_config({}, false, dir.path());
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->files.empty());
  EXPECT_EQ(dump(none->config), "");

  // This file stays for the whole test as the lower-ranked candidate. Each file names a different
  // spec, so the dump tells which one was read.
  dir.write(".tolvane.yaml", "spec: hidden.yml\n");
  dir.write("tolvane.yml", "spec: visible.yml\n");
  base::Result<LoadedConfig> first = load_config({}, false, dir.path());
  ASSERT_TRUE(first.ok()) << message_of(first);
  EXPECT_EQ(first->files, std::vector<std::filesystem::path>{dir.path() / "tolvane.yml"});
  EXPECT_EQ(dump(first->config), "spec=path:visible.yml");

  // A directory of the first name is skipped.
  std::filesystem::remove(dir.path() / "tolvane.yml");
  // Two regular files remain beside the directory, tolvane.yaml and .tolvane.yaml, so this step
  // also shows that the former ranks first.
  std::filesystem::create_directory(dir.path() / "tolvane.yml");
  dir.write("tolvane.yaml", "spec: second.yml\n");
  base::Result<LoadedConfig> second = load_config({}, false, dir.path());
  ASSERT_TRUE(second.ok()) << message_of(second);
  EXPECT_EQ(second->files, std::vector<std::filesystem::path>{dir.path() / "tolvane.yaml"});

  // A symbolic link to a file counts as the file.
  std::filesystem::remove(dir.path() / "tolvane.yaml");
  // The target comes first and the link second: tolvane.yaml now points to the file written at the
  // start, whose spec is hidden.yml. The old tolvane.yaml had to go first, because create_symlink
  // fails on an existing name.
  std::filesystem::create_symlink(dir.path() / ".tolvane.yaml", dir.path() / "tolvane.yaml");
  base::Result<LoadedConfig> linked = load_config({}, false, dir.path());
  ASSERT_TRUE(linked.ok()) << message_of(linked);
  EXPECT_EQ(dump(linked->config), "spec=path:hidden.yml");
}

// A broken file that was found by discovery fails the load; it is not passed over as if no file
// were there. The `[` is never closed, which makes the YAML itself invalid.
TEST(LoadConfig, DiscoveredFileWithAnErrorFails) {
  TempDir dir;
  dir.write("tolvane.yml", "spec: [a\n");
  base::Result<LoadedConfig> result = load_config({}, false, dir.path());
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().get_if<base::errors::ParseConfig>() != nullptr);
}

// Later files win field by field. The list [z] replaces [x, y] instead of extending it, and
// `reference: {}` sets no command, so ref-a survives. Generator b keeps type and spec from the
// first file and takes output and reference from the second, while a and c each come from one
// file.
TEST(LoadConfig, ExplicitFilesMergeFieldByField) {
  TempDir dir;
  const auto a = dir.write("a.yml",
                           "audiences: [x, y]\nlayout: flat\nreference: {command: ref-a}\n"
                           "generators:\n  a: {spec: a.yml}\n  b: {spec: b.yml, output: out-b, type: python}\n");
  const auto b = dir.write("sub/b.yml",
                           "audiences: [z]\nreference: {}\n"
                           "generators:\n  b: {output: new-b, reference: {command: ref-b}}\n  c: {spec: ./c.yml}\n");
  base::Result<LoadedConfig> result = load_config({a, b}, false, dir.path());
  ASSERT_TRUE(result.ok()) << message_of(result);
  EXPECT_EQ(result->files, (std::vector<std::filesystem::path>{a, b}));
  EXPECT_EQ(dump(result->config),
            "audiences=[z] layout=flat reference={command='ref-a'} a{spec=path:a.yml} "
            "b{type=python spec=path:b.yml output=path:new-b reference={command='ref-b'}} c{spec=path:./c.yml}");

  // An empty list set by the later file replaces the earlier one; the same file twice is read twice.
  const auto empty = dir.write("empty.yml", "audiences: []\n");
  base::Result<LoadedConfig> cleared = load_config({a, empty, empty}, false, dir.path());
  ASSERT_TRUE(cleared.ok());
  EXPECT_EQ(cleared->files.size(), 3u);
  // Only the shared part is dumped here, which keeps the generators of a.yml out of the expected
  // text.
  EXPECT_EQ(dump(cleared->config.shared), "audiences=[] layout=flat reference={command='ref-a'}");
}

// The flag overrides both sources: the explicit path does not exist and would otherwise fail the
// load, and tolvane.yml would otherwise be discovered.
TEST(LoadConfig, NoConfigReadsNothing) {
  TempDir dir;
  dir.write("tolvane.yml", "spec: a.yml\n");
  base::Result<LoadedConfig> result = load_config({dir.path() / "missing.yml"}, true, dir.path());
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result->files.empty());
  EXPECT_EQ(dump(result->config), "");
}

TEST(LoadConfig, FirstFailingFileEndsTheLoad) {
  TempDir dir;
  const auto good = dir.write("good.yml", "spec: a.yml\n");
  const std::filesystem::path missing = "no/such/tolvane.yml";
  // The valid first file does not rescue the load, and the message repeats the missing path as it
  // was given.
  EXPECT_EQ(message_of(load_config({good, missing}, false, dir.path())), "config file not found: no/such/tolvane.yml");
  // A directory named explicitly is an error, whereas discovery steps over one.
  EXPECT_EQ(message_of(load_config({dir.path()}, false, dir.path())),
            "could not read config " + dir.path().string() + ": Is a directory (os error 21)");
  // The byte E9 is a letter in Latin-1, but in UTF-8 it opens a three-byte sequence, which the dot
  // after it cannot continue.
  const auto latin1 = dir.write("latin1.yml", "spec: caf\xE9.yml\n");
  EXPECT_EQ(message_of(load_config({latin1}, false, dir.path())),
            "could not read config " + latin1.string() + ": stream did not contain valid UTF-8");
}

TEST(ReadConfigFile, ByteOrderMarkIsDropped) {
  TempDir dir;
  // EF BB BF is the byte order mark in UTF-8. The `s` that follows is no hexadecimal digit, so the
  // last escape ends where it should.
  const auto path = dir.write("bom.yml", "\xEF\xBB\xBFspec: a.yml\n");
  base::Result<FileConfig> result = read_config_file(path, ConfigText::kQuoted);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(dump(*result), "spec=path:a.yml");
}

TEST(ReadConfigFile, GeneratorNamesMustNotBeBlank) {
  TempDir dir;
  // One blank name refuses the whole file, even though `ok` is a valid entry.
  const auto blank = dir.write("blank.yml", "generators:\n  ok: {}\n  '  ': {}\n");
  base::Result<FileConfig> refused = read_config_file(blank, ConfigText::kQuoted);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(base::error_message(refused.error()),
            "invalid config " + blank.string() + ": a generator name must be non-empty");

  const auto padded = dir.write("padded.yml", "generators:\n  ' api ': {}\n  \"\\u3000x\": {}\n");
  base::Result<FileConfig> kept = read_config_file(padded, ConfigText::kQuoted);
  ASSERT_TRUE(kept.ok());
  EXPECT_TRUE(kept->generators.contains(" api "));

  // U+3000 is the ideographic space, so the blank check covers Unicode white space and not just
  // ASCII.
  const auto ideographic = dir.write("wide.yml", "generators:\n  \"\\u3000\": {}\n");
  EXPECT_FALSE(read_config_file(ideographic, ConfigText::kQuoted).ok());
}

TEST(ReadConfigFile, ParseErrorNamesFileAndPlace) {
  TempDir dir;
  // Places count from one: four spaces, `layout:` and a space fill columns 1 to 12, so `Flat`
  // starts at column 13.
  const auto path = dir.write("bad.yml", "generators:\n  py:\n    layout: Flat\n");
  base::Result<FileConfig> result = read_config_file(path, ConfigText::kQuoted);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(base::error_message(result.error()),
            "invalid config " + path.string() +
                ": unknown variant `Flat`, expected one of packaged, flat at line 3 column 13\n"
                " 3 |     layout: Flat\n"
                "   |             ^");
}

// Only a file of the tree reached without a link may have its text quoted; a NUL byte withholds it too.
TEST(ReadConfigFile, TextIsQuotedOnlyFromTheTreeWithoutLinks) {
  TempDir dir;
  // The tree is a subdirectory, which leaves room beside it for a file that lies outside.
  const std::filesystem::path tree = dir.path() / "repo";
  std::filesystem::create_directories(tree / "sub");
  const auto secret = dir.write("credentials", "[default]\nkey = SECRET\n");
  dir.write("repo/tolvane.yml", "spec: a\n");
  // Relative link targets are resolved from the directory holding the link, so this one leaves the
  // tree while `via` below stays inside it.
  std::filesystem::create_symlink("../credentials", tree / "linked.yml");
  std::filesystem::create_symlink("sub", tree / "via");
  dir.write("repo/sub/c.yml", "spec: a\n");
  EXPECT_EQ(config_text_shown("tolvane.yml", tree), ConfigText::kQuoted);
  // A path with `..` in it still counts as inside when it ends up in the tree and crosses no link.
  EXPECT_EQ(config_text_shown(tree / "sub/../tolvane.yml", tree), ConfigText::kQuoted);
  EXPECT_EQ(config_text_shown("sub/c.yml", tree), ConfigText::kQuoted);
  EXPECT_EQ(config_text_shown("linked.yml", tree), ConfigText::kThroughLink);
  // The file itself is regular here; a link among its parent directories is enough.
  EXPECT_EQ(config_text_shown("via/c.yml", tree), ConfigText::kThroughLink);
  EXPECT_EQ(config_text_shown(secret, tree), ConfigText::kOutsideTree);
  EXPECT_EQ(config_text_shown("../credentials", tree), ConfigText::kOutsideTree);
  // A path that cannot be found gets a withholding answer, not kQuoted.
  EXPECT_EQ(config_text_shown("missing.yml", tree), ConfigText::kOutsideTree);

  std::filesystem::remove(tree / "tolvane.yml");
  // Renaming moves the link itself, not its target, and the relative target still holds because
  // the directory is the same. Discovery then follows it to text whose second line is the faulty
  // one.
  std::filesystem::rename(tree / "linked.yml", tree / "tolvane.yml");
  const std::string message = message_of(load_config({}, false, tree));
  EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
  EXPECT_NE(message.find("at line 2 column 1 (the file is reached through a symbolic link"), std::string::npos)
      << message;

  // The length is explicit because a string built from the bare literal would end at the NUL: 8
  // bytes before it, the NUL, and 4 after make 13.
  const auto nul = dir.write("repo/nul.yml", std::string("A=SECRET\0B=x\n", 13));
  // The caller passes kQuoted, yet the NUL byte alone withholds the text.
  const std::string nul_message = base::error_message(read_config_file(nul, ConfigText::kQuoted).error());
  EXPECT_EQ(nul_message.find("SECRET"), std::string::npos) << nul_message;
  EXPECT_NE(nul_message.find("holds NUL bytes"), std::string::npos) << nul_message;
}

}  // namespace
}  // namespace tolvane::settings
