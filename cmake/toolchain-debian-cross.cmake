# The part of a Linux cross build with Debian's cross compilers that every
# target shares; the target's toolchain file sets CROSS_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR, then includes this file.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)

# Debian's cross libraries live in /usr/<triplet>, the target's sysroot.
set(CROSS_SYSROOT /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the programs under qemu-user, which finds the target's dynamic
# loader and libraries below -L. Its option -0 sets the program's argv[0]:
# the end-to-end runner puts the name a case expects in place of %P.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L ${CROSS_SYSROOT})
set(CROSS_EMULATOR_NAME_WORDS -0 %P)
