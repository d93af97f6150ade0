#pragma once
// Checks the sample tests make of a written report, each in the words a failure shows.

#include "SampleReport.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <string>

namespace cirrovane::test {

// What the sky says against the temperature: no snow above 34, no freezing rain or freezing
// fog above 32, no thunder below 70. Empty when they agree.
QString SkyFault(const samplegen::SampleReport& sample);

// The moment a header's "6 PM CST on 15 DEC 26" names, read through the system's time zone
// data rather than the generator's own rules; invalid when the zone does not keep the named
// offset then.
QDateTime ObservedAt(const samplegen::SampleReport& sample, const std::string& state);

// The box heading the forecast reader makes of a written period heading.
std::string BoxHeading(std::string heading);

// ASCII, every line ended by CR LF and shorter than 1023 bytes (a Gopher server may break
// longer lines). Empty when the layout holds.
QString LayoutFault(const std::string& text);

} // namespace cirrovane::test
