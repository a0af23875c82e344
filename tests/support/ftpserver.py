#!/usr/bin/python3
# A small FTP server on 127.0.0.1 for the tests of the FTP client and the
# upload commands. It binds port 0, prints "PORT n" once it listens and runs
# until its standard input closes, so that no server outlives the test that
# started it.
#
#   ftpserver.py --root DIR [--account USER:PASSWORD[:LOGINFOLDER]]...
#                [--readonly FOLDER]... [--nocreate FOLDER]... [--keep-on-rename]
#                [--refuse-renames]
#                [--abort-after BYTES [--abort-only NAME]] [--drop-after BYTES]
#                [--stall-after BYTES]
#                [--reply-delay SECONDS] [--late-reply COMMAND:SECONDS]
#                [--mode ftp|silent|backlog] [--command-log FILE]
#
# Accounts log in with their password; any other login is answered
# "530 Login incorrect.". A login folder (relative to the root) is the
# current folder after login, while the root stays the top of what the
# account sees. A STOR into a read-only folder is answered
# "553 Could not create file.". In a no-create folder the files already
# there may be overwritten, but nothing may be created, renamed or deleted:
# that is answered "550 Permission denied.", as a folder owned by another
# user answers (the tests may run as root, whom the file system lets do
# anything). --keep-on-rename answers an RNTO onto a file that exists
# "550 File exists.", as servers whose file system renames nothing over an
# existing file do; --refuse-renames answers every RNTO "550 Permission
# denied.", as servers that rename nothing at all do. --abort-after closes
# the data connection of an upload after that many bytes with "426"
# (with --abort-only, only an upload to a file of that name);
# --drop-after closes the data and the control
# connection there, without a word; --stall-after stops reading the data
# connection there, while the control connection goes on answering.
# --reply-delay waits before every reply,
# the greeting included; --late-reply waits before each reply to one
# command ("greeting" for the greeting). --mode silent accepts and never
# greets; --mode backlog listens with a full queue and accepts nothing.
# --command-log appends a line for every command as it comes in: the time
# on the system's monotonic clock (CLOCK_MONOTONIC, nanoseconds) and the
# command, so that a test can tell what its client did before and after.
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
    p.add_argument("--nocreate", action="append", default=[])
    p.add_argument("--keep-on-rename", action="store_true")
    p.add_argument("--refuse-renames", action="store_true")
    p.add_argument("--abort-after", type=int, default=None)
    p.add_argument("--abort-only", default=None)
    p.add_argument("--drop-after", type=int, default=None)
    p.add_argument("--stall-after", type=int, default=None)
    p.add_argument("--reply-delay", type=float, default=0.0)
    p.add_argument("--late-reply", default=None)
    p.add_argument("--mode", default="ftp", choices=["ftp", "silent", "backlog"])
    p.add_argument("--command-log", default=None)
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
    nocreate = [os.path.join(root, f.strip("/")) for f in args.nocreate]
    keep_on_rename = args.keep_on_rename
    refuse_renames = args.refuse_renames
    abort_after = args.abort_after
    abort_only = args.abort_only
    drop_after = args.drop_after
    stall_after = args.stall_after
    reply_delay = args.reply_delay
    late_command, late_delay = None, 0.0
    if args.late_reply:
        late_command, late_delay = args.late_reply.rsplit(":", 1)
        late_command, late_delay = late_command.upper(), float(late_delay)
    command_log = open(args.command_log, "a", encoding="utf-8") if args.command_log else None

    def in_folders(path, folders):
        folder = os.path.dirname(os.path.abspath(path))
        return any(folder == os.path.abspath(f) for f in folders)

    class Dtp(DTPHandler):
        def handle_read(self):
            DTPHandler.handle_read(self)
            if not self.receive or self._closed:
                return
            if drop_after is not None and self.tot_bytes_received >= drop_after:
                self._resp = None
                self.transfer_finished = False
                control = self.cmd_channel
                self.close()
                control.close()
            elif stall_after is not None and self.tot_bytes_received >= stall_after:
                self.del_channel()  # open, and never read again
            elif abort_after is not None and self.tot_bytes_received >= abort_after and (
                abort_only is None or os.path.basename(self.file_obj.name) == abort_only
            ):
                self._resp = ("426 Connection closed; transfer aborted.", lambda *a: None)
                self.transfer_finished = False
                self.close()

        handle_read_event = handle_read

    class Handler(FTPHandler):
        answering = "GREETING"

        def on_login(self, username):
            folder = login_folders.get(username)
            if folder:
                self.fs.cwd = folder

        def pre_process_command(self, line, cmd, arg):
            self.answering = cmd.upper()
            if command_log:
                command_log.write("%d %s\n" % (time.clock_gettime_ns(time.CLOCK_MONOTONIC), self.answering))
                command_log.flush()
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        # The server holds everything while it waits: a client that is
        # waiting for this reply has nothing else to send.
        def respond(self, resp, logfun=None):
            delay = reply_delay + (late_delay if self.answering == late_command else 0.0)
            if delay > 0:
                time.sleep(delay)
            if logfun is None:
                return FTPHandler.respond(self, resp)
            return FTPHandler.respond(self, resp, logfun)

        def refused(self):
            self.respond("550 Permission denied.")

        def ftp_STOR(self, file, mode="w"):
            if in_folders(file, readonly):
                self.respond("553 Could not create file.")
                return None
            if in_folders(file, nocreate) and not os.path.isfile(file):
                return self.refused()
            return FTPHandler.ftp_STOR(self, file, mode)

        def ftp_RNFR(self, path):
            if in_folders(path, nocreate):
                return self.refused()
            return FTPHandler.ftp_RNFR(self, path)

        def ftp_RNTO(self, path):
            if refuse_renames or in_folders(path, nocreate):
                self._rnfr = None
                return self.refused()
            if keep_on_rename and self._rnfr and os.path.exists(path):
                self._rnfr = None
                return self.respond("550 File exists.")
            return FTPHandler.ftp_RNTO(self, path)

        def ftp_DELE(self, path):
            if in_folders(path, nocreate):
                return self.refused()
            return FTPHandler.ftp_DELE(self, path)

        def ftp_MKD(self, path):
            if in_folders(path, nocreate):
                return self.refused()
            return FTPHandler.ftp_MKD(self, path)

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
