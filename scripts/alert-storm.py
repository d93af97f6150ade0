#!/usr/bin/env python3
"""The storm of the end-to-end warning bench (scripts/alert-bench.sh --storm), and its figures.

The storm is played on the shapes the weather service really sent: the Severe Thunderstorm
Warning of the recorded national list (scripts/real-warning.py moves it to now and onto a
station's county) and Tornado Watch 641 of the Mobile office with its update and its Cancel
for one county (tests/data/gateway/real/alerts-projectarcus-MOB-tornadowatch641-alert-update-
cancel.json), filed under the bench stations' counties. An update is the message before with a
new id, sent now, naming the one it replaces and its own issue time in its headline, as the
service sends it; the message it replaces leaves the list. Faults go into the fake API's
--faults file.

  alert-storm.py play --api URL --stations FILE --alerts DIR --faults FILE --timeline FILE
      plays the storm (about eight minutes) and writes one line per step to the timeline:
      "<epoch seconds> <kind> <city code> <sent> <event>", kind one of new, update, extend,
      cancel, flap, fault, fault-off.

  alert-storm.py figures --timeline FILE --gateway-log FILE --requests-log FILE
                         [--notifications-log FILE] [--names CODE=NAME,...]
      prints the figures: each new or changed alert to the gateway's journal line (the report
      written) and to its notification (an update's replacing its bubble), bubbles per alert
      per city, announcements after ends, cancels and flaps, when a cancelled alert's bubble
      closed, and the alert requests a minute per state.
"""

import argparse
import collections
import copy
import datetime
import json
import pathlib
import re
import statistics
import subprocess
import sys
import time
import urllib.request

REPO = pathlib.Path(__file__).resolve().parent.parent
WATCH_LIST = REPO / "tests/data/gateway/real/alerts-projectarcus-MOB-tornadowatch641-alert-update-cancel.json"
WATCH_IDS = {"alert": "f95cf0f79f72666950dffd7631c8e3ea59badf98",
             "update": "cfc6c16f6a710f26ac1510695362885161a510a0",
             "cancel": "b65fb091e05fea08483f8f6b0c7c57f290315a18"}
SVR = "Severe Thunderstorm Warning"


def iso(moment):
    return moment.isoformat(timespec="seconds")


HEADLINE = re.compile(r"(.* issued )\w+ \d+ at \d+:\d\d[AP]M( \S+ until )"
                      r"\w+ \d+ at \d+:\d\d[AP]M( \S+ by .*)")


def headline_time(moment):
    """"September 3 at 5:41AM", as the service's headlines give a time (the zone follows)."""
    return f"{moment:%B} {moment.day} at {moment.hour % 12 or 12}:{moment:%M%p}"


def reissued(headline, sent, ends):
    """The headline of a message sent at `sent` and ending at `ends`: the service names each
    message's own issue time there, so no two messages of one warning share a headline."""
    m = HEADLINE.fullmatch(headline)
    if not m:
        sys.exit(f"alert-storm.py: a headline not laid out as the service's: {headline}")
    return f"{m[1]}{headline_time(sent)}{m[2]}{headline_time(ends.astimezone(sent.tzinfo))}{m[3]}"


