# The commands of the README: `make run`, `make test`, `make python` and `make r`.
JOBS ?= $(shell nproc)
BUILD := build
EXAMPLE ?= examples/cloud_3d_50.dat
# The test trees of CMakePresets.json, each in build/<name>: every test under
# AddressSanitizer and UBSan; the Python module, the R package and the installed
# package without sanitizers (an interpreter cannot load them); the concurrent
# calls under ThreadSanitizer.
TEST_TREES := sanitize bindings tsan
BATCH_DIR := $(BUILD)/batch
BATCH_ALPHA ?= 0.3

.PHONY: deps build run test python r bench batch fuzz clean $(TEST_TREES:%=test-%)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zregion $(EXAMPLE)

# The three trees side by side: their builds share the JOBS slots through
# make's jobserver ("+" hands it down to cmake's make), and each tree runs its
# tests as soon as it is built.
test: deps
	+@$(MAKE) --no-print-directory -j $(JOBS) $(TEST_TREES:%=test-%)

$(TEST_TREES:%=test-%): test-%:
	cmake --preset $* > /dev/null
	+cmake --build --preset $*
	ctest --preset $* -j $(JOBS)

# The Python module zregion in build/python: PYTHONPATH=build/python python3
python: deps
	cmake --preset release -DZREGION_PYTHON=ON
	cmake --build $(BUILD) -j $(JOBS) --target zregion_python

# The R package zregion in build/R-library: R_LIBS=build/R-library R
r: deps
	cmake --preset release -DZREGION_R=ON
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
