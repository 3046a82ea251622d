

import asyncio
import email.utils
import io
import json as json_module
import re
import time
import typing
import urllib.parse
from contextlib import asynccontextmanager, contextmanager
from random import random

import httpx
from .file import File, convert_file_dict_to_httpx_tuples
from .force_multipart import FORCE_MULTIPART
from .jsonable_encoder import jsonable_encoder
from .logging import LogConfig, Logger, create_logger
from .query_encoder import encode_query
from .remove_none_from_dict import remove_none_from_dict
from .request_options import RequestOptions

# Backoff of retries: the first waits about INITIAL_RETRY_DELAY_SECONDS, each next one twice as long, never more
# than MAX_RETRY_DELAY_SECONDS; JITTER_FACTOR of each wait is random, so that many clients do not retry at once.
INITIAL_RETRY_DELAY_SECONDS = 0.5
MAX_RETRY_DELAY_SECONDS = 10.0
JITTER_FACTOR = 0.2
# A wait the server asks for (Retry-After, rate-limit reset) is kept when it is at most this long.
MAX_RETRY_AFTER_SECONDS = 60.0

# Failures where the request did not get a response: the connection failed, was refused or was dropped.
RETRYABLE_TRANSPORT_ERRORS: typing.Tuple[typing.Type[Exception], ...] = (
    httpx.ConnectError,
    httpx.ConnectTimeout,
    httpx.RemoteProtocolError,
    httpx.ReadError,
    httpx.WriteError,
)

_SENSITIVE_HEADER_WORDS = ("auth", "cookie", "key", "token", "secret", "password", "session", "signature", "credential")
_SENSITIVE_QUERY_WORDS = ("key", "token", "secret", "password", "signature", "auth", "credential")
REDACTED = "[REDACTED]"


def is_retryable_status(status_code: int) -> bool:
    """Timeouts, conflicts, rate limits and server errors."""
    return status_code in (408, 409, 429) or status_code >= 500


def _parse_retry_after(response_headers: httpx.Headers) -> typing.Optional[float]:
    """The wait in seconds that the response asks for, or None."""
    retry_after_ms = response_headers.get("retry-after-ms")
    if retry_after_ms is not None:
        try:
            return max(float(retry_after_ms) / 1000.0, 0.0)
        except ValueError:
            pass
    retry_after = response_headers.get("retry-after")
    if retry_after is not None:
        text = retry_after.strip()
        if re.fullmatch(r"\d+(\.\d+)?", text):
            return float(text)
        try:
            when = email.utils.parsedate_to_datetime(text)
        except (TypeError, ValueError, IndexError):
            when = None
        if when is not None:
            return max(when.timestamp() - time.time(), 0.0)
    for name in ("x-ratelimit-reset", "ratelimit-reset", "x-rate-limit-reset"):
        reset = response_headers.get(name)
        if reset is None:
            continue
        try:
            value = float(reset.strip())
        except ValueError:
            continue
        # Large values are the time of the reset (Unix seconds), small ones the seconds until it.
        if value > 1_000_000_000:
            return max(value - time.time(), 0.0)
        return max(value, 0.0)
    return None


def retry_delay_seconds(response: typing.Optional[httpx.Response], retries: int) -> float:
    """How long to wait before retry number `retries` (from 0): what the server asks for when it is reasonable,
    otherwise exponential backoff with jitter."""
    if response is not None:
        asked = _parse_retry_after(response.headers)
        if asked is not None and asked <= MAX_RETRY_AFTER_SECONDS:
            return asked
    delay = min(INITIAL_RETRY_DELAY_SECONDS * (2.0**retries), MAX_RETRY_DELAY_SECONDS)
    return max(delay * (1.0 - JITTER_FACTOR * random()), 0.0)


def redact_headers(headers: typing.Mapping[str, str]) -> typing.Dict[str, str]:
    """The headers with the values of credentials (authorization, cookies, API keys, tokens) hidden."""
    return {
        name: REDACTED if any(word in name.lower() for word in _SENSITIVE_HEADER_WORDS) else value
        for name, value in headers.items()
    }


