

import re
import typing

import httpx
from .api_error import ApiError

# Lines end at a line feed, a carriage return or both, and nowhere else: a JSON string may hold U+2028, U+2029 or U+0085
# unescaped, where str.splitlines (and so httpx from 0.24 on) would cut the line in two.
_LINE_BREAK = re.compile(r"\r\n|\r|\n")

# What one line may hold, in characters, as for a line of an event stream: a longer one ends the stream in ApiError
# naming the bound, rather than holding ever more memory while it waits for a line end.
MAX_LINE_CHARACTERS = 16 * 1024 * 1024


class _LineSplitter:
    def __init__(self, response: httpx.Response) -> None:
        self._response = response
        self._pending: typing.List[str] = []
        self._pending_length = 0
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
            self._keep(text[start : match.start()])
            lines.append("".join(self._pending))
            self._pending = []
            self._pending_length = 0
            start = match.end()
        self._keep(text[start:])
        self._after_carriage_return = text.endswith("\r")
        return lines

    def _keep(self, piece: str) -> None:
        self._pending_length += len(piece)
        if self._pending_length > MAX_LINE_CHARACTERS:
            self._pending = []
            raise ApiError(
                status_code=self._response.status_code,
                headers=dict(self._response.headers),
                body=f"A JSON-lines line is longer than MAX_LINE_CHARACTERS ({MAX_LINE_CHARACTERS} characters)",
            )
        self._pending.append(piece)

    def close(self) -> typing.List[str]:
        rest = "".join(self._pending)
        self._pending = []
        self._pending_length = 0
        return [rest] if rest else []


def _record_lines(response: httpx.Response, lines: typing.List[str]) -> typing.List[str]:
    # A JSON text sequence (application/json-seq) starts each record with RS: the line is the JSON after it.
    essence = response.headers.get("content-type", "").partition(";")[0].strip().lower()
    if essence == "application/json-seq" or essence.endswith("+json-seq"):
        return [line.lstrip("\x1e") for line in lines]
    return lines


def iter_json_lines(response: httpx.Response) -> typing.Iterator[str]:
    """The lines of a streamed body, each at most MAX_LINE_CHARACTERS long."""
    splitter = _LineSplitter(response)
    for text in response.iter_text():
        yield from _record_lines(response, splitter.feed(text))
    yield from _record_lines(response, splitter.close())


async def aiter_json_lines(response: httpx.Response) -> typing.AsyncIterator[str]:
    """The lines of a streamed body, each at most MAX_LINE_CHARACTERS long."""
    splitter = _LineSplitter(response)
    async for text in response.aiter_text():
        for line in _record_lines(response, splitter.feed(text)):
            yield line
    for line in _record_lines(response, splitter.close()):
        yield line
