// tinyexr's implementation, compiled into the plug-in so that it needs no
// shared library of ours. Pixel decompression goes through zlib, linked
// statically. Images decode on the calling thread: the plug-in starts no
// threads of its own.
#define TINYEXR_USE_THREAD 0
#define TINYEXR_USE_OPENMP 0
#define TINYEXR_IMPLEMENTATION
#include <tinyexr.h>
