#!/usr/bin/env python3
"""The far side of the network tests: TCP peers on 127.0.0.1 for a game.exe under test.

    network_peer.py FOLDER MODE ARGUMENTS...

FOLDER is the game folder (a Unix path). The peer writes what it saw to FOLDER/peer.log
and its verdict to FOLDER/peer.result: "ok", or "fail: why". It never runs longer than
its deadline. Modes:

    five PORT BYTES       five clients of the game's echo server: each proves it was
                          accepted with one round trip, a sixth must be refused, then all
                          five stream BYTES pseudo-random bytes at once and check the echo
    sendclose PORT BYTES  one client sends BYTES bytes (byte i is i % 251) and closes
    reopen PORT1 PORT2    a client of the first server waits to be closed, then a client
                          of the second waits to be closed too
    stall PORT            a client with a tiny receive buffer that never reads, until the
                          game reports done=1 in FOLDER/result.ini
    server BYTES TAIL     a server on a free port, written to FOLDER/peer.port; its accept
                          queue is kept full until the game reports saw2=1 in result.ini,
                          then it streams BYTES pseudo-random bytes to the one client,
                          checks the echo, sends TAIL more bytes and closes
"""
import os
import random
import selectors
import socket
import sys
import threading
import time

DEADLINE = 60


def main():
    folder, mode, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    # Nothing may keep the test's output open: everything goes to the log.
    log = open(os.path.join(folder, "peer.log"), "w", buffering=1)
    null = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(null, fd)
    sys.stdout = sys.stderr = log

    def verdict(text):
        path = os.path.join(folder, "peer.result")
        with open(path + ".tmp", "w") as out:
            out.write(text)
        os.replace(path + ".tmp", path)

    def watchdog():
        time.sleep(DEADLINE)
        verdict("fail: deadline")
        os._exit(3)

    threading.Thread(target=watchdog, daemon=True).start()
    try:
        MODES[mode](folder, *args)
        verdict("ok")
    except Exception as error:  # the verdict carries every failure to the test
        import traceback
        traceback.print_exc()
        verdict("fail: %s: %s" % (type(error).__name__, error))
    os._exit(0)


def connect(port, timeout=20, receive_buffer=None):
    """A client of 127.0.0.1:port, retried until the game listens."""
    end = time.monotonic() + timeout
    while True:
        client = socket.socket()
        if receive_buffer:
            client.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        try:
            client.connect(("127.0.0.1", int(port)))
            return client
        except OSError:
            client.close()
            if time.monotonic() > end:
                raise
            time.sleep(0.05)


def receive_exactly(sock, count, timeout=20):
    sock.settimeout(timeout)
    data = bytearray()
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise AssertionError("closed after %d of %d bytes" % (len(data), count))
        data += chunk
    return bytes(data)


def wait_closed(sock, timeout=20):
    """Returns once the far side has closed or reset the connection; raises a timeout
    when it stays open."""
    sock.settimeout(timeout)
    try:
        while sock.recv(4096):
            pass
    except ConnectionError:
        pass


def result_value(folder, key):
    try:
        with open(os.path.join(folder, "result.ini"), encoding="latin-1") as f:
            for line in f:
                name, _, value = line.strip().partition("=")
                if name == key:
                    return value
    except OSError:
        pass
    return None


def wait_for_result(folder, key, value, timeout=30):
    end = time.monotonic() + timeout
    while result_value(folder, key) != value:
        if time.monotonic() > end:
            raise AssertionError("the game never reported %s=%s" % (key, value))
        time.sleep(0.02)


def stream(pairs):
    """Sends each socket's bytes and reads its echo at once, on every socket together;
    returns each socket's echo."""
    selector = selectors.DefaultSelector()
    state = {}
    for sock, data in pairs:
        sock.setblocking(False)
        state[sock] = [data, 0, bytearray()]
        selector.register(sock, selectors.EVENT_READ | selectors.EVENT_WRITE)
    end = time.monotonic() + 30
    while any(len(s[2]) < len(s[0]) for s in state.values()):
        if time.monotonic() > end:
            raise AssertionError("echo incomplete: %s" % [len(s[2]) for s in state.values()])
        for key, events in selector.select(timeout=1):
            sock = key.fileobj
            data, sent, echo = state[sock]
            if events & selectors.EVENT_READ:
                chunk = sock.recv(65536)
                if not chunk:
                    raise AssertionError("closed after %d echoed bytes" % len(echo))
                echo += chunk
            if events & selectors.EVENT_WRITE:
                if sent < len(data):
                    state[sock][1] += sock.send(data[sent:sent + 65536])
                else:
                    selector.modify(sock, selectors.EVENT_READ)
    return [bytes(state[sock][2]) for sock, _ in pairs]


def five(folder, port, count):
    clients = [connect(port) for _ in range(5)]
    for number, client in enumerate(clients):
        hello = bytes([number]) * 100
        client.sendall(hello)
        if receive_exactly(client, 100) != hello:
            raise AssertionError("client %d: wrong first echo" % number)
    sixth = connect(port)
    wait_closed(sixth, timeout=10)
    sixth.close()
    print("sixth refused")
    payloads = [random.Random(number).randbytes(int(count)) for number in range(5)]
    echoes = stream(list(zip(clients, payloads)))
    for number, (sent, echo) in enumerate(zip(payloads, echoes)):
        if sent != echo:
            raise AssertionError("client %d: echo differs" % number)
    for client in clients:
        client.setblocking(True)
        client.close()


def sendclose(folder, port, count):
    client = connect(port)
    client.sendall(bytes(i % 251 for i in range(int(count))))
    client.close()


def reopen(folder, first_port, second_port):
    first = connect(first_port)
    wait_closed(first)
    print("first server closed its peer")
    second = connect(second_port)
    wait_closed(second)
    print("second server closed its peer")


def stall(folder, port):
    client = connect(port, receive_buffer=4096)
    wait_for_result(folder, "done", "1")
    client.close()


def server(folder, count, tail):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    # One connection nobody accepts fills the queue: the game's connect stays pending.
    filler = socket.create_connection(listener.getsockname())
    port_file = os.path.join(folder, "peer.port")
    with open(port_file + ".tmp", "w") as out:
        out.write(str(listener.getsockname()[1]))
    os.replace(port_file + ".tmp", port_file)
    wait_for_result(folder, "saw2", "1")
    listener.settimeout(20)
    listener.accept()[0].close()
    filler.close()
    game, _ = listener.accept()
    print("game connected")
    payload = random.Random(7).randbytes(int(count))
    if stream([(game, payload)])[0] != payload:
        raise AssertionError("echo differs")
    game.setblocking(True)
    game.sendall(bytes(i % 251 for i in range(int(tail))))
    game.close()


MODES = {"five": five, "sendclose": sendclose, "reopen": reopen, "stall": stall,
         "server": server}

if __name__ == "__main__":
    main()
