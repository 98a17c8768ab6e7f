# configure checks of libpng1.6_1.6.39-2+deb12u5 under emcc 3.1.6
# Written by scripts/web from a configure run's CMakeCache; used with cmake -C.
set(HAVE_LD_VERSION_SCRIPT [==[1]==] CACHE INTERNAL "")
