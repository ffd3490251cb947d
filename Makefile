# SPDX-License-Identifier: GPL-3.0-or-later
# Sorvik: `make` builds both bundles and runs the main job; `make test` runs
# every test, natively and under wine. Both set up a fresh machine first.
SHELL := /bin/bash
.DEFAULT_GOAL := all
JOBS ?= $(shell nproc)

.PHONY: all test bootstrap build build-linux build-windows bench clean demo dist installers manual presets snapshots validate

bootstrap:
	@scripts/bootstrap.sh

build-linux: bootstrap
	@cmake --preset linux >/dev/null
	@cmake --build --preset linux -j $(JOBS)

build-windows: bootstrap
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)

build: build-linux build-windows

all: build validate demo presets manual dist installers snapshots
	@echo "Built build/linux and build/windows."

test: build
	@scripts/run-tests.sh

# The SDK's validator on both bundles, plain and with -e (Windows under wine).
validate: build
	@ctest --preset linux -R '_validator' -j $(JOBS)
	@ctest --preset windows -R '_validator' -j $(JOBS)

# The main job: renders of a generated signal, each preset and each mode.
demo: build-linux
	@tools/render/demo.sh build/linux build/demo

# The factory presets as .vstpreset files, one per faceplate preset.
presets: build-linux
	@build/linux/tools/presets/sorvik-presets build/presets
	@echo "presets: $$(ls build/presets | tr '\n' ' ')in build/presets"

# The user's manual, HTML and PDF, with its pictures and tables made from the code.
manual: build-linux
	@tools/manual/build.sh build/linux build/manual

# What a user downloads.
dist: build manual
	@packaging/dist.sh build/linux build/windows build/manual build/dist

# The installers: the Windows setup program (NSIS) and the Debian package.
installers: build manual
	@packaging/windows-setup.sh build/linux build/windows build/manual build/dist
	@packaging/deb.sh build/linux build/manual build/dist

# The faceplate in its three looks, through Cairo and through GDI+ under wine.
snapshots: build
	@tools/snapshot/snapshots.sh build/linux build/windows build/snapshots

bench: build-linux
	@build/linux/bench/process_bench --benchmark_counters_tabular=true

clean:
	rm -rf build
