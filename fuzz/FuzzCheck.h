#pragma once
// A failed property stops the fuzzer at once, with the input that broke it saved.

namespace cirrovane::fuzz {

inline void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

} // namespace cirrovane::fuzz