def redact_url(url: typing.Union[str, httpx.URL]) -> str:
    """The URL with its user information and the values of credential-like query parameters hidden."""
    parts = urllib.parse.urlsplit(str(url))
    netloc = parts.netloc
    if "@" in netloc:
        netloc = REDACTED + "@" + netloc.rsplit("@", 1)[1]
    query = parts.query
    if query:
        pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
        query = urllib.parse.urlencode(
            [
                (key, REDACTED if any(word in key.lower() for word in _SENSITIVE_QUERY_WORDS) else value)
                for key, value in pairs
            ]
        )
    return urllib.parse.urlunsplit((parts.scheme, netloc, parts.path, query, parts.fragment))


def remove_omit_from_dict(
    original: typing.Dict[str, typing.Optional[typing.Any]],
    omit: typing.Optional[typing.Any],
) -> typing.Dict[str, typing.Any]:
    """The entries whose value is not the `omit` sentinel (all of them when there is none)."""
    if omit is None:
        return dict(original)
    return {key: value for key, value in original.items() if value is not omit}


def maybe_filter_request_body(
    data: typing.Optional[typing.Any],
    request_options: typing.Optional[RequestOptions],
    omit: typing.Optional[typing.Any],
) -> typing.Optional[typing.Any]:
    additional = request_options.get("additional_body_parameters") if request_options is not None else None
    if data is None or (omit is not None and data is omit):
        return jsonable_encoder(additional) if additional else None
    if not isinstance(data, typing.Mapping):
        return jsonable_encoder(data)
    return {
        **jsonable_encoder(remove_omit_from_dict(dict(data), omit)),
        **(jsonable_encoder(additional) if additional else {}),
    }


def get_request_body(
    *,
    json: typing.Optional[typing.Any],
    data: typing.Optional[typing.Any],
    request_options: typing.Optional[RequestOptions],
    omit: typing.Optional[typing.Any],
) -> typing.Tuple[typing.Optional[typing.Any], typing.Optional[typing.Any]]:
    """The JSON body and the form body to send, unset fields removed and the additional body parameters added."""
    if data is not None:
        return None, maybe_filter_request_body(data, request_options, omit)
    return maybe_filter_request_body(json, request_options, omit), None


def _form_value(value: typing.Any) -> typing.Any:
    # Form fields are text: booleans as JSON spells them, objects as JSON text, lists as repeated fields.
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, dict):
        return json_module.dumps(value)
    if isinstance(value, list):
        return [_form_value(item) for item in value]
    return value


def _form_body(data: typing.Any) -> typing.Any:
    if not isinstance(data, dict):
        return data
    return {key: _form_value(value) for key, value in data.items() if value is not None}


def _join_url(base_url: str, path: typing.Optional[str]) -> str:
    if not path:
        return base_url
    return base_url.rstrip("/") + "/" + path.lstrip("/")


def _with_query(url: str, pairs: typing.Optional[typing.List[typing.Tuple[str, typing.Any]]]) -> str:
    # httpx sends only the params it is given in place of a query the URL carries (a path or base URL written with
    # one). Added pairs join that query in the URL itself and replace the pairs of their names; the pairs kept keep
    # their text as written.
    if not pairs or "?" not in url:
        return url
    head, _, written = url.partition("?")
    added = httpx.QueryParams(pairs)
    kept = [
        pair for pair in written.split("&") if pair and urllib.parse.unquote_plus(pair.partition("=")[0]) not in added
    ]
    return head + "?" + "&".join(kept + [str(added)])


def _file_for_httpx(file: typing.Any) -> typing.Any:
    # httpx takes text file contents only from 0.23.3 on; as UTF-8 bytes every httpx the SDK admits sends them.
    if isinstance(file, str):
        return file.encode("utf-8")
    if isinstance(file, tuple) and len(file) >= 2 and isinstance(file[1], str):
        return (file[0], file[1].encode("utf-8"), *file[2:])
    return file


def _files_for_httpx(files: typing.Any) -> typing.Any:
    if not isinstance(files, list):
        return files
    return [(name, _file_for_httpx(file)) for name, file in files]


def _is_sync_stream(content: typing.Any) -> bool:
    """A file object or a synchronous iterator of bytes, which an httpx.AsyncClient refuses to send."""
    if content is None or isinstance(content, (bytes, bytearray, memoryview, str)) or hasattr(content, "__aiter__"):
        return False
    return hasattr(content, "read") or hasattr(content, "__iter__")


