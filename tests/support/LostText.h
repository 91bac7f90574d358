#pragma once

#include "base/KeptBytes.h"
#include "pane/store/DocumentBuilder.h"

#include <memory>
#include <string_view>

// Text that was kept from a file and lost since, as when the file changed and its bytes could
// be saved neither in memory nor on disk.
class LostKeeper final : public base::BytesKeeper {
public:
    bool Reserve() override { return true; }
    std::int64_t IntactLength() const override { return 0; }
};

// A document whose text is `bytes`, kept and lost; `bytes` must outlive it.
inline pane::store::Document LostDocument(std::string_view bytes)
{
    pane::store::DocumentBuilder builder;
    builder.AppendDescribed(std::make_shared<base::KeptBytes>(bytes, std::make_shared<LostKeeper>()),
                            pane::store::FormatTable::kPaneFormat);
    return builder.Finish();
}
