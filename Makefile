# The two commands of the README: `make run` and `make test`.
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test bench screenshot sample clean package install symbole

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# A small folder of generated photos to try the program on.
sample: build
	@rm -rf sample && ./$(BUILD)/quendrix-muster sample

run: build sample
	@if [ -x $(BUILD)/quendrix ] && [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    exec ./$(BUILD)/quendrix; \
	else \
	    [ -x $(BUILD)/quendrix ] && echo "Kein Bildschirm gefunden: der Beispielordner wird mit quendrix-batch verkleinert."; \
	    ./$(BUILD)/quendrix-batch sample; \
	fi

test: build
	@scripts/install-deps.sh paket
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/install-deps.sh bench
	@bench/run.sh $(BUILD)

# PNGs of the main window before and after a run, and of the info window.
screenshot: build
	@scripts/screenshot.sh $(BUILD)

clean:
	rm -rf $(BUILD) sample

# The Debian package build/quendrix_<version>_<arch>.deb; install it with
# apt install ./build/quendrix_*.deb
package: build
	@scripts/install-deps.sh paket
	@cmake --build $(BUILD) --target package

# Installs the programs, menu entry, symbols and man pages under PREFIX.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Draws the PNG symbols anew from packaging/symbole/quendrix.svg.
symbole:
	@scripts/install-deps.sh symbole
	@packaging/symbole/zeichne.sh