async def _async_chunks(content: typing.Any) -> typing.AsyncIterator[bytes]:
    if hasattr(content, "read"):
        while True:
            chunk = content.read(65536)
            if not chunk:
                return
            yield chunk.encode("utf-8") if isinstance(chunk, str) else bytes(chunk)
    else:
        for chunk in content:
            yield chunk.encode("utf-8") if isinstance(chunk, str) else bytes(chunk)


# Lines end at a line feed, a carriage return or both, and nowhere else: a JSON string may hold U+2028, U+2029 or U+0085
# unescaped, where str.splitlines (and so httpx from 0.24 on) would cut the line in two.
_LINE_BREAK = re.compile(r"\r\n|\r|\n")


class _LineSplitter:
    def __init__(self) -> None:
        self._pending: typing.List[str] = []
        self._after_carriage_return = False

    def feed(self, text: str) -> typing.List[str]:
        if not text:
            return []
        if self._after_carriage_return and text.startswith("\n"):
            text = text[1:]  # the line feed of a CR LF cut between two pieces
        self._after_carriage_return = False
        lines: typing.List[str] = []
        start = 0
        for match in _LINE_BREAK.finditer(text):
            self._pending.append(text[start : match.start()])
            lines.append("".join(self._pending))
            self._pending = []
            start = match.end()
        self._pending.append(text[start:])
        self._after_carriage_return = text.endswith("\r")
        return lines

    def close(self) -> typing.List[str]:
        rest = "".join(self._pending)
        self._pending = []
        return [rest] if rest else []


def _iter_lines(response: httpx.Response) -> typing.Iterator[str]:
    splitter = _LineSplitter()
    for text in response.iter_text():
        yield from splitter.feed(text)
    yield from splitter.close()


async def _aiter_lines(response: httpx.Response) -> typing.AsyncIterator[str]:
    splitter = _LineSplitter()
    async for text in response.aiter_text():
        for line in splitter.feed(text):
            yield line
    for line in splitter.close():
        yield line


def _split_lines_on_line_breaks_only(response: httpx.Response) -> None:
    setattr(response, "iter_lines", lambda: _iter_lines(response))
    setattr(response, "aiter_lines", lambda: _aiter_lines(response))


def _keep_encoded_paths(httpx_client: typing.Any) -> None:
    """The aiohttp transport (the `aiohttp` extra) hands aiohttp the URL as text, which aiohttp parses again: it
    decodes %2E and resolves the dot segments, so that a path value ".." would reach another resource. Its sessions
    are given the URL that httpx encoded, as encoded."""
    transports: typing.List[typing.Any] = [getattr(httpx_client, "_transport", None)]
    transports += list(getattr(httpx_client, "_mounts", {}).values())
    for transport in transports:
        module = type(transport).__module__ or ""
        if not module.startswith("httpx_aiohttp") or not hasattr(transport, "get_client"):
            continue
        if getattr(transport, "_keeps_encoded_paths", False):
            continue
        make_session = transport.get_client

        def get_client(make_session: typing.Callable[[], typing.Any] = make_session) -> typing.Any:
            session = make_session()
            _session_keeping_encoded_urls(session)
            return session

        transport.get_client = get_client
        transport._keeps_encoded_paths = True
        if transport.client is not None and not callable(transport.client):
            _session_keeping_encoded_urls(transport.client)


def _session_keeping_encoded_urls(session: typing.Any) -> None:
    request = session.request
    if getattr(request, "_keeps_encoded_urls", False):
        return
    import yarl  # type: ignore[import-not-found,unused-ignore]  # installed with aiohttp

    def keeping(method: str, url: typing.Any, **kwargs: typing.Any) -> typing.Any:
        return request(method, yarl.URL(url, encoded=True) if isinstance(url, str) else url, **kwargs)

    setattr(keeping, "_keeps_encoded_urls", True)
    # Set through the instance dictionary: aiohttp warns about attributes set on a session in its debug mode.
    session.__dict__["request"] = keeping


