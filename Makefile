# Thin wrapper over CMake: `make demo`, `make test`; also sanitize, fuzz, bench, gallery, deb and ctan.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Extra configure flags for every build, e.g. CMAKE_FLAGS=-DVXTCONV_WERROR=ON (CI).
CMAKE_FLAGS ?=
# Extra CTest flags, e.g. CTEST_FLAGS='-LE slow' leaves out the checks that take minutes.
CTEST_FLAGS ?=
CONFIGURE = cmake -S . -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
GTEST_HINT = echo "make test needs GoogleTest (Debian: apt-get install libgtest-dev)" >&2; exit 1

.PHONY: all converter demo test sanitize fuzz bench gallery deb ctan web npm clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# A build directory counts as configured once CMake has written its cache, whatever the generator.
$(BUILD)/CMakeCache.txt:
	$(CONFIGURE) -B $(BUILD)

# The converter alone: a compiler and CMake are enough. A build directory that cannot be
# configured as it stands (the tests asked for but GoogleTest missing) is configured without them.
converter:
	@{ test -f $(BUILD)/CMakeCache.txt && cmake $(BUILD) >/dev/null 2>&1; } || \
	  $(CONFIGURE) -B $(BUILD) -DVXTCONV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target vxtconv

demo: converter
	cd examples && $(abspath $(BUILD))/vxtconv demo demo
	@echo "wrote examples/demo.tex"

test:
	$(CONFIGURE) -B $(BUILD) -DVXTCONV_TESTS=ON || { $(GTEST_HINT); }
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer, all but the checks
# labelled tex: those run LaTeX on what the converter wrote, which the sanitizers do not reach.
sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DVXTCONV_SANITIZE=ON \
	  -DVXTCONV_TESTS=ON $(CMAKE_FLAGS) || { $(GTEST_HINT); }
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS) -LE tex $(CTEST_FLAGS)

# Speed, memory and start-up against their floors and rivals, on a Release build of its own;
# the table also goes, as Markdown with its date, into $(BENCH_BUILD)/bench.md for
# doc/performance.md. The generated inputs (about 1.1 GB, or 130 MB with
# BENCH_FLAGS=--no-gigabyte) are kept in $(BENCH_BUILD)/bench-data for later runs.
# BENCH_BASELINE=path/to/an/older/vxtconv adds the strings row; fig2dev (apt-get install
# fig2dev) the L-records row; valgrind the instruction counts. BENCH_FLAGS=--quick for a first
# look, --flush for floors that flush the output before it replaces the old one.
BENCH_BUILD ?= build-bench
BENCH_BASELINE ?=
BENCH_FLAGS ?=
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVXTCONV_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vxtconv
	@# Linked static where the C library allows, as the converter is: a floor starts as fast.
	for t in peak_rss floors; do \
	  cc -O2 -static -o $(BENCH_BUILD)/$$t bench/$$t.c 2>/dev/null || \
	    cc -O2 -o $(BENCH_BUILD)/$$t bench/$$t.c || exit 1; \
	done
	python3 bench/run_bench.py $(BENCH_BUILD)/vxtconv $(BENCH_BUILD)/bench-data \
	  --peak-rss $(BENCH_BUILD)/peak_rss --floors $(BENCH_BUILD)/floors \
	  --markdown $(BENCH_BUILD)/bench.md $(if $(BENCH_BASELINE),--baseline $(BENCH_BASELINE)) \
	  $(BENCH_FLAGS)

