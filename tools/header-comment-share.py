#!/usr/bin/env python3
"""Share of the engine's public functions that carry a comment in their header.

Counts, in every header under engine/src/<module>/, the function declarations a caller can
reach: free functions at namespace scope and the public members of classes and structs
(a struct starts public, a class private), constructors and destructors among them.
Operators, deleted or defaulted members and macro lines are left out. A declaration counts
as commented when a comment ends on the line just above it or its own line ends in one; a
declaration under another that shares its comment counts as uncommented, so the share is a
floor: a getter whose name says it all needs no comment and stays uncounted.

Prints one row per module and the total; --list names the uncommented declarations.

    tools/header-comment-share.py [--root DIR] [--list] [module ...]
"""

import argparse
import os
import re
import sys

KEYWORDS = {"return", "if", "for", "while", "switch", "else", "do", "case", "delete", "new",
            "sizeof", "static_assert", "throw", "using", "typedef", "friend", "goto"}
DECL = re.compile(r"^(?:[\w:<>,\*&\s~\[\]]*?[\s\*&>])?(~?\w+|operator\s*\S+?)\s*\(")
SCOPE_OPEN = re.compile(r"\b(class|struct|union)\s+(?:alignas\([^)]*\)\s*)?(\w+)[^;()]*$")


def strip_strings(line):
    return re.sub(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'', '""', line)


def scan(path):
    """Yields (line number, name, commented) for each public function declaration."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    # Each scope: [kind, access, class name]. kind: "ns" (file or namespace), "class", "body".
    stack = [["ns", "public", None]]
    pending = None  # the scope the next "{" opens
    paren = 0  # open parentheses carried over from earlier lines of one declaration
    in_block = False
    prev_comment = False  # the last non-blank line was a comment
    continued = False  # the last code line left a declaration open (an initialiser list follows)
    for number, raw in enumerate(lines, 1):
        text = raw.strip()
        if in_block:
            if "*/" in text:
                in_block = False
                prev_comment = True
            continue
        if not text:
            prev_comment = False
            continue
        if text.startswith("//"):
            prev_comment = True
            continue
        if text.startswith("/*"):
            if "*/" not in text:
                in_block = True
            else:
                prev_comment = True
            continue
        code = strip_strings(text)
        trailing = "//" in code
        code = code.split("//")[0].strip()
        if code.startswith("#"):
            prev_comment = False
            continue
        top = stack[-1]
        at_decl_scope = paren == 0 and (top[0] == "ns" or (top[0] == "class" and top[1] == "public"))
        access = re.match(r"^(public|private|protected)\s*:", code)
        if access and top[0] == "class":
            top[1] = access.group(1)
            prev_comment = False
            continue
        # A template head belongs to the declaration under it, comment and all.
        if re.match(r"^template\s*<[^()]*$", code):
            continue
        if at_decl_scope and not continued and not code.startswith((":", ",")):
            m = DECL.match(code)
            if m and not re.match(r"^[A-Z_][A-Z0-9_]*\s*\(", code) and not re.match(r"\(\s*\*", code[m.end() - 1:]):
                name = m.group(1)
                first = re.split(r"[\s\*&<:(]", code, 1)[0]
                skip = (first in KEYWORDS or name in KEYWORDS or name.startswith(("operator", "__"))
                        or re.search(r"=\s*(delete|default)\b", code)
                        or (top[0] == "ns" and not re.search(r"\)\s*(const\s*)?(noexcept\s*)?"
                                                             r"(override\s*)?[;{]|\)\s*$|,\s*$", code)
                            and code.count("(") == code.count(")")))
                if not skip:
                    commented = prev_comment or trailing
                    yield number, (top[2] + "::" if top[2] else "") + name, commented
        # Track scopes and parentheses on this line.
        opener = SCOPE_OPEN.search(code.split("{")[0]) if paren == 0 else None
        if opener and not re.match(r"^\s*(enum|friend)\b", code):
            pending = ["class", "public" if opener.group(1) != "class" else "private", opener.group(2)]
        elif re.match(r"^(namespace|extern)\b", code):
            pending = ["ns", "public", None]
        for ch in code:
            if ch == "(":
                paren += 1
            elif ch == ")":
                paren = max(0, paren - 1)
            elif ch == "{":
                stack.append(pending if pending else ["body", "public", None])
                pending = None
            elif ch == "}":
                if len(stack) > 1:
                    stack.pop()
            elif ch == ";" and paren == 0:
                pending = None
        # A constructor's initialiser list goes on after a line ending in ")" or ",".
        macro = re.match(r"^[A-Z_][A-Z0-9_]*\s*\(", code) is not None
        continued = paren == 0 and not macro and code.endswith((")", ",")) and top[0] != "body"
        prev_comment = False


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", "engine", "src"))
    parser.add_argument("--list", action="store_true", help="name the uncommented declarations")
    parser.add_argument("modules", nargs="*")
    args = parser.parse_args()
    modules = args.modules or sorted(d for d in os.listdir(args.root) if os.path.isdir(os.path.join(args.root, d)))
    total = commented_total = 0
    for module in modules:
        folder = os.path.join(args.root, module)
        count = commented = 0
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".h"):
                continue
            for number, function, has in scan(os.path.join(folder, name)):
                count += 1
                commented += has
                if args.list and not has:
                    print(f"  {module}/{name}:{number}: {function}")
        total += count
        commented_total += commented
        share = 100.0 * commented / count if count else 0.0
        print(f"{module:10} {commented:5} / {count:5}  {share:5.1f} %")
    share = 100.0 * commented_total / total if total else 0.0
    print(f"{'total':10} {commented_total:5} / {total:5}  {share:5.1f} %")
    return 0


if __name__ == "__main__":
    sys.exit(main())
