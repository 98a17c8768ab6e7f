# configure checks of freetype_2.12.1+dfsg-5+deb12u4 under emcc 3.1.6
# Written by scripts/web from a configure run's CMakeCache; used with cmake -C.
set(HAVE_FCNTL_H [==[1]==] CACHE INTERNAL "")
set(HAVE_UNISTD_H [==[1]==] CACHE INTERNAL "")
