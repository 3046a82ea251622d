

import asyncio
import contextlib
import heapq
import socket
import threading
import time
import typing
import weakref

import httpx

T = typing.TypeVar("T")
# What a guard raises when a wait outlasts its time.
TimeoutFactory = typing.Callable[[], httpx.TimeoutException]


class _Alarm:
    """A callback the watchdog runs once its time comes, unless it is cancelled first."""

    def __init__(self, callback: typing.Callable[[], None]) -> None:
        self.callback = callback
        self.generation = 0


class _Watchdog:
    """One thread for the whole process that runs each armed alarm at its time. httpx gives a synchronous read a
    timeout of its own, started anew for each piece the server sends; only a clock outside the read can end a wait
    that a server keeps alive with a byte now and then."""

    def __init__(self) -> None:
        self._condition = threading.Condition()
        self._queue: typing.List[typing.Tuple[float, int, int, _Alarm]] = []
        self._order = 0
        self._thread: typing.Optional[threading.Thread] = None

    def arm(self, alarm: _Alarm, at: float) -> None:
        with self._condition:
            alarm.generation += 1
            self._order += 1
            heapq.heappush(self._queue, (at, self._order, alarm.generation, alarm))
            if self._thread is None or not self._thread.is_alive():
                self._thread = threading.Thread(target=self._run, name="sdk-timeout-watchdog", daemon=True)
                self._thread.start()
            self._condition.notify()

    def disarm(self, alarm: _Alarm) -> None:
        with self._condition:
            alarm.generation += 1

    def _run(self) -> None:
        while True:
            with self._condition:
                due: typing.Optional[_Alarm] = None
                while due is None:
                    # Entries of alarms disarmed or armed again since are dropped as they come up.
                    while self._queue and self._queue[0][2] != self._queue[0][3].generation:
                        heapq.heappop(self._queue)
                    if not self._queue:
                        self._condition.wait()
                        continue
                    at, _, _, alarm = self._queue[0]
                    wait = at - time.monotonic()
                    if wait > 0:
                        self._condition.wait(wait)
                        continue
                    heapq.heappop(self._queue)
                    alarm.generation += 1
                    due = alarm
                # Run under the lock (it only ends connections, which does not block): once `disarm` returns, the
                # alarm's callback has run or never will.
                try:
                    due.callback()
                except Exception:  # noqa: BLE001 - the watchdog serves every call; one failing callback stops none
                    pass


_WATCHDOG = _Watchdog()


def _shut_down(stream: typing.Any) -> None:
    """Ends the connection under a network stream of httpcore, so that a read blocked on it returns at once."""
    get_extra_info = getattr(stream, "get_extra_info", None)
    sock = get_extra_info("socket") if callable(get_extra_info) else None
    if isinstance(sock, socket.socket):
        try:
            # The plain socket's shutdown, also for a TLS socket, whose own would change its state under the reader.
            socket.socket.shutdown(sock, socket.SHUT_RDWR)
        except OSError:
            pass


class Connections:
    """The network streams of an httpx client's connections that its calls have seen, and which call holds each.
    A call that reuses a kept-alive connection learns its stream only when the answer's head has come; until then
    its guard may end the connections that no other call holds."""

    def __init__(self) -> None:
        self._lock = threading.Lock()
        self._seen: "weakref.WeakSet[typing.Any]" = weakref.WeakSet()
        self._holders: typing.Dict[int, "SyncGuard"] = {}
        self._unplaced: typing.Set[int] = set()

    def hold(self, guard: "SyncGuard", stream: typing.Any) -> None:
        with self._lock:
            try:
                self._seen.add(stream)
            except TypeError:
                pass
            self._holders[id(stream)] = guard
            self._unplaced.discard(id(guard))

    def release(self, guard: "SyncGuard") -> None:
        with self._lock:
            for key in [key for key, holder in self._holders.items() if holder is guard]:
                del self._holders[key]
            self._unplaced.discard(id(guard))

    def unplaced(self, guard: "SyncGuard") -> None:
        with self._lock:
            self._unplaced.add(id(guard))

    def unheld(self, guard: "SyncGuard") -> typing.List[typing.Any]:
        """The streams no other call holds, when `guard` alone waits on a connection it does not know."""
        with self._lock:
            if self._unplaced != {id(guard)}:
                return []
            return [stream for stream in list(self._seen) if id(stream) not in self._holders]


