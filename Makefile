# The two commands: `make demo` and `make test`.
BUILD       := build
RELEASE_BUILD := build-release
ASAN_BUILD  := build-asan
BENCH_BUILD := build-bench
FUZZ_BUILD  := build-fuzz
DEB_BUILD   := build-deb
WIN_BUILD   := build-windows
ARM64_BUILD := build-arm64
TEST_LOGS   := build-logs
DIST_BUILD  := build-dist
# `make release` writes the archives and SHA256SUMS here.
RELEASE_DIR ?= dist
VERSION    := $(shell sed -n 's/^project.drovalin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# `make install PREFIX=... DESTDIR=...`
PREFIX     ?= /usr/local
DESTDIR    ?=
# The package build leaves the tests to `make test`; `make deb DEB_NOCHECK=`
# runs them in it too. It is terse: no compiler command lines.
DEB_NOCHECK ?= nocheck

# Times written into what is built (the Windows programs' headers, the
# archives' files) are the last commit's, as reproducible builds take them;
# in a tree unpacked from the source archive, whose files hold that time,
# its files'. So the same commit builds the same bytes on any day.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
ifeq ($(shell git rev-parse --show-toplevel 2>/dev/null),$(CURDIR))
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null || \
                       stat -c %Y CMakeLists.txt)
else
SOURCE_DATE_EPOCH := $(shell stat -c %Y CMakeLists.txt)
endif
endif
export SOURCE_DATE_EPOCH

# The Debian packages are listed once, in debian/control's Build-Depends;
# the package steps install what a target needs from there.
.PHONY: all build demo install test test-unit test-sanitize test-fuzz-replay \
        test-checks test-package test-windows checks format-check layers \
        man-check version-check install-check deb bench fuzz fuzz-build \
        test-packages bench-packages fuzz-packages deb-packages windows \
        windows-packages arm64 test-arm64 arm64-packages release \
        release-packages check-reproducible clean

all: build

# A folder a plain `cmake -S . -B build` configured for another generator
# cannot take the Ninja presets: it is started afresh.
define ninja-dir
	@if [ -f $(1)/CMakeCache.txt ] && \
	  ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt; then \
	  echo "$(1)/ was configured for another generator: starting it afresh"; \
	  rm -rf $(1); fi
endef

# The programs need a C++ compiler, CMake and Ninja, and nothing else: no
# package step, so this works on any Linux.
build:
	@scripts/check-tools
	$(call ninja-dir,$(BUILD))
	@[ -f $(BUILD)/build.ninja ] || cmake --preset default
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Runs the filter on the bundled sample report: the input and the output
# file with their line ends shown, the console between them, and what was
# kept, trimmed and dropped.
demo: build
	@scripts/demo $(BUILD)

# The programs as they are shipped, from a build folder of their own
# (build-release/), whatever build/ was configured for: statically linked
# where the static libraries are there, and stripped. The tests run the
# same program, built the same way.
install:
	@scripts/check-tools
	$(call ninja-dir,$(RELEASE_BUILD))
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target programs
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)" --strip

test-packages:
	@scripts/ensure-packages pkg.drovalin.checks

fuzz-packages:
	@scripts/ensure-packages pkg.drovalin.fuzz

bench-packages:
	@scripts/ensure-packages pkg.drovalin.bench

deb-packages:
	@scripts/ensure-packages $(DEB_NOCHECK)

windows-packages:
	@scripts/ensure-packages pkg.drovalin.windows

arm64-packages:
	@scripts/ensure-packages pkg.drovalin.arm64

release-packages:
	@scripts/ensure-packages pkg.drovalin.windows pkg.drovalin.arm64

format-check:
	scripts/format-check

# No include cycle between the folders of src/.
layers:
	scripts/check-layers

man-check:
	scripts/check-man

version-check:
	scripts/check-version

checks: format-check layers man-check version-check

# `make test` runs these stages in order, each also a target of its own
# (`make test-unit`, ...), and prints a line for each with its time and its
# tests; each stage's output goes to build-logs/STAGE.log, shown whole only
# when the stage fails. It stops at the first that fails.
#   unit         every test in the normal build, warnings as errors (it
#                also compiles the micro-benchmarks, so that `make bench`
#                keeps building)
#   sanitize     every test again under ASan and UBSan
#   fuzz-replay  each fuzz target replays its seeds and runs a few seconds
#   checks       formatting, the include graph, the manual pages, one
#                version everywhere, and `make install` into a scratch root
#   package      the Debian package builds, is lintian-clean, and runs the
#                sample report from a scratch root
#   windows      drovalin.exe and drovalin-check.exe, cross-built, their
#                tests under wine, and the zip
#   arm64        the Linux programs for arm64, cross-built, the unit tests
#                and the end-to-end table under qemu-aarch64
TEST_STAGES := unit sanitize fuzz-replay checks package windows arm64

test: test-packages
	@scripts/run-stages $(MAKE) $(TEST_LOGS) $(TEST_STAGES)

test-unit: test-packages
	$(call ninja-dir,$(BUILD))
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-sanitize: test-packages
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

