#!/usr/bin/env python3
"""The whole program against the floor, dd, cat and the same job in awk.

Generates deterministic reports (a few heading lines, then body lines of 20
to 120 bytes with CR LF; and for the roads below, reports of 4-byte lines
and of heading lines for their first half), then runs each command several
times, alternating:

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
resident memory of drovalin, then a 4 KB report run many times against cat,
mawk and the floor linked statically with the system calls of one run
counted. Then every road side by side, each against its own floor: the main
road, input from a pipe, output to NUL, 4-byte lines, a report half heading
lines, the 4 KB run and the console on a terminal, with the instructions a
line from callgrind where valgrind is installed; and last the goals, each
as met or not. Before timing, it checks that drovalin, the floor and mawk
give the same bytes.
"""

import argparse
import collections
import fcntl
import os
import pty
import random
import re
import shutil
import statistics
import struct
import sys
import tempfile
import termios
import threading
import time

MIB = 1024 * 1024
SIZES = {"4K": 4096, "1M": MIB, "16M": 16 * MIB, "256M": 256 * MIB, "1G": 1024 * MIB}
# The kinds of report: the letter that begins the file's name, and what its
# lines are.
KINDS = {"report": "r", "short": "s", "heading": "h"}
FORMAT_VERSION = 1

AWK_JOB = (
    'heading && /^ / { print; next }'
    ' { heading = 0; if (held) { print line > out; print line }'
    ' line = substr($0, 1, length($0) - 4) "\\r"; held = 1 }'
)
AWK_BEGIN = "BEGIN { heading = 1 }"

TIME = "/usr/bin/time"  # GNU time, for the peak resident memory
STRACE = "strace"
VALGRIND = "valgrind"  # optional: instructions a line

# The goals, each at most.
GOAL_CPU_TO_FLOOR = 1.5    # 256M, CPU, drovalin / floor
GOAL_WALL_TO_DD = 1.5      # 256M, wall, drovalin / dd
GOAL_PIPE_TO_FILE = 1.2    # wall, input from a pipe / from the file
GOAL_NUL_TO_FILE = 1.2     # wall, output to NUL / to a file
GOAL_SHORT_TO_FLOOR = 2.0  # CPU, 4-byte lines, drovalin / floor
GOAL_SMALL_TO_CAT = 0.8    # 4K, wall of one run, drovalin / cat
GOAL_RSS_KIB = 4 * 1024    # peak resident memory at any size
SMALL_RUNS = 300
TERMINAL_SIZE = "16M"      # the console on a terminal: a terminal is slow
CALLGRIND_SIZE = "16M"     # instructions a line, counted on this size

# --- Reports.

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789      .,-/:"


def report_name(label, kind="report"):
    # A name the program takes as it is: eight plus three characters.
    return "%s%s.txt" % (KINDS[kind], label.lower())


def generate(path, size_bytes, seed, kind="report"):
    """Writes a report of at least size_bytes; the same bytes every time.
    "report": body lines of 20 to 120 bytes; "short": body lines of 4 bytes
    and CR LF; "heading": lines as in "report", those of the first half
    heading lines (beginning with a space)."""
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
            if kind == "short":
                start = rng.randrange(0, len(pool) - 4)
                text = pool[start:start + 4].replace(" ", "X")
            else:
                length = rng.randint(20, 120)  # with CR LF
                head = ("  %07d " if kind == "heading" and total < size_bytes // 2
                        else "R%07d ") % (number % 10000000)
                start = rng.randrange(0, len(pool) - 120)
                text = head + pool[start:start + length - 2 - len(head)]
            chunk.append(text + "\r\n")
            total += len(text) + 2
            number += 1
            if len(chunk) >= 4096:
                f.write("".join(chunk))
                chunk = []
        chunk.append("END OF REPORT\r\n")
        f.write("".join(chunk))
    os.replace(tmp, path)


