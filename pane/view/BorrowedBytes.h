#pragma once

#include <QByteArray>

#include <memory>
#include <string_view>

namespace pane::view {

// Bytes that `holder` keeps (a mapped file of gigabytes), lent to Qt as a QByteArray without a
// copy. The array and its copies count their references as any other array's; when this object
// goes, the holder stays for as long as a copy does, which a transfer to another program under
// way may keep long after the clipboard let go of it. Qt only reads such an array.
class BorrowedBytes {
public:
    BorrowedBytes(std::string_view bytes, std::shared_ptr<const void> holder);
    ~BorrowedBytes();
    BorrowedBytes(const BorrowedBytes &) = delete;
    BorrowedBytes &operator=(const BorrowedBytes &) = delete;

    const QByteArray &Array() const { return array_; }

private:
    QByteArray array_;
    std::shared_ptr<const void> holder_;
};

} // namespace pane::view
