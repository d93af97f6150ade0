#pragma once

#include <string>
#include <string_view>

namespace cirrovane::layout {

// A place name from the UTF-8 locations file made fit for a report header: accented
// Latin letters lose their accents, commas (which would end the name early for the
// header reader) and other characters outside printable ASCII are dropped, and the result
// is trimmed. Bytes that are not valid UTF-8 are read as Latin-1.
[[nodiscard]] std::string AsciiName(std::string_view utf8);

} // namespace cirrovane::layout
