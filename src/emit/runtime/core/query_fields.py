

import typing


def merge_query_fields(*groups: typing.Dict[str, typing.Any]) -> typing.Dict[str, typing.Any]:
    """The query fields of several parameters as one mapping, where two parameters may send the same key (an
    object spread into its members beside a parameter named as one of them): a key given more than once holds
    every value in turn, which the query encoder sends as the key repeated. None sends nothing."""
    merged: typing.Dict[str, typing.Any] = {}
    for group in groups:
        for key, value in group.items():
            if value is None:
                continue
            if key not in merged:
                merged[key] = value
                continue
            held = merged[key]
            merged[key] = (held if isinstance(held, list) else [held]) + (value if isinstance(value, list) else [value])
    return merged
