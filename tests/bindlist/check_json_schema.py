#!/usr/bin/env python3
"""Checks JSON documents against bindlist's schema (JSON Schema, draft 2020-12).

usage: check_json_schema.py SCHEMA valid|invalid DOCUMENT...
Exits 0 when every document is as expected, 1 when one is not, 77 when
python3 has no jsonschema module to check with.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("jsonschema is not installed", file=sys.stderr)
    sys.exit(77)


def main():
    schema_path, expected, documents = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(schema_path, encoding="ascii") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    wrong = 0
    for path in documents:
        with open(path, encoding="ascii") as f:
            document = json.load(f)
        errors = list(validator.iter_errors(document))
        if expected == "valid" and errors:
            print(f"{path}: rejected: {errors[0].message}")
            wrong += 1
        elif expected == "invalid" and not errors:
            print(f"{path}: accepted, though it is no document bindlist writes")
            wrong += 1
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
