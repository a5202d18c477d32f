#pragma once

/* The library's one exported function: reads the data file directories[0] +
   fileNames[0], computes its trimmed region and writes "Trimmed_region.dat"
   in the working directory. Reports nothing. C and C++ programs include
   this header alike. */

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) void DoveviRO(char** fileNames, char** directories);

#ifdef __cplusplus
}
#endif
