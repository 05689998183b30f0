/*
 * Checks names for use as local files and derives a data file's path from its index path.
 */
#include "server/ServerFileNames.h"

bool IsPlainFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

std::string DataFilePathOfIndex(const std::string &indexPath)
{
    const size_t dot = indexPath.rfind('.');
    const size_t slash = indexPath.find_last_of("/\\");
    // A dot inside a folder name is no extension: "a.b/towns" gives "a.b/towns.dat".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return indexPath + ".dat";
    return indexPath.substr(0, dot) + ".dat";
}