def ensure_report(data_dir, label, kind="report"):
    path = os.path.join(data_dir, report_name(label, kind))
    stamp = path + ".v%d" % FORMAT_VERSION
    if not (os.path.exists(path) and os.path.exists(stamp)):
        print("generating %s ..." % path, flush=True)
        generate(path, SIZES[label], seed=SIZES[label], kind=kind)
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


# Standard output on a terminal of 80 columns and 25 rows, shown by nobody:
# what it is sent is read and dropped, and its cursor report is answered.
TERMINAL = "(a terminal)"
TERMINAL_ROWS = 25
TERMINAL_COLUMNS = 80
CURSOR_QUERY = b"\x1b[6n"


class Terminal:
    def __init__(self):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", TERMINAL_ROWS, TERMINAL_COLUMNS, 0, 0))
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        tail = b""
        while True:
            try:
                data = os.read(self.master, 1 << 16)
            except OSError:  # every slave closed
                return
            if not data:
                return
            seen = tail + data
            for _ in range(seen.count(CURSOR_QUERY)):
                os.write(self.master, b"\x1b[%d;1R" % TERMINAL_ROWS)
            tail = seen[-(len(CURSOR_QUERY) - 1):]

    def close(self):
        os.close(self.slave)
        self.thread.join()
        os.close(self.master)


def run(argv, cwd, stdin_path, stdout_path):
    """Runs argv with its standard streams redirected: wall time, and the CPU
    time that wait4 reports of it. stdout_path TERMINAL: on a terminal."""
    env = dict(os.environ, LC_ALL="C")
    terminal = None
    if stdout_path == TERMINAL:
        terminal = Terminal()
        env["TERM"] = "xterm"
        actions = [(os.POSIX_SPAWN_OPEN, 0, stdin_path, os.O_RDONLY, 0),
                   (os.POSIX_SPAWN_DUP2, terminal.slave, 1)]
    else:
        actions = spawn_actions(stdin_path, stdout_path)
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.chdir(here)
        if terminal:
            terminal.close()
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

def stdout_of(data_dir, stdout):
    return stdout if stdout in (TERMINAL, os.devnull) else os.path.join(data_dir, stdout)


def time_all(table, data_dir, runs):
    names = list(table)
    # A first run of each, untimed, puts the report in the page cache.
    for name in names:
        argv, stdout, outputs = table[name]
        remove(data_dir, outputs)
        run(argv, data_dir, os.devnull, stdout_of(data_dir, stdout))
    results = {name: [] for name in names}
    for i in range(runs):
        # Alternating, in an order that turns by one each round.
        for name in names[i % len(names):] + names[:i % len(names)]:
            argv, stdout, outputs = table[name]
            remove(data_dir, outputs)
            results[name].append(run(argv, data_dir, os.devnull, stdout_of(data_dir, stdout)))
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
    # The least a program can cost here: linked as drovalin is, the same
    # job with no DOS rules.
    if args.floor_static:
        table["floor, static"] = ([args.floor_static, report, "out.txt"], os.devnull,
                                  ["out.txt"])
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
    if "floor, static" in med:
        summary["floor_to_cat"] = med["floor, static"].seconds / med["cat"].seconds
    if shutil.which(STRACE):
        counts = syscall_counts([args.drovalin, report, "out.txt"], data_dir, os.devnull)
        remove(data_dir, ["out.txt"])
        total = sum(counts.values())
        print("  system calls of one drovalin run: %d (%s)" % (
            total, ", ".join("%s %d" % kv for kv in
                             sorted(counts.items(), key=lambda kv: -kv[1]))))
        summary["syscalls"] = total
    return summary


# --- Every road, each against its floor.

def check_same_bytes(args, report, stdout=os.devnull):
    """drovalin and the floor write the same output file and console."""
    d = args.data
    j = lambda name: os.path.join(d, name)
    run([args.drovalin, report, "out.txt"], d, os.devnull, j("stdout.txt"))
    run([args.floor, report, "floor.txt"], d, os.devnull, j("floorout.txt"))
    same = (same_bytes(j("out.txt"), j("floor.txt")) and
            same_bytes(j("stdout.txt"), j("floorout.txt")))
    remove(d, ["out.txt", "floor.txt", "stdout.txt", "floorout.txt"])
    if not same:
        sys.exit("drovalin and the floor disagree on %s" % report)


