"""Each e2e case generates exactly its expected tree: the same files, byte for byte. After a deliberate change,
scripts/update_e2e_goldens.sh writes the trees anew; review every changed line before committing it."""

import difflib
import pathlib

import pytest

from . import generated_sdk, golden_trees


@pytest.mark.parametrize("case", golden_trees.cases(), ids=lambda case: case.name)
def test_generated_tree_equals_the_expected_tree(case: pathlib.Path, tmp_path: pathlib.Path) -> None:
    generated_sdk.generate_or_fail(case / "openapi.yaml", tmp_path / "out", *golden_trees.options(case))
    actual = golden_trees.tree(tmp_path / "out")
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
