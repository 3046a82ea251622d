

import typing
import urllib.parse

REDACTED = "[REDACTED]"

# Words that make a header or query parameter name a credential's, whatever API it belongs to.
CREDENTIAL_HEADER_WORDS = ("auth", "cookie", "key", "token", "secret", "password", "session", "signature", "credential")
CREDENTIAL_QUERY_WORDS = ("key", "token", "secret", "password", "signature", "auth", "credential")

# The header and query parameter names of the API keys that the API's own security schemes declare, whatever they
# are called (`X-Passphrase`, `appid`), lower-cased. The client wrapper declares them when it is imported; they are
# shared by every SDK in the process, since hiding another SDK's credential name too never reveals anything.
_declared_names: typing.Set[str] = set()


def declare_credential(name: str) -> None:
    """Makes `name`, a header or query parameter that carries an API key, a credential's name from now on: its
    value is hidden in logs and error texts and never follows a redirect to another origin."""
    _declared_names.add(name.lower())


def is_credential_header(name: str) -> bool:
    lowered = name.lower()
    return lowered in _declared_names or any(word in lowered for word in CREDENTIAL_HEADER_WORDS)


def is_credential_query(name: str) -> bool:
    lowered = name.lower()
    return lowered in _declared_names or any(word in lowered for word in CREDENTIAL_QUERY_WORDS)


def redact_headers(headers: typing.Mapping[str, str]) -> typing.Dict[str, str]:
    """The headers with the values of credentials (authorization, cookies, API keys, tokens) hidden."""
    return {name: REDACTED if is_credential_header(name) else value for name, value in headers.items()}


def redact_url(url: typing.Any) -> str:
    """The URL with its user information and the values of credential query parameters hidden."""
    parts = urllib.parse.urlsplit(str(url))
    netloc = parts.netloc
    if "@" in netloc:
        netloc = REDACTED + "@" + netloc.rsplit("@", 1)[1]
    query = parts.query
    if query:
        pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
        # The placeholder is written as it is, not percent-encoded, so that the log reads `appid=[REDACTED]`.
        query = "&".join(
            urllib.parse.quote_plus(key) + "=" + REDACTED
            if is_credential_query(key)
            else urllib.parse.urlencode([(key, value)])
            for key, value in pairs
        )
    return urllib.parse.urlunsplit((parts.scheme, netloc, parts.path, query, parts.fragment))
