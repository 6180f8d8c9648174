# Thin wrapper over CMake: `make demo`, `make test`; also sanitize, fuzz, bench and gallery.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all demo test sanitize fuzz bench gallery clean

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
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS) -E latex

# Throughput, memory and start-up against their floors, on a Release build of its own. The
# generated inputs (about 120 MB) are kept in $(BENCH_BUILD)/bench-data for later runs.
BENCH_BUILD ?= build-bench
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vxtconv
	python3 bench/run_bench.py $(BENCH_BUILD)/vxtconv $(BENCH_BUILD)/bench-data

# Every example converted, compiled with the vxtconv package through latex + dvips and through
# pdflatex, and rendered as PNGs in $(BUILD)/gallery (NAME-dvi.png, NAME-pdf.png) for a person
# to look at; the grey line is the frame that the picture declares. Needs latex, pdflatex and gs.
GALLERY_VARIANTS = vertical:-NOROTATE vertical:-NOROTATE,-SMALL arrows:-NOBLCKNARRW fonts:-WIDE kanji:-ASCII
gallery: $(BUILD)/vxtconv
	@mkdir -p $(BUILD)/gallery
	@set -e; for f in examples/demo.vxt examples/gallery/*.vxt; do \
	  n=$$(basename $$f .vxt); \
	  for r in dvi pdf; do \
	    tools/vxtconv-preview $$f $(BUILD)/gallery/$$n-$$r.png --$$r --frame --converter $(BUILD)/vxtconv; \
	  done; \
	done; \
	for v in $(GALLERY_VARIANTS); do \
	  n=$${v%%:*}; o=$$(echo $${v#*:} | tr ',' ' '); t=$$(echo $${v#*:} | tr -d ','); \
	  for r in dvi pdf; do \
	    tools/vxtconv-preview examples/gallery/$$n.vxt $(BUILD)/gallery/$$n$$t-$$r.png $$o --$$r --frame \
	      --converter $(BUILD)/vxtconv; \
	  done; \
	done
	@echo "wrote $(BUILD)/gallery/*.png"

# The libFuzzer targets (clang), replaying the corpora once.
FUZZ_BUILD ?= $(BUILD)-fuzz
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVXTCONV_FUZZ=ON -DVXTCONV_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(FUZZ_BUILD) $(BENCH_BUILD)

FORCE:
