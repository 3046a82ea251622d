"""The documents every generated-SDK check runs over, and their SDKs generated and installed once per session."""

import pathlib
import typing

import pytest

from runtime.local_server import LocalServer

from . import generated_sdk

CORPUS = generated_sdk.ROOT / "tests" / "corpus"
SPECS = sorted((pathlib.Path(__file__).parent / "golden").glob("*/openapi.yaml"))
SPECS += sorted(path for path in CORPUS.iterdir() if path.suffix in (".yaml", ".yml", ".json"))

# Corpus documents that tolvane refuses on purpose, with the refusal it gives (none now: the links of
# link-example.yaml, references under `responses` that point outside `#/components/responses/`, are never read,
# and only `--vorn-strict` refuses them).
REFUSED: typing.Dict[str, str] = {}


@pytest.fixture(
    scope="session", params=SPECS, ids=lambda path: path.parent.name if path.name == "openapi.yaml" else path.name
)
def spec(request: pytest.FixtureRequest) -> pathlib.Path:
    return request.param


@pytest.fixture(scope="session")
def generated(spec: pathlib.Path, tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp(spec.stem.replace(".", "_"))
    result = generated_sdk.generate(spec, output)
    if spec.name in REFUSED:
        assert result.returncode == 1 and REFUSED[spec.name] in result.stderr, result.stderr
        pytest.skip(f"{spec.name} is refused on purpose")
    assert result.returncode == 0, result.stderr
    return output


@pytest.fixture(scope="session")
def installed(generated: pathlib.Path, tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    """The generated project installed with pip (built by its own pyproject.toml) into a directory of its own."""
    site = tmp_path_factory.mktemp("site")
    generated_sdk.install(generated, site)
    return site


@pytest.fixture
def server() -> typing.Iterator[LocalServer]:
    """A local HTTP server for one test; it answers with the replies the test queues."""
    local = LocalServer().start()
    yield local
    local.stop()


@pytest.fixture(params=[False, True], ids=["sync", "async"])
def is_async(request: pytest.FixtureRequest) -> bool:
    """Whether the test's calls go through the asynchronous client, the synchronous one otherwise."""
    return typing.cast(bool, request.param)
