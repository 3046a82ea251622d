"""Documents with the shapes of real public API descriptions: tolvane either refuses each one, with one line that
names the refusal, or writes an SDK that imports module by module, binds no name twice in one scope, hides no name
that its code reads and has one method for every operation (tests/e2e/sdk_soundness.py).

A case that tolvane fails would be marked here as a strict expected failure, with the item that tracks it.
"""

import json
import pathlib
import shutil
import typing

import pytest

from . import generated_sdk, sdk_soundness
from .real_api import documents, scale_document

# The cases that tolvane fails today, by name; none is left.
FAILING_TODAY: typing.Set[str] = set()


def _params() -> typing.List[typing.Any]:
    params = []
    for shape, cases in documents.SHAPES.items():
        for case in cases:
            marks = [pytest.mark.xfail(strict=True, reason=f"shape {shape}")] if case.name in FAILING_TODAY else []
            params.append(pytest.param(case, id=case.name, marks=marks))
    return params


def _spec(document: typing.Union[documents.Document, pathlib.Path], directory: pathlib.Path) -> pathlib.Path:
    if isinstance(document, pathlib.Path):
        return document
    spec = directory / "openapi.json"
    spec.write_text(json.dumps(document))
    return spec


def _refused_or_sound(spec: pathlib.Path, output: pathlib.Path, *options: str) -> typing.List[str]:
    result = generated_sdk.generate(spec, output, *options)
    if result.returncode != 0:
        return sdk_soundness.refusal_findings(result, output)
    try:
        return sdk_soundness.findings(output, spec)
    finally:
        # Some of these SDKs have thousands of modules: no need to keep them once checked.
        shutil.rmtree(output)


def _shown(found: typing.List[str]) -> str:
    return "\n".join(found[:40] + ([f"... and {len(found) - 40} more"] if len(found) > 40 else []))


@pytest.mark.parametrize("case", _params())
def test_a_document_is_refused_or_gives_a_sound_sdk(case: documents.Case, tmp_path: pathlib.Path) -> None:
    found = _refused_or_sound(_spec(case.document, tmp_path), tmp_path / "out", *case.options)
    assert found == [], _shown(found)


def test_a_large_document_of_every_shape_gives_a_sound_sdk(tmp_path: pathlib.Path) -> None:
    document = scale_document.build()
    operations = sum(1 for item in document["paths"].values() for key in item if key != "parameters")
    assert operations > 300
    spec = _spec(document, tmp_path)
    generated_sdk.generate_or_fail(spec, tmp_path / "out")
    found = sdk_soundness.findings(tmp_path / "out", spec)
    assert found == [], _shown(found)
