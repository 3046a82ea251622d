"""Fixtures that tests of every folder may use."""

import os
import pathlib
import sys

import pytest


@pytest.fixture(scope="session")
def shared_mypy_cache(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    """The mypy cache of the run, for the calls that type-check with mypy: what mypy learns of the standard library,
    pydantic and httpx is the same for every SDK, and costs a cold run some fifteen seconds of processor time, so only
    the first check of a run pays for it. mypy checks each SDK's own modules again unless their contents are the ones
    it cached, and never caches a module it found errors in, so a shared cache hides nothing.

    scripts/test.sh names one for all its stages in TOLVANE_MYPY_CACHE; without it, each test process has its own.
    Each environment (its own pydantic and httpx) has a folder of its own; give each set of mypy options a subfolder
    (`shared_mypy_cache / "strict"`), since mypy checks again what it cached under other options.
    """
    named = os.environ.get("TOLVANE_MYPY_CACHE")
    root = pathlib.Path(named) if named else tmp_path_factory.getbasetemp() / "mypy-cache"
    return root / pathlib.Path(sys.prefix).name
