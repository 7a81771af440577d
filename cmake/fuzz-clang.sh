#!/bin/sh
# Compiler and linker launcher of the fuzz targets: drops the configured compiler (the first
# argument after clang's path) and runs clang with libFuzzer and the sanitizers instead.
clangxx="$1"
shift 2
exec "$clangxx" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined "$@"
