"""The generated README's sections on retries, timeouts, redirects and logging, sentence by sentence: each sentence is
held by the tests the table names, and a sentence added or reworded fails here until it has its tests."""

import logging
import pathlib
import re
import socket
import typing

import httpx
import pytest

from .conftest import run
from .local_server import LocalServer, respond

ROOT = pathlib.Path(__file__).resolve().parents[2]
README_TEMPLATE = ROOT / "src" / "emit" / "runtime" / "templates" / "sdk_readme.md"
PET = {"id": 1, "name": "Rex"}

# The start of each sentence (or list item) of a section, and the tests that hold it, as "module::function" under
# tests/runtime.
SENTENCE_TESTS: typing.Dict[str, typing.Dict[str, typing.Tuple[str, ...]]] = {
    "Retries": {
        "The SDK retries a failed request with exponential backoff, up to the retry limit": (
            "test_http_client::test_retryable_statuses_are_retried",
            "test_http_client::test_max_retries_from_client_and_from_request_options",
            "test_http_client::test_retry_delays",
        ),
        "A request that may have reached the server is sent again only when": (
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
        ),
        "**For every request**, retries when the server did not take it": (
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
        ),
        "a connection that could not be made, or no free connection in time": (
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
        ),
        "[429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests) with": (
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
        ),
        "[503](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/503) (Service Unavailable) with": (
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
        ),
        "**When sending it again is safe**, also retries a connection dropped before the answer": (
            "test_real_server::test_dropped_connection_is_retried",
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
        ),
        "[408](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/408) (Timeout)": (
            "test_http_client::test_retryable_statuses_are_retried",
        ),
        "[409](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/409) (Conflict)": (
            "test_http_client::test_retryable_statuses_are_retried",
        ),
        "[429](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status/429) (Too Many Requests)": (
            "test_http_client::test_retryable_statuses_are_retried",
        ),
        "[5XX](https://developer.mozilla.org/en-US/docs/Web/HTTP/Status#server_error_responses)": (
            "test_http_client::test_retryable_statuses_are_retried",
            "test_real_server::test_rate_limit_with_retry_after_zero_and_server_error_then_success",
        ),
        "Each retry waits what the server asks for with `Retry-After`": ("test_http_client::test_retry_delays",),
        "A retry whose wait would end past the call's timeout is not made": (
            "test_transport_rules::test_the_timeout_bounds_the_whole_call",
        ),
        "A read timeout is not retried.": ("test_real_server::test_slow_server_times_out",),
        "After the last retry, an error answer raises `ApiError` and a failed connection raises the `httpx` error": (
            "test_real_server::test_dropped_connection_after_the_last_retry_raises",
            "test_http_client::test_retryable_statuses_are_retried",
            "test_transport_rules::test_a_failed_connection_raises_the_same_error_on_every_transport",
        ),
        "Nothing else is sent again": (
            "test_transport_rules::test_a_request_that_may_have_been_processed_is_sent_again_only_when_that_is_safe",
            "test_event_stream_bounds::test_a_cut_post_stream_is_not_sent_again",
        ),
        "Use the `max_retries` request option to configure this behavior.": (
            "test_http_client::test_max_retries_from_client_and_from_request_options",
        ),
    },
    "Timeouts": {
        "The SDK defaults to a 60 second timeout.": (
            "test_readme_promises::test_the_default_clients_time_out_and_follow_redirects",
        ),
        "The timeout bounds the whole call, from sending the request": (
            "test_transport_rules::test_the_timeout_bounds_the_whole_call",
            "test_transport_rules::test_no_server_holds_a_call_past_its_timeout",
            "test_transport_rules::test_the_timeout_holds_on_a_kept_alive_connection",
            "test_transport_rules::test_the_timeout_holds_for_threads_sharing_kept_alive_connections",
            "test_transport_rules::test_async_calls_run_under_trio",
        ),
        "For a stream, it bounds the wait for the answer and then the wait for each event.": (
            "test_transport_rules::test_the_timeout_bounds_the_wait_for_each_event_of_a_stream",
            "test_transport_rules::test_no_server_holds_a_call_past_its_timeout",
        ),
        "Past it, the call raises `httpx.ReadTimeout`.": (
            "test_transport_rules::test_no_server_holds_a_call_past_its_timeout",
        ),
        "With a custom `httpx_client` and no `timeout`, the httpx client's own timeouts apply": (
            "test_http_client::test_timeouts_from_client_and_request_options",
        ),
        "You can configure this with a timeout option at the client or request level.": (
            "test_http_client::test_timeouts_from_client_and_request_options",
        ),
    },
    "Redirects": {
        "The SDK follows redirects when its httpx client does (the default one does)": (
            "test_readme_promises::test_the_default_clients_time_out_and_follow_redirects",
            "test_readme_promises::test_redirects_follow_the_httpx_client_settings",
        ),
        "Within the origin of the request (its scheme, host and port)": (
            "test_transport_rules::test_a_redirect_within_the_origin_goes_on_as_it_was",
            "test_transport_rules::test_credentials_stay_with_the_origin",
        ),
        "To another origin, or from `https` to `http`, it goes without the credentials": (
            "test_transport_rules::test_redirect_to_another_origin_goes_without_credentials",
            "test_transport_rules::test_body_is_not_sent_to_another_origin",
            "test_transport_rules::test_credentials_stay_with_the_origin",
            "test_redaction::test_declared_query_key_does_not_follow_a_redirect_to_another_origin",
        ),
    },
    "Logging": {
        "The SDK logs nothing unless asked": (
            "test_http_client::test_logs_redact_credentials",
            "test_readme_promises::test_what_is_logged_at_each_level",
        ),
        "The values of credentials are replaced by `[REDACTED]`": (
            "test_http_client::test_logs_redact_credentials",
            "test_redaction::test_headers_hidden_by_words_or_declaration",
            "test_redaction::test_urls_hidden_by_words_or_declaration",
        ),
        "The messages of httpx's own `httpx` logger are not the SDK's": (
            "test_readme_promises::test_what_is_logged_at_each_level",
        ),
    },
}


