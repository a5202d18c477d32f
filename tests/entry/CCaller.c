/* A C program that includes the library's header and calls DoveviRO, linked
   against the library. Run in an empty directory with a data file's directory
   and name; succeeds when Trimmed_region.dat names at least one facet. */
#include "zregion/DoveviRO.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: zregion-c-caller DIRECTORY/ FILENAME\n");
        return 2;
    }
    char* names[] = {argv[2]};
    char* directories[] = {argv[1]};
    DoveviRO(names, directories);

    FILE* result = fopen("Trimmed_region.dat", "r");
    if (!result) return 1;
    char line[256] = {0};
    const char* found = fgets(line, sizeof line, result);
    fclose(result);
    int facets = 0;
    if (!found || sscanf(line, "The calculated trimmed region: (%d facets)", &facets) != 1) return 1;
    printf("%d facets\n", facets);
    return facets > 0 ? 0 : 1;
}
