#!/usr/bin/env python3
"""The whole program against the floor and the plainest copy, road by road.

Generates deterministic reports (a few heading lines, then body lines of 20
to 120 bytes with CR LF; reports of 4-byte lines; reports whose first half
is heading lines), checks that drovalin, the floor and the same job in mawk
give the same bytes, and times pairs of commands, A B A B, the ratio of a
pair taken pair by pair and its median reported:

  drovalin in out > /dev/null   the program, standard output to the null
                                device
  floor in out > /dev/null      the least a program must do for these
                                bytes without the DOS rules (bench/floor.cpp)
  copy in out                   the plainest copy, linked statically
                                (bench/copy.cpp), for a 4 KB report

Each road is timed twice: with the output file already there, holding what
the last run wrote, as in a nightly job, and fresh, with no output file.
Before every timed run the output is put in that state and written to the
disk, so that no run pays for the writing of another's. Wall time is taken
around the start and the wait of each command, CPU time (user + system)
from wait4.

It prints the machine and its load, one table of report sizes (drovalin
against the floor, mawk against drovalin, peak memory), one table of every
road (the main road, 4-byte lines, heading lines, a 4 KB run, input from a
pipe, output to NUL, the console on a terminal) with the instructions a
line of drovalin and of the floor where valgrind is installed, and last the
goals, each as met or not. The size table's row of the roads' size is the
main road's measurement itself, so the two tables agree.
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
SIZES = {"4K": 4096, "1M": MIB, "16M": 16 * MIB, "32M": 32 * MIB, "256M": 256 * MIB,
         "1G": 1024 * MIB}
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
VALGRIND = "valgrind"  # instructions a line

# The goals, each at most; the roads' outputs already there.
GOAL_CPU_TO_FLOOR = 1.2     # 256M, CPU, drovalin / floor
GOAL_WALL_TO_FLOOR = 1.2    # 256M, wall, drovalin / floor
GOAL_SHORT_TO_FLOOR = 1.5   # 32M of 4-byte lines, CPU, drovalin / floor
GOAL_SMALL_TO_COPY = 1.05   # 4K, wall of one run, drovalin / copy
GOAL_PIPE_TO_FILE = 1.2     # wall, input from a pipe / from the file
GOAL_NUL_TO_FILE = 1.2      # wall, output to NUL / to a file
GOAL_RSS_KIB = 4 * 1024     # peak resident memory at any size
SHORT_SIZE = "32M"          # the 4-byte lines
SMALL_RUNS = 300
TERMINAL_SIZE = "16M"       # the console on a terminal: a terminal is slow
CALLGRIND_SIZE = "16M"      # instructions a line, counted on this size
MAWK_RUNS = 3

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




# --- The state of an output before a run.

THERE, FRESH = "already there", "fresh"


def settle(data_dir, names, outputs):
    """Puts the outputs in the state a run starts from and writes them, and
    the folder, to the disk: THERE keeps what the last run wrote, FRESH
    removes it."""
    for name in names:
        path = os.path.join(data_dir, name)
        if outputs == FRESH:
            try:
                os.remove(path)
            except FileNotFoundError:
                pass
        elif os.path.exists(path):
            fd = os.open(path, os.O_RDONLY)
            try:
                os.fsync(fd)
            finally:
                os.close(fd)
    fd = os.open(data_dir, os.O_RDONLY)
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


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


def check_same_job(args, report, with_mawk=True):
    """drovalin, the floor and mawk write the same output file and standard
    output."""
    d = args.data
    j = lambda name: os.path.join(d, name)
    run([args.drovalin, report, "out.txt"], d, os.devnull, j("stdout.txt"))
    run([args.floor, report, "floor.txt"], d, os.devnull, j("floorout.txt"))
    pairs = [("out.txt", "floor.txt"), ("stdout.txt", "floorout.txt")]
    if with_mawk:
        run(["mawk", "-v", "out=awk.txt", AWK_BEGIN + " " + AWK_JOB, report],
            d, os.devnull, j("awkout.txt"))
        pairs += [("out.txt", "awk.txt"), ("stdout.txt", "awkout.txt")]
    same = all(same_bytes(j(a), j(b)) for a, b in pairs)
    remove(d, ["out.txt", "stdout.txt", "floor.txt", "floorout.txt", "awk.txt",
               "awkout.txt"])
    if not same:
        sys.exit("drovalin, the floor and mawk disagree on %s" % report)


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


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


# --- Pairs of commands.

class Command:
    """A command, where its standard output goes, and the files it writes."""

    def __init__(self, argv, stdout=os.devnull, outputs=("out.txt",)):
        self.argv, self.stdout, self.outputs = list(argv), stdout, list(outputs)


def stdout_of(data_dir, stdout):
    return stdout if stdout in (TERMINAL, os.devnull) else os.path.join(data_dir, stdout)


def run_command(data_dir, command, outputs):
    settle(data_dir, command.outputs, outputs)
    return run(command.argv, data_dir, os.devnull, stdout_of(data_dir, command.stdout))


class Pair:
    """A timed against B, runs of each in turn, A B then B A, each run from
    the same state of its outputs; the ratios are the medians of the pairs'."""

    def __init__(self, data_dir, a, b, outputs, runs):
        # A first run of each, untimed, puts the report in the page cache and
        # leaves an output for the next.
        for command in (a, b):
            remove(data_dir, command.outputs)
            run_command(data_dir, command, THERE)
        self.a, self.b = [], []
        for i in range(runs):
            order = [(a, self.a), (b, self.b)]
            for command, results in (order if i % 2 == 0 else order[::-1]):
                results.append(run_command(data_dir, command, outputs))
        for command in (a, b):
            remove(data_dir, command.outputs)

    def ratio(self, figure):
        pick = (lambda r: r.cpu) if figure == "cpu" else (lambda r: r.seconds)
        return statistics.median(pick(x) / pick(y) for x, y in zip(self.a, self.b))

    @staticmethod
    def median(results, figure):
        pick = (lambda r: r.cpu) if figure == "cpu" else (lambda r: r.seconds)
        return statistics.median(pick(r) for r in results)


