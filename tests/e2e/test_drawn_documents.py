"""Every document drawn from the grammar of drawn_documents.py is generated or refused with one named line; every
SDK generated is sound (sdk_soundness.py) and takes the payloads its document allows (payload_check.py).

In the normal test run this is a fixed-seed run of CI_EXAMPLES documents, and of CI_BODY_EXAMPLES more whose every
operation sends a body (TOLVANE_SOUNDNESS_BODY_EXAMPLES to change it). scripts/soundness.sh runs long ones:
TOLVANE_SOUNDNESS_EXAMPLES documents from TOLVANE_SOUNDNESS_SEED, each counterexample (shrunk) saved under
TOLVANE_SOUNDNESS_FOUND (or, with TOLVANE_SOUNDNESS_COLLECT, every failing document listed in that file, unshrunk).
"""

import hashlib
import json
import os
import pathlib
import re
import tempfile
import time
import typing

import pytest
from hypothesis import HealthCheck, Phase, given, seed, settings
from hypothesis import strategies as st

from . import drawn_documents, generated_sdk, sdk_soundness
from .document_shapes import Shapes
from .payload_check import PayloadCheck

CI_EXAMPLES = 250
CI_BODY_EXAMPLES = 50  # documents whose every operation sends a body: the request side's own short run
PAYLOADS = 4  # per operation and document: generation is the cost, drawing payloads is cheap

EXAMPLES = max(1, int(os.environ.get("TOLVANE_SOUNDNESS_EXAMPLES", CI_EXAMPLES)))
SEED = os.environ.get("TOLVANE_SOUNDNESS_SEED")
FOUND = os.environ.get("TOLVANE_SOUNDNESS_FOUND")
COLLECT = os.environ.get("TOLVANE_SOUNDNESS_COLLECT")  # a file to list every failing document in, failing no test


# Shapes of known faults not mended yet, each named with the reproducer that shows it: drawn documents of these
# shapes are left out of the run, so that a known fault does not hide new ones. Empty once every known one is mended.
OPEN_FAULTS: typing.Dict[str, typing.Tuple[str, typing.Callable[[Shapes], bool]]] = {}


def _of_an_open_fault(document: typing.Dict[str, typing.Any]) -> bool:
    shapes = Shapes(document)
    return any(shape(shapes) for _, shape in OPEN_FAULTS.values())

STATS = {"documents": 0, "generated": 0, "refused": 0, "operations": 0, "responses": 0, "calls": 0, "form_calls": 0,
         "raw_calls": 0, "values": 0, "status_calls": 0, "answers_2xx": 0, "answers_error_json": 0,
         "answers_error_text": 0, "stream_calls": 0, "payloads": 0, "skipped": 0, "seconds": 0.0}  # fmt: skip


def _save(document: typing.Dict[str, typing.Any], faults: typing.List[str]) -> None:
    """A failing document, saved as a fixture under the directory soundness.sh gives, one file per kind of fault
    (the first line's text up to its first colon), so that the last one written is the shrunk one."""
    if not FOUND:
        return
    kind = hashlib.sha1(faults[0].split(":")[0].encode()).hexdigest()[:10]
    folder = pathlib.Path(FOUND) / f"{SEED or 'ci'}-{kind}"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "openapi.json").write_text(json.dumps(document, indent=2, ensure_ascii=False) + "\n")
    (folder / "faults.txt").write_text("\n".join(faults) + "\n")


def check_document(document: typing.Dict[str, typing.Any], draw: typing.Callable[..., typing.Any]) -> typing.List[str]:
    STATS["documents"] += 1
    start = time.monotonic()
    try:
        return _check_document(document, draw)
    finally:
        STATS["seconds"] = round(STATS["seconds"] + time.monotonic() - start, 1)


