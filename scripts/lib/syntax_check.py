"""Runs every compile of a CMake build's compile_commands.json as a check only (the
compiler's -fsyntax-only: the whole front end, templates instantiated, no code made), side
by side on every core, and prints what the compiler refused. Exits 1 when it refused any.

Usage: syntax_check.py <build folder> [<folder>]: with a folder, only the sources under it.
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The options that name the object and dependency files, with the word each takes.
OUTPUTS = {"-o": 1, "-MF": 1, "-MT": 1, "-MQ": 1, "-MD": 0, "-MMD": 0}


def check_only(command):
    words = shlex.split(command)
    kept, skip = [], 0
    for word in words:
        if skip:
            skip -= 1
        elif word in OUTPUTS:
            skip = OUTPUTS[word]
        else:
            kept.append(word)
    return kept + ["-fsyntax-only"]


def run(entry):
    done = subprocess.run(check_only(entry["command"]), cwd=entry["directory"], capture_output=True)
    return entry["file"], done.returncode, done.stderr.decode(errors="replace")


def main():
    build = sys.argv[1]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    if len(sys.argv) > 2:
        entries = [e for e in entries if e["file"].startswith(sys.argv[2])]
    refused = []
    with ThreadPoolExecutor(len(os.sched_getaffinity(0)) or 1) as pool:
        for source, status, errors in pool.map(run, entries):
            if status != 0:
                refused.append(source)
                sys.stdout.write(errors)
    print(f"{len(entries)} sources checked, {len(refused)} refused")
    for source in refused:
        print(f"  refused: {source}")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
