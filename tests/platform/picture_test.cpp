/*
 * Loads pictures through Picture::Load and checks them against what QImage decodes from the same
 * file. The files are the PNGs under the :/skins resources, small images written to a temporary
 * folder (PNG, BMP, PPM), files that cannot be read, and a PNG cut short after its header. A
 * loaded Picture reports its width and height, and its pixels through PixelColor, which gives
 * kBlack outside the image or when there are no pixels. A picture that cannot be read is empty
 * with size 0 by 0. Copies of a Picture compare equal and share the one image that Data() holds.
 */
#include "platform/picture.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "platform/qt/picture_data.h"

namespace {

// Every picture the designs load: each one's size and pixels are those of its decoded file,
// also for the pictures whose size is read before anything decodes them.
TEST(PictureTest, EverySkinPictureHasTheSizeAndPixelsOfItsFile) {
    // Counted so the check after the loop fails if the resource search finds no PNGs, since the
    // loop would otherwise pass without testing anything.
    int pictures = 0;
    for (QDirIterator it(":/skins", {"*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        // QImage's own decoding of the file is the reference each Picture is compared against.
        const QImage decoded(path);
        const Picture picture = Picture::Load(path.toStdString());
        ASSERT_FALSE(picture.IsEmpty()) << path.toStdString();
        EXPECT_EQ(picture.WidthPixels(), decoded.width()) << path.toStdString();
        EXPECT_EQ(picture.HeightPixels(), decoded.height()) << path.toStdString();
        EXPECT_EQ(picture.Data()->Image(), decoded) << path.toStdString();
        ++pictures;
    }
    EXPECT_GT(pictures, 30);
}

TEST(PictureTest, PixelColorsComeFromTheDecodedPictureAndAreBlackOutsideIt) {
    QTemporaryDir folder;
    // The 3 by 2 image has a single odd pixel at (2, 1), so swapping x and y would turn it into
    // (1, 2), which lies outside the image and reads as black.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    image.setPixelColor(2, 1, QColor(200, 100, 50));
    const QString path = folder.filePath("small.png");
    ASSERT_TRUE(image.save(path));

    const Picture picture = Picture::Load(path.toStdString());
    EXPECT_EQ(picture.PixelColor(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(picture.PixelColor(2, 1), RGB(200, 100, 50));
    // The points are one column past the width, one row past the height, and a negative x.
    for (auto [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}}) EXPECT_EQ(picture.PixelColor(x, y), kBlack);
}

// Copies share the picture, so what one holder has decoded every other holder has too.
TEST(PictureTest, CopiesShareOnePicture) {
    const Picture original = Picture::Load(":/skins/ticker/picDefaultFull.png");
    const Picture copy = original;
    EXPECT_EQ(copy, original);
    // Matching addresses show that both copies hold one image object, not two equal ones.
    EXPECT_EQ(&copy.Data()->Image(), &original.Data()->Image());
    // A second Load of the same file compares unequal, so equality means the same loaded picture,
    // not the same pixels.
    EXPECT_NE(Picture::Load(":/skins/ticker/picDefaultFull.png"), original);
}

TEST(PictureTest, OtherFormatsLoadWithTheirSize) {
    QTemporaryDir folder;
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char* name : {"picture.bmp", "picture.ppm"}) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(image.save(path)) << name;
        const Picture picture = Picture::Load(path.toStdString());
        EXPECT_EQ(picture.WidthPixels(), 7) << name;
        EXPECT_EQ(picture.HeightPixels(), 5) << name;
        // (6, 4) is the last pixel of the 7 by 5 image.
        EXPECT_EQ(picture.PixelColor(6, 4), RGB(255, 0, 0)) << name;
    }
}

TEST(PictureTest, AnUnreadableFileGivesAnEmptyPicture) {
    QTemporaryDir folder;
    const std::string cut = folder.filePath("cut.png").toStdString();
    const std::string text = folder.filePath("text.png").toStdString();
    // Opening the file write-only creates it with zero length, and the temporary QFile closes it
    // at the end of the statement.
    QFile(QString::fromStdString(cut)).open(QIODevice::WriteOnly);  // empty
    {
        QFile file(QString::fromStdString(text));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all, only words");
    }
    // The three cases are a missing file, a zero-length file and a file of plain text.
    for (const std::string& path : {folder.filePath("missing.png").toStdString(), cut, text}) {
        const Picture picture = Picture::Load(path);
        EXPECT_TRUE(picture.IsEmpty()) << path;
        EXPECT_EQ(picture.WidthPixels(), 0) << path;
        EXPECT_EQ(picture.HeightPixels(), 0) << path;
        EXPECT_EQ(picture.PixelColor(0, 0), kBlack) << path;
    }
}

// Only the header is read at load: a PNG damaged after it keeps its size and shows nothing.
TEST(PictureTest, APngDamagedPastItsHeaderHasItsSizeAndNoPixels) {
    QTemporaryDir folder;
    QImage image(9, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString path = folder.filePath("damaged.png");
    ASSERT_TRUE(image.save(path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk (length 4, type 4, data
        // 13, CRC 4), so 40 bytes keeps the whole header and cuts off everything after it.
        file.resize(40);
    }
    const Picture picture = Picture::Load(path.toStdString());
    EXPECT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture.WidthPixels(), 9);
    EXPECT_EQ(picture.HeightPixels(), 4);
    EXPECT_EQ(picture.PixelColor(0, 0), kBlack);
}

}  // namespace