class _Rewinder:
    """Puts the file objects of a request body back where they started, so a retry sends the same bytes."""

    def __init__(self, files: typing.Any, content: typing.Any) -> None:
        self.replayable = True
        self._positions: typing.List[typing.Tuple[typing.Any, int]] = []
        for stream in self._streams(files, content):
            try:
                if not stream.seekable():
                    raise io.UnsupportedOperation
                self._positions.append((stream, stream.tell()))
            except (AttributeError, OSError, ValueError):
                self.replayable = False

    @staticmethod
    def _streams(files: typing.Any, content: typing.Any) -> typing.Iterator[typing.Any]:
        if content is not None and not isinstance(content, (bytes, str)):
            if hasattr(content, "read"):
                yield content
            else:
                yield object()  # an iterator or generator of bytes cannot be sent twice
        values: typing.Iterable[typing.Any] = []
        if isinstance(files, typing.Mapping):
            values = files.values()
        elif isinstance(files, list):
            values = [value for _, value in files]
        for value in values:
            for file in value if isinstance(value, list) else [value]:
                file_content = file[1] if isinstance(file, tuple) and len(file) >= 2 else file
                if hasattr(file_content, "read"):
                    yield file_content

    def rewind(self) -> bool:
        if not self.replayable:
            return False
        for stream, position in self._positions:
            stream.seek(position)
        return True


