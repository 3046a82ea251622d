"""The root client of a generated SDK built as its constructor asks, and the base URLs its requests may go to.

A client is built either on the check's own base URL, or on the environment the document's servers make, with the
server URL variables now and then given values: then each request must go to the URL that the document's server
gives with those values (its defaults otherwise). The default environment is the first root server's, whose URL a
later root server of the same name (`x-tolvane-server-name`, or the description "Production" or "Sandbox") replaces;
an operation or path item that names servers of its own may send to one of those.
"""

import copy
import enum
import inspect
import re
import typing
import urllib.parse

from hypothesis import strategies as st

Draw = typing.Callable[[st.SearchStrategy], typing.Any]
# Parameters the check gives itself or leaves at their defaults.
OWN_PARAMETERS = ("base_url", "httpx_client", "environment")


def _servers(value: typing.Any) -> typing.List[typing.Dict[str, typing.Any]]:
    return [server for server in value if isinstance(server, dict)] if isinstance(value, list) else []


def filled(server: typing.Dict[str, typing.Any], values: typing.Dict[str, str]) -> str:
    """A server's URL with each variable replaced by the value given, or its default."""
    variables = server.get("variables") if isinstance(server.get("variables"), dict) else {}

    def value(match: "re.Match[str]") -> str:
        name = match[1]
        if name in values:
            return values[name]
        declared = variables.get(name)
        return str(declared.get("default", "")) if isinstance(declared, dict) else match[0]

    return re.sub(r"\{([^}]*)\}", value, str(server.get("url", "")))


def _absolute(url: str) -> bool:
    parts = urllib.parse.urlsplit(url)
    return parts.scheme in ("http", "https") and bool(parts.netloc) and "{" not in url


def _variable_parameters(root_class: type) -> typing.Dict[str, str]:
    """Each server URL variable's constructor parameter, as the constructor's docstring pairs them."""
    pairs = re.findall(r"^ {4}(\w+) : typing\.Optional\[str\]\n +Server URL variable for '(.*?)'\. Defaults to ", root_class.__doc__ or "",
                       re.MULTILINE)  # fmt: skip
    return {parameter: variable for parameter, variable in pairs}


def other_servers(document: typing.Dict[str, typing.Any]) -> typing.List[typing.Dict[str, typing.Any]]:
    """The servers that path items and operations name."""
    found = []
    for item in (document.get("paths") or {}).values():
        if isinstance(item, dict):
            found += _servers(item.get("servers"))
            found += [server for value in item.values() if isinstance(value, dict) for server in _servers(value.get("servers"))]
    return found


def _member(server: typing.Dict[str, typing.Any]) -> typing.Optional[str]:
    """The environment member a server's name gives, near enough to tell two names apart."""
    for key in ("x-tolvane-server-name", "x-vorn-server-name"):
        if isinstance(server.get(key), str) and server[key].strip():
            return re.sub(r"[^0-9A-Za-z]", "", server[key]).upper()
    # A server described "Production" or "Sandbox" is named by that word.
    description = server.get("description")
    if isinstance(description, str) and description.strip().lower() in ("production", "sandbox"):
        return description.strip().upper()
    return None


def _twins(roots: typing.List[typing.Dict[str, typing.Any]]) -> typing.List[str]:
    """The URLs of later root servers whose name makes the first one's environment member: the last of them
    gives that environment its URL."""
    return [filled(server, {}) for server in _twin_servers(roots)]


def _twin_servers(roots: typing.List[typing.Dict[str, typing.Any]]) -> typing.List[typing.Dict[str, typing.Any]]:
    first = _member(roots[0])
    return [server for server in roots[1:] if first is not None and _member(server) == first]


