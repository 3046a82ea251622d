"""Drives the SDK generated from examples/petstore.yaml against a small in-memory pet shop on 127.0.0.1.

scripts/example.sh runs it with the fresh virtual environment into which it installed that SDK: it creates, lists
and fetches a pet, asks for one that does not exist, prints what the client returned, and exits with status 1 when
a result is not what the shop holds.
"""

import http.server
import json
import sys
import threading
import typing

API_KEY = "demo-key"


class PetShop(http.server.BaseHTTPRequestHandler):
    pets: typing.Dict[str, typing.Dict[str, typing.Any]] = {}

    def log_message(self, format: str, *args: typing.Any) -> None:  # noqa: A002 - the base class's name
        pass

    def _reply(self, status: int, body: typing.Any) -> None:
        data = json.dumps(body).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def _authorised(self) -> bool:
        if self.headers.get("X-Api-Key") == API_KEY:
            return True
        self._reply(401, {"message": "missing or wrong X-Api-Key"})
        return False

    def do_GET(self) -> None:
        if not self._authorised():
            return
        path, _, query = self.path.partition("?")
        if path == "/v1/pets":
            limit = dict(part.split("=", 1) for part in query.split("&") if "=" in part).get("limit")
            pets = list(self.pets.values())
            self._reply(200, pets[: int(limit)] if limit else pets)
        elif path.startswith("/v1/pets/") and path.removeprefix("/v1/pets/") in self.pets:
            self._reply(200, self.pets[path.removeprefix("/v1/pets/")])
        else:
            self._reply(404, {"message": "no such pet"})

    def do_POST(self) -> None:
        if not self._authorised():
            return
        if self.path != "/v1/pets":
            self._reply(404, {"message": "no such endpoint"})
            return
        body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
        pet = {"id": str(len(self.pets) + 1), **body}
        self.pets[pet["id"]] = pet
        self._reply(201, pet)


def main() -> int:
    from pet_shop import PetShopApi
    from pet_shop.errors import NotFoundError

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PetShop)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        client = PetShopApi(base_url=f"http://127.0.0.1:{server.server_address[1]}/v1", api_key=API_KEY)
        created = client.pets.create_pet(name="Rex", tag="dog")
        print(f"created: {created!r}")
        listed = client.pets.list_pets(limit=10)
        print(f"listed:  {listed!r}")
        fetched = client.pets.get_pet(created.id)
        print(f"fetched: {fetched!r}")
        try:
            client.pets.get_pet("no-such-pet")
            print("fetching a missing pet did not raise NotFoundError")
            return 1
        except NotFoundError as error:
            print(f"missing: NotFoundError {error.status_code} {error.body!r}")
        if fetched.name != "Rex" or [pet.id for pet in listed] != [created.id]:
            print("the results do not match what the shop holds")
            return 1
        return 0
    finally:
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