class _BaseHttpClient:
    """What the synchronous and the asynchronous client share: settings and the building of a request."""

    def __init__(
        self,
        *,
        base_timeout: typing.Callable[[], typing.Optional[float]],
        base_headers: typing.Callable[[], typing.Dict[str, str]],
        base_url: typing.Optional[typing.Callable[[], str]] = None,
        base_max_retries: int = 2,
        logging_config: typing.Optional[typing.Union[LogConfig, Logger]] = None,
        stream_reconnection_enabled: typing.Optional[typing.Callable[[], typing.Optional[bool]]] = None,
        max_stream_reconnection_attempts: typing.Optional[typing.Callable[[], typing.Optional[int]]] = None,
    ) -> None:
        self.base_url = base_url
        self.base_timeout = base_timeout
        self.base_headers = base_headers
        self.base_max_retries = base_max_retries
        self.logger = create_logger(logging_config)
        # The client wrapper keeps the stream settings; when they are not handed over, they are read from the
        # wrapper that `base_headers` belongs to.
        self._stream_reconnection_enabled = stream_reconnection_enabled or self._wrapper_getter(
            "get_stream_reconnection_enabled"
        )
        self._max_stream_reconnection_attempts = max_stream_reconnection_attempts or self._wrapper_getter(
            "get_max_stream_reconnection_attempts"
        )

    def _wrapper_getter(self, name: str) -> typing.Optional[typing.Callable[[], typing.Any]]:
        getter = getattr(getattr(self.base_headers, "__self__", None), name, None)
        return getter if callable(getter) else None

    def get_base_url(self, maybe_base_url: typing.Optional[str]) -> str:
        base_url = maybe_base_url
        if base_url is None and self.base_url is not None:
            base_url = self.base_url()
        if base_url is None:
            raise ValueError("A base_url is required to make this request, please provide one and try again.")
        return base_url

    def _max_retries(self, request_options: typing.Optional[RequestOptions]) -> int:
        if request_options is not None and request_options.get("max_retries") is not None:
            return max(int(request_options["max_retries"]), 0)
        return max(self.base_max_retries, 0)

    def _timeout(self, request_options: typing.Optional[RequestOptions]) -> typing.Any:
        if request_options is not None:
            if request_options.get("timeout") is not None:
                return request_options["timeout"]
            if request_options.get("timeout_in_seconds") is not None:
                return request_options["timeout_in_seconds"]
        timeout = self.base_timeout() if self.base_timeout is not None else None
        # None would switch timeouts off in httpx; without a setting the httpx client's own timeout holds.
        return timeout if timeout is not None else httpx.USE_CLIENT_DEFAULT

    def _stream_reconnection(
        self, request_options: typing.Optional[RequestOptions]
    ) -> typing.Tuple[bool, typing.Optional[int]]:
        enabled: typing.Optional[bool] = None
        attempts: typing.Optional[int] = None
        if request_options is not None:
            enabled = request_options.get("stream_reconnection_enabled")
            attempts = request_options.get("max_stream_reconnection_attempts")
        if enabled is None and self._stream_reconnection_enabled is not None:
            enabled = self._stream_reconnection_enabled()
        if attempts is None and self._max_stream_reconnection_attempts is not None:
            attempts = self._max_stream_reconnection_attempts()
        return (True if enabled is None else bool(enabled)), attempts

    def _request_arguments(
        self,
        *,
        base_headers: typing.Dict[str, str],
        path: typing.Optional[str],
        method: str,
        base_url: typing.Optional[str],
        params: typing.Optional[typing.Dict[str, typing.Any]],
        json: typing.Optional[typing.Any],
        data: typing.Optional[typing.Any],
        content: typing.Any,
        files: typing.Any,
        headers: typing.Optional[typing.Dict[str, typing.Any]],
        request_options: typing.Optional[RequestOptions],
        omit: typing.Optional[typing.Any],
        force_multipart: typing.Optional[bool],
        send_json_null: bool = False,
    ) -> typing.Dict[str, typing.Any]:
        url = _join_url(self.get_base_url(base_url), path)
        additional_headers = request_options.get("additional_headers") if request_options is not None else None
        all_headers = remove_none_from_dict(
            {
                **base_headers,
                **remove_omit_from_dict(headers or {}, omit),
                **(additional_headers or {}),
            }
        )
        additional_query = request_options.get("additional_query_parameters") if request_options is not None else None
        query = remove_none_from_dict({**remove_omit_from_dict(params or {}, omit), **(additional_query or {})})
        json_body, data_body = get_request_body(json=json, data=data, request_options=request_options, omit=omit)
        if send_json_null and json_body is None and data is None and content is None and files is None:
            # A required body whose schema admits null: httpx sends no body at all for json=None, so the JSON null
            # goes as the content, with the JSON content type unless the call names its own.
            content = b"null"
            if not any(name.lower() == "content-type" for name in all_headers):
                all_headers = {**all_headers, "content-type": "application/json"}
        request_files: typing.Any = None
        if files is not None:
            if isinstance(files, typing.Mapping):
                kept = remove_none_from_dict(remove_omit_from_dict(dict(files), omit))
                request_files = convert_file_dict_to_httpx_tuples(kept)
            else:
                request_files = list(files)
            request_files = _files_for_httpx(request_files)
        if force_multipart and not request_files:
            request_files = FORCE_MULTIPART
        pairs = encode_query(jsonable_encoder(query)) or None
        return {
            "method": method,
            "url": _with_query(url, pairs),
            "headers": {name: str(value) for name, value in jsonable_encoder(all_headers).items()},
            "params": None if "?" in url else pairs,
            "json": json_body,
            "data": _form_body(data_body),
            "content": content,
            "files": request_files,
            "timeout": self._timeout(request_options),
        }

    def _log_request(self, request: httpx.Request) -> None:
        if self.logger.is_debug():
            self.logger.debug(
                "Making HTTP request",
                method=request.method,
                url=redact_url(request.url),
                headers=redact_headers(request.headers),
            )

    def _log_response(self, request: httpx.Request, response: httpx.Response) -> None:
        if response.status_code >= 400:
            self.logger.error(
                "HTTP request failed with error status",
                method=request.method,
                url=redact_url(request.url),
                status_code=response.status_code,
            )
        elif self.logger.is_debug():
            self.logger.debug(
                "HTTP request succeeded",
                method=request.method,
                url=redact_url(request.url),
                status_code=response.status_code,
                headers=redact_headers(response.headers),
            )

    def _log_retry(self, request: httpx.Request, retries: int, delay: float, reason: str) -> None:
        self.logger.warn(
            "Retrying HTTP request",
            method=request.method,
            url=redact_url(request.url),
            attempt=retries + 1,
            delay_seconds=round(delay, 3),
            reason=reason,
        )


def _build_request(client: typing.Any, arguments: typing.Dict[str, typing.Any]) -> httpx.Request:
    return typing.cast(httpx.Request, client.build_request(**arguments))


def _build_async_request(client: typing.Any, arguments: typing.Dict[str, typing.Any]) -> httpx.Request:
    # An httpx.AsyncClient sends only asynchronous streams: a file object or a synchronous iterator is read through
    # one (each attempt builds its own, after the file was put back where it started).
    if _is_sync_stream(arguments.get("content")):
        arguments = {**arguments, "content": _async_chunks(arguments["content"])}
    return _build_request(client, arguments)


