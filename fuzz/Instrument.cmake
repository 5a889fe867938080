# Instruments everything this build folder compiles for the fuzz targets: coverage
# for libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, every finding
# fatal. Only a build folder configured with KONVERZE_BUILD_FUZZ includes this, so
# the normal build keeps its own flags.
include(CheckCXXSourceCompiles)

set(KONVERZE_FUZZING OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] KONVERZE_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
endif()

if(KONVERZE_HAVE_LIBFUZZER)
  set(KONVERZE_FUZZING ON)
  add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
else()
  message(WARNING "The fuzz targets need clang with libFuzzer (-fsanitize=fuzzer); none are built.")
endif()
