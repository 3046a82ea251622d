

import typing


def merge_fields(*groups: typing.Dict[str, typing.Any], omit: typing.Any = None) -> typing.Dict[str, typing.Any]:
    """The query or form fields of several parameters or properties as one mapping, where two may send the same key
    (an object spread into its members beside one named as a member): a key given more than once holds every value
    in turn, which the query and form encoders send as the key repeated. None and `omit` send nothing."""
    merged: typing.Dict[str, typing.Any] = {}
    for group in groups:
        for key, value in group.items():
            if value is None or (omit is not None and value is omit):
                continue
            if key not in merged:
                merged[key] = value
                continue
            held = merged[key]
            merged[key] = (held if isinstance(held, list) else [held]) + (value if isinstance(value, list) else [value])
    return merged