def sh(command):
    return ["sh", "-c", command]


class Road:
    """One road: two commands timed in turn, and the ratio of one of their
    figures ("wall" or "cpu")."""

    def __init__(self, name, label, a, b, versus, figure, goal=None, note=""):
        self.name, self.label, self.a, self.b = name, label, a, b
        self.versus, self.figure, self.goal, self.note = versus, figure, goal, note
        self.ratio = None
        self.seconds = None
        self.instructions = None  # (drovalin, floor) a line, from callgrind


def time_road(args, road):
    results = time_all(collections.OrderedDict([("a", road.a), ("b", road.b)]),
                       args.data, args.runs)
    if road.figure == "cpu":
        pick = lambda r: r.cpu
    else:
        pick = lambda r: r.seconds
    # The ratio pair by pair, so that a drift of the machine's speed between
    # rounds does not move it.
    road.ratio = statistics.median(pick(a) / pick(b)
                                   for a, b in zip(results["a"], results["b"]))
    road.seconds = (statistics.median(pick(r) for r in results["a"]),
                    statistics.median(pick(r) for r in results["b"]))


def callgrind_instructions(argv):
    """The instructions callgrind counts in one run, or None."""
    with tempfile.NamedTemporaryFile("r", suffix=".callgrind") as log:
        env = dict(os.environ, LC_ALL="C")
        pid = os.posix_spawnp(VALGRIND, [VALGRIND, "--tool=callgrind",
                                         "--callgrind-out-file=/dev/null",
                                         "--log-file=" + log.name] + argv, env,
                              file_actions=spawn_actions(os.devnull, os.devnull))
        os.waitpid(pid, 0)
        m = re.search(r"Collected\s*:\s*(\d+)", log.read())
        return int(m.group(1)) if m else None


def instructions_a_line(args, kind, size_label=CALLGRIND_SIZE):
    """drovalin's and the floor's instructions a line on a report of `kind`."""
    path = ensure_report(args.data, size_label, kind)
    lines = count_lines(path)
    here = os.getcwd()
    os.chdir(args.data)
    try:
        figures = []
        for program in (args.drovalin, args.floor):
            n = callgrind_instructions([program, os.path.basename(path), "out.txt"])
            figures.append(None if n is None else n / lines)
        remove(args.data, ["out.txt"])
    finally:
        os.chdir(here)
    return None if None in figures else tuple(figures)


def count_lines(path):
    with open(path, "rb") as f:
        return max(1, sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b"")))


