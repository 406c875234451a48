"""An SMTP server for the delivery tests (aiosmtpd, no TLS): prints "PORT n" once it listens, then
one JSON line per event: each message received ({"to", "from", "subject", "body"}) and each
refused login ({"refused_login"}). With --user and --password it accepts only that login."""
import argparse
import asyncio
import email
import email.policy
import json
import logging
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


def emit(event):
    print(json.dumps(event), flush=True)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        emit({"to": envelope.rcpt_tos, "from": envelope.mail_from,
              "subject": str(message["subject"]), "body": message.get_content()})
        return "250 OK"


def main():
    # The tests log in over plain SMTP on purpose.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--user")
    parser.add_argument("--password")
    args = parser.parse_args()

    def authenticate(server, session, envelope, mechanism, auth_data):
        accepted = (auth_data.login == args.user.encode()
                    and auth_data.password == args.password.encode())
        if not accepted:
            emit({"refused_login": auth_data.login.decode()})
        return AuthResult(success=accepted, handled=False)

    async def serve():
        loop = asyncio.get_running_loop()
        login = {"authenticator": authenticate, "auth_required": True} if args.user else {}
        server = await loop.create_server(
            lambda: SMTP(Handler(), hostname="sink", auth_require_tls=False, **login),
            "127.0.0.1", 0)
        print("PORT", server.sockets[0].getsockname()[1], flush=True)
        await server.serve_forever()

    asyncio.run(serve())


main()
