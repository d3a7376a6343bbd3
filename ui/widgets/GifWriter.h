// Writes an image as a one-frame GIF file (giflib; the toolkit has no GIF writer).
#pragma once

#include <string>

class QImage;

// Reduces the image to at most 256 colours and writes it; EWriteError when the file cannot
// be written.
void WriteGifFile(const QImage& image, const std::string& fileName);
