#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>

class TLabel;

// A text and the label laid out to show it.
struct LaidOutText {
    const TLabel *label;
    QString text;
};

// The window's font: a face with Arial's metrics, which the window was laid out for, at the
// design's 11 pixels (8 points at 96 dpi); where the machine has none, its own sans face at
// the largest pixel size that shows every text whole in its label.
QFont WindowFont(std::initializer_list<LaidOutText> texts);
