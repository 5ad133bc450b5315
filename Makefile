# Two commands for users: `make demo` runs the main job, `make test` builds with the sanitizers
# and runs every test. `make` alone builds the release artefacts in build/; `make bench` builds
# the benchmark programs beside them (build/bin/bench_*).
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)

.PHONY: all bench deps demo test test-clang clean

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZENTA_TESTS=OFF -DZENTA_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZENTA_TESTS=OFF -DZENTA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/install-deps.sh

demo: all
	tools/demo.sh $(BUILD)

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZENTA_SANITIZE=ON -DZENTA_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# The same tests built by clang without sanitizers: the other compiler evaluates in other orders
# and leaves other bytes uninitialised, which shows faults the first build hides.
CLANG_BUILD ?= build-clang
test-clang: deps
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DZENTA_WERROR=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD)
