#pragma once

#include <string>
#include <sys/types.h>

namespace zregion {

// Where the bytes written under an output name really go. Renaming a new file
// over the name is right only for a regular file (or none): a device, a FIFO
// or the name of an open descriptor such as /dev/stdout must be written in
// place, and a symbolic link must keep pointing at the file it names.
struct OutputTarget {
    enum class Kind {
        NewFile,      // nothing there yet: create path
        RegularFile,  // replace path, keeping mode and owner
        InPlace,      // open path and write into it (device, FIFO, /proc, directory)
        Descriptor,   // write into the process's open descriptor
    };
    Kind kind = Kind::NewFile;
    // After following symbolic links: the file to create, replace or open.
    std::string path;
    int descriptor = -1;
    // For an existing file: its type and permissions, owner and group.
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;

    bool replaceable() const { return kind == Kind::NewFile || kind == Kind::RegularFile; }
};

// Whether two resolved names write into one file, however they reach it
// (links, "./", a descriptor's name): the same device and inode for what
// exists, the same canonical place for new files.
bool sameFile(const OutputTarget& a, const OutputTarget& b);

// Follows the symbolic links of the name's last component and classifies
// what it reaches. Never fails: a name that cannot be examined is a new file,
// and creating it reports the reason.
OutputTarget resolveOutputTarget(const std::string& name);

} // namespace zregion
