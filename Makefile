# Thin wrapper over CMake: `make demo`, `make test`, `make bench`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all demo test sanitize bench clean

all: $(BUILD)/vxtconv

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

$(BUILD)/vxtconv: $(BUILD)/Makefile FORCE
	cmake --build $(BUILD) -j $(JOBS)

demo: $(BUILD)/vxtconv
	cd examples && ../$(BUILD)/vxtconv demo demo
	@echo "wrote examples/demo.tex"

test: $(BUILD)/vxtconv
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DVXTCONV_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

# Throughput, memory and start-up against their floors, on a Release build of its own. The
# generated inputs (about 120 MB) are kept in $(BENCH_BUILD)/bench-data for later runs.
BENCH_BUILD ?= build-bench
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vxtconv
	python3 bench/run_bench.py $(BENCH_BUILD)/vxtconv $(BENCH_BUILD)/bench-data

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BENCH_BUILD)

FORCE:
