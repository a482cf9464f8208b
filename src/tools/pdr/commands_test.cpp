/*
 * Drives the tool through runPdr as a shell would, with string streams in place of the console,
 * and judges it by its exit code, its text and the files it leaves. path() makes the full names a
 * command line needs, while writeFile and readFile take names relative to the fixture's directory.
 * Many of the tests hold what must not happen: no target after a failed conversion, no user's
 * settings lost under --keep, nothing written for an empty name.
 */
#include "tools/pdr/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "tools/pdr/data_set_fixture.h"

namespace brondel::pdr {
namespace {

class Pdr : public test::DataSetTest {
protected:
    std::string path(std::string_view relative) const { return (dir / relative).string(); }
    // Empties both streams first, so out and err hold the last run only. A test that compares two
    // runs has to copy the text in between, as the help tests do.
    int run(std::vector<std::string> args) {
        out.str({});
        err.str({});
        return runPdr(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(Pdr, EncodesAndDecodesFiles) {
    // An empty line and letters outside ASCII are included because both must survive the round
    // trip.
    const std::string text = "Ahoj, Dufo!\n\nľúbim ťa, šéfe\n";
    writeFile("a.txt", text);
    EXPECT_EQ(run({"encode", path("a.txt"), path("a.pdr")}), Ok) << err.str();
    EXPECT_NE(readFile("a.pdr"), text);
    EXPECT_EQ(run({"decode", path("a.pdr")}), Ok);
    EXPECT_EQ(out.str(), text);
    // For text like this --credits must make no difference to the result.
    EXPECT_EQ(run({"decode", "--credits", path("a.pdr"), path("b.txt")}), Ok);
    EXPECT_EQ(readFile("b.txt"), text);
    // With a DEST the text goes to the file alone.
    EXPECT_TRUE(out.str().empty());
}

TEST_F(Pdr, AnUnstorableCharacterWritesNothingAndKeepsTheOldFile) {
    writeFile("ok.txt", "dobre\n");
    ASSERT_EQ(run({"encode", path("ok.txt"), path("x.pdr")}), Ok);
    const std::string before = readFile("x.pdr");
    // The tab is on the second line, which the message has to name.
    writeFile("bad.txt", "dobre\nzle\t\n");
    EXPECT_EQ(run({"encode", path("bad.txt"), path("x.pdr")}), ProblemsFound);
    EXPECT_NE(err.str().find(path("bad.txt") + ":2: a tab"), std::string::npos) << err.str();
    // An earlier good file must survive a later failed encode byte for byte.
    EXPECT_EQ(readFile("x.pdr"), before);
    EXPECT_EQ(run({"encode", path("bad.txt"), path("y.pdr")}), ProblemsFound);
    EXPECT_FALSE(std::filesystem::exists(dir / "y.pdr"));
    // Nor may a half-finished file be left beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir / "y.pdr.new"));
}

TEST_F(Pdr, CompilesLayouts) {
    writeFile("k.txt", "y z\nz y\n");
    EXPECT_EQ(run({"keys", path("k.txt"), path("k.key")}), Ok);
    // Two pairs take 4 bytes and zeros fill the rest: 4 + 180 = 184, the size `check` demands of a
    // layout.
    EXPECT_EQ(readFile("k.key"), "yzzy" + std::string(180, '\0'));
    std::string tooMany;
    // 184 bytes hold 92 pairs, so 93 are one too many. The numbers run from 40 to 132 without a
    // repeat, so a doubled key cannot be the reason for the refusal.
    for (int k = 0; k < 93; ++k) tooMany += '\\' + std::to_string(40 + k) + " \\200\n";
    writeFile("many.txt", tooMany);
    EXPECT_EQ(run({"keys", path("many.txt"), path("many.key")}), ProblemsFound);
    EXPECT_FALSE(std::filesystem::exists(dir / "many.key"));
    writeFile("warn.txt", "q \\13\n");
    // A warning is printed, but the layout still counts as good and the exit code is 0.
    EXPECT_EQ(run({"keys", path("warn.txt"), path("warn.key")}), Ok);
    EXPECT_NE(err.str().find("warning: "), std::string::npos);
}

TEST_F(Pdr, WritesTheDefaultSettings) {
    // The folder does not exist yet; the command has to make it and its plugins folder.
    const std::string target = path("stage");
    ASSERT_EQ(run({"defaults", target}), Ok) << err.str();
    // The length is given because the bytes include zeros, at which a plain literal would end.
    EXPECT_EQ(readFile("stage/brondel.cfg"),
              std::string("\x0A\x02\x00\x00\x00\x01\x01\x01\x01\x02\x01\x07", 12));
    EXPECT_EQ(readFile("stage/plugins/0brondel.pfg"), std::string("\x0A\x02\x00\x01\x01\x01", 6));
}

TEST_F(Pdr, KeepsTheSettingsAUserMade) {
    // setup's choices: patient mode and the Czech QWERTZ layout
    const std::string mine("\x0E\x03\x01\x00\x01\x00\x01\x01\x01\x02\x05\x07", 12);
    writeFile("stage/brondel.cfg", mine);
    ASSERT_EQ(run({"defaults", path("stage"), "--keep"}), Ok);
    EXPECT_EQ(readFile("stage/brondel.cfg"), mine);
    // These bytes begin like `mine`, not like the defaults, so the missing plugin file was built
    // from the user's settings.
    EXPECT_EQ(readFile("stage/plugins/0brondel.pfg"), std::string("\x0E\x03\x01\x00\x01\x05", 6));
    // No sensible settings at all, yet --keep must leave them, since the file exists.
    writeFile("stage/plugins/0brondel.pfg", "xxxxxx");
    ASSERT_EQ(run({"defaults", path("stage"), "--keep"}), Ok);
    EXPECT_EQ(readFile("stage/plugins/0brondel.pfg"), "xxxxxx");
    // Without --keep the same folder goes back to the defaults in both files.
    ASSERT_EQ(run({"defaults", path("stage")}), Ok);
    EXPECT_EQ(readFile("stage/brondel.cfg")[10], '\x01');
    EXPECT_EQ(readFile("stage/plugins/0brondel.pfg"), std::string("\x0A\x02\x00\x01\x01\x01", 6));
}

TEST_F(Pdr, CheckFailsOnErrorsOnly) {
    writeDataSet();
    EXPECT_EQ(run({"check", dir.string()}), Ok) << out.str();
    EXPECT_TRUE(out.str().empty());
    // The same missing plugin is judged twice: as an error with exit code 1, then, once declared
    // unbuilt, as a warning that is still printed but gives 0.
    std::filesystem::remove(dir / "plugins/tajnicka");
    EXPECT_EQ(run({"check", dir.string()}), ProblemsFound);
    EXPECT_NE(out.str().find(path("zasoba/slova002.pdr") + ":3: no plugin plugins/tajnicka"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(run({"check", dir.string(), "--unbuilt-plugin", "tajnicka"}), Ok);
    EXPECT_NE(out.str().find(":3: warning: the plugin plugins/tajnicka is not built"), std::string::npos);
}

TEST_F(Pdr, TellsUsageAndIoErrorsApart) {
    const std::vector<std::vector<std::string>> usage = {
        {},
        {"frobnicate"},
        {"encode", path("a.txt")},
        {"encode", path("a.txt"), path("b"), path("c")},
        {"decode", "--bogus", path("a.pdr")},
        {"defaults"},
        {"check"},
        {"why"},
        {"why", "--bogus", dir.string()},
    };
    for (const auto& args : usage) {
        EXPECT_EQ(run(args), UsageOrIoError) << (args.empty() ? "" : args[0]);
        // Each of these must show the usage line; the I/O errors below are told by their DOS error
        // instead.
        EXPECT_NE(err.str().find("usage: pdr"), std::string::npos);
    }
    EXPECT_EQ(run({"decode", path("none.pdr")}), UsageOrIoError);
    EXPECT_NE(err.str().find("DOS error 2"), std::string::npos) << err.str();
    writeFile("a.txt", "a\n");
    EXPECT_EQ(run({"encode", path("a.txt"), path("no/such/folder/a.pdr")}), UsageOrIoError);
    // 2 and not 1: a folder that is not there is no data set with problems.
    EXPECT_EQ(run({"check", path("no/such/folder")}), UsageOrIoError);
}

// An empty name is no folder: "" + "/" would be the root, where `defaults` would write the settings of a
// program directory that is not there.
TEST_F(Pdr, AnEmptyNameIsAUsageErrorAndWritesNothing) {
    writeDataSet();
    // This test never writes k.txt, yet keys must complain of the empty name: the words are judged
    // before any file is opened.
    const std::vector<std::vector<std::string>> cases = {
        {"defaults", ""},       {"defaults", "", "--keep"}, {"check", ""},
        {"why", "", "pes"},     {"why", "--summary", ""},   {"encode", "", path("a.pdr")},
        {"decode", ""},         {"keys", path("k.txt"), ""},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(run(args), UsageOrIoError) << args[0];
        EXPECT_NE(err.str().find("pdr: an empty name names no file or folder; " + args[0] + " takes"),
                  std::string::npos)
            << args[0] << ": " << err.str();
        EXPECT_NE(err.str().find("usage: pdr"), std::string::npos) << err.str();
    }
    // The two places an empty name could lead to: the current directory if taken as it is, the
    // root once "/" is added.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / SettingsFileName));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("/") / SettingsFileName));
}

TEST_F(Pdr, HelpNamesEveryCommandAndClass) {
    EXPECT_EQ(run({"--help"}), Ok);
    const std::string help = out.str();
    EXPECT_EQ(run({"help"}), Ok);
    // Both spellings must give the same text, so the words below need checking only once.
    EXPECT_EQ(out.str(), help);
    for (const char* word :
         {"pdr encode", "pdr decode", "pdr keys", "pdr defaults", "pdr check", "pdr why", "pdr why --help",
          "pdr forms WORD CLASS", " PEKNY ",
          " SLOVESO1 ", " DL ", " DI ", " CH ", " Q ", "seven lines", "four lines", "clue:PHRASE", "\"$\""})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST_F(Pdr, VersionIsOneLineOnStandardOutput) {
    EXPECT_EQ(run({"--version"}), Ok);
    // regex_match has to cover the whole output, so a second line or a missing line end fails.
    // "pdr 1.2" and "pdr 1.2.3" both fit, "pdr 1" does not.
    EXPECT_TRUE(std::regex_match(out.str(), std::regex("pdr [0-9]+\\.[0-9]+(\\.[0-9]+)*\n"))) << out.str();
    EXPECT_EQ(err.str(), "");
}

TEST_F(Pdr, WhyHasItsOwnPartOfTheHelp) {
    EXPECT_EQ(run({"--help"}), Ok);
    const std::string help = out.str();
    // The request for help must win wherever it stands, even behind a DIR or with --summary and no
    // DIR at all.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"why", "--help"}, {"why", "-h"}, {"why", dir.string(), "--help"}, {"why", "--summary", "--help"}}) {
        EXPECT_EQ(run(args), Ok) << args.back();
        EXPECT_TRUE(err.str().empty()) << err.str();
        const std::string part = out.str();
        EXPECT_TRUE(part.starts_with("  pdr why DIR")) << part;
        EXPECT_NE(part.find("--summary: only the share"), std::string::npos) << part;
        // Looks for the part as one unbroken piece, so the two texts cannot drift apart.
        EXPECT_NE(help.find(part), std::string::npos) << "the part stands in the whole help as it is";
        EXPECT_EQ(part.find("pdr forms"), std::string::npos) << "no more than the part";
    }
    // behind "--" it is a line to answer
    writeDataSet();
    EXPECT_EQ(run({"why", dir.string(), "--", "--help"}), Ok) << err.str();
    // Position 0 means that the output begins with the line itself, here "--help", which is
    // normalised to "help".
    EXPECT_EQ(out.str().find("--help\n  normalised: \"help\"\n"), 0u) << out.str();
}

}  // namespace
}  // namespace brondel::pdr
