# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD := build
TEST_BUILD := build/sanitize
EXAMPLE ?= examples/cloud_3d_50.dat

.PHONY: deps build run test bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DZREGION_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zregion $(EXAMPLE)

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZREGION_SANITIZE=ON -DZREGION_BENCHMARKS=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/zregion-bench

clean:
	rm -rf $(BUILD)
