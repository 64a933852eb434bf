# A thin driver: CMake and CTest do the real work.
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc)
WERROR   := $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVIK_WERROR=$(WERROR)

.PHONY: deps build run test test-asan bench fuzz clean

deps:
	@scripts/install-deps.sh

build: deps
	@$(CONFIGURE) -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)/src/tovik-sanevo $(ARGS)

# The unit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer, then every suite.
test: build test-asan
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@$(CONFIGURE) -B $(ASAN) -DTOVIK_SANITIZE=ON -DTOVIK_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN) -L unit --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

# Every fuzz target at once, each for FUZZ_SECONDS, built with clang 16 in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run-fuzzers.sh

clean:
	@rm -rf $(BUILD) $(ASAN) build-fuzz
