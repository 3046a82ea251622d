"""Requests as a real HTTP server on 127.0.0.1 reads them, sync and async, for paths that a document writes with a
query (`/rest?method=photos.search`, `/categories?platform={platform}`) or with placeholders side by side
(`/blog/{pageName}{extension}`, `/projects/{id}{.format}`): the written query goes out as the URL's query beside the
caller's parameters, each value encoded for where it lands; and the request check of the corpus run judges such
requests as sent. A header that httpx also writes of its own (`Accept-Encoding`) goes out once, the caller's value
when one is given."""

import json
import pathlib
import typing

import httpx
import pytest
import yaml

from . import generated_sdk, payload_check, server_urls, sync_or_async
from .local_wire import LocalWire

SPEC = pathlib.Path(__file__).parent / "request_wire" / "query_in_path.yaml"


@pytest.fixture(scope="module")
def output(tmp_path_factory: pytest.TempPathFactory) -> typing.Iterator[pathlib.Path]:
    output = tmp_path_factory.mktemp("query_in_path")
    result = generated_sdk.generate(SPEC, output)
    assert result.returncode == 0, result.stderr
    # The one warning is the later server taking the earlier one's environment member.
    assert [line for line in result.stderr.splitlines() if "warning" in line] == [
        "tolvane: warning: servers/1: the server `https://apiz.example.com{basePath}` gives the environment member "
        "`WireApiEnvironment.PRODUCTION`, as the earlier server `https://api.example.com{basePath}` (servers/0) does, "
        "and takes its place: no environment reaches `https://api.example.com{basePath}`; give one of the two an "
        "`x-tolvane-server-name` that no other server gives, for a member of its own"], result.stderr
    for _ in generated_sdk.importable(output):
        yield output


def sent_target(is_async: bool, method: str, arguments: typing.Dict[str, typing.Any]) -> str:
    """The request target (path and query) the server read for one call on base URL http://api.test/v1."""
    return sent_request(is_async, method, arguments).url.raw_path.decode("ascii")


def sent_request(is_async: bool, method: str, arguments: typing.Dict[str, typing.Any]) -> httpx.Request:
    """The request the server read for one call on base URL http://api.test/v1."""
    from wire import AsyncWireApi, WireApi

    targets: typing.List[httpx.Request] = []

    def handler(request: httpx.Request) -> httpx.Response:
        targets.append(request)
        return httpx.Response(200, json={"n": 1})

    wire = LocalWire(handler)
    try:
        sync_or_async.call(is_async, (WireApi, AsyncWireApi), lambda client: getattr(client, method)(**arguments),
                           wire=wire, base_url="http://api.test/v1")  # fmt: skip
    finally:
        wire.close()
    assert len(targets) == 1
    return targets[0]


CASES = [
    ("search_photos", {"api_key": "k"}, "/v1/rest?method=photos.search&api_key=k"),
    ("search_photos", {"api_key": "k", "text": "a b&c=d"}, "/v1/rest?method=photos.search&api_key=k&text=a+b%26c%3Dd"),
    # The same path, another fixed query: each operation sends its own.
    ("get_photo_info", {"photo_id": "7"}, "/v1/rest?method=photos.getInfo&photo_id=7"),
    # A caller's query parameter of the fixed pair's name would replace it; none here, so the fixed pair stays.
    ("search_photos", {"api_key": "k", "request_options": {"additional_query_parameters": {"page": 2}}},
     "/v1/rest?method=photos.search&api_key=k&page=2"),
    # A path parameter inside the written query: encoded whole, so `&`, `=`, `/` and `#` cannot make other pairs.
    ("list_categories", {"platform": "ios7", "language": "de-DE"}, "/v1/categories?platform=ios7&language=de-DE"),
    ("list_categories", {"platform": "win10", "language": "a&b=c/d#e f", "amount": 3},
     "/v1/categories?platform=win10&language=a%26b%3Dc%2Fd%23e%20f&amount=3"),
    ("get_blog_page", {"page_name": "news", "extension": ".json"}, "/v1/blog/news.json"),
    ("get_blog_page", {"page_name": "a/b?", "extension": ".json"}, "/v1/blog/a%2Fb%3F.json"),
    # `.format` is the path parameter's argument `format`; the query parameter `format` is `format_`.
    ("get_project", {"id": 7, "format": ".json", "format_": "xml"}, "/v1/projects/7.json?format=xml"),
    ("get_project", {"id": 7, "format": "/x", "format_": "json"}, "/v1/projects/7%2Fx?format=json"),
    # A number goes out as the caller gives it: the integer the document's enum names stays an integer.
    ("list_entrances", {"radius": 500}, "/v1/entrances?Radius=500"),
]


