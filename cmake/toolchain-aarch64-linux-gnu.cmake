# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu,
# tested under qemu-aarch64.
set(CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
