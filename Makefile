# On a fresh Debian 12 machine:
#   make        installs what is missing, builds every plug-in in Release, installs the
#               bundles into ~/.vst3 and renders a short demo into build/
#   make test   builds and runs every test (plain, then with sanitizers)
#   make screenshots  writes a PNG of every plug-in's editor into build/screenshots
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release

.PHONY: all deps test screenshots clean

all: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTAVIRRO_TESTS=OFF -DTAVIRRO_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j$(JOBS)
	tools/install-bundles.sh $(RELEASE_DIR)/bundles
	tools/render-demo.sh $(RELEASE_DIR)

deps:
	tools/setup-deps.sh

test: deps
	tools/run-tests.sh

screenshots: deps
	JOBS=$(JOBS) tools/screenshots.sh $(RELEASE_DIR)

clean:
	rm -rf build
