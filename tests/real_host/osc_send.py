#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# One Open Sound Control message of string arguments to a port of this
# machine, as a control surface sends one:
#   osc_send.py PORT ADDRESS [STRING]...
import socket
import sys


def padded(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def message(address, strings):
    return padded(address) + padded("," + "s" * len(strings)) + b"".join(padded(s) for s in strings)


with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as out:
    out.sendto(message(sys.argv[2], sys.argv[3:]), ("127.0.0.1", int(sys.argv[1])))
