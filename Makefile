# Two commands on a fresh Debian 12 machine:
#   make        installs what is missing, builds every plug-in in Release, installs the
#               bundles into ~/.vst3 and renders a short demo into build/
#   make test   builds and runs every test (plain, then with sanitizers)
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release

.PHONY: all deps test clean

all: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DTAVIRRO_TESTS=OFF -DTAVIRRO_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j$(JOBS)
	tools/install-bundles.sh $(RELEASE_DIR)/bundles
	tools/render-demo.sh $(RELEASE_DIR)

deps:
	tools/setup-deps.sh

test: deps
	tools/run-tests.sh

clean:
	rm -rf build
