#!/usr/bin/env python3
"""The whole program against the floor, dd, cat and the same job in awk.

Generates deterministic reports (a few heading lines, then body lines of 20
to 120 bytes with CR LF), then runs each command several times, alternating:

  floor in out > /dev/null         the least a program must do for these
                                   bytes, without the DOS rules (bench/floor)
  dd bs=64k                        a plain copy through user space
  cat in > out                     a plain copy (in the kernel, where it can)
  drovalin in out > /dev/null      standard output to the null device
  drovalin in out > file           standard output to a file
  mawk / gawk                      the same job: heading lines to standard
                                   output, every later line but the last,
                                   less three bytes, to the output file and
                                   to standard output (> /dev/null)

Wall time is taken around the start and the wait of each command, CPU time
(user + system) from wait4. It prints the medians and the ratios, the peak
resident memory of drovalin, then a 4 KB report run many times against cat
and mawk with the system calls of one run counted, and the goals as met or
not. Before timing, it checks that drovalin, the floor and mawk give the same
bytes.
"""

import argparse
import collections
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MIB = 1024 * 1024
SIZES = {"4K": 4096, "1M": MIB, "16M": 16 * MIB, "256M": 256 * MIB, "1G": 1024 * MIB}
FORMAT_VERSION = 1

AWK_JOB = (
    'heading && /^ / { print; next }'
    ' { heading = 0; if (held) { print line > out; print line }'
    ' line = substr($0, 1, length($0) - 4) "\\r"; held = 1 }'
)
AWK_BEGIN = "BEGIN { heading = 1 }"

TIME = "/usr/bin/time"  # GNU time, for the peak resident memory
STRACE = "strace"

# The goals: (what, figure's key, limit, "max" or "min").
GOAL_CPU_TO_FLOOR = 1.5    # 256M, CPU, drovalin / floor, at most
GOAL_WALL_TO_DD = 1.5      # 256M, wall, drovalin / dd, at most
GOAL_SMALL_TO_CAT = 0.8    # 4K, wall of one run, drovalin / cat, at most
GOAL_RSS_KIB = 4 * 1024    # peak resident memory at any size, at most
SMALL_RUNS = 300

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
    def __init__(self, seconds, user, system):
        self.seconds = seconds
        self.user = user
        self.system = system

    @property
    def cpu(self):
        return self.user + self.system


def spawn_actions(stdin_path, stdout_path):
    return [
        (os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
    ]


def run(argv, cwd, stdin_path, stdout_path):
    """Runs argv with its standard streams redirected: wall time, and the CPU
    time that wait4 reports of it."""
    env = dict(os.environ, LC_ALL="C")
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, env,
                              file_actions=spawn_actions(stdin_path, stdout_path))
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.chdir(here)
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        sys.exit("%s failed: status %d" % (" ".join(argv), status))
    return Run(seconds, usage.ru_utime, usage.ru_stime)


def peak_rss_kib(argv, cwd, stdout_path):
    """The peak resident memory of one run, as GNU time reports it: the
    rusage of a child spawned from this interpreter would count the
    interpreter's own memory, shared with the child until it starts the
    command."""
    rss_path = os.path.join(cwd, ".peak-rss")
    run([TIME, "-f", "%M", "-o", rss_path, "--"] + argv, cwd, os.devnull, stdout_path)
    with open(rss_path) as f:
        kib = int(f.read().split()[-1])
    os.remove(rss_path)
    return kib


def syscall_counts(argv, cwd, stdout_path):
    """The system calls of one run, by name, as strace counts them."""
    with tempfile.NamedTemporaryFile("r", suffix=".strace") as log:
        run([STRACE, "-f", "-c", "-U", "name,calls", "-o", log.name, "--"] + argv,
            cwd, os.devnull, stdout_path)
        counts = collections.OrderedDict()
        for line in log.read().splitlines():
            m = re.match(r"\s*([a-z_0-9]+)\s+(\d+)\s*$", line)
            if m and m.group(1) != "total":
                counts[m.group(1)] = int(m.group(2))
        return counts