def _check_document(document: typing.Dict[str, typing.Any], draw: typing.Callable[..., typing.Any]) -> typing.List[str]:
    with tempfile.TemporaryDirectory() as scratch:
        spec = pathlib.Path(scratch) / "openapi.json"
        spec.write_text(json.dumps(document, ensure_ascii=False))
        output = pathlib.Path(scratch) / "out"
        result = generated_sdk.generate(spec, output)
        if result.returncode != 0:
            STATS["refused"] += 1
            return sdk_soundness.refusal_findings(result, output)
        STATS["generated"] += 1
        operations = [op for item in document.get("paths", {}).values() for op in item.values() if isinstance(op, dict) and "responses" in op]
        STATS["operations"] += len(operations)
        STATS["responses"] += sum(len(op["responses"]) for op in operations)
        found = [line for line in sdk_soundness.findings(output, spec) if not _warned_of(line, result.stderr)]
        if found:
            return found
        check = PayloadCheck(output, document)
        check.documented_servers = True
        check.every_answer = True
        found = [line for line in check.findings(draw, PAYLOADS) if not _undeclared_required_warned(line, result.stderr)]
        STATS["calls"] += check.calls
        STATS["form_calls"] += check.form_calls
        STATS["raw_calls"] += check.raw_calls
        STATS["values"] += check.values
        STATS["status_calls"] += check.status_calls
        for kind, count in check.answer_kinds.items():
            STATS["answers_" + kind.replace(" ", "_")] += count
        STATS["stream_calls"] += check.stream_calls
        STATS["payloads"] += check.payloads
        STATS["skipped"] += len(check.skipped)
        return found


def _undeclared_required_warned(finding: str, stderr: str) -> bool:
    """A body the caller gave nothing for, sent without a property the schema requires but does not declare: the
    SDK has no argument for it, and generation warned so (it can be sent through additional_body_parameters)."""
    missing = re.search(r": the body .* does not validate: '(.*)' is a required property$", finding)
    return missing is not None and f"requires `{missing.group(1)}` but does not declare it" in stderr


def _warned_of(finding: str, stderr: str) -> bool:
    """A method count short by exactly the endpoints that warnings say were left out: each named or counted past the
    last warning line printed, and the others of a sub-client left out whole for them."""
    counts = re.fullmatch(r"the document's operations give (\d+) methods, the sync clients hold (\d+)", finding)
    if counts is None:
        return False
    left_out = stderr.count(": endpoint left out: ")
    left_out += sum(int(count) for count in re.findall(r"^tolvane: warning: and (\d+) more operations? left out$", stderr, re.M))
    for whole, unsupported in re.findall(r": left out with all (\d+) endpoints, because (?:(\d+) of them are)?", stderr):
        left_out += int(whole) - int(unsupported or 1)
    return int(counts[1]) - int(counts[2]) == left_out


def _settings() -> settings:
    return settings(
        max_examples=EXAMPLES,
        deadline=None,
        derandomize=SEED is None,
        database=None,
        suppress_health_check=list(HealthCheck),
        phases=[Phase.generate, Phase.shrink] if FOUND else [Phase.generate],
        print_blob=False,
    )


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
@_settings()
@seed(int(SEED or 0))
@given(document=drawn_documents.documents().filter(lambda document: not _of_an_open_fault(document)), data=st.data())
def test_every_drawn_document_gives_a_sound_sdk(document: typing.Dict[str, typing.Any], data: st.DataObject) -> None:
    _judge(document, data)


def _judge(document: typing.Dict[str, typing.Any], data: st.DataObject) -> None:
    found = check_document(document, data.draw)
    if found and COLLECT:
        with open(COLLECT, "a", encoding="utf-8") as collected:
            collected.write(json.dumps({"faults": found, "document": document}, ensure_ascii=False) + "\n")
        return
    if found:
        _save(document, found)
    assert found == [], "\n".join(found) + "\n" + json.dumps(document, indent=1, ensure_ascii=False)


BODY_EXAMPLES = max(1, int(os.environ.get("TOLVANE_SOUNDNESS_BODY_EXAMPLES", CI_BODY_EXAMPLES)))


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
@settings(_settings(), max_examples=BODY_EXAMPLES)
@seed(int(SEED or 0) + 1)
@given(document=drawn_documents.documents(bodies=True).filter(lambda document: not _of_an_open_fault(document)), data=st.data())
def test_every_drawn_body_goes_as_the_document_says(document: typing.Dict[str, typing.Any], data: st.DataObject) -> None:
    """The same with every operation sending a body, mostly a form (URL-encoded or multipart, with encodings) or
    bytes: each value is read back on the server as the document says."""
    _judge(document, data)


