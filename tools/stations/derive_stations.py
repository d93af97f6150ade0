#!/usr/bin/python3
"""Derives data/CirrovaneStations.txt from two public lists.

    derive_stations.py --locations data/CirrovaneLocations.txt \\
        --airports us-airports.csv --nws-index index.xml > data/CirrovaneStations.txt

--airports  OurAirports' airport list for the United States (columns ident, iata_code,
            local_code, icao_code, gps_code, region_name, municipality, name, keywords,
            latitude_deg, longitude_deg)
--nws-index the National Weather Service's current-observations station index
            (wx_station_index XML: station_id, state, station_name, latitude, longitude)

A code is mapped only when the National Weather Service index holds the id as an
observation station in the code's state (or names the city, for a field across a state
line), and OurAirports ties the id to the code at a field in or near the city: its names
mention the city, or it lies within NEAR_CITY_KM of a place filed under the city. Only when
OurAirports ties no such field to the code is K plus the code taken, and then only if the
index names the city for it (New York's Central Park is no airport). Everything else is
left out and listed on stderr with the reason; nothing is guessed. Neither list is
kept in the repository: only the derived mapping is.
"""
import argparse
import csv
import math
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree

STATES = {
    "Alabama": "AL", "Alaska": "AK", "Arizona": "AZ", "Arkansas": "AR", "California": "CA",
    "Colorado": "CO", "Connecticut": "CT", "Delaware": "DE", "District of Columbia": "DC",
    "Florida": "FL", "Georgia": "GA", "Hawaii": "HI", "Idaho": "ID", "Illinois": "IL",
    "Indiana": "IN", "Iowa": "IA", "Kansas": "KS", "Kentucky": "KY", "Louisiana": "LA",
    "Maine": "ME", "Maryland": "MD", "Massachusetts": "MA", "Michigan": "MI",
    "Minnesota": "MN", "Mississippi": "MS", "Missouri": "MO", "Montana": "MT",
    "Nebraska": "NE", "Nevada": "NV", "New Hampshire": "NH", "New Jersey": "NJ",
    "New Mexico": "NM", "New York": "NY", "North Carolina": "NC", "North Dakota": "ND",
    "Ohio": "OH", "Oklahoma": "OK", "Oregon": "OR", "Pennsylvania": "PA",
    "Rhode Island": "RI", "South Carolina": "SC", "South Dakota": "SD", "Tennessee": "TN",
    "Texas": "TX", "Utah": "UT", "Vermont": "VT", "Virginia": "VA", "Washington": "WA",
    "West Virginia": "WV", "Wisconsin": "WI", "Wyoming": "WY",
}

# The index gives coarse positions (some tens of kilometres off); further apart than this,
# the two lists do not describe the same field.
MAX_APART_KM = 50.0

# A field whose names do not mention the city still serves it when it lies this close to a
# place OurAirports files under that city and state.
NEAR_CITY_KM = 40.0


def fold(text):
    """Lower case without accents, "St." and "Saint" alike, so names compare loosely."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c)).lower()
    return text.replace("saint ", "st ").replace("st. ", "st ").replace("-", " ")


def names_city(city, *texts):
    return any(fold(city) in fold(t) for t in texts if t)


def km_apart(lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    a = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * 6371.0 * math.asin(math.sqrt(a))


def read_nws_index(path):
    stations = {}
    for s in ElementTree.parse(path).getroot().iter("station"):
        sid = (s.findtext("station_id") or "").strip()
        stations[sid] = {
            "state": (s.findtext("state") or "").strip(),
            "name": (s.findtext("station_name") or "").strip(),
            "lat": float(s.findtext("latitude")),
            "lon": float(s.findtext("longitude")),
        }
    return stations


def read_airports(path):
    """Rows by IATA and local code, and every row's position by (state, folded town)."""
    by_code, towns = {}, {}
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.DictReader(f):
            for code in {row["iata_code"], row["local_code"]}:
                if code:
                    by_code.setdefault(code, []).append(row)
            towns.setdefault((row["region_name"], fold(row["municipality"])), []).append(
                (float(row["latitude_deg"]), float(row["longitude_deg"]), row["ident"]))
    return by_code, towns


