# The two commands of the README: `make run` and `make test`.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# CI builds with WERROR=ON: any compiler warning fails the build.
WERROR ?= OFF

.PHONY: deps configure build test test-sanitize run bench fuzz format format-check clean package install docs

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVF_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The Debian package (build/korvena_<version>_<arch>.deb) and a plain
# installation into PREFIX; DESTDIR stages it under another root.
PREFIX ?= /usr/local
package: build
	@cd $(BUILD) && cpack -G DEB

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Qt-free libraries and their tests (every test but those of the windows,
# the Qt canvas and kvf) once more with AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
# With the sanitizers' instrumentation gcc 12 takes std::regex's own
# std::function members for maybe uninitialized; that false alarm stays out.
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
  -Wno-maybe-uninitialized
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVF_QT=OFF -DKVF_BENCH=OFF \
	  -DKVF_WERROR=$(WERROR) \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

run: build
	@bash scripts/run-demo.sh $(BUILD)

# The engine's cases, then those of the windows, the registry and the reports.
bench: build
	@set -e; for b in kvf_bench kvf_ui_bench kvf_registry_bench kvf_report_bench; do \
	  if [ -x $(BUILD)/bench/$$b ]; then echo "== $$b"; QT_QPA_PLATFORM=offscreen $(BUILD)/bench/$$b; fi; \
	done

# libFuzzer targets, with clang, outside the test run.
fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DKVF_FUZZ=ON -DKVF_QT=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@bash scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The user guide's pictures, taken offscreen from the windows on the demo data.
docs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target guide_screenshots
	@$(BUILD)/docs/guide_screenshots docs/guide/images

CLANG_FORMAT_SOURCES = git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format

format:
	@$(CLANG_FORMAT_SOURCES) -i

# Fails when `make format` would change a source.
format-check: deps
	@$(CLANG_FORMAT_SOURCES) --dry-run -Werror

clean:
	@rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD)
