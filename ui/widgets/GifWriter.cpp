#include "ui/widgets/GifWriter.h"

#include <gif_lib.h>

#include <QImage>
#include <memory>
#include <vector>

#include "platform/SysUtils.h"

namespace {

struct TGifCloser {
  void operator()(GifFileType* f) const {
    int error = 0;
    EGifCloseFile(f, &error);
  }
};

[[noreturn]] void Fail(const std::string& fileName, int error) {
  const char* why = GifErrorString(error);
  throw EWriteError("Cannot write GIF file \"" + fileName + "\"" + (why ? std::string(": ") + why : ""));
}

}  // namespace

void WriteGifFile(const QImage& image, const std::string& fileName) {
  const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  const QList<QRgb> table = indexed.colorTable();
  int mapSize = 2;
  while (mapSize < table.size()) mapSize *= 2;
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(mapSize, nullptr),
                                                                  GifFreeMapObject);
  if (!map) Fail(fileName, E_GIF_ERR_NOT_ENOUGH_MEM);
  for (int i = 0; i < mapSize; ++i) {
    const QRgb c = i < table.size() ? table[i] : 0;
    map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                  static_cast<GifByteType>(qBlue(c))};
  }

  int error = 0;
  std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpenFileName(fileName.c_str(), false, &error));
  if (!gif) Fail(fileName, error);
  const int w = indexed.width(), h = indexed.height();
  if (EGifPutScreenDesc(gif.get(), w, h, map->BitsPerPixel, 0, map.get()) == GIF_ERROR ||
      EGifPutImageDesc(gif.get(), 0, 0, w, h, false, nullptr) == GIF_ERROR)
    Fail(fileName, gif->Error);
  std::vector<GifPixelType> line(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    const uchar* row = indexed.constScanLine(y);
    line.assign(row, row + w);
    if (EGifPutLine(gif.get(), line.data(), w) == GIF_ERROR) Fail(fileName, gif->Error);
  }
  GifFileType* f = gif.release();
  if (EGifCloseFile(f, &error) == GIF_ERROR) Fail(fileName, error);
}
