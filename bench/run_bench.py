#!/usr/bin/env python3
"""The whole program on big reports, against cat and the same job in awk.

Generates deterministic reports (a few heading lines, then body lines of 20
to 120 bytes with CR LF), then runs each command several times, alternating:

  cat in > out                     the floor: a plain copy
  drovalin in out > /dev/null      standard output to the null device
  drovalin in out > file           standard output to a file
  mawk / gawk                      the same job: heading lines to standard
                                   output, every later line but the last,
                                   less three bytes, to the output file and
                                   to standard output (> /dev/null)

and prints the median times, the ratios to cat and to mawk, and the peak
resident memory of drovalin at each size. Before timing, it checks that
drovalin and mawk give the same bytes.
"""

import argparse
import os
import random
import shutil
import statistics
import sys
import time

MIB = 1024 * 1024
SIZES = {"1M": MIB, "16M": 16 * MIB, "256M": 256 * MIB, "1G": 1024 * MIB}
FORMAT_VERSION = 1

AWK_JOB = (
    'heading && /^ / { print; next }'
    ' { heading = 0; if (held) { print line > out; print line }'
    ' line = substr($0, 1, length($0) - 4) "\\r"; held = 1 }'
)
AWK_BEGIN = "BEGIN { heading = 1 }"

TIME = "/usr/bin/time"  # GNU time

TARGET_CAT_RATIO = 2.5
TARGET_MAWK_SPEEDUP = 2.5
TARGET_RSS_KIB = 8 * 1024


# --- Reports.

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789      .,-/:"


def report_name(label):
    # A name the program takes as it is: eight plus three characters.
    return "r%s.txt" % label.lower()


def generate(path, size_bytes, seed):
    """Writes a report of at least size_bytes; the same bytes every time."""
    rng = random.Random(seed)
    pool = "".join(rng.choice(ALPHABET) for _ in range(1 << 16))
    heading = [
        " DROVALIN BENCHMARK REPORT\r\n",
        " GENERATED, %d BYTES REQUESTED\r\n" % size_bytes,
        " \r\n",
    ]
    tmp = path + ".part"
    total = 0
    with open(tmp, "w", encoding="ascii", newline="") as f:
        f.write("".join(heading))
        total += sum(len(h) for h in heading)
        number = 0
        chunk = []
        while total < size_bytes:
            length = rng.randint(20, 120)  # with CR LF
            head = "R%07d " % (number % 10000000)
            start = rng.randrange(0, len(pool) - 120)
            text = head + pool[start:start + length - 2 - len(head)]
            chunk.append(text + "\r\n")
            total += length
            number += 1
            if len(chunk) >= 4096:
                f.write("".join(chunk))
                chunk = []
        chunk.append("END OF REPORT\r\n")
        f.write("".join(chunk))
    os.replace(tmp, path)


def ensure_report(data_dir, label):
    path = os.path.join(data_dir, report_name(label))
    stamp = path + ".v%d" % FORMAT_VERSION
    if not (os.path.exists(path) and os.path.exists(stamp)):
        print("generating %s ..." % path, flush=True)
        generate(path, SIZES[label], seed=SIZES[label])
        open(stamp, "w").close()
    return path


# --- Running one command.

class Run:
    def __init__(self, seconds, user, system, max_rss_kib):
        self.seconds = seconds
        self.user = user
        self.system = system
        self.max_rss_kib = max_rss_kib


