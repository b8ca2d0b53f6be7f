# The two commands a fresh machine needs: `make play` (build and serve the game) and `make test`.
PORT ?= 8080
JOBS ?= $(shell nproc)
NATIVE := build/native
WASM := build/wasm
export NODE_PATH := /usr/share/nodejs

.PHONY: setup native web build play test test-native test-web bench clean

setup:
	@scripts/setup

native: setup
	cmake --preset native >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)
	@mkdir -p build/bin && ln -sf ../native/bin/mirelot build/bin/mirelot

web: setup
	emcmake cmake --preset web >/dev/null
	cmake --build $(WASM) -j $(JOBS)
	cd app/web && npm run --silent build

build: native web

play: build
	@echo "Mirelot is served on http://127.0.0.1:$(PORT)/, its services on http://127.0.0.1:$(PORT)/services"
	cd app/web && node serve.mjs --port $(PORT) --root ../../build/web

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS)

test-web: web
	cd app/web && npm test

test: test-native test-web

bench: native
	$(NATIVE)/bin/mirelot_bench

clean:
	rm -rf build
