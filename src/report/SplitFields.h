#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cirrovane {

// Splits `text` into at most `maxFields` non-empty fields. A character separates when it
// equals `delimiter` (only a one-character delimiter can match) or, with `spaceSeparates`
// not 0, when it is a space. A delimiter spelling "DEFAULT" in any case becomes " " and the
// caller sees the change. fields[0] receives field 1; `fields` must hold at least
// `maxFields` elements, and elements 0 to maxFields - 1 are emptied first.
// The limit is tested only when a new field would begin, so the last field is complete.
// Returns false, with fieldCount 0 and the fields empty, for a text longer than 32,767.
bool SplitFields(std::string_view text, std::int16_t& fieldCount, std::span<std::string> fields,
                 std::int16_t maxFields, std::string& delimiter, std::int16_t spaceSeparates);

} // namespace cirrovane
