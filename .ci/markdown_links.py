#!/usr/bin/env python3
"""Checks every tracked Markdown file as CommonMark (cmark) renders it.

Every line that starts a heading outside a code block must come out as a
heading (a fence that fails to close turns the rest into code), and every
relative link must lead to a file of the repository and, with a #fragment,
to a heading of that file, named as GitHub names its anchors. Prints one
line of what it found; exits 1 with a line per fault otherwise.
"""
import os
import re
import subprocess
import sys
import urllib.parse
import xml.etree.ElementTree as ElementTree

NAMESPACE = "{http://commonmark.org/xml/1.0}"


def rendered(path):
    xml = subprocess.run(["cmark", "--to", "xml", path], check=True, capture_output=True).stdout
    return ElementTree.fromstring(xml)


def text_of(node):
    return "".join(
        child.text or "" for child in node.iter() if child.tag in (NAMESPACE + "text", NAMESPACE + "code")
    )


def anchors(tree):
    seen = {}
    result = set()
    for heading in tree.iter(NAMESPACE + "heading"):
        slug = re.sub(r"[^\w\- ]", "", text_of(heading).strip().lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def heading_lines(path):
    fenced = False
    count = 0
    with open(path, encoding="utf-8") as markdown:
        for line in markdown:
            if line.startswith("```"):
                fenced = not fenced
            elif not fenced and re.match(r"#+ ", line):
                count += 1
    return count


def main():
    files = subprocess.run(["git", "ls-files", "*.md"], check=True, capture_output=True, text=True).stdout.split()
    trees = {path: rendered(path) for path in files}
    faults = []
    links = 0
    for path, tree in trees.items():
        written = heading_lines(path)
        shown = sum(1 for _ in tree.iter(NAMESPACE + "heading"))
        if written != shown:
            faults.append(f"{path}: {written} headings, of which CommonMark renders {shown}")
        for link in list(tree.iter(NAMESPACE + "link")) + list(tree.iter(NAMESPACE + "image")):
            destination = link.get("destination", "")
            parts = urllib.parse.urlsplit(destination)
            if parts.scheme or destination.startswith("//"):
                continue
            links += 1
            target = path
            if parts.path:
                target = os.path.normpath(os.path.join(os.path.dirname(path), urllib.parse.unquote(parts.path)))
                if not os.path.exists(target):
                    faults.append(f"{path}: the link {destination} leads to no file")
                    continue
            if parts.fragment:
                if target not in trees:
                    faults.append(f"{path}: the link {destination} names a heading of a file that is not Markdown")
                elif parts.fragment not in anchors(trees[target]):
                    faults.append(f"{path}: the link {destination} names no heading of {target}")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        sys.exit(1)
    print(f"markdown: {len(files)} files, {links} relative links and anchors resolve, every heading renders")


main()
