"""An operation's inline allOf whose later part declares again a property of an earlier part, each declaration with
inline types of its own that take the same names below the model's (Fulfillment's `trackingNumbers`, Mailchimp's
`report_summary`): a value must satisfy both declarations, so the later one serves alone. The SDK generates, passes
the soundness checks, and reads the later declaration's fields from a real HTTP server on 127.0.0.1, sync and async;
under --vorn-strict the document is refused as before."""

import pathlib
import typing

import pytest
import yaml

from runtime.local_server import LocalServer, respond

from . import generated_sdk, sdk_soundness, sync_or_async


def ok(schema: dict) -> dict:
    return {"200": {"description": "ok", "content": {"application/json": {"schema": schema}}}}


def tracking(carrier: dict) -> dict:
    return {"type": "array", "items": {"type": "object", "properties": {"carrier": {
        "type": "object", "properties": carrier}}}}  # fmt: skip


ORDER_POINTER = "#/paths/~1orders/post/responses/201/content/application~1json/schema"

SPEC = {
    "openapi": "3.0.3",
    "info": {"title": "Acme", "version": "1"},
    "paths": {
        "/orders": {
            "post": {"operationId": "create_order", "responses": {"201": {"description": "ok", "content": {
                "application/json": {"schema": {"type": "object", "properties": {
                    "id": {"type": "integer"}, "tracking": tracking({"id": {"type": "integer"}})}}}}}}},
            # A copy of the other operation's response, whose tracking the later part declares again.
            "get": {"operationId": "get_orders", "responses": ok({"oneOf": [
                {"$ref": ORDER_POINTER},
                {"allOf": [{"$ref": ORDER_POINTER}, {"properties": {
                    "tracking": tracking({"id": {"type": "integer"}, "name": {"type": "string"}})}}]}]})},
        },
        # Two parts written in place; the later drops one of the earlier's properties and adds its own.
        "/reports": {"get": {"operationId": "get_report", "responses": ok({"allOf": [
            {"type": "object", "properties": {"id": {"type": "string"}, "summary": {"type": "object", "properties": {
                "clicks": {"type": "integer"},
                "ecommerce": {"type": "object", "properties": {"total": {"type": "number"}}}}}}},
            {"type": "object", "properties": {"summary": {"type": "object", "properties": {
                "ecommerce": {"type": "object", "properties": {"currency": {"type": "string"}}},
                "budget": {"type": "object", "properties": {"amount": {"type": "number"}}}}}}}]})}},
    },
}  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    work = tmp_path_factory.mktemp("declared_again")
    document = work / "openapi.yaml"
    document.write_text(yaml.safe_dump(SPEC, sort_keys=False))
    result = generated_sdk.generate(document, work / "sdk")
    assert result.returncode == 0, result.stderr
    assert "warning" not in result.stderr
    assert sdk_soundness.findings(work / "sdk", document) == []
    strict = generated_sdk.generate(document, work / "strict", "--vorn-strict")
    assert strict.returncode == 1
    assert "two different schemas give the type name GetOrdersResponseOneTrackingItemCarrier" in strict.stderr
    yield from generated_sdk.importable(work / "sdk")


def test_the_later_declaration_is_read(sdk: None, server: LocalServer, is_async: bool) -> None:
    from acme import AcmeApi, AsyncAcmeApi

    server.queue(respond(200, {"id": "r", "summary": {"ecommerce": {"currency": "EUR"}, "budget": {"amount": 2.5}}}))
    got = sync_or_async.call(is_async, (AcmeApi, AsyncAcmeApi), lambda c: c.get_report(), base_url=server.base_url)
    assert (got.id, got.summary.ecommerce.currency, got.summary.budget.amount) == ("r", "EUR", 2.5)


def test_the_variant_reads_its_own_declaration(sdk: None, server: LocalServer, is_async: bool) -> None:
    from acme import AcmeApi, AsyncAcmeApi
    from acme.types import GetOrdersResponseOne

    payload = {"id": 1, "tracking": [{"carrier": {"id": 2, "name": "UPS"}}]}
    server.queue(respond(200, payload))
    got = sync_or_async.call(is_async, (AcmeApi, AsyncAcmeApi), lambda c: c.get_orders(), base_url=server.base_url)
    assert got.model_dump(by_alias=True, exclude_unset=True) == payload
    variant = GetOrdersResponseOne.model_validate(payload)
    assert variant.tracking[0].carrier.name == "UPS"
