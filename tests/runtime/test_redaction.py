"""What the runtime hides of a credential: in the log's headers and URLs, by the words of a name or by the names the
client wrapper declares, and in the text of an ApiError, whose body is cut there and kept whole on the error."""

import typing

import pytest


@pytest.mark.parametrize(
    ("header", "hidden"),
    [
        ("Authorization", True),
        ("Set-Cookie", True),
        ("X-Api-Key", True),
        ("X-Session-Id", True),
        ("X-Declared-Pass", True),  # declared below, whatever its words
        ("x-declared-pass", True),  # header names are read in any case
        ("X-Trace", False),
        ("Content-Type", False),
    ],
)  # fmt: skip
def test_headers_hidden_by_words_or_declaration(header: str, hidden: bool) -> None:
    from acme.core.redaction import declare_credential, redact_headers

    declare_credential("X-Declared-Pass")
    assert redact_headers({header: "v"})[header] == ("[REDACTED]" if hidden else "v")


@pytest.mark.parametrize(
    ("url", "shown"),
    [
        ("https://api.test/p?api_key=s&page=2", "https://api.test/p?api_key=[REDACTED]&page=2"),
        ("https://api.test/p?declared_app=s&q=a", "https://api.test/p?declared_app=[REDACTED]&q=a"),
        # A query parameter is a credential by the query's words only: a session id is an ordinary value there.
        ("https://api.test/p?session=1", "https://api.test/p?session=1"),
        ("https://user:pw@api.test/p", "https://[REDACTED]@api.test/p"),
    ],
)  # fmt: skip
def test_urls_hidden_by_words_or_declaration(url: str, shown: str) -> None:
    from acme.core.redaction import declare_credential, redact_url

    declare_credential("declared_app")
    assert redact_url(url) == shown


def test_declared_query_key_does_not_follow_a_redirect_to_another_origin() -> None:
    import httpx
    from acme.core.http_client import HttpClient
    from acme.core.redaction import declare_credential

    declare_credential("declared_app_id")
    seen: typing.List[httpx.URL] = []

    def handler(request: httpx.Request) -> httpx.Response:
        seen.append(request.url)
        if request.url.path == "/p":
            # The Location echoes the query, as some servers do.
            return httpx.Response(302, headers={"location": f"https://{request.url.params['to']}/l?{request.url.query.decode()}"})
        return httpx.Response(200, json={})

    client = HttpClient(
        httpx_client=httpx.Client(transport=httpx.MockTransport(handler), follow_redirects=True),
        base_headers=dict,
        base_timeout=lambda: None,
        base_url=lambda: "https://api.test",
    )
    for host, query in (("elsewhere.test", "q=a&to=elsewhere.test"),
                        ("api.test", "declared_app_id=s&q=a&to=api.test")):  # fmt: skip
        seen.clear()
        options = {"additional_query_parameters": {"declared_app_id": "s", "q": "a", "to": host}}
        client.request("p", method="GET", request_options=typing.cast(typing.Any, options))
        assert [str(url) for url in seen] == [f"https://api.test/p?declared_app_id=s&q=a&to={host}", f"https://{host}/l?{query}"]


def test_api_error_text_hides_credential_headers_and_cuts_the_body() -> None:
    from acme.core.api_error import MAX_BODY_CHARACTERS_IN_TEXT, ApiError
    from acme.core.parse_error import ParsingError

    body = "<html>" + "x" * 10_000
    headers = {"set-cookie": "session=SECRET-1", "x-request-id": "r-1"}
    for error in (ApiError(status_code=500, headers=headers, body=body),
                  ParsingError(status_code=200, headers=headers, body=body, cause=ValueError("bad"))):  # fmt: skip
        text = str(error)
        assert "SECRET-1" not in text and "'set-cookie': '[REDACTED]'" in text and "'x-request-id': 'r-1'" in text
        assert body[:MAX_BODY_CHARACTERS_IN_TEXT] in text and body not in text
        assert f"... ({len(body) - MAX_BODY_CHARACTERS_IN_TEXT} more characters)" in text
        assert error.body == body and error.headers == headers  # the attributes keep them whole


@pytest.mark.parametrize(
    ("error_arguments", "text"),
    [
        ({}, "headers: None, status_code: None, body: None"),
        ({"status_code": 404, "headers": {"a": "b"}, "body": {"detail": "gone"}},
         "headers: {'a': 'b'}, status_code: 404, body: {'detail': 'gone'}"),
        ({"headers": typing.cast(typing.Any, [("x", "y")]), "body": "x" * 2000},
         "headers: [('x', 'y')], status_code: None, body: " + "x" * 2000),
    ],
    ids=["empty", "small", "odd-headers-at-the-bound"],
)  # fmt: skip
def test_api_error_text_of_small_errors_is_unchanged(error_arguments: typing.Dict[str, typing.Any], text: str) -> None:
    from acme.core.api_error import ApiError

    assert str(ApiError(**error_arguments)) == text
