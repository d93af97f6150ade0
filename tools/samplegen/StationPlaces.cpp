/*
 * Maps a station to its latitude, elevation and climate kind, and to its time zone letter, using a
 * fixed table of airfields keyed by code. PlaceOf looks up the station's key in the table and,
 * failing that, takes the first row of the station's state. ZoneOf starts from the state's own
 * information and replaces the zone letter only when the station's exact row names another one.
 * Both go through the same linear lookup and keep no state between calls.
 */
#include "StationPlaces.h"

#include <array>
#include <string_view>

namespace cirrovane::samplegen {

namespace {

using K = ClimateKind;

// This is one row of the compile-time table. Its string views point at literals, so the pointers
// that FindRow and RowFor return stay valid for the whole run.
struct StationRow {
    // Compared against the abbreviation that LookupState gives for a station, both for the
    // fallback place and for the zone check.
    std::string_view state; // postal code
    // Matched exactly, case included, against a LocationRecord's key.
    std::string_view code;
    double latitude;
    int elevationFeet;
    // Carried into Place unchanged; ReadingsAt reads it through IsDry to choose between its dry
    // and damp odds.
    ClimateKind kind;
    // ZoneOf copies this letter over the state's zone letter. For example, PNS carries C while the
    // other Florida rows are empty.
    std::string_view zone; // the zone letter where it is not the state's, else empty
};

// The airfield each code names: latitude to a tenth of a degree and elevation to some tens
// of feet. The climate model is no finer than that.
constexpr std::array<StationRow, 253> kStations{{
    {"AL", "BHM", 33.6, 650, K::Interior, ""},    {"AL", "HSV", 34.6, 630, K::Interior, ""},
    {"AL", "MOB", 30.7, 220, K::Coast, ""},       {"AL", "MGM", 32.3, 220, K::Interior, ""},
    {"AK", "ANC", 61.2, 150, K::AlaskaCoast, ""}, {"AK", "FAI", 64.8, 430, K::AlaskaInterior, ""},
    {"AK", "JNU", 58.4, 20, K::AlaskaCoast, ""},  {"AK", "OME", 64.5, 40, K::AlaskaCoast, ""},
    {"AK", "BRW", 71.3, 40, K::AlaskaCoast, ""},  {"AZ", "PHX", 33.4, 1130, K::West, ""},
    {"AZ", "TUS", 32.1, 2640, K::West, ""},       {"AZ", "FLG", 35.1, 7010, K::West, ""},
    {"AZ", "YUM", 32.7, 210, K::West, ""},        {"AZ", "PRC", 34.7, 5050, K::West, ""},
    {"AR", "LIT", 34.7, 260, K::Interior, ""},    {"AR", "FSM", 35.3, 470, K::Interior, ""},
    {"AR", "FYV", 36.0, 1250, K::Interior, ""},   {"AR", "TXK", 33.5, 390, K::Interior, ""},
    {"CA", "LAX", 33.9, 130, K::Pacific, ""},     {"CA", "SFO", 37.6, 10, K::Pacific, ""},
    {"CA", "SAN", 32.7, 20, K::Pacific, ""},      {"CA", "SMF", 38.7, 30, K::Valley, ""},
    {"CA", "FAT", 36.8, 340, K::Valley, ""},      {"CA", "OAK", 37.7, 10, K::Pacific, ""},
    {"CA", "SJC", 37.4, 60, K::Pacific, ""},      {"CA", "BFL", 35.4, 510, K::Valley, ""},
    {"CA", "LGB", 33.8, 60, K::Pacific, ""},      {"CA", "RDD", 40.5, 500, K::Valley, ""},
    {"CO", "DEN", 39.9, 5430, K::West, ""},       {"CO", "COS", 38.8, 6190, K::West, ""},
    {"CO", "GJT", 39.1, 4860, K::West, ""},       {"CO", "PUB", 38.3, 4730, K::West, ""},
    {"CO", "DRO", 37.2, 6690, K::West, ""},       {"CT", "BDL", 41.9, 170, K::Interior, ""},
    {"CT", "BDR", 41.2, 10, K::Coast, ""},        {"CT", "HVN", 41.3, 10, K::Coast, ""},
    {"CT", "GON", 41.3, 10, K::Coast, ""},        {"DE", "ILG", 39.7, 80, K::Interior, ""},
    {"DE", "DOV", 39.1, 30, K::Coast, ""},        {"DE", "GED", 38.7, 50, K::Coast, ""},
    {"DC", "DCA", 38.9, 10, K::Coast, ""},        {"FL", "MIA", 25.8, 10, K::Coast, ""},
    {"FL", "MCO", 28.4, 100, K::Interior, ""},    {"FL", "TPA", 28.0, 20, K::Coast, ""},
    {"FL", "JAX", 30.5, 30, K::Coast, ""},        {"FL", "TLH", 30.4, 80, K::Interior, ""},
    {"FL", "PNS", 30.5, 120, K::Coast, "C"},      {"FL", "EYW", 24.6, 5, K::Coast, ""},
    {"FL", "PBI", 26.7, 20, K::Coast, ""},        {"GA", "ATL", 33.6, 1030, K::Interior, ""},
    {"GA", "SAV", 32.1, 50, K::Coast, ""},        {"GA", "AGS", 33.4, 140, K::Interior, ""},
    {"GA", "MCN", 32.7, 350, K::Interior, ""},    {"GA", "CSG", 32.5, 390, K::Interior, ""},
    {"HI", "HNL", 21.3, 10, K::Tropical, ""},     {"HI", "ITO", 19.7, 40, K::Tropical, ""},
    {"HI", "OGG", 20.9, 50, K::Tropical, ""},     {"HI", "LIH", 22.0, 150, K::Tropical, ""},
    {"ID", "BOI", 43.6, 2870, K::West, ""},       {"ID", "PIH", 42.9, 4450, K::West, ""},
    {"ID", "IDA", 43.5, 4740, K::West, ""},       {"ID", "LWS", 46.4, 1440, K::West, "P"},
    {"IL", "ORD", 42.0, 670, K::Interior, ""},    {"IL", "SPI", 39.8, 600, K::Interior, ""},
    {"IL", "PIA", 40.7, 660, K::Interior, ""},    {"IL", "RFD", 42.2, 740, K::Interior, ""},
    {"IL", "MLI", 41.4, 590, K::Interior, ""},    {"IL", "CMI", 40.0, 750, K::Interior, ""},
    {"IN", "IND", 39.7, 800, K::Interior, ""},    {"IN", "FWA", 41.0, 800, K::Interior, ""},
    {"IN", "EVV", 38.0, 420, K::Interior, "C"},   {"IN", "SBN", 41.7, 790, K::Interior, ""},
    {"IN", "LAF", 40.4, 610, K::Interior, ""},    {"IA", "DSM", 41.5, 960, K::Interior, ""},
    {"IA", "CID", 41.9, 870, K::Interior, ""},    {"IA", "ALO", 42.6, 870, K::Interior, ""},
    {"IA", "DBQ", 42.4, 1080, K::Interior, ""},   {"IA", "SUX", 42.4, 1100, K::Interior, ""},
    {"KS", "ICT", 37.7, 1330, K::Interior, ""},   {"KS", "TOP", 39.1, 880, K::Interior, ""},
    {"KS", "DDC", 37.8, 2590, K::Interior, ""},   {"KS", "GLD", 39.4, 3690, K::West, "M"},
    {"KS", "SLN", 38.8, 1290, K::Interior, ""},   {"KY", "SDF", 38.2, 500, K::Interior, ""},
    {"KY", "LEX", 38.0, 980, K::Interior, ""},    {"KY", "PAH", 37.1, 410, K::Interior, "C"},
    {"KY", "BWG", 37.0, 550, K::Interior, "C"},   {"KY", "LOZ", 37.1, 1210, K::Interior, ""},
    {"LA", "MSY", 30.0, 5, K::Coast, ""},         {"LA", "BTR", 30.5, 70, K::Coast, ""},
    {"LA", "SHV", 32.4, 250, K::Interior, ""},    {"LA", "LCH", 30.1, 20, K::Coast, ""},
    {"LA", "LFT", 30.2, 40, K::Coast, ""},        {"ME", "PWM", 43.6, 80, K::Coast, ""},
    {"ME", "BGR", 44.8, 190, K::Interior, ""},    {"ME", "CAR", 46.9, 620, K::Interior, ""},
    {"ME", "AUG", 44.3, 350, K::Interior, ""},    {"MD", "BWI", 39.2, 150, K::Interior, ""},
    {"MD", "SBY", 38.3, 50, K::Coast, ""},        {"MD", "HGR", 39.7, 700, K::Interior, ""},
    {"MD", "FDK", 39.4, 300, K::Interior, ""},    {"MA", "BOS", 42.4, 20, K::Coast, ""},
    {"MA", "ORH", 42.3, 1010, K::Interior, ""},   {"MA", "ACK", 41.3, 50, K::Coast, ""},
    {"MA", "HYA", 41.7, 50, K::Coast, ""},        {"MA", "PSF", 42.4, 1190, K::Interior, ""},
    {"MI", "DTW", 42.2, 640, K::Interior, ""},    {"MI", "GRR", 42.9, 790, K::Interior, ""},
    {"MI", "LAN", 42.8, 870, K::Interior, ""},    {"MI", "FNT", 43.0, 780, K::Interior, ""},
    {"MI", "MBS", 43.5, 670, K::Interior, ""},    {"MI", "MQT", 46.5, 1420, K::Interior, ""},
    {"MI", "TVC", 44.7, 620, K::Interior, ""},    {"MN", "MSP", 44.9, 840, K::Interior, ""},
    {"MN", "DLH", 46.8, 1430, K::Interior, ""},   {"MN", "RST", 43.9, 1320, K::Interior, ""},
    {"MN", "INL", 48.6, 1190, K::Interior, ""},   {"MN", "STC", 45.5, 1030, K::Interior, ""},
    {"MS", "JAN", 32.3, 350, K::Interior, ""},    {"MS", "MEI", 32.3, 300, K::Interior, ""},
    {"MS", "TUP", 34.3, 350, K::Interior, ""},    {"MS", "GPT", 30.4, 30, K::Coast, ""},
    {"MO", "STL", 38.7, 620, K::Interior, ""},    {"MO", "MCI", 39.3, 1030, K::Interior, ""},
    {"MO", "SGF", 37.2, 1270, K::Interior, ""},   {"MO", "COU", 38.8, 890, K::Interior, ""},
    {"MO", "JLN", 37.2, 980, K::Interior, ""},    {"MT", "BIL", 45.8, 3650, K::West, ""},
    {"MT", "GTF", 47.5, 3680, K::West, ""},       {"MT", "HLN", 46.6, 3880, K::West, ""},
    {"MT", "MSO", 46.9, 3210, K::West, ""},       {"MT", "BZN", 45.8, 4470, K::West, ""},
    {"NE", "OMA", 41.3, 980, K::Interior, ""},    {"NE", "LNK", 40.9, 1220, K::Interior, ""},
    {"NE", "GRI", 41.0, 1850, K::Interior, ""},   {"NE", "LBF", 41.1, 2780, K::West, ""},
    {"NE", "BFF", 41.9, 3960, K::West, "M"},      {"NV", "LAS", 36.1, 2180, K::West, ""},
    {"NV", "RNO", 39.5, 4410, K::West, ""},       {"NV", "EKO", 40.8, 5140, K::West, ""},
    {"NV", "ELY", 39.3, 6260, K::West, ""},       {"NH", "CON", 43.2, 350, K::Interior, ""},
    {"NH", "MHT", 42.9, 270, K::Interior, ""},    {"NH", "LEB", 43.6, 600, K::Interior, ""},
    {"NH", "PSM", 43.1, 100, K::Coast, ""},       {"NJ", "EWR", 40.7, 20, K::Coast, ""},
    {"NJ", "ACY", 39.5, 70, K::Coast, ""},        {"NJ", "TTN", 40.3, 210, K::Interior, ""},
    {"NJ", "MIV", 39.4, 90, K::Coast, ""},        {"NM", "ABQ", 35.0, 5360, K::West, ""},
    {"NM", "SAF", 35.6, 6350, K::West, ""},       {"NM", "ROW", 33.3, 3670, K::West, ""},
    {"NM", "FMN", 36.7, 5510, K::West, ""},       {"NM", "GUP", 35.5, 6470, K::West, ""},
    {"NY", "NYC", 40.8, 150, K::Coast, ""},       {"NY", "ALB", 42.7, 290, K::Interior, ""},
    {"NY", "BUF", 42.9, 720, K::Interior, ""},    {"NY", "ROC", 43.1, 560, K::Interior, ""},
    {"NY", "SYR", 43.1, 420, K::Interior, ""},    {"NY", "BGM", 42.2, 1600, K::Interior, ""},
    {"NY", "ELM", 42.2, 950, K::Interior, ""},    {"NY", "GFL", 43.3, 330, K::Interior, ""},
    {"NC", "CLT", 35.2, 750, K::Interior, ""},    {"NC", "RDU", 35.9, 440, K::Interior, ""},
    {"NC", "GSO", 36.1, 930, K::Interior, ""},    {"NC", "AVL", 35.4, 2170, K::Interior, ""},
    {"NC", "ILM", 34.3, 30, K::Coast, ""},        {"NC", "FAY", 35.0, 190, K::Interior, ""},
    {"ND", "BIS", 46.8, 1660, K::Interior, ""},   {"ND", "FAR", 46.9, 900, K::Interior, ""},
    {"ND", "GFK", 47.9, 840, K::Interior, ""},    {"ND", "MOT", 48.3, 1720, K::Interior, ""},
    {"OH", "CLE", 41.4, 790, K::Interior, ""},    {"OH", "CMH", 40.0, 810, K::Interior, ""},
    {"OH", "CVG", 39.0, 900, K::Interior, ""},    {"OH", "DAY", 39.9, 1010, K::Interior, ""},
    {"OH", "TOL", 41.6, 680, K::Interior, ""},    {"OH", "CAK", 40.9, 1230, K::Interior, ""},
    {"OH", "YNG", 41.3, 1190, K::Interior, ""},   {"OK", "OKC", 35.4, 1300, K::Interior, ""},
    {"OK", "TUL", 36.2, 680, K::Interior, ""},    {"OK", "LAW", 34.6, 1110, K::Interior, ""},
    {"OK", "PNC", 36.7, 1010, K::Interior, ""},   {"OR", "PDX", 45.6, 30, K::Pacific, ""},
    {"OR", "EUG", 44.1, 370, K::Pacific, ""},     {"OR", "MFR", 42.4, 1340, K::Valley, ""},
    {"OR", "SLE", 44.9, 210, K::Pacific, ""},     {"OR", "PDT", 45.7, 1500, K::West, ""},
    {"PA", "PHL", 39.9, 10, K::Coast, ""},        {"PA", "PIT", 40.5, 1200, K::Interior, ""},
    {"PA", "MDT", 40.2, 310, K::Interior, ""},    {"PA", "ABE", 40.7, 390, K::Interior, ""},
    {"PA", "ERI", 42.1, 730, K::Interior, ""},    {"PA", "AVP", 41.3, 960, K::Interior, ""},
    {"PA", "IPT", 41.2, 520, K::Interior, ""},    {"RI", "PVD", 41.7, 60, K::Coast, ""},
    {"RI", "BID", 41.2, 110, K::Coast, ""},       {"RI", "WST", 41.3, 80, K::Coast, ""},
    {"SC", "CAE", 33.9, 240, K::Interior, ""},    {"SC", "CHS", 32.9, 50, K::Coast, ""},
    {"SC", "GSP", 34.9, 960, K::Interior, ""},    {"SC", "FLO", 34.2, 150, K::Interior, ""},
    {"SD", "FSD", 43.6, 1430, K::Interior, ""},   {"SD", "RAP", 44.0, 3200, K::West, "M"},
    {"SD", "ABR", 45.4, 1300, K::Interior, ""},   {"SD", "PIR", 44.4, 1740, K::Interior, ""},
    {"TN", "BNA", 36.1, 600, K::Interior, ""},    {"TN", "MEM", 35.0, 340, K::Interior, ""},
    {"TN", "TYS", 35.8, 980, K::Interior, "E"},   {"TN", "CHA", 35.0, 680, K::Interior, "E"},
    {"TN", "TRI", 36.5, 1520, K::Interior, "E"},  {"TX", "IAH", 30.0, 100, K::Coast, ""},
    {"TX", "DFW", 32.9, 610, K::Interior, ""},    {"TX", "FTW", 32.8, 700, K::Interior, ""},
    {"TX", "SAT", 29.5, 810, K::Interior, ""},    {"TX", "AUS", 30.2, 540, K::Interior, ""},
    {"TX", "ELP", 31.8, 3960, K::West, "M"},      {"TX", "AMA", 35.2, 3600, K::West, ""},
    {"TX", "LBB", 33.7, 3280, K::West, ""},       {"TX", "CRP", 27.8, 40, K::Coast, ""},
    {"TX", "BRO", 25.9, 20, K::Coast, ""},        {"TX", "MAF", 31.9, 2870, K::West, ""},
    {"UT", "SLC", 40.8, 4230, K::West, ""},       {"UT", "CDC", 37.7, 5620, K::West, ""},
    {"UT", "SGU", 37.0, 2940, K::West, ""},       {"UT", "OGD", 41.2, 4470, K::West, ""},
    {"VT", "BTV", 44.5, 340, K::Interior, ""},    {"VT", "MPV", 44.2, 1170, K::Interior, ""},
    {"VT", "RUT", 43.5, 790, K::Interior, ""},    {"VA", "RIC", 37.5, 170, K::Interior, ""},
    {"VA", "ORF", 36.9, 30, K::Coast, ""},        {"VA", "ROA", 37.3, 1180, K::Interior, ""},
    {"VA", "LYH", 37.3, 940, K::Interior, ""},    {"VA", "CHO", 38.1, 640, K::Interior, ""},
    {"WA", "SEA", 47.4, 430, K::Pacific, ""},     {"WA", "GEG", 47.6, 2380, K::West, ""},
    {"WA", "YKM", 46.6, 1100, K::West, ""},       {"WA", "OLM", 47.0, 210, K::Pacific, ""},
    {"WA", "EAT", 47.4, 1250, K::West, ""},       {"WV", "CRW", 38.4, 980, K::Interior, ""},
    {"WV", "HTS", 38.4, 830, K::Interior, ""},    {"WV", "PKB", 39.3, 860, K::Interior, ""},
    {"WV", "EKN", 38.9, 1990, K::Interior, ""},   {"WI", "MKE", 42.9, 720, K::Interior, ""},
    {"WI", "MSN", 43.1, 860, K::Interior, ""},    {"WI", "GRB", 44.5, 700, K::Interior, ""},
    {"WI", "LSE", 43.9, 650, K::Interior, ""},    {"WI", "EAU", 44.9, 910, K::Interior, ""},
    {"WY", "CYS", 41.2, 6160, K::West, ""},       {"WY", "CPR", 42.9, 5350, K::West, ""},
    {"WY", "LND", 42.8, 5560, K::West, ""},       {"WY", "SHR", 44.8, 4020, K::West, ""},
    {"WY", "RKS", 41.6, 6760, K::West, ""},
}};

// Scans the table in order and returns the first row whose code equals the given one, or null. If
// a code is listed twice, only the first row is ever found, and each call may walk all 253
// elements.
const StationRow* FindRow(std::string_view code) {
    for (const StationRow& row : kStations) {
        if (row.code == code)
            return &row;
    }
    // A null result here is what sends RowFor on to the search by state.
    return nullptr;
}

// Finds the row whose place a station takes: its own row by key, or else the first row of the
// station's state in table order. An unlisted Alabama station, for instance, lands on BHM, the
// first AL row, at 33.6 degrees and 650 feet. Returns null when neither search finds a row.
const StationRow* RowFor(const LocationRecord& station) {
    // A row found by key wins even when its state differs from the record's state.
    if (const StationRow* row = FindRow(station.key))
        return row;
    // Reached only when the key is not in the table.
    const std::string state = layout::LookupState(station.state).abbreviation;
    // Rows are grouped by state, so the first match is that state's first listed airfield.
    // Reordering rows within a state changes where its unlisted stations are placed.
    for (const StationRow& row : kStations) {
        if (row.state == state)
            return &row;
    }
    return nullptr;
}

} // namespace

// Builds the climate model's view of a station from RowFor's row. When no row is found, the result
// is a value-initialized Place with whatever defaults Place declares, and no error is raised.
Place PlaceOf(const LocationRecord& station) {
    const StationRow* row = RowFor(station);
    if (!row)
        return {};
    // The brace order follows Place: latitude in degrees, elevation in feet, then climate kind.
    return {row->latitude, row->elevationFeet, row->kind};
}

// Returns the state's information with at most the zone letter changed. Unlike PlaceOf, it has no
// fallback by state, so an unlisted station always keeps its state's zone.
layout::StateInfo ZoneOf(const LocationRecord& station) {
    // Starting from the state's own record keeps every other field, such as the postal code, as
    // LookupState gives it.
    layout::StateInfo state = layout::LookupState(station.state);
    const StationRow* row = FindRow(station.key);
    // The override needs all three conditions: the key is listed, it is listed under this same
    // state, and its zone is not empty. So PNS in Florida gets C, MIA in Florida keeps Florida's
    // letter, and PNS filed under another state changes nothing.
    if (row && row->state == state.abbreviation && !row->zone.empty())
        state.zoneLetter = std::string(row->zone);
    return state;
}

} // namespace cirrovane::samplegen
