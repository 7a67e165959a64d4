# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README: `make run` and `make test`.
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test texte bench screenshot sample clean package quellpaket install uninstall symbole fuzz test-asan test-tsan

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
	    exec ./$(BUILD)/quendrix sample; \
	else \
	    [ -x $(BUILD)/quendrix ] && echo "Kein Bildschirm gefunden: der Beispielordner wird mit quendrix-batch verkleinert."; \
	    ./$(BUILD)/quendrix-batch sample; \
	fi

test: build
	@scripts/install-deps.sh pruefen
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The man page of quendrix-batch and its bash completion, written anew into
# packaging/erzeugt/ from its list of options after an option changed
# (`make test` says when they are due).
texte: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quendrix_texte

bench: build
	@scripts/install-deps.sh bench
	@bench/run.sh $(BUILD)

# PNGs of the main window before and after a run, and of the info window.
screenshot: build
	@scripts/screenshot.sh $(BUILD)

clean:
	rm -rf $(BUILD) sample

# The Debian packages build/quendrix-batch_<version>_<arch>.deb and
# build/quendrix_<version>_<arch>.deb; install them with
# apt install ./build/quendrix-batch_*.deb ./build/quendrix_*.deb
# They are built in a folder of their own without tests and tools: only
# what they hold is compiled. The same sources give the same bytes
# (scripts/reproduzierbar.sh checks it); the umask is fixed, since the
# package's outer archive takes its members' modes from the files.
PAKETBAU = $(BUILD)/paket
PAKETZIELE = quendrix quendrix-batch quendrix_handbuch
package:
	@scripts/install-deps.sh paket
	@cmake -S . -B $(PAKETBAU) $(CMAKE_FLAGS) -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
	@cmake --build $(PAKETBAU) -j $(JOBS) --target $(PAKETZIELE)
	@rm -f $(PAKETBAU)/*.deb
	@umask 022 && cd $(PAKETBAU) && cpack --config CPackConfig.cmake
	@cp $(PAKETBAU)/*.deb $(BUILD)/
	@ls $(BUILD)/*.deb

# The Debian source package and its binary and debug packages, built with
# dpkg-buildpackage from a copy of the last commit, into $(BUILD)/quellpaket
# (scripts/quellpaket.sh); the checkout stays as it is.
quellpaket:
	@scripts/install-deps.sh quellpaket
	@scripts/quellpaket.sh $(BUILD)/quellpaket

# Installs the programs (stripped of their debug information, as the
# packages carry them), menu entry, symbols, file-manager actions, man pages
# and bash completion under PREFIX (for one user: PREFIX=~/.local).
# `make uninstall` removes them again.
PREFIX ?= /usr/local
install: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(PAKETZIELE)
	@cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall:
	@cmake -DBAUORDNER=$(abspath $(BUILD)) -P packaging/Deinstallation.cmake

# Draws the PNG symbols anew from packaging/symbole/quendrix.svg.
symbole:
	@scripts/install-deps.sh symbole
	@packaging/symbole/zeichne.sh

# Sanitizer builds and fuzzing, each in its own folder, all with clang
# (flags in cmake/Sanitizer.cmake). `make fuzz` runs every fuzz target for
# FUZZ_SECONDS; test-asan runs the whole suite under ASan and UBSan,
# test-tsan the tests without Qt under ThreadSanitizer.
FUZZ_SECONDS ?= 60
SAN_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
SAN_ENV = QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# What does not run under ThreadSanitizer: the desktop program's tests (Qt
# itself is not built with it): those of Qt Test carry the label gui, the
# others are not built here, so ctest lists them as *_NOT_BUILT; and the
# package checks (label paket).
TSAN_OHNE ?= _NOT_BUILT$$

fuzz: deps
	@scripts/install-deps.sh fuzz
	@cmake -S . -B build-fuzz $(SAN_FLAGS) -DQUENDRIX_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_dekodieren fuzz_verarbeiten quendrix-fuzz-saat
	@fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

test-asan: deps
	@scripts/install-deps.sh fuzz
	@cmake -S . -B build-asan $(SAN_FLAGS) "-DQUENDRIX_SANITIZER=address;undefined" >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && $(SAN_ENV) ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
	    ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	@scripts/install-deps.sh fuzz
	@cmake -S . -B build-tsan $(SAN_FLAGS) -DQUENDRIX_SANITIZER=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target quendrix-batch quendrix-batch-texte test_plattform test_texte test_sprache test_codec test_engine test_bilanz test_baumlauf test_vorschau test_cli
	@cd build-tsan && $(SAN_ENV) TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	    ctest --output-on-failure -j $(JOBS) -E '$(TSAN_OHNE)' -LE '^(gui|paket)$$'