class Storm:
    def __init__(self, args):
        self.api = args.api.rstrip("/")
        self.alerts = pathlib.Path(args.alerts)
        self.faults = pathlib.Path(args.faults)
        self.timeline = open(args.timeline, "a", encoding="utf-8")
        self.ids = dict(line.strip().split(",", 1) for line in open(args.stations)
                        if "," in line and not line.startswith("#"))
        self.stations = {}
        self.fault_lines = {}
        self.serial = 0
        self.faults.write_text("")

    def station(self, code):
        if code not in self.stations:
            with urllib.request.urlopen(f"{self.api}/stations/{self.ids[code]}") as reply:
                self.stations[code] = json.load(reply)
        return self.stations[code]

    def log(self, kind, code, sent, event):
        self.timeline.write(f"{time.time():.6f} {kind} {code} {sent} {event}\n")
        self.timeline.flush()
        print(f"== {time.strftime('%T')} {kind} {code} {event}", file=sys.stderr)

    def put(self, name, alert):
        staged = self.alerts.parent / f"{name}.json.new"
        staged.write_text(json.dumps(alert, indent=2), encoding="utf-8")
        staged.replace(self.alerts / f"{name}.json")

    def drop(self, name):
        (self.alerts / f"{name}.json").unlink(missing_ok=True)

    def next_id(self):
        self.serial += 1
        return f"urn:oid:2.49.0.1.840.0.storm.{int(time.time())}.{self.serial}"

    # --- The warning ------------------------------------------------------------------

    def warning(self, name, code, minutes):
        path = self.alerts.parent / f"station-{code}.json"
        path.write_text(json.dumps(self.station(code)), encoding="utf-8")
        out = subprocess.run([sys.executable, str(REPO / "scripts/real-warning.py"), "feature",
                              "--id", self.next_id(), "--event", SVR, "--station-json",
                              str(path), "--minutes", str(minutes)],
                             check=True, capture_output=True, text=True).stdout
        alert = json.loads(out)
        self.put(name, alert)
        self.log("new", code, alert["properties"]["sent"], SVR)
        return alert

    def follow(self, name, code, before, kind, longer=0):
        """The next message of `before`: an Update, or with `longer` minutes an extension."""
        alert = copy.deepcopy(before)
        p = alert["properties"]
        zone = datetime.datetime.fromisoformat(p["sent"]).tzinfo
        now = datetime.datetime.now(zone).replace(microsecond=0)
        p["references"] = [{"@id": before["id"], "identifier": before["properties"]["id"],
                            "sender": p["sender"], "sent": before["properties"]["sent"]}]
        new_id = self.next_id()
        alert["id"] = p["@id"] = p["@id"].rsplit("/", 1)[0] + "/" + new_id
        p["id"] = new_id
        p["messageType"] = kind
        p["sent"] = p["effective"] = iso(now)
        if longer:
            for key in ("expires", "ends"):
                p[key] = iso(datetime.datetime.fromisoformat(p[key])
                             + datetime.timedelta(minutes=longer))
        p["headline"] = reissued(p["headline"], now, datetime.datetime.fromisoformat(p["ends"]))
        self.put(name, alert)
        return alert

    # --- The watch --------------------------------------------------------------------

    def watch_message(self, which, codes, previous=()):
        listing = json.loads(WATCH_LIST.read_text(encoding="utf-8"))
        alert = next(copy.deepcopy(f) for f in listing["features"]
                     if WATCH_IDS[which] in f["properties"]["id"])
        p = alert["properties"]
        # Moved so that it was sent now; the recorded watch ran to six, about six hours on.
        shift = datetime.datetime.now(datetime.timezone.utc) - \
            datetime.datetime.fromisoformat(p["sent"])
        for key in ("sent", "effective", "onset", "expires", "ends"):
            if p.get(key):
                p[key] = iso(datetime.datetime.fromisoformat(p[key]) + shift)
        counties = [self.station(c)["properties"]["county"] for c in codes]
        p["geocode"] = {"UGC": [c.rsplit("/", 1)[-1] for c in counties], "SAME": []}
        p["affectedZones"] = counties
        p.pop("replacedBy", None)
        p.pop("replacedAt", None)
        new_id = self.next_id()
        alert["id"] = p["@id"] = p["@id"].rsplit("/", 1)[0] + "/" + new_id
        p["id"] = new_id
        p["references"] = [{"@id": m["id"], "identifier": m["properties"]["id"],
                            "sender": p["sender"], "sent": m["properties"]["sent"]}
                           for m in previous]
        return alert

    # --- Faults -----------------------------------------------------------------------

    def fault(self, name, line):
        self.fault_lines[name] = line
        self.write_faults()
        self.log("fault", name, "-", line)

    def fault_off(self, name):
        self.fault_lines.pop(name, None)
        self.write_faults()
        self.log("fault-off", name, "-", "-")

    def write_faults(self):
        staged = self.faults.with_name(self.faults.name + ".new")
        staged.write_text("".join(line + "\n" for line in self.fault_lines.values()))
        staged.replace(self.faults)

    # --- The storm --------------------------------------------------------------------

    def play(self):
        start = time.monotonic()

        def at(second):
            time.sleep(max(0.0, start + second - time.monotonic()))

        at(0)
        watch = self.watch_message("alert", ["SPI", "DTW"])
        self.put("watch", watch)
        self.log("new", "SPI", watch["properties"]["sent"], "Tornado Watch")
        self.log("new", "DTW", watch["properties"]["sent"], "Tornado Watch")
        at(40)  # a warning inside the watch
        spi = self.warning("svr-spi", "SPI", 45)
        at(60)  # one state in back-off, for longer than a minute
        self.fault("backoff", "/alerts/active?area=MA 429 90")
        at(90)  # a warning in another state meanwhile
        buf = self.warning("svr-buf", "BUF", 45)
        at(100)  # three updates and an extension
        spi = self.follow("svr-spi", "SPI", spi, "Update")
        self.log("update", "SPI", spi["properties"]["sent"], SVR)
        at(120)  # one empty list between good ones
        self.fault("flap", "/alerts/active?area=IL empty once")
        self.log("flap", "SPI", "-", SVR)
        at(150)
        spi = self.follow("svr-spi", "SPI", spi, "Update")
        self.log("update", "SPI", spi["properties"]["sent"], SVR)
        at(160)  # the forecast asks to come back later, through a pass
        self.fault("forecast", "/zones/forecast/ 503 50")
        at(200)
        self.fault_off("backoff")
        at(210)  # a warning while a pass waits on the forecast
        self.warning("svr-den", "DEN", 45)
        at(220)
        spi = self.follow("svr-spi", "SPI", spi, "Update", longer=30)
        self.log("extend", "SPI", spi["properties"]["sent"], SVR)
        at(240)  # the watch updated
        update = self.watch_message("update", ["SPI", "DTW"], [watch])
        self.put("watch", update)
        self.log("update", "SPI", update["properties"]["sent"], "Tornado Watch")
        self.log("update", "DTW", update["properties"]["sent"], "Tornado Watch")
        at(260)  # a station without a temperature, then a warning there
        self.fault("temperature", f"/stations/{self.ids['PHX']}/observations no-temperature")
        at(270)
        self.warning("svr-phx", "PHX", 45)
        at(280)
        spi = self.follow("svr-spi", "SPI", spi, "Update")
        self.log("update", "SPI", spi["properties"]["sent"], SVR)
        at(300)  # the watch cancelled in one county: the update stays for the other
        cancel = self.watch_message("cancel", ["DTW"], [watch, update])
        self.put("watch-cancel", cancel)
        self.log("cancel", "DTW", cancel["properties"]["sent"], "Tornado Watch")
        at(330)  # a warning cancelled: the Cancel listed, the warning gone
        self.follow("svr-buf-cancel", "BUF", buf, "Cancel")
        self.drop("svr-buf")
        self.log("cancel", "BUF", "-", SVR)
        at(400)
        self.fault_off("forecast")
        self.fault_off("temperature")
        at(460)


