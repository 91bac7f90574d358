#pragma once
// CONTRACT (platform layer).

#include <QLabel>
#include <QString>

// A label with no word wrap; AutoSize is off: it keeps the geometry it is given. The text
// is plain, drawn from the top left; CR LF, CR or LF in the caption break the line, and
// Caption gives back the caption exactly as it was set.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget *parent = nullptr);
    QString Caption() const;
    void SetCaption(const QString &caption);
    // Whether `text` drawn in `font` would show whole in the label: every line in full.
    bool ShowsWhole(const QString &text, const QFont &font) const;

    // A label that answers `control` (a verdict under its field): each new caption is told to
    // screen readers at once, wherever the focus is, and the label is the one `control` controls.
    void SetAnswerOf(QWidget *control);
    QWidget *AnswerOf() const { return answerOf_; }

protected:
    // Where the text is drawn.
    virtual QRect TextRect() const;

private:
    QString caption_;
    QWidget *answerOf_ = nullptr;
};

// A label drawn with a one-pixel shadow in the highlight colour (the palette's Light) towards
// the upper left; longer lines are clipped.
class TRxLabel : public TLabel {
public:
    explicit TRxLabel(QWidget *parent = nullptr);

protected:
    QRect TextRect() const override;
    void paintEvent(QPaintEvent *event) override;
};
