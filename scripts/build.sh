#!/usr/bin/env bash
# Configures the build folder of one purpose and builds it (incrementally).
#   scripts/build.sh PURPOSE [-DNAME=VALUE...] [TARGET...]
#
#   start  build/start  Release, the programs only; needs only the run packages
#   test   build        Release with the tests and benchmarks, warnings as errors
#   asan   build/asan   Debug with AddressSanitizer and UBSan, the tests,
#                       warnings as errors
#   fuzz   build/fuzz   clang, the libFuzzer targets, warnings as errors
#   package build/package  the programs for the Debian packages: no build type
#                       of CMake's own, every compiler and linker flag from
#                       dpkg-buildflags (Debian's hardening, with bind-now
#                       unless DEB_BUILD_MAINT_OPTIONS says otherwise), and
#                       never our warnings as errors
#
# Every call states every option of the project, so a folder never keeps what
# an earlier command configured it with; -D options given here come last and
# win. SKEINLY_BUILD_DIR names another folder. With TARGETs only those are
# built, else everything the purpose configures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
purpose=${1:-}
shift || true

options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSKEINLY_BENCH=OFF
         -DSKEINLY_SANITIZE=OFF -DSKEINLY_FUZZ=OFF -DSKEINLY_WERROR=OFF)
compiler=()
case $purpose in
  start) dir=$root/build/start ;;
  test) dir=$root/build
        options+=(-DBUILD_TESTING=ON -DSKEINLY_BENCH=ON -DSKEINLY_WERROR=ON) ;;
  asan) dir=$root/build/asan
        options+=(-DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DSKEINLY_SANITIZE=ON
                  -DSKEINLY_WERROR=ON) ;;
  fuzz) dir=$root/build/fuzz
        compiler=(CC=clang CXX=clang++)
        options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKEINLY_FUZZ=ON -DSKEINLY_WERROR=ON) ;;
  package) dir=$root/build/package
        export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS-hardening=+all}
        flag() { (cd "$root" && dpkg-buildflags --get "$1"); }
        options+=(-DCMAKE_BUILD_TYPE=None
                  "-DCMAKE_C_FLAGS=$(flag CPPFLAGS) $(flag CFLAGS)"
                  "-DCMAKE_CXX_FLAGS=$(flag CPPFLAGS) $(flag CXXFLAGS)"
                  "-DCMAKE_EXE_LINKER_FLAGS=$(flag LDFLAGS)"
                  "-DCMAKE_SHARED_LINKER_FLAGS=$(flag LDFLAGS)"
                  "-DCMAKE_MODULE_LINKER_FLAGS=$(flag LDFLAGS)") ;;
  *) echo "usage: $0 start|test|asan|fuzz|package [-DNAME=VALUE...] [TARGET...]" >&2; exit 2 ;;
esac
dir=${SKEINLY_BUILD_DIR:-$dir}

targets=()
for arg in "$@"; do
  case $arg in
    -D*) options+=("$arg") ;;
    *) targets+=(--target "$arg") ;;
  esac
done

# --no-warn-unused-cli: an option may name a package or part that this
# purpose does not configure.
env "${compiler[@]}" cmake -S "$root" -B "$dir" -G Ninja --no-warn-unused-cli \
  "${options[@]}" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many jobs share the machine.
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