class HttpClient(_BaseHttpClient):
    """Sends the requests of the synchronous clients: URL, headers, query, body and files, timeouts, retries with
    backoff, and logging with credentials hidden."""

    def __init__(
        self,
        *,
        httpx_client: httpx.Client,
        base_timeout: typing.Callable[[], typing.Optional[float]],
        base_headers: typing.Callable[[], typing.Dict[str, str]],
        base_url: typing.Optional[typing.Callable[[], str]] = None,
        base_max_retries: int = 2,
        logging_config: typing.Optional[typing.Union[LogConfig, Logger]] = None,
        stream_reconnection_enabled: typing.Optional[typing.Callable[[], typing.Optional[bool]]] = None,
        max_stream_reconnection_attempts: typing.Optional[typing.Callable[[], typing.Optional[int]]] = None,
    ) -> None:
        super().__init__(
            base_timeout=base_timeout,
            base_headers=base_headers,
            base_url=base_url,
            base_max_retries=base_max_retries,
            logging_config=logging_config,
            stream_reconnection_enabled=stream_reconnection_enabled,
            max_stream_reconnection_attempts=max_stream_reconnection_attempts,
        )
        self.httpx_client = httpx_client

    def _send_with_retries(
        self,
        arguments: typing.Callable[[], typing.Dict[str, typing.Any]],
        rewinder: _Rewinder,
        max_retries: int,
        stream: bool,
    ) -> httpx.Response:
        retries = 0
        while True:
            request = _build_request(self.httpx_client, arguments())
            self._log_request(request)
            try:
                response = self.httpx_client.send(request, stream=stream)
            except RETRYABLE_TRANSPORT_ERRORS as e:
                if retries >= max_retries or not rewinder.rewind():
                    self.logger.error(
                        "HTTP request failed", method=request.method, url=redact_url(request.url), error=str(e)
                    )
                    raise
                delay = retry_delay_seconds(None, retries)
                self._log_retry(request, retries, delay, type(e).__name__)
                time.sleep(delay)
                retries += 1
                continue
            if is_retryable_status(response.status_code) and retries < max_retries and rewinder.rewind():
                delay = retry_delay_seconds(response, retries)
                self._log_retry(request, retries, delay, f"status {response.status_code}")
                response.close()
                time.sleep(delay)
                retries += 1
                continue
            self._log_response(request, response)
            return response

    def request(
        self,
        path: typing.Optional[str] = None,
        *,
        method: str,
        base_url: typing.Optional[str] = None,
        params: typing.Optional[typing.Dict[str, typing.Any]] = None,
        json: typing.Optional[typing.Any] = None,
        data: typing.Optional[typing.Any] = None,
        content: typing.Optional[typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]] = None,
        files: typing.Optional[
            typing.Union[
                typing.Dict[str, typing.Optional[typing.Union[File, typing.List[File]]]],
                typing.List[typing.Tuple[str, File]],
            ]
        ] = None,
        headers: typing.Optional[typing.Dict[str, typing.Any]] = None,
        request_options: typing.Optional[RequestOptions] = None,
        omit: typing.Optional[typing.Any] = None,
        force_multipart: typing.Optional[bool] = None,
        send_json_null: bool = False,
    ) -> httpx.Response:
        """Sends the request, retrying failures that may pass on a second try, and returns the read response."""

        def arguments() -> typing.Dict[str, typing.Any]:
            return self._request_arguments(
                base_headers=self.base_headers(), path=path, method=method, base_url=base_url, params=params,
                json=json, data=data, content=content, files=files, headers=headers,
                request_options=request_options, omit=omit, force_multipart=force_multipart,
                send_json_null=send_json_null,
            )  # fmt: skip

        rewinder = _Rewinder(files, content)
        return self._send_with_retries(arguments, rewinder, self._max_retries(request_options), stream=False)

    @contextmanager
    def stream(
        self,
        path: typing.Optional[str] = None,
        *,
        method: str,
        base_url: typing.Optional[str] = None,
        params: typing.Optional[typing.Dict[str, typing.Any]] = None,
        json: typing.Optional[typing.Any] = None,
        data: typing.Optional[typing.Any] = None,
        content: typing.Optional[typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]] = None,
        files: typing.Optional[
            typing.Union[
                typing.Dict[str, typing.Optional[typing.Union[File, typing.List[File]]]],
                typing.List[typing.Tuple[str, File]],
            ]
        ] = None,
        headers: typing.Optional[typing.Dict[str, typing.Any]] = None,
        request_options: typing.Optional[RequestOptions] = None,
        omit: typing.Optional[typing.Any] = None,
        force_multipart: typing.Optional[bool] = None,
        send_json_null: bool = False,
    ) -> typing.Iterator[httpx.Response]:
        """Sends the request like `request` and yields the response before its body is read; it is closed when
        the block ends."""

        def arguments() -> typing.Dict[str, typing.Any]:
            return self._request_arguments(
                base_headers=self.base_headers(), path=path, method=method, base_url=base_url, params=params,
                json=json, data=data, content=content, files=files, headers=headers,
                request_options=request_options, omit=omit, force_multipart=force_multipart,
                send_json_null=send_json_null,
            )  # fmt: skip

        rewinder = _Rewinder(files, content)
        response = self._send_with_retries(arguments, rewinder, self._max_retries(request_options), stream=True)
        _split_lines_on_line_breaks_only(response)
        enabled, max_attempts = self._stream_reconnection(request_options)
        if enabled and rewinder.replayable:

            def reconnect(last_event_id: str) -> httpx.Response:
                rewinder.rewind()
                request = _build_request(self.httpx_client, arguments())
                request.headers["Last-Event-ID"] = last_event_id
                self._log_request(request)
                return self.httpx_client.send(request, stream=True)

            setattr(response, "_sse_reconnect", reconnect)
            setattr(response, "_sse_max_reconnect_attempts", max_attempts)
        try:
            yield response
        finally:
            response.close()


