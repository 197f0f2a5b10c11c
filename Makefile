# The two commands: `make demo` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

BUILD_PACKAGES := cmake ninja-build g++ make
TEST_PACKAGES  := googletest libgtest-dev libgmock-dev pkg-config libvterm-dev

.PHONY: all demo test build packages test-packages clean

all: build

packages:
	@scripts/ensure-packages $(BUILD_PACKAGES)

test-packages:
	@scripts/ensure-packages $(BUILD_PACKAGES) $(TEST_PACKAGES)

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

# Every test, once in the normal build and once under the sanitizers.
test: test-packages
	cmake -S . -B $(BUILD) -G Ninja -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DBUILD_TESTING=ON -DDROVALIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
