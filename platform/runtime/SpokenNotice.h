#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// What a window tells a screen reader without moving the focus: a status
// bar of no size holding one notification, shown anew for each text. Orca
// speaks a notification as it appears, and leaves out its role's name in a
// status bar, so the user hears just the text. The texts wait until the
// user's action has settled, and then only the newest is read.
class SpokenNotice : public QObject {
public:
    explicit SpokenNotice(QWidget& window);

    // A state of the window, such as the colour it shows. It is not read
    // out when the focused control reads the same text out itself.
    void setStatus(const QString& status);

    // A message, such as what a button did.
    void say(const QString& message);

private:
    void waitForSettling(const QString& text, bool isStatus);
    void deliver();
    void show(const QString& text);

    QPointer<QWidget> bar_;
    QPointer<QWidget> notification_;
    // The newest text, kept here so that waiting for it allocates nothing.
    QString waiting_;
    bool waitingIsStatus_ = false;
};