def bench_roads(args, small):
    label = args.road_size
    d = args.data
    report = os.path.basename(ensure_report(d, label))
    short = os.path.basename(ensure_report(d, label, "short"))
    heading = os.path.basename(ensure_report(d, label, "heading"))
    on_terminal = os.path.basename(ensure_report(d, TERMINAL_SIZE))
    for r in (report, short, heading, on_terminal):
        check_same_bytes(args, r)
    out = ["out.txt"]
    drovalin = lambda r, o="out.txt": ([args.drovalin, r, o], os.devnull, out)
    floor = lambda r: ([args.floor, r, "out.txt"], os.devnull, out)
    via_sh = lambda command: (sh(command), os.devnull, out)
    roads = [
        Road("main road", label, drovalin(report), floor(report), "floor", "cpu",
             GOAL_CPU_TO_FLOOR),
        Road("main road", label, drovalin(report),
             (["dd", "if=" + report, "of=out.txt", "bs=64k", "status=none"],
              os.devnull, out), "dd bs=64k", "wall", GOAL_WALL_TO_DD),
        Road("input from a pipe", label,
             via_sh("cat %s | exec %s /dev/stdin out.txt" % (report, args.drovalin)),
             via_sh("exec %s %s out.txt" % (args.drovalin, report)),
             "from the file", "wall", GOAL_PIPE_TO_FILE),
        Road("  the floor, the same", label,
             via_sh("cat %s | exec %s /dev/stdin out.txt" % (report, args.floor)),
             via_sh("exec %s %s out.txt" % (args.floor, report)),
             "from the file", "wall"),
        Road("output to NUL", label, drovalin(report, "nul"), drovalin(report),
             "to a file", "wall", GOAL_NUL_TO_FILE),
        Road("4-byte lines", label, drovalin(short), floor(short), "floor", "cpu",
             GOAL_SHORT_TO_FLOOR),
        Road("half heading lines", label, drovalin(heading), floor(heading), "floor",
             "cpu"),
        Road("console on a terminal", TERMINAL_SIZE,
             ([args.drovalin, on_terminal, "out.txt"], TERMINAL, out),
             ([args.floor, on_terminal, "out.txt"], TERMINAL, out), "floor", "wall"),
    ]
    for road in roads:
        print("timing %s (%s) ..." % (road.name.strip(), road.versus), flush=True)
        time_road(args, road)
    if shutil.which(VALGRIND):
        print("counting instructions ...", flush=True)
        by_kind = {kind: instructions_a_line(args, kind) for kind in KINDS}
        roads[0].instructions = by_kind["report"]
        roads[5].instructions = by_kind["short"]
        roads[6].instructions = by_kind["heading"]
    small_road = Road("4 KB run", "4K", None, None, "cat", "wall", GOAL_SMALL_TO_CAT)
    small_road.ratio = small["small_to_cat"]
    if "floor_to_cat" in small:
        small_road.note = "the static floor: %.2f x cat" % small["floor_to_cat"]
    roads.insert(7, small_road)

    print()
    print("every road, side by side (%d runs each, alternating; the ratio is the "
          "median of the pairs')" % args.runs)
    print("  %-23s %-6s %-14s %-5s %7s %8s   %-17s %s" % (
        "road", "report", "against", "of", "ratio", "goal", "", "instructions a line"))
    for road in roads:
        met = "" if road.goal is None else (
            "met" if road.ratio <= road.goal else "NOT met")
        goal = "" if road.goal is None else "<= %.1f" % road.goal
        instructions = ("%.0f (floor %.0f)" % road.instructions
                        if road.instructions else "")
        print("  %-23s %-6s %-14s %-5s %7.2f %8s   %-17s %s" % (
            road.name, road.label, road.versus, road.figure, road.ratio, goal, met,
            instructions or road.note))
    return roads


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
    parser.add_argument("--floor-static", help="the floor linked as drovalin is, for the 4 KB run")
    parser.add_argument("--road-size", default="256M",
                        help="the report size of the roads, of " +
                        ", ".join(s for s in SIZES if s != "4K"))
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
    if args.floor_static:
        args.floor_static = os.path.abspath(args.floor_static)
    args.road_size = args.road_size.upper()
    if args.road_size not in SIZES or args.road_size == "4K":
        sys.exit("unknown road size %s" % args.road_size)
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
    roads = bench_roads(args, small)

    print()
    print("goals (standard output to /dev/null):")
    met = True
    for road in roads:
        if road.goal is not None:
            met &= goal_line("%s %s: %s, drovalin / %s" % (
                road.label, road.name.strip(), road.figure, road.versus),
                road.ratio, road.goal, "%.2f")
    rss = max([small["rss_kib"]] + [s["rss_kib"] for s in summary.values()])
    met &= goal_line("peak RSS at any size, MiB", rss / 1024.0, GOAL_RSS_KIB / 1024.0, "%.1f")
    if "syscalls" in small:
        print("  4K: %d system calls in one run" % small["syscalls"])
    print("all goals met" if met else "not every goal is met")


if __name__ == "__main__":
    main()
