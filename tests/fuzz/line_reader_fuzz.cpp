// The response-file reader on arbitrary bytes: the lines it reads must be those of the DOS text-file
// rules (CR or byte 26 ends a line, an LF only right behind a CR belongs to it, byte 26 ends the file,
// at most 255 bytes of a line), read byte by byte here as the original reader did; every decoded line
// is the plain text of its stored bytes, filler dropped, and never longer than the stored line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/response_file.h"

#include "fuzz_support.h"

namespace {

using namespace brondel;

using fuzz::expect;

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char EndOfFile = 26;

// The reader as DOS read a text file: one byte at a time.
std::vector<std::string> dosLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    const auto atEnd = [&] { return pos >= bytes.size() || bytes[pos] == EndOfFile; };
    while (!atEnd()) {
        std::string line;
        while (!atEnd() && bytes[pos] != CR) {
            if (line.size() < 255) line += bytes[pos];
            ++pos;
        }
        if (!atEnd()) {  // the CR, and an LF right behind it
            ++pos;
            if (!atEnd() && bytes[pos] == LF) ++pos;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string plainOf(std::string_view stored, bool keepThreshold) {
    std::string plain;
    for (const char c : stored) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < FillerThreshold || (keepThreshold && b == FillerThreshold))
            plain += static_cast<char>(static_cast<std::uint8_t>(b - ScrambleOffset));
    }
    return plain.substr(0, 255);
}

// A folder of this run's own, removed at the end of the run.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do path = base / ("line-reader-" + std::to_string(seed()));
        while (!std::filesystem::create_directory(path));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::filesystem::path scratchFile() {
    static const ScratchFolder folder;
    return folder.path / "fuzzed.pdr";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = dosLines(bytes);

    LineReader reader(bytes);
    std::size_t count = 0;
    while (!reader.atEnd()) {
        expect(count < expected.size(), "reading ends where the file ends");
        const std::string_view stored = reader.readStored();
        expect(stored == expected[count], "a stored line as DOS reads it");
        expect(stored.size() <= 255, "a stored line of at most 255 bytes");

        const ShortStr line = decodeLine(stored);
        expect(line.size() <= stored.size(), "a decoded line no longer than the stored line");
        expect(line.view() == plainOf(stored, false), "the plain text, filler dropped");
        char buffer[255];
        expect(std::string_view(buffer, decodeLineInto(stored, buffer)) == line.view(),
               "decodeLineInto and decodeLine agree");
        const ShortStr credits = decodeCreditsLine(stored);
        expect(credits.size() <= stored.size(), "a credits line no longer than the stored line");
        expect(credits.view() == plainOf(stored, true), "the credits text keeps the threshold byte");
        ++count;
    }
    expect(count == expected.size(), "every line read");
    // past the end every read is an empty line, and the reader stays at its end
    expect(reader.readStored().empty() && reader.readStored().empty() && reader.atEnd(),
           "empty lines after the end");

    // the same through a file, as every reader of the programs opens one
    if (size <= 4096) {
        const std::filesystem::path file = scratchFile();
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));
        expect(countLinesAt(file.string()) == expected.size(), "countLines counts every line");
        const std::uint32_t n = size > 0 ? static_cast<std::uint32_t>(data[0] % (expected.size() + 2)) : 1;
        const ShortStr picked = lineAtPath(file.string(), n);
        const std::string want = n >= 1 && n <= expected.size() ? plainOf(expected[n - 1], false) : "";
        expect(picked.view() == want, "lineAt gives the n-th line, empty beyond the last");

        // Once more in the smallest pieces a file is read in, so that lines and their CR LF stand across
        // the pieces: lines read and skipped by turns as the input's bytes say, twice over.
        ResponseFile pieces(file.string(), ResponseFile::SmallestBuffer);
        std::size_t step = 0;
        for (int pass = 0; pass < 2; ++pass) {
            LineReader& lines = pass == 0 ? pieces.lines() : pieces.fromTheStart();
            std::size_t at = 0;
            while (at <= expected.size()) {
                const std::size_t skip = size > 0 ? data[step++ % size] % 4 : 0;
                expect(lines.skipLines(skip) == std::min(skip, expected.size() - at), "skipping in pieces");
                at = std::min(at + skip, expected.size());
                expect(lines.readStored() == (at < expected.size() ? std::string_view(expected[at]) : ""),
                       "a line read in pieces as DOS reads it");
                ++at;
            }
            expect(lines.atEnd(), "the end of a file read in pieces");
        }
    }
    return 0;
}
