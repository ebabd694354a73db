#pragma once
// Qt side of Picture: the bitmap, decoded when its pixels are first asked for. Most of a
// design's pictures wait in hidden holders for a view, size or font size never shown.

#include <QImage>
#include <QString>
#include <optional>

class PictureData {
public:
    explicit PictureData(QImage image) : size_(image.size()), image_(std::move(image)) {}
    // A picture whose size is already known from its file's header.
    PictureData(QString path, QSize size) : path_(std::move(path)), size_(size) {}

    QSize Size() const { return size_; }
    const QImage& Image() const;

private:
    QString path_;
    QSize size_;
    mutable std::optional<QImage> image_;
};