PAGINATED_EXAMPLES = max(1, int(os.environ.get("TOLVANE_PAGINATED_EXAMPLES", 5)))


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
@settings(_settings(), max_examples=PAGINATED_EXAMPLES)
@seed(int(SEED or 0) + 3)
@given(document=drawn_documents.paginated_documents().filter(lambda document: not _of_an_open_fault(document)),
       data=st.data())  # fmt: skip
def test_every_drawn_pagination_contract_gives_a_pager_or_a_refusal(document: typing.Dict[str, typing.Any],
                                                                   data: st.DataObject) -> None:  # fmt: skip
    """A drawn document with a pagination contract whose items are of any drawn schema and whose results lie at the
    top of the response or under objects on the way: a sound SDK (its pager type-checked with the rest), or one
    named refusal."""
    _judge(document, data)


SPLIT_EXAMPLES = max(1, int(os.environ.get("TOLVANE_SPLIT_EXAMPLES", 12)))


def _tree_of(output: pathlib.Path) -> typing.Dict[str, bytes]:
    return {str(path.relative_to(output)): path.read_bytes() for path in sorted(output.rglob("*"))
            if path.is_file() and path.relative_to(output).parts[0] != ".vorn"}


def _warnings(stderr: str) -> typing.List[str]:
    return [line for line in stderr.splitlines() if line.startswith("tolvane: warning:")]


@pytest.mark.skipif(not generated_sdk.tolvane_binary().exists(), reason="tolvane is not built")
@settings(_settings(), max_examples=SPLIT_EXAMPLES)
@seed(int(SEED or 0) + 2)
@given(data=st.data())
def test_a_drawn_document_split_over_files_gives_the_sdk_of_its_bundled_form(data: st.DataObject) -> None:
    """The drawn document, and the same document with its component schemas moved into files of three folders that
    refer to each other by file-local pointers and relative paths (drawn_documents.split_trees), now and then two of
    those files each declaring a schema of one key (named by its own file's pointers and by the root's component that
    refers to it), give one SDK, byte for byte, with no more warnings."""
    document = data.draw(drawn_documents.documents())
    tree = data.draw(drawn_documents.split_trees(document, twins=data.draw(st.booleans())))
    with tempfile.TemporaryDirectory() as scratch:
        work = pathlib.Path(scratch)
        (work / "bundled.json").write_text(json.dumps(document, ensure_ascii=False))
        for relative, part in tree.items():
            (work / "split" / relative).parent.mkdir(parents=True, exist_ok=True)
            (work / "split" / relative).write_text(json.dumps(part, ensure_ascii=False))
        bundled = generated_sdk.generate(work / "bundled.json", work / "out-bundled")
        split = generated_sdk.generate(work / "split" / "openapi.json", work / "out-split")
        shown = json.dumps(tree, indent=1, ensure_ascii=False)
        # The checks that refuse a document before it is loaded read the root file's own text, so a refusal of the
        # bundled form is not asked of the split one.
        if bundled.returncode == 0:
            assert split.returncode == 0, split.stderr + shown
            ours, theirs = _tree_of(work / "out-split"), _tree_of(work / "out-bundled")
            assert sorted(ours) == sorted(theirs), shown
            assert [name for name in ours if ours[name] != theirs[name]] == [], shown
            assert len(_warnings(split.stderr)) <= len(_warnings(bundled.stderr)), split.stderr + shown


def teardown_module() -> None:
    print(f"\ndrawn documents: {json.dumps(STATS)}")
    if os.environ.get("TOLVANE_SOUNDNESS_STATS"):
        pathlib.Path(os.environ["TOLVANE_SOUNDNESS_STATS"]).write_text(json.dumps(STATS))
