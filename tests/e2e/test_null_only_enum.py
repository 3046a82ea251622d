"""A string schema whose enum holds no value but null (`enum: [null]`, or `enum: []`), as a public description
declares fields a failed lookup leaves empty: Vorn would write an enum class without a member and refuses it; the
SDK reads it as a plain string, so the `null` the schema allows is parsed and dumped back. --vorn-strict refuses it
as Vorn does."""

import json
import pathlib

import httpx

from . import generated_sdk, sdk_soundness

DOCUMENT = """\
openapi: 3.0.3
info: {title: Phones, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /phone:
    get:
      operationId: getPhone
      parameters: [{name: kind, in: query, schema: {type: string, enum: [null], nullable: true}}]
      responses:
        "200": {description: ok, content: {application/json: {schema: {$ref: "#/components/schemas/Invalid"}}}}
components:
  schemas:
    Invalid:
      type: object
      required: [country, valid]
      properties:
        country: {type: string, enum: [null], nullable: true}
        carrier: {type: string, enum: [], nullable: true}
        valid: {type: boolean, enum: [false]}
"""

PAYLOAD = {"country": None, "carrier": None, "valid": False}


def test_read_as_a_plain_string_and_refused_under_vorn_strict(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(DOCUMENT)
    result = generated_sdk.generate(spec, tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert sdk_soundness.findings(tmp_path / "out", spec) == []
    queries = []

    def answer(request: httpx.Request) -> httpx.Response:
        queries.append(str(request.url.query, "ascii"))
        return httpx.Response(200, json=PAYLOAD)

    for _ in generated_sdk.importable(tmp_path / "out"):
        from phones import PhonesApi
        from phones.core.jsonable_encoder import jsonable_encoder

        client = PhonesApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
        phone = client.get_phone()
        assert phone.country is None and phone.carrier is None
        assert json.loads(json.dumps(jsonable_encoder(phone))) == PAYLOAD
    assert queries == [""]
    result = generated_sdk.generate(spec, tmp_path / "strict", "--vorn-strict")
    assert (result.returncode, result.stderr) == (
        1,
        f"tolvane: invalid OpenAPI document {spec}: generator-lint-failure: "
        "components/schemas/Invalid/properties/country enum has no non-null value; give the enum a value other than null (vorn-strict refusal)\n",
    )
