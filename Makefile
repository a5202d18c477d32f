# The commands of the README: `make run`, `make test`, `make python` and `make r`.
JOBS ?= $(shell nproc)
BUILD := build
TEST_BUILD := build/sanitize
EXAMPLE ?= examples/cloud_3d_50.dat
# The sanitized test build: -O1 compiles in less than half the time of -O2 -g
# and keeps the tests fast enough for two cores.
TEST_OPT ?= -O1
# The Python module, the R package and the installed package are tested in a
# build without sanitizers (an interpreter cannot load them), at TEST_OPT too;
# the concurrent calls in a build under ThreadSanitizer.
BINDINGS_BUILD := build/bindings
TSAN_BUILD := build/tsan
BATCH_DIR := $(BUILD)/batch
BATCH_ALPHA ?= 0.3

.PHONY: deps build run test python r bench batch fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZREGION_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zregion $(EXAMPLE)

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(TEST_OPT)" \
	  -DZREGION_SANITIZE=ON -DZREGION_BENCHMARKS=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(BINDINGS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(TEST_OPT)" \
	  -DZREGION_TESTS=OFF -DZREGION_BENCHMARKS=OFF -DZREGION_BATCH_LIBRARY=OFF -DZREGION_PYTHON=ON -DZREGION_R=ON \
	  -DZREGION_BINDING_TESTS=ON
	cmake --build $(BINDINGS_BUILD) -j $(JOBS)
	cd $(BINDINGS_BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S tests/tsan -B $(TSAN_BUILD)
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && ctest --output-on-failure

# The Python module zregion in build/python: PYTHONPATH=build/python python3
python: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZREGION_TESTS=OFF -DZREGION_PYTHON=ON
	cmake --build $(BUILD) -j $(JOBS) --target zregion_python

# The R package zregion in build/R-library: R_LIBS=build/R-library R
r: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZREGION_TESTS=OFF -DZREGION_R=ON
	cmake --build $(BUILD) -j $(JOBS) --target zregion_r

bench: build
	./$(BUILD)/zregion-bench

# The timing study: the 120 numbered data files, then the batch library run on them.
batch: build
	./$(BUILD)/zregion-batchdata $(BATCH_DIR) $(BATCH_ALPHA)
	cd $(BATCH_DIR) && $(abspath $(BUILD))/zregion-host $(abspath $(BUILD))/libzregion-batch.so
	@echo "Timing.dat (every run appends 132 lines): $(abspath $(BATCH_DIR))/Timing.dat"

# The fuzz targets side by side, one core each, for FUZZ_SECONDS (default 180), built with clang.
fuzz:
	@bash scripts/install-deps.sh fuzz
	JOBS=$(JOBS) bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD)
