/*
 * Runs prepareUserDirectory, userDirectoryOf and installationOf on real files under the test's own
 * folder. The fixture builds a small installation and names a user's directory without making it;
 * each test then puts in place what a user might already have, prepares, and looks at the files
 * and links that result. The check for a complete directory is shared, and it also looks for
 * temporary names left behind.
 */
#include "user_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "install_paths.h"
#include "settings/settings.h"
#include "support/headless_test.h"

namespace brondel::launcher {
namespace {

namespace fs = std::filesystem;

// The settings as their file holds them, to be compared with what was read from the disk.
std::string bytesOf(const Settings& s) {
    const auto b = settingsBytes(s);
    return std::string(b.begin(), b.end());
}

std::string bytesOf(const PluginSettings& p) {
    const auto b = pluginSettingsBytes(p);
    return std::string(b.begin(), b.end());
}

// A fake installation under inst/, its folders where the build puts them beside the commands, and
// the user's directory to be, home/brondel.
class UserDirectory : public test::HeadlessTest {
protected:
    // The commands lie four folders deep, which leaves relative paths room to climb and still stay
    // under inst/.
    UserDirectory() {
        commands = dir / "inst/a/b/c";
        // Normalised as text alone, since the folders do not exist until the loop below makes
        // them.
        installation = {(commands / ProgramsFromCommands).lexically_normal(),
                        (commands / DataFromCommands).lexically_normal()};
        // Covers the target of every link in the layout, so all five links are expected. Of the
        // programs only brondel is made; a later test counts on kredity being absent.
        for (const fs::path& f : {commands / "brondel", installation.programs / "brondel",
                                  installation.programs / "plugins/tajnicka", installation.data / "zasoba/slovicka.pdr",
                                  installation.data / "keybs/ibm.key", installation.data / "INFO/BRONDEL.TXT",
                                  installation.data / "plugins/data/tajnicka/tajnicka.pdr"}) {
            fs::create_directories(f.parent_path());
            std::ofstream(f) << "x";
        }
        user = dir / "home/brondel";
    }

    std::string prepare() const { return prepareUserDirectory(user, installation); }
    // fs::relative resolves links on the way, so reading zasoba/slovicka.pdr through the user's
    // link opens the installation's file.
    std::string read(const std::string& relative) const {
        return readFile(fs::relative(user / relative, dir).string());
    }
    void put(const std::string& relative, const std::string& bytes) const {
        writeFile(fs::relative(user / relative, dir).string(), bytes);
    }
    // The target as stored in the link, not followed any further. It throws when the name is no
    // link, so a real folder in its place fails the test.
    fs::path linkOf(const std::string& relative) const { return fs::read_symlink(user / relative); }

    // names a start left behind beside the directory or inside it
    std::vector<std::string> leftovers() const {
        // The iterator does not follow links to folders, so it stays out of the installation. The
        // text searched for is the one besideName puts into its temporary names.
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir / "home"))
            if (e.path().filename().string().find(".new-") != std::string::npos) found.push_back(e.path().string());
        return found;
    }

    // Folders are checked with symlink_status, so that a link to a folder does not pass for a real
    // one. Reading a file through zasoba shows that the link also leads somewhere.
    void expectComplete() const {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(user / "zaznamy")));
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(user / "plugins")));
        EXPECT_EQ(read("brondel.cfg").size(), Settings::Size);
        EXPECT_EQ(read("plugins/0brondel.pfg").size(), PluginSettings::Size);
        EXPECT_EQ(linkOf("zasoba"), installation.data / "zasoba");
        EXPECT_EQ(linkOf("keybs"), installation.data / "keybs");
        EXPECT_EQ(linkOf("INFO"), installation.data / "INFO");
        EXPECT_EQ(linkOf("plugins/data"), installation.data / "plugins/data");
        EXPECT_EQ(linkOf("plugins/tajnicka"), installation.programs / "plugins/tajnicka");
        EXPECT_EQ(read("zasoba/slovicka.pdr"), "x");
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();
    }

    fs::path commands;
    // The folders the links must point into, spelled exactly as the links should store them.
    Installation installation;
    // Not made by the constructor, so prepare() begins as a first start unless a test puts
    // something there. Some tests point it elsewhere.
    fs::path user;
};

