# configure checks of libsdl2-image_2.6.3+dfsg-1 under emcc 3.1.6
# Written by scripts/web from a configure run's CMakeCache; used with cmake -C.