def commands(tools, report):
    """name -> (argv, standard output, files to remove before the run)."""
    out = "out.txt"
    awk = lambda tool: ([tool, "-v", "out=" + out, AWK_BEGIN + " " + AWK_JOB, report],
                        os.devnull, [out])
    return collections.OrderedDict([
        ("floor", ([tools.floor, report, out], os.devnull, [out])),
        ("dd bs=64k", (["dd", "if=" + report, "of=" + out, "bs=64k", "status=none"],
                       os.devnull, [out])),
        ("cat", (["cat", report], out, [out])),
        ("drovalin >/dev/null", ([tools.drovalin, report, out], os.devnull, [out])),
        ("drovalin >file", ([tools.drovalin, report, out], "stdout.txt", [out, "stdout.txt"])),
        ("mawk", awk("mawk")),
        ("gawk", awk("gawk")),
    ])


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


def check_same_job(tools, data_dir, report):
    """drovalin, the floor and mawk write the same output file and standard
    output."""
    j = lambda name: os.path.join(data_dir, name)
    run([tools.drovalin, report, "out.txt"], data_dir, os.devnull, j("stdout.txt"))
    run([tools.floor, report, "floor.txt"], data_dir, os.devnull, j("floorout.txt"))
    run(["mawk", "-v", "out=awk.txt", AWK_BEGIN + " " + AWK_JOB, report],
        data_dir, os.devnull, j("awkout.txt"))
    same = (same_bytes(j("out.txt"), j("awk.txt")) and
            same_bytes(j("stdout.txt"), j("awkout.txt")) and
            same_bytes(j("out.txt"), j("floor.txt")) and
            same_bytes(j("stdout.txt"), j("floorout.txt")))
    remove(data_dir, ["out.txt", "awk.txt", "stdout.txt", "awkout.txt",
                      "floor.txt", "floorout.txt"])
    return same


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


# --- The benchmark.

def time_all(table, data_dir, runs):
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
    return results


def medians(results):
    return {name: Run(statistics.median(r.seconds for r in rs),
                      statistics.median(r.user for r in rs),
                      statistics.median(r.system for r in rs))
            for name, rs in results.items()}


def drovalin_rss_kib(tools, data_dir, report):
    out = os.path.join(data_dir, "out.txt")
    kib = peak_rss_kib([tools.drovalin, report, "out.txt"], data_dir, os.devnull)
    remove(data_dir, ["out.txt"])
    return kib


