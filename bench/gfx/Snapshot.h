// The benchmark image: a save snapshot of a coloured body part, as the painting engine
// writes it. Transparent outside an ellipse, white inside with a 3 px grey outline,
// anti-aliased round strokes in five colours and a radial-gradient ring. Deterministic.
#pragma once
#include <cstdint>
#include <vector>

namespace bench {

std::vector<uint8_t> MakeSnapshot(int side);  // side x side RGBA8, rows bottom-up

}  // namespace bench
