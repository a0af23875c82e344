#!/usr/bin/python3
# A small FTP server on 127.0.0.1 for the tests of the FTP client and the
# upload commands. It binds port 0, prints "PORT n" once it listens and runs
# until its standard input closes, so that no server outlives the test that
# started it.
#
#   ftpserver.py --root DIR [--account USER:PASSWORD[:LOGINFOLDER]]...
#                [--readonly FOLDER]... [--abort-after BYTES]
#                [--mode ftp|silent|backlog]
#
# Accounts log in with their password; any other login is answered
# "530 Login incorrect.". A login folder (relative to the root) is the
# current folder after login, while the root stays the top of what the
# account sees. A STOR into a read-only folder is answered
# "553 Could not create file.". --abort-after closes the data connection of
# an upload after that many bytes with "426". --mode silent accepts and
# never greets; --mode backlog listens with a full queue and accepts nothing.
import argparse
import os
import select
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def parse():
    p = argparse.ArgumentParser()
    p.add_argument("--root", default=".")
    p.add_argument("--account", action="append", default=[])
    p.add_argument("--readonly", action="append", default=[])
    p.add_argument("--abort-after", type=int, default=None)
    p.add_argument("--mode", default="ftp", choices=["ftp", "silent", "backlog"])
    return p.parse_args()


def exit_when_stdin_closes():
    def watch():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        finally:
            os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def announce(port):
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()


def run_silent():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    announce(listener.getsockname()[1])
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)  # kept open, never answered


def run_backlog():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    # Fill the accept queue ourselves: later connection attempts then get no
    # answer to their SYN and time out. The port is announced only once a
    # filler is known to sit in the queue, however slowly this machine runs.
    fillers = []
    for _ in range(4):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", port))
        except (BlockingIOError, OSError):
            pass
        fillers.append(s)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        _, writable, _ = select.select([], fillers, [], 1.0)
        if any(s.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) == 0 for s in writable):
            break
    else:
        sys.exit("the listen queue could not be filled")
    announce(port)
    while True:
        time.sleep(3600)


class Authorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        if not self.has_user(username) or self.user_table[username]["pwd"] != password:
            raise AuthenticationFailed("Login incorrect.")


def run_ftp(args):
    root = os.path.abspath(args.root)
    authorizer = Authorizer()
    login_folders = {}
    for account in args.account:
        parts = account.split(":")
        user, password = parts[0], parts[1]
        authorizer.add_user(user, password, root, perm="elradfmwMT")
        if len(parts) > 2 and parts[2]:
            login_folders[user] = "/" + parts[2].strip("/")
    readonly = [os.path.join(root, f.strip("/")) for f in args.readonly]
    abort_after = args.abort_after

    class Dtp(DTPHandler):
        def handle_read(self):
            DTPHandler.handle_read(self)
            if abort_after is not None and self.receive and not self._closed \
                    and self.tot_bytes_received >= abort_after:
                self._resp = ("426 Connection closed; transfer aborted.", lambda *a: None)
                self.transfer_finished = False
                self.close()

        handle_read_event = handle_read

    class Handler(FTPHandler):
        def on_login(self, username):
            folder = login_folders.get(username)
            if folder:
                self.fs.cwd = folder

        def ftp_STOR(self, file, mode="w"):
            folder = os.path.dirname(file)
            if any(os.path.abspath(folder) == os.path.abspath(r) for r in readonly):
                self.respond("553 Could not create file.")
                return None
            return FTPHandler.ftp_STOR(self, file, mode)

    Handler.authorizer = authorizer
    Handler.dtp_handler = Dtp
    Handler.auth_failed_timeout = 0
    Handler.unicode_errors = "surrogateescape"
    Handler.banner = "test server ready."
    Handler.passive_ports = None
    Handler.permit_foreign_addresses = False

    import logging
    quiet = logging.getLogger("pyftpdlib")
    quiet.addHandler(logging.NullHandler())
    quiet.setLevel(logging.CRITICAL)
    quiet.propagate = False
    server = FTPServer(("127.0.0.1", 0), Handler)
    announce(server.socket.getsockname()[1])
    server.serve_forever(handle_exit=False)


def main():
    args = parse()
    exit_when_stdin_closes()
    if args.mode == "silent":
        run_silent()
    elif args.mode == "backlog":
        run_backlog()
    else:
        run_ftp(args)


if __name__ == "__main__":
    main()
