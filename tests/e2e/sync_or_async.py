"""A call on a generated client, made through its synchronous class or through its asynchronous one and awaited, so
that one check covers both (the `server` and `is_async` fixtures of conftest.py go with it)."""

import asyncio
import typing

import httpx

from .local_wire import AsyncLocalWire, LocalWire


def call(is_async: bool, clients: typing.Tuple[type, type], use: typing.Callable[[typing.Any], typing.Any],
         wire: typing.Optional[LocalWire] = None, **arguments: typing.Any) -> typing.Any:  # fmt: skip
    """`use` applied to a client of the synchronous class of `clients`, or of the asynchronous one and awaited, built
    with `arguments` over an httpx client of its own (sending over `wire` where one is given). What comes back as an
    iterator or a pager is read through."""
    sync_class, async_class = clients
    if not is_async:
        with httpx.Client(timeout=5, transport=wire) as http:
            result = use(sync_class(httpx_client=http, **arguments))
            if hasattr(result, "__next__") or type(result).__name__ == "SyncPager":
                return list(result)
            return result

    async def go() -> typing.Any:
        async with httpx.AsyncClient(timeout=5, transport=AsyncLocalWire(wire) if wire else None) as http:
            result = use(async_class(httpx_client=http, **arguments))
            if hasattr(result, "__await__"):
                result = await result
            if hasattr(result, "__aiter__"):
                return [item async for item in result]
            return result

    return asyncio.run(go())
