# Thin front for CMake. `make` builds optimised binaries into build/.
JOBS ?= $(shell nproc)
BUILD ?= build
# Instruction set: popcnt (any x86-64 with POPCNT), native (this machine's
# own), generic (any x86-64). See README, "Build flags".
ARCH ?= popcnt
# Compiler of the optimised build: clang++ where it is installed (its code
# runs the search faster, see README, "Build flags"), else g++. The
# sanitizer builds keep CMake's default compiler.
COMPILER ?= $(shell command -v clang++ >/dev/null 2>&1 && echo clang++ || echo g++)
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_CXX_COMPILER=$(COMPILER) -DZOLVANE_ARCH=$(ARCH) -DCMAKE_BUILD_TYPE=Release >/dev/null

.PHONY: all run tests-built test test-slow test-asan test-tsan fuzz fuzz-asan fuzz-tsan clean

# The engine and the tool; the tests need GoogleTest and are built by the
# test targets only.
all:
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target zolvane zolvane-tool

# The build's progress lines would come before the banner: only its errors
# and warnings (standard error) show.
run:
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target zolvane zolvane-tool >/dev/null
	@./$(BUILD)/zolvane

tests-built:
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS)

test: tests-built
	cd $(BUILD) && ctest -L fast --output-on-failure -j $(JOBS)

test-slow: tests-built
	cd $(BUILD) && ctest -L slow --output-on-failure -j $(JOBS)

# The sanitizer targets run the fast tests, or those whose names match
# TESTS= (a CTest regular expression, slow ones included).
SAN_TESTS = $(if $(TESTS),-R '$(TESTS)',-L fast)

test-asan:
	@cmake -S . -B build-asan -DZOLVANE_ARCH=$(ARCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVANE_SANITIZE=address >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest $(SAN_TESTS) --output-on-failure -j $(JOBS)

test-tsan:
	@cmake -S . -B build-tsan -DZOLVANE_ARCH=$(ARCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVANE_SANITIZE=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest $(SAN_TESTS) --output-on-failure -j $(JOBS)

# 20000 fuzzed UCI sessions on all cores (SEED=... FUZZ=... to vary).
SEED ?= 1
FUZZ ?= 20000
fuzz:
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target zolvane-fuzz
	./$(BUILD)/zolvane-fuzz --sessions $(FUZZ) --seed $(SEED) --jobs $(JOBS) --out $(BUILD)/fuzz-failures

# The same against the sanitizer build.
fuzz-asan:
	@cmake -S . -B build-asan -DZOLVANE_ARCH=$(ARCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVANE_SANITIZE=address >/dev/null
	@cmake --build build-asan -j $(JOBS) --target zolvane-fuzz
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		./build-asan/zolvane-fuzz --sessions $(FUZZ) --seed $(SEED) --jobs $(JOBS) --out build-asan/fuzz-failures

# Against the thread-sanitizer engine, driven by the plain build's fuzzer.
fuzz-tsan:
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target zolvane-fuzz
	@cmake -S . -B build-tsan -DZOLVANE_ARCH=$(ARCH) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVANE_SANITIZE=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target zolvane
	TSAN_OPTIONS=halt_on_error=1 ./$(BUILD)/zolvane-fuzz --bin build-tsan/zolvane --time 120 \
		--sessions $(FUZZ) --seed $(SEED) --jobs $(JOBS) --out build-tsan/fuzz-failures

clean:
	rm -rf build build-asan build-tsan
