#pragma once
// Report bytes are Latin-1. Text from the weather API is Unicode: what Latin-1 holds is
// kept, the rest is spelt with Latin-1 characters, and a character with no spelling
// becomes "?" so nothing disappears unnoticed.

#include <QString>
#include <string>

namespace cirrovane::gateway {

// Line breaks become spaces, other control characters too.
[[nodiscard]] std::string ToLatin1Line(const QString& text);

// Line breaks (LF, CR LF, CR) become CR LF; other control characters become spaces.
[[nodiscard]] std::string ToLatin1Lines(const QString& text);

} // namespace cirrovane::gateway
