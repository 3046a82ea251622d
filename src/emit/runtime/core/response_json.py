

import json
import typing

import httpx


def read_json_safely(response: httpx.Response) -> httpx.Response:
    """Makes `response.json()` fail only with json.JSONDecodeError, which the generated methods turn into ApiError:
    a body that is JSON Python cannot hold (nesting deeper than the interpreter's recursion, an integer of more
    digits than int() takes) or that is not text raises RecursionError, ValueError or UnicodeDecodeError
    otherwise."""
    read = response.json

    def json_value(**kwargs: typing.Any) -> typing.Any:
        try:
            return read(**kwargs)
        except json.JSONDecodeError:
            raise
        except (RecursionError, ValueError) as e:
            raise json.JSONDecodeError(f"Unreadable JSON ({type(e).__name__})", "", 0) from None

    setattr(response, "json", json_value)
    return response
