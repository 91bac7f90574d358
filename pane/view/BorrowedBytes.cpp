// Qt has no array over memory it did not allocate that still counts its copies (fromRawData
// counts none, so a copy could outlive the bytes). The array here has a header of Qt's own,
// which counts them, over our bytes; the header goes the usual way, and we watch its count to
// know when the bytes may go.
#include "pane/view/BorrowedBytes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <new>
#include <utility>
#include <vector>

namespace pane::view {
namespace {

// How often arrays that Qt still holds are looked at again.
constexpr int kLookAgainMs = 1000;

struct Lent {
    QByteArray array;   // our own reference: the last one once Qt has let go
    std::shared_ptr<const void> holder;
};

// On the window's thread: the arrays lent and not yet given back.
std::vector<Lent> &Lingering()
{
    static std::vector<Lent> lingering;
    return lingering;
}

void LookAgainLater();

void GiveBackWhatIsFree()
{
    std::erase_if(Lingering(), [](const Lent &lent) { return lent.array.isDetached(); });
    if (!Lingering().empty())
        LookAgainLater();
}

// Without an event loop to look again, what Qt holds stays lent to the end.
void LookAgainLater()
{
    if (QCoreApplication *const application = QCoreApplication::instance())
        QTimer::singleShot(kLookAgainMs, application, GiveBackWhatIsFree);
}

void Linger(Lent lent)
{
    const bool first = Lingering().empty();
    Lingering().push_back(std::move(lent));
    if (first)
        LookAgainLater();
}

} // namespace

BorrowedBytes::BorrowedBytes(std::string_view bytes, std::shared_ptr<const void> holder) : holder_(std::move(holder))
{
    // A header with room for one byte, which the array never uses: its data are ours.
    QTypedArrayData<char> *const header = QTypedArrayData<char>::allocate(1).first;
    if (header == nullptr)
        throw std::bad_alloc();
    array_ = QByteArray(QByteArray::DataPointer(header, const_cast<char *>(bytes.data()), qsizetype(bytes.size())));
}

BorrowedBytes::~BorrowedBytes()
{
    if (array_.isDetached())
        return;   // no copy is left: the bytes may go
    Lent lent{std::exchange(array_, QByteArray()), std::move(holder_)};
    QCoreApplication *const application = QCoreApplication::instance();
    if (application == nullptr || application->thread() == QThread::currentThread())
        Linger(std::move(lent));
    else
        QMetaObject::invokeMethod(application, [lent = std::move(lent)]() mutable { Linger(std::move(lent)); },
                                  Qt::QueuedConnection);
}

} // namespace pane::view