@pytest.mark.parametrize("is_async", [False, True], ids=["sync", "async"])
@pytest.mark.parametrize(("method", "arguments", "target"), CASES)
def test_written_query_and_adjacent_placeholders_are_sent_as_the_document_says(
    output: pathlib.Path, is_async: bool, method: str, arguments: typing.Dict[str, typing.Any], target: str
) -> None:
    assert sent_target(is_async, method, arguments) == target


@pytest.mark.parametrize("is_async", [False, True], ids=["sync", "async"])
@pytest.mark.parametrize(("given", "sent"), [(None, None), ("base64", [b"base64"])])
def test_a_header_httpx_also_writes_goes_out_once_with_the_callers_value(
    output: pathlib.Path, is_async: bool, given: typing.Optional[str], sent: typing.Optional[typing.List[bytes]]
) -> None:
    with httpx.Client() as client:
        own = [value.encode("ascii") for value in client.headers.get_list("Accept-Encoding")]
    request = sent_request(is_async, "get_secrets", {"accept_encoding": given})
    assert [value for name, value in request.headers.raw if name.lower() == b"accept-encoding"] == (sent or own)


def test_the_request_check_judges_written_queries_and_adjacent_placeholders(output: pathlib.Path) -> None:
    document = yaml.safe_load(SPEC.read_text(encoding="utf-8"))
    assert payload_check.check_generated(output, document, payloads=2, seconds=20, examples=4) == []


@pytest.mark.parametrize(
    ("template", "text", "drawn", "fault"),
    [
        ("{pageName}{extension}", "news.json", {"pageName": "news", "extension": ".json"}, None),
        # Split otherwise than drawn, the same text is still a fault: `extension` did not go out as ".json".
        ("{pageName}{extension}", "news.json", {"pageName": "new", "extension": ".json"}, "'news.json' is not 'new.json'"),
        ("{id}{.format}", "7.json", {"id": 7, ".format": ".json"}, None),
        ("{id}{.format}", "7json", {"id": 7, ".format": ".json"}, "'7json' is not '7.json'"),
        ("{platform}", "ios7", {"platform": "ios7"}, None),
        ("photos.search", "photos.getInfo", {}, "'photos.getInfo' is not 'photos.search'"),
    ],
)
def test_placeholders_in_one_place_are_judged_by_the_values_drawn(
    template: str, text: str, drawn: typing.Dict[str, typing.Any], fault: typing.Optional[str]
) -> None:
    sent: typing.Dict[typing.Tuple[str, str], typing.Any] = {}
    assert payload_check._placeholders_fault(template, text, drawn, sent) == fault


def test_servers_described_alike_give_the_later_url_which_the_check_admits(output: pathlib.Path) -> None:
    from wire import WireApi

    document = yaml.safe_load(SPEC.read_text(encoding="utf-8"))
    arguments, bases = server_urls.root_client_arguments(WireApi, document, "http://unused", lambda strategy: False)
    seen: typing.List[httpx.URL] = []
    transport = httpx.MockTransport(lambda request: seen.append(request.url) or httpx.Response(200, json={"n": 1}))
    with httpx.Client(transport=transport) as http:
        WireApi(**arguments, httpx_client=http).get_photo_info(photo_id="7")
    assert str(seen[0]) == "https://apiz.example.com/v1/rest?method=photos.getInfo&photo_id=7"
    assert server_urls.base_path(seen[0], seen[0].raw_path.decode().split("?")[0], bases) == "/v1/"
    assert json.dumps(bases) == json.dumps(
        ["https://apiz.example.com/v1", "https://api.example.com/v1", "https://apiz.example.com/v1"]
    )