TEST_F(UserDirectory, TheFirstStartLaysOutTheDefaultsAndTheLinks) {
    EXPECT_EQ(prepare(), "");
    expectComplete();
    EXPECT_EQ(read("brondel.cfg"), bytesOf(defaultSettings()));
    EXPECT_EQ(read("plugins/0brondel.pfg"), bytesOf(pluginSettingsOf(defaultSettings())));
    // The printer file is not part of the layout, so preparing the directory must not make it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(user / "lpt1")));
    EXPECT_TRUE(fs::is_empty(user / "zaznamy"));
}

TEST_F(UserDirectory, WhatTheUserHasIsNeverWrittenOver) {
    Settings mine = defaultSettings();
    mine.logging = 1;
    mine.dufoColour = 14;
    put("brondel.cfg", bytesOf(mine));
    // Not the bytes that would be derived from the settings above, so writing the file anew would
    // show.
    put("plugins/0brondel.pfg", "pfg!!!");
    put("zaznamy/zaznamy.txt", "the log\r\n");
    put("lpt1", "ESC/P");
    put("zasoba/slovicka.pdr", "my own dictionary");  // a data set of the user's own instead of the link
    // The directory exists already through put(), so both calls complete it in place; the second
    // shows that repeating the work changes nothing either.
    EXPECT_EQ(prepare(), "");
    EXPECT_EQ(prepare(), "");
    EXPECT_EQ(read("brondel.cfg"), bytesOf(mine));
    EXPECT_EQ(read("plugins/0brondel.pfg"), "pfg!!!");
    EXPECT_EQ(read("zaznamy/zaznamy.txt"), "the log\r\n");
    EXPECT_EQ(read("lpt1"), "ESC/P");
    EXPECT_FALSE(fs::is_symlink(user / "zasoba"));
    EXPECT_EQ(read("zasoba/slovicka.pdr"), "my own dictionary");
    // The user's own zasoba does not keep the other links from being made.
    EXPECT_EQ(linkOf("keybs"), installation.data / "keybs");
}

TEST_F(UserDirectory, AHalfMadeDirectoryIsCompleted) {
    Settings mine = defaultSettings();
    mine.role = Role::PatientMode;
    mine.patientColour = 9;
    // With this one file there, the directory counts as existing and is completed where it stands,
    // not built beside and renamed.
    put("brondel.cfg", bytesOf(mine));
    EXPECT_EQ(prepare(), "");
    expectComplete();
    EXPECT_EQ(read("brondel.cfg"), bytesOf(mine));
    // the plugin's settings follow the user's, as setup writes them together
    EXPECT_EQ(read("plugins/0brondel.pfg"), bytesOf(pluginSettingsOf(mine)));

    // Takes away a link into the data, a link into the programs and a folder, so each of these is
    // made anew in a directory otherwise whole.
    fs::remove(user / "keybs");
    fs::remove(user / "plugins/tajnicka");
    fs::remove_all(user / "zaznamy");
    EXPECT_EQ(prepare(), "");
    expectComplete();
}

TEST_F(UserDirectory, LinksAreTurnedToTheInstallationThatStarts) {
    EXPECT_EQ(prepare(), "");
    // a directory made by an installation elsewhere, since removed
    fs::remove(user / "zasoba");
    // Neither this target nor the one below exists. The links dangle, yet they must be seen as
    // links and replaced, not taken for missing names or for the user's own files.
    fs::create_symlink(dir / "old/share/zasoba", user / "zasoba");
    fs::remove(user / "plugins/tajnicka");
    fs::create_symlink(dir / "install/games/brondel", user / "plugins/tajnicka");
    EXPECT_EQ(prepare(), "");
    expectComplete();
}

TEST_F(UserDirectory, WhatIsInTheWayIsNamed) {
    const struct {
        const char* name;
        bool folder;  // what is in the way is a folder
        const char* wanted;
    } cases[] = {
        {"zaznamy", false, "a folder"},
        {"plugins", false, "a folder"},
        {"brondel.cfg", true, "a file"},
        {"plugins/0brondel.pfg", true, "a file"},
    };
    // Each case begins without a directory and puts one thing of the wrong kind where an entry
    // belongs.
    for (const auto& c : cases) {
        fs::remove_all(user);
        const fs::path p = user / c.name;
        // For the plugin's file this makes plugins/ too, so that preparing gets past the folder
        // and stops at the file itself.
        fs::create_directories(p.parent_path());
        if (c.folder)
            fs::create_directory(p);
        else
            put(c.name, "in the way");
        const std::string problem = prepare();
        EXPECT_NE(problem.find(p.string() + " is not " + c.wanted), std::string::npos) << problem;
        EXPECT_NE(problem.find("move it out of the way"), std::string::npos) << problem;
        // A folder must still be a folder and a file still no folder: the refusal has not replaced
        // what was there.
        EXPECT_EQ(c.folder, fs::is_directory(p)) << "left as it was: " << c.name;
    }
}

