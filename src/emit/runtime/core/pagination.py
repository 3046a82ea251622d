

import dataclasses
import typing

T = typing.TypeVar("T")
R = typing.TypeVar("R")


@dataclasses.dataclass(frozen=True)
class SyncPager(typing.Generic[T, R]):
    """One page of a paginated method: its items, the parsed response, and how to fetch the next page.
    Iterating the pager yields the items of this page and of every later page; `iter_pages` yields the pages."""

    get_next: typing.Optional[typing.Callable[[], typing.Optional["SyncPager[T, R]"]]]
    has_next: bool
    items: typing.Optional[typing.List[T]]
    response: R
    # A page that iter_pages yields iterates over its own items only.
    _single_page: bool = dataclasses.field(default=False, repr=False, compare=False)

    def __iter__(self) -> typing.Iterator[T]:  # type: ignore[override]
        if self._single_page:
            yield from self.items or []
            return
        for page in self.iter_pages():
            yield from page.items or []

    def iter_pages(self) -> typing.Iterator["SyncPager[T, R]"]:
        page: typing.Optional[SyncPager[T, R]] = self
        while page is not None:
            yield dataclasses.replace(page, _single_page=True)
            page = page.next_page()

    def next_page(self) -> typing.Optional["SyncPager[T, R]"]:
        """The next page, or None after the last one."""
        if not self.has_next or self.get_next is None:
            return None
        return self.get_next()


@dataclasses.dataclass(frozen=True)
class AsyncPager(typing.Generic[T, R]):
    """One page of a paginated method of the asynchronous client; like SyncPager, with `async for`."""

    get_next: typing.Optional[typing.Callable[[], typing.Awaitable[typing.Optional["AsyncPager[T, R]"]]]]
    has_next: bool
    items: typing.Optional[typing.List[T]]
    response: R
    # A page that iter_pages yields iterates over its own items only.
    _single_page: bool = dataclasses.field(default=False, repr=False, compare=False)

    async def __aiter__(self) -> typing.AsyncIterator[T]:
        if self._single_page:
            for item in self.items or []:
                yield item
            return
        async for page in self.iter_pages():
            for item in page.items or []:
                yield item

    async def iter_pages(self) -> typing.AsyncIterator["AsyncPager[T, R]"]:
        page: typing.Optional[AsyncPager[T, R]] = self
        while page is not None:
            yield dataclasses.replace(page, _single_page=True)
            page = await page.next_page()

    async def next_page(self) -> typing.Optional["AsyncPager[T, R]"]:
        """The next page, or None after the last one."""
        if not self.has_next or self.get_next is None:
            return None
        return await self.get_next()
