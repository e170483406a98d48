#!/usr/bin/env python3
"""The far side of the network benchmark, on 127.0.0.1.

    net_bench_peer.py RESULT sink PORT BYTES     reads BYTES bytes as fast as they come
    net_bench_peer.py RESULT source PORT BYTES   sends BYTES bytes as fast as they are taken

Writes to RESULT the seconds from the first byte to the last ("fail: ..." on failure).
"""
import os
import socket
import sys
import time


def connect(port):
    end = time.monotonic() + 20
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port))
        except OSError:
            if time.monotonic() > end:
                raise
            time.sleep(0.02)


def main():
    result, mode, port, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    try:
        peer = connect(port)
        peer.settimeout(60)
        if mode == "sink":
            have = len(peer.recv(65536))
            start = time.perf_counter()
            while have < count:
                chunk = peer.recv(65536)
                if not chunk:
                    raise ConnectionError("closed after %d bytes" % have)
                have += len(chunk)
            text = "%.6f" % (time.perf_counter() - start)
        else:
            data = bytes(65536)
            start = time.perf_counter()
            sent = 0
            while sent < count:
                sent += peer.send(data[:min(65536, count - sent)])
            text = "%.6f" % (time.perf_counter() - start)
            # The game reads on; closing now would reset what it has not taken yet.
            peer.settimeout(60)
            peer.recv(1)
        peer.close()
    except Exception as error:
        text = "fail: %s" % error
    with open(result + ".tmp", "w") as out:
        out.write(text)
    os.replace(result + ".tmp", result)


if __name__ == "__main__":
    main()
