#pragma once
// Shows a GIF file, animated when it has several frames. The file is read when its name is
// set, so setting the same name again shows what the file holds now; a missing file, one
// that is not a regular file or is larger than a chart download may be, one that is not a
// GIF, and a GIF with frames of more than 2,048 pixels a side show nothing. Frame
// delays under 20 ms count as 100 ms.

#include <cstdint>
#include <span>
#include <string>

#include "platform/control.h"
#include "platform/font.h"

class GifView : public Control {
public:
    using Control::Control;

    const std::string& FileName() const { return fileName_; }
    // A full path; empty text clears the view.
    void setFileName(std::string path);
    // Shows GIF bytes that are in no file; FileName() is then empty.
    void ShowGif(std::span<const uint8_t> gif);

    // Fills the view where the GIF does not cover it.
    Color BackColor() const { return backColor_; }
    void setBackColor(Color color);

    // What the view shows: nothing (0 x 0) or the GIF's size in pixels and its frames.
    bool HasImage() const { return !bytes_.empty(); }
    int ImageWidthPixels() const { return width_; }
    int ImageHeightPixels() const { return height_; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void Apply() override;
    void ResetOwnProperties() override;

private:
    void Load(std::string gif);

    std::string fileName_;
    std::string bytes_;       // the file as read, kept only when it is a GIF
    uint64_t generation_ = 0; // bumped at every load, so the widget knows to start again
    int width_ = 0, height_ = 0;
    Color backColor_ = kButtonFace;
};