class AsyncHttpClient(_BaseHttpClient):
    """Sends the requests of the asynchronous clients, like HttpClient; headers come from `async_base_headers`
    when it is given (for credentials fetched asynchronously)."""

    def __init__(
        self,
        *,
        httpx_client: httpx.AsyncClient,
        base_timeout: typing.Callable[[], typing.Optional[float]],
        base_headers: typing.Callable[[], typing.Dict[str, str]],
        base_url: typing.Optional[typing.Callable[[], str]] = None,
        base_max_retries: int = 2,
        async_base_headers: typing.Optional[typing.Callable[[], typing.Awaitable[typing.Dict[str, str]]]] = None,
        logging_config: typing.Optional[typing.Union[LogConfig, Logger]] = None,
        stream_reconnection_enabled: typing.Optional[typing.Callable[[], typing.Optional[bool]]] = None,
        max_stream_reconnection_attempts: typing.Optional[typing.Callable[[], typing.Optional[int]]] = None,
    ) -> None:
        super().__init__(
            base_timeout=base_timeout,
            base_headers=base_headers,
            base_url=base_url,
            base_max_retries=base_max_retries,
            logging_config=logging_config,
            stream_reconnection_enabled=stream_reconnection_enabled,
            max_stream_reconnection_attempts=max_stream_reconnection_attempts,
        )
        self.async_base_headers = async_base_headers
        self.httpx_client = httpx_client
        _keep_encoded_paths(httpx_client)

    async def _get_headers(self) -> typing.Dict[str, str]:
        if self.async_base_headers is not None:
            return await self.async_base_headers()
        return self.base_headers()

    async def _send_with_retries(
        self,
        arguments: typing.Callable[[], typing.Awaitable[typing.Dict[str, typing.Any]]],
        rewinder: _Rewinder,
        max_retries: int,
        stream: bool,
    ) -> httpx.Response:
        retries = 0
        while True:
            request = _build_async_request(self.httpx_client, await arguments())
            self._log_request(request)
            try:
                response = await self.httpx_client.send(request, stream=stream)
            except RETRYABLE_TRANSPORT_ERRORS as e:
                if retries >= max_retries or not rewinder.rewind():
                    self.logger.error(
                        "HTTP request failed", method=request.method, url=redact_url(request.url), error=str(e)
                    )
                    raise
                delay = retry_delay_seconds(None, retries)
                self._log_retry(request, retries, delay, type(e).__name__)
                await asyncio.sleep(delay)
                retries += 1
                continue
            if is_retryable_status(response.status_code) and retries < max_retries and rewinder.rewind():
                delay = retry_delay_seconds(response, retries)
                self._log_retry(request, retries, delay, f"status {response.status_code}")
                await response.aclose()
                await asyncio.sleep(delay)
                retries += 1
                continue
            self._log_response(request, response)
            return response

    async def request(
        self,
        path: typing.Optional[str] = None,
        *,
        method: str,
        base_url: typing.Optional[str] = None,
        params: typing.Optional[typing.Dict[str, typing.Any]] = None,
        json: typing.Optional[typing.Any] = None,
        data: typing.Optional[typing.Any] = None,
        content: typing.Optional[typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]] = None,
        files: typing.Optional[
            typing.Union[
                typing.Dict[str, typing.Optional[typing.Union[File, typing.List[File]]]],
                typing.List[typing.Tuple[str, File]],
            ]
        ] = None,
        headers: typing.Optional[typing.Dict[str, typing.Any]] = None,
        request_options: typing.Optional[RequestOptions] = None,
        omit: typing.Optional[typing.Any] = None,
        force_multipart: typing.Optional[bool] = None,
        send_json_null: bool = False,
    ) -> httpx.Response:
        """Sends the request, retrying failures that may pass on a second try, and returns the read response."""

        async def arguments() -> typing.Dict[str, typing.Any]:
            return self._request_arguments(
                base_headers=await self._get_headers(), path=path, method=method, base_url=base_url,
                params=params, json=json, data=data, content=content, files=files, headers=headers,
                request_options=request_options, omit=omit, force_multipart=force_multipart,
                send_json_null=send_json_null,
            )  # fmt: skip

        rewinder = _Rewinder(files, content)
        return await self._send_with_retries(arguments, rewinder, self._max_retries(request_options), stream=False)

    @asynccontextmanager
    async def stream(
        self,
        path: typing.Optional[str] = None,
        *,
        method: str,
        base_url: typing.Optional[str] = None,
        params: typing.Optional[typing.Dict[str, typing.Any]] = None,
        json: typing.Optional[typing.Any] = None,
        data: typing.Optional[typing.Any] = None,
        content: typing.Optional[typing.Union[bytes, typing.Iterator[bytes], typing.AsyncIterator[bytes]]] = None,
        files: typing.Optional[
            typing.Union[
                typing.Dict[str, typing.Optional[typing.Union[File, typing.List[File]]]],
                typing.List[typing.Tuple[str, File]],
            ]
        ] = None,
        headers: typing.Optional[typing.Dict[str, typing.Any]] = None,
        request_options: typing.Optional[RequestOptions] = None,
        omit: typing.Optional[typing.Any] = None,
        force_multipart: typing.Optional[bool] = None,
        send_json_null: bool = False,
    ) -> typing.AsyncIterator[httpx.Response]:
        """Sends the request like `request` and yields the response before its body is read; it is closed when
        the block ends."""

        async def arguments() -> typing.Dict[str, typing.Any]:
            return self._request_arguments(
                base_headers=await self._get_headers(), path=path, method=method, base_url=base_url,
                params=params, json=json, data=data, content=content, files=files, headers=headers,
                request_options=request_options, omit=omit, force_multipart=force_multipart,
                send_json_null=send_json_null,
            )  # fmt: skip

        rewinder = _Rewinder(files, content)
        response = await self._send_with_retries(arguments, rewinder, self._max_retries(request_options), stream=True)
        _split_lines_on_line_breaks_only(response)
        enabled, max_attempts = self._stream_reconnection(request_options)
        if enabled and rewinder.replayable:

            async def reconnect(last_event_id: str) -> httpx.Response:
                rewinder.rewind()
                request = _build_async_request(self.httpx_client, await arguments())
                request.headers["Last-Event-ID"] = last_event_id
                self._log_request(request)
                return await self.httpx_client.send(request, stream=True)

            setattr(response, "_sse_reconnect", reconnect)
            setattr(response, "_sse_max_reconnect_attempts", max_attempts)
        try:
            yield response
        finally:
            await response.aclose()
