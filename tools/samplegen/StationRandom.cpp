/*
 * Hashes the seed text once into a 64-bit state. Each draw then steps that state and mixes it, so
 * Between, Percent and Pick each advance the sequence by exactly one step.
 */
#include "StationRandom.h"

namespace cirrovane::samplegen {

StationRandom::StationRandom(std::string_view seed) {
    // FNV-1a of the seed: fixed by the text alone, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : seed) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    state = hash;
}

std::uint64_t StationRandom::Next() {
    // splitmix64
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int StationRandom::Between(int lo, int hi) {
    // For Between(3, 15), the span is 13 and the result is 3 plus Next() mod 13.
    const auto span = static_cast<std::uint64_t>(hi - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

bool StationRandom::Percent(int chance) {
    return Between(0, 99) < chance;
}

} // namespace cirrovane::samplegen
