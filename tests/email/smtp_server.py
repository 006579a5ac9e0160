"""A real SMTP server for the e-mail tests, on a free loopback port.

Modes: "starttls" (STARTTLS required before anything else), "tls" (implicit TLS from the first
byte) and "plain" (no TLS, no login). With TLS a login is required and only --user/--password
pass. Each message received is written to --out as N.json (envelope, headers, parts decoded)
plus the attachments as N-FILENAME, the JSON renamed into place last so that a reader never
sees half a message. Prints "PORT n" once it listens; stops on SIGTERM or when stdin closes.
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Gravador:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, str(self.count))
        if session.ssl is not None:
            tls = "starttls"
        elif server.transport.get_extra_info("ssl_object") is not None:
            tls = "implicit"
        else:
            tls = "none"
        msg = email.message_from_bytes(envelope.original_content or envelope.content,
                                       policy=email.policy.default)
        parts, attachments = [], []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                name = part.get_filename()
                data = part.get_payload(decode=True)
                with open(base + "-" + os.path.basename(name), "wb") as f:
                    f.write(data)
                attachments.append({"filename": name, "type": part.get_content_type(),
                                    "encoding": part.get("Content-Transfer-Encoding", ""),
                                    "size": len(data)})
            else:
                parts.append({"type": part.get_content_type(),
                              "charset": part.get_content_charset() or "",
                              "text": part.get_content()})
        login = session.auth_data.login.decode() if isinstance(session.auth_data,
                                                               LoginPassword) else ""
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": tls,
            "login": login,
            "from": str(msg["From"] or ""),
            "to": str(msg["To"] or ""),
            "subject": str(msg["Subject"] or ""),
            "date": str(msg["Date"] or ""),
            "content_type": msg.get_content_type(),
            "parts": parts,
            "attachments": attachments,
        }
        with open(base + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(base + ".tmp", base + ".json")
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=["starttls", "tls", "plain"], required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    a = p.parse_args()

    context = None
    if a.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(a.cert, a.key)

    def authenticator(server, session, envelope, mechanism, data):
        ok = (isinstance(data, LoginPassword) and data.login.decode() == a.user
              and data.password.decode() == a.password)
        return AuthResult(success=ok, handled=False, auth_data=data if ok else None)

    handler = Gravador(a.out)

    def factory():
        if a.mode == "plain":
            return SMTP(handler, hostname="localhost")
        return SMTP(handler, hostname="localhost",
                    tls_context=context if a.mode == "starttls" else None,
                    require_starttls=a.mode == "starttls",
                    auth_required=True,
                    # Under implicit TLS the whole connection is already encrypted.
                    auth_require_tls=a.mode == "starttls",
                    authenticator=authenticator)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=context if a.mode == "tls" else None))
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.read(1) or loop.stop())
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
