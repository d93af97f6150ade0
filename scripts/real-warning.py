#!/usr/bin/env python3
"""A warning as the weather service really files it, moved to now, for the scripts.

The shape is the Severe Thunderstorm Warning of the recorded national list of active alerts
(tests/data/gateway/real/alerts-basic-active-national-2019-09-03.json; SOURCES.md there says
where it came from): a storm-based warning filed under county codes, with a polygon, a
headline, a description, an instruction and VTEC. Its times are moved to now and everything
else is kept, unless a command says otherwise.

  real-warning.py feature --id ID --event EVENT --station-json FILE [--minutes N]
      prints one alert (a GeoJSON Feature, as /alerts/active lists it) for the station whose
      /stations/ID reply is FILE: its county's UGC code and zone URL, the recorded polygon
      moved so that it is centred on the station, sent now and over in N minutes (45).

  real-warning.py report-statement REPORT TIMEZONE [--minutes N] [--under-watch|--only-watch]
      makes the warning, moved to now in TIMEZONE and over in N minutes (34, as recorded), a
      sample report's special weather statement, written as the gateway writes a statement:
      each alert its opening line ("ALERT: <event> (<rating>) until <end>", as
      src/layout/AlertOpening.h lays it out), its headline, a blank line, its description and
      "What to do: " before its instruction, in lines of at most 78 characters, CR LF,
      Latin-1. With --under-watch the recorded Tornado Watch 641 Update (tests/data/gateway/
      real/alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json), moved to end two
      hours from the half hour before now, comes first, as the gateway writes the extreme watch before the severe
      warning; with --only-watch the watch stands alone. A statement the report holds already
      is replaced. The report is replaced
      through a new file and a rename, so a server never sends half of it.
"""

import argparse
import copy
import datetime
import json
import os
import pathlib
import re
import sys
import zoneinfo

REPO = pathlib.Path(__file__).resolve().parent.parent
RECORDED = REPO / "tests/data/gateway/real/alerts-basic-active-national-2019-09-03.json"
RECORDED_ID = "NWS-IDP-PROD-3798408-3252219"
RECORDED_ZONE = zoneinfo.ZoneInfo("America/Chicago")  # its office's, NWS Quad Cities
WATCH = REPO / "tests/data/gateway/real/alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json"
WATCH_ID = "urn:oid:2.49.0.1.840.0.cfc6c16f6a710f26ac1510695362885161a510a0.002.1"

# The report layout around a statement (src/layout/ReportMarkers.h): the piece before the
# marker ends 64 characters before it and the statement begins 71 characters after it.
SPECIAL_MARKER = "Special weather statement"
BEFORE_STATEMENT = 64
AFTER_STATEMENT = 71
END_LINE = "The National Weather Service data follows."
LINE_WIDTH = 78


def recorded_warning():
    with open(RECORDED, encoding="utf-8") as f:
        listing = json.load(f)
    for feature in listing["features"]:
        if feature["properties"]["id"] == RECORDED_ID:
            return feature
    sys.exit(f"real-warning.py: {RECORDED_ID} is not in {RECORDED}")


def iso(moment):
    return moment.isoformat(timespec="seconds")


def headline_time(moment):
    """"September 3 at 5:41AM CDT", as the service's headlines give a time."""
    hour = moment.hour % 12 or 12
    return f"{moment:%B} {moment.day} at {hour}:{moment:%M%p} {moment.tzname()}"


def product_time(moment):
    """"615 AM CDT", as a warning's text gives a time."""
    hour = moment.hour % 12 or 12
    return f"{hour}{moment:%M %p} {moment.tzname()}"


def moved_text(props, now, until):
    """The headline, description and instruction with the recorded times replaced by now's."""
    recorded_sent = datetime.datetime.fromisoformat(props["sent"]).astimezone(RECORDED_ZONE)
    recorded_ends = datetime.datetime.fromisoformat(props["ends"]).astimezone(RECORDED_ZONE)
    office = props["senderName"]
    headline = (f"{props['event']} issued {headline_time(now)} until {headline_time(until)} "
                f"by {office}")
    description = props["description"]
    description = description.replace(product_time(recorded_ends), product_time(until))
    # The storm's position is a minute older than the warning.
    seen = recorded_sent - datetime.timedelta(minutes=1)
    description = description.replace(product_time(seen),
                                       product_time(now - datetime.timedelta(minutes=1)))
    return headline, description, props["instruction"]


