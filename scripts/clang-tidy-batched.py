#!/usr/bin/env python3
"""run-clang-tidy-14 over the sources of a build, several sources to a translation unit.

Most of clang-tidy's time on one source goes to the Qt headers it includes: parsing them and
running every check's matchers over their declarations. A batch is one translation unit that
includes several sources compiled with the same command (the sources of one target), so those
headers are parsed and matched once per batch instead of once per source. A finding in a source
of a batch carries the source's own path and line: clang-tidy reports findings in any included
file that the header filter of .clang-tidy admits, and honours NOLINT there as in a main file.

A batch whose sources do not compile together (two of them define the same name in their
unnamed namespaces) is checked again source by source, and only that run's output is kept.

Usage: clang-tidy-batched.py BUILD_DIR SOURCE_REGEX JOBS
Prints what clang-tidy printed, without the command lines; exits 1 on any finding.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

BATCH_SIZE = 8
TIDY = ["run-clang-tidy-14", "-quiet", "-extra-arg=-w"]
# Checks that read a batch's own includes of sources as a fault.
BATCH_ONLY_CHECKS = "-checks=-bugprone-suspicious-include"
# run-clang-tidy-14 always asks for colours; the log reads better without them.
ANSI_COLOUR = re.compile(r"\x1b\[[0-9;]*m")
FINDING = re.compile(r": (warning|error): ")


def command_without_file(entry):
    """The entry's command as a list, without its output and input arguments."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept = []
    skip_next = False
    for arg in args:
        if skip_next:
            skip_next = False
            continue
        if arg == "-o":
            skip_next = True
            continue
        if arg == "-c" or os.path.normpath(os.path.join(entry["directory"], arg)) == entry["file"]:
            continue
        kept.append(arg)
    return kept


def make_batches(database, wanted):
    """The sources that wanted matches, BATCH_SIZE at a time among those of one command."""
    groups = {}
    for entry in database:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if wanted.search(source):
            key = (entry["directory"], tuple(command_without_file(entry)))
            groups.setdefault(key, []).append(source)
    batches = []
    for (directory, command), sources in sorted(groups.items()):
        sources.sort()
        for start in range(0, len(sources), BATCH_SIZE):
            batches.append({"directory": directory, "command": list(command),
                            "members": sources[start:start + BATCH_SIZE]})
    return batches


def write_batches(batches, out_dir):
    """Writes each batch as a source and all of them as a compilation database in out_dir."""
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    entries = []
    for number, batch in enumerate(batches):
        path = os.path.join(out_dir, "tidy-batch-%03d.cpp" % number)
        with open(path, "w", encoding="utf-8") as f:
            f.write("// Written for clang-tidy: one translation unit of several sources.\n")
            f.writelines('#include "%s"\n' % member for member in batch["members"])
        batch["file"] = path
        entries.append({"directory": batch["directory"], "file": path,
                        "arguments": batch["command"] + ["-c", path]})
    with open(os.path.join(out_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(entries, f)


def run_tidy(database_dir, files_regex, jobs, extra=()):
    """Runs run-clang-tidy-14; returns its exit status and its output split by checked file."""
    result = subprocess.run(TIDY + list(extra) + ["-j", str(jobs), "-p", database_dir, files_regex],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    blocks = {}
    current = None
    for line in ANSI_COLOUR.sub("", result.stdout).splitlines():
        if line.startswith("clang-tidy-14 "):
            current = line.rsplit(" ", 1)[-1]
            blocks.setdefault(current, [])
        elif current is not None:
            blocks[current].append(line)
        else:
            blocks.setdefault("", []).append(line)
    return result.returncode, blocks


def main():
    build_dir, source_regex, jobs = os.path.abspath(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        database = json.load(f)
    out_dir = os.path.join(build_dir, "tidy-batches")
    pending = make_batches(database, re.compile(source_regex))
    sources = sum(len(b["members"]) for b in pending)
    first_batches = len(pending)

    printed = []
    failed = False
    alone = []
    # A batch that does not compile loses the sources its errors are in, which are checked
    # alone; the rest go on as a smaller batch in the next round.
    while pending:
        write_batches(pending, out_dir)
        _, blocks = run_tidy(out_dir, re.escape(out_dir + os.sep), jobs, [BATCH_ONLY_CHECKS])
        printed.extend(blocks.pop("", []))
        next_round = []
        for batch in pending:
            output = blocks.get(batch["file"], [])
            if not any("[clang-diagnostic-error]" in line for line in output):
                printed.extend(output)
                failed = failed or any(FINDING.search(line) for line in output)
                continue
            in_error = {m for m in batch["members"]
                        if any(line.startswith(m + ":") and ": error: " in line
                               for line in output)} or set(batch["members"])
            alone.extend(m for m in batch["members"] if m in in_error)
            rest = [m for m in batch["members"] if m not in in_error]
            if len(rest) > 1:
                next_round.append(dict(batch, members=rest))
            else:
                alone.extend(rest)
        pending = next_round

    if alone:
        one_by_one = "^(" + "|".join(re.escape(m) for m in alone) + ")$"
        status, blocks = run_tidy(build_dir, one_by_one, jobs)
        for lines in blocks.values():
            printed.extend(lines)
        failed = failed or status != 0
    print("\n".join(printed))
    print("clang-tidy: %d sources in %d batches, %d of them checked alone"
          % (sources, first_batches, len(alone)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
