/*
 * Runs greet() against a settable date and day files written for the test, then compares the lines
 * it said with the ones expected. The fixture supplies the machine, the role setting and the
 * record of what was said, while the joke modes are a global that greet() only ever switches on. A
 * test therefore sets its files and date before the call, and one that greets repeatedly clears
 * the record between calls.
 */
#include "engine/greeting.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/responder_fixture.h"
#include "platform/exit.h"
#include "platform/files.h"

namespace brondel {
namespace {

using test::line;

class GreetingTest : public test::ResponderTest {};

// A Date is filled in as year, month, day, weekday, so {2026, 1, 5, 1} is 5 January and gives
// "5.1.".
TEST(DateKey, HasNoLeadingZerosAndNoYear) {
    EXPECT_EQ(dateKey(Date{2026, 1, 5, 1}), "5.1.");
    EXPECT_EQ(dateKey(Date{2026, 12, 24, 4}), "24.12.");
    EXPECT_EQ(dateKey(Date{2026, 10, 1, 4}), "1.10.");
}

// Which line a date gets, and whether it switches the nonsense mode on, in each role. The day file holds
// a record for 1 April and two for 5 January, one keyed the way no key is ever written.
TEST_F(GreetingTest, DatesAreTestedInTheirFixedOrder) {
    struct Case {
        const char* what;
        Date date;
        std::string normal, patient;
        bool nonsense;
    };
    const std::string age = std::to_string(2026 - CreatorBirthYear);
    // The first and third rows share one date and differ only in the weekday, 5 against 3, which
    // shows that Friday the 13th is tested before the birthday. The Tuesday row shows that a 13th
    // alone is not enough.
    const Case cases[] = {
        {"Friday the 13th that is also the birthday", {2026, CreatorBirthMonth, CreatorBirthDay, 5},
         "Vitaj! Dnes je piatok trinasteho! (moj stastny den)",
         "> dobry den, doktor! piatok trinasteho je veru dnes!", true},
        {"Friday the 13th", {2026, 3, 13, 5}, "Vitaj! Dnes je piatok trinasteho! (moj stastny den)",
         "> dobry den, doktor! piatok trinasteho je veru dnes!", true},
        {"the birthday", {2026, CreatorBirthMonth, CreatorBirthDay, 3},
         "Ahoj! Moj stvoritel Jozko Mrkva ma dnes narodeniny! Ma " + age + " rokov.",
         "> dopocul som sa, ze tvoj stvoritel ma dnes " + age + " rokov.", false},
        {"1 April with a record", {2026, 4, 1, 3}, "Aprila, ABC!\r\n", "Aprila, PACIENT!\r\n", true},
        {"5 January, keyed 5.1.", {2027, 1, 5, 2}, "Trojkrali, ABC!\r\n", "Trojkrali, PACIENT!\r\n", false},
        {"the 13th on a Tuesday", {2026, 1, 13, 2}, "Ahoj, Pacient!", "> dobry den, pan doktor!", false},
        {"an ordinary day", {2026, 12, 22, 2}, "Ahoj, Pacient!", "> dobry den, pan doktor!", false},
    };
    // The three greetings of a record are alike, so the random draw cannot change the expected
    // line. For 5 January the scan has to pass "05.01." and "1.4." before it reaches "5.1.".
    writePdr("zasoba/days.pdr", {"05.01.", "Zle!", "Zle!", "Zle!",  //
                                 "1.4.", "Aprila, ABC!", "Aprila, ABC!", "Aprila, ABC!",  //
                                 "5.1.", "Trojkrali, ABC!", "Trojkrali, ABC!", "Trojkrali, ABC!"});
    writePdr("zasoba/pdays.pdr", {"5.1.", "Trojkrali, PACIENT!", "Trojkrali, PACIENT!", "Trojkrali, PACIENT!",
                                  "1.4.", "Aprila, PACIENT!", "Aprila, PACIENT!", "Aprila, PACIENT!"});
    writePdr("zasoba/present.pdr", {"Ahoj, Pacient!"});
    // The general greeting goes through roleForm, so the capitals here come out lowered behind ">
    // ". The day greetings above are said as stored and keep theirs.
    writePdr("zasoba/ppresent.pdr", {"Dobry den, pan DOKTOR!"});
    for (const int role : {1, 0}) {
        settings.role = static_cast<Role>(role);
        for (const Case& c : cases) {
            said().clear();
            // greet() never clears nonsenseMode, so without this reset the Friday rows would leave
            // it on for the rows that expect false.
            jokeModes = JokeModes{};
            m.today = c.date;
            greet();
            // Comparing the whole list also checks that exactly one line was said.
            EXPECT_EQ(said(), std::vector<std::string>{line(role == 1 ? c.normal : c.patient)})
                << c.what << " in role " << role;
            EXPECT_EQ(jokeModes.nonsenseMode, c.nonsense) << c.what;
        }
    }
}

TEST_F(GreetingTest, FirstOfTwoRecordsWithOneKeyIsUsedAndItsThreeGreetingsAreDrawn) {
    writePdr("zasoba/days.pdr", {"24.12.", "Vesele", "Vianoce", "!", "24.12.", "Nie", "Nie", "Nie"});
    m.today = Date{2026, 12, 24, 4};
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        said().clear();
        // Each round moves the clock on by 370000 microseconds, so the draws do not all start from
        // the same time.
        m.microsOfDay += 10000 * 37;  // the greeting reseeds from the clock
        greet();
        ASSERT_EQ(said().size(), 1u);
        seen.push_back(said()[0]);
    }
    for (std::string_view g : {"Vesele", "Vianoce", "!"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), line(std::string(g) + "\r\n")), seen.end()) << g;
    // The scan returns at the first matching key, so the second "24.12." record is never drawn
    // from.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), line("Nie\r\n")), seen.end());
}

