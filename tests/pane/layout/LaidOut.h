#pragma once

#include "pane/layout/Fonts.h"
#include "pane/layout/LineBreaker.h"
#include "pane/layout/LineLayouts.h"

#include <QFont>

// A document's lines broken and laid out as the pane does it, in an 11-pixel DejaVu Sans,
// `width` pixels wide.
class LaidOut {
    // First: the breaker and the layouts are made with it.
    pane::layout::Fonts fonts_;

public:
    LaidOut(const pane::store::Document &document, qreal width)
        : breaker(document, FontsFor(fonts_, document)), layouts(document, fonts_, breaker)
    {
        breaker.SetWidth(width);
    }

    pane::layout::LineBreaker breaker;
    pane::layout::LineLayouts layouts;

private:
    static pane::layout::Fonts &FontsFor(pane::layout::Fonts &fonts, const pane::store::Document &document)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        fonts.SetBase(font);
        fonts.SetFormats(&document.Formats());
        return fonts;
    }
};
