"""Every record of every subcommand's --json output holds to its JSON Schema in schema/.

    /usr/bin/python3 schema_test.py --wwpass PROGRAM --schema FOLDER [unittest arguments]
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import unittest

import jsonschema

ARGS = None
SCHEMAS = {}
STORE = {}  # by $id, so that one schema's $ref finds another

MIDGAME = ["PARTY_KONAMIMAN", "PARTY_KONAMILADY", "PARTY_GOEMON", "KEY_GOEMON", "WEAPON_GOEMON",
           "--bullet", "120", "--encryption", "2"]
REFERENCE = "ツソアタイツアヤアタエツツソ"
MISREAD = "チロミヲチヲノチイソホチテロ"
# Small pictures of every kind the decoder takes, kept as the decoding fuzzer's seeds.
PICTURES = pathlib.Path(__file__).resolve().parents[1] / "fuzz/corpus/fuzz_read_image_file"


def run(*arguments, stdin="", statuses=(0, 1)):
    done = subprocess.run([ARGS.wwpass, *arguments], input=stdin.encode(), capture_output=True,
                          check=False, timeout=120, env={**os.environ, "LC_ALL": "C.UTF-8"})
    if done.returncode not in statuses:
        raise AssertionError(f"wwpass {' '.join(arguments)}: status {done.returncode}: "
                             f"{done.stderr.decode(errors='replace')}")
    return [json.loads(line) for line in done.stdout.decode().splitlines()]


def validate(record, kind):
    resolver = jsonschema.RefResolver.from_schema(SCHEMAS[kind], store=STORE)
    jsonschema.Draft202012Validator(SCHEMAS[kind], resolver=resolver).validate(record)


def rule_names():
    variants = SCHEMAS["wwpass-common"]["$defs"]["findings"]["items"]["oneOf"]
    return [variant["properties"]["rule"]["const"] for variant in variants]


class SchemaTest(unittest.TestCase):
    def assert_findings_follow_lines(self, record):
        """Each finding is the record of the line at its place, at that line's level."""
        if "findings" not in record:
            return
        self.assertEqual(len(record["findings"]), len(record["lines"]))
        for finding, line in zip(record["findings"], record["lines"]):
            level = "Error" if line.startswith("（エラー）") else "Warning"
            self.assertEqual(finding["level"], level, line)

    def test_schemas_are_valid_schemas(self):
        for kind, schema in SCHEMAS.items():
            with self.subTest(kind):
                jsonschema.Draft202012Validator.check_schema(schema)

    def test_each_subcommand_writes_records_of_its_kind(self):
        made = run("fabricate", "--json", "--seed", "1", *MIDGAME)[0]
        long_line = made["password"] + "アイウ"
        # Each case: the arguments, standard input, and the kind of each record in order (the
        # last kind repeats for the rest).
        cases = [
            (["analyze", "--json", made["password"], REFERENCE, "アイウ", MISREAD, long_line], "",
             ["analysis"]),
            (["analyze", "--json"], f"{made['display']}\n\xff\n{REFERENCE}\n", ["analysis"]),
            (["explain", "--json", made["password"], REFERENCE, "アイウ", MISREAD], "",
             ["explain"]),
            (["explain", "--json"], f"{made['password']}\n", ["explain"]),
            (["fabricate", "--json", *MIDGAME], "", ["fabrication"]),
            (["fabricate", "--json", "--bullet", "99999", "WEAPON_FUMA"], "", ["fabrication"]),
            (["fabricate", "--json", "--state-json", "-"], json.dumps(made), ["fabrication"]),
            (["repair", "--json", MISREAD], "", ["repair-candidate"]),
            (["repair", "--json", made["password"]], "", ["repair-candidate"]),
            (["repair", "--json", "アイウエオ"], "", ["listing-totals"]),
            (["search", "--json", "--limit", "3", "コナミ？？？？？？？？？？？"], "",
             ["search-match"]),
            (["search", "--json", "--anywhere", "--limit", "2", "コナミ", "RICE_BALL"], "",
             ["search-match"]),
            (["search", "--json", REFERENCE, "--limit", "0"], "", []),
            (["search", "--json", "--count", "--anywhere", "コナミ"], "", ["search-count"]),
            # A picture without a password, and a file that is not there (status 3).
            (["read", "--json", str(PICTURES / "grey.png"), "/nonexistent/picture.png"], "",
             ["read"]),
        ]
        for arguments, stdin, kinds in cases:
            with self.subTest(" ".join(arguments)):
                records = run(*arguments, stdin=stdin, statuses=(0, 1, 3))
                listing = arguments[0] in ("repair", "search") and "--count" not in arguments
                if listing:
                    # A listing ends with its totals, and they count what came before.
                    self.assertGreater(len(records), 0)
                    validate(records[-1], "listing-totals")
                    self.assertEqual(records[-1]["totals"]["listed"], len(records) - 1)
                    records = records[:-1]
                    kinds = kinds if kinds != ["listing-totals"] else []
                self.assertEqual(len(records) > 0, len(kinds) > 0)
                for index, record in enumerate(records):
                    validate(record, kinds[min(index, len(kinds) - 1)])
                    self.assert_findings_follow_lines(record)

    def test_a_record_off_its_contract_is_refused(self):
        made = run("fabricate", "--json", *MIDGAME)[0]
        misread = run("analyze", "--json", MISREAD)[0]
        finding = misread["findings"][0]
        wrong = [("analysis", {**misread, "findings": [{**finding, "values": {}}]}),
                 ("analysis", {**misread, "findings": [{**finding, "rule": "no_such_rule"}]}),
                 ("analysis", {**misread, "findings": [{**finding, "level": "Warning"}]}),
                 ("analysis", run("fabricate", "--json")[0]),
                 ("fabrication", {**made, "checksum": "15"}),
                 ("fabrication", {key: value for key, value in made.items() if key != "fits"}),
                 ("search-match", {**run("search", "--json", "--limit", "1",
                                         "？？？？？？？？？？？？？？")[0], "extra": 1})]
        for kind, record in wrong:
            with self.subTest(kind):
                with self.assertRaises(jsonschema.ValidationError):
                    validate(record, kind)

    def test_the_readme_names_every_rule(self):
        readme = (ARGS.schema.parent / "README.md").read_text(encoding="utf-8")
        documented = re.findall(r"^ *\| `([a-z_]+)` \|", readme, flags=re.MULTILINE)
        self.assertEqual(sorted(documented), sorted(rule_names()))
        self.assertEqual(len(set(rule_names())), len(rule_names()))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--schema", required=True, type=pathlib.Path)
    ARGS, rest = parser.parse_known_args()
    for path in sorted(ARGS.schema.glob("*.schema.json")):
        schema = json.loads(path.read_text(encoding="utf-8"))
        SCHEMAS[path.name.removesuffix(".schema.json")] = schema
        STORE[schema["$id"]] = schema
    unittest.main(argv=[sys.argv[0], *rest])


if __name__ == "__main__":
    main()