def _section(text: str, title: str) -> str:
    start = text.index(f"### {title}\n") + len(f"### {title}\n")
    end = re.search(r"^##", text[start:], re.M)
    return text[start : start + end.start()] if end else text[start:]


def _sentences(section: str) -> typing.List[str]:
    """The section's sentences and list items, code blocks left out."""
    prose = re.sub(r"```.*?```", "", section, flags=re.S)
    found: typing.List[str] = []
    for block in re.split(r"\n\s*\n", prose):
        paragraph: typing.List[str] = []
        for line in block.strip().splitlines():
            if line.startswith("- "):
                found.append(line[2:].strip())
            else:
                paragraph.append(line.strip())
        text = " ".join(paragraph).strip()
        if text:
            found += re.split(r"(?<=[.])\s+(?=[A-Z*`])", text)
    return found


@pytest.mark.parametrize("title", list(SENTENCE_TESTS))
def test_every_sentence_of_the_section_has_its_tests(title: str) -> None:
    table = SENTENCE_TESTS[title]
    sentences = _sentences(_section(README_TEMPLATE.read_text(encoding="utf-8"), title))
    held = {start: [sentence for sentence in sentences if sentence.startswith(start)] for start in table}
    # The longest start a sentence begins with is its entry (one 429 item's start is the other's prefix).
    owners = {sentence: max((start for start in table if sentence.startswith(start)), key=len, default=None)
              for sentence in sentences}  # fmt: skip
    assert [sentence for sentence, owner in owners.items() if owner is None] == []
    assert [start for start, sentences_held in held.items() if not sentences_held] == []
    for tests in table.values():
        for test in tests:
            module, name = test.split("::")
            source = (ROOT / "tests" / "runtime" / f"{module}.py").read_text(encoding="utf-8")
            assert f"def {name}(" in source, test


def test_the_default_clients_time_out_and_follow_redirects() -> None:
    from acme.client import AcmeApi, AsyncAcmeApi

    sync = AcmeApi(base_url="http://127.0.0.1:9")._client_wrapper
    asynchronous = AsyncAcmeApi(base_url="http://127.0.0.1:9")._client_wrapper
    for wrapper in (sync, asynchronous):
        assert wrapper.get_timeout() == 60
        http = wrapper.httpx_client.httpx_client
        assert http.timeout == httpx.Timeout(60) and http.follow_redirects is True
    sync.httpx_client.httpx_client.close()


