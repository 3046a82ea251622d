"""Each e2e case generates exactly its expected tree: the same files, byte for byte, and that tree, generated with
the case's own options, is sound (sdk_soundness.py). After a deliberate change, scripts/update_e2e_goldens.sh writes
the trees anew; review every changed line before committing it."""

import difflib
import pathlib

import pytest

from . import generated_sdk, golden_trees, sdk_soundness


@pytest.fixture(scope="module", params=golden_trees.cases(), ids=lambda case: case.name)
def case(request: pytest.FixtureRequest) -> pathlib.Path:
    return request.param


@pytest.fixture(scope="module")
def generated(case: pathlib.Path, tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    output = tmp_path_factory.mktemp(case.name) / "out"
    generated_sdk.generate_or_fail(case / "openapi.yaml", output, *golden_trees.options(case))
    return output


def test_generated_tree_equals_the_expected_tree(case: pathlib.Path, generated: pathlib.Path) -> None:
    actual = golden_trees.tree(generated)
    expected = golden_trees.tree(case / "expected")
    assert sorted(actual) == sorted(expected), "the generated files differ from the expected files"
    for name, text in expected.items():
        if actual[name] != text:
            diff = difflib.unified_diff(
                text.decode(errors="replace").splitlines(),
                actual[name].decode(errors="replace").splitlines(),
                f"expected/{name}", f"generated/{name}", lineterm="",
            )  # fmt: skip
            pytest.fail("\n".join(list(diff)[:60]))


def test_generated_tree_is_sound(case: pathlib.Path, generated: pathlib.Path) -> None:
    found = sdk_soundness.findings(generated, case / "openapi.yaml", layout=golden_trees.layout(case))
    assert found == [], "\n".join(found)