# Every example converted, compiled with the vxtconv package through latex + dvips and through
# pdflatex (Japanese ones through uplatex + dvipdfmx and lualatex), and rendered as PNGs in
# $(BUILD)/gallery (NAME-dvi.png, NAME-pdf.png) for a person to look at; the grey line is the
# frame that the picture declares. Each also as NAME.pdf and NAME.svg. Needs latex, pdflatex, gs
# and dvisvgm, and for the Japanese figures uplatex, platex and lualatex.
GALLERY_VARIANTS = vertical:-NOROTATE vertical:-NOROTATE,-SMALL arrows:-NOBLCKNARRW fonts:-WIDE kanji:-ASCII
gallery: converter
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
	done; \
	for f in pdf svg; do \
	  tools/vxtconv-preview -o $(BUILD)/gallery --format $$f --converter $(BUILD)/vxtconv \
	    examples/demo.vxt examples/gallery/*.vxt; \
	done
	@echo "wrote $(BUILD)/gallery/*.png, *.pdf and *.svg"

# A Debian package of the converter (linked against the shared C and C++ libraries, as Debian
# links its programs, so that their updates reach it), the preview, the man pages, the bash
# completion, the LaTeX package and its documentation, on a Release build of its own:
# $(DEB_BUILD)/vxtconv_VERSION-1_ARCH.deb, checked by lintian where it is installed. Needs
# dpkg-dev and file (for the library dependencies) and lualatex (for the documentation).
DEB_BUILD ?= $(BUILD)-deb
deb:
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DVXTCONV_TESTS=OFF -DVXTCONV_DOC=ON -DVXTCONV_DEB=ON -DVXTCONV_STATIC=OFF $(CMAKE_FLAGS)
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	@if command -v lintian >/dev/null 2>&1; then \
	  lintian --fail-on error,warning $(DEB_BUILD)/vxtconv_*.deb && echo "lintian: no error, no warning"; \
	else echo "lintian is not installed (apt-get install lintian): the package is not checked" >&2; fi
	@ls $(DEB_BUILD)/vxtconv_*.deb

# The LaTeX package for CTAN, as l3build makes it once the package's regression tests pass:
# $(BUILD)/vxtconv.zip holds vxtconv/ with the package, its README, the documentation's source
# and its PDF. Needs l3build and lualatex.
ctan:
	@mkdir -p $(BUILD)
	cd latex && VXTCONV_L3BUILD_DIR=$(abspath $(BUILD))/l3build-ctan l3build ctan
	mv latex/vxtconv.zip $(BUILD)/vxtconv.zip
	rm -f latex/vxtconv.pdf
	@echo "wrote $(BUILD)/vxtconv.zip"

# The converter in the browser and in Node, compiled with emscripten (Debian: apt-get install
# emscripten): a static page in $(BUILD)/web (open its index.html, or put the folder on any
# static host) and the npm package $(BUILD)/npm/vxtconv-VERSION.tgz, where the web checks of
# `make test` find them.
WEB_BUILD ?= $(BUILD)-wasm
# emcc's JavaScript optimizer needs acorn, which Debian keeps where only its own node looks.
EMCC_ENV = NODE_PATH=$${NODE_PATH:+$$NODE_PATH:}/usr/share/nodejs
web:
	@command -v emcmake >/dev/null || { echo "make web needs emscripten (Debian: apt-get install emscripten)" >&2; exit 1; }
	$(EMCC_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVXTCONV_TESTS=OFF \
	  -DVXTCONV_WEB_DIR=$(abspath $(BUILD))/web -DVXTCONV_NPM_DIR=$(abspath $(BUILD))/npm $(CMAKE_FLAGS)
	$(EMCC_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "wrote $(BUILD)/web/index.html"

npm: web
	@command -v npm >/dev/null || { echo "make npm needs npm (Debian: apt-get install npm)" >&2; exit 1; }
	$(EMCC_ENV) cmake --build $(WEB_BUILD) --target vxtconv_npm
	@ls $(BUILD)/npm/vxtconv-*.tgz

# The libFuzzer targets (clang), replaying the corpora once.
FUZZ_BUILD ?= $(BUILD)-fuzz
fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVXTCONV_FUZZ=ON -DVXTCONV_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(FUZZ_BUILD) $(BENCH_BUILD) $(DEB_BUILD) $(WEB_BUILD)