def root_client_arguments(
    root_class: type, document: typing.Dict[str, typing.Any], base_url: str, draw: typing.Optional[Draw]
) -> typing.Tuple[typing.Dict[str, typing.Any], typing.List[str]]:
    """The constructor's keyword arguments (what it requires given a placeholder text: tokens, client variables)
    and the base URLs the client's requests may go to. Without `draw` the client is built on `base_url`."""
    parameters = inspect.signature(root_class).parameters
    arguments: typing.Dict[str, typing.Any] = {
        name: "token" for name, parameter in parameters.items()
        if parameter.default is inspect.Parameter.empty and parameter.kind == parameter.KEYWORD_ONLY
        and name not in OWN_PARAMETERS
    }  # fmt: skip
    roots = _servers(document.get("servers"))
    environment = parameters.get("environment")
    on_base_url = draw is None or environment is None or not roots or draw(st.booleans())
    if on_base_url and "base_url" in parameters:
        return {**arguments, "base_url": base_url}, [base_url]
    if environment is None:
        return arguments, [base_url]
    default = environment.default
    if isinstance(default, enum.Enum):  # one URL: the variables the constructor takes fill the first root server's
        # The last root server of the first one's name is the one whose URL the variables fill.
        in_force = (_twin_servers(roots) or roots[:1])[-1]
        if not _absolute(filled(roots[0], {})) or not _absolute(filled(in_force, {})):
            return {**arguments, "base_url": base_url}, [base_url]  # a relative server URL: the client needs a base URL
        values = {}
        for parameter, variable in _variable_parameters(root_class).items():
            if parameter in parameters and draw(st.booleans()):
                declared = (in_force.get("variables") or {}).get(variable) or {}
                choices = [str(choice) for choice in declared.get("enum") or []] or ["w2", str(declared.get("default", ""))]
                values[variable] = arguments[parameter] = draw(st.sampled_from(choices))
        return arguments, [filled(in_force, values)] + ([filled(roots[0], {})] + _twins(roots) if not values else [])
    # Several URLs: an environment object with a URL per server name, the root servers' under `base`, which the
    # server URL variables given fill (where no later root server takes the first one's place).
    urls = [filled(server, {}) for server in roots[:1] + _twins(roots) + other_servers(document)]
    if all(_absolute(url) for url in urls):
        values = {}
        for parameter, variable in _variable_parameters(root_class).items() if not _twins(roots) else []:
            if parameter in parameters and draw(st.booleans()):
                declared = (roots[0].get("variables") or {}).get(variable) or {}
                choices = [str(choice) for choice in declared.get("enum") or []] or ["w2", str(declared.get("default", ""))]
                values[variable] = arguments[parameter] = draw(st.sampled_from(choices))
        base = filled(roots[0], values)
        if values and _absolute(base):
            return arguments, [base] + [filled(server, {}) for server in other_servers(document)]
        for parameter, variable in _variable_parameters(root_class).items():
            if variable in values:
                del arguments[parameter]
        return arguments, urls
    own = copy.copy(default)
    for field in vars(own):
        setattr(own, field, base_url)
    return {**arguments, "environment": own}, [base_url]


def _named(server: typing.Dict[str, typing.Any]) -> bool:
    return any(isinstance(server.get(key), str) and server[key].strip() for key in ("x-tolvane-server-name", "x-vorn-server-name"))


def operation_url(document: typing.Dict[str, typing.Any], operation: typing.Dict[str, typing.Any]) -> typing.Optional[str]:
    """The URL of the server of its own that an operation's calls go to on the document's environment, or None where
    they go to the root server's: its first server's, named or not, unless that is the first root server (or, unnamed,
    any root server). A path item's servers are not read."""
    own, roots = _servers(operation.get("servers")), _servers(document.get("servers"))
    if not own or not roots:
        return None
    url = own[0].get("url")
    if url == roots[0].get("url") or (not _named(own[0]) and any(url == root.get("url") for root in roots)):
        return None
    return filled(own[0], {})


def operation_bases(document: typing.Dict[str, typing.Any], operation: typing.Dict[str, typing.Any],
                    options: typing.Dict[str, typing.Any], bases: typing.Sequence[str]) -> typing.List[str]:  # fmt: skip
    """The base URLs, among those of `root_client_arguments`, that a call of `operation` must go to: all of them for a
    client on a base URL or an environment of its own; on the document's environment, the operation's own server, or
    else those that are no operation's or path item's server."""
    if "base_url" in options or "environment" in options:
        return list(bases)
    own = operation_url(document, operation)
    if own is not None:
        return [own]
    roots = {filled(server, {}) for server in _servers(document.get("servers"))}
    others = {filled(server, {}) for server in other_servers(document)} - roots
    return [base for base in bases if base not in others] or list(bases)


def base_path(request_url: typing.Any, sent_path: str, bases: typing.Sequence[str]) -> typing.Optional[str]:
    """The path of the base URL, among `bases`, that a request went to or under (its path ending in "/"), or None."""
    for base in bases:
        parts = urllib.parse.urlsplit(base)
        path = parts.path.rstrip("/") + "/"
        same_host = _host(parts.scheme, parts.netloc) == _host(request_url.scheme, request_url.netloc.decode())
        # An operation at the root path is sent to the base URL itself, with no "/" added.
        under = sent_path.startswith(path) or sent_path == path.rstrip("/")
        if parts.scheme == request_url.scheme and same_host and under:
            return path
    return None


def _host(scheme: str, netloc: str) -> str:
    """A URL's host and port, the scheme's default port left out as the client leaves it out."""
    netloc = netloc.lower()
    default = {"http": ":80", "https": ":443"}.get(scheme)
    return netloc[: -len(default)] if default and netloc.endswith(default) else netloc
