# Entry points for a fresh machine. Each target installs what is missing,
# configures and builds with all cores.
JOBS    ?= $(shell nproc)
PREFIX  ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: all deps test build-test test-release build-release-test bench demo install fuzz random-input clean

all: test

deps:
	@./scripts/install-deps

build-test: deps
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON -DCMAKE_CXX_FLAGS="-O1 -g" $(CMAKE_FLAGS)
	cmake --build build/test -j$(JOBS)

# The sanitizer runtimes abort on the first report, so any report fails the run.
test: build-test
	cd build/test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 300

# The whole suite again in the optimised build that `make install` gives
# (its tree, with the tests on), where the optimiser may show what the
# sanitizer build hides.
build-release-test: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKX_TESTS=ON $(CMAKE_FLAGS)
	cmake --build build/release -j$(JOBS)

test-release: build-release-test
	cd build/release && ctest --output-on-failure -j$(JOBS) --timeout 300

# The sanitizer build's gallery in its X11 window under random input for
# RANDOM_SECONDS (RANDOM_SEED replays a run: its seed is printed first).
RANDOM_SECONDS ?= 60
RANDOM_SEED ?=
random-input: build-test
	KX_RANDOM_SEED=$(RANDOM_SEED) build/test/tools/kxrandominput --seconds $(RANDOM_SECONDS)

# Qt Widgets, when installed, gives the benchmarks their peer.
bench:
	@./scripts/install-deps --bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKX_BENCH=ON -DKX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build/bench -j$(JOBS)
	./scripts/run-benchmarks build/bench/bench

demo: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build/release -j$(JOBS)
	./scripts/run-demo build/release

install: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKX_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build build/release -j$(JOBS)
	cmake --install build/release
	@# The new shared library is found by programs at once (root, system prefix).
	@if [ "$$(id -u)" -eq 0 ] && [ -z "$$DESTDIR" ] && command -v ldconfig >/dev/null; then ldconfig; fi

# Fuzz every reader of outside input for FUZZ_SECONDS each (default 10 minutes).
FUZZ_SECONDS ?= 600
FUZZ_FLAGS := -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DKX_TESTS=OFF -DKX_TOOLS=OFF -DKX_FUZZ=ON \
	  -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" $(CMAKE_FLAGS)
	cmake --build build/fuzz -j$(JOBS) --target fuzzers
	./scripts/run-fuzzers build/fuzz/tests/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
