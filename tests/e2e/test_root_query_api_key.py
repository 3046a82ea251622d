"""A document whose root security asks for an API key in the query, which the SDK cannot carry: the SDK is written
with one warning, its client takes no credential and puts the key nowhere of its own accord, and a key passed per
request with `request_options` reaches a real server on 127.0.0.1 in the query. Only --vorn-strict refuses it."""

import pathlib
import urllib.parse

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

DOCUMENT = """\
openapi: 3.0.0
info: {title: Keys, version: '1'}
servers: [{url: 'https://api.example.com'}]
security: [{queryKey: []}]
paths:
  /pets:
    get:
      operationId: listPets
      parameters: [{name: limit, in: query, schema: {type: integer}}]
      responses:
        '200':
          description: ok
          content: {application/json: {schema: {type: array, items: {type: string}}}}
components:
  securitySchemes:
    queryKey: {type: apiKey, in: query, name: api_key}
"""

WARNING = (
    "tolvane: warning: security: the root security asks for a credential, and no security scheme of the document "
    "gives one that the SDK sends (an apiKey in a header, http bearer or basic, oauth2 or openIdConnect), so the "
    "client takes none and 1 operation is sent without it; pass it per request with `request_options` "
    "(`additional_headers` or `additional_query_parameters`), or declare under components/securitySchemes a scheme "
    "that the SDK sends"
)

DRIVER = """
import asyncio, inspect, sys
import httpx
from keys import AsyncKeysApi, KeysApi

# The client asks for no credential: every parameter of its constructor is optional.
for client in (KeysApi, AsyncKeysApi):
    for parameter in inspect.signature(client).parameters.values():
        assert parameter.default is not inspect.Parameter.empty, (client, parameter)

options = {"additional_query_parameters": {"api_key": "s3cret"}}
with httpx.Client(timeout=5) as http:
    client = KeysApi(base_url=sys.argv[1], httpx_client=http)
    print(client.list_pets(limit=2, request_options=options))
    print(client.list_pets())


async def go():
    async with httpx.AsyncClient(timeout=5) as http:
        print(await AsyncKeysApi(base_url=sys.argv[1], httpx_client=http).list_pets(limit=3, request_options=options))


asyncio.run(go())
"""


def test_root_query_api_key_is_generated_and_passed_per_request(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "keys.yaml"
    spec.write_text(DOCUMENT)
    output = tmp_path / "out"
    result = generated_sdk.generate(spec, output)
    assert result.returncode == 0, result.stderr
    assert result.stderr.splitlines()[:-1] == [WARNING]

    replies = [respond(200, ["rex"]), respond(200, []), respond(200, ["tom"])]
    stdout, received = driven_sdk.drive(output, DRIVER, replies)
    assert stdout.splitlines() == ["['rex']", "[]", "['tom']"]
    queries = [urllib.parse.parse_qs(urllib.parse.urlsplit(request.path).query) for request in received]
    assert queries == [{"limit": ["2"], "api_key": ["s3cret"]}, {}, {"limit": ["3"], "api_key": ["s3cret"]}]
    # The key goes only where it was asked for: no header carries it, and no header names it.
    for request in received:
        assert [name for name, value in request.headers.items() if "s3cret" in value or "api" in name.lower()] == []

    strict = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert strict.returncode == 1
    assert strict.stderr == (
        f"tolvane: invalid OpenAPI document {spec}: service-auth-undefined: security/queryKey; define \"queryKey\" "
        "under components/securitySchemes as a scheme that the SDK can send (an apiKey in a header, http bearer or "
        "basic, oauth2 or openIdConnect), or remove the root security (vorn-strict refusal)\n"
    )
    assert not (tmp_path / "strict").exists()