def test_redirects_follow_the_httpx_client_settings(server: LocalServer) -> None:
    from acme.core.client_wrapper import SyncClientWrapper

    def call(http: httpx.Client) -> typing.Any:
        with http:
            try:
                client = SyncClientWrapper(base_url=server.base_url, httpx_client=http).httpx_client
                return client.request("pets/1", method="GET")
            except httpx.HTTPError as e:
                return e

    loop = respond(302, "", headers={"Location": "/pets/1"})
    server.queue(loop, loop, loop)
    assert type(call(httpx.Client(follow_redirects=True, max_redirects=2))) is httpx.TooManyRedirects
    assert len(server.requests) == 3
    server.queue(loop)
    assert call(httpx.Client(follow_redirects=False)).status_code == 302
    assert len(server.requests) == 4


class _Recorder:
    def __init__(self) -> None:
        self.lines: typing.List[typing.Tuple[str, str, typing.Dict[str, typing.Any]]] = []

    def debug(self, message: str, **kwargs: typing.Any) -> None:
        self.lines.append(("debug", message, kwargs))

    def info(self, message: str, **kwargs: typing.Any) -> None:
        self.lines.append(("info", message, kwargs))

    def warn(self, message: str, **kwargs: typing.Any) -> None:
        self.lines.append(("warn", message, kwargs))

    def error(self, message: str, **kwargs: typing.Any) -> None:
        self.lines.append(("error", message, kwargs))


@pytest.mark.parametrize("driver", ["sync", "async"])
def test_what_is_logged_at_each_level(driver: str, server: LocalServer, caplog: pytest.LogCaptureFixture) -> None:
    # Each request and successful answer at debug, each retry at warn, each call that ends in an error answer or
    # a failed request (a refused connection, a timeout) at error; httpx's own logger shows the URL as sent.
    from acme.core.client_wrapper import AsyncClientWrapper, SyncClientWrapper
    from acme.core.logging import Logger

    caplog.set_level(logging.DEBUG, logger="httpx")
    refused = socket.socket()
    refused.bind(("127.0.0.1", 0))
    refused_url = f"http://127.0.0.1:{refused.getsockname()[1]}"
    server.queue(respond(503, "{}", headers={"Retry-After": "0"}), respond(200, PET), respond(404, "{}"))
    server.queue(respond(200, PET, delay=1.5))
    calls = [
        (server.base_url, {"additional_query_parameters": {"api_key": "q-789"}}),
        (server.base_url, {}),
        (refused_url, {"max_retries": 0}),
        (server.base_url, {"timeout": 0.3}),
    ]
    recorder = _Recorder()
    settings = {"token": "tok-1", "logging": Logger(level="debug", logger=recorder, silent=False)}
    outcomes: typing.List[typing.Any] = []
    try:
        if driver == "sync":
            with httpx.Client() as http:
                client = SyncClientWrapper(base_url=server.base_url, httpx_client=http, **settings).httpx_client
                for base_url, options in calls:
                    try:
                        outcomes.append(client.request("pets/1", method="GET", base_url=base_url,
                                                       request_options=options).status_code)  # fmt: skip
                    except httpx.HTTPError as e:
                        outcomes.append(type(e))
        else:

            async def go() -> None:
                async with httpx.AsyncClient() as http:
                    client = AsyncClientWrapper(base_url=server.base_url, httpx_client=http, **settings).httpx_client
                    for base_url, options in calls:
                        try:
                            response = await client.request("pets/1", method="GET", base_url=base_url,
                                                            request_options=options)  # fmt: skip
                            outcomes.append(response.status_code)
                        except httpx.HTTPError as e:
                            outcomes.append(type(e))

            run(go())
    finally:
        refused.close()
    assert outcomes == [200, 404, httpx.ConnectError, httpx.ReadTimeout]
    levels = [(level, message) for level, message, _ in recorder.lines]
    assert levels == [
        ("debug", "Making HTTP request"),
        ("warn", "Retrying HTTP request"),
        ("debug", "Making HTTP request"),
        ("debug", "HTTP request succeeded"),
        ("debug", "Making HTTP request"),
        ("error", "HTTP request failed with error status"),
        ("debug", "Making HTTP request"),
        ("error", "HTTP request failed"),
        ("debug", "Making HTTP request"),
        ("error", "HTTP request failed"),
    ]
    assert "q-789" not in repr(recorder.lines) and "tok-1" not in repr(recorder.lines)
    httpx_lines = [record.getMessage() for record in caplog.records if record.name.startswith("httpx")]
    # httpx logs its requests from 0.24 on, at INFO.
    if httpx.__version__ >= "0.24":
        assert any("api_key=q-789" in line for line in httpx_lines), httpx_lines
