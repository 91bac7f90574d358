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

private:
    QString caption_;
};

// A label drawn with a one-pixel shadow in the highlight colour (the palette's Light) towards
// the upper left; longer lines are clipped.
class TRxLabel : public TLabel {
public:
    explicit TRxLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
