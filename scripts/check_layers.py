#!/usr/bin/env python3
"""Checks that the include graph of src/ runs one way: a folder includes only itself and the layers below it.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script's folder)
Prints each upward, sideways or unknown include as "file:line: message" and exits with status 1 when there is one.
"""
import pathlib
import re
import sys

# Bottom to top. A folder may include its own files and those of any folder in a lower row; folders in one row
# do not include each other, except the folders of one entry joined by "+" (a unit). The document model (its
# records, their tables and field kinds) lies below its readers, which alone know how a kind is read; the readers
# and JSON text reading share buffered content, so they form one unit.
LAYERS = [
    ["platform"],
    ["base"],
    ["json", "yaml"],
    ["naming"],
    ["settings"],
    ["config_schema"],
    ["openapi/model"],
    ["openapi/read+openapi/json_text"],
    ["openapi/query"],
    ["openapi/refs"],
    ["openapi/passes"],
    ["openapi/load"],
    ["ir/types"],
    ["ir/api"],
    ["document_refusals"],
    ["name_refusals"],
    ["pyfmt", "markdown", "comparison_text"],
    # The departure rules read the trees they compare, never how emission writes them: what both need lies below.
    ["emit", "departures"],
    ["pipeline"],
    ["parity"],
    ["compare"],
    ["cli"],
    ["main.cc", "operator_new.cc", "allocator_options.cc", "tools"],
]
# Folders that may include any folder of the table.
UNCHECKED_INCLUDERS = {"tools"}
# The order inside a folder of the table, bottom to top, by the same rules: "" names the files directly in it.
# Emission: the Python text helpers and the template engine, then what the writers share (example values) and the
# type modules, the package files, the clients, the documents that show the clients, and the driver at the top.
INNER_LAYERS = {
    "emit": [
        ["python"],
        ["templating"],
        ["examples", "types"],
        ["package"],
        ["clients"],
        ["documentation"],
        [""],
    ],
    # The refusals, by the stage whose data they read, in the order the stages run: what every stage shares (the
    # refusal ids and messages, places, small helpers), the raw value tree, the loaded document, the lowered API.
    # A later stage may reuse an earlier stage's readers; no file lies directly in the folder.
    "document_refusals": [
        ["shared"],
        ["raw"],
        ["loaded"],
        ["lowered"],
    ],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_table():
    """Folder -> (row, unit); folders of one unit may include each other."""
    table = {}
    for row, folders in enumerate(LAYERS):
        for entry in folders:
            for folder in entry.split("+"):
                table[folder] = (row, entry)
    return table


def folder_of(relative, table):
    """The table folder a path under src/ belongs to (the longest matching prefix), or None."""
    parts = relative.split("/")
    for depth in range(len(parts), 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in table:
            return candidate
    return None


def inner_folder(folder, relative):
    """The inner folder of INNER_LAYERS[folder] a path under that folder belongs to ("" for its own files)."""
    rest = relative[len(folder) + 1:].split("/")
    return rest[0] if len(rest) > 1 else ""


def inner_problem(folder, relative, included):
    """Why an include from one file of `folder` into another runs the wrong way inside it, or None."""
    rows = {name: row for row, names in enumerate(INNER_LAYERS[folder]) for name in names}
    source, target = inner_folder(folder, relative), inner_folder(folder, included)
    for name in (source, target):
        if name not in rows:
            place = f"the folder {folder}/{name} is" if name else f"{folder}'s own files are"
            return f"{place} not in the inner layer table of {folder}"
    if source == target or rows[target] < rows[source]:
        return None
    direction = "upward" if rows[target] > rows[source] else "sideways"
    source_name, target_name = (f"{folder}/{name}" if name else f"{folder}'s own files" for name in (source, target))
    return (f"{direction} include of {included} from {source_name} (inner layer {rows[source]}) into {target_name}"
            f" (inner layer {rows[target]})")


def check(src):
    table = layer_table()
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cc", ".def") or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        source = folder_of(relative, table)
        if source is None:
            problems.append(f"{path}:1: the folder of {relative} is not in the layer table")
            continue
        if source in UNCHECKED_INCLUDERS:
            continue
        source_row, source_unit = table[source]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            target = folder_of(included, table)
            if target is None:
                problems.append(f"{path}:{number}: includes {included}, whose folder is not in the layer table")
                continue
            target_row, target_unit = table[target]
            if target_unit == source_unit and target == source and source in INNER_LAYERS:
                problem = inner_problem(source, relative, included)
                if problem:
                    problems.append(f"{path}:{number}: {problem}")
                continue
            if target_unit == source_unit or target_row < source_row:
                continue
            direction = "upward" if target_row > source_row else "sideways"
            problems.append(f"{path}:{number}: {direction} include of {included} from {source} (layer {source_row})"
                            f" into {target} (layer {target_row})")
    return problems


def main(argv):
    src = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src"
    if not src.is_dir():
        print(f"check_layers: {src} is not a directory", file=sys.stderr)
        return 2
    problems = check(src)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
