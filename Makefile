# The two commands: `make demo` and `make test`.
BUILD       := build
ASAN_BUILD  := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD  := build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

BUILD_PACKAGES := cmake ninja-build g++ make
TEST_PACKAGES  := googletest libgtest-dev libgmock-dev pkg-config libvterm-dev libbenchmark-dev ncurses-base
# The fuzz targets: clang and its runtime libraries (libFuzzer, sanitizers).
FUZZ_PACKAGES  := clang libclang-rt-dev
# Only for `make bench`: the tools it measures against, and its own.
BENCH_PACKAGES := mawk gawk time python3 strace libbenchmark-dev

.PHONY: all demo test bench fuzz build packages test-packages bench-packages \
        fuzz-packages fuzz-build clean

all: build

packages:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-packages:
	@scripts/ensure-packages $(BUILD_PACKAGES) $(TEST_PACKAGES) $(FUZZ_PACKAGES)

fuzz-packages:
	@scripts/ensure-packages $(BUILD_PACKAGES) $(FUZZ_PACKAGES)

bench-packages:
	@scripts/ensure-packages $(BUILD_PACKAGES) $(BENCH_PACKAGES)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=OFF

build: packages $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target drovalin

# Runs the filter on the bundled sample report: the heading and the trimmed
# body lines on the console, the body in build/report.out.
demo: build
	@rm -f $(BUILD)/report.out
	./$(BUILD)/drovalin examples/report.txt $(BUILD)/report.out
	@echo "--- $(BUILD)/report.out:"
	@cat $(BUILD)/report.out

# Every test, once in the normal build and once under the sanitizers; the
# normal build also compiles the micro-benchmarks, so that `make bench` keeps
# building. Then each fuzz target replays its seeds and runs a few seconds.
test: test-packages
	cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=ON -DDROVALIN_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DBUILD_TESTING=ON -DDROVALIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	cd $(FUZZ_BUILD)/fuzz && ctest --output-on-failure -j $(JOBS)

# The fuzz targets (clang's libFuzzer, AddressSanitizer and UBSan), all at
# once, FUZZ_SECONDS each; what they find stays in build-fuzz/fuzz/found/.
FUZZ_SECONDS ?= 180
fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	  -DDROVALIN_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-packages fuzz-build
	fuzz/run_all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The hot paths (Google Benchmark), then the whole program on generated
# reports of 1 MiB to 1 GiB against cat, mawk and gawk. BENCH_ARGS passes
# options on, e.g. BENCH_ARGS="--skip-1g --runs 3".
BENCH_ARGS ?=
bench: bench-packages
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DBUILD_TESTING=OFF -DDROVALIN_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./$(BENCH_BUILD)/bench/drovalin_microbench --benchmark_min_time=0.2
	python3 bench/run_bench.py --drovalin $(BENCH_BUILD)/drovalin \
	  --floor $(BENCH_BUILD)/bench/drovalin_floor --data $(BENCH_BUILD)/reports $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