class SyncGuard:
    """Bounds the waits of one synchronous call: when a wait outlasts its time, the watchdog ends the connection it
    waits on and the wait raises the call's timeout. It learns the connection from httpcore's `trace` extension
    when the request opens one, and from the response's `network_stream` extension once the head has come."""

    def __init__(self, connections: typing.Optional[Connections] = None) -> None:
        self._connections = connections or Connections()
        self._streams: typing.List[typing.Any] = []
        self._placed = False
        self._lock = threading.Lock()
        self._alarm = _Alarm(self._expire)
        self.expired = False

    def prepare(self, request: httpx.Request) -> None:
        """Lets the guard see the connection that `request` opens, if it opens one."""
        self._connections.release(self)
        with self._lock:
            self._streams = []
            self._placed = False
        self._connections.unplaced(self)
        earlier = request.extensions.get("trace")

        def trace(event: str, info: typing.Dict[str, typing.Any]) -> None:
            if event in ("connection.connect_tcp.complete", "connection.start_tls.complete"):
                self._hold(info.get("return_value"))
            if earlier is not None:
                earlier(event, info)

        request.extensions = {**request.extensions, "trace": trace}

    def answered(self, response: httpx.Response) -> None:
        self._hold(response.extensions.get("network_stream"))

    def _hold(self, stream: typing.Any) -> None:
        if stream is None:
            return
        with self._lock:
            self._streams.append(stream)
            self._placed = True
            expired = self.expired
        self._connections.hold(self, stream)
        if expired:
            _shut_down(stream)

    def _expire(self) -> None:
        with self._lock:
            self.expired = True
            streams = list(self._streams) if self._placed else None
        if streams is None:
            streams = self._connections.unheld(self)
        for stream in streams:
            _shut_down(stream)

    @contextlib.contextmanager
    def waiting(self, seconds: typing.Optional[float], timeout: TimeoutFactory) -> typing.Iterator[None]:
        """Runs a wait for the server that may take `seconds` at most (no bound for None)."""
        if seconds is None:
            yield
            return
        if seconds <= 0:
            raise timeout()
        _WATCHDOG.arm(self._alarm, time.monotonic() + seconds)
        try:
            yield
        except Exception:
            if self.expired:
                raise timeout() from None
            raise
        finally:
            _WATCHDOG.disarm(self._alarm)
        if self.expired:
            # A connection ended by the watchdog may also read as a body that ends there.
            raise timeout()

    def close(self) -> None:
        _WATCHDOG.disarm(self._alarm)
        self._connections.release(self)


class AsyncGuard:
    """Bounds the waits of one asynchronous call by cancelling them at their time, through anyio, which runs on
    every event loop httpx runs on (asyncio and trio)."""

    async def within(
        self, seconds: typing.Optional[float], sending: typing.Awaitable[T], timeout: TimeoutFactory
    ) -> T:
        """Awaits `sending` (a request sent, until its answer's head) for `seconds` at most."""
        if seconds is None:
            return await sending
        try:
            asyncio.get_running_loop()
        except RuntimeError:
            with self.waiting(seconds, timeout):
                return await sending
        # On asyncio the send is cancelled once, as asyncio.wait_for does: an anyio deadline cancels every await
        # after it too, and the httpcore that httpx 0.21 to 0.24 use would lose its count of requests in flight.
        try:
            return await asyncio.wait_for(sending, max(seconds, 0.0))
        except asyncio.TimeoutError:
            raise timeout() from None

    def prepare(self, request: httpx.Request) -> None:
        pass

    def answered(self, response: httpx.Response) -> None:
        pass

    @contextlib.contextmanager
    def waiting(self, seconds: typing.Optional[float], timeout: TimeoutFactory) -> typing.Iterator[None]:
        if seconds is None:
            yield
            return
        if seconds <= 0:
            raise timeout()
        import anyio

        try:
            with anyio.fail_after(seconds):
                yield
        except TimeoutError:
            raise timeout() from None

    def close(self) -> None:
        pass


Guard = typing.Union[SyncGuard, AsyncGuard]


async def sleep(seconds: float) -> None:
    """Waits on whichever event loop runs the call."""
    import anyio

    await anyio.sleep(seconds)
