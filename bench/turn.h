// One turn of a visit as the benchmarks and the instruction count take it: from the line the editor
// returns to the first character of the answer (or to the end of the whole answer), with the line
// normalised, the user's line recorded, the checks before the answer chain, and the chain itself -
// phrase book, keywords, numerals, don't-know - every response file read afresh, as always. The random
// event that may come first is left out: it is a line of its own.
//
// The pauses of the typing effect cost nothing here. `say` reseeds the generator after every character
// it places, so the turn's first look at the clock is the moment its first character stands on the
// screen; that is where a turn to its first character stops.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brondel::bench {

// Ten words of Slovak shape, most of them around stems that no dictionary holds: every word is cut by
// the recognizer into prefix, stem and ending every way it can be, the letters let many entries through
// to the full comparison, and yet nothing matches, however the shipped dictionary grows.
inline constexpr std::string_view DontKnowLine =
    "Ked frndolka zbrdlila trumbel, grzavy cmuchel ho hned potom prekvajdil.";
// Its last word matches only the last entry of a generated dictionary, whose answers redirect to the
// entry before it: the whole dictionary read twice and two answer files read to their ends.
inline constexpr std::string_view LastEntryLine =
    "ked frndolka zbrdlila trumbel grzavy cmuchel ho hned potom kvardlou";

enum class Reach { DontKnow, LastEntryRedirected };
enum class StopAt { FirstCharacter, WholeAnswer };

// The program directory of the build, with its trailing "/".
std::string shippedDir();
// The entries of its dictionary.
int shippedEntries();
// A generated data set of `entries` dictionary entries, with answer files to match (made once a run).
std::string generatedDir(int entries);

// A fresh visit in the program directory `dir`, with the settings of a first start, checked to answer
// `typed` as `reach` says; throws std::runtime_error with what is amiss.
void prepareVisit(const std::string& dir, std::string_view typed, Reach reach);
// Another data set for the visit prepared already.
void useDataSet(const std::string& dir);
// One turn, in seconds; throws std::runtime_error when the turn said nothing.
double timedTurn(std::string_view typed, StopAt stop);

// The files a don't-know turn of the current data set reads, with full paths.
std::vector<std::string> dontKnowTurnFiles();

}  // namespace brondel::bench