TEST_F(GreetingTest, DayGreetingLeavesAnEmptyLineInTheTranscriptButNotOnTheScreen) {
    writePdr("zasoba/days.pdr", {"22.12.", "Zima!", "Zima!", "Zima!"});
    // Starting on row 24, the greeting ends up on row 23 with the cursor at the start of an empty
    // row 24. Had its own line end moved the screen as well, the text would stand one row higher.
    m.video().setCursor(0, 24);
    greet();
    EXPECT_EQ(m.rowText(23), "Zima!");
    EXPECT_EQ(m.rowText(24), "");
    EXPECT_EQ(m.video().cursorRow(), 24);
    EXPECT_EQ(m.video().cursorColumn(), 0);
}

// Each greeting opens only the files it needs, and a file it needs that is missing stops the program.
TEST_F(GreetingTest, OpensOnlyTheFilesItNeeds) {
    // Gives the missing file's name without the program directory, or nullopt when greet() returns
    // normally.
    auto stopsFor = [&](Date d) -> std::optional<std::string> {
        m.today = d;
        try {
            greet();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, DosError::FileNotFound);
            return e.fileName.substr(programDir.size());
        }
        return std::nullopt;
    };
    writePdr("zasoba/dianie.pdr", {"the folder is there, the greetings are not"});
    EXPECT_EQ(stopsFor({2026, 3, 13, 5}), std::nullopt);
    EXPECT_EQ(stopsFor({2025, CreatorBirthMonth, CreatorBirthDay, 4}), std::nullopt);
    // An ordinary day reads the day file first, so that is the one reported although present.pdr
    // is missing too.
    EXPECT_EQ(stopsFor({2026, 12, 22, 2}), "zasoba/days.pdr");
    writePdr("zasoba/days.pdr", {"22.12.", "Zima!", "Zima!", "Zima!"});
    EXPECT_EQ(stopsFor({2026, 12, 22, 2}), std::nullopt);
    // The 23rd has no record, so the scan falls through to the general greetings.
    EXPECT_EQ(stopsFor({2026, 12, 23, 3}), "zasoba/present.pdr");
}

TEST_F(GreetingTest, EmptyGeneralGreetingInPatientModeIsThePromptAlone) {
    // An empty day file holds no records, so the general greeting is still reached.
    writeFile("zasoba/pdays.pdr", "");
    writeFile("zasoba/ppresent.pdr", "");
    playPsychiatrist();
    greet();
    EXPECT_EQ(said(), std::vector<std::string>{line("> ")});
}

}  // namespace
}  // namespace brondel
