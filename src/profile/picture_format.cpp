// Picture formats by extension.
#include "profile/picture_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::optional<PictureFormat> PictureFormatOf(const std::string& path) {
    // extension() keeps the dot and only the last suffix, so "graph.v2.PNG" gives ".PNG". A name
    // without a dot gives "", which matches no format.
    std::string extension = std::filesystem::path(path).extension().string();
    // Case is folded byte by byte, through unsigned char so std::tolower gets a valid argument.
    // ".PNG" then compares equal to ".png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".bmp") return PictureFormat::Bmp;
    if (extension == ".png") return PictureFormat::Png;
    if (extension == ".pdf") return PictureFormat::Pdf;
    return std::nullopt;
}
