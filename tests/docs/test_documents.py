"""The documents under docs/: each is linked from the README, every departure of the compiled-in catalog has its
evidence note, and the refusal table lists every refusal id the code can print, with an example that gives it."""

import os
import pathlib
import re
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))
REFUSALS = (ROOT / "docs" / "refusals.md").read_text()
HEAD = "{openapi: 3.0.0, info: {title: t, version: '1'}, "


def code_refusal_ids():
    # The one table of ids in the code: every row of both kinds of refusal.
    source = (ROOT / "src" / "document_refusals" / "shared" / "refusal_ids.def").read_text()
    ids = re.findall(r'^TOLVANE_(?:DOCUMENT|NAME)_REFUSAL\(\w+, "([a-z0-9-]+)"\)$', source, re.M)
    assert ids, "refusal_ids.def lists no ids"
    return ids


def table_rows(title):
    section = REFUSALS.split(f"## {title}\n", 1)[1].split("\n## ", 1)[0]
    rows = []
    for line in section.splitlines():
        if not line.startswith("| `") and not line.startswith("| ") or line.startswith("| id ") or "---" in line:
            continue
        cells = [cell.strip() for cell in line.strip("|").split(" | ")]
        if len(cells) == 4 and cells[2].startswith("`"):
            rows.append(cells)
    return rows


def example_document(cell):
    example = re.match(r"`(\{.*\})`", cell).group(1)
    return example if "(whole document)" in cell else HEAD + example[1:]


def test_every_document_is_linked_from_the_readme():
    readme = (ROOT / "README.md").read_text()
    for document in ("docs/compare.md", "docs/extensions.md", "docs/refusals.md", "docs/departures/evidence/"):
        assert f"({document}" in readme, document


def test_every_catalog_entry_has_its_evidence_note():
    catalog = (ROOT / "src" / "departures" / "departure_catalog.yaml").read_text()
    ids = re.findall(r"^- id: (\S+)$", catalog, re.M)
    evidence = re.findall(r"^  evidence: (\S+)$", catalog, re.M)
    assert len(ids) == len(evidence) > 0
    for departure, path in zip(ids, evidence):
        assert path == f"docs/departures/evidence/{departure}.md"
        assert (ROOT / path).is_file(), path


def test_every_refusal_id_is_in_the_table_once():
    listed = [row[0].strip("`") for row in table_rows("Refusals with an id")]
    assert sorted(listed) == sorted(code_refusal_ids())


# Ids that only --vorn-strict refuses: the SDK is sound, Vorn alone refuses.
VORN_STRICT_ONLY = {"default-not-valid-for-type", "discriminant-value-unsuitable", "duplicate-example-name",
                    "duplicate-path-parameter", "endpoint-auth-undefined", "head-request-body", "type-not-defined"}


def strict_options(row):
    """A rule that only Vorn needs, or an example that only Vorn refuses, is shown under --vorn-strict."""
    strict = (row[1].startswith("under `--vorn-strict` only") or row[2].endswith("(with `--vorn-strict`)")
              or row[0].strip("`") in VORN_STRICT_ONLY)
    return ("--vorn-strict",) if strict else ()


def refused(tmp_path, document, *options):
    (tmp_path / "api.yaml").write_text(document + "\n")
    env = dict(os.environ, PATH=os.pathsep.join([str(ROOT / ".venv" / "bin"), os.environ.get("PATH", "")]))
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", "api.yaml", "--output", "out", *options],
                          cwd=tmp_path, capture_output=True, text=True, timeout=60, env=env)
    assert done.returncode == 1, done.stderr
    prefix = "tolvane: invalid OpenAPI document api.yaml: "
    assert done.stderr.startswith(prefix), done.stderr
    return done.stderr[len(prefix):]


@pytest.mark.parametrize("row", table_rows("Refusals with an id"), ids=lambda row: row[0].strip("`"))
def test_each_example_gives_its_refusal(tmp_path, row):
    assert refused(tmp_path, example_document(row[2]), *strict_options(row)).startswith(row[0].strip("`") + ": ")


@pytest.mark.parametrize("row", table_rows("Refusals of tolvane's own"), ids=lambda row: row[0].strip("`"))
def test_each_example_gives_its_own_refusal(tmp_path, row):
    message = refused(tmp_path, example_document(row[2])).replace("`", "")
    at = 0
    for part in row[0].strip("`").split("..."):
        found = message.find(part.strip(), at)
        assert found >= 0 and (at > 0 or found == 0), (part, message)
        at = found + len(part.strip())
