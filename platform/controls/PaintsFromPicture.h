#pragma once

#include <QFont>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include <utility>

// A widget that never changes by itself, such as a group box's frame and
// caption or a label, is repainted in part whenever a neighbour that lies
// over it or inside it is: a field, whose corners show its parent, or a track
// bar that overlaps a label by a column. Drawing text and frames through the
// style each time costs more than the neighbour itself. Such a widget keeps
// a picture of what its own paint event draws, over a clear background, and
// paints by copying from it for as long as nothing the picture depends on
// has changed.
//
// The picture is taken once the widget is painted a second time, so that
// widgets painted only when the window is shown keep none, and outside the
// paint event, which cannot paint the widget into anything else.
template <class Widget>
class PaintsFromPicture : public Widget {
public:
    using Widget::Widget;

protected:
    // What the widget's own paint depends on besides its size, palette,
    // font, style and state: its text, for example.
    virtual QString pictureKey() const = 0;

    void paintEvent(QPaintEvent* event) override
    {
        if (takingPicture_) {
            Widget::paintEvent(event);
            return;
        }
        if (!picture_.isNull() && pictureShows_ == appearance()) {
            paintFromPicture(event->region());
            return;
        }
        Widget::paintEvent(event);
        picture_ = QPixmap();
        if (std::exchange(paintedBefore_, true) && !pictureAsked_) {
            pictureAsked_ = true;
            QMetaObject::invokeMethod(this, [this] { takePicture(); }, Qt::QueuedConnection);
        }
    }

    // Qt tells the widget of every change of its font, palette, style and
    // state.
    void changeEvent(QEvent* event) override
    {
        picture_ = QPixmap();
        Widget::changeEvent(event);
    }

private:
    struct Appearance {
        QSize size;
        qreal ratio = 0;
        bool hovered = false;
        QString key;

        bool operator==(const Appearance&) const = default;
    };

    Appearance appearance() const
    {
        return {this->size(), this->devicePixelRatioF(), this->underMouse(), pictureKey()};
    }

    void paintFromPicture(const QRegion& region)
    {
        QPainter painter(this);
        if (picture_.devicePixelRatio() != 1) {
            painter.setClipRegion(region);
            painter.drawPixmap(0, 0, picture_);
            return;
        }
        for (const QRect& part : region)
            painter.drawPixmap(part.topLeft(), picture_, part);
    }

    void takePicture()
    {
        pictureAsked_ = false;
        // Hidden or shrunk to nothing since the paint that asked for it.
        if (!this->isVisible() || this->size().isEmpty())
            return;
        const qreal ratio = this->devicePixelRatioF();
        QPixmap picture(this->size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        takingPicture_ = true;
        this->render(&picture, QPoint(), QRegion(), {});
        takingPicture_ = false;
        picture_ = picture;
        pictureShows_ = appearance();
    }

    bool paintedBefore_ = false;
    bool pictureAsked_ = false;
    bool takingPicture_ = false;
    Appearance pictureShows_;
    QPixmap picture_;
};