test-fuzz-replay: test-packages
	@$(MAKE) --no-print-directory fuzz-build
	ctest --preset fuzz -j $(JOBS)

test-checks: test-packages
	@$(MAKE) --no-print-directory checks
	@$(MAKE) --no-print-directory install-check
	@$(MAKE) --no-print-directory check-reproducible

test-package: test-packages
	@$(MAKE) --no-print-directory deb
	scripts/check-package $(DEB_BUILD)

# `make install` itself, into a scratch DESTDIR, and the installed tree run.
install-check:
	@stage=$$(mktemp -d); \
	$(MAKE) --no-print-directory install DESTDIR="$$stage" \
	  PREFIX=/usr/local >/dev/null && \
	  scripts/check-installed "$$stage" /usr/local; \
	rc=$$?; rm -rf "$$stage"; exit $$rc

# The shipped x86-64 programs (build-release/, as `make install` built them)
# built again from a copy of the repository in another folder, compared
# byte for byte.
check-reproducible:
	scripts/check-reproducible $(RELEASE_BUILD)

# drovalin_<version>_<arch>.deb in build-deb/.
deb: deb-packages
	DEB_BUILD_OPTIONS="$(strip $(DEB_NOCHECK) terse parallel=$(JOBS))" \
	  DEB_BUILD_PROFILES="$(DEB_NOCHECK)" scripts/build-deb $(DEB_BUILD)

# drovalin-<version>-win64.zip in build-windows/: drovalin.exe and
# drovalin-check.exe for 64-bit Windows, cross-built with mingw-w64 and
# linked statically, with the README, LICENSE, CHANGELOG and the sample
# report. The zip is written again with its names sorted and fixed times
# and modes, so that the same commit gives the same bytes.
WIN_ZIP := $(WIN_BUILD)/drovalin-$(VERSION)-win64.zip
windows: windows-packages
	$(call ninja-dir,$(WIN_BUILD))
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target programs
	cd $(WIN_BUILD) && cpack -G ZIP
	scripts/normalize-zip $(WIN_ZIP)

# The Windows stage: the unit tests and the seam's contract under wine, the
# shared end-to-end table and the screen cases through drovalin.exe, a
# smoke run of drovalin-check.exe, then the zip, which must hold both.
test-windows: windows-packages
	$(call ninja-dir,$(WIN_BUILD))
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows -j $(JOBS)
	cd $(WIN_BUILD) && cpack -G ZIP >/dev/null
	scripts/normalize-zip $(WIN_ZIP)
	scripts/check-zip $(WIN_BUILD)

# drovalin and drovalin-check for arm64 Linux in build-arm64/, cross-built
# with Debian's g++-aarch64-linux-gnu and linked statically.
arm64: arm64-packages
	$(call ninja-dir,$(ARM64_BUILD))
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS) --target programs

# The arm64 stage: the unit tests and the end-to-end table under
# qemu-aarch64, which also runs the program they start.
test-arm64: arm64-packages
	$(call ninja-dir,$(ARM64_BUILD))
	cmake --preset arm64
	cmake --build --preset arm64 -j $(JOBS)
	ctest --preset arm64 -j $(JOBS)

# The release archives of the commit checked out, in dist/ (RELEASE_DIR):
# the source archive, the Linux programs for x86-64 and arm64, the Windows
# zip, and SHA256SUMS, each built from the source archive's tree in
# build-dist/ and checked before it is put there (scripts/release). The
# cross compilers are installed as the other targets install theirs.
release: release-packages
	@MAKE="$(MAKE)" scripts/release $(RELEASE_DIR)

# The fuzz targets (clang's libFuzzer, AddressSanitizer and UBSan), all at
# once, FUZZ_SECONDS each; what they find stays in build-fuzz/fuzz/found/.
FUZZ_SECONDS ?= 180
fuzz-build:
	$(call ninja-dir,$(FUZZ_BUILD))
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-packages fuzz-build
	fuzz/run_all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The hot paths (Google Benchmark), then the whole program on generated
# reports of 1 MiB to 1 GiB against the floor and mawk, and every road (the
# main road, 4-byte lines, heading lines, a 4 KB run against the plainest
# copy, pipe input, NUL output, a terminal) against its floor, with the
# outputs already there and fresh. BENCH_ARGS passes options on, e.g.
# BENCH_ARGS="--skip-1g --runs 3".
BENCH_ARGS ?=
bench: bench-packages
	cmake --preset bench
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./$(BENCH_BUILD)/bench/drovalin_microbench --benchmark_min_time=0.2
	python3 bench/run_bench.py --drovalin $(BENCH_BUILD)/drovalin \
	  --floor $(BENCH_BUILD)/bench/drovalin_floor \
	  --copy $(BENCH_BUILD)/bench/drovalin_copy \
	  --data $(BENCH_BUILD)/reports $(BENCH_ARGS)

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) \
	  $(WIN_BUILD) $(ARM64_BUILD) $(TEST_LOGS) $(DIST_BUILD)
