#pragma once
// The alarm engine's computations: the row colour bands by seconds left and
// scheme, and the scheme backgrounds. Plain functions the board and the
// tests call.

#include <cstdint>
#include <optional>

namespace engine {

// Colour of a dated row's description box; nullopt for a scheme outside 0..2.
std::optional<long> datedRowColour(long long secondsLeft, int scheme);
// Colour of a 24-hour row, counting to today's moment.
std::optional<long> dailyRowColour(long long secondsLeft, int scheme);
// The background a description box returns to after edits, clears, loads.
std::optional<long> schemeBackground(int scheme);

// How late a missed second may still trip a row.
inline constexpr long long kLateTripSeconds = 300;

}  // namespace engine
