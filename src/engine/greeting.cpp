#include "engine/greeting.h"

#include <array>
#include <string>

#include "console/random.h"
#include "console/screen.h"
#include "engine/joke_modes.h"
#include "engine/response_file.h"

namespace brondel {

namespace {

constexpr std::size_t GreetingsPerDay = 3;

void sayFridayThe13th() {
    say(patientMode() ? "> dobry den, doktor! piatok trinasteho je veru dnes!"
                      : "Vitaj! Dnes je piatok trinasteho! (moj stastny den)");
}

void sayBirthday(int year) {
    const std::string age = std::to_string(year - CreatorBirthYear);
    say(ShortStr(patientMode() ? "> dopocul som sa, ze tvoj stvoritel ma dnes " + age + " rokov."
                               : "Ahoj! Moj stvoritel Jozko Mrkva ma dnes narodeniny! Ma " + age + " rokov."));
}

// The first record of the day file keyed with today's date; false when none is.
bool sayDayGreeting(const ShortStr& key) {
    ResponseFile days(dataPath(roleFile("zasoba/days.pdr", "zasoba/pdays.pdr")));
    LineReader& lines = days.lines();
    while (!lines.atEnd()) {
        const ShortStr recordKey = decodeLine(lines.readStored());
        if (recordKey != key) {
            lines.skipLines(GreetingsPerDay);
            continue;
        }
        // a line read may take the place of the one before it in the reader's buffer
        std::array<ShortStr, GreetingsPerDay> greetings;
        for (ShortStr& g : greetings) g = decodeLine(lines.readStored());
        randomize();
        // a day greeting carries a line end of its own: the transcript gets an empty line after it
        say(greetings[random(GreetingsPerDay)] + "\r\n");
        return true;
    }
    return false;
}

}  // namespace

ShortStr dateKey(const Date& date) {
    return ShortStr(std::to_string(date.day) + "." + std::to_string(date.month) + ".");
}

void greet() {
    const Date today = machine().date();
    if (today.day == 13 && today.weekday == 5) {
        sayFridayThe13th();
        jokeModes.nonsenseMode = true;
        return;
    }
    if (today.day == 1 && today.month == 4) jokeModes.nonsenseMode = true;
    if (today.day == CreatorBirthDay && today.month == CreatorBirthMonth) {
        sayBirthday(today.year);
        return;
    }
    if (sayDayGreeting(dateKey(today))) return;
    say(roleForm(randomLine(roleFile("zasoba/present.pdr", "zasoba/ppresent.pdr"))));
}

}  // namespace brondel
