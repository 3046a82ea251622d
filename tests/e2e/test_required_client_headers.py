"""Headers that most operations declare are taken once by the root client. A client built as its signature allows
must still send each operation the headers the document requires of it."""

import httpx
import pytest

from . import generated_sdk


def _document(header: str, required: str, default: str = ", default: v2") -> str:
    # Three of four operations declare the header, so the client takes it and the methods do not.
    declared = (
        f"parameters: [{{name: {header}, in: header, required: {required}, schema: {{type: string{default}}}}}], "
    )
    return (
        "openapi: 3.0.3\ninfo: {title: Acme, version: '1'}\nservers: [{url: 'https://api.example'}]\npaths:\n"
        + "".join(f"  /{op}: {{get: {{operationId: {op}, {declared}responses: {{'204': {{description: ok}}}}}}}}\n"
                  for op in "abc")
        + "  /d: {get: {operationId: d, responses: {'204': {description: ok}}}}\n"
    )  # fmt: skip


def _sent_headers(tmp_path, document: str, **options) -> list:
    (tmp_path / "api.yaml").write_text(document)
    generated_sdk.generate_or_fail(tmp_path / "api.yaml", tmp_path / "out")
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append((request.url.path, request.headers.get("api-version")))
        return httpx.Response(204)

    for _ in generated_sdk.importable(tmp_path / "out"):
        from acme import AcmeApi

        client = AcmeApi(httpx_client=httpx.Client(transport=httpx.MockTransport(answer)), **options)
        for op in "abcd":
            getattr(client, op)()
    return sent


@pytest.mark.parametrize("required", ["true", "false"])
def test_a_header_whose_one_value_is_its_default_is_sent_without_an_argument(tmp_path, required) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", required))
    assert sent == [("/a", "v2"), ("/b", "v2"), ("/c", "v2"), ("/d", "v2")]
    wrapper = next((tmp_path / "out").rglob("core/client_wrapper.py")).read_text()
    assert '        api_version: typing.Optional[typing.Literal["v2"]] = None,\n' in wrapper


def test_a_header_whose_one_value_is_its_default_is_sent_as_given(tmp_path) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", "true"), api_version="v2")
    assert sent == [("/a", "v2"), ("/b", "v2"), ("/c", "v2"), ("/d", "v2")]


def test_a_required_header_without_a_default_is_sent_when_the_client_is_given_it(tmp_path) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", "true", default=""), api_version="v9")
    assert sent == [("/a", "v9"), ("/b", "v9"), ("/c", "v9"), ("/d", "v9")]


# The constructor takes the header as optional, the methods do not take it, and no value is known to send.
@pytest.mark.xfail(strict=True, reason="a client built without the header sends none, also where it is required")
def test_a_required_header_without_a_default_is_never_left_out(tmp_path) -> None:
    sent = _sent_headers(tmp_path, _document("Api-Version", "true", default=""))
    assert all(value is not None for path, value in sent if path != "/d")
