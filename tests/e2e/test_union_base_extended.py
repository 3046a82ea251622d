"""An allOf that extends a union of objects (a oneOf or anyOf with no type of its own) by more properties, which the
reference refuses: its type is the union of the members, each extended by the added properties, so that a payload of
each member parses into a class of its own whose fields are the member's and the added ones (a required one and the
discriminant among them), and a request built from such a class sends the wire names. The members are `$ref`s told
apart by a discriminator with a mapping, objects written in place, and objects written in place extended by a `$ref`
to an object. `--vorn-strict` refuses, as the reference does. Each call goes to a real HTTP server on 127.0.0.1, sync
and async, under every pydantic installed."""

import json
import pathlib

import pytest

from runtime.local_server import respond

from . import driven_sdk, generated_sdk

FIXTURE = pathlib.Path(__file__).parent / "request_wire" / "union_base_extended.yaml"
DOG = {"kind": "dog", "good-boy": True, "owner-name": "Ann"}
CAT = {"kind": "cat", "lives": 9, "owner-name": "Bo"}
BY_ID = {"namespace": {"namespace-id": "n1", "action": "read"}}
BY_PATH = {"namespace": {"namespace": ["a", "b"], "action": "write"}}
ACTIONS = {"actions": [{"type": "DECLINE", "code": "c", "explanation": "why"}, {"type": "CHALLENGE"}]}

# (call, its reply, what it gives back, the JSON body the server receives).
CASES = [
    ("client.add_pet(request=PetEntry_Dog(good_boy=True, owner_name='Ann'))", respond(200, CAT),
     {"PetEntry_Cat": {"kind": "cat", "owner_name": "Bo", "lives": 9}}, DOG),
    ("client.add_pet(request=PetEntry_Cat(lives=9, owner_name='Bo'))", respond(200, DOG),
     {"PetEntry_Dog": {"kind": "dog", "owner_name": "Ann", "good_boy": True}}, CAT),
    ("client.check(namespace=CheckOperationNamespaceZero(namespace_id='n1', action='read'))", respond(200, BY_PATH),
     {"CheckOperation": {"namespace": {"CheckOperationNamespaceOne": {"namespace": ["a", "b"], "action": "write"}}}},
     BY_ID),
    ("client.check(namespace=CheckOperationNamespaceOne(namespace=['a', 'b'], action='write'))", respond(200, BY_ID),
     {"CheckOperation": {"namespace": {"CheckOperationNamespaceZero": {"namespace_id": "n1", "action": "read"}}}},
     BY_PATH),
    ("client.create_rule(actions=[RuleActionsItemZero(type='DECLINE', code='c', explanation='why'), "
     "RuleActionsItemOne(type='CHALLENGE')])", respond(200, ACTIONS),
     {"Rule": {"actions": [{"RuleActionsItemZero": {"explanation": "why", "type": "DECLINE", "code": "c"}},
                           {"RuleActionsItemOne": {"explanation": None, "type": "CHALLENGE"}}]}}, ACTIONS),
]  # fmt: skip


@pytest.fixture(scope="module")
def sdk(tmp_path_factory: pytest.TempPathFactory) -> pathlib.Path:
    return generated_sdk.generate_quietly(FIXTURE, tmp_path_factory.mktemp("shelter"))


@driven_sdk.EVERY_PYDANTIC
def test_each_member_is_a_class_of_its_own_fields_and_the_added_ones(sdk: pathlib.Path, python: pathlib.Path) -> None:
    calls, replies = [case[0] for case in CASES], [case[1] for case in CASES]
    results, received = driven_sdk.sync_and_async(sdk, python, "ShelterApi", calls, replies)
    assert results == [case[2] for case in CASES + CASES]
    for request, (call, _, _, body) in zip(received, CASES + CASES):
        assert json.loads(request.body) == body, call


def test_a_member_without_its_required_property_is_refused(sdk: pathlib.Path) -> None:
    """The member's required property and the added one are required fields, not extra keys."""
    found = driven_sdk.probe(driven_sdk.PYTHONS[0], """
        import json, sys
        sys.path.insert(0, sys.argv[1])
        import pydantic
        from shelter.types import PetEntry_Dog, CheckOperationNamespaceZero
        refused = []
        for make in (lambda: PetEntry_Dog(owner_name="Ann"), lambda: PetEntry_Dog(good_boy=True),
                     lambda: CheckOperationNamespaceZero(action="read")):
            try:
                make()
            except pydantic.ValidationError:
                refused.append(True)
        print(json.dumps(refused))
        """, str(sdk / "src"))
    assert found == [True, True, True]


def test_vorn_strict_refuses_as_the_reference_does(tmp_path: pathlib.Path) -> None:
    done = generated_sdk.generate(FIXTURE, tmp_path / "strict", "--vorn-strict")
    assert done.returncode == 1
    assert "object-extends-non-object" in done.stderr
