# Optimised builds for the build machine itself are hardened as Debian
# builds its own packages: fortified libc calls (which need optimisation),
# the strong stack protector, position-independent executables, and
# relocations made read-only before the program starts. Cross builds keep
# their toolchain's defaults; sanitizer and fuzz builds turn this off.
option(FWIMAGE_HARDEN "Harden optimised native builds" ON)
if(FWIMAGE_HARDEN AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  add_link_options("$<${optimised}:LINKER:-z,relro,-z,now>")
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
