// The picture formats the graph is saved in, known by the file's extension.
#pragma once

#include <optional>
#include <string>

enum class PictureFormat { Bmp, Png, Pdf };

// The format that the extension of `path` names (".bmp", ".png", ".pdf", any letter case), or nullopt.
std::optional<PictureFormat> PictureFormatOf(const std::string& path);