def feature(args):
    station = json.loads(pathlib.Path(args.station_json).read_text(encoding="utf-8"))
    county_url = station["properties"]["county"]
    county = county_url.rstrip("/").rsplit("/", 1)[-1]
    lon, lat = station["geometry"]["coordinates"][:2]

    alert = copy.deepcopy(recorded_warning())
    props = alert["properties"]
    zone = zoneinfo.ZoneInfo(station["properties"].get("timeZone") or "UTC")
    now = datetime.datetime.now(zone).replace(microsecond=0)
    until = now + datetime.timedelta(minutes=args.minutes)

    # The recorded polygon, moved so that its centre is the station's point.
    ring = alert["geometry"]["coordinates"][0]
    cx = sum(p[0] for p in ring[:-1]) / (len(ring) - 1)
    cy = sum(p[1] for p in ring[:-1]) / (len(ring) - 1)
    alert["geometry"]["coordinates"] = [[[round(x - cx + lon, 4), round(y - cy + lat, 4)]
                                         for x, y in ring]]

    base = props["@id"].rsplit("/", 1)[0]
    alert["id"] = props["@id"] = f"{base}/{args.id}"
    props["id"] = args.id
    props["areaDesc"] = station["properties"].get("name", county)
    props["geocode"] = {"UGC": [county], "SAME": []}
    props["affectedZones"] = [county_url]
    props["references"] = []
    props["event"] = args.event
    headline, description, instruction = moved_text(props, now, until)
    props["headline"] = headline
    props["description"] = description.replace("Severe Thunderstorm Warning", args.event)
    props["instruction"] = instruction
    for key in ("sent", "effective", "onset"):
        props[key] = iso(now)
    for key in ("expires", "ends"):
        props[key] = iso(until)
    params = props["parameters"]
    params["eventEndingTime"] = [iso(until)]
    utc = datetime.timezone.utc
    params["VTEC"] = [re.sub(r"\.\d{6}T\d{4}Z-\d{6}T\d{4}Z/",
                             f".{now.astimezone(utc):%y%m%dT%H%MZ}-{until.astimezone(utc):%y%m%dT%H%MZ}/",
                             vtec) for vtec in params["VTEC"]]
    seen = now - datetime.timedelta(minutes=1)
    params["eventMotionDescription"] = [re.sub(
        r"^\S+?\.\.\.(.*)\.\.\.[-0-9.]+,[-0-9.]+$",
        lambda m: f"{seen.isoformat(timespec='milliseconds')}...{m.group(1)}...{lat:.2f},{lon:.2f}",
        motion) for motion in params["eventMotionDescription"]]
    json.dump(alert, sys.stdout, indent=2)
    sys.stdout.write("\n")


def wrapped(text):
    """The gateway's lines: CR LF, at most 78 characters, broken at a space."""
    out = []
    for line in text.replace("\r\n", "\n").split("\n"):
        line = line.rstrip()
        while len(line) > LINE_WIDTH:
            cut = line.rfind(" ", 0, LINE_WIDTH + 1)
            if cut <= 0:
                cut = LINE_WIDTH
            out.append(line[:cut])
            line = line[cut:].lstrip(" ")
        out.append(line)
    return "".join(line + "\r\n" for line in out)


def issue_time(moment):
    """"600 PM CST TUE NOV 25 2025", as the gateway writes an alert's end."""
    hour = moment.hour % 12 or 12
    return (f"{hour}{moment:%M} {moment:%p} {moment.tzname()} {moment:%a %b}".upper()
            + f" {moment.day} {moment.year}")


def alert_text(props, headline, description, instruction, until):
    """One alert as the gateway writes it into a statement."""
    rating = props["severity"].lower() if props["severity"] != "Unknown" else ""
    if props["urgency"] == "Immediate":
        rating = f"{rating}, immediate" if rating else "immediate"
    opening = f"ALERT: {props['event']}" + (f" ({rating})" if rating else "")
    opening += f" until {issue_time(until)}"
    text = opening + "\r\n" + wrapped(headline) + "\r\n" + wrapped(description)
    if instruction:
        text += "\r\n" + wrapped("What to do: " + instruction)
    return text


def recorded_watch(now):
    """Tornado Watch 641's Update, issued on the half hour before now, for two hours: the same
    text for every call within that half hour."""
    with open(WATCH, encoding="utf-8") as f:
        listing = json.load(f)
    props = next(f["properties"] for f in listing["features"] if f["properties"]["id"] == WATCH_ID)
    now = now.replace(minute=now.minute - now.minute % 30)
    until = now + datetime.timedelta(hours=2)
    headline = (f"{props['event']} issued {headline_time(now)} until {headline_time(until)} "
                f"by {props['senderName']}")
    return alert_text(props, headline, props["description"], props["instruction"], until)


def report_statement(args):
    zone = zoneinfo.ZoneInfo(args.timezone)
    props = recorded_warning()["properties"]
    now = datetime.datetime.now(zone).replace(second=0, microsecond=0)
    until = now + datetime.timedelta(minutes=args.minutes)
    headline, description, instruction = moved_text(props, now, until)
    text = alert_text(props, headline, description, instruction, until)
    if args.only_watch:
        text = recorded_watch(now)
    elif args.under_watch:
        text = recorded_watch(now) + "\r\n" + text
    text += "\r\n"

    path = pathlib.Path(args.report)
    report = path.read_bytes().decode("latin-1")
    end = report.index(END_LINE)
    if SPECIAL_MARKER in report:
        # The statement there is replaced, from the closing that comes before its marker.
        end = report.index(SPECIAL_MARKER) - (BEFORE_STATEMENT - 1)
        report = report[:end] + report[report.index(END_LINE):]
    closing = "$$\r\n" + "-" * (BEFORE_STATEMENT - 1 - 6) + "\r\n"
    heading = SPECIAL_MARKER + "\r\n" + "-" * (AFTER_STATEMENT - len(SPECIAL_MARKER) - 4) + "\r\n"
    report = report[:end] + closing + heading + text + report[end:]
    new = path.with_name(path.name + ".new")
    new.write_bytes(report.encode("latin-1"))
    os.chmod(new, path.stat().st_mode)
    new.replace(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    f = commands.add_parser("feature")
    f.add_argument("--id", required=True)
    f.add_argument("--event", required=True)
    f.add_argument("--station-json", required=True)
    f.add_argument("--minutes", type=int, default=45)
    r = commands.add_parser("report-statement")
    r.add_argument("report")
    r.add_argument("timezone")
    r.add_argument("--minutes", type=int, default=34)  # as long as the recorded one
    r.add_argument("--under-watch", action="store_true")
    r.add_argument("--only-watch", action="store_true")
    args = parser.parse_args()
    {"feature": feature, "report-statement": report_statement}[args.command](args)


if __name__ == "__main__":
    main()
