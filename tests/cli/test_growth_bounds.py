"""How the cost of a generation grows with the size of one shape of document: twice the size may cost about twice
the time (a ratio well below that of a quadratic cost), and a size whose SDK would be too large is refused in one
line that names the place and the size. ruff is replaced by a no-op so that the time is tolvane's own, and the time
is the processor time the run used, which other work on a loaded machine barely moves, unlike the wall clock."""

import json
import os
import pathlib
import resource
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BINARY = pathlib.Path(os.environ.get("TOLVANE_BINARY", ROOT / "build" / "tolvane")).resolve()
# Twice the work at most this many times the time: a linear cost stays near 2, a quadratic one near 4.
GROWTH = 3.0


def document(schemas, paths=None):
    return {"openapi": "3.0.3", "info": {"title": "Big", "version": "1"}, "paths": paths or {},
            "components": {"schemas": schemas}}


def many_properties(n):
    # One component schema, one inline request body and one inline response of n properties, half required.
    properties = {f"p{i}": {"type": "string"} for i in range(n)}
    required = [f"p{i}" for i in range(0, n, 2)]
    inline = {"type": "object", "required": required, "properties": properties}
    paths = {"/x": {"post": {"operationId": "postX",
                             "requestBody": {"content": {"application/json": {"schema": inline}}},
                             "responses": {"200": {"description": "ok",
                                                   "content": {"application/json": {"schema": inline}}}}}}}
    return document({"Big": inline, "Union": {"oneOf": [inline, {"type": "string"}]}}, paths)


def one_of_chain(n, shape):
    # S_i is a oneOf of S_{i+1} and a scalar; the last is a string enum whose texts a number or bool converts.
    schemas = {}
    for i in range(n):
        link = {"$ref": f"#/components/schemas/S{i + 1}"}
        scalar = {"type": "integer" if shape == "integer first" else "string"}
        schemas[f"S{i}"] = {"oneOf": [scalar, link] if shape != "link first" else [link, scalar]}
    schemas[f"S{n}"] = {"type": "string", "enum": ["1", "true"]}
    return document(schemas)


def all_of_chain(n):
    # S_i extends S_{i+1} through allOf and adds a property of its own; the last is a plain object.
    schemas = {f"S{i}": {"allOf": [{"$ref": f"#/components/schemas/S{i + 1}"}],
                         "properties": {f"p{i}": {"type": "string"}}} for i in range(n)}
    schemas[f"S{n}"] = {"type": "object", "properties": {"last": {"type": "string"}}}
    return document(schemas)


def generate(tmp_path, spec, name):
    path = tmp_path / f"{name}.json"
    path.write_text(json.dumps(spec))
    stub = tmp_path / "stub"
    stub.mkdir(exist_ok=True)
    (stub / "ruff").write_text("#!/bin/sh\nexit 0\n")
    (stub / "ruff").chmod(0o755)
    env = dict(os.environ, PATH=f"{stub}{os.pathsep}{os.environ.get('PATH', '')}")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run([str(BINARY), "--no-config", "generate", "--spec", str(path), "--output",
                           str(tmp_path / f"out-{name}")], capture_output=True, text=True, timeout=120, env=env)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), done


def growth(tmp_path, make, n, rounds=5):
    """The ratio of the best times at 2n and n, and the first run at 2n. Runs at n and 2n alternate, two rounds at
    least and up to `rounds` while the ratio is not yet below GROWTH: a moment of load slows one run, never all the
    runs of one size, while a quadratic cost stays near 4 in every round."""
    specs = {size: make(size) for size in (n, 2 * n)}
    best = {size: float("inf") for size in specs}
    first = None
    for attempt in range(rounds):
        for size, spec in specs.items():
            seconds, done = generate(tmp_path, spec, f"{size}-{attempt}")
            best[size] = min(best[size], seconds)
            if size == 2 * n and first is None:
                first = done
        ratio = best[2 * n] / max(best[n], 0.05)
        if attempt >= 1 and ratio < GROWTH:
            break
    return ratio, first


def test_many_properties_cost_linear_time(tmp_path):
    ratio, done = growth(tmp_path, many_properties, 12000)
    assert done.returncode == 0, done.stderr
    model = (tmp_path / "out-24000-0" / "src" / "big" / "types" / "big.py").read_text()
    assert "    p23999: typing.Optional[str] = None\n" in model
    assert ratio < GROWTH, ratio


@pytest.mark.parametrize("shape", ["link first", "string first", "integer first"])
def test_a_long_one_of_chain_is_refused_in_linear_time(tmp_path, shape):
    ratio, done = growth(tmp_path, lambda n: one_of_chain(n, shape), 3000)
    assert done.returncode == 1
    assert ('component schema "S0" starts a chain of 6001 type modules that import one another (S0 → … → S6000)'
            in done.stderr), done.stderr
    assert ratio < GROWTH, ratio


def test_a_long_all_of_chain_is_refused_in_linear_time(tmp_path):
    ratio, done = growth(tmp_path, all_of_chain, 2000)
    assert done.returncode == 1
    assert ('component schema "S0" starts a chain of 4001 type modules that import one another (S0 → … → S4000)'
            in done.stderr), done.stderr
    assert ratio < GROWTH, ratio


