# The two commands a fresh machine needs: `make play` (build and serve the game) and `make test`.
PORT ?= 8080
# Loopback by default: the page and its service host are for this machine only unless asked
# (HOST=0.0.0.0 serves the network, e.g. for a phone on the same Wi-Fi).
HOST ?= 127.0.0.1
JOBS ?= $(shell nproc)
NATIVE := build/native
WASM := build/wasm
SANITIZE := build/sanitize
FUZZ_SECONDS ?= 600
FUZZ_ALL := fuzz_save_reader fuzz_preferences_reader fuzz_command_parser fuzz_remote_config fuzz_vast_reader \
  fuzz_geoip_answer
# `FUZZ_TARGETS=fuzz_save_reader make fuzz` runs one; the suite always builds and runs all.
FUZZ_TARGETS ?= $(FUZZ_ALL)
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Debian's emscripten runs its JavaScript optimiser with Node and finds acorn only here.
export NODE_PATH := /usr/share/nodejs

.PHONY: setup native native-tests web build play test test-native sanitize test-sanitize test-web fuzz bench bench-wasm bench-all clean

setup:
	@scripts/setup

native: setup
	cmake --preset native >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)
	@mkdir -p build/bin && ln -sf ../native/bin/mirelot build/bin/mirelot

# What the native suite runs, the program and its tests; not the benchmarks.
native-tests: setup
	cmake --preset native >/dev/null
	cmake --build $(NATIVE) -j $(JOBS) --target mirelot mirelot_tests
	@mkdir -p build/bin && ln -sf ../native/bin/mirelot build/bin/mirelot

web: setup
	emcmake cmake --preset web >/dev/null
	cmake --build $(WASM) -j $(JOBS)
	cmake --build $(WASM) -j $(JOBS) --target mirelot_ranch_bench
	cd app/web && npm run --silent build

build: native web

# Serving needs only the wasm, the page and the service host (plain Node), not the native tree.
play: web
	@cd app/web && node serve.mjs --host $(HOST) --port $(PORT) --root ../../build/web

test-native: native-tests
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)

test-web: web
	cd app/web && npm test

# The native suite again with AddressSanitizer and UBSan (float-cast-overflow included), built by
# clang with the fuzz targets; any report ends the test that made it. The fuzz targets run
# briefly as tests of the same suite.
sanitize: setup
	cmake --preset sanitize >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS) --target mirelot mirelot_tests $(FUZZ_ALL)

test-sanitize: sanitize
	cd $(SANITIZE) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, FUZZ_JOBS of them at once (one core each); new inputs go to
# build/sanitize/fuzz-found/<target>, crashing ones there too (copy a crashing input into
# fuzz/corpus/<target> once it is fixed), and each run's output to fuzz-found/<target>.log.
FUZZ_JOBS ?= 3
fuzz: sanitize
	@printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(FUZZ_JOBS) -I{} sh -c '\
	  t={}; n=$${t#fuzz_}; mkdir -p $(SANITIZE)/fuzz-found/$$n; echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  $(SANITIZER_ENV) $(SANITIZE)/bin/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
	    -dict=fuzz/json.dict -artifact_prefix=$(SANITIZE)/fuzz-found/$$n/ -print_final_stats=1 \
	    $(SANITIZE)/fuzz-found/$$n fuzz/corpus/$$n > $(SANITIZE)/fuzz-found/$$n.log 2>&1; s=$$?; \
	  grep -E "^stat::(number_of_executed_units|new_units_added)" $(SANITIZE)/fuzz-found/$$n.log | sed "s/^/$$n /"; \
	  [ $$s -eq 0 ] || { echo "fuzz: $$t found something, see $(SANITIZE)/fuzz-found/$$n.log"; exit 255; }'

# Every suite even after a failing one, each stage's time, and one closing line over all of them.
test: setup
	@JOBS=$(JOBS) MAKE="$(MAKE)" scripts/test-all

bench: native
	$(NATIVE)/bin/mirelot_bench

# The busy-ranch frame natively and as wasm under Node, and the ratio (BENCH_ARGS="--frames N --scale K").
bench-wasm: native setup
	emcmake cmake --preset web >/dev/null
	cmake --build $(WASM) -j $(JOBS) --target mirelot_ranch_bench
	bench/wasm_vs_native $(BENCH_ARGS)

# Every performance figure in one sitting, each against its goal (BENCH_CPUS=2,3: idle cores to pin to).
bench-all: setup
	bench/all

clean:
	rm -rf build
