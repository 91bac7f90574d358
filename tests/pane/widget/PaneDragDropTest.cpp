// Drag and drop: the selection moved within the pane as one undoable step, text and RTF dropped
// from another program where they fall, and a press inside the selection that does not drag.
#include "tests/pane/widget/PaneWindowFixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Moves a selection within this text and drops outside data on the pane, checking text, selection
// and undo after each. The move tests call MoveSelectionTo directly and compare the result with a
// table. The drop tests send enter, move and drop events to the viewport in the order of a real
// drag, and a last test sends a bare press and release. The positions in the move table count
// characters of this string, which has 16.
const QString kPrimes = QStringLiteral("2 3 5 7 11 13 17");

struct MoveCase {
    std::string name;
    pane::store::Selection selected;
    // Counted in the text before the selection is taken out. Moving {2, 6} to 16 removes four
    // characters ahead of the target, so the moved text ends up at {12, 16}.
    pane::Position dropAt;
    QString after;
    pane::store::Selection movedTo;
};

class PaneMove : public PaneInWindow, public testing::WithParamInterface<MoveCase> {};

TEST_P(PaneMove, IsOneStepThatUndoAndRedoTakeBackAndRedo)
{
    SetPlainText(kPrimes);
    pane_->SetSelection(GetParam().selected);
    pane_->Pane().MoveSelectionTo(GetParam().dropAt);
    EXPECT_EQ(pane_->Text(), GetParam().after);
    EXPECT_EQ(pane_->Selection(), GetParam().movedTo);
    // An unchanged text marks the cases that drop inside the selection or at its end. They must
    // leave no undo step, so there is nothing to take back and the test stops here.
    if (GetParam().after == kPrimes) {
        EXPECT_FALSE(pane_->Pane().CanUndo()) << "a drop onto itself is no edit";
        return;
    }
    pane_->Pane().Undo();
    EXPECT_EQ(pane_->Text(), kPrimes);
    EXPECT_EQ(pane_->Selection(), GetParam().selected);
    // One undo has restored text and selection together. A second step would mean that removal and
    // insertion were recorded separately.
    EXPECT_FALSE(pane_->Pane().CanUndo());
    pane_->Pane().Redo();
    EXPECT_EQ(pane_->Text(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, PaneMove,
    testing::Values(MoveCase{"Forward", {2, 6}, 16, QStringLiteral("2 7 11 13 173 5 "), {12, 16}},
                    MoveCase{"Backward", {11, 14}, 0, QStringLiteral("13 2 3 5 7 11 17"), {0, 3}},
                    MoveCase{"ToTheEndOfWhatItCovers", {2, 6}, 6, kPrimes, {2, 6}},
                    MoveCase{"IntoItself", {2, 6}, 4, kPrimes, {2, 6}}),
    CaseName());

// A drag from another program over the pane, and its drop where it points.
class PaneDrop : public PaneInWindow {
protected:
    QWidget *Viewport() const { return pane_->viewport(); }
    // What the drop did: whether the pane took it.
    bool Drop(QPoint at, std::unique_ptr<QMimeData> offered)
    {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, offered.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &enter);
        // A widget that refuses the enter event gets no drop in a real drag either, so the
        // sequence ends here.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, offered.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &move);
        // The events merely point to the data; the caller's unique_ptr, held by this function,
        // keeps it alive until the drop has been handled.
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, offered.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &drop);
        return drop.isAccepted();
    }
    static std::unique_ptr<QMimeData> Offer(const QString &format, const QByteArray &data)
    {
        // Unlike the clipboard, a drop event does not take ownership, hence the unique_ptr.
        auto offered = std::make_unique<QMimeData>();
        offered->setData(format, data);
        return offered;
    }
};

TEST_F(PaneDrop, InsertsTextAndRtfWhereTheyFallAndSelectsThem)
{
    struct Offered {
        QString format;
        QByteArray data;
        QString inserted;
    };
    const Offered cases[] = {
        {QStringLiteral("text/plain"), "19\r\n23", QStringLiteral("19\n23")},
        {QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\b 29} 31}", QStringLiteral("29 31")},
    };
    for (const Offered &offered : cases) {
        SCOPED_TRACE(offered.format.toStdString());
        // Both cases share one pane, so each starts from a fresh text.
        SetPlainText(kPrimes);
        const QPoint at = RowPoint(0, 1);
        ASSERT_TRUE(Drop(at, Offer(offered.format, offered.data)));
        EXPECT_EQ(pane_->Text(), offered.inserted + kPrimes);
        // The inserted text must be selected without its original line ending: "19\r\n23" arrives
        // as the five characters "19\n23".
        EXPECT_EQ(pane_->SelText(), offered.inserted);
        pane_->Pane().Undo();
        EXPECT_EQ(pane_->Text(), kPrimes);
    }
}

TEST_F(PaneDrop, RefusesWhatIsNeitherTextNorRtf)
{
    SetPlainText(kPrimes);
    EXPECT_FALSE(Drop(RowPoint(0), Offer(QStringLiteral("image/png"), "\x89PNG")));
    EXPECT_EQ(pane_->Text(), kPrimes);
}

TEST_F(PaneDrop, APressInsideTheSelectionThatDoesNotDragPlacesTheCaretWhenLetGo)
{
    SetPlainText(kPrimes);
    pane_->SetSelection({0, pane::Position(kPrimes.size())});
    const QPoint at = RowPoint(0, 20);
    // Worked out before the events are sent, so the expected caret does not depend on what they
    // change.
    const pane::Position place = pane_->PositionAt(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, Viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &press);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{0, pane::Position(kPrimes.size())}))
        << "the press may start a drag of the selection";
    // No move event comes between press and release, so no drag starts. The last button argument
    // is NoButton because it states what is still held after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &release);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{place, place}));
}

} // namespace
