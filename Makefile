# Thin wrapper over CMake: `make demo`, `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all demo test sanitize clean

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

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize

FORCE:
