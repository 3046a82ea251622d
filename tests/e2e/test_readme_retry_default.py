"""The README's Retries section and the root clients' docstrings state the retry limit's default that the client
takes: the `default-max-retries` setting where one is given, else 2."""

import os
import pathlib
import subprocess

import pytest

from . import generated_sdk

DOCUMENT = """
openapi: 3.0.3
info: {title: Retry, version: '1'}
paths:
  /ping:
    get:
      operationId: ping
      responses:
        '204': {description: ok}
"""


@pytest.mark.parametrize("setting, default", [(None, "2"), ("5", "5"), ("0", "0")])
def test_the_readme_states_the_clients_default(tmp_path: pathlib.Path, setting, default) -> None:
    (tmp_path / "openapi.yaml").write_text(DOCUMENT)
    env = dict(os.environ, PATH=os.pathsep.join([str(generated_sdk.ROOT / ".venv" / "bin"), os.environ["PATH"]]))
    option = [] if setting is None else ["--default-max-retries", setting]
    done = subprocess.run(
        [str(generated_sdk.tolvane_binary()), "--no-config", "generate", "--spec", "openapi.yaml", "--output", "out", *option],
        cwd=tmp_path, env=env, capture_output=True, text=True, timeout=120,
    )  # fmt: skip
    assert done.returncode == 0, done.stderr
    readme = (tmp_path / "out/README.md").read_text()
    assert f"up to the retry limit (default: {default}), when sending it" in readme
    client = (tmp_path / "out/src/retry/client.py").read_text()
    assert f"max_retries if max_retries is not None else {default}\n" in client
    # The root clients' docstrings say the same number.
    assert client.count(f"retries for failed requests. Defaults to {default}. Per-request") == 2
