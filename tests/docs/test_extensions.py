"""docs/extensions.md: every `x-tolvane-*` extension that the generator reads has its section, and every worked
example there generates, giving the lines the document shows."""

import pathlib
import re
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests"))
from e2e import generated_sdk  # noqa: E402

EXTENSIONS = (ROOT / "docs" / "extensions.md").read_text()


def extensions_read():
    # Extensions are named in the source as whole keys, or as the rest of an `x-tolvane-` / `x-vorn-` pair.
    names = set()
    for path in (ROOT / "src").rglob("*"):
        if path.suffix not in (".cc", ".h", ".def") or path.parts[-2] == "tools":
            continue
        text = path.read_text()
        names.update(re.findall(r"x-tolvane-[a-z]+(?:-[a-z]+)*", text))
        if path.suffix == ".def":
            names.update("x-tolvane-" + rest for rest in re.findall(r'^TOLVANE_PAIR(?:_AS)?\(\w+, +"([a-z-]+)"', text, re.M))
    names.discard("x-tolvane-rest")  # the name a comment gives to any pair
    return sorted(names)


def sections():
    return dict(re.findall(r"^## `(x-tolvane-[a-z-]+)`[^\n]*\n(.*?)(?=^## |\Z)", EXTENSIONS, re.M | re.S))


def examples():
    # A ```yaml document, then the ```python blocks that follow it: each names a generated file on its first line
    # ("# src/acme/client.py") and lists lines that file holds. A first line "# options: ..." passes options.
    found = []
    for name, body in sections().items():
        blocks = re.findall(r"^```(\w+)\n(.*?)^```\n", body, re.M | re.S)
        for index, (language, text) in enumerate(blocks):
            if language != "yaml":
                continue
            expected = []
            for follower_language, follower in blocks[index + 1:]:
                if follower_language != "python":
                    break
                first, *lines = follower.splitlines()
                expected.append((first.removeprefix("# "), lines))
            found.append(pytest.param(text, expected, id=f"{name}-{index}"))
    return found


def test_every_extension_read_has_its_section():
    assert [name for name in extensions_read() if name not in sections()] == []


def test_every_section_has_an_example():
    assert [name for name, body in sections().items() if "```yaml\n" not in body] == []


@pytest.mark.parametrize("document, expected", examples())
def test_each_example_gives_the_lines_shown(tmp_path, document, expected):
    assert expected, "an example shows no generated lines"
    options = re.match(r"# options: (.*)\n", document)
    (tmp_path / "api.yaml").write_text(document)
    done = generated_sdk.generate(tmp_path / "api.yaml", tmp_path / "out", *(options.group(1).split() if options else []))
    assert done.returncode == 0, done.stderr
    assert done.stderr.startswith("generated "), done.stderr
    for file, lines in expected:
        text = (tmp_path / file).read_text().splitlines()
        assert [line for line in lines if line not in text] == [], file
