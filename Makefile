# Everyday commands. Each one installs the Debian packages it needs first.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
MONKEY_SECONDS ?= 600
FUZZ_TARGETS ?= expr_fuzz expr_compile_fuzz scene_fuzz script_fuzz settings_fuzz input_fuzz

PACKAGES := cmake ninja-build g++ make pkg-config \
	qt6-base-dev libqt6opengl6-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev libgl1-mesa-dri fonts-dejavu-core \
	libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev libginac-dev libcln-dev \
	xvfb xauth poppler-utils python3 python3-sympy clang libclang-rt-14-dev

# Tools of `make package` only: the handbook, icons, and the package checks.
PACKAGE_TOOLS := pandoc librsvg2-bin dpkg-dev lintian appstream desktop-file-utils

.PHONY: all deps run build test monkey bench fuzz fuzz-smoke package clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGEOMIRA_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: build
	./build/release/app/geomira

test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGEOMIRA_SANITIZE=ON -DGEOMIRA_WERROR=ON
	cmake --build build/test -j $(JOBS)
	@cd build/test && export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb; \
	if [ -z "$$DISPLAY" ]; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS); \
	else \
	  ctest --output-on-failure -j $(JOBS); \
	fi

# The random user of the real window, under the sanitizer build, for
# MONKEY_SECONDS (MONKEY_SEED repeats a run).
monkey: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGEOMIRA_SANITIZE=ON -DGEOMIRA_WERROR=ON
	cmake --build build/test -j $(JOBS) --target ui_test_monkey
	@export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb MONKEY_SECONDS=$(MONKEY_SECONDS); \
	if [ -z "$$DISPLAY" ]; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" build/test/tests/ui/ui_test_monkey; \
	else \
	  build/test/tests/ui/ui_test_monkey; \
	fi

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGEOMIRA_TESTS=OFF -DGEOMIRA_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; \
	  if [ "$$(basename $$b)" = render_bench ] && [ -z "$$DISPLAY" ]; then \
	    xvfb-run -a -s "-screen 0 1280x1024x24" $$b || exit 1; \
	  else $$b || exit 1; fi; \
	done

fuzz: deps
	CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEOMIRA_TESTS=OFF -DGEOMIRA_GUI=OFF \
	  -DGEOMIRA_SANITIZE=ON -DGEOMIRA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  ASAN_OPTIONS=detect_leaks=0 build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=256 -timeout=25 -rss_limit_mb=4096 -malloc_limit_mb=2048 \
	    build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

fuzz-smoke:
	$(MAKE) fuzz FUZZ_SECONDS=30

# A Debian package of a Release build: build/package/geomira_VERSION_ARCH.deb,
# checked with lintian, appstreamcli and desktop-file-validate.
package: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGE_TOOLS)"
	cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DGEOMIRA_TESTS=OFF -DGEOMIRA_PACKAGE=ON \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build build/package -j $(JOBS)
	rm -f build/package/geomira_*.deb
	cd build/package && cpack -G DEB
	desktop-file-validate packaging/geomira.desktop
	appstreamcli validate --no-net --explain build/package/packaging/org.geomira.Geomira.metainfo.xml
	lintian --fail-on error build/package/geomira_*.deb

clean:
	rm -rf build
