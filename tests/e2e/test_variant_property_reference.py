"""A discriminated base whose property is an allOf of one reference beside a description, and a oneOf over the base's
children: the variants of the oneOf type that property as the reference, as the base does, so the SDK imports and
reads each variant with the property."""

import pathlib

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

SPEC = pathlib.Path(__file__).parent / "variant_property_reference" / "openapi.yaml"

PAYLOAD = {"delete-files": [
    {"content": "position-deletes", "file-path": "a.parquet", "key-metadata": "00ff", "content-offset": 4},
    {"content": "equality-deletes", "file-path": "b.parquet", "equality-ids": [1, 2]},
]}  # fmt: skip


@driven_sdk.EVERY_PYDANTIC
def test_variants_read_the_property_as_the_reference(tmp_path, python):
    output = tmp_path / "out"
    generated_sdk.generate_or_fail(SPEC, output)
    called = driven_sdk.sync_and_async(output, python, "FilesApi", ["client.get_tasks()"], [respond(200, PAYLOAD)])
    for result in called.results:
        files = result["GetTasksResponse"]["delete_files"]
        assert [next(iter(item)) for item in files] == ["DeleteFile_PositionDeletes", "DeleteFile_EqualityDeletes"]
        assert files[0]["DeleteFile_PositionDeletes"]["key_metadata"] == "00ff"
        assert files[0]["DeleteFile_PositionDeletes"]["content_offset"] == 4
        assert files[1]["DeleteFile_EqualityDeletes"]["equality_ids"] == [1, 2]
