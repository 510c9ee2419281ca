#!/usr/bin/env python3
"""Mutation pass: puts one small plausible fault at a time into a source file,
rebuilds, runs the test suite and counts the faults the suite catches.

It never touches the tree it is started from: it exports a commit into a
scratch folder (git archive), builds there, and writes each mutant only into
that copy, restoring the file after every run.

  tests/mutation/mutate.py --rev main --work /tmp/mut-before \\
      --per-file 10 src/shell/reconfigure_save.cpp src/pcside/console.cpp

The same file content, seed and count always give the same mutants, so a
pass before and one after new tests compare like with like; --patch puts
the new tests over the older tree when the sources moved on meanwhile.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import time

# Binary operators stand between blanks in this code base; templates and
# shifts do not, so a blank on either side tells the two apart.
RELATIONAL_SWAPS = {
    " < ": " <= ", " <= ": " < ", " > ": " >= ", " >= ": " > ",
    " == ": " != ", " != ": " == ", " && ": " || ", " || ": " && ",
}
RELATIONAL = re.compile(r" (<=|>=|==|!=|<|>|&&|\|\|) ")
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.'])")
BOOLEAN = re.compile(r"\b(true|false)\b")
IF_OPEN = re.compile(r"\b(if|while) \(")


def blank_literals(line):
    """The line with string and character literals and // comments blanked,
    so that operators and numbers inside texts are never mutated."""
    out = list(line)
    i, n = 0, len(line)
    while i < n:
        c = line[i]
        if c == "/" and i + 1 < n and line[i + 1] == "/":
            for j in range(i, n):
                out[j] = " "
            break
        if c in "\"'":
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            for k in range(i, min(j + 1, n)):
                out[k] = " "
            i = j + 1
            continue
        i += 1
    return "".join(out)


def matching_paren(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def is_code(stripped):
    return stripped and not stripped.startswith(("#", "//", "*", "/*", "namespace", "using", "static_assert"))


def candidates(lines):
    """Every mutation the operators offer: (line index, new line, description)."""
    found = []
    previous_end = "{"
    for idx, line in enumerate(lines):
        stripped = line.strip()
        if not is_code(stripped):
            continue
        masked = blank_literals(line)
        for m in RELATIONAL.finditer(masked):
            old = m.group(0)
            new = line[: m.start()] + RELATIONAL_SWAPS[old] + line[m.end():]
            found.append((idx, new, f"'{old.strip()}' -> '{RELATIONAL_SWAPS[old].strip()}'"))
        for m in NUMBER.finditer(masked):
            value = int(m.group(1))
            for delta in (1, -1):
                if value + delta < 0:
                    continue
                new = line[: m.start()] + str(value + delta) + line[m.end():]
                found.append((idx, new, f"{value} -> {value + delta}"))
        for m in BOOLEAN.finditer(masked):
            flipped = "false" if m.group(1) == "true" else "true"
            found.append((idx, line[: m.start()] + flipped + line[m.end():], f"{m.group(1)} -> {flipped}"))
        for m in IF_OPEN.finditer(masked):
            open_at = m.end() - 1
            close_at = matching_paren(masked, open_at)
            if close_at < 0:
                continue
            inner = line[open_at + 1: close_at]
            if ";" in inner or "=" in inner.replace("==", "").replace("!=", "").replace("<=", "").replace(">=", ""):
                continue  # declarations in conditions do not negate
            new = line[: open_at + 1] + "!(" + inner + ")" + line[close_at:]
            found.append((idx, new, f"negate {m.group(1)} condition"))
        # A whole statement on one line, after the end of another statement.
        if (stripped.endswith(";") and previous_end in ";{}" and not stripped.startswith(("return", "break", "continue", "case", "default"))
                and not re.match(r"^(const |constexpr |static |auto |[\w:<>,* ]+ [\w]+( = |\{|\(|;|\[))", stripped)):
            indent = line[: len(line) - len(line.lstrip())]
            found.append((idx, indent + ";  // deleted\n", "delete statement"))
        previous_end = stripped[-1] if stripped else previous_end
    return found


def run(cmd, cwd, timeout):
    try:
        r = subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
        return r.returncode
    except subprocess.TimeoutExpired:
        return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rev", default="HEAD", help="commit to export into the scratch folder")
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    ap.add_argument("--patch", action="append", default=[],
                    help="a patch (git format-patch) applied to the export, e.g. new tests over an older tree")
    ap.add_argument("--work", required=True, help="scratch folder (made empty); never the repository itself")
    ap.add_argument("--per-file", type=int, default=0, help="mutants sampled per file (0: all)")
    ap.add_argument("--seed", type=int, default=19)
    ap.add_argument("--jobs", type=int, default=4, help="build jobs")
    ap.add_argument("--test-jobs", type=int, default=8)
    ap.add_argument("--tests", default="", help="ctest -R regex (default: the whole suite)")
    ap.add_argument("--timeout", type=int, default=120, help="seconds for one test")
    ap.add_argument("--report", help="file for the report (default: stdout)")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()

    work = os.path.abspath(args.work)
    if os.path.realpath(work).startswith(os.path.realpath(args.repo) + os.sep) or os.path.realpath(work) == os.path.realpath(args.repo):
        sys.exit("the scratch folder must lie outside the repository")
    tree = os.path.join(work, "tree")
    build = os.path.join(work, "build")
    if not os.path.isdir(tree):
        os.makedirs(tree)
        archive = subprocess.run(["git", "-C", args.repo, "archive", args.rev], check=True, stdout=subprocess.PIPE).stdout
        subprocess.run(["tar", "-x", "-C", tree], input=archive, check=True)
        for patch in args.patch:
            subprocess.run(["git", "apply", os.path.abspath(patch)], cwd=tree, check=True)
    subprocess.run(["cmake", "-S", tree, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    # No debug information: each mutant relinks many programs.
                    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"]
                   + (["-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"] if shutil.which("ld.lld") else []),
                   check=True, stdout=subprocess.DEVNULL)
    build_cmd = ["cmake", "--build", build, "-j", str(args.jobs)]
    test_cmd = ["ctest", "--test-dir", build, "-j", str(args.test_jobs), "--timeout", str(args.timeout), "--stop-on-failure"]
    if args.tests:
        test_cmd += ["-R", args.tests]
    if run(build_cmd, tree, 3600) != 0:
        sys.exit("the unmutated tree does not build")
    if run(test_cmd, tree, 1800) != 0:
        sys.exit("the unmutated tree fails its tests: no mutant could be judged")

    results = []  # (file, line, description, outcome)
    for rel in args.files:
        path = os.path.join(tree, rel)
        with open(path) as f:
            original = f.read()
        lines = original.splitlines(keepends=True)
        pool = candidates(lines)
        rng = random.Random(f"{args.seed}:{rel}")
        chosen = pool if not args.per_file or args.per_file >= len(pool) else rng.sample(pool, args.per_file)
        chosen.sort(key=lambda c: c[0])
        try:
            for idx, new_line, desc in chosen:
                mutated = lines[:idx] + [new_line if new_line.endswith("\n") else new_line + "\n"] + lines[idx + 1:]
                with open(path, "w") as f:
                    f.write("".join(mutated))
                started = time.time()
                if run(build_cmd, tree, 1200) != 0:
                    outcome = "uncompiled"
                else:
                    rc = run(test_cmd, tree, 1800)
                    outcome = "survived" if rc == 0 else "killed"
                results.append((rel, idx + 1, desc, outcome))
                print(f"{outcome:10} {rel}:{idx + 1} {desc} ({time.time() - started:.0f} s)", flush=True)
        finally:
            with open(path, "w") as f:
                f.write(original)

    report = []
    folders = {}
    for rel, line, desc, outcome in results:
        counts = folders.setdefault(os.path.dirname(rel), {"killed": 0, "survived": 0, "uncompiled": 0})
        counts[outcome] += 1
    report.append(f"{'folder':32} killed survived score (uncompiled)")
    for folder in sorted(folders):
        c = folders[folder]
        judged = c["killed"] + c["survived"]
        score = f"{100 * c['killed'] / judged:.0f} %" if judged else "-"
        report.append(f"{folder:32} {c['killed']:6} {c['survived']:8} {score:>5} ({c['uncompiled']})")
    report.append("")
    report.append("survivors:")
    for rel, line, desc, outcome in results:
        if outcome == "survived":
            report.append(f"  {rel}:{line} {desc}")
    text = "\n".join(report) + "\n"
    if args.report:
        with open(args.report, "w") as f:
            f.write(text)
    print(text)


if __name__ == "__main__":
    main()
