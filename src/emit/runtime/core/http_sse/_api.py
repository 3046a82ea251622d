

import asyncio
import time
import typing
from contextlib import asynccontextmanager, contextmanager

import httpx

from ._decoders import LineSplitter, SSEDecoder
from ._exceptions import SSEError
from ._models import ServerSentEvent

# Wait before reconnecting when the stream named none with "retry:"; doubled for each attempt in a row that brings
# no event, up to MAX_RECONNECTION_DELAY_SECONDS.
DEFAULT_RECONNECTION_DELAY_SECONDS = 1.0
MAX_RECONNECTION_DELAY_SECONDS = 30.0


def _check_event_stream(response: httpx.Response) -> None:
    content_type = response.headers.get("content-type", "").partition(";")[0].strip().lower()
    if content_type != "text/event-stream":
        raise SSEError(f"Expected response header Content-Type to be 'text/event-stream', got {content_type!r}")


class _Reconnection:
    """When and how an event stream that was cut off may go on where it stopped."""

    def __init__(self, response: httpx.Response) -> None:
        self.reconnect: typing.Optional[typing.Callable[[str], typing.Any]] = getattr(response, "_sse_reconnect", None)
        self.max_attempts: typing.Optional[int] = getattr(response, "_sse_max_reconnect_attempts", None)
        self.attempts = 0

    def allowed(self, decoder: SSEDecoder) -> bool:
        # Without an event id the server cannot resume, and starting over would repeat events.
        if self.reconnect is None or not decoder.last_event_id:
            return False
        return self.max_attempts is None or self.attempts < self.max_attempts

    def delay(self, decoder: SSEDecoder) -> float:
        base = decoder.retry / 1000.0 if decoder.retry is not None else DEFAULT_RECONNECTION_DELAY_SECONDS
        return min(base * (2.0 ** max(self.attempts - 1, 0)), MAX_RECONNECTION_DELAY_SECONDS)


def _check_reconnected(response: httpx.Response) -> None:
    if not 200 <= response.status_code < 300:
        raise SSEError(f"Reconnecting to the event stream failed with status {response.status_code}")
    _check_event_stream(response)


class EventSource:
    """Reads the events of a response whose body is an event stream. When the stream is cut off after an event
    with an id, it reconnects with Last-Event-ID if the client that sent the request allows it; otherwise, and
    when reconnecting fails, it raises SSEError."""

    def __init__(self, response: httpx.Response) -> None:
        self._response = response

    @property
    def response(self) -> httpx.Response:
        return self._response

    def iter_sse(self) -> typing.Iterator[ServerSentEvent]:
        _check_event_stream(self._response)
        decoder = SSEDecoder()
        reconnection = _Reconnection(self._response)
        response = self._response
        opened: typing.Optional[httpx.Response] = None
        try:
            while True:
                splitter = LineSplitter()
                try:
                    for chunk in response.iter_bytes():
                        for line in splitter.feed(chunk):
                            sse = decoder.decode(line)
                            if sse is not None:
                                reconnection.attempts = 0
                                yield sse
                    for line in splitter.finish():
                        sse = decoder.decode(line)
                        if sse is not None:
                            yield sse
                    return
                except httpx.TransportError as e:
                    if isinstance(e, SSEError):
                        raise
                    cause: Exception = e
                decoder.discard_pending()
                while True:
                    if not reconnection.allowed(decoder):
                        raise SSEError("The event stream was cut off before it ended") from cause
                    reconnection.attempts += 1
                    time.sleep(reconnection.delay(decoder))
                    if opened is not None:
                        opened.close()
                        opened = None
                    try:
                        assert reconnection.reconnect is not None
                        opened = typing.cast(httpx.Response, reconnection.reconnect(decoder.last_event_id))
                    except httpx.TransportError as e:
                        cause = e
                        continue
                    _check_reconnected(opened)
                    response = opened
                    break
        finally:
            if opened is not None:
                opened.close()

    async def aiter_sse(self) -> typing.AsyncGenerator[ServerSentEvent, None]:
        _check_event_stream(self._response)
        decoder = SSEDecoder()
        reconnection = _Reconnection(self._response)
        response = self._response
        opened: typing.Optional[httpx.Response] = None
        try:
            while True:
                splitter = LineSplitter()
                try:
                    async for chunk in response.aiter_bytes():
                        for line in splitter.feed(chunk):
                            sse = decoder.decode(line)
                            if sse is not None:
                                reconnection.attempts = 0
                                yield sse
                    for line in splitter.finish():
                        sse = decoder.decode(line)
                        if sse is not None:
                            yield sse
                    return
                except httpx.TransportError as e:
                    if isinstance(e, SSEError):
                        raise
                    cause: Exception = e
                decoder.discard_pending()
                while True:
                    if not reconnection.allowed(decoder):
                        raise SSEError("The event stream was cut off before it ended") from cause
                    reconnection.attempts += 1
                    await asyncio.sleep(reconnection.delay(decoder))
                    if opened is not None:
                        await opened.aclose()
                        opened = None
                    try:
                        assert reconnection.reconnect is not None
                        opened = typing.cast(httpx.Response, await reconnection.reconnect(decoder.last_event_id))
                    except httpx.TransportError as e:
                        cause = e
                        continue
                    _check_reconnected(opened)
                    response = opened
                    break
        finally:
            if opened is not None:
                await opened.aclose()


def _sse_headers(headers: typing.Any) -> typing.Dict[str, str]:
    merged = dict(httpx.Headers(headers))
    merged["Accept"] = "text/event-stream"
    merged["Cache-Control"] = "no-store"
    return merged


@contextmanager
def connect_sse(client: httpx.Client, method: str, url: str, **kwargs: typing.Any) -> typing.Iterator[EventSource]:
    """Opens an event stream with `client` and yields its EventSource; it reconnects with Last-Event-ID."""
    headers = _sse_headers(kwargs.pop("headers", None))

    def reconnect(last_event_id: str) -> httpx.Response:
        request = client.build_request(method, url, headers={**headers, "Last-Event-ID": last_event_id}, **kwargs)
        return client.send(request, stream=True)

    with client.stream(method, url, headers=headers, **kwargs) as response:
        setattr(response, "_sse_reconnect", reconnect)
        yield EventSource(response)


@asynccontextmanager
async def aconnect_sse(
    client: httpx.AsyncClient, method: str, url: str, **kwargs: typing.Any
) -> typing.AsyncIterator[EventSource]:
    """Opens an event stream with `client` and yields its EventSource; it reconnects with Last-Event-ID."""
    headers = _sse_headers(kwargs.pop("headers", None))

    async def reconnect(last_event_id: str) -> httpx.Response:
        request = client.build_request(method, url, headers={**headers, "Last-Event-ID": last_event_id}, **kwargs)
        return await client.send(request, stream=True)

    async with client.stream(method, url, headers=headers, **kwargs) as response:
        setattr(response, "_sse_reconnect", reconnect)
        yield EventSource(response)
