#include "UpstreamText.h"

#include "Latin1Text.h"
#include "ReportMarkers.h"

#include <array>

namespace cirrovane::gateway {

namespace {

constexpr std::array kMarkers{layout::kSpecialMarker, layout::kWinterMarker,
                              layout::kExtendedMarker, layout::kEndMarker};

constexpr bool HasLowerWordAfterFirst(std::string_view phrase) {
    for (std::size_t i = 1; i < phrase.size(); ++i)
        if (phrase[i - 1] == ' ' && phrase[i] >= 'a' && phrase[i] <= 'z')
            return true;
    return false;
}
// Otherwise capitals would leave a marker as it is.
static_assert(HasLowerWordAfterFirst(layout::kSpecialMarker) &&
              HasLowerWordAfterFirst(layout::kWinterMarker) &&
              HasLowerWordAfterFirst(layout::kExtendedMarker) &&
              HasLowerWordAfterFirst(layout::kEndMarker));

// Source text is cut to this many characters before it is converted: conversion at most
// quadruples a character ("(TM)") and a limit past that is never reached.
constexpr std::size_t kSourceFactor = 4;

} // namespace

std::string DefuseMarkers(std::string text) {
    for (const std::string_view marker : kMarkers) {
        for (std::size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + 1)) {
            for (std::size_t i = 1; i < marker.size(); ++i)
                if (marker[i - 1] == ' ' && marker[i] >= 'a' && marker[i] <= 'z')
                    text[at + i] = static_cast<char>(marker[i] - 'a' + 'A');
        }
    }
    return text;
}

std::string ApartFromHeadings(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 3) == "..." && !out.empty() && out.back() >= 'A' && out.back() <= 'Z')
            out += ' ';
        out += text[i];
    }
    return out;
}

std::string ServiceLine(const QString& text, std::size_t limit) {
    const QString source = text.trimmed().left(static_cast<qsizetype>(limit * kSourceFactor));
    std::string line = ApartFromHeadings(DefuseMarkers(ToLatin1Line(source)));
    if (line.size() <= limit)
        return line;
    const std::size_t keep = limit > kCutShortNote.size() ? limit - kCutShortNote.size() : 0;
    const std::size_t space = line.rfind(' ', keep);
    line.resize(space == std::string::npos ? keep : space);
    return line + std::string(kCutShortNote);
}

std::string ServiceLines(const QString& text) {
    return DefuseMarkers(ToLatin1Lines(text));
}

} // namespace cirrovane::gateway
