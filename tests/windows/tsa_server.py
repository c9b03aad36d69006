#!/usr/bin/env python3
# A time-stamp authority for the signing tests, on the loopback address:
# answers each RFC 3161 request (an HTTP POST) with `openssl ts -reply`
# under <config> (an openssl configuration with a [tsa] section), and
# appends a line to <dir>/stamped for each stamp it gives. The requests
# numbered in <refuse> (counted from 1, comma-separated, "-" for none) it
# answers with 503, as a failing authority would. It listens on a free
# port, which it writes to <dir>/port once it is listening.
# Usage: tsa_server.py <config> <dir> <refuse>
import http.server
import os
import subprocess
import sys
import tempfile

config, folder = sys.argv[1], sys.argv[2]
refused = {int(n) for n in sys.argv[3].split(",") if n != "-"}


class Authority(http.server.BaseHTTPRequestHandler):
    requests = 0

    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        Authority.requests += 1
        if Authority.requests in refused:
            self.send_error(503, "no time stamp this time")
            return
        with tempfile.TemporaryDirectory() as work:
            query_file = os.path.join(work, "query.tsq")
            reply_file = os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as f:
                f.write(query)
            run = subprocess.run(["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file,
                                  "-out", reply_file], capture_output=True)
            if run.returncode != 0:
                sys.stderr.write(run.stderr.decode(errors="replace"))
                self.send_error(500, "openssl ts failed")
                return
            with open(reply_file, "rb") as f:
                reply = f.read()
        with open(os.path.join(folder, "stamped"), "a") as f:
            f.write("stamp\n")
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, format, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Authority)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
