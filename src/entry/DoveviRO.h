#pragma once

// The library's one exported function: reads the data file directories[0] +
// fileNames[0], computes its trimmed region and writes "Trimmed_region.dat"
// in the working directory. Reports nothing.
extern "C" __attribute__((visibility("default"))) void DoveviRO(char** fileNames, char** directories);
