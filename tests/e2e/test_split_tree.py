"""A document split over files in three folders, each file referring to its own nodes by `#/...` pointers (JSON
Reference reads a pointer in the file that holds it): a path item file that is a complete document with its own
parameters, responses, response headers, request bodies, examples and schemas, a file of path item templates whose
named entry is a pointer to another, a file of several schemas that name each other (`#/Base`), a whole-file schema
with its own `$defs`, parameters and responses kept in files of their own, a schema named below entries that are
not components (`#/bodies/problems/ProblemBody`), and one schema name (`Label`) in two files. It generates with no
warning and no `typing.Any`, gives byte for byte the SDK of split_tree/bundled.yaml (the same tree bundled by hand
into one file: each object a file names is the component of its key, the second `Label` is `Label2`), and that SDK
sends and reads what the files say."""

import pathlib
import sys

import httpx
import pytest

from . import generated_sdk

TREE = pathlib.Path(__file__).parent / "split_tree"


def files_of(output: pathlib.Path) -> dict:
    return {str(path.relative_to(output)): path.read_bytes() for path in sorted(output.rglob("*")) if path.is_file()}


@pytest.fixture(scope="module")
def zoo(tmp_path_factory: pytest.TempPathFactory) -> dict:
    output = tmp_path_factory.mktemp("split_tree")
    return {
        form: generated_sdk.generate_quietly(TREE / f"{form}.yaml", output / form) for form in ("openapi", "bundled")
    }


def test_split_tree_gives_the_sdk_of_its_bundled_form(zoo) -> None:
    split, bundled = files_of(zoo["openapi"]), files_of(zoo["bundled"])
    assert sorted(split) == sorted(bundled)
    assert [name for name in split if split[name] != bundled[name]] == []
    types = zoo["openapi"] / "src" / "zoo" / "types"
    assert not [path.name for path in types.glob("[!_]*.py") if "typing.Any" in path.read_text()]
    assert "class Pet(Base):" in (types / "pet.py").read_text()
    assert "text: str" in (types / "label2.py").read_text() and "colour" in (types / "label.py").read_text()
    assert "class ProblemBody(" in (types / "problem_body.py").read_text()


def test_split_tree_sdk_sends_and_reads_what_the_files_say(zoo) -> None:
    sent = []

    def answer(request: httpx.Request) -> httpx.Response:
        sent.append((request.method, str(request.url), request.content.decode()))
        if request.url.path == "/owners":
            return httpx.Response(200, json=[{"id": 7, "address": {"city": "Oslo"}}])
        if request.url.path == "/owners/7":
            return httpx.Response(200, json={"id": 7})
        pet = {"name": "Rex", "status": "available", "labels": [{"colour": "red"}]}
        if request.method == "POST":
            return httpx.Response(201, json=pet)
        return httpx.Response(200, json={"items": [pet], "label": {"text": "zoo"}})

    generated_sdk.forget_package("zoo")
    sys.path.insert(0, str(zoo["openapi"] / "src"))
    try:
        from zoo import ZooApi

        client = ZooApi(base_url="http://t", httpx_client=httpx.Client(transport=httpx.MockTransport(answer)))
        page = client.list_pets(kind="cat")
        created = client.create_pet(name="Rex", status="sold")
        owners = client.list_owners(limit=2)
        owner = client.get_owner(owner_id=7)
    finally:
        sys.path.remove(str(zoo["openapi"] / "src"))
        generated_sdk.forget_package("zoo")
    assert [(method, url) for method, url, _ in sent] == [
        ("GET", "http://t/pets?kind=cat"), ("POST", "http://t/pets"), ("GET", "http://t/owners?limit=2"),
        ("GET", "http://t/owners/7")]
    assert '"status": "sold"' in sent[1][2].replace('":"', '": "')
    assert (page.items[0].labels[0].colour, page.label.text, created.status) == ("red", "zoo", "available")
    assert owners[0].address.city == "Oslo" and owner.id == 7
