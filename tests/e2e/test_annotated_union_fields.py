"""A required property with a description whose type is a discriminated union (a tagged union of dropshot's kind,
written `allOf: [$ref]` beside the description, or the `$ref` through an alias): its model imports and reads and
writes the payload under pydantic 2 and 1.10, which refuses a field that gives a `pydantic.Field()` value beside the
union's own annotated Field. A renamed or optional such field keeps what it had, which both already import."""

import json
import pathlib

import pytest

from . import driven_sdk, generated_sdk

DOCUMENT = """
openapi: 3.0.3
info: {title: Allow, version: '1'}
paths:
  /allow-list:
    get:
      operationId: getAllowList
      responses:
        '200': {description: ok, content: {application/json: {schema: {$ref: '#/components/schemas/AllowList'}}}}
components:
  schemas:
    AllowList:
      type: object
      required: [allowed_ips, through_alias, renamed-ips]
      properties:
        allowed_ips:
          description: The allowlist of IPs or subnets.
          allOf: [{$ref: '#/components/schemas/AllowedSourceIps'}]
        through_alias: {description: The same through an alias., $ref: '#/components/schemas/Ips'}
        renamed-ips: {description: Renamed., allOf: [{$ref: '#/components/schemas/AllowedSourceIps'}]}
        maybe: {description: Optional., allOf: [{$ref: '#/components/schemas/AllowedSourceIps'}]}
    Ips: {$ref: '#/components/schemas/AllowedSourceIps'}
    AllowedSourceIps:
      oneOf:
        - type: object
          required: [allow]
          properties: {allow: {type: string, enum: [any]}}
        - type: object
          required: [allow, ips]
          properties:
            allow: {type: string, enum: [list]}
            ips: {type: array, items: {type: string}}
"""

PAYLOAD = {
    "allowed_ips": {"allow": "list", "ips": ["10.0.0.0/8"]},
    "through_alias": {"allow": "any"},
    "renamed-ips": {"allow": "any"},
    "maybe": {"allow": "list", "ips": []},
}

PROBE = """
import json, sys
import httpx
import allow

payload = json.loads(sys.argv[1])
client = allow.AllowApi(base_url="http://t", httpx_client=httpx.Client(
    transport=httpx.MockTransport(lambda request: httpx.Response(200, json=payload))))
read = client.get_allow_list()
dump = read.model_dump(by_alias=True, mode="json") if hasattr(read, "model_dump") else json.loads(read.json(by_alias=True))
print(json.dumps([type(read.allowed_ips).__name__, type(read.through_alias).__name__, dump]))
"""


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    root = tmp_path_factory.mktemp("allow")
    (root / "openapi.yaml").write_text(DOCUMENT)
    return generated_sdk.generate_quietly(root / "openapi.yaml", root / "out")


def test_the_field_is_written_without_a_value(sdk: pathlib.Path) -> None:
    model = (sdk / "src/allow/types/allow_list.py").read_text()
    assert "    allowed_ips: AllowedSourceIps\n" in model
    assert "    through_alias: Ips\n" in model
    assert "maybe: typing.Optional[AllowedSourceIps] = pydantic.Field(default=None)" in model


@driven_sdk.EVERY_PYDANTIC
def test_the_model_imports_and_reads_its_payload(sdk: pathlib.Path, python: pathlib.Path) -> None:
    if not python.exists():
        pytest.skip(f"{python} is not installed")
    variant, aliased, dump = driven_sdk.probe(python, f"import sys; sys.path.insert(0, {str(sdk / 'src')!r})\n" + PROBE,
                                              json.dumps(PAYLOAD))  # fmt: skip
    assert (variant, aliased) == ("AllowedSourceIps_List", "AllowedSourceIps_Any")
    assert {key: value for key, value in dump.items() if value is not None} == PAYLOAD


def test_vorn_strict_keeps_the_field_without_a_value(tmp_path: pathlib.Path) -> None:
    (tmp_path / "openapi.yaml").write_text(DOCUMENT)
    generated_sdk.generate_or_fail(tmp_path / "openapi.yaml", tmp_path / "out", "--vorn-strict")
    assert "    allowed_ips: AllowedSourceIps\n" in (tmp_path / "out/src/allow/types/allow_list.py").read_text()
