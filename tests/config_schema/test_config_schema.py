"""The printed configuration schema is a valid draft 2020-12 schema and agrees with the configuration reader."""

import json
import os
import pathlib
import subprocess

import jsonschema
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane"))

GENERATOR = {
    "type": "python",
    "spec": "api.yml",
    "output": "out",
    "package-name": "pkg",
    "project-name": "pkg-dist",
    "client-class-name": "PkgApi",
    "audiences": [],
    "audience-strict": True,
    "vorn-strict": False,
    "extra-fields": "forbid",
    "enum-type": "literals",
    "default-max-retries": 0,
    "layout": "flat",
    "reference": {"command": "make ref"},
}

# Configurations written as JSON, which is YAML too, so both the schema and the reader judge the same text.
ACCEPTED = [
    {},
    {"spec": "./openapi.yml", "generators": {"python": {"type": "python", "output": "./sdk/python"}}},
    {"generators": {"full": GENERATOR, "empty": {}}},
    {"spec": None, "layout": None, "reference": None, "audiences": None, "generators": {"g": {"type": None}}},
    {"audiences": ["a", "b"], "audience-strict": False, "layout": "packaged", "reference": {}},
    {"generators": {"g": {"default-max-retries": 4294967295, "extra-fields": "allow", "enum-type": "python-enums"}}},
]

REFUSED = [
    {"extra-fields": "allow"},
    {"type": "python"},
    {"default-max-retries": 2},
    {"generators": {"g": {"extra_fields": "allow"}}},
    {"generators": {"g": {"layout": "Flat"}}},
    {"generators": {"g": {"enum-type": "python_enums"}}},
    {"generators": {"g": {"type": "node"}}},
    {"generators": {"g": {"default-max-retries": -1}}},
    {"generators": {"g": {"default-max-retries": 2.5}}},
    {"generators": {"g": {"audience-strict": "yes"}}},
    {"generators": {"g": {"reference": {"cmd": "x"}}}},
    {"generators": {"g": ["a"]}},
    {"audiences": [None]},
    {"reference": "make ref"},
    ["a"],
]


@pytest.fixture(scope="module")
def schema():
    printed = subprocess.run([BINARY, "schema"], check=True, capture_output=True).stdout
    return json.loads(printed)


def test_schema_is_valid_draft_2020_12(schema):
    assert schema["$schema"] == "https://json-schema.org/draft/2020-12/schema"
    jsonschema.Draft202012Validator.check_schema(schema)


def reader_accepts(config, tmp_path):
    path = tmp_path / "config.json"
    path.write_text(json.dumps(config))
    run = subprocess.run(
        [BINARY, "--config", str(path), "config"], capture_output=True, env={"PATH": os.environ.get("PATH", "")}
    )
    assert run.returncode in (0, 1), run.stderr
    return run.returncode == 0


@pytest.mark.parametrize("config", ACCEPTED, ids=range(len(ACCEPTED)))
def test_accepted_configurations(schema, config, tmp_path):
    jsonschema.Draft202012Validator(schema).validate(config)
    assert reader_accepts(config, tmp_path)


@pytest.mark.parametrize("config", REFUSED, ids=range(len(REFUSED)))
def test_refused_configurations(schema, config, tmp_path):
    assert not jsonschema.Draft202012Validator(schema).is_valid(config)
    assert not reader_accepts(config, tmp_path)


def test_starter_file_is_valid(schema, tmp_path):
    subprocess.run([BINARY, "init"], cwd=tmp_path, check=True, capture_output=True)
    starter = {"spec": "./openapi.yml", "generators": {"python": {"type": "python", "output": "./sdk/python"}}}
    jsonschema.Draft202012Validator(schema).validate(starter)
    assert reader_accepts(starter, tmp_path)
