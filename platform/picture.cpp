#include "platform/picture.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstring>
#include <optional>

#include "platform/qt/picture_data.h"

namespace {

// A PNG file opens with its signature and then its IHDR chunk, whose first two fields are
// the width and the height: the size is exact without decoding a pixel.
std::optional<QSize> PngSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray head = file.read(24);
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (head.size() < 24 || std::memcmp(head.data(), kSignature, 8) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const auto* fields = reinterpret_cast<const uchar*>(head.data() + 16);
    const QSize size(int(qFromBigEndian<quint32>(fields)), int(qFromBigEndian<quint32>(fields + 4)));
    if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
    return size;
}

QImage Decode(const QString& path) { return QImageReader(path).read(); }

}  // namespace

const QImage& PictureData::Image() const {
    if (!image_) image_ = Decode(path_);
    return *image_;
}

Picture Picture::Load(const std::string& path) {
    const QString file = QString::fromStdString(path);
    Picture picture;
    if (const auto size = PngSize(file)) {
        picture.data_ = std::make_shared<const PictureData>(file, *size);
        return picture;
    }
    // Other formats keep their size inside the image data: they are decoded at once.
    QImage image = Decode(file);
    if (!image.isNull()) picture.data_ = std::make_shared<const PictureData>(std::move(image));
    return picture;
}

int Picture::WidthPixels() const { return data_ ? data_->Size().width() : 0; }
int Picture::HeightPixels() const { return data_ ? data_->Size().height() : 0; }

Color Picture::PixelColor(int x, int y) const {
    if (!data_ || !data_->Image().valid(x, y)) return kBlack;
    const QColor color = data_->Image().pixelColor(x, y);
    return RGB(color.red(), color.green(), color.blue());
}