TEST_F(UserDirectory, ADirectoryThatCannotBeMadeIsNamed) {
    // The parent of the wanted directory is a file, so making the parents fails and the message
    // names the parent, not the directory.
    writeFile("home/file", "a file where a folder should be");
    user = dir / "home/file/brondel";
    const std::string problem = prepare();
    EXPECT_NE(problem.find("cannot make " + (dir / "home/file").string()), std::string::npos) << problem;

    // Here the name itself is taken by a file. The first start is skipped, as something exists
    // there, and the check for a folder refuses it.
    user = dir / "home/plain";
    writeFile("home/plain", "a file");
    EXPECT_NE(prepare().find(user.string() + " is not a folder"), std::string::npos);
    EXPECT_EQ(readFile("home/plain"), "a file");
}

TEST_F(UserDirectory, StartsAtOnceLeaveOneWholeDirectory) {
    // each round a fresh directory that several starts find missing at the same moment
    for (int round = 0; round < 20; ++round) {
        // Even the parent folder is new in each round, so the starts also meet while making that.
        user = dir / "home" / ("round" + std::to_string(round)) / "brondel";
        // Sized before the threads begin and not changed after, so each thread writes to its own
        // element and no lock is needed.
        std::vector<std::string> problems(8);
        std::vector<std::thread> starts;
        for (auto& p : problems) starts.emplace_back([&p, this] { p = prepare(); });
        // All threads must be done before their results and the directory are looked at.
        for (auto& t : starts) t.join();
        for (const auto& p : problems) EXPECT_EQ(p, "");
        // Looks for leftovers under the whole of home/, so a start that lost the race must have
        // removed the folder it built.
        expectComplete();
        EXPECT_EQ(read("brondel.cfg"), bytesOf(defaultSettings()));
    }
}

// The rows go down the order of precedence, each without the variable that decided the row before;
// with nothing set the path is empty.
TEST(UserDirectoryPlace, ChosenByTheEnvironment) {
    const struct {
        Environment env;
        fs::path expected;
    } cases[] = {
        {{"/srv/brondel", "/data", "/home/a"}, "/srv/brondel"},
        {{"", "/data", "/home/a"}, "/data/brondel"},
        {{"", "", "/home/a"}, "/home/a/.local/share/brondel"},
        // a relative XDG_DATA_HOME counts as unset
        {{"", "data", "/home/a"}, "/home/a/.local/share/brondel"},
        {{"", "", ""}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(userDirectoryOf(c.env), c.expected) << c.expected;
    // A relative BRONDEL_HOME is taken and made absolute from the current directory, unlike a
    // relative XDG_DATA_HOME, which is passed over.
    EXPECT_EQ(userDirectoryOf({"mine", "", ""}), fs::current_path() / "mine");
}

TEST_F(UserDirectory, TheInstallationIsFoundBesideTheCommand) {
    std::string problem;
    // The file brondel-setup was not made in the fixture; only the folder of the command's path
    // counts, and the program looked for is brondel.
    const Installation found = installationOf(commands / "brondel-setup", "brondel", problem);
    EXPECT_EQ(problem, "");
    // Compared in canonical form, because installationOf resolves links and the test's folder may
    // itself lie behind one.
    EXPECT_EQ(found.programs, fs::canonical(installation.programs));
    EXPECT_EQ(found.data, fs::canonical(installation.data));

    // The data is whole here, so the missing program alone must cause the message.
    installationOf(commands / "brondel-kredity", "kredity", problem);
    EXPECT_NE(problem.find((installation.programs / "kredity").string()), std::string::npos) << problem;
    // installationOf writes the text only when something is missing, so the old one would
    // otherwise stay.
    problem.clear();
    fs::remove_all(installation.data / "zasoba");
    installationOf(commands / "brondel", "brondel", problem);
    EXPECT_NE(problem.find((installation.data / "zasoba").string()), std::string::npos) << problem;
}

}  // namespace
}  // namespace brondel::launcher
