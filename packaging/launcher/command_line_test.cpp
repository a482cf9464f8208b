/*
 * Checks how command lines are read and what the help texts contain, without starting a program. A
 * table drives parseCommandLine through each program's accepted and refused words; two further
 * tests look at the wording of the problem and at the shape of the help.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brondel::launcher {
namespace {

// One command line and what must come of it. The problem text has no field, since whether there is
// one follows from the action.
struct Case {
    Program program;
    std::vector<std::string> args;
    Action action;
    std::string roleDigit;
};

TEST(CommandLine, RolesOptionsAndMistakes) {
    const Case cases[] = {
        {Program::Brondel, {}, Action::Start, ""},
        {Program::Brondel, {"1"}, Action::Start, "1"},
        {Program::Brondel, {"2"}, Action::Start, "2"},
        {Program::Brondel, {"--psychiatrist"}, Action::Start, "1"},
        {Program::Brondel, {"--patient"}, Action::Start, "2"},
        {Program::Brondel, {"--help"}, Action::Help, ""},
        {Program::Brondel, {"-h"}, Action::Help, ""},
        {Program::Brondel, {"--version"}, Action::Version, ""},
        // --help answers even after something it would refuse
        {Program::Brondel, {"--patient", "--help"}, Action::Help, ""},
        {Program::Brondel, {"3"}, Action::Usage, ""},
        {Program::Brondel, {"12"}, Action::Usage, ""},
        {Program::Brondel, {"--doctor"}, Action::Usage, ""},
        {Program::Brondel, {"-x"}, Action::Usage, ""},
        {Program::Brondel, {"1", "2"}, Action::Usage, ""},
        {Program::Brondel, {"--patient", "2"}, Action::Usage, ""},
        {Program::Setup, {}, Action::Start, ""},
        {Program::Setup, {"--version"}, Action::Version, ""},
        {Program::Setup, {"1"}, Action::Usage, ""},
        {Program::Setup, {"--patient"}, Action::Usage, ""},
        {Program::Kredity, {}, Action::Start, ""},
        {Program::Kredity, {"--help"}, Action::Help, ""},
        {Program::Kredity, {"nastavuj"}, Action::Usage, ""},
    };
    for (const Case& c : cases) {
        // The command line as it would be typed, such as `brondel --patient 2`, so that a failure
        // tells which row it came from.
        std::string shown = commandOf(c.program).name;
        for (const auto& a : c.args) shown += " " + a;
        const Request r = parseCommandLine(c.program, c.args);
        EXPECT_EQ(r.action, c.action) << shown;
        EXPECT_EQ(r.roleDigit, c.roleDigit) << shown;
        // Checks both directions: a Usage row must carry a problem, and the other rows must leave
        // it empty.
        EXPECT_EQ(r.problem.empty(), c.action != Action::Usage) << shown << ": " << r.problem;
    }
}

TEST(CommandLine, TheProblemNamesTheWrongWord) {
    // Looked for with its quotes, so the whole word as typed must be in the message.
    EXPECT_NE(parseCommandLine(Program::Brondel, {"--doctor"}).problem.find("'--doctor'"), std::string::npos);
    EXPECT_NE(parseCommandLine(Program::Kredity, {"x"}).problem.find("'x'"), std::string::npos);
}

TEST(CommandLine, HelpShowsTheUsageAndTheUsersDirectory) {
    for (Program p : {Program::Brondel, Program::Setup, Program::Kredity}) {
        const std::string help = helpText(p, "/home/ferko/.local/share/brondel");
        // rfind from position 0 can match only at the very start, so this holds only when the help
        // opens with the usage line.
        EXPECT_EQ(help.rfind(usageText(p), 0), 0u) << help;
        EXPECT_NE(help.find("\n  /home/ferko/.local/share/brondel\n"), std::string::npos) << help;
        EXPECT_NE(help.find("BRONDEL_HOME"), std::string::npos) << help;
        // Walks the help line by line and holds each to 80 characters. It relies on the help
        // ending in a newline: each find then has a hit, and after the last one start equals the
        // size and the loop ends.
        for (std::size_t start = 0, end; start < help.size(); start = end + 1) {
            end = help.find('\n', start);
            EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
        }
    }
    // The lines about roles belong only to the command that takes one; the empty directory also
    // shows that the help works without HOME.
    EXPECT_NE(helpText(Program::Brondel, "").find("--psychiatrist"), std::string::npos);
    EXPECT_EQ(helpText(Program::Setup, "").find("--psychiatrist"), std::string::npos);
}

}  // namespace
}  // namespace brondel::launcher
