"""A `$ref` is a URI, so the JSON pointer in its fragment is percent-encoded: `#/paths/~1things~1%7BthingId%7D`
names the path `/things/{thingId}`, and `#/components/schemas/Size%20Spec` the schema `Size Spec`. Responses and
parameters that name another operation's or path item's are copied into place, so the SDK sends and parses what
the document says."""

import sys

import httpx
import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

DOCUMENT = """\
openapi: 3.0.3
info: {title: Acme, version: "1"}
servers: [{url: "https://api.example"}]
paths:
  /things/{thingId}:
    parameters:
      - {name: thingId, in: path, required: true, schema: {type: string}}
    get:
      operationId: get_thing
      parameters:
        - {name: verbose, in: query, schema: {type: boolean}}
        - $ref: "#/components/parameters/page%20size"
      responses:
        "200":
          description: the thing
          headers:
            X-Rate: {schema: {type: integer}}
          content:
            application/json:
              schema: {$ref: "#/components/schemas/Thing"}
  /things/{thingId}/copy:
    parameters:
      - $ref: "#/paths/~1things~1%7BthingId%7D/parameters/0"
    post:
      operationId: copy_thing
      parameters:
        - $ref: "#/paths/~1things~1%7BthingId%7D/get/parameters/0"
      responses:
        "200":
          $ref: "#/paths/~1things~1%7BthingId%7D/get/responses/200"
        "404":
          description: missing
          headers:
            X-Rate: {$ref: "#/paths/~1things~1%7BthingId%7D/get/responses/200/headers/X-Rate"}
components:
  parameters:
    page size: {name: size, in: query, schema: {type: integer}}
  schemas:
    Thing:
      type: object
      required: [size]
      properties:
        id: {type: string}
        size: {$ref: "#/components/schemas/Size%20Spec"}
    Size Spec:
      type: integer
"""


@pytest.fixture(scope="module")
def acme(tmp_path_factory: pytest.TempPathFactory):
    output = tmp_path_factory.mktemp("percent_encoded_references")
    (output / "api.yaml").write_text(DOCUMENT)
    done = generated_sdk.generate(output / "api.yaml", output / "out")
    assert done.returncode == 0 and "warning" not in done.stderr, done.stderr
    return output / "out"


def test_references_with_percent_encoded_pointers_are_followed(acme) -> None:
    thing = (acme / "src" / "acme" / "types" / "thing.py").read_text()
    assert "size: SizeSpec\n" in thing
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append((request.method, str(request.url)))
        return httpx.Response(200, json={"id": "t2", "size": 3})

    generated_sdk.forget_package("acme")
    sys.path.insert(0, str(acme / "src"))
    try:
        from acme import AcmeApi

        client = AcmeApi(base_url="https://api.example", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
        copied = client.copy_thing("t1", verbose=True)
        fetched = client.get_thing("t1", size=5)
    finally:
        sys.path.remove(str(acme / "src"))
        generated_sdk.forget_package("acme")
    assert sent == [("POST", "https://api.example/things/t1/copy?verbose=true"),
                    ("GET", "https://api.example/things/t1?size=5")]
    assert (copied.id, copied.size, fetched.size) == ("t2", 3, 3)


# A response property built on the item schema of another operation's response, reached through the path key
# written percent-encoded. As a member of allOf the property is the copied item schema, never a type named `Items`
# (the pointer's last segment: a component of another shape in one document, nothing in the other). Standing for
# the property's value itself, the pointer stays a reference, a value of any type.
ITEM_POINTER_DOCUMENT = """\
openapi: 3.0.3
info: {title: Alerts, version: "1"}
paths:
  /apps/{app_id}/alerts:
    get:
      operationId: list_alerts
      parameters: [{name: app_id, in: path, required: true, schema: {type: string}}]
      responses:
        "200":
          description: the alerts
          content:
            application/json:
              schema:
                type: array
                items:
                  type: object
                  required: [level]
                  properties: {level: {type: integer}, note: {type: string}}
  /apps/{app_id}/latest-alert:
    get:
      operationId: latest_alert
      parameters: [{name: app_id, in: path, required: true, schema: {type: string}}]
      responses:
        "200":
          description: the latest alert
          content:
            application/json:
              schema:
                type: object
                required: [alert]
                properties:
                  alert: ALERT
"""

ITEM_POINTER = "#/paths/~1apps~1%7Bapp_id%7D~1alerts/get/responses/200/content/application~1json/schema/items"

ITEMS_COMPONENT = """\
components:
  schemas:
    Items:
      type: object
      properties: {count: {type: integer}}
"""

ITEM_DRIVER = """
import json
import sys
import httpx
from alerts import AlertsApi

with httpx.Client(timeout=5) as http:
    alert = AlertsApi(base_url=sys.argv[1], httpx_client=http).latest_alert("a1").alert
    value = alert.dict(exclude_unset=True) if hasattr(alert, "dict") else alert
    print(type(alert).__name__, json.dumps(value, sort_keys=True))
"""


@pytest.mark.parametrize(
    ("alert", "components", "alert_type"),
    [
        ("{allOf: [{$ref: '%s'}]}" % ITEM_POINTER, "", "LatestAlertResponseAlert"),
        ("{allOf: [{$ref: '%s'}]}" % ITEM_POINTER, ITEMS_COMPONENT, "LatestAlertResponseAlert"),
        ("{$ref: '%s'}" % ITEM_POINTER, ITEMS_COMPONENT, "dict"),
    ],
    ids=["member-no-items-component", "member-items-component", "value"],
)
def test_a_percent_encoded_pointer_into_a_response_schema(tmp_path, alert: str, components: str,
                                                          alert_type: str) -> None:
    spec = tmp_path / "api.yaml"
    spec.write_text(ITEM_POINTER_DOCUMENT.replace("ALERT", alert) + components)
    generated_sdk.generate_or_fail(spec, tmp_path / "out", "--extra-fields", "forbid")

    response_module = (tmp_path / "out" / "src" / "alerts" / "types" / "latest_alert_response.py").read_text()
    assert ("    alert: typing.Any\n" in response_module) == (alert_type == "dict")
    answer = {"alert": {"level": 3, "note": "hot"}}
    stdout, received = driven_sdk.drive(tmp_path / "out", ITEM_DRIVER, [respond(200, answer)])
    assert [(request.method, request.path) for request in received] == [("GET", "/apps/a1/latest-alert")]
    assert stdout.splitlines() == [alert_type + ' {"level": 3, "note": "hot"}']