def run(argv, cwd, stdin_path, stdout_path):
    """Runs argv with its standard streams redirected; its time and memory.

    The command runs under GNU time, which reports its peak resident memory:
    the rusage of a child spawned from this interpreter would count the
    interpreter's own memory, held by the child until it starts the command.
    Every command pays the same small start-up of time itself.
    """
    rss_path = os.path.join(cwd, ".peak-rss")
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]
    timed = [TIME, "-f", "%M", "-o", rss_path, "--"] + argv
    env = dict(os.environ, LC_ALL="C")
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(TIME, timed, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.chdir(here)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit("%s failed: status %d" % (" ".join(argv), status))
    with open(rss_path) as f:
        max_rss_kib = int(f.read().split()[-1])
    os.remove(rss_path)
    return Run(seconds, usage.ru_utime, usage.ru_stime, max_rss_kib)


def commands(drovalin, report):
    """name -> (argv, standard output, files to remove before the run)."""
    out = "out.txt"
    awk = lambda tool: ([tool, "-v", "out=" + out, AWK_BEGIN + " " + AWK_JOB, report],
                        os.devnull, [out])
    return {
        "cat": (["cat", report], out, [out]),
        "drovalin >/dev/null": ([drovalin, report, out], os.devnull, [out]),
        "drovalin >file": ([drovalin, report, out], "stdout.txt", [out, "stdout.txt"]),
        "mawk": awk("mawk"),
        "gawk": awk("gawk"),
    }


def remove(data_dir, names):
    for name in names:
        try:
            os.remove(os.path.join(data_dir, name))
        except FileNotFoundError:
            pass


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        while True:
            x, y = fa.read(1 << 20), fb.read(1 << 20)
            if x != y:
                return False
            if not x:
                return True


def check_same_job(drovalin, data_dir, report):
    """drovalin and mawk write the same output file and standard output."""
    j = lambda name: os.path.join(data_dir, name)
    run([drovalin, report, "out.txt"], data_dir, os.devnull, j("stdout.txt"))
    run(["mawk", "-v", "out=awk.txt", AWK_BEGIN + " " + AWK_JOB, report],
        data_dir, os.devnull, j("awkout.txt"))
    same = same_bytes(j("out.txt"), j("awk.txt")) and same_bytes(j("stdout.txt"), j("awkout.txt"))
    remove(data_dir, ["out.txt", "awk.txt", "stdout.txt", "awkout.txt"])
    return same


# --- The benchmark.

def machine():
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    u = os.uname()
    return "%d cores, %s, %s %s" % (os.cpu_count() or 0, model, u.sysname, u.release)


def bench_size(args, label):
    data_dir = args.data
    report = report_name(label)
    path = ensure_report(data_dir, label)
    size = os.path.getsize(path)
    runs = args.runs if SIZES[label] < 1024 * MIB else max(3, args.runs // 2)
    table = commands(args.drovalin, report)
    if not check_same_job(args.drovalin, data_dir, report):
        sys.exit("drovalin and mawk disagree on %s" % path)
    names = list(table)
    # A first run of each, untimed, puts the report in the page cache.
    for name in names:
        argv, stdout, outputs = table[name]
        remove(data_dir, outputs)
        run(argv, data_dir, os.devnull, os.path.join(data_dir, stdout))
    results = {name: [] for name in names}
    for i in range(runs):
        # Alternating, in an order that turns by one each round.
        for name in names[i % len(names):] + names[:i % len(names)]:
            argv, stdout, outputs = table[name]
            remove(data_dir, outputs)
            results[name].append(run(argv, data_dir, os.devnull, os.path.join(data_dir, stdout)))
    for name in names:
        remove(data_dir, table[name][2])

    med = {name: statistics.median(r.seconds for r in results[name]) for name in names}
    print()
    print("%s report: %d bytes; %d runs each, medians; outputs equal to mawk's" % (label, size, runs))
    print("  %-20s %9s %8s %8s %8s %9s %10s" %
          ("command", "seconds", "user", "system", "x cat", "mawk / x", "peak RSS"))
    for name in names:
        r = results[name]
        print("  %-20s %9.3f %8.3f %8.3f %8.2f %9.2f %7.1f MiB" % (
            name, med[name],
            statistics.median(x.user for x in r), statistics.median(x.system for x in r),
            med[name] / med["cat"], med["mawk"] / med[name],
            max(x.max_rss_kib for x in r) / 1024.0))
    rss = max(x.max_rss_kib for name in names if name.startswith("drovalin") for x in results[name])
    return {
        "cat_ratio": med["drovalin >/dev/null"] / med["cat"],
        "mawk_speedup": med["mawk"] / med["drovalin >/dev/null"],
        "rss_kib": rss,
    }


def free_bytes(path):
    return shutil.disk_usage(path).free


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--drovalin", required=True, help="the program to measure")
    parser.add_argument("--data", required=True, help="folder for the reports and outputs")
    parser.add_argument("--sizes", default="1M,16M,256M,1G",
                        help="comma-separated, of " + ", ".join(SIZES))
    parser.add_argument("--skip-1g", action="store_true", help="leave out the 1 GiB report")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each command")
    args = parser.parse_args()
    args.drovalin = os.path.abspath(args.drovalin)
    args.data = os.path.abspath(args.data)
    os.makedirs(args.data, exist_ok=True)
    for tool in ("cat", "mawk", "gawk", TIME):
        if shutil.which(tool) is None:
            sys.exit("%s is not installed" % tool)

    labels = [s.strip().upper() for s in args.sizes.split(",") if s.strip()]
    for label in labels:
        if label not in SIZES:
            sys.exit("unknown size %s" % label)
    print("machine: " + machine())
    summary = {}
    for label in labels:
        if label == "1G" and args.skip_1g:
            print("\n1G report: skipped (--skip-1g)")
            continue
        # The report, the output file and a file of standard output at once.
        needed = 3 * SIZES[label] + 64 * MIB
        have = os.path.getsize(os.path.join(args.data, report_name(label))) \
            if os.path.exists(os.path.join(args.data, report_name(label))) else 0
        if free_bytes(args.data) + have < needed:
            print("\n%s report: skipped, %d MiB free in %s, %d MiB needed" % (
                label, free_bytes(args.data) // MIB, args.data, needed // MIB))
            continue
        summary[label] = bench_size(args, label)

    print()
    print("targets (standard output to /dev/null):")
    if "256M" in summary:
        s = summary["256M"]
        print("  256M: %.2f x cat (target at most %.1f): %s" % (
            s["cat_ratio"], TARGET_CAT_RATIO, "met" if s["cat_ratio"] <= TARGET_CAT_RATIO else "NOT met"))
        print("  256M: %.2f x faster than mawk (target at least %.1f): %s" % (
            s["mawk_speedup"], TARGET_MAWK_SPEEDUP,
            "met" if s["mawk_speedup"] >= TARGET_MAWK_SPEEDUP else "NOT met"))
    for label, s in summary.items():
        print("  %s: peak RSS %.1f MiB (target under %d MiB): %s" % (
            label, s["rss_kib"] / 1024.0, TARGET_RSS_KIB // 1024,
            "met" if s["rss_kib"] < TARGET_RSS_KIB else "NOT met"))


if __name__ == "__main__":
    main()
