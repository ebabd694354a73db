// The anchor the ticker's figures are held against: a bare Qt Widgets window doing the
// ticker's visible work and nothing else. Frameless and on top, its skin picture read from
// the PNG file as its background, seven captions and seven values from one quote fetched
// with QNetworkAccessManager, dragged by its own mouse handler; with a second window it
// carries that one along, as the ticker carries a docked chart window.
//
//   bare-window SKIN.png LEFT TOP QUOTE_URL [FOLLOWER_LEFT FOLLOWER_TOP FOLLOWER_W FOLLOWER_H]
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>

namespace {

constexpr std::array<const char*, 7> kCaptions = {"Current Symbol:", "Last Price:", "Change:",
                                                  "Open Price:",     "Daily High:", "Daily Low:",
                                                  "Volume:"};
// The ticker's rows at 96 dpi, in pixels; the captions end where the values begin.
constexpr std::array<int, 7> kRowTops = {18, 30, 42, 55, 69, 83, 96};
constexpr int kCaptionLeft = 7, kCaptionWidth = 80, kValueLeft = 94;
// The reply's fields shown in the rows, in row order: symbol, price, change, open, high,
// low, volume (the date and the time are not shown).
constexpr std::array<int, 7> kShownFields = {0, 1, 4, 5, 6, 7, 8};

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QString& skinPath) : skin_(skinPath) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setFixedSize(skin_.size());
        QFont captionFont("Liberation Sans");
        captionFont.setPointSizeF(8.25 * 0.9);
        QFont symbolFont("Liberation Sans");
        symbolFont.setPointSizeF(8.25);
        symbolFont.setBold(true);
        for (size_t row = 0; row < kCaptions.size(); ++row) {
            auto* caption = new QLabel(kCaptions[row], this);
            caption->setFont(captionFont);
            caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
            caption->setGeometry(kCaptionLeft, kRowTops[row], kCaptionWidth, 13);
            Whiten(*caption);
            values_[row] = new QLabel(this);
            values_[row]->setFont(row == 0 ? symbolFont : captionFont);
            values_[row]->move(kValueLeft, kRowTops[row]);
            Whiten(*values_[row]);
        }
    }

    void Carry(QWidget* follower) { follower_ = follower; }
    std::function<void()> OnFirstPaint;

    void ShowQuote(const QByteArray& line) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        for (size_t row = 0; row < values_.size(); ++row) {
            const int field = kShownFields[row];
            values_[row]->setText(field < fields.size() ? QString::fromLatin1(fields[field]) : QString());
            values_[row]->adjustSize();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, skin_);
        // Queued: the painted pixels go to the screen first.
        if (OnFirstPaint) QMetaObject::invokeMethod(this, std::exchange(OnFirstPaint, {}), Qt::QueuedConnection);
    }
    void mousePressEvent(QMouseEvent* event) override {
        grab_ = event->globalPosition().toPoint() - pos();
        if (follower_) followerOffset_ = follower_->pos() - pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton)) return;
        move(event->globalPosition().toPoint() - grab_);
        if (follower_) follower_->move(pos() + followerOffset_);
    }

private:
    static void Whiten(QLabel& label) {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label.setPalette(palette);
    }

    QImage skin_;
    std::array<QLabel*, 7> values_{};
    QWidget* follower_ = nullptr;
    QPoint grab_, followerOffset_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 5 && args.size() != 9) return 2;
    BareWindow window(args[1]);
    window.move(args[2].toInt(), args[3].toInt());
    QWidget follower;
    if (args.size() == 9) {
        follower.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        follower.setGeometry(args[5].toInt(), args[6].toInt(), args[7].toInt(), args[8].toInt());
        follower.show();
        window.Carry(&follower);
    }
    QNetworkAccessManager network;
    window.OnFirstPaint = [&] {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(args[4])));
        QObject::connect(reply, &QNetworkReply::finished, &window, [&window, reply] {
            window.ShowQuote(reply->readAll());
            reply->deleteLater();
        });
    };
    window.show();
    return application.exec();
}