def case_pair_chain(n):
    # L_i and l_i share the type name L_i and lower alike until l_{i-1}, which each refers to, is named apart from
    # L_{i-1}: the chain is named apart one link after another, where lowering the whole document again for each link
    # would cost the square of its length.
    def ref(key):
        return {"$ref": f"#/components/schemas/{key}"}

    schemas = {"L0": {"type": "object", "properties": {"v": {"type": "string"}}},
               "l0": {"type": "object", "properties": {"v": {"type": "integer"}}}}
    for i in range(1, n + 1):
        schemas[f"L{i}"] = {"type": "object", "properties": {"next": ref(f"L{i - 1}")}}
        schemas[f"l{i}"] = {"type": "object", "properties": {"next": ref(f"l{i - 1}")}}
    paths = {"/x": {"get": {"operationId": "getX", "responses": {"200": {
        "description": "ok", "content": {"application/json": {"schema": ref(f"L{n}")}}}}}}}
    return document(schemas, paths)


def test_a_chain_of_keys_in_case_pairs_is_named_apart_in_linear_time(tmp_path):
    ratio, done = growth(tmp_path, case_pair_chain, 200)
    # Refused once every link is named apart (the names made of each are the test of the valid documents).
    assert done.returncode == 1
    assert 'component schema "L400" starts a chain of 401 type modules' in done.stderr, done.stderr
    assert ratio < GROWTH, ratio


def many_placeholders(n):
    # One path of n placeholders, its parameters declared in the reverse order, so that each takes its place by
    # where its placeholder stands.
    path = "/" + "/".join(f"{{p{i}}}" for i in range(n))
    parameters = [{"name": f"p{i}", "in": "path", "required": True, "schema": {"type": "string"}}
                  for i in reversed(range(n))]
    return document({}, {path: {"get": {"operationId": "g", "parameters": parameters,
                                        "responses": {"200": {"description": "ok"}}}}})


def test_a_path_of_many_placeholders_costs_linear_time(tmp_path):
    ratio, done = growth(tmp_path, many_placeholders, 5000)
    assert done.returncode == 0, done.stderr
    client = (tmp_path / "out-10000-0" / "src" / "big" / "client.py").read_text()
    signature = client[client.index("    def g("):]
    assert signature.index("p9998: str,") < signature.index("p9999: str,") < signature.index("request_options")
    assert signature.index("p0: str,") < signature.index("p1: str,") < signature.index("p10: str,")
    assert ratio < GROWTH, ratio


def large_enum(n):
    values = [f"v{i}" for i in range(n)]
    parameter = {"name": "e", "in": "query", "schema": {"$ref": "#/components/schemas/E"},
                 "example": {"enum": values + ["more"]}}  # a value, not a schema: not counted
    paths = {"/e": {"get": {"operationId": "getE", "parameters": [parameter],
                            "responses": {"200": {"description": "ok"}}}}}
    return document({"E": {"type": "string", "enum": values}}, paths)


def test_an_enum_too_large_to_write_is_refused_before_it_is_lowered(tmp_path):
    seconds, done = generate(tmp_path, large_enum(100000), "largest")
    assert done.returncode == 0, done.stderr
    assert "    V99999 = \"v99999\"\n" in (tmp_path / "out-largest" / "src" / "big" / "types" / "e.py").read_text()
    seconds, done = generate(tmp_path, large_enum(100001), "too-large")
    assert done.returncode == 1
    assert done.stderr == (
        f"tolvane: invalid OpenAPI document {tmp_path / 'too-large.json'}: the schema at components/schemas/E has "
        "100001 enum values, more than the 100000 that tolvane writes into one module (about 130 bytes of Python "
        "each, which ruff formats in memory); declare it a string without `enum`, or split the enum\n")
    assert seconds < 2
    assert not (tmp_path / "out-too-large").exists()


def rings(*sizes):
    # Each ring a cycle of models, each referring to the next.
    schemas = {}
    for ring, n in enumerate(sizes):
        for i in range(n):
            schemas[f"R{ring}S{i}"] = {"type": "object", "properties": {
                "a": {"type": "string"}, "r": {"$ref": f"#/components/schemas/R{ring}S{(i + 1) % n}"}}}
    return document(schemas)


@pytest.mark.parametrize("sizes, largest, names", [((1501,), 1501, 1501 * 1501), ((40, 1100, 1100), 1100, 2421600)])
def test_reference_cycles_whose_modules_would_be_too_large_are_refused(tmp_path, sizes, largest, names):
    seconds, done = generate(tmp_path, rings(*sizes), "rings")
    assert done.returncode == 1
    first = 1 if sizes[0] < largest else 0
    assert done.stderr.endswith(
        f': component schema "R{first}S0" is on a reference cycle of {largest} types; each type module on a cycle '
        f"imports and names every type of its cycle, {names} names on this document's cycles, more than the "
        "2250000 that tolvane writes (about 40 bytes of Python each); break the cycle, for example by referring "
        "to some of its types by an id property instead of a $ref\n"), done.stderr
    assert seconds < 2


def test_a_reference_cycle_within_the_bound_is_generated(tmp_path):
    seconds, done = generate(tmp_path, rings(300), "ring")
    assert done.returncode == 0, done.stderr
    module = (tmp_path / "out-ring" / "src" / "big" / "types" / "r0s0.py").read_text()
    assert "R0S299=R0S299)" in module