def distance_to_town(row, state, city, towns):
    """(km, ident) of the nearest place filed under the city, or None when there is none."""
    lat, lon = float(row["latitude_deg"]), float(row["longitude_deg"])
    places = towns.get((state, fold(city)), [])
    return min(((km_apart(lat, lon, a, b), ident) for a, b, ident in places), default=None)


def airport_icao(row):
    return row.get("icao_code") or row.get("gps_code") or ""


def choose(state, city, code, airports, towns, nws):
    """Returns (station id, evidence) or (None, reason)."""
    abbr = STATES.get(state)
    if abbr is None:
        return None, f"state {state!r} is not one of the 50 states or DC"

    def in_index(sid, other_names=()):
        station = nws.get(sid)
        if station is None:
            return False
        return station["state"] == abbr or names_city(city, station["name"], *other_names)

    # The airport list is current and the index is older, so a field the airport list ties
    # to the code wins over the index's own K-plus-code station.
    found = []  # (rank, id, evidence): lower rank wins
    for row in airports.get(code, []):
        sid = airport_icao(row)
        station = nws.get(sid)
        if len(sid) != 4 or not in_index(sid, [row["municipality"]]):
            continue
        note = ""
        if not names_city(city, row["municipality"], row["name"], row["keywords"],
                          station["name"]):
            town = distance_to_town(row, state, city, towns)
            if town is None or town[0] > NEAR_CITY_KM:
                continue
            note = f", {town[0]:.0f} km from {town[1]} in {city}"
        if km_apart(float(row["latitude_deg"]), float(row["longitude_deg"]),
                    station["lat"], station["lon"]) > MAX_APART_KM:
            continue
        rank = 0 if names_city(city, station["name"]) else 1
        found.append((rank, sid, f"OurAirports {row['ident']} ({row['name']}, "
                                 f"{row['municipality']}{note}); NWS {sid} ({station['name']})"))
    k_code = "K" + code
    if (not found and k_code in nws and nws[k_code]["state"] == abbr
            and names_city(city, nws[k_code]["name"])):
        found.append((2, k_code, f"NWS {k_code} ({nws[k_code]['name']}) alone"))
    if not found:
        return None, "no station in the NWS index that either list ties to this code and city"
    found.sort()
    return found[0][1], found[0][2]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--locations", required=True)
    parser.add_argument("--airports", required=True)
    parser.add_argument("--nws-index", required=True)
    args = parser.parse_args()

    airports, towns = read_airports(args.airports)
    nws = read_nws_index(args.nws_index)
    with open(args.locations, encoding="utf-8-sig", newline="") as f:
        locations = [r for r in csv.reader(f) if len(r) >= 3]

    results = [(code, *choose(state, city, code, airports, towns, nws))
               for state, city, code in (r[:3] for r in locations)]
    alone = [f"{code} ({sid})" for code, sid, why in results if sid and why.endswith(" alone")]
    print("# Observation station id for each code in CirrovaneLocations.txt: CODE,STATIONID")
    print("# Ids are ICAO codes taken from OurAirports' airport list for the United States,")
    print("# each confirmed as an observation station in the National Weather Service's")
    print("# current-observations station index" +
          (f"; from that index alone: {', '.join(alone)}." if alone else "."))
    print("# Derived by tools/stations/derive_stations.py; codes that could not be confirmed")
    print("# are left out and listed in the README.")
    left_out = 0
    for code, sid, why in results:
        if sid is None:
            left_out += 1
            print(f"left out {code}: {why}", file=sys.stderr)
            continue
        print(f"{code},{sid}")
        print(f"{code} -> {sid}: {why}", file=sys.stderr)
    print(f"{len(results) - left_out} mapped, {left_out} left out", file=sys.stderr)


if __name__ == "__main__":
    main()
