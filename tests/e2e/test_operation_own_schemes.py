"""An operation whose own `security` asks for a credential the root client does not take (HTTP basic beside a
bearer client, under --vorn-strict, whose client takes one scheme) is named in a warning at generation, which says
what the client sends instead and how to send the credential; that way works against a real HTTP server on
127.0.0.1, sync and async. Without --vorn-strict the client takes the basic credentials too, and no warning says
otherwise. Operations whose requirement the client meets (a header API key, or one alternative of several) give no
warning."""

import base64
import pathlib

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "operation_own_schemes.yaml"


def test_an_operation_scheme_the_client_does_not_take_is_warned_and_its_workaround_sends_it(tmp_path) -> None:
    result = generated_sdk.generate(FIXTURE, tmp_path / "taken")
    assert result.returncode == 0 and "warning" not in result.stderr, result.stderr
    result = generated_sdk.generate(FIXTURE, tmp_path / "out", "--vorn-strict")
    assert result.returncode == 0, result.stderr
    warnings = [line for line in result.stderr.splitlines() if line.startswith("tolvane: warning:")]
    assert warnings == [
        "tolvane: warning: paths//admin/get/security: the operation asks for HTTP basic credentials (security scheme "
        "`basicAuth`), which the client does not take: it sends its bearer token instead; pass the credential with "
        '`request_options={"additional_headers": {"Authorization": ...}}`'
    ], result.stderr
    basic = "Basic " + base64.b64encode(b"u:p").decode()
    calls = [f"client.admin_only(request_options={{'additional_headers': {{'Authorization': {basic!r}}}}})",
             "client.get_reports()"]  # fmt: skip
    _, received = driven_sdk.sync_and_async(
        tmp_path / "out", driven_sdk.PYTHONS[0], "AdminApiApi", calls, [respond(204)] * len(calls),
        prelude="import functools\nCLIENT = functools.partial(CLIENT, token='t', report_key='rk')\n"
        "ASYNC_CLIENT = functools.partial(ASYNC_CLIENT, token='t', report_key='rk')",
    )  # fmt: skip
    for admin, reports in (received[0:2], received[2:4]):
        assert admin.headers.get("authorization") == basic
        assert reports.headers.get("x-report-key") == "rk"
