# The two everyday commands: `make run` and `make test`. CMake does the real work.
BUILD      ?= build
ASAN_BUILD ?= build-sanitize
JOBS       ?= 2
CMAKE_ARGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= $(JOBS)

.PHONY: run test build deps format clean fuzz validation

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/Corvane/corvane

# Everything once in the normal build, then the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_CORE_TESTS_ONLY=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# The fuzz targets of tests/fuzz, built with clang and libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (the core library only), each
# run for FUZZ_SECONDS, FUZZ_JOBS at a time. A crash, sanitizer report or hang
# fails.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCORVANE_FUZZ=ON -DCORVANE_SANITIZE=ON -DCORVANE_CORE_TESTS_ONLY=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS)
	tests/fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# doc/validation.md and its plots: runs of slab rooms against the analytic
# solution, drawn by Debian's Python with python3-matplotlib.
validation: deps
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS) --target corvane-cli corvane_program_folder validation_cases
	/usr/bin/python3 scripts/validation.py $(BUILD)

format:
	find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
