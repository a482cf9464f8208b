/*
 * Turns the words typed after a command into a Request and composes the texts a command prints
 * about itself. A table with one row per program supplies the names, the purpose and whether a
 * role is taken, and the parser and the texts differ between commands only through that row.
 * Nothing is printed here and no environment is read: the caller passes the user's directory in
 * and sends the results where they belong.
 */
#include "command_line.h"

#include "brondel_version.h"

namespace brondel::launcher {

namespace {

// Indexed by the numeric value of Program, so the rows must keep the order of the enum; a program
// added there needs its row at the same place.
const Command Commands[] = {
    {"brondel", "brondel", true, "Starts a visit at PUDr. Teodor Dufolay's (Dufo), the joking psychiatrist."},
    {"brondel-setup", "setup", false, "Edits the settings of brondel: colours, role, printer, log, keyboard."},
    {"brondel-kredity", "kredity", false, "Shows the credits of BRONDEL."},
};

}  // namespace

const Command& commandOf(Program p) { return Commands[static_cast<int>(p)]; }

Request parseCommandLine(Program p, const std::vector<std::string>& args) {
    const Command& c = commandOf(p);
    Request r;
    auto wrong = [](const std::string& problem) { return Request{Action::Usage, "", problem}; };
    // Words are judged from left to right and the first that settles the matter returns:
    // `--patient --help` gives Help, while `3 --help` gives Usage, for 3 is refused before --help
    // is seen.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return Request{Action::Help, "", ""};
        if (a == "--version") return Request{Action::Version, "", ""};
        std::string_view digit;
        if (c.takesRole) {
            // the digits as the batch file passes them, and the same in words
            if (a == "1" || a == "--psychiatrist") digit = "1";
            if (a == "2" || a == "--patient") digit = "2";
        }
        // Still empty when the word is no role or the command takes none, so `brondel-setup 1` is
        // refused here too.
        if (digit.empty()) {
            // The size test sends an empty word and a lone "-" to the message for arguments, and
            // keeps a[0] from being looked at in an empty word.
            if (a.size() > 1 && a[0] == '-') return wrong("unknown option '" + a + "'");
            return wrong("unexpected argument '" + a + "'");
        }
        // The same role given twice is refused as well: `1 1` stops at the second word.
        if (!r.roleDigit.empty()) return wrong("one role only");
        r.roleDigit = std::string(digit);
    }
    return r;
}

std::string usageText(Program p) {
    const Command& c = commandOf(p);
    const std::string name = c.name;
    if (c.takesRole) return "usage: " + name + " [--psychiatrist | --patient | 1 | 2] | --help | --version\n";
    return "usage: " + name + " [--help | --version]\n";
}

std::string helpText(Program p, const std::string& userDirectory) {
    const Command& c = commandOf(p);
    std::string t = usageText(p) + c.purpose + "\n";
    if (c.takesRole) {
        t += "\n"
             "  --psychiatrist, 1  you play the psychiatrist, the program is your patient\n"
             "  --patient, 2       you are the patient and Dufo answers (the usual visit)\n"
             "Without a role the settings decide (brondel-setup, \"KTO CHCES BYT?\").\n";
    }
    t += "\n"
         "Your program directory holds your settings (brondel.cfg, plugins/0brondel.pfg),\n"
         "the log (zaznamy/zaznamy.txt) and the printer file lpt1, beside links to the\n"
         "installed data; the first start makes it. It is $BRONDEL_HOME when set, else\n"
         "$XDG_DATA_HOME/brondel, else ~/.local/share/brondel. Yours:\n  ";
    t += userDirectory.empty() ? std::string("none, for HOME is not set") : userDirectory;
    t += "\n\nman ";
    t += c.name;
    t += " tells more.\n";
    return t;
}

std::string versionText(Program p) { return std::string(commandOf(p).name) + " " + BrondelVersion + "\n"; }

}  // namespace brondel::launcher
