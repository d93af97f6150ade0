#!/usr/bin/env python3
"""Runs a systemd unit of an installed root the way systemd would, where systemd is not running.

    unit-run.py ROOT listen SOCKET     prints the port of the socket unit's ListenStream=
                                       (an Accept=yes socket: one service per connection)
    unit-run.py ROOT show SERVICE      prints the user, the environment and the command line
    unit-run.py ROOT exec SERVICE      runs the service's command in ROOT, as its user, with
                                       its environment, in place of this process (so a
                                       connection on standard input and output stays there)

The unit is read as systemd reads it: the first unit file found in /etc/systemd/system,
/run/systemd/system, /usr/local/lib/systemd/system and /usr/lib/systemd/system of ROOT, then
every *.conf of its drop-in folders in those places (a template's "name@.service.d" as well),
one file per name, the first place winning, in the order of their names. Of the [Service]
section it honours what the packaged units use: ExecStart= (an empty value clears the list),
EnvironmentFile= (a leading "-" allows a missing file), Environment=, User=, Group=, UMask=,
StateDirectory= and StateDirectoryMode=. The command line is split into words with quotes
as systemd does, then "$$" becomes "$", "${NAME}" is replaced within a word, and a word that
is only "$NAME" becomes the value's whitespace-separated words. The sandboxing options
(ProtectSystem= and the like) are not applied; `systemd-analyze verify` checks them.
"""
import os
import pwd
import re
import shlex
import sys

SEARCH = ["etc/systemd/system", "run/systemd/system", "usr/local/lib/systemd/system",
          "usr/lib/systemd/system", "lib/systemd/system"]
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def fail(text):
    sys.exit(f"unit-run.py: {text}")


def unit_files(root, unit):
    main = next((os.path.join(root, d, unit) for d in SEARCH
                 if os.path.isfile(os.path.join(root, d, unit))), None)
    if main is None:
        fail(f"no unit {unit} in {root}")
    names = [unit]
    if "@" in unit:
        prefix, suffix = unit.split("@", 1)
        template = f"{prefix}@.{suffix.rsplit('.', 1)[1]}"
        if template != unit:
            names.insert(0, template)
    dropins = {}
    for d in SEARCH:
        for name in names:
            folder = os.path.join(root, d, name + ".d")
            if not os.path.isdir(folder):
                continue
            for entry in sorted(os.listdir(folder)):
                path = os.path.join(folder, entry)
                if entry.endswith(".conf") and entry not in dropins:
                    dropins[entry] = path
    files = [main]
    for entry in sorted(dropins):
        path = dropins[entry]
        if os.path.islink(path):
            # A link is followed inside ROOT; one to /dev/null masks the drop-in of that name.
            target = os.readlink(path)
            if target == "/dev/null":
                continue
            path = os.path.join(root, target.lstrip("/")) if target.startswith("/") else \
                os.path.join(os.path.dirname(path), target)
        files.append(path)
    return files


def read_unit(root, unit):
    """The [section] key values of the unit, in order, as (section, key, value)."""
    entries = []
    for path in unit_files(root, unit):
        section = None
        with open(path, encoding="utf-8") as f:
            text = f.read().replace("\\\n", " ")
        for line in text.splitlines():
            line = line.strip()
            if not line or line[0] in "#;":
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                continue
            key, _, value = line.partition("=")
            entries.append((section, key.strip(), value.strip()))
    return entries


def read_environment_file(path):
    env = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().replace("\\\n", "").splitlines():
            line = line.strip()
            if not line or line[0] in "#;" or "=" not in line:
                continue
            key, _, value = line.partition("=")
            value = value.strip()
            if len(value) >= 2 and value[0] == value[-1] == "'":
                value = value[1:-1]
            elif len(value) >= 2 and value[0] == value[-1] == '"':
                value = re.sub(r'\\(["\\`$])', r"\1", value[1:-1])
            env[key.strip()] = value
    return env


