# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD := build
TEST_BUILD := build/sanitize
EXAMPLE ?= examples/cloud_3d_50.dat
# The sanitized test build: -O1 compiles in less than half the time of -O2 -g
# and keeps the tests fast enough for two cores.
TEST_OPT ?= -O1
BATCH_DIR := $(BUILD)/batch
BATCH_ALPHA ?= 0.3

.PHONY: deps build run test bench batch fuzz clean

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
