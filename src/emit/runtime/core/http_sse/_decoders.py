

import codecs
import re
import typing

from ._models import ServerSentEvent

_LINE_END = re.compile(r"\r\n|\r|\n")
_DIGITS = re.compile(r"[0-9]+")


class LineSplitter:
    """Splits the UTF-8 bytes of an event stream into lines at CR LF, CR or LF only: the line ends of the
    format, not the other Unicode line separators that str.splitlines also breaks at."""

    def __init__(self) -> None:
        self._decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        self._buffer = ""
        self._started = False

    def feed(self, chunk: bytes) -> typing.List[str]:
        text = self._decoder.decode(chunk)
        if not self._started and text:
            self._started = True
            if text.startswith("\ufeff"):
                text = text[1:]
        self._buffer += text
        lines: typing.List[str] = []
        while True:
            match = _LINE_END.search(self._buffer)
            if match is None:
                break
            # A CR at the end may be the first half of a CR LF that the next chunk completes.
            if match.group() == "\r" and match.end() == len(self._buffer):
                break
            lines.append(self._buffer[: match.start()])
            self._buffer = self._buffer[match.end() :]
        return lines

    def finish(self) -> typing.List[str]:
        """The lines still held when the stream ends; an unterminated last line is dropped, like the event it
        belongs to."""
        self._buffer += self._decoder.decode(b"", final=True)
        if self._buffer.endswith("\r"):
            line, self._buffer = self._buffer[:-1], ""
            return [line]
        self._buffer = ""
        return []


class SSEDecoder:
    """Turns the lines of an event stream into events: a blank line ends an event, data lines are joined by line
    feeds, lines starting with a colon are comments, and the last event id and reconnection time carry over."""

    def __init__(self) -> None:
        self._event = ""
        self._data: typing.List[str] = []
        self._last_event_id = ""
        self._retry: typing.Optional[int] = None

    @property
    def last_event_id(self) -> str:
        return self._last_event_id

    @property
    def retry(self) -> typing.Optional[int]:
        return self._retry

    def discard_pending(self) -> None:
        """Forgets the event being read, as when its stream is cut off."""
        self._event = ""
        self._data = []

    def decode(self, line: str) -> typing.Optional[ServerSentEvent]:
        if not line:
            if not self._data:
                self._event = ""
                return None
            sse = ServerSentEvent(
                event=self._event or "message",
                data="\n".join(self._data),
                id=self._last_event_id,
                retry=self._retry,
            )
            self._event = ""
            self._data = []
            return sse
        if line.startswith(":"):
            return None
        fieldname, colon, value = line.partition(":")
        if colon and value.startswith(" "):
            value = value[1:]
        if fieldname == "event":
            self._event = value
        elif fieldname == "data":
            self._data.append(value)
        elif fieldname == "id":
            if "\0" not in value:
                self._last_event_id = value
        elif fieldname == "retry":
            if _DIGITS.fullmatch(value):
                self._retry = int(value)
        return None