def count_lines(path):
    with open(path, "rb") as f:
        return max(1, sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b"")))


def peak_rss_kib_of(args, report):
    kib = peak_rss_kib([args.drovalin, report, "out.txt"], args.data, os.devnull)
    remove(args.data, ["out.txt"])
    return kib


# --- The size table.

def drovalin_and_floor(args, report):
    return (Command([args.drovalin, report, "out.txt"]),
            Command([args.floor, report, "out.txt"]))


def bench_size(args, label, outputs=THERE):
    """drovalin against the floor on a report of `label`, and mawk against
    drovalin."""
    report = os.path.basename(ensure_report(args.data, label))
    check_same_job(args, report)
    runs = args.runs if SIZES[label] < 1024 * MIB else max(3, args.runs // 2)
    drovalin, floor = drovalin_and_floor(args, report)
    pair = Pair(args.data, drovalin, floor, outputs, runs)
    awk = Command(["mawk", "-v", "out=out.txt", AWK_BEGIN + " " + AWK_JOB, report])
    mawk = Pair(args.data, awk, drovalin, THERE, MAWK_RUNS)
    return {
        "label": label,
        "bytes": os.path.getsize(os.path.join(args.data, report)),
        "lines": count_lines(os.path.join(args.data, report)),
        "pair": pair,
        "mawk": mawk.ratio("wall"),
        "rss_kib": peak_rss_kib_of(args, report),
    }


def print_sizes(rows, runs):
    print()
    print("report sizes: drovalin against the floor, outputs already there, "
          "%d pairs each (medians)" % runs)
    print("  %-6s %10s %9s %9s %9s %9s %9s %9s %10s %9s" % (
        "report", "lines", "floor s", "drovalin", "cpu/floor", "wall/flr",
        "ns/line", "floor ns", "mawk / d.", "peak RSS"))
    for row in rows:
        p = row["pair"]
        print("  %-6s %10d %9.3f %9.3f %9.2f %9.2f %9.1f %9.1f %10.1f %7.1f M" % (
            row["label"], row["lines"], Pair.median(p.b, "wall"), Pair.median(p.a, "wall"),
            p.ratio("cpu"), p.ratio("wall"),
            1e9 * Pair.median(p.a, "cpu") / row["lines"],
            1e9 * Pair.median(p.b, "cpu") / row["lines"],
            row["mawk"], row["rss_kib"] / 1024.0))


# --- Every road.

class Road:
    """One road: two commands timed in pairs, with the outputs already there
    and fresh, and the ratio of one figure ("wall" or "cpu")."""

    def __init__(self, name, label, a, b, versus, figure, goal=None, kind=None,
                 note=""):
        self.name, self.label, self.a, self.b = name, label, a, b
        self.versus, self.figure, self.goal, self.kind = versus, figure, goal, kind
        self.note = note
        self.ratios = {}  # outputs -> ratio
        self.instructions = None  # (drovalin, floor) a line, from callgrind


def callgrind_instructions(argv, cwd):
    """The instructions callgrind counts in one run, or None."""
    with tempfile.NamedTemporaryFile("r", suffix=".callgrind") as log:
        env = dict(os.environ, LC_ALL="C")
        here = os.getcwd()
        os.chdir(cwd)
        try:
            pid = os.posix_spawnp(VALGRIND, [VALGRIND, "--tool=callgrind",
                                             "--callgrind-out-file=/dev/null",
                                             "--log-file=" + log.name] + argv, env,
                                  file_actions=spawn_actions(os.devnull, os.devnull))
            os.waitpid(pid, 0)
        finally:
            os.chdir(here)
        m = re.search(r"Collected\s*:\s*(\d+)", log.read())
        return int(m.group(1)) if m else None


def instructions_a_line(args, kind):
    """drovalin's and the floor's instructions a line on a report of `kind`."""
    path = ensure_report(args.data, CALLGRIND_SIZE, kind)
    lines = count_lines(path)
    figures = []
    for program in (args.drovalin, args.floor):
        n = callgrind_instructions([program, os.path.basename(path), "out.txt"], args.data)
        figures.append(None if n is None else n / lines)
    remove(args.data, ["out.txt"])
    return None if None in figures else tuple(figures)


def sh(command):
    return ["sh", "-c", command]


def bench_roads(args, main_there):
    label = args.road_size
    d = args.data
    report = os.path.basename(ensure_report(d, label))
    short = os.path.basename(ensure_report(d, SHORT_SIZE, "short"))
    heading = os.path.basename(ensure_report(d, label, "heading"))
    small = os.path.basename(ensure_report(d, "4K"))
    on_terminal = os.path.basename(ensure_report(d, TERMINAL_SIZE))
    for r in (short, heading, small, on_terminal):
        check_same_job(args, r, with_mawk=False)
    drovalin = lambda r, o="out.txt": Command([args.drovalin, r, o],
                                              outputs=() if o == "nul" else (o,))
    floor = lambda r: Command([args.floor, r, "out.txt"])
    roads = [
        Road("main road", label, drovalin(report), floor(report), "floor", "cpu",
             GOAL_CPU_TO_FLOOR, kind="report"),
        Road("main road", label, drovalin(report), floor(report), "floor", "wall",
             GOAL_WALL_TO_FLOOR),
        Road("4-byte lines", SHORT_SIZE, drovalin(short), floor(short), "floor", "cpu",
             GOAL_SHORT_TO_FLOOR, kind="short"),
        Road("half heading lines", label, drovalin(heading), floor(heading), "floor",
             "cpu", kind="heading"),
        Road("4 KB run", "4K", drovalin(small),
             Command([args.copy, small, "out.txt"]), "copy", "wall", GOAL_SMALL_TO_COPY),
        Road("input from a pipe", label,
             Command(sh("cat %s | exec %s /dev/stdin out.txt" % (report, args.drovalin))),
             Command(sh("exec %s %s out.txt" % (args.drovalin, report))),
             "from the file", "wall", GOAL_PIPE_TO_FILE),
        Road("  the floor, the same", label,
             Command(sh("cat %s | exec %s /dev/stdin out.txt" % (report, args.floor))),
             Command(sh("exec %s %s out.txt" % (args.floor, report))),
             "from the file", "wall"),
        Road("output to NUL", label, drovalin(report, "nul"), drovalin(report),
             "to a file", "wall", GOAL_NUL_TO_FILE),
        Road("console on a terminal", TERMINAL_SIZE,
             Command([args.drovalin, on_terminal, "out.txt"], TERMINAL),
             Command([args.floor, on_terminal, "out.txt"], TERMINAL), "floor", "wall"),
    ]
    for road in roads:
        for outputs in (THERE, FRESH):
            if (road is roads[0] or road is roads[1]) and outputs == THERE and main_there:
                road.ratios[outputs] = main_there.ratio(road.figure)
                continue
            print("timing %s (%s, %s) ..." % (road.name.strip(), road.versus, outputs),
                  flush=True)
            runs = args.small_runs if road.label == "4K" else args.runs
            pair = Pair(d, road.a, road.b, outputs, runs)
            road.ratios[outputs] = pair.ratio(road.figure)
    if shutil.which(VALGRIND):
        print("counting instructions ...", flush=True)
        for road in roads:
            if road.kind:
                road.instructions = instructions_a_line(args, road.kind)
    return roads


def print_roads(roads, runs, small_runs):
    print()
    print("every road, side by side (%d pairs each, the 4 KB run %d; the ratio is "
          "the median of the pairs')" % (runs, small_runs))
    print("  %-23s %-6s %-14s %-5s %8s %8s %8s   %-8s %s" % (
        "road", "report", "against", "of", "there", "fresh", "goal", "", "instructions a line"))
    for road in roads:
        there, fresh = road.ratios[THERE], road.ratios[FRESH]
        goal = "" if road.goal is None else "<= %.2f" % road.goal
        met = "" if road.goal is None else ("met" if there <= road.goal else "NOT met")
        instructions = ("%.0f (floor %.0f)" % road.instructions
                        if road.instructions else road.note)
        print("  %-23s %-6s %-14s %-5s %8.2f %8.2f %8s   %-8s %s" % (
            road.name, road.label, road.versus, road.figure, there, fresh, goal, met,
            instructions))


def free_bytes(path):
    return shutil.disk_usage(path).free


def goal_line(what, figure, limit, fmt):
    met = figure <= limit
    print("  %-48s %s (goal at most %s): %s" % (
        what, fmt % figure, fmt % limit, "met" if met else "NOT met"))
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--drovalin", required=True, help="the program to measure")
    parser.add_argument("--floor", required=True, help="the floor program (bench/floor.cpp)")
    parser.add_argument("--copy", required=True, help="the plainest copy (bench/copy.cpp)")
    parser.add_argument("--road-size", default="256M",
                        help="the report size of the roads, of " +
                        ", ".join(s for s in SIZES if s != "4K"))
    parser.add_argument("--data", required=True, help="folder for the reports and outputs")
    parser.add_argument("--sizes", default="1M,16M,256M,1G",
                        help="comma-separated, of " + ", ".join(s for s in SIZES if s != "4K"))
    parser.add_argument("--skip-1g", action="store_true", help="leave out the 1 GiB report")
    parser.add_argument("--runs", type=int, default=5, help="timed pairs of each road")
    parser.add_argument("--small-runs", type=int, default=SMALL_RUNS,
                        help="timed pairs of the 4 KB run")
    args = parser.parse_args()
    for name in ("drovalin", "floor", "copy"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    args.road_size = args.road_size.upper()
    if args.road_size not in SIZES or args.road_size == "4K":
        sys.exit("unknown road size %s" % args.road_size)
    args.data = os.path.abspath(args.data)
    os.makedirs(args.data, exist_ok=True)
    for tool in ("cat", "mawk", TIME):
        if shutil.which(tool) is None:
            sys.exit("%s is not installed" % tool)
    labels = [s.strip().upper() for s in args.sizes.split(",") if s.strip()]
    for label in labels:
        if label not in SIZES or label == "4K":
            sys.exit("unknown size %s" % label)

    print("machine: " + machine())
    print("at the start: " + load())
    rows = []
    for label in labels:
        if label == "1G" and args.skip_1g:
            print("1G report: skipped (--skip-1g)")
            continue
        # The report, the output file and its last run's at once.
        needed = 3 * SIZES[label] + 64 * MIB
        path = os.path.join(args.data, report_name(label))
        have = os.path.getsize(path) if os.path.exists(path) else 0
        if free_bytes(args.data) + have < needed:
            print("%s report: skipped, %d MiB free in %s, %d MiB needed" % (
                label, free_bytes(args.data) // MIB, args.data, needed // MIB))
            continue
        print("timing the %s report ..." % label, flush=True)
        rows.append(bench_size(args, label))
    main_there = next((row["pair"] for row in rows if row["label"] == args.road_size), None)
    roads = bench_roads(args, main_there)
    small = os.path.basename(ensure_report(args.data, "4K"))
    rss = max([peak_rss_kib_of(args, small)] + [row["rss_kib"] for row in rows])
    syscalls = None
    if shutil.which(STRACE):
        counts = syscall_counts([args.drovalin, small, "out.txt"], args.data, os.devnull)
        remove(args.data, ["out.txt"])
        syscalls = (sum(counts.values()), counts)

    print_sizes(rows, args.runs)
    print_roads(roads, args.runs, args.small_runs)
    if syscalls:
        total, counts = syscalls
        print("  system calls of one 4 KB run: %d (%s)" % (
            total, ", ".join("%s %d" % kv for kv in
                             sorted(counts.items(), key=lambda kv: -kv[1]))))
    print()
    print("goals (outputs already there, standard output to /dev/null):")
    met = True
    for road in roads:
        if road.goal is not None:
            met &= goal_line("%s %s: %s, drovalin / %s" % (
                road.label, road.name.strip(), road.figure, road.versus),
                road.ratios[THERE], road.goal, "%.2f")
    met &= goal_line("peak RSS at any size, MiB", rss / 1024.0, GOAL_RSS_KIB / 1024.0, "%.1f")
    print("at the end: " + load())
    print("all goals met" if met else "not every goal is met")


if __name__ == "__main__":
    main()