def expand_word(word, env):
    if word.startswith("$") and NAME.fullmatch(word[1:]):
        return env.get(word[1:], "").split()
    out, i = [], 0
    while i < len(word):
        if word.startswith("$$", i):
            out.append("$")
            i += 2
        elif word.startswith("${", i) and "}" in word[i:]:
            end = word.index("}", i)
            out.append(env.get(word[i + 2:end], ""))
            i = end + 1
        else:
            out.append(word[i])
            i += 1
    return ["".join(out)]


def service(root, unit):
    user, group, umask, states, state_mode = "root", None, 0o022, [], 0o755
    env_files, environment, exec_start = [], {}, []
    for section, key, value in read_unit(root, unit):
        if section != "Service":
            continue
        if key == "ExecStart":
            exec_start = [value] if value else []
        elif key == "EnvironmentFile":
            env_files.append(value)
        elif key == "Environment":
            for word in shlex.split(value):
                k, _, v = word.partition("=")
                environment[k] = v
        elif key == "User":
            user = value
        elif key == "Group":
            group = value
        elif key == "UMask":
            umask = int(value, 8)
        elif key == "StateDirectory":
            states += value.split()
        elif key == "StateDirectoryMode":
            state_mode = int(value, 8)
    if len(exec_start) != 1:
        fail(f"{unit}: expected one ExecStart=, found {len(exec_start)}")
    passwd = {e.split(":")[0]: e.split(":") for e in
              open(os.path.join(root, "etc/passwd"), encoding="utf-8").read().splitlines()}
    groups = {e.split(":")[0]: e.split(":") for e in
              open(os.path.join(root, "etc/group"), encoding="utf-8").read().splitlines()}
    if user not in passwd:
        fail(f"{unit}: no user {user} in {root}/etc/passwd")
    uid, gid = int(passwd[user][2]), int(passwd[user][3])
    if group is not None:
        gid = int(groups[group][2])
    home = passwd[user][5]
    env = {"PATH": "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
           "USER": user, "LOGNAME": user, "HOME": home, "SHELL": passwd[user][6]}
    env.update(environment)
    for name in env_files:
        optional = name.startswith("-")
        path = os.path.join(root, name.lstrip("-").lstrip("/"))
        if os.path.isfile(path):
            env.update(read_environment_file(path))
        elif not optional:
            fail(f"{unit}: no environment file {name}")
    line = exec_start[0].lstrip("-@+!:")
    argv = [w for word in shlex.split(line) for w in expand_word(word, env)]
    return {"uid": uid, "gid": gid, "user": user, "umask": umask, "states": states,
            "state_mode": state_mode, "env": env, "argv": argv}


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in ("listen", "show", "exec"):
        fail("usage: unit-run.py ROOT listen|show|exec UNIT")
    root, mode, unit = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    if mode == "listen":
        listen = [v for s, k, v in read_unit(root, unit) if s == "Socket" and k == "ListenStream"]
        accept = [v for s, k, v in read_unit(root, unit) if s == "Socket" and k == "Accept"]
        if len(listen) != 1 or not listen[0].isdigit() or accept[-1:] != ["yes"]:
            fail(f"{unit}: expected one ListenStream=PORT and Accept=yes")
        print(listen[0])
        return
    s = service(root, unit)
    if mode == "show":
        print(f"user {s['user']} ({s['uid']}:{s['gid']}), umask {s['umask']:04o}")
        for k in sorted(s["env"]):
            print(f"{k}={s['env'][k]}")
        print(shlex.join(s["argv"]))
        return
    for name in s["states"]:
        path = os.path.join(root, "var/lib", name)
        os.makedirs(path, exist_ok=True)
        os.chown(path, s["uid"], s["gid"])
        os.chmod(path, s["state_mode"])
    os.umask(s["umask"])
    os.execvp("chroot", ["chroot", f"--userspec={s['uid']}:{s['gid']}", root, "/usr/bin/env", "-i"] +
              [f"{k}={v}" for k, v in sorted(s["env"].items())] + s["argv"])


if __name__ == "__main__":
    main()