def bench_size(args, label):
    data_dir = args.data
    report = report_name(label)
    path = ensure_report(data_dir, label)
    size = os.path.getsize(path)
    runs = args.runs if SIZES[label] < 1024 * MIB else max(3, args.runs // 2)
    table = commands(args, report)
    if not check_same_job(args, data_dir, report):
        sys.exit("drovalin, the floor and mawk disagree on %s" % path)
    results = time_all(table, data_dir, runs)
    med = medians(results)
    cpu = {name: statistics.median(r.cpu for r in rs) for name, rs in results.items()}
    rss = drovalin_rss_kib(args, data_dir, report)
    d = "drovalin >/dev/null"
    print()
    print("%s report: %d bytes; %d runs each, medians; outputs equal to mawk's and the floor's"
          % (label, size, runs))
    print("  %-20s %8s %8s %8s %8s %9s %9s %8s %9s" %
          ("command", "wall s", "user", "system", "cpu", "cpu/floor", "wall/dd", "x cat", "mawk / x"))
    for name in table:
        m = med[name]
        print("  %-20s %8.3f %8.3f %8.3f %8.3f %9.2f %9.2f %8.2f %9.2f" % (
            name, m.seconds, m.user, m.system, cpu[name],
            cpu[name] / cpu["floor"], m.seconds / med["dd bs=64k"].seconds,
            m.seconds / med["cat"].seconds, med["mawk"].seconds / m.seconds))
    lines = max(1, sum(1 for _ in open(path, "rb")))
    print("  drovalin: %.0f ns of user time a line (floor %.0f), peak RSS %.1f MiB" % (
        1e9 * med[d].user / lines, 1e9 * med["floor"].user / lines, rss / 1024.0))
    return {
        "cpu_to_floor": cpu[d] / cpu["floor"],
        "wall_to_dd": med[d].seconds / med["dd bs=64k"].seconds,
        "rss_kib": rss,
    }


def bench_small(args):
    """A 4 KB report, run many times: what starting and ending cost."""
    data_dir = args.data
    label = "4K"
    report = report_name(label)
    path = ensure_report(data_dir, label)
    if not check_same_job(args, data_dir, report):
        sys.exit("drovalin, the floor and mawk disagree on %s" % path)
    table = commands(args, report)
    for name in ("drovalin >file", "gawk", "dd bs=64k"):
        del table[name]
    results = time_all(table, data_dir, args.small_runs)
    med = medians(results)
    cpu = {name: statistics.median(r.cpu for r in rs) for name, rs in results.items()}
    d = "drovalin >/dev/null"
    print()
    print("4K report: %d bytes; %d runs each, alternating, medians of one run"
          % (os.path.getsize(path), args.small_runs))
    print("  %-20s %9s %9s %8s" % ("command", "wall ms", "cpu ms", "x cat"))
    for name in table:
        print("  %-20s %9.3f %9.3f %8.2f" % (
            name, 1e3 * med[name].seconds, 1e3 * cpu[name],
            med[name].seconds / med["cat"].seconds))
    summary = {"small_to_cat": med[d].seconds / med["cat"].seconds,
               "rss_kib": drovalin_rss_kib(args, data_dir, report)}
    if shutil.which(STRACE):
        counts = syscall_counts([args.drovalin, report, "out.txt"], data_dir, os.devnull)
        remove(data_dir, ["out.txt"])
        total = sum(counts.values())
        print("  system calls of one drovalin run: %d (%s)" % (
            total, ", ".join("%s %d" % kv for kv in
                             sorted(counts.items(), key=lambda kv: -kv[1]))))
        summary["syscalls"] = total
    return summary


def free_bytes(path):
    return shutil.disk_usage(path).free


def goal_line(what, figure, limit, fmt):
    met = figure <= limit
    print("  %-44s %s (goal at most %s): %s" % (
        what, fmt % figure, fmt % limit, "met" if met else "NOT met"))
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--drovalin", required=True, help="the program to measure")
    parser.add_argument("--floor", required=True, help="the floor program (bench/floor.cpp)")
    parser.add_argument("--data", required=True, help="folder for the reports and outputs")
    parser.add_argument("--sizes", default="1M,16M,256M,1G",
                        help="comma-separated, of " + ", ".join(s for s in SIZES if s != "4K"))
    parser.add_argument("--skip-1g", action="store_true", help="leave out the 1 GiB report")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each command")
    parser.add_argument("--small-runs", type=int, default=SMALL_RUNS,
                        help="runs of each command on the 4 KB report")
    args = parser.parse_args()
    args.drovalin = os.path.abspath(args.drovalin)
    args.floor = os.path.abspath(args.floor)
    args.data = os.path.abspath(args.data)
    os.makedirs(args.data, exist_ok=True)
    for tool in ("cat", "dd", "mawk", "gawk", TIME):
        if shutil.which(tool) is None:
            sys.exit("%s is not installed" % tool)

    labels = [s.strip().upper() for s in args.sizes.split(",") if s.strip()]
    for label in labels:
        if label not in SIZES or label == "4K":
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
    small = bench_small(args)

    print()
    print("goals (standard output to /dev/null):")
    met = True
    if "256M" in summary:
        s = summary["256M"]
        met &= goal_line("256M: CPU (user+system), drovalin / floor", s["cpu_to_floor"],
                         GOAL_CPU_TO_FLOOR, "%.2f")
        met &= goal_line("256M: wall, drovalin / dd bs=64k", s["wall_to_dd"],
                         GOAL_WALL_TO_DD, "%.2f")
    else:
        print("  256M: not measured (--sizes)")
    met &= goal_line("4K: wall of one run, drovalin / cat", small["small_to_cat"],
                     GOAL_SMALL_TO_CAT, "%.2f")
    rss = max([small["rss_kib"]] + [s["rss_kib"] for s in summary.values()])
    met &= goal_line("peak RSS at any size, MiB", rss / 1024.0, GOAL_RSS_KIB / 1024.0, "%.1f")
    if "syscalls" in small:
        print("  4K: %d system calls in one run" % small["syscalls"])
    print("all goals met" if met else "not every goal is met")


if __name__ == "__main__":
    main()
