// The "voices" command: speaks every clip of one language's voice table
// (content/voices/<Language>.tsv) in one process with the espeak-ng library, evens each
// clip out (silence trimmed at both ends, peak at -2 dBFS, a little air before and after)
// and stores it as mono Ogg Vorbis, <folder>/<clip>.ogg. One process per language instead
// of two programs per clip keeps the asset build fast.
//
//   voices <table.tsv> <output folder>
//
// The table's "#voice <name>" line picks the espeak-ng voice (a variant after "+"),
// "#options -s <rate> -p <pitch> -a <volume> -g <word gap>" sets its parameters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace content {

int RunVoicesCommand(const std::vector<std::string>& args);

// One spoken clip made ready for the game: quiet ends cut where a 20 ms window's loudness
// rises above 0.3 % of full scale, the peak brought to -2 dBFS, 0.05 s of silence before
// and 0.15 s after. Empty when the speech holds no sound at all.
std::vector<int16_t> ShapeSpokenClip(const std::vector<int16_t>& speech, int rate);

}  // namespace content