def play(args):
    Storm(args).play()


# --- Figures ----------------------------------------------------------------------------

def stamped(path):
    """(stamp, rest) of each line an alert-bench log holds."""
    if not path:
        return []
    out = []
    for line in open(path, encoding="utf-8", errors="replace"):
        stamp, _, rest = line.rstrip("\n").partition(" ")
        try:
            out.append((float(stamp), rest))
        except ValueError:
            pass
    return out


def figures(args):
    names = dict(pair.split("=", 1) for pair in args.names.split(",") if "=" in pair)
    steps = []
    for line in open(args.timeline, encoding="utf-8"):
        t, kind, code, sent, event = line.rstrip("\n").split(" ", 4)
        steps.append((float(t), kind, code, sent, event))
    if not steps:
        sys.exit("alert-storm.py: an empty timeline")
    journal = stamped(args.gateway_log)
    shown = []
    closed = []
    for t, rest in stamped(args.notifications_log):
        if rest.startswith("{"):
            shown.append((t, json.loads(rest)))
        elif rest.startswith("closed "):
            closed.append((t, int(rest.split()[1])))

    print()
    print("| step | city | alert | in the report after | notified after |")
    print("|---|---|---|---|---|")
    to_report, to_notice = [], []
    for t, kind, code, sent, event in steps:
        if kind not in ("new", "update", "extend"):
            continue
        wanted = f"alert {code}: {event} " + ("sent " if kind == "new" else "updated, sent ") + sent
        written = next((s for s, line in journal if s >= t and wanted in line), None)
        report = "-" if written is None else f"{written - t:.1f} s"
        if written is not None:
            to_report.append(written - t)
        notified = "-"
        city = names.get(code, code)
        if kind == "new" and shown:
            seen = next((s for s, n in shown if s >= t and n["summary"] == f"{event} for {city}"),
                        None)
            notified = "never" if seen is None else f"{seen - t:.1f} s"
            to_notice.append(float("inf") if seen is None else seen - t)
        elif shown:
            # An update or extension replaces the alert's bubble, its summary saying so, before
            # the alert's next message does.
            following = [u for u, k, c, _, e in steps
                         if u > t and c == code and e == event and k in ("update", "extend")]
            until = following[0] if following else float("inf")
            seen = next((s for s, n in shown if t <= s < until and n.get("replaces", 0) != 0
                         and n["summary"].startswith(f"{event} for {city} ")), None)
            notified = "none" if seen is None else f"{seen - t:.1f} s, in place"
        print(f"| {kind} | {code} | {event} | {report} | {notified} |")
    print()
    if to_report:
        print(f"Alert to report (the gateway's journal line): median "
              f"{statistics.median(to_report):.1f} s, worst {max(to_report):.1f} s over "
              f"{len(to_report)} messages")
    if to_notice:
        worst = max(to_notice)
        print(f"New alert to notification: median {statistics.median(to_notice):.1f} s "
              f"(target 60 s), worst "
              + ("never shown" if worst == float("inf") else f"{worst:.1f} s")
              + " (target 120 s)")
    if shown:
        opened = collections.Counter()
        for _, n in shown:
            if n.get("replaces", 0) == 0:
                opened[n["summary"]] += 1
        print("Bubbles opened per alert and city (target exactly one): "
              + ", ".join(f"{k}: {v}" for k, v in sorted(opened.items())))
        quiet = 0
        for t, kind, code, _, event in steps:
            if kind not in ("cancel", "flap"):
                continue
            city = names.get(code, code)
            quiet += sum(1 for s, n in shown if t <= s < t + 90 and f" for {city}" in n["summary"]
                         and n.get("replaces", 0) == 0)
        print(f"Announcements within 90 s of an end, cancel or flap (target none): {quiet}")
        for t, kind, code, _, event in steps:
            if kind != "cancel":
                continue
            city = names.get(code, code)
            ids = {n["id"] for s, n in shown if s < t and n["summary"] == f"{event} for {city}"}
            gone = next((s for s, i in closed if s >= t and i in ids), None)
            print(f"Bubble of {event} for {city} after its cancel: "
                  + ("never closed" if gone is None else f"closed {gone - t:.1f} s on"))

    first, last = steps[0][0], steps[-1][0]
    per_area = collections.defaultdict(list)
    for line in open(args.requests_log, encoding="utf-8"):
        ms, status, target = line.split(maxsplit=2)
        t = int(ms) / 1000
        if first <= t <= last and target.startswith("/alerts/active?area="):
            per_area[target.strip().split("=", 1)[1]].append(t)
    minutes = (last - first) / 60
    rows = []
    for area, times in sorted(per_area.items()):
        busiest = max(sum(1 for u in times if s <= u < s + 60) for s in times)
        rows.append(f"{area} {len(times) / minutes:.2f} (busiest minute {busiest})")
    print(f"Alert requests a minute per state, retries included, over the storm's "
          f"{minutes:.1f} min (target at most 2): " + "; ".join(rows))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("play")
    for option in ("--api", "--stations", "--alerts", "--faults", "--timeline"):
        p.add_argument(option, required=True)
    f = commands.add_parser("figures")
    for option in ("--timeline", "--gateway-log", "--requests-log"):
        f.add_argument(option, required=True)
    f.add_argument("--notifications-log")
    f.add_argument("--names", default="")
    args = parser.parse_args()
    {"play": play, "figures": figures}[args.command](args)


if __name__ == "__main__":
    main()
