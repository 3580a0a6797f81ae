# Cross build for big-endian 64-bit IBM Z Linux with Debian's
# g++-s390x-linux-gnu, tested under qemu-s390x.
set(CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-debian-cross.cmake)
