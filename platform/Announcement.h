#pragma once

#include <QString>

class QAccessibleEvent;
class QWidget;

// Tells a screen reader a short text at once, wherever the focus is, as a program's
// notification: the text is spoken and kept in the reader's list of notifications, and nothing
// shows on screen. `source` is the control the text is about.
void Announce(QWidget *source, const QString &text);

// What the window says of long work (LongWork.h's listener): that it is busy, once the busy
// pointer shows, and that the work is done.
void AnnounceLongWork(QWidget *window, bool busy);

// Where announcements go: Qt hands them to a screen reader while one is active. Tests, where
// none ever is, take them with their own sink (nullptr gives them back to Qt).
using AnnouncementSink = void (*)(QAccessibleEvent *);
void SetAnnouncementSink(AnnouncementSink sink);
