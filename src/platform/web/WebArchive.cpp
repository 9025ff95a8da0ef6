// The browser build has no SQLite: its levels come as a folder of documents
// (DataDir::MapsArchivePath names it), and a packed archive file is refused.
#include "platform/Archive.h"

std::unique_ptr<AssetArchive> AssetArchive::Open(const std::string& path, std::string* error) {
    if (error)
        *error = "cannot open the archive " + path +
                 ": packed level archives are not read in the browser build (its levels are a folder of documents)";
    return nullptr;
}
