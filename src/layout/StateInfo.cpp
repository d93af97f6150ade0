#include "StateInfo.h"

#include "AsciiText.h"

#include <array>

namespace cirrovane::layout {

namespace {

struct StateRow {
    std::string_view name;
    std::string_view abbreviation;
    std::string_view zone;
    bool daylight;
};

// States spanning two zones are given the zone most of their people live in.
constexpr std::array<StateRow, 51> kStates{{
    {"Alabama", "AL", "C", true},
    {"Alaska", "AK", "AK", true},
    {"Arizona", "AZ", "M", false},
    {"Arkansas", "AR", "C", true},
    {"California", "CA", "P", true},
    {"Colorado", "CO", "M", true},
    {"Connecticut", "CT", "E", true},
    {"Delaware", "DE", "E", true},
    {"District of Columbia", "DC", "E", true},
    {"Florida", "FL", "E", true},
    {"Georgia", "GA", "E", true},
    {"Hawaii", "HI", "H", false},
    {"Idaho", "ID", "M", true},
    {"Illinois", "IL", "C", true},
    {"Indiana", "IN", "E", true},
    {"Iowa", "IA", "C", true},
    {"Kansas", "KS", "C", true},
    {"Kentucky", "KY", "E", true},
    {"Louisiana", "LA", "C", true},
    {"Maine", "ME", "E", true},
    {"Maryland", "MD", "E", true},
    {"Massachusetts", "MA", "E", true},
    {"Michigan", "MI", "E", true},
    {"Minnesota", "MN", "C", true},
    {"Mississippi", "MS", "C", true},
    {"Missouri", "MO", "C", true},
    {"Montana", "MT", "M", true},
    {"Nebraska", "NE", "C", true},
    {"Nevada", "NV", "P", true},
    {"New Hampshire", "NH", "E", true},
    {"New Jersey", "NJ", "E", true},
    {"New Mexico", "NM", "M", true},
    {"New York", "NY", "E", true},
    {"North Carolina", "NC", "E", true},
    {"North Dakota", "ND", "C", true},
    {"Ohio", "OH", "E", true},
    {"Oklahoma", "OK", "C", true},
    {"Oregon", "OR", "P", true},
    {"Pennsylvania", "PA", "E", true},
    {"Rhode Island", "RI", "E", true},
    {"South Carolina", "SC", "E", true},
    {"South Dakota", "SD", "C", true},
    {"Tennessee", "TN", "C", true},
    {"Texas", "TX", "C", true},
    {"Utah", "UT", "M", true},
    {"Vermont", "VT", "E", true},
    {"Virginia", "VA", "E", true},
    {"Washington", "WA", "P", true},
    {"West Virginia", "WV", "E", true},
    {"Wisconsin", "WI", "C", true},
    {"Wyoming", "WY", "M", true},
}};

} // namespace

StateInfo LookupState(std::string_view stateName) {
    for (const StateRow& row : kStates) {
        if (EqualIgnoringAsciiCase(row.name, stateName))
            return {std::string(row.abbreviation), std::string(row.zone), row.daylight};
    }
    std::string abbreviation;
    for (char c : stateName) {
        if (abbreviation.size() == 2)
            break;
        if (IsAsciiLetter(c))
            abbreviation += UpperAscii(c);
    }
    if (abbreviation.empty())
        abbreviation = "US";
    return {abbreviation, "C", true};
}

std::string ZoneAbbreviation(const StateInfo& state, bool daylight) {
    return state.zoneLetter + ((daylight && state.observesDaylightTime) ? "DT" : "ST");
}

} // namespace cirrovane::layout
