# The two commands a user runs: `make run` and `make test`. Each installs what is
# missing, configures and builds. `make bench` measures speed; `make clean` removes builds.

TEST_BUILD := build/test
RELEASE_BUILD := build/release
JOBS ?= $(shell nproc)
# Also the limit of the builds that a build starts (the online map's build beside the test
# build), which otherwise run as many compilers as the machine has cores, plus two.
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)

# ccache hits across clones in other folders (CI builds in a fresh clone).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps run test bench clean test-build release-build

all: test-build

deps:
	@scripts/install-deps

$(TEST_BUILD)/build.ninja: | deps
	cmake -S . -B $(TEST_BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DTUVO_SANITIZE=ON \
	    -DTUVO_BENCH=OFF -DTUVO_UNITY_LIBRARIES=ON

$(RELEASE_BUILD)/build.ninja: | deps
	cmake -S . -B $(RELEASE_BUILD) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DTUVO_TESTS=OFF

test-build: deps $(TEST_BUILD)/build.ninja
	cmake --build $(TEST_BUILD) -j $(JOBS)

release-build: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

test: test-build
	@start=$$(date +%s); \
	ctest --test-dir $(TEST_BUILD) -j $(JOBS) --output-on-failure; status=$$?; \
	echo "make test: tests took $$(( $$(date +%s) - start )) s"; exit $$status

# Builds only the program it starts and the manuals F1 opens (the benchmarks come with
# `make bench`). It opens a copy of the sample family file in the build folder, made once,
# so that saving never touches the sample the tests read. Without a display the program
# draws its window offscreen into a picture instead.
RUN_FAMILY := $(RELEASE_BUILD)/family.ged

run: deps $(RELEASE_BUILD)/build.ninja
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target tuvo tuvo_manuals
	@[ -e $(RUN_FAMILY) ] || cp resources/samples/family.ged $(RUN_FAMILY)
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    $(RELEASE_BUILD)/app/tuvo $(RUN_FAMILY); \
	else \
	    echo "make run: no display; writing the main window to build/run-screenshot.png"; \
	    QT_QPA_PLATFORM=offscreen $(RELEASE_BUILD)/app/tuvo $(RUN_FAMILY) \
	        --screenshot build/run-screenshot.png; \
	fi

bench: release-build
	@scripts/bench $(RELEASE_BUILD)

clean:
	rm -rf build
