"""A throw-away FTP server for the upload tests, on 127.0.0.1 only.

Usage: ftp_server.py ROOT PERMISSIONS LIFETIME_SECONDS
                     [--read-limit BYTES_PER_SECOND] [--log FILE]
                     [--refuse-rnto all|existing|from-temp]
One user "kvf" with password "Pa55-word" and the pyftpdlib permissions given
(for example "elradfmw"; without "f" every rename is refused). The chosen
port is printed on the first line; the server ends itself after LIFETIME.
--read-limit: uploads are taken that slowly (a transfer to cancel).
--log: every command line received is appended to FILE, one a line.
--refuse-rnto: RNTO is refused always, when its target exists (as servers
that never overwrite do), or when the file renamed ends in "~".
"""
import argparse
import logging
import os
import signal

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class Handler(FTPHandler):
    log_file = None
    refuse_rnto = None

    def pre_process_command(self, line, cmd, arg):
        if self.log_file:
            with open(self.log_file, "a", encoding="utf-8", errors="replace") as log:
                log.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)

    def ftp_RNTO(self, path):
        source = self._rnfr
        refused = source and (
            self.refuse_rnto == "all"
            or (self.refuse_rnto == "existing" and os.path.lexists(path))
            or (self.refuse_rnto == "from-temp" and source.endswith("~")))
        if refused:
            self._rnfr = None
            self.respond("550 Renaming refused.")
            return None
        return super().ftp_RNTO(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("permissions")
    parser.add_argument("lifetime", type=int)
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("--refuse-rnto", choices=["all", "existing", "from-temp"])
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)
    signal.alarm(args.lifetime)
    authorizer = DummyAuthorizer()
    authorizer.add_user("kvf", "Pa55-word", args.root, perm=args.permissions)
    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0
    Handler.log_file = args.log
    Handler.refuse_rnto = args.refuse_rnto
    if args.read_limit > 0:
        ThrottledDTPHandler.read_limit = args.read_limit
        Handler.dtp_handler = ThrottledDTPHandler
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
