#!/usr/bin/env python3
"""A weather server for the package test, on 127.0.0.1 only.

Usage: report-server.py PORT_FILE REQUEST_LOG REPORT

Listens on a free loopback port and writes its number to PORT_FILE once it accepts
connections. Every request line is appended to REQUEST_LOG exactly as received, and each
connection is answered with the bytes of REPORT and closed, as a Gopher server does.
"""
import os
import socket
import sys


def read_request(conn):
    data = b""
    while b"\n" not in data and len(data) < 4096:
        chunk = conn.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


def main():
    port_file, log_path, report_path = sys.argv[1:4]
    with open(report_path, "rb") as f:
        report = f.read()
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    # Written whole under a temporary name, so a reader never sees half a number.
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    while True:
        conn, _ = server.accept()
        with conn:
            conn.settimeout(10)
            try:
                request = read_request(conn)
            except socket.timeout:
                continue
            with open(log_path, "ab") as log:
                log.write(request)
            conn.sendall(report)


if __name__ == "__main__":
    main()
