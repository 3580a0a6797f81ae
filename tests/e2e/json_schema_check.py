#!/usr/bin/env python3
"""Checks a program's JSON document against its schema, for the end-to-end
tests.

    json_schema_check.py SCHEMA DOCUMENT   exit 0 valid, 1 not, with why
    json_schema_check.py --probe           exit 0 when the check can run here,
                                           else 77 and the reason

The schema must itself be a valid draft 2020-12 schema; a member named twice
in the document is refused too, as no JSON Schema sees it.
"""

import json
import sys

SKIPPED = 77

try:
    import jsonschema
    VALIDATOR = jsonschema.Draft202012Validator
except (ImportError, AttributeError):
    VALIDATOR = None


def unique_members(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f"member {key!r} twice in one object")
        seen[key] = value
    return seen


def main():
    if VALIDATOR is None:
        print("skipped: python3's jsonschema with draft 2020-12 (Debian: python3-jsonschema) is not installed")
        return SKIPPED
    if sys.argv[1:] == ["--probe"]:
        return 0
    schema_path, document_path = sys.argv[1:3]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    VALIDATOR.check_schema(schema)
    try:
        with open(document_path, encoding="utf-8", errors="surrogateescape") as f:
            document = json.loads(f.read(), object_pairs_hook=unique_members)
    except ValueError as error:
        print(f"{document_path}: not JSON: {error}")
        return 1
    errors = sorted(VALIDATOR(schema).iter_errors(document), key=lambda e: list(e.absolute_path))
    for error in errors:
        where = "/".join(str(p) for p in error.absolute_path)
        print(f"{document_path}: at /{where}: {error.message}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
