# configure checks of libsdl2-ttf_2.20.1+dfsg-2 under emcc 3.1.6
# Written by scripts/web from a configure run's CMakeCache; used with cmake -C.
set(LIBC_IS_GLIBC [==[]==] CACHE INTERNAL "")
