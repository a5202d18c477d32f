/* A C program built against the installed libzregion.so and its header:
   given a data file's directory and name, it writes Trimmed_region.dat in the
   working directory. */
#include <zregion/DoveviRO.h>

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: c-consumer DIRECTORY/ FILENAME\n");
        return 2;
    }
    char* names[] = {argv[2]};
    char* directories[] = {argv[1]};
    DoveviRO(names, directories);
    return 0;
}
