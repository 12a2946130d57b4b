# The two commands: 'make run' installs, builds and starts the game; 'make test' installs, builds and
# runs every test (in CI, CI=true, with the sanitizers and then every fuzz target for a few seconds).
# 'make bench' runs the benchmarks, 'make fuzz' the fuzz targets.
SHELL := /bin/bash
JOBS ?= $(shell nproc)

# Every tree compiles each target's files in batches (a unity build; touching one file rebuilds
# its batch), but the table's and the game's, which build file by file. The two test trees leave
# out GCC's tracking of optimised local variables, let its heap grow before it collects garbage
# and link with lld (cmake/TarnwickBuildSpeed.cmake says why), and describe no local variables of
# the tests' own files (cmake/TarnwickTargets.cmake).
FAST_BUILD_FLAGS := -DTARNWICK_VAR_TRACKING=OFF -DTARNWICK_GCC_HEAP_MB=1024 -DTARNWICK_LINKER=lld \
  -DTARNWICK_TEST_DEBUG_LOCALS=OFF
ifeq ($(CI),true)
  BUILD_DIR ?= build/ci-sanitize
  CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_SANITIZE=ON -DTARNWICK_BUILD_BENCH=OFF \
    -DTARNWICK_WERROR=ON -DCMAKE_UNITY_BUILD=ON $(FAST_BUILD_FLAGS)
else
  BUILD_DIR ?= build/dev
  CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
    $(FAST_BUILD_FLAGS)
endif
RELEASE_DIR ?= build/release
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 60
# CI runs every fuzz target briefly after the tests.
CI_FUZZ_SECONDS ?= 3

export ASAN_OPTIONS ?= halt_on_error=1:detect_leaks=1:detect_odr_violation=0
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= halt_on_error=1:print_stacktrace=1

.PHONY: deps build test run bench longrun fuzz release release-config clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE long
ifeq ($(CI),true)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(CI_FUZZ_SECONDS)
endif

longrun: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -L long

# One Release tree for 'make run' and 'make bench'.
release-config: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_TESTS=OFF

release: release-config
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Only the program and what it needs (its libraries and the generated assets): not the fake
# server, the gallery, the tools or the benchmarks.
run: release-config
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target tarnwick
	$(RELEASE_DIR)/bin/tarnwick

bench: release
	@bash scripts/run-bench.sh $(RELEASE_DIR)

# The fuzz tree is a unity build in CI; a developer's 'make fuzz' builds it file by file.
ifeq ($(CI),true)
  FUZZ_UNITY ?= ON
else
  FUZZ_UNITY ?= OFF
endif
# Every fuzz target (libFuzzer, clang, address and undefined-behaviour sanitizers) in its own build
# tree, each run for FUZZ_SECONDS from its seed corpus.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_BENCH=OFF -DBUILD_SHARED_LIBS=OFF \
	  -DTARNWICK_WERROR=ON -DCMAKE_UNITY_BUILD=$(FUZZ_UNITY) -DTARNWICK_LINKER=lld
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
