"""A client imports its types without building their models: under pydantic 2 a model is built when first used, so
that an SDK whose root client names thousands of types (a document without tags) starts in moments. Models on a
reference cycle are built right all the same."""

import json
import pathlib
import subprocess
import sys

import pydantic
import pytest

from . import generated_sdk

PEOPLE = """\
openapi: 3.0.3
info: {title: People, version: '1'}
paths:
  /people/{id}:
    get:
      operationId: getPerson
      parameters:
        - {name: id, in: path, required: true, schema: {type: string}}
      responses:
        '200':
          description: ok
          content: {application/json: {schema: {$ref: '#/components/schemas/Person'}}}
components:
  schemas:
    Person:
      type: object
      required: [name]
      properties:
        name: {type: string}
        employer: {$ref: '#/components/schemas/Company'}
    Company:
      type: object
      required: [name]
      properties:
        name: {type: string}
        ceo: {$ref: '#/components/schemas/Person'}
"""

PROBE = """\
import json, sys
sys.path.insert(0, sys.argv[1])
from people import PeopleApi
from people.core.pydantic_utilities import parse_obj_as
from people.types import company, person

built = [model.__name__ for model in (person.Person, company.Company) if model.__pydantic_complete__]
made = company.Company(name="Acme", ceo={"name": "Bob", "employer": {"name": "Acme"}})
read = parse_obj_as(person.Person, {"name": "Ada", "employer": {"name": "Acme", "ceo": {"name": "Bob"}}})
print(json.dumps({
    "built at import": built,
    "made": [type(made.ceo).__name__, type(made.ceo.employer).__name__],
    "read": [type(read.employer).__name__, type(read.employer.ceo).__name__, read.employer.ceo.name],
}))
"""


@pytest.mark.skipif(pydantic.VERSION.startswith("1."), reason="pydantic 1 builds a model as its class is made")
def test_models_are_built_when_first_used(tmp_path: pathlib.Path) -> None:
    spec = tmp_path / "people.yaml"
    spec.write_text(PEOPLE)
    output = generated_sdk.generate_quietly(spec, tmp_path / "sdk")
    probe = subprocess.run(
        [sys.executable, "-c", PROBE, str(output / "src")], capture_output=True, text=True, timeout=120
    )
    assert probe.returncode == 0, probe.stderr
    assert json.loads(probe.stdout) == {
        "built at import": [],
        "made": ["Person", "Company"],
        "read": ["Company", "Person", "Bob"],
    }
