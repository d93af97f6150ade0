#pragma once
// A small random sequence seeded by a text (a station code, with a date and an hour), so
// every station gets its own weather and the same weather on every run and every machine.

#include <cstdint>
#include <span>
#include <string_view>

namespace cirrovane::samplegen {

class StationRandom {
public:
    explicit StationRandom(std::string_view seed);

    // A whole number from lo to hi, both included.
    int Between(int lo, int hi);

    // True with the given chance in percent.
    bool Percent(int chance);

    template <typename T> const T& Pick(std::span<const T> choices) {
        return choices[static_cast<std::size_t>(Between(0, static_cast<int>(choices.size()) - 1))];
    }

private:
    std::uint64_t Next();

    std::uint64_t state;
};

} // namespace cirrovane::samplegen
