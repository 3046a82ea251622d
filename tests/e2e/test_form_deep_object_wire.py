"""A URL-encoded form body whose encoding asks for the deepObject style, as a real HTTP server on 127.0.0.1
receives it: objects as bracketed fields ("shipping[address][city]"), arrays with indices ("items[0][price]"),
scalars and properties without such an encoding as before (an object there is one field of JSON text), and
omitted, None or empty values as no field. Sync and async, under every pydantic installed."""

import pathlib
import urllib.parse

import pytest

from runtime.local_server import respond

from . import generated_sdk, driven_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "form_deep_object.yaml"

FULL = (
    "amount=100, metadata={'order_id': '6735', 'note': 'a b&c'},"
    " shipping=CreateChargeRequestShipping(name='Jo', address=CreateChargeRequestShippingAddress(city='Oslo')),"
    " expand=['customer', 'invoice'],"
    " items=[CreateChargeRequestItemsItem(price='p_1', quantity=2), CreateChargeRequestItemsItem(price='p_2')],"
    " capture=False, tags=['t'], extra=CreateChargeRequestExtra(note='n')"
)
# (arguments as Python source, the exact body the server receives)
CASES = [
    (
        FULL,
        b"amount=100&metadata%5Border_id%5D=6735&metadata%5Bnote%5D=a+b%26c&shipping%5Bname%5D=Jo"
        b"&shipping%5Baddress%5D%5Bcity%5D=Oslo&expand%5B0%5D=customer&expand%5B1%5D=invoice"
        b"&items%5B0%5D%5Bprice%5D=p_1&items%5B0%5D%5Bquantity%5D=2&items%5B1%5D%5Bprice%5D=p_2"
        b"&capture=false&tags%5B0%5D=t&extra=%7B%22note%22%3A+%22n%22%7D",
    ),
    ("amount=1", b"amount=1"),
    ("amount=1, metadata=None, shipping={}, expand=[], items=[]", b"amount=1"),
    ("amount=1, items=[{'quantity': 3}], shipping={'address': {'line1': 'x'}}",
     b"amount=1&shipping%5Baddress%5D%5Bline1%5D=x&items%5B0%5D%5Bquantity%5D=3"),
]


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("deep_form"))


@driven_sdk.EVERY_PYDANTIC
def test_deep_object_form_fields_go_as_bracketed_fields(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls = [f"client.create_charge({arguments})" for arguments, _ in CASES]
    _, received = driven_sdk.sync_and_async(sdk, python, "DeepFormApi", calls, [respond(204)] * len(CASES))
    # The sync calls in order, then the async ones.
    for request, (arguments, body) in zip(received, CASES + CASES):
        assert request.body == body, (arguments, urllib.parse.unquote_plus(request.body.decode()))
        assert request.headers.get("content-type") == "application/x-www-form-urlencoded", arguments


def test_only_a_form_with_deep_object_properties_gets_the_encoder(sdk: pathlib.Path, tmp_path: pathlib.Path) -> None:
    assert (sdk / "src/deep_form/core/form_encoder.py").is_file()
    head, _, rest = FIXTURE.read_text().partition("            encoding:\n")
    plain = head + rest[rest.index("      responses:") :]
    (tmp_path / "plain.yaml").write_text(plain)
    result = generated_sdk.generate(tmp_path / "plain.yaml", tmp_path / "out")
    assert result.returncode == 0, result.stderr
    assert not (tmp_path / "out/src/deep_form/core/form_encoder.py").exists()
    assert "encode_deep_object" not in (tmp_path / "out/src/deep_form/raw_client.py").read_text()
